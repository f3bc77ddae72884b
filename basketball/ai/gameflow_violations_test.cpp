#include "basketball/ai/gameflow_violations.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/official_calls.h"
#include "basketball/ai/official_calls_services.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"

namespace {

constexpr int32_t kRuleBackcourtLimit = 43;
constexpr int32_t kValueLaneCount = 5;
constexpr int32_t kValueBackToBasket = 7;

class ViolationChecks : public ::testing::Test {
protected:
    ViolationChecks() {
        GameType_SetGameState(GAME_STATE_LIVE);
        AI_SetOffenseDirection(1);
        flow().offense = AI_GetTeam(0);
        flow().defense = AI_GetTeam(1);
        OfficialCall_ClearRing();
        AiTrace_Clear();
    }
    ~ViolationChecks() override {
        GameRules_SetValue(kRuleBackcourtLimit, 0);
        GameType_SetRuleValue(kValueLaneCount, 0);
        GameType_SetRuleValue(kValueBackToBasket, 0);
        MvsShotQueries_SetPostingUp(nullptr);
        for (AI_PLAYER* player : world_.scene.players) {
            if (player->controller) player->controller->slot = -1;
            if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player)) data->qbl_flags &= ~0x40ull;
        }
        flow().backcourt = 0;
        world_.scene.ball->state = AIBALL_STATE_AT_REST;
        OfficialCall_ClearRing();
        OfficialCallServices_Reset();
    }
    static GAME_FLOW_STATE& flow() { return *GameFlow_GetState(); }
    AI_PLAYER* Handler() { return world_.Attacker(0); }
    void HoldBallAt(float z) {
        world_.GiveBall(Handler());
        world_.scene.ball->state = AIBALL_STATE_HELD;
        world_.scene.ball->body.position = KZVECTOR4{0.0f, 100.0f, z, 1.0f};
    }
    // A spot well inside the attacked lane.
    KZVECTOR4 LaneSpot() const {
        const COURT_GEOMETRY* court = CourtGeometry_Get();
        return KZVECTOR4{0.0f, 0.0f, court->FreeThrowLineZ + 120.0f, 1.0f};
    }

    TEAMAI_TEST_SCENE world_;
};

TEST_F(ViolationChecks, CallsOfOneKindCloseTogetherAreOneDecision) {
    world_.SetTime(100.0);
    AiOfficial_DecideCall(world_.Defender(0), Handler(), 3, 0.3f);
    world_.SetTime(100.1);
    AiOfficial_DecideCall(world_.Defender(1), Handler(), 3, 0.4f);
    EXPECT_EQ(OfficialCall_GetNextSlot(), 1);
    const OFFICIAL_CALL_RECORD* merged = OfficialCall_GetRecord(0);
    EXPECT_NEAR(merged->chance, 1.0f - (1.0f - 0.3f) * (1.0f - 0.4f), 1e-6f);
    EXPECT_FLOAT_EQ(merged->time, 100.1f);
    world_.SetTime(100.4);
    AiOfficial_DecideCall(world_.Defender(0), Handler(), 3, 0.5f);
    EXPECT_EQ(OfficialCall_GetNextSlot(), 2);
    EXPECT_EQ(OfficialCall_GetRecord(1)->serial, 1);
    // Another kind, or the other team, is never merged.
    AiOfficial_DecideCall(world_.Defender(0), Handler(), 4, 0.5f);
    AiOfficial_DecideCall(Handler(), world_.Defender(0), 4, 0.5f);
    EXPECT_EQ(OfficialCall_GetNextSlot(), 4);
}

TEST_F(ViolationChecks, ChanceZeroIsNeverCalledAndChanceOneAlways) {
    for (int32_t round = 0; round < 40; ++round) {
        world_.SetTime(100.0 + round);
        EXPECT_FALSE(AiOfficial_DecideCall(world_.Defender(0), Handler(), 0, 0.0f));
        EXPECT_TRUE(AiOfficial_DecideCall(world_.Defender(0), Handler(), 0, 1.0f));
    }
    // The ring of eleven wraps.
    EXPECT_EQ(OfficialCall_GetNextSlot(), 80 % OFFICIAL_CALL_RING_SIZE);
    EXPECT_EQ(OfficialCall_GetSerialCounter(), 80);
    EXPECT_EQ(OfficialCall_ObviousnessOf(0.8f, true), 2);
    EXPECT_EQ(OfficialCall_ObviousnessOf(0.8f, false), 0);
    EXPECT_EQ(OfficialCall_ObviousnessOf(0.5f, false), 1);
}

