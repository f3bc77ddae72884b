#include "basketball/ai/bhv_bench.h"

#include <gtest/gtest.h>

#include <set>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bench_services.h"
#include "basketball/ai/bhv_coach.h"
#include "basketball/ai/bhv_generic.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_subs.h"
#include "basketball/ai/mvs_foot_flags.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"

namespace {

class BenchBehaviours : public ::testing::Test {
protected:
    void SetUp() override {
        Bench_ResetScorerTableQueue();
        GameFlow_ResetFacts();
        AI_SetGameBall(scene_.ball);
    }
    void TearDown() override {
        AI_SetGameBall(nullptr);
        GameFlow_ResetFacts();
        Bench_ResetScorerTableQueue();
    }
    AI_PLAYER* OnBench(int32_t index) {
        AI_PLAYER* player = scene_.players[index];
        player->position = Vec(CourtGeometry_Get()->HalfWidth + 100, 0, 200, 1);
        return player;
    }
    void SetClockLeft(float seconds, int32_t home_margin) {
        GAMEFLOW_FACTS facts{4, 720.0f, seconds, 1, {home_margin, -home_margin}, 1.0f / 60.0f};
        GameFlow_SetFacts(facts);
    }

    AI_TEST_SCENE scene_{4};
};

TEST_F(BenchBehaviours, APauseOfNoTimeFinishesAtItsFirstUpdate) {
    AI_PLAYER* player = OnBench(0);
    for (float seconds : {0.0f, -1.0f}) {
        BHV_BENCHPAUSE pause(seconds);
        EXPECT_EQ(pause.Update(player), BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN) << seconds;
    }
    BHV_BENCHPAUSE pause(0.5f);
    EXPECT_EQ(pause.Update(player), 0);
    AI_AdvanceTimeStamp(0.6f);
    EXPECT_EQ(pause.Update(player), BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN);
}

TEST_F(BenchBehaviours, TwelveStartOffsetsCycleThroughAllElevenOnce) {
    std::multiset<float> seen;
    float first = Bench_NextStartOffset();
    seen.insert(first);
    for (int32_t i = 1; i < 11; ++i) seen.insert(Bench_NextStartOffset());
    EXPECT_EQ(seen.size(), 11u);
    EXPECT_EQ(seen.count(0.15f), 3u);
    EXPECT_EQ(seen.count(0.35f), 2u);
    EXPECT_FLOAT_EQ(Bench_NextStartOffset(), first);
}

TEST_F(BenchBehaviours, LateCloseGameEndsFifteenSecondsOut) {
    // The home team defends (the offense attacks -z) with a one-point lead.
    AI_PLAYER* home = scene_.players[0];
    SetClockLeft(15.0f, 1);
    AI_SetOffenseDirection(-1);
    EXPECT_TRUE(Bench_IsLateCloseGame(home));
    SetClockLeft(15.01f, 1);
    AI_SetOffenseDirection(-1);
    EXPECT_FALSE(Bench_IsLateCloseGame(home));
    // On offense a lead is not close enough to worry the bench.
    SetClockLeft(10.0f, 1);
    AI_SetOffenseDirection(1);
    EXPECT_FALSE(Bench_IsLateCloseGame(home));
    SetClockLeft(10.0f, -2);
    AI_SetOffenseDirection(1);
    EXPECT_TRUE(Bench_IsLateCloseGame(home));
}

TEST_F(BenchBehaviours, OneShotsReplaceEachOtherAndStayOffTheCourt) {
    AI_PLAYER* player = OnBench(0);
    Bench_PushOneShot(player, 0.0f, 168);
    Bench_PushOneShot(player, 0.0f, 173);
    ASSERT_EQ(player->behaviour_data->depth, 1);
    EXPECT_EQ(static_cast<BHV_BENCHPLAYONESHOT*>(Bhv_GetTopBehaviour(player->behaviour_data).Get())->command_code, 173);
    Bhv_SetStackFlags(player->behaviour_data, BHV_STACK_TOP_LOCKED);
    Bench_PushOneShot(player, 0.0f, 170);
    EXPECT_EQ(player->behaviour_data->depth, 2);
    Bhv_ClearStackFlags(player->behaviour_data, BHV_STACK_TOP_LOCKED);
    AI_PLAYER* on_court = scene_.players[1];
    on_court->position = Vec(0, 0, 0, 1);
    Bench_PushOneShot(on_court, 0.0f, 168);
    EXPECT_EQ(on_court->behaviour_data->depth, 0);
}

TEST_F(BenchBehaviours, TheEventTableReactsByMoodAndCountsStanding) {
    AI_PLAYER* player = OnBench(2);
    player->kind = AI_KIND_BENCH_PLAYER;
    Team_SetBenchMood(player->team, 2);
    Bench_DispatchEvent(player, 9, 0);  // mood 2: an immediate 186
    ASSERT_TRUE(Bhv_IsActorTopBehaviour(player, Bhv_IsBenchPlayOneShot));
    auto* shot = static_cast<BHV_BENCHPLAYONESHOT*>(Bhv_GetTopBehaviour(player->behaviour_data).Get());
    EXPECT_EQ(shot->command_code, 186);
    EXPECT_FLOAT_EQ(shot->start_time, 0.0f);
    Bench_DispatchEvent(player, 1, 0);  // 164 makes two more stand
    EXPECT_EQ(Bench_GetScorerTableQueue()->standing_count, 2);
    Bench_DispatchEvent(player, 2, 0);  // the half spread lets one sit
    EXPECT_EQ(Bench_GetScorerTableQueue()->standing_count, 1);
    // A waiting substitute only answers his own rows.
    ASSERT_GE(Bench_JoinScorerTableQueue(player), 0);
    Bhv_PopBehaviour(player);
    Bench_DispatchEvent(player, 1, 0);
    EXPECT_EQ(player->behaviour_data->depth, 0);
    Team_SetBenchMood(player->team, 1);
    player->kind = AI_KIND_COURT_PLAYER;
}

TEST_F(BenchBehaviours, TheQueueHoldsFivePerTeamAndGivesSubstituteSpots) {
    AI_PLAYER* player = OnBench(0);
    player->kind = AI_KIND_BENCH_PLAYER;
    KZVECTOR4 spot{};
    EXPECT_FALSE(Bench_GetSubstituteSpot(player, &spot));
    EXPECT_EQ(Bench_JoinScorerTableQueue(player), 0);
    EXPECT_TRUE(Bench_GetSubstituteSpot(player, &spot));
    Bench_LeaveScorerTableQueue(player);
    EXPECT_FALSE(Bench_GetSubstituteSpot(player, &spot));
    // A player of kind 1 ignores the queue but finds a squat on his stack.
    player->kind = AI_KIND_COURT_PLAYER;
    Bench_JoinScorerTableQueue(player);
    KZVECTOR4 start{};
    Bhv_PushActorBehaviour(player, AI_New<BHV_BENCHSQUATANDWAIT>(player, 26, Vec(900, 0, 100, 1), 181, &start));
    ASSERT_TRUE(Bench_GetSubstituteSpot(player, &spot));
    EXPECT_FLOAT_EQ(spot.z, 100.0f);
}

// ---- substitutions ----

TEST_F(BenchBehaviours, ASubstituteOnTheFloorKeepsHisPlaceAndStillStopsAfterEightSeconds) {
    AI_PLAYER* sub = scene_.players[0];
    sub->position = Vec(100, 0, 200, 1);
    scene_.world->game_clock.time = 3.0;
    Sub_PushMoveOntoCourt(sub);
    Sub_PushMoveOntoCourt(sub);
    ASSERT_EQ(sub->behaviour_data->depth, 1);
    auto* move = static_cast<BHV_SUBMOVEONTOCOURT*>(Bhv_GetTopBehaviour(sub->behaviour_data).Get());
    EXPECT_FLOAT_EQ(move->target.x, 100.0f);
    EXPECT_FLOAT_EQ(move->target.z, 200.0f);
    EXPECT_EQ(move->Update(sub) & BHV_RESULT_FINISHED, BHV_RESULT_FINISHED) << "standing on his target he is there";
    sub->position = Vec(100, 0, 800, 1);
    EXPECT_EQ(move->Update(sub), 0) << "short of it he walks";
    scene_.world->game_clock.time = 11.01;
    EXPECT_EQ(move->Update(sub), BHV_RESULT_FINISHED);
    // Beyond a sideline and a baseline: both corrected inside.
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    sub->position = Vec(court->HalfWidth + 50, 0, -court->HalfLength - 50, 1);
    BHV_SUBMOVEONTOCOURT corner(sub);
    EXPECT_LE(corner.target.x, court->HalfWidth - 45.72f);
    EXPECT_GT(corner.target.x, court->HalfWidth - 91.44f);
    EXPECT_GE(corner.target.z, -court->HalfLength + 76.2f);
    EXPECT_LT(corner.target.z, -court->HalfLength + 121.92f);
}

TEST_F(BenchBehaviours, QuickSubsLockTheStackAndCountOnlyForTheAi) {
    AI_PLAYER* sub = scene_.players[1];
    Sub_PushQuickSub(sub, 1);
    EXPECT_TRUE(sub->behaviour_data->stack_flags & BHV_STACK_TOP_LOCKED);
    EXPECT_TRUE(Sub_IsAiQuickSubbing(sub));
    sub->controller->slot = 0;
    EXPECT_FALSE(Sub_IsAiQuickSubbing(sub));
    sub->controller->slot = -1;
    Bhv_ClearStackFlags(sub->behaviour_data, BHV_STACK_TOP_LOCKED);
    Bhv_PopTopBehaviour(sub);
    EXPECT_FALSE(sub->behaviour_data->stack_flags & BHV_STACK_TOP_LOCKED);
}

TEST_F(BenchBehaviours, TheCareerPlayerStandsUpWithoutTheMarkerDelay) {
    AI_PLAYER* sub = scene_.players[0];
    Career_SetPlayerActor(sub);
    EXPECT_FLOAT_EQ(Sub_GetStandUpDelay(sub), 0.0f);
    Career_SetPlayerActor(nullptr);
    // Without markers the index is -1: an immediate (negative) delay.
    EXPECT_FLOAT_EQ(Sub_GetStandUpDelay(sub), -SUB_STAND_UP_DELAY_PER_MARKER);
}

// ---- coaches ----

TEST_F(BenchBehaviours, CoachExcitementAddsTheBenchMoodAndClamps) {
    AI_PLAYER* coach = scene_.players[0];
    struct CASE {
        int32_t temperament;
        int32_t mood;
        int32_t excitement;
    };
    for (const CASE& c : {CASE{9, 3, 10}, CASE{0, 0, 0}, CASE{5, 1, 5}, CASE{5, 2, 7}}) {
        Coach_SetTemperament(coach, c.temperament);
        Team_SetBenchMood(coach->team, c.mood);
        EXPECT_EQ(Coach_GetExcitement(coach), c.excitement) << c.temperament << " " << c.mood;
    }
    Team_SetBenchMood(coach->team, 1);
    Coach_SetTemperament(coach, 5);
}

TEST_F(BenchBehaviours, CoachStandsLateInCloseHalvesAndSitsAtLowExcitement) {
    AI_PLAYER* coach = scene_.players[0];
    Coach_SetTemperament(coach, 1);
    GAMEFLOW_FACTS facts{2, 720.0f, 30.0f, 1, {0, 0}, 1.0f / 60.0f};
    GameFlow_SetFacts(facts);
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(Coach_ChooseStanding(coach), 1);
    facts.Period = 3;
    GameFlow_SetFacts(facts);
    // Excitement 1 - 0 = 1: the sit-or-stand curve gives 0.
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(Coach_ChooseStanding(coach), 0);
    Coach_SetTemperament(coach, 5);
}

TEST_F(BenchBehaviours, ReactionTenRunsOnceUntilAnotherReaction) {
    AI_PLAYER* coach = scene_.players[0];
    Coach_ResetReactionNumbers();
    EXPECT_EQ(Coach_React(coach, COACH_REACTION_BACK_TO_SPOT), 1);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(coach, Bhv_IsCoachMoveToPoint));
    EXPECT_EQ(Coach_React(coach, COACH_REACTION_BACK_TO_SPOT), 0);
    EXPECT_EQ(Coach_GetReactionNumber(coach), COACH_REACTION_BACK_TO_SPOT);
    EXPECT_EQ(Coach_React(coach, 1), 1);
    EXPECT_EQ(Coach_GetReactionNumber(coach), 1);
    EXPECT_EQ(Coach_React(coach, 0), 0);
    Coach_ResetReactionNumbers();
}

