#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_freethrow.h"
#include "basketball/ai/bhv_officials.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/inbound_flow_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/officials_test_helpers.h"
#include "basketball/ai/officiating_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

class FreeThrowRoles : public ::testing::Test {
protected:
    void SetUp() override {
        AI_SetGameBall(scene_.ball);
        GameType_StartNormalGame();
        GameType_SetGameState(14);
        AI_SetOffenseDirection(1);
        Ref_ResetCalls();
        FreeThrowTrip_Begin(Player(0), 2);
        SetTime(20.0);
    }
    void TearDown() override {
        if (scene_.ball->holder) scene_.ball->DetachPropFromActor();
        delete official_;
        MvsStateTypes_Clear();
        FreeThrowTrip_Begin(nullptr, 0);
        GameFlow_SetSlowRestartFlag(false);
        Ref_ResetCalls();
        GameType_DestroyCurrent();
        AI_SetGameBall(nullptr);
    }
    AI_PLAYER* Player(int32_t i) { return scene_.players[static_cast<size_t>(i)]; }
    void SetTime(double seconds) { scene_.world->game_clock.time = seconds; }
    void AddOfficial() {
        official_ = new AI_OFFICIAL(scene_.world);
        official_->role = 2;
        official_->actor_id = 102;
        official_->position = Vec(800.0f, 0.0f, 0.0f, 1.0f);
    }

    AI_TEST_SCENE scene_{4};
    AI_OFFICIAL* official_ = nullptr;
};

// 841.756 from mid-court toward the attacked basket, mirrored for a team
// attacking toward -z, facing that basket.
TEST_F(FreeThrowRoles, TheShooterStandsJustShortOfTheLineOfHisBasket) {
    const KZVECTOR4 plus = FreeThrow_GetShooterSpot(Player(0));
    const KZVECTOR4 minus = FreeThrow_GetShooterSpot(Player(1));
    EXPECT_FLOAT_EQ(plus.x, 0.0f);
    EXPECT_FLOAT_EQ(plus.z, 841.756f);
    EXPECT_FLOAT_EQ(minus.z, -841.756f);
    EXPECT_EQ(FreeThrow_GetShooterFacing(Player(0)), 0);
    EXPECT_EQ(FreeThrow_GetShooterFacing(Player(1)), 0x8000);
    EXPECT_FLOAT_EQ(FreeThrow_GetShooterSpot(nullptr).z, 841.756f);
}

TEST_F(FreeThrowRoles, TheWalkingSpeedsFollowTheirCurves) {
    AI_PLAYER* player = Player(2);
    player->position = Vec(0.0f, 0.0f, 0.0f, 1.0f);
    const KZVECTOR4 near{0.0f, 0.0f, 762.0f, 1.0f};
    EXPECT_FLOAT_EQ(FreeThrow_GetLineupSpeed(player, near, Vec(0, 0, 100, 1)), 0.401f);
    EXPECT_FLOAT_EQ(FreeThrow_GetLineupSpeed(player, near, Vec(0, 0, -100, 1)), 0.625f);
    const KZVECTOR4 far{0.0f, 0.0f, 2133.6f, 1.0f};
    EXPECT_FLOAT_EQ(FreeThrow_GetApproachSpeed(player, far), 0.9f);
    // A slow restart caps the same-half walk in its first restart phase.
    GameFlow_SetSlowRestartFlag(true);
    GameFlow_GetState()->inbound_phase = 1;
    EXPECT_FLOAT_EQ(FreeThrow_GetApproachSpeed(player, far), 0.401f);
    EXPECT_FLOAT_EQ(FreeThrow_GetLineupSpeed(player, far, Vec(0, 0, -100, 1)), 0.9f);
    GameFlow_GetState()->inbound_phase = 2;
    EXPECT_FLOAT_EQ(FreeThrow_GetApproachSpeed(player, far), 0.9f);
}

// A lane player standing in the lane hurries out at 0.4 or more, even when
// his spot is within arrival range.
TEST_F(FreeThrowRoles, ALanePlayerInTheLaneHurriesOut) {
    AI_PLAYER* player = Player(2);
    player->position = Vec(200.0f, 0.0f, 1100.0f, 1.0f);
    BHV_FTLANE lane(player, 3, Vec(230.0f + 40.0f, 0.0f, 1100.0f, 1.0f), 0x4000);
    player->position = Vec(230.0f, 0.0f, 1100.0f, 1.0f);
    ASSERT_TRUE(FreeThrow_IsInLane(player));
    EXPECT_EQ(lane.Update(player), 0);
    EXPECT_GE(player->controller->input.stickSpeed, 0.4f);
    EXPECT_EQ(player->controller->input.stickDirection, 0x4000u);
    // Out of the lane at the same distance he counts as at his spot.
    player->position = Vec(250.0f, 0.0f, 1100.0f, 1.0f);
    player->controller->input.stickSpeed = 0.0f;
    Mvs_SetActorDirection(player, 0x4000);
    lane.Update(player);
    EXPECT_FLOAT_EQ(player->controller->input.stickSpeed, 0.0f);
}

