#include "basketball/ai/matchups.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"

namespace {

// Ten court players: even indices on team 0, odd on team 1, each side's
// five in position slots 1..5.
class MatchupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AI_SetOffenseDirection(1);
        for (int32_t i = 0; i < 10; ++i) scene_.players[i]->position_slot = i / 2 + 1;
        for (int32_t side = 0; side < 2; ++side) {
            AI_TEAM* team = AI_GetTeam(side);
            AiTeam_ResetAiRecord(team);
            AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
            for (int32_t p = 0; p < 5; ++p) {
                record->default_matchup[p] = Player(1 - side, p);
                record->current_matchup[p] = Player(1 - side, p);
            }
        }
    }
    void TearDown() override {
        for (int32_t side = 0; side < 2; ++side) {
            AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(AI_GetTeam(side));
            if (record != nullptr) *record = AI_TEAM_AI_RECORD{};
        }
        AI_SetOffenseDirection(1);
    }
    AI_PLAYER* Player(int32_t side, int32_t position) { return scene_.players[position * 2 + side]; }
    AI_TEAM_AI_RECORD* Record(int32_t side) { return AiTeam_GetAiRecord(AI_GetTeam(side)); }

    AI_TEST_SCENE scene_{10};
};

TEST_F(MatchupsTest, PositionsZeroAndOneShareTheFirstIndex) {
    AI_PLAYER* player = Player(0, 0);
    const struct {
        int32_t slot, index;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {5, 4}, {6, 4}, {9, 4}};
    for (const auto& c : cases) {
        player->position_slot = c.slot;
        EXPECT_EQ(AI_GetMatchupPositionIndex(player), c.index) << c.slot;
    }
    AI_ACTOR not_a_player;
    EXPECT_EQ(AI_GetMatchupPositionIndex(&not_a_player), -1);
    EXPECT_EQ(AI_GetAssignedMatchup(&not_a_player), nullptr);
    EXPECT_EQ(AI_GetMatchupOpponent(&not_a_player), nullptr);
}

TEST_F(MatchupsTest, SettingTheSameOpponentKeepsItsTime) {
    AI_PLAYER* defender = Player(0, 2);
    Record(0)->matchup_time[2] = 4.5f;
    AI_SetMatchup(defender, Player(1, 2));
    EXPECT_EQ(AI_GetMatchupTime(defender), 4.5f);
    AI_SetMatchup(defender, Player(1, 3));
    EXPECT_EQ(AI_GetMatchupOpponent(defender), Player(1, 3));
    EXPECT_EQ(AI_GetMatchupTime(defender), 0.0f);
    EXPECT_EQ(AI_GetAssignedMatchup(defender), Player(1, 2));  // the default stays
    EXPECT_EQ(AI_GetPlayerMatchedAgainst(Player(1, 3)), defender);
}

TEST_F(MatchupsTest, TwoGuardingOneOpponentFallBackToTheDefaults) {
    AI_SetMatchup(Player(0, 1), Player(1, 0));  // positions 0 and 1 both on opponent 0
    AiTeam_ValidateMatchups(AI_GetTeam(0));
    for (int32_t p = 0; p < 5; ++p) EXPECT_EQ(AI_GetMatchupOpponent(Player(0, p)), Player(1, p)) << p;
    EXPECT_EQ(AiTeam_GetStagger(8), -1.0f);
    EXPECT_EQ(AiTeam_GetStagger(9), -1.0f);
    // A swap still covers everyone once: kept.
    AI_SetMatchup(Player(0, 0), Player(1, 1));
    AI_SetMatchup(Player(0, 1), Player(1, 0));
    AiTeam_ValidateMatchups(AI_GetTeam(0));
    EXPECT_EQ(AI_GetMatchupOpponent(Player(0, 0)), Player(1, 1));
}

