// User slots over a game: which player each user slot drives at the start
// of a game and whenever the sides are dealt again, which of a
// controller's pending requests its block mask lets through, and the
// per-slot history of stick directions that move detection reads.
#pragma once

#include <cstdint>

class AI_ACTOR;
struct CON_CONTROLLER;

// History entry: bits 0-6 the octant (0 neutral, 1..8), bit 7 fresh, bits
// 8-31 the hold time in units of 24 s / 0xFFFFFF.
constexpr uint32_t CON_STICK_FRESH = 0x80u;
constexpr int32_t CON_STICK_ENTRIES = 8;
constexpr int32_t CON_STICK_REFERENCES = 6;

struct STICK_HISTORY_STICK {
    uint32_t referenceHeading;
    uint32_t lastDirection;
    uint32_t rememberedDirection;
    int32_t heldOctant;
    uint32_t entries[CON_STICK_ENTRIES];
    // The history octants as seen from each of six reference headings.
    uint8_t reexpressed[CON_STICK_REFERENCES][CON_STICK_ENTRIES];
};

struct STICK_HISTORY {
    STICK_HISTORY_STICK sticks[2];
    uint32_t latch;
};

uint32_t ConStick_Octant(uint32_t entry);
float ConStick_HoldTime(uint32_t entry);
uint32_t ConStick_MakeEntry(int32_t octant, bool fresh, float hold);
// One frame of one stick: direction and magnitude, the camera heading and
// the frame time. The latch is the slot's.
void ConStick_Update(STICK_HISTORY_STICK* stick, uint32_t* latch, uint32_t direction, float magnitude,
                     uint32_t camera_heading, float frame_time);
// Re-expresses the history in the six reference headings.
void ConStick_Reexpress(STICK_HISTORY_STICK* stick, const uint32_t (&references)[CON_STICK_REFERENCES],
                        uint32_t camera_heading);
STICK_HISTORY* Con_GetStickHistory(int32_t slot);
void Con_ClearStickHistories();

void Con_WorldStart();
void Con_WorldEnd();
bool Con_IsSingleUser();
// Kind 0: the ball possessor or the first free player of the slot's side;
// 1: the slot's chosen player; 2: the player in the slot's locked position.
void Con_AssignUserSlots(int32_t kind);
void Con_ReassignAllUserSlots();
// The player the game flow names to clear the ball after a change of
// possession in half-court games.
void Con_SetPlayerToClearBall(const AI_ACTOR* player);
void Con_FilterRequest(AI_ACTOR* actor, CON_CONTROLLER* controller);
void Con_TickControllers();
void Con_UpdateStickHistory();