// Far back along the lane he comes in 91.44 beside his spot, from the
// free-throw line's z while he is still well short of it.
TEST_F(FreeThrowRoles, ALanePlayerFarAlongTheLaneApproachesBesideHisSpot) {
    AI_PLAYER* player = Player(2);
    player->position = Vec(600.0f, 0.0f, 300.0f, 1.0f);
    BHV_FTLANE lane(player, 3, Vec(280.0f, 0.0f, 1000.0f, 1.0f), 0x4000);
    lane.Update(player);
    const uint32_t expected = AI_HeadingOf(280.0f + 91.44f - 600.0f, 853.44f - 300.0f) & 0xffffu;
    EXPECT_EQ(player->controller->input.stickDirection, expected);
    EXPECT_GT(player->controller->input.stickSpeed, 0.0f);
}

// A watcher within 182.88 of his spot stays put; once walking he keeps
// walking until within 76.2.
TEST_F(FreeThrowRoles, AWatcherWalksOnlyFromFarAndThenAllTheWay) {
    struct Case {
        float distance;
        float speed_before;
        bool walks;
    };
    const Case cases[] = {{150.0f, 0.0f, false}, {200.0f, 0.0f, true}, {100.0f, 0.5f, true}, {70.0f, 0.5f, false}};
    AI_PLAYER* player = Player(3);
    for (const Case& c : cases) {
        player->position = Vec(0.0f, 0.0f, 0.0f, 1.0f);
        BHV_FTWATCHBEHIND watch(player, Vec(0.0f, 0.0f, c.distance, 1.0f), 0);
        player->controller->input.stickSpeed = c.speed_before;
        player->controller->input.inputFlags = 0;
        EXPECT_EQ(watch.Update(player), 0);
        EXPECT_EQ(player->controller->input.stickSpeed > 0.0f, c.walks) << c.distance << " " << c.speed_before;
        const bool waiting = (Mvs_GetQblData(player)->qbl_flags & 0x2000) != 0;
        EXPECT_EQ(waiting, !c.walks) << c.distance;
    }
}

TEST_F(FreeThrowRoles, TheRolesFinishOnceNoFreeThrowRemains) {
    FreeThrowTrip_Begin(Player(0), 0);
    GameType_SetGameState(10);
    BHV_FTWATCHBEHIND watch(Player(3), Vec(0, 0, 0, 1), 0);
    BHV_FTLANE lane(Player(2), 3, Vec(0, 0, 0, 1), 0);
    BHV_FTSHOOTER shooter(Player(0));
    EXPECT_EQ(watch.Update(Player(3)), BHV_RESULT_FINISHED);
    EXPECT_EQ(lane.Update(Player(2)), BHV_RESULT_FINISHED);
    EXPECT_EQ(shooter.Update(Player(0)), BHV_RESULT_FINISHED);
}

// The shooter first hands the ball to the nearest official; without it he
// walks to the line after 3.3 s at collision priority 1002.
TEST_F(FreeThrowRoles, TheShooterHandsTheBallOverThenWalksToTheLine) {
    AddOfficial();
    AI_PLAYER* shooter = Player(0);
    COL_ACTOR_DATA collision;
    shooter->collision = &collision;
    scene_.ball->AttachToPlayer(shooter);
    BHV_FTSHOOTER behaviour(shooter);
    AiTrace_Clear();
    EXPECT_EQ(behaviour.Update(shooter), 0);
    ASSERT_EQ(OfficialsTest_CountTrace("AI_ThrowBallToActor"), 1);
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(AiTrace_GetCount() - 1)->second, 102.0f);
    scene_.ball->DetachPropFromActor();
    EXPECT_EQ(behaviour.Update(shooter), BHV_RESULT_RUN_AGAIN);
    auto* walk = Bhv_GetTopAs<BHV_FTSHOOTERGETTOPOSITION>(shooter);
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->start_time, 23.3f);
    EXPECT_FLOAT_EQ(walk->spot.z, 841.756f);
    EXPECT_EQ(shooter->collision->push_priorities[0], 1002);
    shooter->position = Vec(0.0f, 0.0f, 0.0f, 1.0f);
    shooter->controller->input.stickSpeed = 0.7f;
    walk->Update(shooter);
    EXPECT_FLOAT_EQ(shooter->controller->input.stickSpeed, 0.0f) << "waits for its start time";
    Bhv_PopBehaviour(shooter);
    EXPECT_EQ(shooter->collision->push_priorities[0], 0);
    shooter->collision = nullptr;
}