TEST_F(BenchBehaviours, CoachFacesTheCourtOrTurnsTowardTheBall) {
    AI_PLAYER* coach = scene_.players[0];
    coach->position = Vec(CourtGeometry_Get()->HalfWidth + 60, 0, 300, 1);
    Mvs_SetActorDirection(coach, 0xC000);
    EXPECT_EQ(Coach_GetFacing(coach, 1), 0xC000);
    scene_.ball->body.position = Vec(0, 0, 100, 1);
    EXPECT_EQ(Coach_GetFacing(coach, 0), 0xC000);
    // The ball on the halfcourt line counts as the other half.
    scene_.ball->body.position = Vec(0, 0, 0, 1);
    const int32_t turned = Coach_GetFacing(coach, 0);
    EXPECT_TRUE(turned == 0xC000 - 5461 || turned == 0xC000 + 5461) << turned;
}

TEST_F(BenchBehaviours, AStaleOneShotFinishesWithoutPlaying) {
    AI_PLAYER* coach = scene_.players[0];
    scene_.world->game_clock.time = 10.0;
    BHV_COACHONESHOT stale(8.0f, 4);
    EXPECT_EQ(stale.Update(coach), BHV_RESULT_FINISHED);
    BHV_COACHONESHOT fresh(9.5f, 4);
    EXPECT_EQ(fresh.Update(coach), 0);
    EXPECT_FLOAT_EQ(fresh.start_time, -1.0f);
}

