#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/con_feedback.h"
#include "basketball/ai/con_slots.h"
#include "common/lockstep/lockstep.h"
#include "common/frontendscreens/frontendscreens.h"
#include "common/camera/gamecamerasettings.h"
#include "basketball/arena/arena_hooks.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_spot.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/input/padfeedback.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterrecords.h"

namespace {

GAMEMODE_DATA g_ModeRecord;

class UserSlots : public ::testing::Test {
protected:
    UserSlots() : scene_(4) {
        GameMode_BindData(&g_ModeRecord);
        GameMode_Reset();
        GameMode_ResetUserSlots();
        GameMode_ClearUserSlotPositions();
        for (int i = 0; i < 4; ++i) scene_.players[i]->position_slot = i + 1;
        GameType_StartNormalGame();
        GameType_SetActive(false);
        GameType_SetGameState(0);
    }
    ~UserSlots() override {
        GameMode_ClearUserSlotPositions();
        GameMode_ResetUserSlots();
        GameMode_Reset();
        GameType_DestroyCurrent();
        GameFlow_ResetFacts();
        GameFlow_SetReferenceSpot({0, 0, 0, 1});
        Con_ClearUserSlotPlayers();
    }
    AI_PLAYER* player(int i) { return scene_.players[i]; }
    AI_TEST_SCENE scene_;
};

TEST_F(UserSlots, PositionLockedSlotTakesOnlyThatPosition) {
    GameMode_SetUserSlotPosition(0, 3);
    EXPECT_TRUE(Con_SlotAllowsPosition(0, player(2)));
    EXPECT_FALSE(Con_SlotAllowsPosition(0, player(1)));
    EXPECT_EQ(Con_ChooseActorForUserSlot(0), player(2));
    GameMode_SetUserSlotPosition(0, 6);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Con_SlotAllowsPosition(0, player(i))) << i;
    EXPECT_FALSE(Con_SlotAllowsPosition(10, player(0)));
    EXPECT_FALSE(Con_SlotAllowsPosition(0, nullptr));
}

TEST_F(UserSlots, SlotPrefersItsLockedPlayerThenItsBoundPlayer) {
    PLAYERDATA records[4] = {};
    for (int i = 0; i < 4; ++i) {
        records[i].PlayerId = static_cast<uint16_t>(100 + i);
        player(i)->roster_record = &records[i];
    }
    GameMode_SetUserSlotPosition(1, 6);
    GameMode_SetUserSlotPlayerId(1, 102);
    EXPECT_EQ(Con_ChooseActorForUserSlot(1), player(2));
    GameMode_SetUserSlotPosition(1, 0);
    player(3)->controller->slot = 1;
    EXPECT_EQ(Con_ChooseActorForUserSlot(1), player(3));
    EXPECT_EQ(Con_FindActorByUserSlot(1), player(3));
    EXPECT_EQ(AI_GetFirstUserControlledActor(), player(3));
    for (int i = 0; i < 4; ++i) player(i)->roster_record = nullptr;
}

TEST_F(UserSlots, SwitchingTakesOnlyFreePlayersOfTheSlotsSide) {
    CON_CONTROLLER user;
    user.slot = 0;
    GameMode_SetUserSlotSide(0, 1);  // the home team
    AI_PLAYER* home = player(0)->team == AI_GetTeam(0) ? player(0) : player(1);
    AI_PLAYER* away = home == player(0) ? player(1) : player(0);
    EXPECT_TRUE(Con_CanUserTakeActor(&user, home));
    EXPECT_FALSE(Con_CanUserTakeActor(&user, away));
    user.input.inputFlags = CON_INPUT_NO_SWITCH;
    EXPECT_FALSE(Con_CanUserTakeActor(&user, home));
    user.input.inputFlags = 0;
    Con_SetUserSlot(home, 1);
    EXPECT_FALSE(Con_CanUserTakeActor(&user, home));  // already has a user
    EXPECT_TRUE(Con_TeamHasUser(home->team));
    EXPECT_FALSE(Con_TeamHasUser(away->team));
    Con_SetUserSlot(home, -1);
    GameMode_SetUserSlotPosition(0, 3);  // a locked slot switches to no one
    EXPECT_FALSE(Con_CanUserTakeActor(&user, home));
}

