// The native side of the controller-assignment screen: before a local game
// every taking part controller (at most four) is an icon in the away, none
// or home column and moves between them with left and right. The layout
// reads the records below through the assignment database and reports its
// elements through the game-event handler.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

class KZSTRINGBUFFER;

constexpr int32_t CONTROLLERASSIGN_SLOTS = 10;
constexpr int32_t CONTROLLERASSIGN_PARTICIPANTS = 4;
constexpr string_crc CONTROLLERASSIGN_MOVE_SOUND = 0x55E49F14u;

struct CONTROLLER_ASSIGN_RECORD {
    int32_t side;  // 0 none, 1 home, 2 away
    int32_t shown;
    float offset_a, offset_a_target;  // column spacing 55
    float offset_b, offset_b_target;  // column spacing 47
};

struct CONTROLLER_ASSIGN_ELEMENTS {
    string_crc element[2];
    int32_t ready[2];
};

struct CONTROLLER_ASSIGN_STATE {
    int32_t open;
    CONTROLLER_ASSIGN_RECORD records[CONTROLLERASSIGN_SLOTS];
    int32_t participants[CONTROLLERASSIGN_PARTICIPANTS];  // -1 ends the list
    CONTROLLER_ASSIGN_ELEMENTS elements[CONTROLLERASSIGN_SLOTS];
};
CONTROLLER_ASSIGN_STATE* ControllerAssign_GetState();

// The script natives.
void ControllerAssign_Init();
void ControllerAssign_Deinit();
void ControllerAssign_Update();
void ControllerAssign_Left();
void ControllerAssign_Right();

void ControllerAssign_SetControllerSide(int32_t slot, int32_t side);
void ControllerAssign_CommitSides();
void ControllerAssign_RebuildParticipants(bool reset);
bool ControllerAssign_IsParticipant(int32_t slot);
// The offsets' animation over a frame of t seconds (never past the target).
void ControllerAssign_AnimateOffsets(float t);

// The UI's events to the layout's elements go through this sink when one is
// installed (tests watch them so); without one they go to the UI's elements.
using CONTROLLERASSIGN_EVENT_SINK = void (*)(string_crc element, string_crc event);
void ControllerAssign_SetEventSink(CONTROLLERASSIGN_EVENT_SINK sink);

// The layout's game events: "controller" / "REGISTER_CONTROLLER" (c, i,
// element) and "controller_ready" (c, i). 1 when handled.
int32_t ControllerAssign_HandleGameEvent(string_crc event, int32_t controller, int32_t index, uint32_t value);

// The assignment database's answer for a key: 0 unknown; otherwise 1 with
// the type (INT or FLOAT name hash, or 0 for a known key without a value).
struct CONTROLLERASSIGN_VALUE {
    string_crc type;
    int32_t int_value;
    float float_value;
};
int32_t ControllerAssign_GetValue(string_crc key, CONTROLLERASSIGN_VALUE* out);
