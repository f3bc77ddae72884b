#include "basketball/ai/bhv_stoppage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "basketball/ai/bhv_bench.h"
#include "basketball/ai/bhv_sideline.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_subs.h"
#include "basketball/ai/bhv_timeout.h"
#include "basketball/ai/inbound_flow_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/ai/sideline_actors.h"
#include "basketball/ai/stoppage_services.h"
#include "basketball/ai/subs_services.h"
#include "basketball/gameflow/gameflow_test_world.h"

namespace {

class StoppageTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    StoppageTest() {
        SequenceServices_Reset();
        InboundFlowServices_Reset();
        StoppageServices_Reset();
        SubsServices_Reset();
        Stoppage_ResetLineUp();
        Timeout_ResetState();
        AI_SetNewPlayerKind(AI_KIND_BENCH_PLAYER);
        bench = new AI_PLAYER(world);
        bench->SetTeam(AI_GetTeam(0));
        bench->actor_id = 20;
        bench->position = {650.0f, 0.0f, -900.0f, 1.0f};
        AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
    }
    ~StoppageTest() override {
        delete bench;
        Stoppage_ResetLineUp();
        Timeout_ResetState();
        SubsServices_Reset();
        StoppageServices_Reset();
        InboundFlowServices_Reset();
        SequenceServices_Reset();
    }
    static int32_t Depth(AI_QBL_ACTOR* actor) { return Bhv_GetStack(actor)->depth; }
    AI_PLAYER* bench = nullptr;
};

TEST_F(StoppageTest, ASeatedBenchPlayerAsksToStandOnlyAfterHisKindDelayAndAHalfSecond) {
    ASSERT_NE(Mvs_GetQblData(bench), nullptr);
    Mvs_GetQblData(bench)->motion_mode_type = 1;
    BHV_GAMESTOPPAGESTANDUP stand_up(bench, 1, 0);
    EXPECT_FLOAT_EQ(stand_up.start_delay, 2.0f + 0.5f) << "bench delay kind 1 is 2 s";
    Advance(2.4f);
    bench->controller->input.request = 0;
    EXPECT_EQ(stand_up.Update(bench), 0);
    EXPECT_NE(bench->controller->input.request, 178);
    Advance(0.2f);
    EXPECT_EQ(stand_up.Update(bench), 0);
    EXPECT_EQ(bench->controller->input.request, 178);
    Mvs_GetQblData(bench)->motion_mode_type = 0;
    BHV_GAMESTOPPAGESTANDUP standing(bench, 1, 0);
    EXPECT_FLOAT_EQ(standing.start_delay, 0.0f) << "a standing player has no delay";
}

TEST_F(StoppageTest, ABenchPlayerFarFromHisSeatFinishesTheStandUpAtOnce) {
    BHV_GAMESTOPPAGESTANDUP stand_up(bench, 1, 0);
    ASSERT_EQ(stand_up.near_home, 1);
    stand_up.near_home = 0;
    EXPECT_EQ(stand_up.Update(bench), BHV_RESULT_FINISHED);
}

TEST_F(StoppageTest, NoPostPlayWalkIsFasterThan0Point401InASlowRestart) {
    EXPECT_FLOAT_EQ(Bhv_GetPostPlayWalkSpeed(3000.0f), 0.9f);
    EXPECT_FLOAT_EQ(Bhv_GetPostPlayWalkSpeed(500.0f), 0.401f);
    EXPECT_NEAR(Bhv_GetPostPlayWalkSpeed(1219.2f), 0.625f, 1e-5f);
    GameType_SetGameState(8);
    State().inbound_phase = 1;
    GameFlow_SetSlowRestartFlag(true);
    EXPECT_FLOAT_EQ(Bhv_GetPostPlayWalkSpeed(3000.0f), 0.401f);
    AI_PLAYER* player = players[0][0];
    player->position = {0.0f, 0.0f, -1200.0f, 1.0f};
    BHV_GETTOPOSTPLAYLOCATION walk({0.0f, 0.0f, 1300.0f, 1.0f}, 0, Now(), 0);
    walk.Update(player);
    EXPECT_LE(player->controller->input.stickSpeed, 0.401f);
}