TEST_F(ViolationChecks, NothingIsCalledOutsideLivePlay) {
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
    EXPECT_FALSE(AiOfficial_DecideCall(world_.Defender(0), Handler(), 3, 1.0f));
    EXPECT_EQ(OfficialCall_GetNextSlot(), 0);
}

TEST_F(ViolationChecks, TheWholeBallMustCrossTheCentreLine) {
    struct CASE {
        float z;
        bool crossed;
    };
    for (const CASE& c : {CASE{10.0f, false}, CASE{12.0f, true}}) {
        SCOPED_TRACE(c.z);
        flow().backcourt = 1;
        HoldBallAt(c.z);
        GameFlow_UpdateBackcourt(Handler(), 0);
        EXPECT_EQ(flow().backcourt, c.crossed ? 0 : 1);
    }
}

TEST_F(ViolationChecks, TheBackcourtCountFollowsTheRulesEntry) {
    for (int32_t variant : {0, 1}) {
        SCOPED_TRACE(variant);
        GameRules_SetValue(kRuleBackcourtLimit, variant);
        flow().backcourt = 1;
        HoldBallAt(50.0f);
        GameFlow_UpdateBackcourt(Handler(), 0);
        EXPECT_DOUBLE_EQ(flow().backcourt_clock.time, variant == 1 ? 10.0 : 8.0);
        EXPECT_DOUBLE_EQ(flow().frontcourt_entry_clock.time, 1.0);
    }
}

TEST_F(ViolationChecks, AUserInTheLaneIsCalledAtZeroAndTheComputerGetsHalfASecond) {
    GameType_SetRuleValue(kValueLaneCount, 1);
    HoldBallAt(300.0f);
    world_.GiveBall(world_.Attacker(1));
    AI_PLAYER* post = Handler();
    post->position = LaneSpot();
    post->velocity = KZVECTOR4{0, 0, 0, 0};
    AI_CLOCK* clock = &flow().offensive_lane_clocks[post->position_slot - 1];
    struct CASE {
        bool user;
        double time;
        bool called;
    };
    const CASE cases[] = {{true, 0.05, false}, {true, -0.05, true}, {false, -0.45, false}, {false, -0.55, true}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.user ? "user " : "computer ") << c.time);
        post->controller->slot = c.user ? 0 : -1;
        clock->time = c.time;
        AiTrace_Clear();
        GameFlow_UpdateLaneCounts();
        EXPECT_EQ(AiTrace_CountNamed("EVT_ThreeSecondViolation"), c.called ? 1 : 0);
        GameType_SetGameState(GAME_STATE_LIVE);
    }
}

TEST_F(ViolationChecks, LeavingTheLaneResetsTheCount) {
    GameType_SetRuleValue(kValueLaneCount, 1);
    HoldBallAt(300.0f);
    AI_PLAYER* post = world_.Attacker(1);
    post->position = KZVECTOR4{0.0f, 0.0f, -300.0f, 1.0f};
    AI_CLOCK* clock = &flow().offensive_lane_clocks[post->position_slot - 1];
    clock->time = 0.5;
    GameFlow_UpdateLaneCounts();
    EXPECT_DOUBLE_EQ(clock->time, GameFlow_GetOffensiveLaneLimit());
}