TEST_F(MatchupsTest, TakingAMatchupFreesTheTeammateWhoHadIt) {
    AI_PLAYER* helper = Player(0, 3);
    AI_TakeMatchup(helper, Player(1, 1));
    EXPECT_EQ(AI_GetMatchupOpponent(helper), Player(1, 1));
    EXPECT_EQ(AI_GetMatchupOpponent(Player(0, 1)), nullptr);
    EXPECT_EQ(AiTeam_GetPositionRecord(helper)->taken, 1);
    EXPECT_EQ(AiTeam_GetPositionRecord(Player(0, 1))->taken, 0);
}

TEST_F(MatchupsTest, EveryoneOnTheBallHandler) {
    AI_PLAYER* target = Player(1, 0);
    AiTeam_MatchAllTo(AI_GetTeam(0), target);
    for (int32_t p = 0; p < 5; ++p) EXPECT_EQ(AI_GetMatchupOpponent(Player(0, p)), target) << p;
    EXPECT_FLOAT_EQ(AiTeam_GetStagger(3), 2.0f * 213.36f);
    AiTeam_ResetMatchups(AI_GetTeam(0));
    EXPECT_EQ(AI_GetMatchupOpponent(Player(0, 4)), Player(1, 4));
}

TEST_F(MatchupsTest, ResetAiRecordSetsThePlanWord) {
    AI_TEAM_AI_RECORD* record = Record(1);
    record->plan_word = 7;
    record->pair_a = Player(1, 0);
    record->state = 20;
    AiTeam_ResetAiRecord(AI_GetTeam(1));
    EXPECT_EQ(AiTeam_GetPlanWord(AI_GetTeam(1)), 2);
    EXPECT_EQ(AiTeam_GetPairActorA(AI_GetTeam(1)), nullptr);
    EXPECT_EQ(AiTeam_GetTeamAiState(AI_GetTeam(1)), 0);
}

TEST_F(MatchupsTest, SpecialDefenderOnlyInStateTwenty) {
    Record(1)->special_defender = Player(1, 2);
    EXPECT_EQ(AI_GetSpecialDefender(), nullptr);
    Record(1)->state = 20;
    EXPECT_EQ(AI_GetSpecialDefender(), Player(1, 2));
    // Team 0 defends once team 1 attacks.
    AI_SetOffenseDirection(-1);
    EXPECT_EQ(AI_GetSpecialDefender(), nullptr);
}

TEST_F(MatchupsTest, SpacingAreas) {
    AI_PLAYER* player = Player(0, 0);
    const float basket = CourtGeometry_Get()->BasketZ;
    player->position = Vec(100, 0, basket - 100, 1);  // in the lane
    EXPECT_FALSE(AI_IsInSpacingArea(player));
    AI_PLAYER_FACTS post_up = AiPlayerFacts_Make(player, nullptr, 0);
    post_up.StateType = 34;
    AiPlayerFacts_Set(post_up);
    EXPECT_TRUE(AI_IsInSpacingArea(player));
    AiPlayerFacts_Clear();
    player->position = Vec(-500, 0, 200, 1);  // the wing, mirrored
    EXPECT_TRUE(AI_IsInSpacingArea(player));
    player->position = Vec(350, 0, 500, 1);  // between the areas
    EXPECT_FALSE(AI_IsInSpacingArea(player));
}

TEST_F(MatchupsTest, PositionSpotIsStamped) {
    AiTeam_SetPositionSpot(Player(0, 2), Vec(10, 0, 20, 1));
    EXPECT_FLOAT_EQ(AiTeam_GetPositionRecord(Player(0, 2))->spot.z, 20.0f);
    AiTeam_SetPositionActor(Player(0, 2), Player(1, 2));
    EXPECT_EQ(AiTeam_GetPositionRecord(Player(0, 2))->actor, Player(1, 2));
    EXPECT_NE(AiTeam_GetPositionExtra(Player(0, 2)), AiTeam_GetPositionRecord(Player(0, 2)));
}

}  // namespace

