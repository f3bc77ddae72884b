// What the rhythm events tell the career statistics: a player's rhythm
// level changed (kind 0-2, the new level).
#pragma once

#include <cstdint>

class AI_PLAYER;

void Career_OnRhythmLevelChange(AI_PLAYER* player, int32_t kind, int32_t level);