TEST_F(UserSlots, ControlModeFollowsTheBallAndTheSide) {
    AI_PLAYER* attacker = player(0);
    AI_SetOffenseDirection(AiTeam_GetAttackDirection(attacker->team));
    attacker->controller->input.request = 9;
    Con_UpdateControlMode(attacker);
    EXPECT_EQ(attacker->controller->controlMode, 1);
    EXPECT_EQ(attacker->controller->input.request, 0);
    Con_UpdateControlMode(player(1));
    EXPECT_EQ(player(1)->controller->controlMode, 3);
    GameType_SetRuleFlag(10, 1);
    Con_UpdateControlMode(attacker);
    EXPECT_EQ(attacker->controller->controlMode, 3);
    GameType_SetRuleFlag(10, 0);
}

TEST_F(UserSlots, SlotTableAndSwitchTargets) {
    AI_PLAYER* me = player(0);
    me->controller->slot = 4;
    Con_BuildUserSlotTable();
    EXPECT_EQ(Con_GetUserSlotTablePlayer(4), me);
    EXPECT_EQ(Con_GetUserSlotTablePlayer(3), nullptr);
    // The only teammate is player 2: he is the target until he has a user.
    AI_PLAYER* mate = me->team == player(2)->team ? player(2) : player(3);
    EXPECT_EQ(Con_FindNextSwitchTarget(me), mate);
    mate->controller->slot = 5;
    EXPECT_EQ(Con_FindNextSwitchTarget(me), nullptr);
    EXPECT_NE(Con_FindNextUserControlledActor(AI_GetFirstActorInList(0)), nullptr);
    mate->controller->slot = -1;
    me->controller->slot = -1;
    Con_BuildUserSlotTable();
    EXPECT_EQ(Con_GetUserSlotTablePlayer(4), nullptr);
}

TEST_F(UserSlots, HandlesNameActiveActorsByNumber) {
    EXPECT_EQ(AI_FindPlayerByHandle(0x7AFFFFFFu), nullptr);
    EXPECT_EQ(AI_FindPlayerByHandle(0x7C000000u), nullptr);
    player(1)->actor_id = 5;
    EXPECT_EQ(AI_FindPlayerByHandle(0x7B000005u), player(1));
    EXPECT_EQ(AI_GetActorHandle(player(1)), 0x7B000005u);
    EXPECT_TRUE(AI_IsActorHandle(0x7BFFFFFFu));
    EXPECT_FALSE(AI_IsActorHandle(0x7AFFFFFFu));
}

// A defender 80 cm inside the +x sideline during an inbound from beyond it.
class BoundaryAssist : public UserSlots {
protected:
    BoundaryAssist() {
        GameType_SetGameState(8);
        AI_SetOffenseDirection(-AiTeam_GetAttackDirection(defender()->team));
        const float half_width = CourtGeometry_Get()->HalfWidth;
        GameFlow_SetReferenceSpot({half_width + 50.0f, 0, 0, 1});
        defender()->position = {half_width - 80.0f, 0, 0, 1};
    }
    AI_PLAYER* defender() { return player(0); }
    CON_INPUT& input() { return defender()->controller->input; }
};

TEST_F(BoundaryAssist, AtTheLineTheStickTurnsBackInAtNoLessThanHalfSpeed) {
    input().inputFlags = CON_INPUT_BOUNDARY_INNER;  // already walking the line
    input().stickSpeed = 1.0f;
    input().stickDirection = 0x4000;  // straight out over the +x line
    input().request = 123;
    Con_ApplyBoundaryAssist(defender());
    EXPECT_EQ(input().stickDirection, 0xC000u);
    EXPECT_FLOAT_EQ(input().stickSpeed, 0.45f);
    EXPECT_EQ(input().request, 0);
    EXPECT_TRUE(input().inputFlags & CON_INPUT_BOUNDARY_INNER);
}

