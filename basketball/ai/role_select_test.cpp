#include "basketball/ai/role_select.h"

#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/mvs_ball_pickup_base.h"
#include "basketball/ai/mvs_frame_update.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/stoppage_focus.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "qbl/roster/rosterrecords.h"

namespace {

class RoleSelectTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    RoleSelectTest() { RoleSelect_Reset(); }
    ~RoleSelectTest() override {
        RoleSelect_Reset();
        Stoppage_SetFocusActor(nullptr);
    }

    static void Take(AI_PLAYER* player) { Mvs_GetQblData(player)->qbl_flags |= MVS_QBL_IN_SEQUENCE; }
    AI_PLAYER* Resolve(int32_t kind, int32_t team_choice, uint32_t flags = 0, AI_TEAM* caller = nullptr) {
        const RoleSelector selector{kind, team_choice, flags};
        return RoleSelect_Resolve(&selector, caller, 0);
    }
};

TEST_F(RoleSelectTest, PositionKindsPickTheSlotPlayerOfTheChosenTeam) {
    AI_TEAM* offense = AI_GetOffenseTeam();
    struct CASE {
        int32_t kind;
        int32_t team_choice;
        AI_TEAM* caller;
        AI_PLAYER* expected;
    };
    const CASE cases[] = {
        {1, ROLE_TEAM_FIRST, nullptr, players[0][0]},
        {5, ROLE_TEAM_SECOND, nullptr, players[1][4]},
        {3, ROLE_TEAM_CALLER, AI_GetTeam(1), players[1][2]},
        // A tied score leaves the first team leading.
        {2, ROLE_TEAM_LEADING, nullptr, players[0][1]},
        {2, ROLE_TEAM_TRAILING, nullptr, players[1][1]},
        {4, ROLE_TEAM_OFFENSE, nullptr, offense ? AiTeam_GetPlayerAtSlot(offense, 4) : nullptr},
        {4, ROLE_TEAM_DEFENSE, nullptr, offense ? AiTeam_GetPlayerAtSlot(offense->opponent, 4) : nullptr},
        // Kinds with no role give nobody.
        {6, ROLE_TEAM_FIRST, nullptr, nullptr},
        {35, ROLE_TEAM_FIRST, nullptr, nullptr},
        {0, ROLE_TEAM_FIRST, nullptr, nullptr},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(Resolve(c.kind, c.team_choice, 0, c.caller), c.expected)
            << "kind " << c.kind << " team choice " << c.team_choice;
}

TEST_F(RoleSelectTest, TakenActorsAreNeverChosen) {
    Take(players[0][2]);
    EXPECT_EQ(Resolve(3, ROLE_TEAM_FIRST), nullptr) << "the position player is taken: nobody";
    Take(players[0][0]);
    EXPECT_EQ(Resolve(ROLE_KIND_FIRST_LIST, ROLE_TEAM_FIRST), players[0][1]) << "the list walk skips him";
    RoleSelect_SetParticipantSlot(players[0][0], 4);
    EXPECT_EQ(Resolve(ROLE_KIND_PARTICIPANT_FIRST + 4, ROLE_TEAM_FIRST), nullptr);
}

TEST_F(RoleSelectTest, ListKindSkipsTheFeaturedAndFlankPlayersAndThoseEvaluatedOut) {
    RoleSelect_SetFeaturedPlayer(AI_GetTeam(0), players[0][0]);
    RoleSelect_FindFlankPlayers(players[0][4]);
    ASSERT_EQ(RoleSelect_GetFlankPlayer(0), players[0][2]) << "equal heights: the last pair of the four others";
    ASSERT_EQ(RoleSelect_GetFlankPlayer(1), players[0][3]);
    PLAYERDATA record{};
    players[0][1]->roster_record = &record;
    players[0][1]->evaluation_state = 4;
    EXPECT_EQ(Resolve(ROLE_KIND_FIRST_LIST, ROLE_TEAM_FIRST), players[0][4]);
    players[0][1]->evaluation_state = 3;
    EXPECT_EQ(Resolve(ROLE_KIND_FIRST_LIST, ROLE_TEAM_FIRST), players[0][1]) << "a cleared player is free again";
    players[0][1]->roster_record = nullptr;
    EXPECT_EQ(Resolve(ROLE_KIND_FLANK, ROLE_TEAM_FIRST), players[0][2]);
    Take(players[0][2]);
    EXPECT_EQ(Resolve(ROLE_KIND_FLANK, ROLE_TEAM_FIRST), players[0][3]);
}

TEST_F(RoleSelectTest, FeatureFlagRemembersTheResultOnlyWhenThereIsOne) {
    EXPECT_EQ(Resolve(2, ROLE_TEAM_SECOND, ROLE_FLAG_FEATURE, AI_GetTeam(1)), players[1][1]);
    EXPECT_EQ(RoleSelect_GetFeaturedPlayer(AI_GetTeam(1)), players[1][1]);
    EXPECT_EQ(RoleSelect_GetFeaturedPlayer(AI_GetTeam(0)), nullptr);
    EXPECT_EQ(Resolve(ROLE_KIND_FEATURED, ROLE_TEAM_SECOND), players[1][1]);
    EXPECT_EQ(Resolve(35, ROLE_TEAM_SECOND, ROLE_FLAG_FEATURE, AI_GetTeam(1)), nullptr);
    EXPECT_EQ(RoleSelect_GetFeaturedPlayer(AI_GetTeam(1)), players[1][1]) << "a null result stores nothing";
    // Without a caller's team the result features for both teams.
    EXPECT_EQ(Resolve(1, ROLE_TEAM_FIRST, ROLE_FLAG_FEATURE, nullptr), players[0][0]);
    EXPECT_EQ(RoleSelect_GetFeaturedPlayer(AI_GetTeam(0)), players[0][0]);
    EXPECT_EQ(RoleSelect_GetFeaturedPlayer(AI_GetTeam(1)), players[0][0]);
}

TEST_F(RoleSelectTest, BallFlagHandsTheBallToTheResultOnly) {
    LooseBall_GiveToActor(&ball, players[0][0]);
    EXPECT_EQ(Resolve(35, ROLE_TEAM_FIRST, ROLE_FLAG_GIVE_BALL), nullptr);
    EXPECT_EQ(ball.owner, players[0][0]) << "a null result moves no ball";
    EXPECT_EQ(Resolve(4, ROLE_TEAM_SECOND, ROLE_FLAG_GIVE_BALL), players[1][3]);
    EXPECT_EQ(ball.owner, players[1][3]);
    EXPECT_EQ(ball.state, AIBALL_STATE_HELD);
    EXPECT_EQ(Resolve(3, ROLE_TEAM_SECOND), players[1][2]);
    EXPECT_EQ(ball.owner, players[1][3]) << "without the flag the ball stays";
    ball.DetachPropFromActor();
}

TEST_F(RoleSelectTest, StoppageFocusKindFallsBackToTheTeamLists) {
    EXPECT_EQ(Resolve(ROLE_KIND_STOPPAGE_FOCUS, ROLE_TEAM_SECOND), players[1][0]);
    for (AI_PLAYER* player : players[1]) Take(player);
    EXPECT_EQ(Resolve(ROLE_KIND_STOPPAGE_FOCUS, ROLE_TEAM_SECOND), nullptr);
    Stoppage_SetFocusActor(players[0][3]);
    EXPECT_EQ(Resolve(ROLE_KIND_STOPPAGE_FOCUS, ROLE_TEAM_SECOND), players[0][3]);
}

TEST_F(RoleSelectTest, PrepareFreesTheNamedKindsAndWorksOutFlanksAndLineUps) {
    for (AI_PLAYER* player : players[0]) Take(player);
    const RoleSelector staff_only[] = {{12, ROLE_TEAM_FIRST, 0}, {0, 0, 0}};
    RoleSelect_Prepare(staff_only);
    EXPECT_TRUE(RoleSelect_IsTaken(players[0][0])) << "a staff role leaves the players in their sequence";
    const RoleSelector with_players[] = {{12, ROLE_TEAM_FIRST, 0}, {3, ROLE_TEAM_FIRST, 0}, {0, 0, 0}};
    Stoppage_SetFocusActor(players[0][0]);
    RoleSelect_Prepare(with_players);
    for (AI_PLAYER* player : players[0]) EXPECT_FALSE(RoleSelect_IsTaken(player));
    EXPECT_EQ(RoleSelect_GetFlankPlayer(0), players[0][3]);
    EXPECT_EQ(RoleSelect_GetLineUpPlayer(0, 0), players[0][0]);
    Take(players[1][1]);
    RoleSelect_Prepare(nullptr);
    EXPECT_FALSE(RoleSelect_IsTaken(players[1][1])) << "no list frees everyone";
}

TEST_F(RoleSelectTest, ModesAndResetForgetTheChoices) {
    RoleSelect_SetFeaturedPlayer(AI_GetTeam(0), players[0][0]);
    RoleSelect_SetMode(0);
    EXPECT_EQ(RoleSelect_GetFeaturedPlayer(AI_GetTeam(0)), players[0][0]) << "mode 0 keeps the featured player";
    RoleSelect_SetMode(2);
    EXPECT_EQ(RoleSelect_GetFeaturedPlayer(AI_GetTeam(0)), nullptr);
    EXPECT_EQ(RoleSelect_GetMode(), 2);
    RoleSelect_SetParticipantSlot(players[1][3], 9);
    RoleSelect_SetParticipantSlot(players[1][2], 10);  // out of range: ignored
    EXPECT_EQ(Resolve(ROLE_KIND_PARTICIPANT_FIRST + 9, ROLE_TEAM_FIRST), players[1][3]);
    RoleSelect_FindFlankPlayers(players[0][0]);
    RoleSelect_SortLineUps();
    Mvs_ResetModule();
    EXPECT_EQ(RoleSelect_GetMode(), 0) << "resetting the motion-state module resets the selection";
    EXPECT_EQ(RoleSelect_GetParticipantSlot(9), nullptr);
    EXPECT_EQ(RoleSelect_GetFlankPlayer(0), nullptr);
    EXPECT_EQ(RoleSelect_GetLineUpPlayer(0, 0), nullptr);
}

TEST_F(RoleSelectTest, RatedLineUpsWalkBestOrWorstFirst) {
    RoleSelect_SortLineUps();
    // Without roster records every rating ties and the list order stays.
    for (int32_t rank = 0; rank < ROLE_LINEUP_SIZE; ++rank)
        EXPECT_EQ(RoleSelect_GetLineUpPlayer(1, rank), players[1][rank]);
    EXPECT_EQ(Resolve(ROLE_KIND_BEST_RATED, ROLE_TEAM_SECOND), players[1][0]);
    EXPECT_EQ(Resolve(ROLE_KIND_WORST_RATED, ROLE_TEAM_SECOND), players[1][4]);
    Take(players[1][4]);
    EXPECT_EQ(Resolve(ROLE_KIND_WORST_RATED, ROLE_TEAM_SECOND), players[1][3]);
}

TEST_F(RoleSelectTest, FlankPairStartsAtTheFirstShorterTeammate) {
    struct CASE {
        std::vector<float> differences;
        int32_t expected;
    };
    const CASE cases[] = {
        {{10, 5, -3, -8}, 2},
        {{-1, -2, -3, -4}, 0},
        {{10, 5, 2, -8}, 2},  // the only shorter one is last: the last pair
        {{10, 5, 2, 1}, 2},
        {{4, -4}, 0},
        {{4}, -1},
        {{}, -1},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(RoleSelect_FlankPairStart(c.differences.data(), static_cast<int32_t>(c.differences.size())),
                  c.expected);
}

TEST_F(RoleSelectTest, FlankPlayersNeedAFocusAndAtMostTheOthersThereAre) {
    RoleSelect_FindFlankPlayers(nullptr);
    EXPECT_EQ(RoleSelect_GetFlankPlayer(0), nullptr);
    AI_TEAM* team = AI_GetTeam(0);
    // Leave the focus with a single teammate.
    team->player_lists[0] = players[0][0];
    players[0][0]->next_teammate = players[0][1];
    AI_PLAYER* cut = players[0][1]->next_teammate;
    players[0][1]->next_teammate = nullptr;
    RoleSelect_FindFlankPlayers(players[0][0]);
    EXPECT_EQ(RoleSelect_GetFlankPlayer(0), players[0][1]);
    EXPECT_EQ(RoleSelect_GetFlankPlayer(1), nullptr);
    players[0][1]->next_teammate = cut;
}

TEST_F(RoleSelectTest, PlayingNowSwapsInWhoeverHoldsTheSlot) {
    AI_TEAM* team = AI_GetTeam(0);
    EXPECT_EQ(RoleSelect_PlayerInSlot(players[0][2]), players[0][2]);
    team->slots[3] = players[0][4];
    EXPECT_EQ(RoleSelect_PlayerInSlot(players[0][2]), players[0][4]);
    const RoleSelector selector{ROLE_KIND_FIRST_LIST, ROLE_TEAM_FIRST, 0};
    team->slots[1] = players[0][3];
    EXPECT_EQ(RoleSelect_Resolve(&selector, nullptr, 1), players[0][3]);
    EXPECT_EQ(RoleSelect_Resolve(&selector, nullptr, 0), players[0][0]);
    team->slots[1] = players[0][0];
    team->slots[3] = players[0][2];
}

}  // namespace
