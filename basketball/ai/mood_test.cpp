#include "basketball/ai/mood.h"

#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/gameflow/gameclock.h"
#include "qbl/roster/badges.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// Two teams of two court players each.
class PlayerMood : public testing::Test {
protected:
    PlayerMood() {
        GameFlow_ResetFacts();
        GameSetup_SetMomentumLevel(0);
        AI_CreateTeams();
        for (int i = 0; i < 4; ++i) {
            AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
            auto* player = new AI_PLAYER(nullptr);
            player->SetTeam(AI_GetTeam(i / 2));
            players_.push_back(player);
        }
        Mood_Init();
    }
    ~PlayerMood() override {
        for (AI_PLAYER* player : players_) delete player;
        AI_DestroyTeams();
        GameSetup_SetMomentumLevel(0);
        GameFlow_ResetFacts();
    }

    std::vector<AI_PLAYER*> players_;
};

TEST_F(PlayerMood, AFoulSoursTheFoulerAndTheFouledFeelsItTowardHim) {
    AI_PLAYER* fouler = players_[0];
    AI_PLAYER* fouled = players_[2];
    fouler->mood.state_ten_time = 100.0f;  // no escalation
    fouled->mood.state_ten_time = 100.0f;
    Mood_ApplyEvent(fouler, 12, nullptr);
    Mood_ApplyEvent(fouled, 15, fouler);
    EXPECT_FLOAT_EQ(Mood_GetValue(fouler, 1, nullptr), 13.5f);
    EXPECT_FLOAT_EQ(Mood_GetValue(players_[1], 1, nullptr), 7.5f);
    EXPECT_FLOAT_EQ(Mood_GetValue(fouled, 2, fouler), 12.5f);
    EXPECT_FLOAT_EQ(Mood_GetValue(players_[3], 2, fouler), 9.5f);
    EXPECT_FLOAT_EQ(Mood_GetValue(fouled, 2, nullptr), 0.0f);
}

TEST_F(PlayerMood, ASouringEventEarlyInPlayEscalatesOnce) {
    AI_PLAYER* player = players_[0];
    player->mood.state_ten_time = 10.0f;
    Mood_ApplyEvent(player, 12, nullptr);
    EXPECT_FLOAT_EQ(Mood_GetValue(player, 1, nullptr), 13.5f + 15.0f);
    EXPECT_FLOAT_EQ(player->mood.state_ten_time, 0.0f);
}

TEST_F(PlayerMood, BadgeTwentyDoublesTheFirstLevel) {
    PLAYERDATA record{};
    Player_SetBadgeLevel(&record, 20, 1, 0);
    ASSERT_TRUE(Player_HasBadge(&record, 20));
    players_[0]->roster_record = &record;
    Mood_UpdatePlayerScales(players_[0]);
    Mood_ApplyEvent(players_[0], 2, nullptr);
    Mood_ApplyEvent(players_[1], 2, nullptr);
    // The badge doubles what the player gains, his own event's and his teammate's.
    EXPECT_FLOAT_EQ(Mood_GetValue(players_[0], 0, nullptr), 2.0f * (3.0f + 2.0f));
    EXPECT_FLOAT_EQ(Mood_GetValue(players_[1], 0, nullptr), 3.0f + 2.0f);
    players_[0]->roster_record = nullptr;
}

TEST_F(PlayerMood, MomentumLevelFourTriplesEveryTeamFactor) {
    Mood_Update(1.0f / 60.0f);
    const float plain[2] = {Mood_GetTeamFactor(0), Mood_GetTeamFactor(1)};
    GameSetup_SetMomentumLevel(4);
    Mood_Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Mood_GetTeamFactor(0), 3.0f * plain[0]);
    EXPECT_FLOAT_EQ(Mood_GetTeamFactor(1), 3.0f * plain[1]);
}

TEST_F(PlayerMood, ATieKeepsTheLeadFactorAtOneAndShortRunsPullTowardOne) {
    GameFlow_SetFacts({4, 720.0f, 10.0f, 1, {0, 0}, 1.0f / 60.0f});
    Mood_Update(0.0f);
    EXPECT_FLOAT_EQ(Mood_GetTeamFactor(0), 1.0f);  // no history: share 0.5
    // A 4-0 run counts fewer than ten points: pulled toward 1 by the rule for short runs.
    Mood_RecordScore(2, players_[0]);
    Mood_RecordScore(2, players_[1]);
    Mood_Update(0.0f);
    EXPECT_FLOAT_EQ(Mood_GetTeamFactor(0), 1.0f - 10.0f * 0.1f * (1.0f - 1.5f));
    EXPECT_FLOAT_EQ(Mood_GetTeamFactor(1), 1.0f - 10.0f * 0.1f * (1.0f - 0.5f));
}

TEST_F(PlayerMood, MoodsDecayFivePercentAMinute) {
    players_[0]->mood.mood_a = 100.0f;
    Mood_Update(60.0f);
    EXPECT_NEAR(Mood_GetValue(players_[0], 0, nullptr), 95.0f, 1e-3f);
}

TEST_F(PlayerMood, RunsCountTheNewestTenPoints) {
    for (int i = 0; i < 15; ++i) Mood_RecordScore(1, players_[0]);
    for (int i = 0; i < 10; ++i) Mood_RecordScore(1, players_[2]);
    Mood_RecordScore(3, nullptr);  // no scorer: not recorded
    Mood_Update(0.0f);
    EXPECT_FLOAT_EQ(Mood_GetTeamFactor(0), 0.5f);
    EXPECT_FLOAT_EQ(Mood_GetTeamFactor(1), 1.5f);
}

}  // namespace