TEST_F(BoundaryAssist, NearTheLineAStickPointingOutRunsAlongIt) {
    input().stickSpeed = 1.0f;
    input().stickDirection = 0x2000;  // 45 degrees, toward the line and up the court
    Con_ApplyBoundaryAssist(defender());
    // 80 degrees off the inward heading 0xC000, on the stick's side.
    EXPECT_EQ(input().stickDirection, (0xC000u + 14564u) & 0xFFFFu);  // up the court, nearly +z
    const float off = 135.0f - 80.0f;
    EXPECT_NEAR(input().stickSpeed, std::cos(off * 3.14159265f / 180.0f), 1e-3f);
    EXPECT_TRUE(input().inputFlags & CON_INPUT_BOUNDARY_OUTER);
    EXPECT_FALSE(input().inputFlags & CON_INPUT_BOUNDARY_INNER);
    // A stick already pointing inward is left alone.
    input().stickDirection = 0xC000;
    input().stickSpeed = 0.7f;
    Con_ApplyBoundaryAssist(defender());
    EXPECT_EQ(input().stickDirection, 0xC000u);
    EXPECT_FLOAT_EQ(input().stickSpeed, 0.7f);
}

TEST_F(BoundaryAssist, FarInsideOrOutsideAnInboundNothingBends) {
    defender()->position.x = 0.0f;
    input().inputFlags = CON_INPUT_BOUNDARY_INNER | CON_INPUT_BOUNDARY_OUTER;
    input().stickDirection = 0x4000;
    Con_ApplyBoundaryAssist(defender());
    EXPECT_EQ(input().inputFlags & (CON_INPUT_BOUNDARY_INNER | CON_INPUT_BOUNDARY_OUTER), 0u);
    EXPECT_EQ(input().stickDirection, 0x4000u);
    GameType_SetGameState(10);
    defender()->position.x = CourtGeometry_Get()->HalfWidth;
    Con_ApplyBoundaryAssist(defender());
    EXPECT_EQ(input().stickDirection, 0x4000u);
}

TEST_F(UserSlots, DriveAssistStaysOutNearTheBasketAndAtFullStick) {
    GameType_SetGameState(10);
    AI_PLAYER* driver = player(0);
    CON_INPUT& input = driver->controller->input;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(driver);
    const float toward = basket.z > 0 ? 1.0f : -1.0f;
    // Close to the basket: the assist disarms and leaves the stick.
    driver->position = {0, 0, basket.z - toward * 600.0f, 1};
    driver->velocity = {0, 0, toward * 400.0f, 0};
    input.inputFlags = CON_INPUT_DRIVE_ASSIST;
    input.stickDirection = 0x3000;
    input.stickSpeed = 0.5f;
    Con_ApplyDriveAssist(driver, 0.5f);
    EXPECT_FALSE(input.inputFlags & CON_INPUT_DRIVE_ASSIST);
    EXPECT_EQ(input.stickDirection, 0x3000u);
    // Far away but with the stick above 0.9: the same.
    driver->position = {0, 0, basket.z - toward * 2000.0f, 1};
    input.inputFlags = CON_INPUT_DRIVE_ASSIST;
    Con_ApplyDriveAssist(driver, 0.95f);
    EXPECT_FALSE(input.inputFlags & CON_INPUT_DRIVE_ASSIST);
    EXPECT_EQ(input.stickDirection, 0x3000u);
    // Far away, running at the basket, stick 80 degrees off: pulled onto the run.
    input.inputFlags = CON_INPUT_DRIVE_ASSIST;
    const uint32_t run = AI_HeadingOf(0.0f, toward);
    input.stickDirection = (run + 14564u) & 0xFFFFu;
    input.stickSpeed = 0.5f;
    Con_ApplyDriveAssist(driver, 0.5f);
    EXPECT_EQ(input.stickDirection, run);
    EXPECT_NEAR(input.stickSpeed, 0.5f * (1.0f - (80.0f - 75.0f) / 15.0f), 1e-2f);
}

