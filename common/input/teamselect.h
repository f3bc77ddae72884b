// The team-select screens' per-controller sides: each controller picks home,
// away or no side, at most five a side, a locked side keeps at least one,
// and each connected controller holds a player number shown beside its icon.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct MENUKIT_MENU_STACK;

constexpr string_crc TEAMSELECT_MOVE_SOUND = 0x140165D2u;
constexpr uint32_t TEAMSELECT_EXPECTED_COLUMN_VALUE = 0x86B88A0Du;

struct TEAMSELECT_CONTROLLER {
    int32_t side;           // 0 none, 1 home, 2 away
    int32_t previous_side;
    int32_t entry_side;     // the side when the screen was entered
    int32_t changed;
    int32_t number;         // player number 0-9; -1 none
};

struct TEAMSELECT_STATE {
    TEAMSELECT_CONTROLLER controllers[10];
    int32_t locked_side;    // 0 none; 1 or 2 must keep one controller
    int32_t expected_count;
};
TEAMSELECT_STATE* TeamSelect_GetState();
// Every side 0, no number, nothing locked (a new screen).
void TeamSelect_Reset();

void TeamSelect_SetSide(int32_t slot, int32_t side);
// One step toward home or away; 1 when the side changed.
int32_t TeamSelect_MoveHome(int32_t slot);
int32_t TeamSelect_MoveAway(int32_t slot);
int32_t TeamSelect_CountSide(int32_t side);
int32_t TeamSelect_HasChanged();
void TeamSelect_SetExpectedCount(MENUKIT_MENU_STACK* stack, int32_t count);
void TeamSelect_RememberSlots();
void TeamSelect_BindProfile(int32_t slot);
// The controllers still numbered get 0, 1, 2 ... in the order of their old numbers.
void TeamSelect_Renumber();
// Pointer input in screen fractions: the row's controller moves away left of
// the middle and home right of it.
void TeamSelect_PointerCallback(float x, float y);