// ---- generic ----

TEST_F(BenchBehaviours, ASecondCommandWaitsForTheFirst) {
    AI_PLAYER* player = scene_.players[0];
    EXPECT_EQ(Bhv_SendCommand(player, 22, 3), 1);
    EXPECT_EQ(Bhv_SendCommand(player, 23, 0), 0);
    auto* send = static_cast<BHV_SENDCOMMAND*>(Bhv_GetTopBehaviour(player->behaviour_data).Get());
    EXPECT_EQ(send->Update(player), BHV_RESULT_FINISHED);
    EXPECT_EQ(player->controller->input.request, 22);
    EXPECT_EQ(player->controller->input.requestArgument, 3);
}

TEST_F(BenchBehaviours, OnlyARecentBasketIsCelebrated) {
    AI_PLAYER* scorer = scene_.players[0];
    History_SetActorBasketAge(scorer, 3.6f);
    Bhv_StartCelebrateBasket(scorer);
    EXPECT_EQ(scorer->behaviour_data->depth, 0);
    History_SetActorBasketAge(scorer, 3.5f);
    scene_.world->game_clock.time = 1.0;
    Bhv_StartCelebrateBasket(scorer);
    ASSERT_TRUE(Bhv_IsActorTopBehaviour(scorer, Bhv_IsCelebrateBasket));
    EXPECT_TRUE(scorer->behaviour_data->stack_flags & BHV_STACK_TOP_LOCKED);
    auto* celebrate = static_cast<BHV_CELEBRATEBASKET*>(Bhv_GetTopBehaviour(scorer->behaviour_data).Get());
    EXPECT_EQ(celebrate->Update(scorer), 0);
    // Without a motion choice it gives up after 2 s and unlocks the stack.
    scene_.world->game_clock.time = 3.01;
    EXPECT_EQ(celebrate->Update(scorer), BHV_RESULT_FINISHED);
    EXPECT_FALSE(scorer->behaviour_data->stack_flags & BHV_STACK_TOP_LOCKED);
    History_SetActorBasketAge(scorer, -1.0f);
}