// A computer shooter in the set state shoots 0.35 + r x 1.2 s later, r the
// next draw of the engine's generator.
TEST_F(FreeThrowRoles, TheComputerShooterShootsAfterARandomWait) {
    AddOfficial();
    Ref_SetOfficialHasHeldBall(1);
    AI_PLAYER* shooter = Player(0);
    scene_.ball->AttachToPlayer(shooter);
    shooter->controller->slot = -1;
    MvsStateTypes_Set(shooter, 25);
    BHV_FTSHOOTER behaviour(shooter);
    KZRANDOM copy = *KZRandom_GetGlobal();
    const float r = KZRandom_ToUnitFloat(KZRandom_Next(&copy));
    behaviour.Update(shooter);
    EXPECT_FLOAT_EQ(behaviour.shoot_time, 20.0f + 0.35f + r * 1.2f);
    EXPECT_EQ(behaviour.counter, 1) << "the attempt's first frame with the ball is counted once";
    EXPECT_EQ(shooter->controller->input.request, 0);
    SetTime(behaviour.shoot_time + 0.01);
    behaviour.Update(shooter);
    EXPECT_EQ(shooter->controller->input.request, 135);
    EXPECT_FLOAT_EQ(behaviour.shoot_time, 0.0f);
    EXPECT_EQ(behaviour.counter, 1);
}

// The shoot-for-ball: the shooter with the ball 60.96 behind the top of
// the arc, each watcher on a random spot between the free-throw line and
// the basket, never within 121.92 of the long axis; the side, then x, then
// z draw from the generator in that order.
TEST_F(FreeThrowRoles, TheShootForBallPlacesTheShooterAndScattersTheWatchers) {
    KZRANDOM copy = *KZRandom_GetGlobal();
    ShootForBall_Start(1);
    EXPECT_EQ(GameType_GetGameState(), 15);
    AI_PLAYER* shooter = Player(0);
    EXPECT_EQ(scene_.ball->holder, shooter);
    EXPECT_NEAR(shooter->position.z, 1272.54f - 723.9f - 60.96f, 0.01f);
    EXPECT_NE(Bhv_GetTopAs<BHV_SHOOTFORBALLSHOOTER>(shooter), nullptr);
    // The watchers draw in the order of the active actor list.
    int32_t i = 0;
    for (AI_QBL_ACTOR* watcher = AI_GetFirstActorInList(0); watcher; watcher = AI_NextInList(watcher)) {
        if (watcher->kind != AI_KIND_COURT_PLAYER || watcher == shooter) continue;
        ++i;
        EXPECT_NE(Bhv_GetTopAs<BHV_SHOOTFORBALLWATCHSHOOTER>(watcher), nullptr) << i;
        const float side = (KZRandom_Next(&copy) & 1u) ? 1.0f : -1.0f;
        const float r1 = KZRandom_ToUnitFloat(KZRandom_Next(&copy));
        const float r2 = KZRandom_ToUnitFloat(KZRandom_Next(&copy));
        EXPECT_NEAR(watcher->position.x, side * (r1 * (762.0f - 121.92f) + 121.92f), 0.01f) << i;
        EXPECT_NEAR(watcher->position.z, r2 * (1272.54f - 853.44f) + 853.44f, 0.01f) << i;
        EXPECT_GE(std::fabs(watcher->position.x), 121.92f);
    }
    EXPECT_EQ(i, 3);
}

TEST_F(FreeThrowRoles, TheComputerShootForBallShooterReleasesAfterOneAndAHalfSeconds) {
    AI_PLAYER* shooter = Player(0);
    shooter->controller->slot = -1;
    Bhv_PushShootForBallShooter(shooter, 1);
    auto* behaviour = Bhv_GetTopAs<BHV_SHOOTFORBALLSHOOTER>(shooter);
    ASSERT_NE(behaviour, nullptr);
    GAMEFLOW_FACTS facts{1, 720.0f, 720.0f, 1, {0, 0}, 0.5f};
    GameFlow_SetFacts(facts);
    AiTrace_Clear();
    behaviour->Update(shooter);
    EXPECT_EQ(behaviour->in_place, 1);
    behaviour->Update(shooter);
    EXPECT_EQ(behaviour->shot_started, 1);
    EXPECT_EQ(OfficialsTest_CountTrace("Mvs_StartShotSelection"), 1);
    behaviour->Update(shooter);
    EXPECT_NE(shooter->controller->input.request, 22);
    behaviour->Update(shooter);
    EXPECT_EQ(shooter->controller->input.request, 22);
    EXPECT_EQ(OfficialsTest_CountTrace("Mvs_StartShotSelection"), 1) << "the shot starts once";
    GameType_SetGameState(8);
    EXPECT_EQ(behaviour->Update(shooter), BHV_RESULT_FINISHED);
    GameFlow_ResetFacts();
}

TEST_F(FreeThrowRoles, AShootForBallWatcherNearTheShooterStepsAway) {
    AI_PLAYER* shooter = Player(0);
    AI_PLAYER* watcher = Player(1);
    shooter->position = Vec(0.0f, 0.0f, 500.0f, 1.0f);
    watcher->position = Vec(200.0f, 0.0f, 500.0f, 1.0f);
    BHV_SHOOTFORBALLWATCHSHOOTER watch;
    scene_.ball->AttachToPlayer(shooter);
    watch.Update(watcher);
    EXPECT_GT(watcher->controller->input.stickSpeed, 0.0f);
    EXPECT_EQ(watcher->controller->input.stickDirection, 0x4000u);
    watcher->position = Vec(400.0f, 0.0f, 500.0f, 1.0f);
    watch.Update(watcher);
    EXPECT_FLOAT_EQ(watcher->controller->input.stickSpeed, 0.0f);
}

}  // namespace