TEST_F(StoppageTest, EndingALineUpTwiceReleasesOnce) {
    EXPECT_EQ(GameFlow_EndStoppageLineUp(), 0) << "nothing to end";
    GameFlow_LineUpForStoppage(0, 0);
    ASSERT_TRUE(GameFlow_IsLineUpActive());
    EXPECT_EQ(GameFlow_EndStoppageLineUp(), 1);
    const int32_t depth = Depth(players[0][0]);
    const int32_t releases = CountTrace("Mvs_EndStoppage");
    EXPECT_EQ(GameFlow_EndStoppageLineUp(), 0);
    EXPECT_EQ(Depth(players[0][0]), depth) << "the second call pushes nothing";
    EXPECT_EQ(CountTrace("Mvs_EndStoppage"), releases);
}

TEST_F(StoppageTest, ABlockedLineUpChangesNothing) {
    GameFlow_SetLineUpBlocked(true);
    GameFlow_LineUpForStoppage(0, 0);
    EXPECT_FALSE(GameFlow_IsLineUpActive());
    EXPECT_EQ(CountTrace("Bhv_FreezeCourtPlayers"), 0);
    EXPECT_EQ(Depth(players[0][0]), 0);
}

TEST_F(StoppageTest, BenchRanksResumeAtOnceAfterTwoAndThreeSecondsOrWithoutPause) {
    const struct {
        int32_t rank;
        float pause;
    } cases[] = {{0, 0.0f}, {1, 2.0f}, {3, 3.0f}, {8, 0.0f}};
    for (const auto& c : cases) {
        float lo = -1.0f;
        float hi = -1.0f;
        GameFlow_GetReleasePause(bench, c.rank, &lo, &hi);
        EXPECT_FLOAT_EQ(lo, c.pause) << c.rank;
        EXPECT_FLOAT_EQ(hi, c.pause) << c.rank;
    }
    // The one bench player of the team has rank 0 at the release: no pause.
    GameFlow_LineUpForStoppage(0, 0);
    Bhv_PopBehavioursTo(bench, 0);
    GameFlow_EndStoppageLineUp();
    EXPECT_EQ(Depth(bench), 0);
}

TEST_F(StoppageTest, AWarpedStoppagePutsTheActorOnHisSpotArrivedAndStanding) {
    TIMEOUT_LOCATION spot;
    spot.position = {410.0f, 0.0f, -900.0f, 1.0f};
    spot.facing = 16384;
    AI_PLAYER* player = players[0][0];
    Mvs_GetQblData(player)->motion_mode_type = 1;
    Bhv_PushGameStoppage(player, spot, 0, 1, {0, 0, 0, 1}, -1);
    BHV_GAMESTOPPAGE* stoppage = Bhv_FindGameStoppage(player);
    ASSERT_NE(stoppage, nullptr);
    EXPECT_EQ(stoppage->arrived, 1);
    EXPECT_EQ(stoppage->facing_done, 1);
    EXPECT_FLOAT_EQ(player->position.x, 410.0f);
    EXPECT_FLOAT_EQ(player->position.z, -900.0f);
    EXPECT_EQ(Mvs_GetQblData(player)->motion_mode_type, 0);
    EXPECT_TRUE(stoppage->IsFacingSpot(player));
}

TEST_F(StoppageTest, TheWayIsBlockedOnlyByANearerPlayerWithinThirtyDegrees) {
    AI_PLAYER* walker = players[0][0];
    walker->position = {0.0f, 0.0f, 0.0f, 1.0f};
    for (int side = 0; side < 2; ++side)
        for (AI_PLAYER* other : players[side])
            if (other != walker) other->position = {3000.0f, 0.0f, 3000.0f, 1.0f};
    const KZVECTOR4 point{0.0f, 0.0f, 500.0f, 1.0f};
    EXPECT_FALSE(AI_IsWayToPointBlocked(walker, point));
    players[1][0]->position = {50.0f, 0.0f, 300.0f, 1.0f};
    EXPECT_TRUE(AI_IsWayToPointBlocked(walker, point));
    players[1][0]->position = {300.0f, 0.0f, 200.0f, 1.0f};
    EXPECT_FALSE(AI_IsWayToPointBlocked(walker, point)) << "beyond 30 degrees";
    players[1][0]->position = {0.0f, 0.0f, 600.0f, 1.0f};
    EXPECT_FALSE(AI_IsWayToPointBlocked(walker, point)) << "farther than the point";
}

