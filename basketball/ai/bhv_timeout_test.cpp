#include "basketball/ai/bhv_timeout.h"

#include <gtest/gtest.h>

#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/mvs_locomotion_content.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "common/lockstep/lockstep.h"

namespace {

class TimeoutTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    TimeoutTest() {
        SequenceServices_Reset();
        Timeout_ResetState();
        GameType_SetGameState(17);
    }
    ~TimeoutTest() override {
        Lockstep_SetOnline(false);
        SequenceServices_Reset();
        Timeout_ResetState();
    }
    static TIMEOUT_LOCATION_TABLE* Table(int32_t index) { return Timeout_GetTable(index); }
    static float FindZ(int32_t kind, int32_t side, int32_t table) {
        KZVECTOR4 out{};
        EXPECT_EQ(Timeout_FindLocation(kind, side, Table(table)->records, Table(table)->count, &out), 1);
        return out.z;
    }
};

TEST(TimeoutTables, LayoutsAndRoutinesHoldTheirSpots) {
    const struct {
        int32_t table, count;
    } sizes[] = {{0, 30}, {1, 30}, {2, 14}, {3, 14}, {4, 14}, {5, 14}, {6, 0}, {7, 14}, {8, 14}};
    for (const auto& s : sizes) EXPECT_EQ(Timeout_GetTable(s.table)->count, s.count) << s.table;
    EXPECT_FLOAT_EQ(Timeout_GetTable(5)->records[4].position.x, Timeout_GetTable(3)->records[4].position.x - 213.36f)
        << "table 5's cheerleaders stand further towards -x";
    EXPECT_FLOAT_EQ(Timeout_GetTable(5)->records[3].position.x, Timeout_GetTable(3)->records[3].position.x)
        << "its mascot does not";
    EXPECT_FLOAT_EQ(Timeout_GetTable(7)->records[5].group_start_time, 24.5f);
    EXPECT_FLOAT_EQ(Timeout_GetTable(8)->records[5].group_start_time, 36.6f);
    EXPECT_EQ(Timeout_GetTable(0)->records[0].start_condition, &Timeout_CoachMayStartHuddle);
    EXPECT_EQ(Timeout_GetTable(2)->records[4].start_condition, &Timeout_CanStartRoutine);
}

TEST_F(TimeoutTest, SideOneMirrorsAndMirroredBenchesFlipOnlyTeamPeople) {
    EXPECT_FLOAT_EQ(FindZ(4, 0, 0), -900.0f);
    EXPECT_FLOAT_EQ(FindZ(4, 1, 0), 900.0f) << "side 1 mirrors across z = 0";
    EXPECT_FLOAT_EQ(FindZ(3, 2, 2), -100.0f);
    EXPECT_FLOAT_EQ(FindZ(7, 2, 2), 975.36f);
    Arena_SetMirroredBenches(true);
    EXPECT_FLOAT_EQ(FindZ(4, 0, 0), 900.0f) << "coach flips";
    EXPECT_FLOAT_EQ(FindZ(1, 1, 0), -1000.0f) << "players flip";
    EXPECT_FLOAT_EQ(FindZ(5, 0, 0), 600.0f) << "assistant flips";
    EXPECT_FLOAT_EQ(FindZ(3, 2, 2), -100.0f) << "officials stay";
    EXPECT_FLOAT_EQ(FindZ(7, 2, 2), 975.36f) << "mascot stays";
    EXPECT_FLOAT_EQ(FindZ(6, 2, 2), 76.2f) << "cheerleaders stay";
}

