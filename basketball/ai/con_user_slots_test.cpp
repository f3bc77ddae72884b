// User slots at world start, the controller request filter and the stick
// history of a user slot.
#include <cstdint>

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_feedback.h"
#include "basketball/ai/con_slots.h"
#include "basketball/ai/con_user_slots.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

GAMEMODE_DATA g_con_user_slots_mode;

// One frame of 1/30 s with the stick at a direction and magnitude.
void StickFrame(STICK_HISTORY_STICK* stick, uint32_t* latch, uint32_t direction, float magnitude, float dt = 1.0f / 30.0f) {
    ConStick_Update(stick, latch, direction, magnitude, 0, dt);
}

TEST(ConStickHistory, SoftStickKeepsAHeldOctantButStartsNone) {
    STICK_HISTORY history{};
    STICK_HISTORY_STICK* stick = &history.sticks[0];
    StickFrame(stick, &history.latch, 0x4000, 0.8f);
    EXPECT_EQ(stick->heldOctant, 0);
    StickFrame(stick, &history.latch, 0x4000, 0.95f);
    EXPECT_EQ(stick->heldOctant, 3);  // +x: the third 45-degree sector from +z
    StickFrame(stick, &history.latch, 0x4000, 0.8f);
    EXPECT_EQ(stick->heldOctant, 3);
    StickFrame(stick, &history.latch, 0x4000, 0.6f);
    EXPECT_EQ(stick->heldOctant, 0);
}

TEST(ConStickHistory, FlickAcrossInsertsANeutralEntry) {
    STICK_HISTORY history{};
    STICK_HISTORY_STICK* stick = &history.sticks[0];
    StickFrame(stick, &history.latch, 0x0000, 1.0f);  // octant 1
    StickFrame(stick, &history.latch, 0x8000, 1.0f);  // octant 5, straight across
    EXPECT_EQ(ConStick_Octant(stick->entries[0]), 5u);
    EXPECT_EQ(ConStick_Octant(stick->entries[1]), 0u);
    EXPECT_EQ(ConStick_Octant(stick->entries[2]), 1u);
    // A quarter turn is a plain shift.
    StickFrame(stick, &history.latch, 0xC000, 1.0f);  // octant 7
    EXPECT_EQ(ConStick_Octant(stick->entries[0]), 7u);
    EXPECT_EQ(ConStick_Octant(stick->entries[1]), 5u);
}

TEST(ConStickHistory, EntriesPastTheFirstSecondAreStale) {
    STICK_HISTORY history{};
    STICK_HISTORY_STICK* stick = &history.sticks[0];
    for (int i = 0; i < 40; ++i) StickFrame(stick, &history.latch, 0x0000, 1.0f);  // 1.33 s in octant 1
    StickFrame(stick, &history.latch, 0x2000, 1.0f);                               // octant 2
    EXPECT_TRUE(stick->entries[0] & CON_STICK_FRESH);
    EXPECT_TRUE(stick->entries[1] & CON_STICK_FRESH);  // the first second starts in it
    StickFrame(stick, &history.latch, 0x4000, 1.0f);
    EXPECT_TRUE(stick->entries[1] & CON_STICK_FRESH);
    EXPECT_FALSE(stick->entries[3] & CON_STICK_FRESH);
    EXPECT_NEAR(ConStick_HoldTime(stick->entries[2]), 40.0f / 30.0f, 1e-3f);
    // Hold times stop at 24 s.
    EXPECT_NEAR(ConStick_HoldTime(ConStick_MakeEntry(1, true, 30.0f)), 24.0f, 1e-3f);
}

TEST(ConStickHistory, ReexpressionTurnsOctantsByTheReferenceSectors) {
    STICK_HISTORY_STICK stick{};
    stick.entries[0] = ConStick_MakeEntry(1, true, 0.1f);
    stick.entries[1] = ConStick_MakeEntry(8, true, 0.1f);
    const uint32_t references[CON_STICK_REFERENCES] = {0, 0x4000, 0x8000, 0xC000, 0x2000, 0};
    ConStick_Reexpress(&stick, references, 0);
    EXPECT_EQ(stick.reexpressed[0][0], 1);
    EXPECT_EQ(stick.reexpressed[1][0], 7);  // reference a quarter turn right of the camera
    EXPECT_EQ(stick.reexpressed[1][1], 6);
    EXPECT_EQ(stick.reexpressed[2][0], 5);
    EXPECT_EQ(stick.reexpressed[3][1], 2);
    EXPECT_EQ(stick.reexpressed[0][2], 0);  // neutral stays neutral
}

class ConUserSlotsTest : public ::testing::Test {
protected:
    ConUserSlotsTest() : scene(6) {
        GameMode_BindData(&g_con_user_slots_mode);
        GameMode_Reset();
        GameMode_ResetUserSlots();
        GameMode_ClearUserSlotPositions();
        for (int32_t i = 0; i < 6; ++i) scene.players[i]->position_slot = i / 2 + 1;
        GameType_StartNormalGame();
        GameType_SetGameState(10);
    }
    ~ConUserSlotsTest() override {
        Con_SetPlayerToClearBall(nullptr);
        Situation_SetRunning(false);
        Situation_SetRuleFlags(0, 0);
        GameMode_ClearUserSlotPositions();
        GameMode_ResetUserSlots();
        GameMode_Reset();
        GameType_DestroyCurrent();
        Con_ClearUserSlotPlayers();
        Con_ClearStickHistories();
    }
    AI_TEST_SCENE scene;
};

