// What the simulation asks of the game flow: the game clock's period and
// time, the attack direction of the team on offense and the score. Each
// answer reads the game-flow state; before the first game-flow reset the
// state is cleared, so the period is 0, no time is left and nobody attacks
// (direction 0).
#pragma once

#include "kzlibrary/math/kzmath_types.h"

int GameClock_GetPeriod();
// Seconds of a regulation period.
float GameClock_GetPeriodLength();
// The period clock, 0 once it has stopped for good.
float GameClock_GetPeriodTimeLeft();
// The attack direction of the team on offense: +1 or -1; without an offense
// team of the game, the direction last set (0 until one is).
int AI_GetOffenseDirection();
// Sets the attack direction of the team on offense (any negative value
// attacks toward -z), kept too for play without an offense team.
void AI_SetOffenseDirection(int direction);
// The side's (0 home, 1 away) points minus the other side's.
int GameStats_GetScoreMargin(int team);
// Points of the home and the away team: their team blocks' game points
// (0 without a block).
int GameStats_GetHomeScore();
int GameStats_GetAwayScore();
// The world clock's last frame step, 0 without a world.
float AI_GetWorldClockLastStep();

// Whether a floor point lies in the lane of the basket the offense attacks,
// the lane enlarged by the margin on every side.
bool Court_IsPointInOffensePaint(const KZVECTOR4& point, float margin);

// A test aid: puts a moment of a game into the game-flow state in one call.
struct GAMEFLOW_FACTS {
    int Period;            // 1-4 regulation, 5 and above overtime
    float PeriodLength;    // seconds
    float PeriodTimeLeft;  // seconds
    int OffenseDirection;  // +1 or -1 along z
    int ScoreMargin[2];    // home and away: own points minus the opponent's
    float LastStep;        // the world clock's last frame step, seconds
};

// Writes the period, its length and clock, the offense direction and the
// world clock's step into the game-flow state. A margin that is not level
// is made by the home team block's score adjustment (registering blocks of
// the aid's own when the game has none); a level margin leaves a game's own
// blocks alone.
void GameFlow_SetFacts(const GAMEFLOW_FACTS& facts);
// Sets the facts of a game's first moment (period 1 of 720 s, full time
// left, offense toward +z, level score, 1/60 s step) and drops the aid's
// own team blocks.
void GameFlow_ResetFacts();
