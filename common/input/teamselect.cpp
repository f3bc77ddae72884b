#include "common/input/teamselect.h"

#include <algorithm>
#include <iterator>

#include "common/conversation/gamestate.h"
#include "common/frontend/attractdemo.h"
#include "common/lockstep/lockstep.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menustack.h"
#include "common/userdata/userprofile.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

TEAMSELECT_STATE g_teamselect;

bool IsTeamSelectSlot(int32_t slot) { return slot >= 0 && slot < 10; }
bool TeamSelectHasInput(int32_t slot) { return Lockstep_IsSlotInputValid(slot, 0); }

int32_t ConnectedCount() {
    int32_t count = 0;
    for (int32_t slot = 0; slot < 10; ++slot) count += TeamSelectHasInput(slot) ? 1 : 0;
    return count;
}

// Local games set up through the team-select screens, not online or the demo.
bool IsLocalSetUp() {
    const int32_t mode = GameMode_GetSetupMode();
    return !Lockstep_IsOnline() && !Attract_IsDemoRunning() && mode >= 1 && mode <= 3;
}

int32_t LowestFreeNumber() {
    for (int32_t number = 0; number < 10; ++number) {
        const bool taken = std::any_of(std::begin(g_teamselect.controllers), std::end(g_teamselect.controllers),
                                       [&](const TEAMSELECT_CONTROLLER& c) { return c.number == number; });
        if (!taken) return number;
    }
    return -1;
}

// A side step; refused steps answer 0.
int32_t Step(int32_t slot, int32_t toward, int32_t from) {
    if (!IsTeamSelectSlot(slot)) return 0;
    const int32_t side = g_teamselect.controllers[slot].side;
    int32_t next = side;
    if (side == from) {
        const bool last_of_locked = g_teamselect.locked_side == from && TeamSelect_CountSide(from) == 1 && TeamSelectHasInput(slot);
        if (last_of_locked) return 0;
        next = 0;
    } else if (side == 0) {
        if (TeamSelect_CountSide(toward) > 4) return 0;
        next = toward;
    } else {
        return 0;
    }
    TeamSelect_SetSide(slot, next);
    GameMode_SetUserSlotSide(slot, next);
    g_teamselect.controllers[slot].changed = 1;
    TeamSelect_BindProfile(slot);
    PlayMenuAudio(TEAMSELECT_MOVE_SOUND);
    return 1;
}

}  // namespace

TEAMSELECT_STATE* TeamSelect_GetState() { return &g_teamselect; }

void TeamSelect_Reset() {
    g_teamselect = TEAMSELECT_STATE{};
    for (TEAMSELECT_CONTROLLER& controller : g_teamselect.controllers) controller.number = -1;
}

void TeamSelect_Renumber() {
    TEAMSELECT_CONTROLLER* numbered[10];
    int32_t count = 0;
    for (TEAMSELECT_CONTROLLER& controller : g_teamselect.controllers)
        if (controller.number >= 0) numbered[count++] = &controller;
    std::sort(numbered, numbered + count, [](auto* a, auto* b) { return a->number < b->number; });
    for (int32_t i = 0; i < count; ++i) numbered[i]->number = i;
}

void TeamSelect_SetSide(int32_t slot, int32_t side) {
    if (!IsTeamSelectSlot(slot)) return;
    TEAMSELECT_CONTROLLER& controller = g_teamselect.controllers[slot];
    controller.previous_side = controller.side;
    controller.side = side;
    if (!TeamSelectHasInput(slot) && controller.number >= 0) {
        controller.number = -1;
        if (ConnectedCount() == g_teamselect.expected_count) TeamSelect_Renumber();
    } else if (TeamSelectHasInput(slot) && controller.number < 0) {
        controller.number = LowestFreeNumber();
    }
}

int32_t TeamSelect_MoveHome(int32_t slot) { return Step(slot, 1, 2); }
int32_t TeamSelect_MoveAway(int32_t slot) { return Step(slot, 2, 1); }

int32_t TeamSelect_CountSide(int32_t side) {
    int32_t count = 0;
    for (int32_t slot = 0; slot < 10; ++slot) count += TeamSelectHasInput(slot) && GameMode_GetUserSlotSide(slot) == side ? 1 : 0;
    return count;
}

int32_t TeamSelect_HasChanged() {
    for (int32_t slot = 0; slot < 10; ++slot) {
        const int32_t side = GameMode_GetUserSlotSide(slot);
        if (side >= 0 && side <= 2 && side != g_teamselect.controllers[slot].entry_side) return 1;
    }
    return 0;
}

void TeamSelect_SetExpectedCount(MENUKIT_MENU_STACK* stack, int32_t count) {
    if (stack && !Game_IsActive() && IsLocalSetUp()) stack->SetColumnValue(4, TEAMSELECT_EXPECTED_COLUMN_VALUE);
    g_teamselect.expected_count = count;
}

void TeamSelect_RememberSlots() {
    if (!IsLocalSetUp()) return;
    for (int32_t slot = 0; slot < 10; ++slot) {
        GameMode_SetUserSlotPreviousSide(slot, GameMode_GetUserSlotSide(slot));
        GameMode_SetUserSlotPreviousProfile(slot, GameMode_GetUserSlotProfile(slot));
    }
}

void TeamSelect_BindProfile(int32_t slot) {
    if (!IsTeamSelectSlot(slot)) return;
    const int32_t side = GameMode_GetUserSlotSide(slot);
    if (!IsLocalSetUp() || side == 0) {
        GameMode_SetUserSlotProfile(slot, nullptr);
        return;
    }
    if (Game_IsActive()) {
        const bool back_to_old_side = side == GameMode_GetUserSlotPreviousSide(slot);
        GameMode_SetUserSlotProfile(slot, back_to_old_side ? GameMode_GetUserSlotPreviousProfile(slot) : nullptr);
        return;
    }
    // The user slot holds the profile it was bound to; it never writes through it.
    if (const USER_PROFILE* bound = UserData_GetUserForController(slot))
        GameMode_SetUserSlotProfile(slot, const_cast<USER_PROFILE*>(bound));
}

void TeamSelect_PointerCallback(float x, float y) {
    if (y < 0.165f || y > 0.75f || x < 0.375f || x > 0.625f) return;
    const int32_t slot = static_cast<int32_t>((y - 0.165f) * 1.7094017f * 4.0f);
    if (x < 0.5f)
        TeamSelect_MoveAway(slot);
    else
        TeamSelect_MoveHome(slot);
}
