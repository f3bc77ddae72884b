// The situational terms an in-game attribute adds to the roster rating, each
// owned by the system that knows the situation: difficulty, team effects,
// rhythm, badges and team upgrades. Until those systems run, each term
// leaves the rating as it is (see docs/stand-ins.md).
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_TEAM;

// Changes the running value in place for the side's difficulty level.
void AI_AdjustAttributeForDifficulty(float* value, int32_t attribute, int32_t computer, float level);
// The effect term of a side's game record (and of its opponent's) on the player.
float AI_GetTeamEffectTerm(const AI_TEAM* team, const AI_PLAYER* player, int32_t attribute, bool opponent);
float AI_GetRhythmTerm(const AI_PLAYER* player, int32_t attribute, float value);
float AI_GetBadgeTerm(const AI_PLAYER* player, int32_t attribute, float value);
// Rating points a team's purchased upgrades add (attribute 26 only).
float AI_GetTeamUpgradeBonus(const AI_TEAM* team, int32_t attribute);
