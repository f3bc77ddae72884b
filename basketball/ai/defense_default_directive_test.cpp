#include "basketball/ai/defense_default_directive.h"

#include <gtest/gtest.h>

#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_info.h"
#include "basketball/ai/defense_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/gameflow/gameflow_test_world.h"

namespace {

// A defender guarding an attacker far from him in live play.
class DefaultDirectiveTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    DefaultDirectiveTest() : defender(players[1][0]), attacker(players[0][0]) {
        GameType_SetGameState(GAME_STATE_LIVE);
        defender->position = {0, 0, 0, 1};
        attacker->position = {0, 0, 600, 1};
        info.SetActorTarget(DEFENSE_SLOT_DEFENDER, defender);
        Defense_SetGuardTimer(0.0f);
        Mvs_GetQblData(defender)->move_timer = 3.0f;
    }
    ~DefaultDirectiveTest() override {
        Defense_SetGuardTarget(DEFENSE_GUARD_TARGET{{0, 0, 0, 1}, 0, nullptr});
        Defense_SetGuardTimer(0.0f);
    }
    void Guard(uint32_t result) { Defense_SetGuardTarget(DEFENSE_GUARD_TARGET{{0, 0, 600, 1}, result, attacker}); }

    AI_PLAYER* defender;
    AI_PLAYER* attacker;
    AI_DEFENSE_INFO info;
    AI_DEFAULT_DIRECTIVE directive;
};

TEST(DefaultDirective, WithoutADefenderAnswersZero) {
    AI_DEFAULT_DIRECTIVE directive;
    AI_DEFENSE_INFO empty;
    EXPECT_EQ(directive.Update(&empty), 0);
    EXPECT_EQ(directive.Update(nullptr), 0);
}

TEST_F(DefaultDirectiveTest, PressingRoundsTheStickUpButLeavesASmallPushAlone) {
    const struct {
        float before;
        float after;
    } cases[] = {{0.62f, 0.625f}, {0.29f, 0.29f}, {0.7f, 1.0f}};
    for (const auto& c : cases) {
        Guard(GUARD_RESULT_PRESS);
        defender->controller->input.stickSpeed = c.before;
        EXPECT_EQ(directive.Update(&info), 1);
        EXPECT_FLOAT_EQ(defender->controller->input.stickSpeed, c.after) << c.before;
    }
}

TEST_F(DefaultDirectiveTest, UserDrivenDefenderIsNeverGivenARecoveryMove) {
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
    Guard(GUARD_RESULT_PRESS | GUARD_RESULT_AT_BALL);
    defender->controller->slot = -1;
    directive.Update(&info);
    EXPECT_EQ(Mvs_GetQblData(defender)->action_request_kind, 3) << "an AI defender recovers";
    defender->controller->slot = 0;
    defender->controller->command = 0;
    directive.Update(&info);
    EXPECT_EQ(Mvs_GetQblData(defender)->action_request_kind, 0);
    defender->controller->slot = -1;
}

TEST_F(DefaultDirectiveTest, UserDefenderOutOfBoundsEscapesAtFullSpeed) {
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
    Defense_SetGuardTimer(1.0f);
    Guard(GUARD_RESULT_PRESS);
    defender->controller->slot = 0;
    defender->position = {0, 0, 5000, 1};
    directive.escape_heading = 0x8000;
    EXPECT_EQ(directive.Update(&info), 1);
    EXPECT_EQ(defender->controller->input.stickSpeed, 1.0f);
    EXPECT_EQ(defender->controller->input.stickDirection, 0x8000u);
    EXPECT_EQ(directive.target_actor, nullptr) << "nothing else is computed";
    defender->controller->slot = -1;
}

TEST_F(DefaultDirectiveTest, CloseToTheTargetTheStickIsHeldBack) {
    Guard(0);
    defender->controller->input.stickSpeed = 0.9f;
    defender->position = {0, 0, 400, 1};  // 200 cm from the guard spot
    directive.Update(&info);
    EXPECT_FLOAT_EQ(defender->controller->input.stickSpeed, 0.401f);
}

TEST_F(DefaultDirectiveTest, PressureFlagFollowsItsResultBit) {
    Guard(GUARD_RESULT_PRESSURE);
    directive.Update(&info);
    EXPECT_TRUE(defender->controller->flags & DEFAULT_DIRECTIVE_PRESSURE_FLAG);
    Guard(0);
    directive.Update(&info);
    EXPECT_FALSE(defender->controller->flags & DEFAULT_DIRECTIVE_PRESSURE_FLAG);
}

TEST_F(DefaultDirectiveTest, ShotReleasedInfoNamesTheShooterAndWhetherAUserShot) {
    ShotReleasedInfo shot{};
    attacker->controller->slot = 2;
    attacker->controller->command = 0;
    ShotReleasedInfo_Init(&shot, attacker);
    EXPECT_EQ(shot.shooter, attacker);
    EXPECT_EQ(shot.user_shot, 1);
    EXPECT_EQ(shot.timing[0], 0.0f);
    EXPECT_FLOAT_EQ(shot.distance_to_basket, AI_GetDistanceToBasket(attacker));
    attacker->controller->command = 135;
    ShotReleasedInfo_Init(&shot, attacker);
    EXPECT_EQ(shot.user_shot, 0);
    attacker->controller->slot = -1;
    attacker->controller->command = 0;
}

}  // namespace
