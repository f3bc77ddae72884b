// The clock, foul and time-out rules of the game in progress, read from the
// game-flow state and the teams' game records: time left, the shot clock and
// its expiry, team fouls and fouls to give, time-outs, attack directions and
// the game-state tests every behaviour asks.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_TEAM;
struct AI_TEAM_GAME_RECORD;

constexpr float GAMECLOCK_MINIMUM_STOP_TIME = 0.105f;

float GameClock_GetShotClockLength();
int GameRules_GetLongShotValue();
int GameRules_GetFreeThrowValue();
// The period clock (0 once stopped for good) plus the regulation periods
// still to come.
float GameClock_GetRegulationTimeLeft();
void GameClock_GetPeriodAndTimeLeft(int32_t* period, float* time_left);
bool GameClock_IsShotClockOn();
// Seconds of an overtime period for the game's regulation period length.
float GameClock_GetOvertimeLength();
float GameClock_GetMinimumStopTime();
// Pauses the period clock; a stopped clock always shows a positive time.
void GameClock_StopPeriodClock();
void GameClock_ResumePeriodClock();
// Resets the shot clock to the short reset when it shows less.
void GameClock_ResetShotClockShort();

// Once per frame: holds an expired shot clock at 0, settles a close call
// late in a close game and fires the violation once no shot is in the air.
void GameFlow_ExpireShotClock();
// A new game starts with no expiry pending.
void GameFlow_ClearShotClockExpiry();
bool GameFlow_IsCloseLateGame();
// 1 when the shot in the air left the hand between the two offsets around
// the moment of expiry, 0 when not (or the ball is in the net), 2 when no
// shot is in the air.
int32_t GameFlow_WasShotReleasedInTime(float overrun, float low, float high);
void GameFlow_SetCloseCallWordA(int32_t value);
int32_t GameFlow_GetCloseCallWordA();
void GameFlow_SetCloseCallWordB(int32_t value);
int32_t GameFlow_GetCloseCallWordB();

// Fills both teams' game records: time-outs by the rules variant, attack
// directions (home -1, away +1; practice and half-court rules change them).
void GameFlow_InitTeamRecords();
// The attack direction a side starts a game with (0 home, 1 away).
int32_t GameFlow_GetInitialAttackDirection(int32_t side);
void GameFlow_CountTeamFoul(const AI_ACTOR* actor, int32_t counts);
bool TeamGame_IsInPenalty(const AI_TEAM* team);
int32_t TeamGame_GetFoulsToGive(const AI_TEAM* team);
bool TeamGame_HasFoulToGive(const AI_TEAM* team);
// Full plus short time-outs; flag 1 leaves out the short ones, 2 the full ones.
int32_t TeamGame_GetTimeoutsLeft(const AI_TEAM_GAME_RECORD* record, int32_t flags);

// Game-state tests.
bool GameType_IsNotInState3Or4();
bool GameType_IsStateOutsidePlay();
bool GameFlow_IsBallInPlay();
bool GameFlow_IsInboundCaught();
