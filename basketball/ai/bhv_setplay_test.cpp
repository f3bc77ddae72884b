#include "basketball/ai/bhv_setplay.h"

#include <gtest/gtest.h>

#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/bhv_screen.h"
#include "basketball/ai/bhv_setplay_positions.h"
#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/offense_play_services.h"
#include "common/ai/ai_calltrace.h"

namespace {

class SetPlayTest : public ::testing::Test {
protected:
    void TearDown() override { OffensePlayServices_Reset(); }

    BHV_DEFENSE_TEST_SCENE world;
    AI_PLAYER* passer = world.Attacker(0);
};

TEST_F(SetPlayTest, PassStepKeepsFourReceiversAndFlagsLobReceivers) {
    PLAY_PASS_TARGET targets[6];
    for (int32_t i = 0; i < 6; ++i) {
        targets[i].receiver = world.Attacker((i % 4) + 1);
        targets[i].kind = i == 1 ? PLAY_PASS_KIND_LOB : 0;
        targets[i].point_a = KZVECTOR4{static_cast<float>(i), 0, 0, 1};
    }
    const PLAY_ROUTE routes[3] = {};
    ASSERT_EQ(Play_PushPass(passer, targets, 6, routes, 3, 7, 0.5f), 1);
    BHV_PLAYPASS* pass = KZ_Cast<BHV_PLAYPASS>(Bhv_GetTopBehaviour(Bhv_GetStack(passer)).Get());
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->receiver_count, 4);
    EXPECT_EQ(pass->route_count, 2);
    EXPECT_EQ(pass->receivers[3], world.Attacker(4));
    EXPECT_EQ(pass->best_value_1, 3.4028235e38f);
    EXPECT_TRUE(Bhv_GetStack(world.Attacker(2))->stack_flags & BHV_STACK_PLAY_LOB_RECEIVER);
    EXPECT_FALSE(Bhv_GetStack(world.Attacker(1))->stack_flags & BHV_STACK_PLAY_LOB_RECEIVER);
    EXPECT_TRUE(Bhv_IsTopPlayPass(passer));
    // The end clears the flag on every receiver, whatever its kind.
    Bhv_GetStack(world.Attacker(1))->stack_flags |= BHV_STACK_PLAY_LOB_RECEIVER;
    Bhv_PopTopBehaviour(passer);
    for (int32_t n = 1; n <= 4; ++n)
        EXPECT_FALSE(Bhv_GetStack(world.Attacker(n))->stack_flags & BHV_STACK_PLAY_LOB_RECEIVER) << n;
}

TEST_F(SetPlayTest, HandOffHasOneReceiverAndOneRoute) {
    PLAY_PASS_TARGET target;
    target.receiver = world.Attacker(1);
    const BHV_PLAYHANDOFF handoff(target, PLAY_ROUTE{}, 3);
    EXPECT_EQ(handoff.receiver_count, 1);
    EXPECT_EQ(handoff.route_count, 1);
    EXPECT_EQ(handoff.value_b, 0.0f);
    EXPECT_TRUE(Bhv_IsPlayPass(AI_REF_PTR<BHV_BASE>(new BHV_PLAYHANDOFF(target, PLAY_ROUTE{}, 3))));
}

TEST_F(SetPlayTest, MoveStepTargetsTheEndOfItsFirstRoute) {
    const uint32_t words[2] = {0, (100u << 8) | (static_cast<uint32_t>(-50 & 0xFFF) << 20)};
    PLAY_ROUTE routes[2];
    routes[0].points = words;
    routes[0].point_count = 2;
    routes[0].mirror_x = -1.0f;
    KZVECTOR4 end{};
    Play_GetRouteEndPoint(&end, routes[0]);
    ASSERT_EQ(Play_PushMove(passer, routes, 2, 0, 0), 1);
    KZVECTOR4 target{};
    ASSERT_EQ(Bhv_GetPlayMoveTarget(&target, passer), 1);
    EXPECT_FLOAT_EQ(target.x, end.x);
    EXPECT_FLOAT_EQ(target.z, end.z);
    EXPECT_EQ(KZ_Cast<BHV_PLAYMOVE>(Bhv_GetTopBehaviour(Bhv_GetStack(passer)).Get())->chosen_route, -1);
    EXPECT_EQ(BHV_PLAYMOVE(routes, 1, 0, 0).chosen_route, 0);
    // A step handing over more routes than the move keeps is cut to two.
    const PLAY_ROUTE three[3] = {routes[0], routes[1], routes[0]};
    EXPECT_EQ(BHV_PLAYMOVE(three, 3, 0, 0).route_count, 2);
    AiTrace_Clear();
    Bhv_PopTopBehaviour(passer);
    ASSERT_GE(AiTrace_GetCount(), 1);
    EXPECT_STREQ(AiTrace_GetEntry(AiTrace_GetCount() - 1)->name, "PlayRunner_ReleaseActor");
}