TEST_F(ViolationChecks, APostUpCountNeedsAFootMoreOnceRunning) {
    GameType_SetRuleValue(kValueBackToBasket, 1);
    AI_PLAYER* post = Handler();
    HoldBallAt(0.0f);
    MvsShotQueries_SetPostingUp(post);
    Mvs_GetQblData(post)->qbl_flags |= 0x40ull;
    // Back to the attacked basket (+z): facing -z.
    Mvs_SetActorDirection(post, 0x8000);
    post->position = KZVECTOR4{0.0f, 0.0f, CourtGeometry_Get()->FreeThrowLineZ + 20.0f, 1.0f};
    AiClock_Pause(&flow().back_to_basket_clock);
    GameFlow_UpdateBackToBasket(post);
    EXPECT_TRUE(AiClock_IsRunning(&flow().back_to_basket_clock));
    GameFlow_UpdateBackToBasket(post);
    EXPECT_FALSE(AiClock_IsRunning(&flow().back_to_basket_clock));
    EXPECT_DOUBLE_EQ(flow().back_to_basket_clock.time, GameFlow_GetBackToBasketSeconds());
}

TEST_F(ViolationChecks, ABlockingFoulTakesThePlaceOfAnOutOfBoundsCall) {
    GameType_SetRuleValue(1, 1);
    AI_PLAYER* handler = Handler();
    HoldBallAt(0.0f);
    handler->position = KZVECTOR4{CourtGeometry_Get()->HalfWidth + 10.0f, 0.0f, 0.0f, 1.0f};
    OfficialCallServices_SetOutOfBounds(true);
    OfficialCallServices_SetContactPartner(world_.Defender(0));
    GameFlow_UpdateBallHandlerBounds(handler);
    EXPECT_EQ(AiTrace_CountNamed("EVT_BlockingFoul"), 1);
    EXPECT_EQ(AiTrace_CountNamed("GameReaction_CallType4"), 0);
    GameType_SetGameState(GAME_STATE_LIVE);
    OfficialCallServices_SetContactPartner(nullptr);
    AiTrace_Clear();
    GameFlow_UpdateBallHandlerBounds(handler);
    EXPECT_EQ(AiTrace_CountNamed("GameReaction_CallType4"), 1);
    GameType_SetRuleValue(1, 0);
}

TEST_F(ViolationChecks, AnOpenBreakFarFromTheBasketIsAClearPath) {
    AI_PLAYER* handler = Handler();
    world_.scene.ball->AttachToPlayer(handler);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    handler->position = KZVECTOR4{0.0f, 0.0f, basket.z - 600.0f, 1.0f};
    OfficialCallServices_SetClearPathCount(1, 0);
    EXPECT_TRUE(GameFlow_IsClearPathFoul(handler, world_.Defender(0)));
    OfficialCallServices_SetClearPathCount(1, 1);  // a defender between
    EXPECT_FALSE(GameFlow_IsClearPathFoul(handler, world_.Defender(0)));
    OfficialCallServices_SetClearPathCount(1, 0);
    handler->position = KZVECTOR4{0.0f, 0.0f, basket.z - 300.0f, 1.0f};  // too near the basket
    EXPECT_FALSE(GameFlow_IsClearPathFoul(handler, world_.Defender(0)));
    EXPECT_FALSE(GameFlow_IsClearPathFoul(world_.Attacker(2), world_.Defender(0)));  // not the handler
}

TEST_F(ViolationChecks, APlayerIsTurnedToTheBallWithinSeventyDegrees) {
    AI_BALL* ball = world_.scene.ball;
    ball->holder = nullptr;
    ball->previous_holder = nullptr;
    ball->body.position = KZVECTOR4{0.0f, 100.0f, 500.0f, 1.0f};
    AI_PLAYER* watcher = world_.Attacker(2);
    watcher->position = KZVECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    struct CASE {
        uint32_t facing;
        bool turned;
    };
    for (const CASE& c : {CASE{0, true}, CASE{12000, true}, CASE{13500, false}, CASE{0x8000, false}}) {
        SCOPED_TRACE(c.facing);
        Mvs_SetActorDirection(watcher, c.facing);
        EXPECT_EQ(AiBall_IsPlayerTurnedToBall(watcher, ball), c.turned);
    }
    Mvs_SetActorDirection(watcher, 0);
    ball->previous_holder = watcher;  // the player the ball just left
    EXPECT_FALSE(AiBall_IsPlayerTurnedToBall(watcher, ball));
    ball->previous_holder = nullptr;
    ball->holder = watcher;
    EXPECT_FALSE(AiBall_IsPlayerTurnedToBall(watcher, ball));
    ball->holder = nullptr;
}

}  // namespace