TEST_F(BenchBehaviours, StandingUpEndsAtOnceForAStandingActor) {
    AI_PLAYER* player = scene_.players[0];
    Bhv_PushMoveToStandingPosture(player);
    ASSERT_TRUE(Bhv_IsTopMoveToStandingPosture(player));
    EXPECT_TRUE(player->behaviour_data->stack_flags & BHV_STACK_TOP_LOCKED);
    auto* stand = static_cast<BHV_MOVETOSTANDINGPOSTURE*>(Bhv_GetTopBehaviour(player->behaviour_data).Get());
    EXPECT_EQ(stand->Update(player), BHV_RESULT_FINISHED);
    // Seated: the stand-up command every frame.
    Mvs_SetMotionModeType(player->motion_data, BENCH_POSTURE_SEATED);
    EXPECT_EQ(stand->Update(player), 0);
    EXPECT_EQ(player->controller->input.request, BHV_STAND_UP_COMMAND);
    Mvs_SetMotionModeType(player->motion_data, 0);
    Bhv_ClearStackFlags(player->behaviour_data, BHV_STACK_TOP_LOCKED);
    Bhv_PopTopBehaviour(player);
    EXPECT_FALSE(player->controller->flags & BHV_CONTROL_STANDING_UP);
}

TEST_F(BenchBehaviours, WithoutALockerRoomPathTheWalkStaysPut) {
    AI_PLAYER* player = scene_.players[0];
    Bhv_PushGoToLockerRoom(player);
    Bhv_PushGoToLockerRoom(player);
    ASSERT_EQ(player->behaviour_data->depth, 1);
    player->controller->input.stickSpeed = 1.0f;
    auto* walk = static_cast<BHV_GOTOLOCKERROOM*>(Bhv_GetTopBehaviour(player->behaviour_data).Get());
    EXPECT_EQ(walk->Update(player), 0);
    EXPECT_FLOAT_EQ(player->controller->input.stickSpeed, 0.0f);
}

}  // namespace
