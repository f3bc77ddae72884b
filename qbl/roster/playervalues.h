// What a player produces, as numbers the franchise and team logic compare:
// the value of a stat line, of a season (also projected one game ahead), of
// his defence, of a stretch of games, and of a whole career.
#pragma once

#include <cstdint>

#include "qbl/roster/gamedate.h"

struct PLAYERDATA;
struct TEAMDATA;

// a..f stat amounts, g the player's games, h the team's, l the fewest games
// that count, m a scale.
float Stat_ComputeGameValue(int a, int b, int c, int d, int e, int f, int g, int h, float l, float m);
// 1 or more: scales a short season's figures up to a full one.
float Season_GetGameScale(float x);
float Player_ComputeSeasonValue(const PLAYERDATA* player, int scope, int flag, float share);
float Player_ComputeProjectedSeasonValue(const TEAMDATA* team, const PLAYERDATA* player, int games, int s60, int s14,
                                         int s15, int s19, int16_t s16, int s17);
int Player_ComputeDefenseValue(const PLAYERDATA* player);
int Player_ComputeAverageGameValue(const PLAYERDATA* player, const TEAMDATA* team, GAMEDATE from, GAMEDATE to);
float Player_ComputeLegacyScore(const PLAYERDATA* player, int rating_flag);
