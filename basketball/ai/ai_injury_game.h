// Injuries during a played game: the one injury event the world runs at a
// time, the questions the game asks before hurting a player (may he be hurt
// now, how many injuries may his team take, what was he doing), the roll at
// a risky moment, the record of an injury on the player's actor, and the
// timed return of a player taken off for evaluation.
#pragma once

#include <cstdint>

#include "basketball/ai/ai_qbl_actor.h"

class AI_PLAYER;
class AI_TEAM;
struct PLAYERDATA;

constexpr int32_t AI_INJURY_EVALUATION_OFF = 2;
constexpr int32_t AI_INJURY_EVALUATION_CLEARED = 3;
constexpr int32_t AI_INJURY_EVALUATION_OUT = 4;
constexpr int32_t INJURY_GAME_TYPE_COUNT = 23;

class AI_INJURY_GAME_DATA : public AI_OBJECT {
    KZ_CLASS("AI_INJURY_GAME_DATA", AI_OBJECT)

    int32_t active = 0;
    AI_QBL_ACTOR* injured_actor = nullptr;
    PLAYERDATA* injured_player = nullptr;
    int32_t event_value = 0;
    int32_t saved_game_state = 0;
};

// A reaction the injury event can play: per side an animation name hash and
// its resolved resource, the body part it hurts, a variant and a weight.
struct AI_INJURY_REACTION {
    uint32_t animation[2];
    const void* resource[2];
    int32_t bodyPart;
    int32_t variant;
    float weight;
    int32_t word;
};
constexpr int32_t AI_INJURY_REACTION_COUNT = 24;
// Rows 1-23 (row 0 is empty).
const AI_INJURY_REACTION* AI_GetInjuryReaction(int32_t row);

void AI_CreateInjuryGameData();
void AI_DestroyInjuryGameData();
AI_INJURY_GAME_DATA* AI_GetInjuryGameData();
bool AI_IsInjuryEventActive();
AI_QBL_ACTOR* AI_GetInjuredActor();
PLAYERDATA* AI_GetInjuredPlayer();
int32_t AI_GetInjuryEventValue();

// Starts the injury stoppage: the game state is saved and becomes 16, and the
// injury is recorded in the game's history.
void AI_BeginInjuryStoppage();

// In-game injuries of the side (home 0, away 1) in the current game.
int32_t AI_GetTeamInjuryCount(int32_t side);
void AI_ResetTeamInjuryCounts();

// Moves every player taken off for evaluation whose return time has come
// back (cleared, or out when his record says he is not available).
void AI_UpdateInjuryReturns(float elapsed_game_time);
void AI_UpdatePlayerInjuryReturn(AI_PLAYER* player, float elapsed_game_time);

bool AI_CanActorBeInjured(AI_PLAYER* player);
int32_t AI_GetInjurySituationClass(const AI_ACTOR* actor);
int32_t AI_GetMaxGameInjuries(const AI_TEAM* team);

// The roll at a risky moment (injury types here are the 23 body parts).
float Injury_GetDurability(AI_PLAYER* player, int32_t type, int32_t side);
float Injury_GetChance(AI_PLAYER* player, float base_rate, int32_t type, int32_t side);
int32_t Injury_Roll(int32_t* out_type, AI_PLAYER* player);
// Writes the player's roster injury onto his actor and counts it; the type, or 0.
int32_t Injury_RecordOnActor(AI_PLAYER* player, PLAYERDATA* record);
// Durability of a roster player per body part (x 100, within 25-99) for the
// season's injury simulation: an unsided part's value, then the two sides.
struct INJURY_DURABILITY_RECORD {
    int32_t values[INJURY_GAME_TYPE_COUNT][3];
};
void Injury_BuildDurabilityRecord(INJURY_DURABILITY_RECORD* record, AI_PLAYER* player);

// Whether a roster player may play: his availability (Player_GetAvailability
// of the roster) is anything but out.
bool Player_CanPlay(const PLAYERDATA* record, int32_t day_offset);
