// Foul events: the motion states and the team AI decide that contact is a
// foul; the event records it, counts the team foul, gives the official's
// signal, chooses free throws or an inbound and schedules the restart.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;

// The two players in either order; after_release 0 when the foul came
// before the ball left the hand.
void EVT_ShootingFoul(AI_QBL_ACTOR* a, AI_QBL_ACTOR* b, int32_t detail, int32_t after_release);
void EVT_ChargingFoul(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* charger);
void EVT_DefensiveOffballFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled);
// 1 when the pick was called.
int32_t EVT_IllegalPick(AI_QBL_ACTOR* screener, AI_QBL_ACTOR* fouled);
// A coach or a player; null does nothing.
void EVT_TechnicalFoul(AI_QBL_ACTOR* object, int32_t detail);
void EVT_PlayerTechnicalFoul(AI_QBL_ACTOR* player, int32_t detail);
void EVT_CoachTechnicalFoul(AI_QBL_ACTOR* coach, int32_t detail);

// A player's game counters of technical, flagrant-1 and flagrant-2 fouls:
// slot 0 the game total, slots 1-5 the periods (later periods in slot 5).
enum PLAYER_FOUL_COUNTER : int32_t {
    PLAYER_FOUL_TECHNICAL,
    PLAYER_FOUL_FLAGRANT1,
    PLAYER_FOUL_FLAGRANT2,
};
int32_t PlayerStats_GetFoulCount(const AI_QBL_ACTOR* player, PLAYER_FOUL_COUNTER counter, int32_t slot);
void PlayerStats_CountTechnicalFoul(AI_QBL_ACTOR* player);
void PlayerStats_CountFlagrant1Foul(AI_QBL_ACTOR* player);
bool Player_IsEjected(const AI_QBL_ACTOR* player);
// The game's ejection rules (both on unless the game's set-up says otherwise).
void Fouls_SetEjectionRules(int32_t technical, int32_t flagrant);
// Clears every player's counters and ejections (a new game).
void Fouls_ResetGame();

void EVT_BlockingFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled, int32_t detail);
void EVT_ReachingFoul(AI_QBL_ACTOR* fouled, AI_QBL_ACTOR* fouler);
void EVT_IntentionalFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled, int32_t detail);
void EVT_OverTheBackFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled);
void EVT_CollisionFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled);
void EVT_ContactFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled);
void EVT_Flagrant1Foul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled, int32_t detail);