TEST_F(TimeoutTest, PlayersFaceTheCoachAndASpotIsHandedOutOnce) {
    TIMEOUT_LOCATION_TABLE* huddle = Table(0);
    AI_PLAYER* away = players[1][0];
    TIMEOUT_LOCATION spots[5];
    KZVECTOR4 centre{};
    for (TIMEOUT_LOCATION& spot : spots)
        ASSERT_EQ(Timeout_GetActorLocation(away, &spot, &centre, huddle->records, huddle->count), 1);
    EXPECT_FLOAT_EQ(centre.z, 900.0f) << "the side-1 coach, mirrored";
    EXPECT_FLOAT_EQ(spots[0].position.z, 1000.0f) << "the first side-1 chair, mirrored";
    EXPECT_FLOAT_EQ(spots[0].position.x, 430.0f);
    EXPECT_FLOAT_EQ(spots[3].position.z, 900.0f);
    EXPECT_EQ(spots[3].facing, 16384) << "level with the coach, who stands along +x";
    TIMEOUT_LOCATION none;
    EXPECT_EQ(Timeout_GetActorLocation(away, &none, &centre, huddle->records, huddle->count), 0)
        << "five chairs for side 1, all taken";
}

TEST_F(TimeoutTest, TheFarthestPlayerFromTheBenchTakesTheChairNearestTheCentre) {
    TIMEOUT_LOCATION_TABLE* huddle = Table(0);
    // Home's bench side is -z without bench players: the largest z is farthest.
    const float z[5] = {100, 300, -200, 50, 0};
    for (int32_t i = 0; i < 5; ++i) players[0][i]->position = Vec(0, 0, z[i], 1);
    Timeout_AssignOnCourtPlayerLocations(huddle->records, huddle->count);
    EXPECT_FLOAT_EQ(Timeout_GetAssignedLocation(players[0][1])->position.z, -700.0f);
    EXPECT_FLOAT_EQ(Timeout_GetAssignedLocation(players[0][0])->position.z, -800.0f);
    EXPECT_FLOAT_EQ(Timeout_GetAssignedLocation(players[0][2])->position.z, -1100.0f);

    Timeout_ClearAssignment();
    players[0][4]->kind = AI_KIND_EXTRA;  // four players on the floor
    Timeout_AssignOnCourtPlayerLocations(huddle->records, huddle->count);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_NE(Timeout_GetAssignedLocation(players[0][i])->position.z, -1100.0f) << "the deepest chair stays free";
    EXPECT_EQ(Timeout_GetAssignedLocation(players[0][4]), nullptr);
    players[0][4]->kind = AI_KIND_COURT_PLAYER;
}

TEST_F(TimeoutTest, StartAndReactionDelaysByKindAndRank) {
    AI_PLAYER* bench = players[0][0];
    bench->kind = AI_KIND_BENCH_PLAYER;
    EXPECT_FLOAT_EQ(Timeout_GetStartDelay(bench, 9, 0), 2.0f) << "rank 9 uses rank 6";
    EXPECT_FLOAT_EQ(Timeout_GetStartDelay(bench, 9, 1), 2.5f);
    EXPECT_FLOAT_EQ(Timeout_GetStartDelay(bench, -3, 0), 0.5f);
    EXPECT_FLOAT_EQ(Timeout_GetBenchReactionDelay(bench, 3), 3.0f);
    EXPECT_FLOAT_EQ(Timeout_GetBenchReactionDelay(bench, 8), 0.0f);
    bench->kind = AI_KIND_CHEERLEADER;
    bench->position = Vec(0, 0, 0, 1);
    EXPECT_FLOAT_EQ(Timeout_GetStartDelay(bench, 5, 0), 0.0f);
    EXPECT_FLOAT_EQ(Timeout_GetStartDelay(bench, 3, 0), 1.2f);
    bench->position = Vec(CourtGeometry_Get()->HalfWidth + 200.0f, 0, 0, 1);
    MotionInterface_SetWalkSpeed(100.0f);
    EXPECT_FLOAT_EQ(Timeout_GetStartDelay(bench, 5, 0), 8.0f) << "10 - 200 cm / 100 cm/s";
    bench->kind = AI_KIND_COACH;
    EXPECT_FLOAT_EQ(Timeout_GetBenchReactionDelay(bench, 0), 2.8f);
    bench->kind = AI_KIND_COURT_PLAYER;
    EXPECT_FLOAT_EQ(Timeout_GetStartDelay(nullptr, 0, 0), 0.0f);
}