namespace {

TEST_F(MatchupsTest, GuardingTheHolderPointsEveryoneAtTheBall) {
    AI_PLAYER* holder = Player(1, 3);
    scene_.ball->owner = holder;
    AI_SetGameBall(scene_.ball);
    const DEFENSE_MODE_DESCRIPTOR* mode = DefenseMode_GetTable()[0];
    ASSERT_NE(mode, nullptr);
    mode->callbacks[0](AI_GetTeam(0));
    for (int32_t p = 0; p < 5; ++p) EXPECT_EQ(AI_GetMatchupOpponent(Player(0, p)), holder) << p;
    // The reset callback validates: five on one is put back to the defaults.
    mode->callbacks[2](AI_GetTeam(0));
    EXPECT_EQ(AI_GetMatchupOpponent(Player(0, 0)), Player(1, 0));
    scene_.ball->owner = nullptr;
    AI_SetGameBall(nullptr);
    // Modes the team AI has not filled answer nothing.
    EXPECT_EQ(DefenseMode_GetFourthCallback(5), nullptr);
    EXPECT_EQ(DefenseMode_GetSecondHash(12), 0u);
    EXPECT_FALSE(DefenseMode_HasBit4(-1));
}

TEST_F(MatchupsTest, SpotStaysInsideTheCourt) {
    AI_PLAYER* player = Player(0, 0);
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    player->position = Vec(court->HalfWidth + 50.0f, 0, -court->HalfLength, 1);
    KZVECTOR4 spot{};
    DefenseMode_SpotAtActor(player, &spot);
    EXPECT_FLOAT_EQ(spot.x, court->HalfWidth - 91.44f);
    EXPECT_FLOAT_EQ(spot.z, -(court->HalfLength - 91.44f));
}

}  // namespace

namespace {

TEST_F(MatchupsTest, DoubleTeamKinds) {
    AI_PLAYER* actor = Player(0, 0);
    EXPECT_EQ(AI_GetDoubleTeamKind(actor, nullptr, 0), 0);
    EXPECT_EQ(AI_GetDoubleTeamKind(actor, nullptr, 2), 2);
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    ASSERT_NE(data, nullptr);
    const uint64_t kept = data->qbl_flags;
    data->qbl_flags |= 1ull << 27;
    EXPECT_EQ(AI_GetDoubleTeamKind(actor, nullptr, 0), 3);
    data->qbl_flags = kept;
}

TEST_F(MatchupsTest, CloseoutScaleFallsWithTheValue) {
    const struct {
        float value, factor, scale;
    } cases[] = {{0.0f, 1.0f, 91.44f}, {0.0f, 0.5f, 45.72f}, {228.6f, 1.0f, 45.72f}, {1000.0f, 1.0f, 0.0f},
                 {-100.0f, 1.0f, 91.44f}};
    for (const auto& c : cases) {
        const AI_CLOSEOUT_RECORD record{Player(0, 1), c.value, c.factor};
        EXPECT_NEAR(AI_GetCloseoutScale(&record), c.scale, 1e-2) << c.value;
    }
}

TEST_F(MatchupsTest, LaneIsBlockedByATeammateInStateSeventyOne) {
    AI_PLAYER* cutter = Player(0, 0);
    AI_PLAYER* passer = Player(0, 1);
    AI_PLAYER* mate = Player(0, 2);
    cutter->position = Vec(200, 0, 500, 1);
    mate->position = Vec(300, 0, 700, 1);
    EXPECT_TRUE(AI_IsLaneClearOfTeammates(cutter, passer));
    AI_PLAYER_FACTS facts = AiPlayerFacts_Make(mate, nullptr, 0);
    facts.StateType = 71;
    AiPlayerFacts_Set(facts);
    EXPECT_FALSE(AI_IsLaneClearOfTeammates(cutter, passer));
    // On the other side of the court he is no obstacle.
    mate->position.x = -300.0f;
    EXPECT_TRUE(AI_IsLaneClearOfTeammates(cutter, passer));
    AiPlayerFacts_Clear();
}

TEST_F(MatchupsTest, GlobalWords) {
    AiTeam_SetGlobalWord(7);
    AiTeam_SetSharedWord(9);
    EXPECT_EQ(AiTeam_GetGlobalWord(), 7);
    EXPECT_EQ(AiTeam_GetSharedWord(), 9);
    AiTeam_SetGlobalWord(0);
    AiTeam_SetSharedWord(0);
}

}  // namespace
