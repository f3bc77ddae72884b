// What the game services ask of a court player during a game: his roster
// record, his team, his ratings, his fouls and his current motion state.
// The player actors come later; until then these answer from facts that a
// test or a caller registers per actor, and neutrally (null, -1, 0) for an
// actor without facts.
#pragma once

#include <cstdint>

class AI_ACTOR;
struct PLAYERDATA;

constexpr int AI_PLAYER_ATTRIBUTE_COUNT = 137;
constexpr int AI_MAX_FACT_ACTORS = 32;

struct AI_PLAYER_FACTS {
    AI_ACTOR* Actor;
    PLAYERDATA* Player;
    int32_t Team;  // 0 or 1
    int32_t Fouls;
    int32_t StateType;
    float DunkTendency;  // 0..1
    // Ratings 25..99 by attribute; 0 where unset.
    float Attributes[AI_PLAYER_ATTRIBUTE_COUNT];
};

PLAYERDATA* AI_GetActorPlayerData(const AI_ACTOR* actor);
// 0 or 1; -1 for an actor without a team.
int AI_GetActorTeamIndex(const AI_ACTOR* actor);
// A registered actor's rating (25..99) of the attribute; -1 when the actor has
// no facts, so that the player's own in-game attribute answers.
float AiPlayerFacts_GetRating(const AI_ACTOR* actor, int attribute);
int Mvs_GetStateType(const AI_ACTOR* actor);
// The game total of the player's personal fouls.
int Player_GetFouls(const PLAYERDATA* player);
// Whether the team's coaching settings let its players dunk on the move.
bool AiTeam_AllowsDunks(int team);
// Court players in registration order.
int AI_GetCourtPlayerCount();
AI_ACTOR* AI_GetCourtPlayer(int index);

// Registers (or replaces) an actor's facts; ignored beyond the capacity.
void AiPlayerFacts_Set(const AI_PLAYER_FACTS& facts);
AI_PLAYER_FACTS AiPlayerFacts_Make(AI_ACTOR* actor, PLAYERDATA* player, int team);
void AiPlayerFacts_SetTeamDunks(int team, bool allowed);
void AiPlayerFacts_Clear();
const AI_PLAYER_FACTS* AiPlayerFacts_Find(const AI_ACTOR* actor);
