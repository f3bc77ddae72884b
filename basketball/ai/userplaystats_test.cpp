#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/userplaystats.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/userdata/userprofile.h"
#include "qbl/gamemodes/gamesetup.h"
#include "common/lockstep/lockstep.h"

namespace {

// Player 0 on user slot 3 with a pad, in live play of an active game.
class UserPlayStats : public ::testing::Test {
protected:
    UserPlayStats() : scene_(2) {
        Lockstep_SetSlotInput(3, 1, 0, nullptr, 0);
        scene_.players[0]->controller->slot = 3;
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        AI_ResetUserPlayStats();
    }
    ~UserPlayStats() override {
        Lockstep_SetSlotInput(3, 0, 0, nullptr, 0);
        GameType_DestroyCurrent();
        AI_ResetUserPlayStats();
    }
    AI_QBL_ACTOR* user() { return scene_.players[0]; }
    const USERSTATS_USER& record() { return UserStats_Get()->users[3]; }
    AI_TEST_SCENE scene_;
};

TEST(UserPassBuckets, TwentyFortyAndSixtyFeet) {
    struct CASE {
        float distance;
        int bucket;
    } cases[] = {{0, 0}, {609, 0}, {610, 1}, {1219, 1}, {1220, 2}, {1828, 2}, {1829, 3}};
    for (const CASE& c : cases)
        EXPECT_EQ(UserStats_GetPassBucket({0, 0, 0, 1}, {0, 0, c.distance, 1}), c.bucket) << c.distance;
}

TEST_F(UserPlayStats, CountsGoToTheUsersSlot) {
    UserStats_CountPass(user(), {0, 0, 0, 1}, {610, 0, 0, 1});
    UserStats_CountMove(user(), 22);
    UserStats_CountMove(user(), 23);  // no such move
    UserStats_CountAction(user(), 4);
    UserStats_CountShotMissed(user(), nullptr);
    UserStats_CountShotMade(user(), nullptr);
    EXPECT_EQ(record().counts.passes[1], 1);
    EXPECT_EQ(record().counts.moves[22], 1);
    EXPECT_EQ(record().counts.actions[4], 1);
    EXPECT_EQ(record().counts.shotAttempts[0], 2);
    EXPECT_EQ(record().counts.shotMakes[0], 1);
    UserStats_SetChoice(user(), 2);
    UserStats_CountChoice(user());
    user()->controller->input.request = 23;
    UserStats_CountChoice(user());
    EXPECT_EQ(record().counts.choices[1], 1);
    EXPECT_EQ(record().counts.choices[0], 0);
}

TEST_F(UserPlayStats, NothingCountsWithoutAPortOrOutsidePlay) {
    scene_.players[1]->controller->slot = -1;
    UserStats_CountPass(scene_.players[1], {0, 0, 0, 1}, {100, 0, 0, 1});
    GameType_SetGameState(9);
    UserStats_CountPass(user(), {0, 0, 0, 1}, {100, 0, 0, 1});
    for (int slot = 0; slot < USERSTATS_SLOTS; ++slot)
        for (uint16_t passes : UserStats_Get()->users[slot].counts.passes) EXPECT_EQ(passes, 0) << slot;
    // Outcomes still count for the team.
    UserStats_CountOutcome(user(), true, true);
    EXPECT_EQ(record().counts.outcomes[0], 0);
    const int team = user()->team == AI_GetTeam(0) ? 0 : 1;
    EXPECT_EQ(UserStats_Get()->teams[team].outcomes[0], 1);
}

TEST_F(UserPlayStats, TeamEntriesStopAtForty) {
    for (uint32_t i = 0; i < 45; ++i) UserStats_AddTeamEntry(1, i);
    EXPECT_EQ(UserStats_Get()->teams[1].entryCount, 40);
    EXPECT_EQ(UserStats_Get()->teams[1].entries[39], 39u);
    UserStats_AddTeamEntry(2, 1);  // no third team
}

TEST_F(UserPlayStats, PackSendsTheScoresTeamsAndOnlyTheSlotsInUse) {
    static USER_PROFILE profile{};
    GameMode_SetUserSlotProfile(3, &profile);
    AI_ResetUserPlayStats();
    ASSERT_EQ(record().inUse, 1);
    UserStats_CountMove(user(), 5);
    UserStats_CountPass(user(), {0, 0, 0, 1}, {2000, 0, 0, 1});
    UserStats_SetChoice(user(), 9);
    for (uint32_t i = 0; i < 3; ++i) UserStats_AddTeamEntry(0, 100 + i);
    static GAME_TEAM_STAT_BLOCK home{}, away{};
    home.scoring[0].points = 88;
    away.scoring[0].points = 91;
    GameStats_SetTeamBlock(0, &home);
    GameStats_SetTeamBlock(1, &away);

    USERSTATS_PACKED packed;
    std::memset(&packed, 0xAB, sizeof packed);
    UserStats_Pack(&packed);
    EXPECT_EQ(packed.homeScore, 88);
    EXPECT_EQ(packed.awayScore, 91);
    EXPECT_EQ(packed.cameraSetting, 0);
    EXPECT_EQ(packed.sessionKind, UserStats_Get()->sessionKind);
    EXPECT_EQ(packed.teams[0].entryCount, 3);
    EXPECT_EQ(packed.teams[0].entries[2], 102u);
    EXPECT_EQ(packed.teams[0].entries[3], 0u) << "entries past the count are cleared";
    const USERSTATS_PACKED_USER& sent = packed.users[3];
    EXPECT_EQ(sent.inUse, 1);
    EXPECT_EQ(sent.counts.moves[5], 1);
    EXPECT_EQ(sent.counts.passes[3], 1);
    EXPECT_EQ(sent.teamId, record().teamId);
    // A slot not in use is sent all zero.
    const USERSTATS_PACKED_USER& idle = packed.users[4];
    const USERSTATS_PACKED_USER zero{};
    EXPECT_EQ(std::memcmp(&idle, &zero, sizeof zero), 0);

    UserStats_Pack(nullptr);
    GameStats_SetTeamBlock(0, nullptr);
    GameStats_SetTeamBlock(1, nullptr);
    GameMode_SetUserSlotProfile(3, nullptr);
}

}  // namespace