TEST(PadFeedback, EnvelopeDelaysHoldsThenRampsToFull) {
    CON_FEEDBACK_REQUEST request = {1, 1.0f, 0.75f, 0.25f, 0.6f};
    const float dt = 0.05f;
    float elapsed = 0.0f;
    for (int step = 0; step < 20; ++step) {
        elapsed += dt;
        float out = Con_AdvanceFeedbackChannel(&request, dt);
        if (elapsed < 0.25f - 1e-4f) {
            EXPECT_EQ(out, 0.0f) << elapsed;
        } else if (elapsed < 0.75f - 1e-4f && elapsed > 0.25f + 1e-4f) {
            EXPECT_FLOAT_EQ(out, 0.6f) << elapsed;
        } else if (elapsed > 0.75f + 1e-4f && elapsed < 1.0f - 1e-4f) {
            EXPECT_NEAR(out, (elapsed - 0.75f) / 0.25f, 1e-4f) << elapsed;
        }
    }
    EXPECT_EQ(request.priority, 0);  // spent and cleared
    EXPECT_EQ(request.level, 0.0f);
}

class FeedbackSlots : public UserSlots {
protected:
    FeedbackSlots() {
        Con_SetFeedbackEnabled(1);
        Con_ResetAllControllers();
        player(0)->controller->slot = 2;
    }
    ~FeedbackSlots() override {
        Con_ResetAllControllers();
        Con_SetFeedbackEnabled(0);
        player(0)->controller->slot = -1;
        player(0)->controller->flags = 0;
    }
};

TEST_F(FeedbackSlots, LowerPriorityWaitsForTheRunningRequest) {
    CON_CONTROLLER* controller = player(0)->controller;
    Con_PostFeedback(controller, 3, 0.2f, 0.0f, 0.0f, 0.9f, 0);
    Con_PostFeedback(controller, 2, 0.5f, 0.0f, 0.0f, 0.3f, 0);
    EXPECT_EQ(Con_GetFeedbackRequest(2, 0)->priority, 3);
    EXPECT_FLOAT_EQ(Con_GetFeedbackRequest(2, 0)->level, 0.9f);
    Con_GetFeedbackRequest(2, 0)->timeA = 0.0f;  // expired
    Con_PostFeedback(controller, 2, 0.5f, 0.0f, 0.0f, 0.3f, 0);
    EXPECT_EQ(Con_GetFeedbackRequest(2, 0)->priority, 2);
    EXPECT_FLOAT_EQ(Con_GetFeedbackRequest(2, 0)->timeA, 0.5f);
}

TEST_F(FeedbackSlots, EffectsDriveOnlyTheirChannels) {
    Con_PlayFeedbackEffect(player(0), 16, 0.3f, 1.0f, 1.0f, 1.0f);
    EXPECT_GT(Con_GetFeedbackRequest(2, 0)->level, 0.0f);
    for (int channel = 1; channel < 4; ++channel) EXPECT_EQ(Con_GetFeedbackRequest(2, channel)->level, 0.0f);
    Con_ResetAllControllers();
    Con_PlayFeedbackEffect(player(0), 8, 0.3f, 1.0f, 1.0f, 1.0f);
    EXPECT_GT(Con_GetFeedbackRequest(2, 1)->level, 0.0f);
    EXPECT_EQ(Con_GetFeedbackRequest(2, 2)->level, 0.0f);
    EXPECT_EQ(Con_GetFeedbackRequest(2, 3)->level, 0.0f);
}

TEST_F(FeedbackSlots, SuppressedControllerNeverVibrates) {
    CON_CONTROLLER* controller = player(0)->controller;
    Con_PostFeedback(controller, 3, 0.5f, 0.0f, 0.0f, 0.9f, 0);
    controller->flags |= CON_FLAG_NO_FEEDBACK;
    Con_UpdateFeedback();
    EXPECT_EQ(Con_GetFeedbackRequest(2, 0)->level, 0.0f);
    EXPECT_EQ(Pad_GetMotorLevels(2)[0], 0.0f);
    Con_PostFeedback(controller, 3, 0.5f, 0.0f, 0.0f, 0.9f, 0);
    EXPECT_EQ(Con_GetFeedbackRequest(2, 0)->level, 0.0f);
    controller->flags = 0;
    Con_PostFeedback(controller, 3, 0.5f, 0.0f, 0.0f, 0.9f, 0);
    Con_UpdateFeedback();
    EXPECT_FLOAT_EQ(Pad_GetMotorLevels(2)[0], 0.9f);
}

