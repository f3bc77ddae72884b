// What the simulation asks of the game flow: the game clock's period and
// time, the attack direction of the team on offense and the score. The game
// flow comes later; until then these answer from a record that a test
// fills (period 1 of a 12-minute game, full time left, offense toward +z,
// level score by default).
#pragma once

#include "kzlibrary/math/kzmath_types.h"

struct GAMEFLOW_FACTS {
    int Period;            // 1-4 regulation, 5 and above overtime
    float PeriodLength;    // seconds
    float PeriodTimeLeft;  // seconds
    int OffenseDirection;  // +1 or -1 along z
    int ScoreMargin[2];    // team 0 and team 1: own points minus the opponent's
    float LastStep;        // the world clock's last frame step, seconds
};

int GameClock_GetPeriod();
float GameClock_GetPeriodLength();
float GameClock_GetPeriodTimeLeft();
int AI_GetOffenseDirection();
// Sets the attack direction alone (any negative value attacks toward -z).
void AI_SetOffenseDirection(int direction);
int GameStats_GetScoreMargin(int team);
// Points of the home and the away team: their team blocks' game points
// (0 without a block).
int GameStats_GetHomeScore();
int GameStats_GetAwayScore();
float AI_GetWorldClockLastStep();

// Whether a floor point lies in the lane of the basket the offense attacks,
// the lane enlarged by the margin on every side.
bool Court_IsPointInOffensePaint(const KZVECTOR4& point, float margin);

void GameFlow_SetFacts(const GAMEFLOW_FACTS& facts);
void GameFlow_ResetFacts();