TEST_F(SetPlayTest, ScreenStepKeepsItsFacingAndFirstPointByKind) {
    PLAY_SCREEN_STEP step;
    step.points[0] = KZVECTOR4{5, 0, 6, 1};
    step.facing = 12345;
    step.kind = 1;
    ASSERT_EQ(Play_PushScreen(passer, world.Attacker(1), step), 1);
    BHV_PLAYSCREEN* screen = KZ_Cast<BHV_PLAYSCREEN>(Bhv_GetTopBehaviour(Bhv_GetStack(passer)).Get());
    EXPECT_EQ(screen->point_1.x, 0.0f);
    EXPECT_EQ(Bhv_GetStack(passer)->memory[BHV_MEMORY_SCREEN_FACING], 12345);
    step.kind = 3;
    EXPECT_EQ(BHV_PLAYSCREEN(passer, nullptr, step).point_1.x, 5.0f);
    Bhv_SetPlayScreenKind(passer, 6);
    EXPECT_EQ(screen->kind, 6);
    EXPECT_TRUE(Bhv_IsPlayScreenUser(passer, world.Attacker(1)));
    EXPECT_FALSE(Bhv_IsPlayScreenUser(passer, world.Attacker(2)));
    screen->done = 1;
    EXPECT_EQ(Bhv_IsPlayScreenDone(passer), 1);
}

TEST_F(SetPlayTest, RunnerMayGoWhenTheScreenerIsNearlyThere) {
    AI_PLAYER* runner = world.Attacker(1);
    AI_PLAYER* screener = world.Attacker(2);
    PLAY_RUNOFF_ENTRY entries[2];
    entries[0].screener = screener;
    entries[0].aim_point = KZVECTOR4{0, 0, 400, 1};
    const BHV_PLAYRUNOFFSCREEN run(entries, 1, 0);
    EXPECT_EQ(run.chosen_entry, -1);
    world.Place(screener, 40.0f, 400.0f);
    world.Place(runner, 0.0f, 0.0f);
    PlayRunner_SetStepStage(screener, 5);
    EXPECT_EQ(Play_MayRunOffScreen(&run, runner, 0), 1);
    world.Place(screener, 300.0f, 400.0f);
    EXPECT_EQ(Play_MayRunOffScreen(&run, runner, 0), 0);
    PlayRunner_SetStepStage(screener, 2);
    EXPECT_EQ(Play_MayRunOffScreen(&run, runner, 0), 1);
    // The entry's wait flag holds a runner who has the ball.
    entries[0].wait_flag = 1;
    const BHV_PLAYRUNOFFSCREEN waiting(entries, 1, 0);
    PlayRunner_SetStepStage(screener, 5);
    world.Place(screener, 40.0f, 400.0f);
    world.scene.ball->AttachPropToActor(runner);
    EXPECT_EQ(Play_MayRunOffScreen(&waiting, runner, 0), 0);
}

TEST_F(SetPlayTest, RunOffScreenChoiceStaysWithinItsEntries) {
    PLAY_RUNOFF_ENTRY entries[2];
    ASSERT_EQ(Play_PushRunOffScreen(passer, entries, 2, 1), 1);
    BHV_PLAYRUNOFFSCREEN* run = KZ_Cast<BHV_PLAYRUNOFFSCREEN>(Bhv_GetTopBehaviour(Bhv_GetStack(passer)).Get());
    Bhv_SetRunOffScreenChoice(passer, 2);
    EXPECT_EQ(run->chosen_entry, -1);
    Bhv_SetRunOffScreenChoice(passer, 1);
    EXPECT_EQ(run->chosen_entry, 1);
    EXPECT_EQ(run->contact_wait, 1);
}