TEST_F(ConUserSlotsTest, MaskBitsClearTheirRequestGroups) {
    CON_CONTROLLER* c = scene.players[0]->controller;
    struct CASE {
        uint32_t mask;
        int32_t request;
        int32_t after;
    };
    const CASE cases[] = {
        {0x8, 5, 5},      {0x8, 40, 0},     {0x2, 5, 0},     {0x2, 40, 40},   {0xA, 5, 0},    {0xA, 40, 0},
        {0x100, 123, 0},  {0x80, 127, 0},   {0x10, 30, 30},  {0x10, 23, 23},  {0x10, 60, 0},  {0x1, 30, 0},
        {0x1, 23, 23},    {0x200, 24, 0},   {0x800, 129, 0}, {0x1000, 110, 0}, {0x1000, 111, 111},
        {0x4000, 106, 0}, {0x4, 90, 0},     {0x20, 120, 0},  {0x20, 131, 0},  {0x0, 131, 131},
    };
    for (const CASE& k : cases) {
        c->blockMask = k.mask;
        c->input.request = k.request;
        Con_FilterRequest(scene.players[0], c);
        EXPECT_EQ(c->input.request, k.after) << std::hex << k.mask << std::dec << " " << k.request;
    }
    c->blockMask = 0x40 | 0x2000;
    c->secondFlags = 0x900;
    Con_FilterRequest(scene.players[0], c);
    EXPECT_EQ(c->secondFlags, 0u);
    c->blockMask = 0;
}

TEST_F(ConUserSlotsTest, PlayerWhoMustClearTheBallLosesContactAndStick) {
    CON_CONTROLLER* c = scene.players[0]->controller;
    c->blockMask = 0;
    Con_SetPlayerToClearBall(scene.players[0]);
    c->input.request = 70;
    c->input.stickSpeed = 1.0f;
    Con_FilterRequest(scene.players[0], c);
    EXPECT_EQ(c->input.request, 0);
    EXPECT_FLOAT_EQ(c->input.stickSpeed, 0.0f);
    c->input.request = 70;
    Con_FilterRequest(scene.players[2], c);  // somebody else
    EXPECT_EQ(c->input.request, 70);
}

TEST_F(ConUserSlotsTest, TrainingSituationHoldsTheStickInStateNine) {
    CON_CONTROLLER* c = scene.players[0]->controller;
    Situation_SetRunning(true);
    GameType_SetGameState(9);
    c->input.request = 5;
    c->input.stickSpeed = 1.0f;
    Con_FilterRequest(scene.players[0], c);
    EXPECT_EQ(c->input.request, 0);
    EXPECT_FLOAT_EQ(c->input.stickSpeed, 0.0f);
    Situation_SetRuleFlags(0x100, 0);
    c->input.request = 5;
    Con_FilterRequest(scene.players[0], c);
    EXPECT_EQ(c->input.request, 5);
}

TEST_F(ConUserSlotsTest, PositionLockedSlotTakesItsPlayerOnlyWhenFree) {
    // Home players are the even ones, in slots 1, 2, 3.
    GameMode_SetUserSlotSide(0, 1);
    GameMode_SetUserSlotPosition(0, 3);
    AI_PLAYER* third = scene.players[4];
    third->controller->slot = 5;  // another user drives him
    Con_AssignUserSlots(2);
    EXPECT_EQ(third->controller->slot, 5);
    EXPECT_EQ(Con_FindActorByUserSlot(0), nullptr);
    third->controller->slot = -1;
    Con_AssignUserSlots(2);
    EXPECT_EQ(third->controller->slot, 0);
    // A slot already held takes nobody else.
    Con_AssignUserSlots(0);
    int32_t held = 0;
    for (AI_PLAYER* p : scene.players) held += p->controller->slot == 0 ? 1 : 0;
    EXPECT_EQ(held, 1);
}

TEST_F(ConUserSlotsTest, KindZeroTakesTheFirstFreePlayerOfTheSide) {
    GameMode_SetUserSlotSide(1, 2);  // away
    Con_AssignUserSlots(0);
    AI_PLAYER* taken = Con_FindActorByUserSlot(1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->team, AI_GetTeam(1));
    // Reassigning frees everybody first and deals again.
    Con_ReassignAllUserSlots();
    EXPECT_EQ(Con_FindActorByUserSlot(1), taken);
}

TEST_F(ConUserSlotsTest, WorldStartMakesTheCallForPassAndCountsUsers) {
    GameMode_SetUserSlotSide(0, 1);
    scene.players[0]->controller->slot = 0;
    Con_WorldStart();
    EXPECT_NE(CallForPass_Get(), nullptr);
    EXPECT_TRUE(Con_IsSingleUser());
    EXPECT_EQ(scene.players[0]->controller->slot, -1);  // controllers reset
    Con_WorldEnd();
    EXPECT_EQ(CallForPass_Get(), nullptr);
    EXPECT_FALSE(Con_IsSingleUser());
}

}  // namespace