TEST_F(TimeoutTest, KeepPressingKeepsTheRunAboveTheThresholdOrDropsToAStop) {
    const struct {
        float start;
        float end;
        int32_t final_request;
    } cases[] = {{0.5f, 0.401f, 7}, {0.3f, 0.225f, 3}};
    AI_PLAYER* runner = players[0][3];
    runner->position = Vec(0, 0, 0, 1);
    for (const auto& c : cases) {
        runner->speed = c.start * Motion_GetTopRunningSpeed(runner);
        BHV_KEEPPRESSING behaviour(runner, 0.1f, 0.2f, 0);
        EXPECT_NEAR(behaviour.start_throttle, c.start, 1e-5f);
        EXPECT_NEAR(behaviour.end_throttle, c.end, 1e-5f);
        EXPECT_NEAR(behaviour.ThrottleAt(behaviour.decay_end + 1.0f), c.end, 1e-5f);
        Mvs_SetActionRequest(Mvs_GetQblData(runner), 7, 0);
        AI_GetGameClock()->time = behaviour.decay_end + 0.5;
        EXPECT_EQ(behaviour.Update(runner), BHV_RESULT_FINISHED);
        EXPECT_EQ(Mvs_GetQblData(runner)->action_request_kind, c.final_request) << c.start;
        EXPECT_NEAR(runner->controller->input.stickSpeed, c.end, 1e-5f);
        AI_GetGameClock()->time = 0.0;
    }
}

TEST_F(TimeoutTest, KeepPressingOffTheCourtStopsAtOnceAndReacts) {
    AI_PLAYER* runner = players[1][3];
    runner->position = Vec(CourtGeometry_Get()->HalfWidth + 10.0f, 0, 0, 1);
    runner->speed = 300.0f;
    BHV_KEEPPRESSING finishing(runner, 1.0f, 2.0f, 0);
    EXPECT_EQ(finishing.Update(runner), BHV_RESULT_FINISHED);
    BHV_KEEPPRESSING reacting(runner, 1.0f, 2.0f, 1);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_QBL_NULL_STATE>(runner)), 0);
    // A walking player without the ball has no slow-down to play.
    runner->motion_data->speed_class = 2;
    EXPECT_EQ(reacting.Update(runner), BHV_RESULT_FINISHED) << "no reaction, but not in a rebound or pick-up";
    EXPECT_EQ(reacting.go_to_location, 1);
    LOCOMOTION_CONTENT content;
    if (!content.loaded) GTEST_SKIP() << "motion.iff or qbl_animations.iff was not built";
    // Running straight along his facing, he stops with a running slow-down.
    runner->motion_data->speed_class = 5;
    runner->direction = 0;
    runner->velocity = Vec(0, 0, 300.0f);
    EXPECT_EQ(reacting.Update(runner), BHV_RESULT_FINISHED);
    EXPECT_EQ(reacting.go_to_location, 0);
    ASSERT_NE(Mvs_GetCurrentState(runner), nullptr);
    EXPECT_EQ(Mvs_GetCurrentState(runner)->GetStateType(), 38);
}

TEST_F(TimeoutTest, TheCoachStartsTheHuddleOnceMostPlayersArrived) {
    AI_QBL_ACTOR coach(AI_KIND_COACH, nullptr, world);
    coach.SetTeam(AI_GetTeam(0));
    const struct {
        int32_t arrived, walking, answer;
    } cases[] = {{4, 1, 1}, {2, 3, 0}, {3, 2, 1}, {0, 0, 0}};
    for (const auto& c : cases) {
        for (AI_PLAYER* player : players[0]) Bhv_PopBehaviour(player);
        for (int32_t i = 0; i < c.arrived + c.walking; ++i) {
            auto* stoppage = AI_New<BHV_GAMESTOPPAGE>(TIMEOUT_LOCATION{}, 0.0f);
            stoppage->arrived = i < c.arrived ? 1 : 0;
            Bhv_PushActorBehaviour(players[0][i], stoppage);
        }
        EXPECT_EQ(Timeout_CoachMayStartHuddle(&coach), c.answer) << c.arrived << "/" << c.walking;
    }
    coach.SetTeam(nullptr);
    EXPECT_EQ(Timeout_CoachMayStartHuddle(&coach), 1) << "no team";
    for (AI_PLAYER* player : players[0]) Bhv_PopBehaviour(player);
}