TEST_F(SetPlayTest, SetUpGridPoints) {
    const KZVECTOR4 base{100.0f, 0.0f, 200.0f, 1.0f};
    KZVECTOR4 point{};
    Play_GetSetUpGridPoint(&point, base, 40, 0);
    EXPECT_FLOAT_EQ(point.x, 100.0f);
    EXPECT_FLOAT_EQ(point.z, 200.0f);
    Play_GetSetUpGridPoint(&point, base, 0, 0);
    EXPECT_FLOAT_EQ(point.x, 100.0f - 4 * 182.88f);
    Play_GetSetUpGridPoint(&point, base, 9, 1);
    EXPECT_FLOAT_EQ(point.x, 640.08f - 182.88f);
    EXPECT_FLOAT_EQ(point.z, 2 * 182.88f + 200.0f);
    Play_GetGridPoint(&point, 2, -3, 10.0f, 20.0f);
    EXPECT_FLOAT_EQ(point.x, 20.0f);
    EXPECT_FLOAT_EQ(point.z, -60.0f);
    EXPECT_FALSE(Play_IsSetUpGridPointValid(KZVECTOR4{0, 0, 50.0f, 1}, 0));
    EXPECT_TRUE(Play_IsSetUpGridPointValid(KZVECTOR4{0, 0, 60.0f, 1}, 0));
    EXPECT_FALSE(Play_IsSetUpGridPointValid(KZVECTOR4{CourtGeometry_Get()->HalfWidth - 50.0f, 0, 300.0f, 1}, 0));
}

TEST_F(SetPlayTest, ScreenIsNeededUntilItsUserIsPast) {
    PLAY_SCREEN_STEP step;
    step.facing = 0;
    BHV_PLAYSCREEN screen(passer, world.Attacker(1), step);
    world.Place(passer, 0.0f, 0.0f);
    world.Place(world.Attacker(1), 0.0f, 100.0f);
    EXPECT_EQ(Play_IsScreenStillNeeded(&screen, passer), 1);
    world.Place(world.Attacker(1), 0.0f, 200.0f);
    EXPECT_EQ(Play_IsScreenStillNeeded(&screen, passer), 1);
    screen.second_actor = world.Defender(1);
    world.Place(world.Defender(1), 0.0f, 500.0f);
    EXPECT_EQ(Play_IsScreenStillNeeded(&screen, passer), 0);
    world.Place(passer, 0.0f, 190.0f);
    EXPECT_EQ(Play_IsScreenStillNeeded(&screen, passer), 0);
}

}  // namespace

namespace {

class SetPlaySetUpTest : public ::testing::Test {
protected:
    void TearDown() override {
        OffensePlayServices_Reset();
        *Play_GetRecord() = PLAY_SHARED_RECORD{};
        if (COACH_TEAM_RECORD* record = Coach_GetTeamRecord(AI_GetTeam(0))) record->possession_word = 0;
    }

    BHV_DEFENSE_TEST_SCENE world;
};

TEST_F(SetPlaySetUpTest, GuardsAndTheRunnersPlayerReceiveTheSetUpBall) {
    EXPECT_TRUE(Play_IsSetUpReceiver(world.Attacker(0)));
    EXPECT_TRUE(Play_IsSetUpReceiver(world.Attacker(1)));
    world.Attacker(3)->attribute_cache[12] = 0.5f;
    EXPECT_FALSE(Play_IsSetUpReceiver(world.Attacker(3)));
    world.Attacker(3)->attribute_cache[12] = 0.7f;
    EXPECT_TRUE(Play_IsSetUpReceiver(world.Attacker(3)));
    world.Attacker(4)->attribute_cache[12] = 0.5f;
    Coach_GetTeamRecord(AI_GetTeam(0))->possession_word = 3;
    PlayRunner_SetCurrentPlayer(world.Attacker(4));
    EXPECT_TRUE(Play_IsSetUpReceiver(world.Attacker(4)));
}

TEST_F(SetPlaySetUpTest, AtSpotRadiusShrinksNearTheBasket) {
    AI_PLAYER* player = world.Attacker(2);
    PLAY_SHARED_RECORD* record = Play_GetRecord();
    record->actors[0] = player;
    record->positions_valid = 1;
    record->positions[0].spot = KZVECTOR4{300.0f, 0, 0, 1};
    world.Place(player, 300.0f, 240.0f);
    EXPECT_TRUE(Play_IsAtSpot(player));
    world.Place(player, 300.0f, 250.0f);
    EXPECT_FALSE(Play_IsAtSpot(player));
    Bhv_PushLookBusy(player);
    EXPECT_TRUE(Play_IsAtSpot(player));
    const float basket = CourtGeometry_Get()->BasketZ;
    record->positions[0].spot = KZVECTOR4{0.0f, 0, basket - 100.0f, 1};
    world.Place(player, 0.0f, basket - 290.0f);
    EXPECT_FALSE(Play_IsAtSpot(player));
    world.Place(player, 0.0f, basket - 280.0f);
    EXPECT_TRUE(Play_IsAtSpot(player));
}

}  // namespace
