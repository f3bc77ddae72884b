// What the formation moves ask of the game flow and the team AI: whether a
// player is kept out of team moves, and whether the offense's team AI lets
// formation moves choose their speed.
#pragma once

class AI_PLAYER;
class AI_TEAM;

bool Formation_IsPlayerExcluded(const AI_PLAYER* player);
bool TeamAi_AllowsFormationSpeed(const AI_TEAM* team);