TEST_F(UserSlots, PassCallTimersRestartWhenTheBallChangesHands) {
    CallForPass_Create();
    CallForPass_Update(0.1f);
    CON_CALL_FOR_PASS* timers = CallForPass_Get();
    timers->positionTimers[2] = 1.0f;
    CallForPass_Update(0.25f);
    EXPECT_FLOAT_EQ(timers->positionTimers[2], 0.75f);
    EXPECT_TRUE(CallForPass_IsBlocked(timers->ballHandler, 2));
    EXPECT_FALSE(CallForPass_IsBlocked(timers->ballHandler, 3));
    CallForPass_Update(2.0f);
    EXPECT_EQ(timers->positionTimers[2], 0.0f);
    EXPECT_FALSE(CallForPass_IsBlocked(timers->ballHandler, 2));
    CallForPass_Destroy();
    EXPECT_EQ(CallForPass_Get(), nullptr);
}

}  // namespace

namespace {

struct SkipButton : testing::Test {
    ~SkipButton() override {
        Lockstep_ResetSlots();
        GameType_SetActive(false);
        GameType_SetRuleFlag(CON_SKIP_RULE_FLAG, 0);
        Hud_SetMenuHoldingInput(false);
        Camera_SetCinematicActive(false);
        Arena_ResetUserSlotRecords();
    }
    static void Press(int32_t slot, uint32_t buttons) {
        Lockstep_BindSlot(slot, true, slot);
        Lockstep_SetSlotFrame(slot, 0, true, buttons);
    }
};

TEST_F(SkipButton, TheLastSlotPressingItIsAnsweredAndConsumingTakesThePressAway) {
    int32_t slot = -1;
    EXPECT_FALSE(Con_AnyUserPressedSkip(&slot, false, false));
    Press(2, CON_SKIP_BUTTON | 1u);
    Press(6, CON_SKIP_BUTTON);
    Press(7, 1u);
    EXPECT_TRUE(Con_AnyUserPressedSkip(&slot, false, false));
    EXPECT_EQ(slot, 6);
    EXPECT_EQ(Lockstep_GetSlotPressedButtons(2, 0), CON_SKIP_BUTTON | 1u) << "only asked, not consumed";
    EXPECT_TRUE(Con_AnyUserPressedSkip(&slot, true, false));
    EXPECT_EQ(Lockstep_GetSlotPressedButtons(2, 0), 1u) << "the skip press is taken out, the other stays";
    EXPECT_TRUE(Arena_IsUserButtonConsumed(2));
    EXPECT_TRUE(Arena_IsUserButtonConsumed(6));
    EXPECT_FALSE(Arena_IsUserButtonConsumed(7));
    EXPECT_FALSE(Con_AnyUserPressedSkip(&slot, true, false)) << "consumed once";
}

TEST_F(SkipButton, RulesMenusAndTheCinematicCameraHoldTheSkip) {
    Press(4, CON_SKIP_BUTTON);
    int32_t slot = -1;
    GameType_SetActive(true);
    EXPECT_FALSE(Con_AnyUserPressedSkip(&slot, false, false)) << "the game type's rules do not allow it";
    EXPECT_FALSE(Con_AnyUserPressedSkip(&slot, false, true)) << "not even when blocking is ignored";
    GameType_SetRuleFlag(CON_SKIP_RULE_FLAG, 1);
    EXPECT_TRUE(Con_AnyUserPressedSkip(&slot, false, false));
    Hud_SetMenuHoldingInput(true);
    EXPECT_FALSE(Con_AnyUserPressedSkip(&slot, false, false));
    Hud_SetMenuHoldingInput(false);
    Arena_SetUserSlotHiddenInCinematic(4, true);
    EXPECT_TRUE(Con_AnyUserPressedSkip(&slot, false, false)) << "hidden only while the cinematic camera runs";
    Camera_SetCinematicActive(true);
    EXPECT_FALSE(Con_AnyUserPressedSkip(&slot, false, false));
    Press(5, CON_SKIP_BUTTON);
    slot = -1;
    EXPECT_TRUE(Con_AnyUserPressedSkip(&slot, false, false));
    EXPECT_EQ(slot, 5);
}

}  // namespace