TEST_F(StoppageTest, ATimeOutEndsIntoFreeThrowsWithThePlayersOnTheLane) {
    GameType_SetGameState(17);
    GameFlow_UpdateTimeOutEnd();
    EXPECT_EQ(GameType_GetGameState(), 17) << "waits for the resume flag";
    GameFlow_SetTimeoutResume(true);
    FreeThrow_SetRemaining(2);
    GameFlow_UpdateTimeOutEnd();
    EXPECT_EQ(GameType_GetGameState(), 14);
    EXPECT_TRUE(players[0][0]->controller->aiOverride & 0x8u);
    GameType_SetGameState(17);
    FreeThrow_SetRemaining(0);
    GameFlow_UpdateTimeOutEnd();
    EXPECT_EQ(GameType_GetGameState(), 8);
}

TEST_F(StoppageTest, CheerleadersAreOrderedByDistanceStablyWithinEachGroupOfFive) {
    const float distances[10] = {300, 100, 200, 100, 50, 10, 20, 30, 40, 50};
    int32_t index = 0;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        if (actor->kind != AI_KIND_COURT_PLAYER || index >= 10) continue;
        actor->kind = AI_KIND_CHEERLEADER;
        actor->position = {distances[index++], 0.0f, 0.0f, 1.0f};
    }
    ASSERT_EQ(index, 10);
    int32_t order[10] = {};
    EXPECT_EQ(Bhv_OrderCheerleadersBySpotDistance(order), 9);
    const int32_t expected[10] = {4, 1, 3, 2, 0, 0, 1, 2, 3, 4};
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(order[i], expected[i]) << i;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->kind == AI_KIND_CHEERLEADER) actor->kind = AI_KIND_COURT_PLAYER;
}

TEST_F(StoppageTest, CourtPlayersArePlacedOnTableBOrWalkToTableA) {
    TIMEOUT_LOCATION_TABLE* b = Stoppage_GetCourtPlayerTable(1);
    ASSERT_EQ(b->count, 10);
    EXPECT_FLOAT_EQ(Stoppage_GetCourtPlayerTable(2)->records[1].position.x, 360.0f);
    EXPECT_EQ(Stoppage_GetCourtPlayerTable(2)->records[2].facing, 18204);
    Bhv_WarpCourtPlayersToStoppageSpots(1);
    for (AI_PLAYER* player : players[0]) {
        BHV_GAMESTOPPAGE* stoppage = Bhv_FindGameStoppage(player);
        ASSERT_NE(stoppage, nullptr);
        EXPECT_EQ(stoppage->arrived, 1);
        EXPECT_EQ(stoppage->location.facing, -32768);
        bool on_a_row = false;
        for (int32_t i = 0; i < 5; ++i)
            on_a_row |=
                player->position.x == b->records[i].position.x && player->position.z == b->records[i].position.z;
        EXPECT_TRUE(on_a_row) << "home players stand on rows 0-4";
    }
    AI_PLAYER* walker = players[1][0];
    Bhv_PopBehavioursTo(walker, 0);
    walker->position = {0.0f, 0.0f, 0.0f, 1.0f};
    Bhv_SendCourtPlayersToStoppageSpots();
    ASSERT_NE(Bhv_FindGameStoppage(walker), nullptr);
    EXPECT_EQ(Bhv_FindGameStoppage(walker)->arrived, 0) << "walked to, not placed";
    EXPECT_FLOAT_EQ(walker->position.x, 0.0f);
}

TEST_F(StoppageTest, TheGamePerformerSetIsDrawnOncePerGame) {
    TIMEOUT_LOCATION_TABLE* first = Stoppage_GetGamePerformerSet();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first == Timeout_GetTable(4) || first == Timeout_GetTable(5));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Stoppage_GetGamePerformerSet(), first);
}

