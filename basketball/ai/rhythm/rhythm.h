// Player rhythm: each player's hot or cold spell in three channels, and the
// rating adjustment his level in a channel gives the attributes of that
// channel. Channel 1 is offensive, 2 defensive; channel 0 is never moved.
#pragma once

#include <cstdint>

class AI_PLAYER;
struct PLAYERDATA;

constexpr int32_t RHYTHM_CHANNELS = 3;
constexpr int32_t RHYTHM_LEVELS = 5;
constexpr int32_t RHYTHM_NEUTRAL_LEVEL = 2;
constexpr int32_t RHYTHM_EVENT_KINDS = 84;

// Rhythm runs unless the game is a free practice or a training situation.
void Rhythm_SetSwitch(int32_t on);
int32_t Rhythm_GetSwitch();

// The level of the record's game actor in the channel; neutral without one.
int32_t Rhythm_GetLevel(const PLAYERDATA* record, int32_t channel);
float Rhythm_GetValue(const AI_PLAYER* player, int32_t channel);
float Rhythm_GetEventCoefficient(int32_t kind, int32_t channel);
// The falling threshold of level n when the reference level is above it,
// else the rising one.
float Rhythm_GetZoneBound(int32_t level, int32_t reference_level);
// The channel an attribute belongs to (0: no rhythm effect).
int32_t Rhythm_GetAttributeChannel(int32_t attribute);
// The consistency rating that governs a cold player's attribute.
int32_t Rhythm_GetRawRatingUsingConsistency(const PLAYERDATA* record, int32_t attribute);
// The adjustment of a level at a rating (0..99, clamped): a line per level.
float Rhythm_GetLevelCurveValue(int32_t level, float rating);
float Rhythm_GetAttributeAdjust(const AI_PLAYER* player, int32_t attribute);
