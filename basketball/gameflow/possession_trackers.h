// The possessions of a team's statistics record: each holds up to five
// actions; a possession closes when it is full or when the period clock has
// moved on since it began, and the index then wraps through the 250 entries.
#pragma once

#include <cstdint>

class AI_TEAM;

// The scratch record of the current possession (736 bytes).
constexpr int32_t POSSESSION_SCRATCH_BYTES = 736;

// Marks the period-clock time at which the side's current possession began.
void Possession_Begin(int32_t side, float period_time_left);
void Possession_Close(int32_t side);
// Closes the side's possession when all five action slots are used.
bool Possession_CloseIfFull(int32_t side);
int32_t Possession_GetIndex(int32_t side);
// The action kind in slot 0-4 of the side's current possession (0 free).
int32_t Possession_GetActionKind(int32_t side, int32_t slot);
void Possession_SetActionKind(int32_t side, int32_t slot, int32_t kind);
const uint8_t* Possession_GetScratch();
// The packed time-left field of a tracker: whole seconds, at least 1 (0
// marks a closed tracker).
int32_t Possession_PackTimeLeft(float seconds);