TEST_F(StoppageTest, TheSixthSubstituteAtTheTableTakesSlotZerosSpot) {
    Bench_ResetScorerTableQueue();
    std::vector<AI_PLAYER*> subs;
    AI_SetNewPlayerKind(AI_KIND_BENCH_PLAYER);
    for (int i = 0; i < 6; ++i) {
        AI_PLAYER* sub = new AI_PLAYER(world);
        sub->SetTeam(AI_GetTeam(0));
        sub->actor_id = 40 + i;
        sub->position = {700.0f, 0.0f, -300.0f - 60.0f * static_cast<float>(i), 1.0f};
        subs.push_back(sub);
    }
    AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
    KZVECTOR4 targets[6];
    for (int i = 0; i < 6; ++i) {
        Bench_SendToScorersTable(subs[i]);
        EXPECT_TRUE(Bhv_IsActorTopBehaviour(subs[i], Bhv_IsClass<BHV_BENCHPAUSE>)) << "the pause comes first";
        auto* walk = Bhv_FindAs<BHV_BENCHMOVETOPOINT>(subs[i]);
        ASSERT_NE(walk, nullptr);
        targets[i] = walk->target;
        EXPECT_TRUE(Bhv_FindAs<BHV_STANDUP_TOWARDS_SCORER_TABLE>(subs[i]) != nullptr);
    }
    EXPECT_FLOAT_EQ(targets[5].x, targets[0].x);
    EXPECT_FLOAT_EQ(targets[5].z, targets[0].z);
    EXPECT_NE(targets[1].z, targets[0].z);
    Bench_ResetScorerTableQueue();
    for (AI_PLAYER* sub : subs) delete sub;
}

TEST_F(StoppageTest, TheReleaseGivesOfficialsTheirPauseAndTheCoachesTheirCommand) {
    AI_GetTeam(0)->head_coach = bench;
    GameFlow_LineUpForStoppage(1, 0);
    AiTrace_Clear();
    AI_SetNewPlayerKind(AI_KIND_BENCH_PLAYER);
    GameFlow_EndStoppageLineUp();
    EXPECT_EQ(CountTrace("Coach_RunCommand"), 1);
    EXPECT_EQ(CountTrace("Cheerleaders_RunCommand"), 1);
    EXPECT_EQ(CountTrace("Bench_RunLayoutHandler"), 1);
    AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
    AI_GetTeam(0)->head_coach = nullptr;
}

TEST_F(StoppageTest, AMascotOutsideTheCourtFacesItWalksInThenGoesToHisSpot) {
    AI_MASCOT* mascot = new AI_MASCOT(world);
    mascot->position = {300.0f, 0.0f, 1600.0f, 1.0f};
    TIMEOUT_LOCATION_TABLE* sideline = Timeout_GetTable(2);
    Timeout_ClearTakenFlags(sideline->records, sideline->count);
    Bhv_SendToStoppageSpot(mascot, sideline->records, sideline->count, 0, -1);
    BHV_ACTOR_DATA* stack = Bhv_GetStack(mascot);
    ASSERT_EQ(stack->depth, 5);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(mascot, Bhv_IsGameStoppageStandUp));
    auto* face = Bhv_FindAs<BHV_MASCOTFACECOURT>(mascot);
    ASSERT_NE(face, nullptr);
    auto* outer = Bhv_FindAs<BHV_MASCOTMOVETOPOINT>(mascot);
    ASSERT_NE(outer, nullptr);
    EXPECT_FLOAT_EQ(std::fabs(outer->target.z), 1432.56f + 182.88f) << "the walk from beyond the end line comes first";
    EXPECT_EQ(face->heading, outer->target.z > 0.0f ? 32768 : 0) << "facing the court from that end";
    EXPECT_NE(Bhv_FindGameStoppage(mascot), nullptr);
    delete mascot;
}

TEST_F(StoppageTest, TheEndOfAStoppageDropsTheIgnoreSpeedMarkAndTheHuddleMarks) {
    AI_PLAYER* player = players[0][0];
    TIMEOUT_LOCATION spot;
    Bhv_PushGameStoppage(player, spot, 0, 0, {0, 0, 0, 1}, -1);
    player->controller->input.inputFlags = 0x10u | 0x1u;
    player->controller->input.stickSpeed = 0.7f;
    Bhv_SetStackFlags(Bhv_GetStack(player), 0x300u);
    Bhv_PopTopBehaviour(player);
    EXPECT_EQ(player->controller->input.inputFlags, 0x1u);
    EXPECT_FLOAT_EQ(player->controller->input.stickSpeed, 0.0f);
    EXPECT_EQ(Bhv_GetStack(player)->stack_flags & 0x300u, 0u);
    EXPECT_EQ(Bhv_GetStack(player)->saved_command.inputFlags, 0x1u) << "the command is saved as it ends";
    EXPECT_EQ(CountTrace("Facial_RefreshForGameState"), 1);
}

}  // namespace