TEST_F(TimeoutTest, OneLockedDoNothingThatReleasesOnlyItself) {
    AI_PLAYER* player = players[0][2];
    Bhv_PushDoNothingLocked(player);
    Bhv_PushDoNothingLocked(player);
    BHV_ACTOR_DATA* stack = Bhv_GetStack(player);
    EXPECT_EQ(stack->depth, 1);
    EXPECT_NE(stack->stack_flags & BHV_STACK_TOP_LOCKED, 0u);
    EXPECT_EQ(stack->stack[0]->Update(player), 0) << "the motion state is still the held one";
    Bhv_ReleaseDoNothing(player);
    EXPECT_EQ(stack->depth, 0);
    EXPECT_EQ(stack->stack_flags & BHV_STACK_TOP_LOCKED, 0u);

    Bhv_PushKeepPressing(player, 0.1f, 0.2f, 0);
    Bhv_ReleaseDoNothing(player);
    EXPECT_EQ(stack->depth, 1) << "another top is left alone";
    Bhv_PopBehaviour(player);

    Bhv_PushDoNothingLocked(player);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_QBL_NULL_STATE>(player)), 0);
    EXPECT_EQ(stack->stack[0]->Update(player), BHV_RESULT_FINISHED) << "a new motion state ends it";
    EXPECT_EQ(stack->stack_flags & BHV_STACK_TOP_LOCKED, 0u);
    Bhv_PopBehaviour(player);
}

TEST_F(TimeoutTest, TheLoaderOpensTheSyncPointWhenLoadedAndIsDoneTheNextFrame) {
    CheerAnimations_SetStatus(CHEER_ANIMATION_PENDING);
    TimeoutLoader_Start(Timeout_GetLoader(), Table(2));
    EXPECT_EQ(TimeoutLoader_IsDone(), 0);
    AI_CLOCK* clock = AI_GetGameClock();
    clock->step_count = 1;
    TimeoutLoader_Update();
    EXPECT_EQ(Timeout_GetLoader()->loaded, 0);
    CheerAnimations_SetStatus(CHEER_ANIMATION_LOADED);
    TimeoutLoader_Update();
    EXPECT_EQ(Timeout_GetLoader()->loaded, 0) << "one step a frame";
    clock->step_count = 2;
    TimeoutLoader_Update();
    EXPECT_EQ(Timeout_GetLoader()->waiting_for_sync, 1);
    EXPECT_EQ(TimeoutLoader_IsDone(), 0);
    clock->step_count = 3;
    EXPECT_EQ(Timeout_CanStartRoutine(nullptr), 1) << "done on the next frame";
    TimeoutLoader_Start(Timeout_GetLoader(), Table(0));
    EXPECT_EQ(TimeoutLoader_IsDone(), 1) << "a table without routine animations is done at once";
}

TEST_F(TimeoutTest, AnOnlineRoutineAnimationThatFailsToLoadEndsTheWait) {
    Lockstep_SetOnline(true);
    CheerAnimations_SetStatus(CHEER_ANIMATION_FAILED);
    const TIMEOUT_LOCATION& cheer = Table(2)->records[4];
    ASSERT_EQ(cheer.reference_kind, TIMEOUT_REF_CHEER_GROUP);
    EXPECT_EQ(Timeout_ResolveAnimationRef(&cheer), nullptr);
    Lockstep_SetOnline(false);
    CheerAnimations_SetStatus(CHEER_ANIMATION_PENDING);
    EXPECT_EQ(Timeout_ResolveAnimationRef(&cheer), nullptr) << "offline nothing waits";
}

TEST_F(TimeoutTest, TablesFollowTheDirectorAndTheBreak) {
    TIMEOUT_LOCATION_TABLE* huddle = nullptr;
    TIMEOUT_LOCATION_TABLE* routine = nullptr;
    Director_SetHuddleLayout(0);
    Director_SetRoutine(1);
    Timeout_SelectLocationTables(&huddle, &routine);
    EXPECT_EQ(huddle, Table(0));
    EXPECT_EQ(routine, Table(3));
    EXPECT_EQ(Timeout_GetRoutineIndex(), 1);
    GameFlow_SetBreak(true);
    Timeout_SelectLocationTables(&huddle, &routine);
    EXPECT_EQ(huddle, Table(1));
    EXPECT_EQ(routine, nullptr);
}

TEST_F(TimeoutTest, AWarpPutsTheActorOnHisStoppageSpot) {
    AI_PLAYER* player = players[0][1];
    EXPECT_EQ(Bhv_WarpTimeoutActorOnToCourt(player), 0) << "no stoppage behaviour";
    TIMEOUT_LOCATION spot;
    spot.position = Vec(410, 0, -900, 1);
    spot.facing = 0x4000;
    Bhv_PushActorBehaviour(player, AI_New<BHV_GAMESTOPPAGE>(spot, 1.0f));
    Bhv_PushKeepPressing(player, 0.1f, 0.2f, 0);
    EXPECT_EQ(Bhv_WarpTimeoutActorOnToCourt(player), 0);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(player, Bhv_IsGameStoppage)) << "the behaviours above it are ended";
    EXPECT_FLOAT_EQ(player->position.z, -900.0f);
    EXPECT_EQ(player->direction & 0xffff, 0x4000);
    EXPECT_FLOAT_EQ(Bhv_FindGameStoppage(player)->next_animation_time, 0.0f);
    Bhv_PopBehaviour(player);
}

TEST_F(TimeoutTest, TheResumeCountsAsRecentForTwoSecondsInLivePlay) {
    EXPECT_EQ(Timeout_IsRecentResume(), 0) << "never resumed";
    AI_GetGameClock()->time = 10.0;
    Timeout_MarkResumed();
    GameType_SetGameState(GAME_STATE_LIVE);
    AI_GetGameClock()->time = 11.9;
    EXPECT_EQ(Timeout_IsRecentResume(), 1);
    AI_GetGameClock()->time = 12.1;
    EXPECT_EQ(Timeout_IsRecentResume(), 0);
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
    EXPECT_EQ(Timeout_IsRecentResume(), 1) << "five seconds outside live play";
    AI_GetGameClock()->time = 0.0;
}

TEST_F(TimeoutTest, FoulPairsReactToOppositeSides) {
    Timeout_SetFirstFoulPair(players[0][4]);
    Timeout_SetSecondFoulPair(players[1][0]);
    EXPECT_EQ(Timeout_GetFoulReactionSide(players[0][4]), -1);
    EXPECT_EQ(Timeout_GetFoulReactionSide(players[1][0]), 1);
    EXPECT_EQ(Timeout_GetFoulReactionSide(players[0][2]), 0);
}

}  // namespace

namespace {

TEST(TimeoutContent, EverySpotAnimationOfTheHuddlesIsAGameClip) {
    LOCOMOTION_CONTENT content;
    if (!content.loaded) GTEST_SKIP() << "qbl_animations.iff was not built";
    Timeout_ResetState();
    for (int32_t layout = 0; layout < 2; ++layout) {
        const TIMEOUT_LOCATION_TABLE* table = Timeout_GetTable(layout);
        for (int32_t i = 0; i < table->count; ++i) {
            const TIMEOUT_LOCATION& spot = table->records[i];
            if (spot.animation_name) {
                EXPECT_NE(spot.animation, nullptr) << layout << ":" << i;
            }
            for (int32_t e = 0; e < spot.idle_count; ++e)
                EXPECT_NE(spot.idle_list[e].animation, nullptr) << layout << ":" << i << " idle " << e;
        }
    }
    const TIMEOUT_LOCATION& official = Timeout_GetTable(2)->records[0];
    for (int32_t e = 0; e < official.idle_count; ++e) EXPECT_NE(official.idle_list[e].animation, nullptr) << e;
    Timeout_ResetState();
}

}  // namespace
