// What a full game world does with the rosters when it starts and while it
// runs: binding the roster players of both game teams to the player actors,
// each player's rotation values, the per-actor attribute cache and the
// cursor that invalidates one actor's cache per frame, the default matchups
// and the defence reset of a game, the opening possession, and the actors'
// share of the AI snapshot.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_TEAM;
class AI_SNAPSHOT_STREAM;
struct PLAYERDATA;

// The world's actor table the cache cursor walks.
constexpr int32_t AI_ACTOR_TABLE_SIZE = 40;

// Default matchups of the team against its opponent: under game rule 10
// everyone takes the opponent in his own position slot, otherwise the
// roster order of the matchup pairing decides.
void Team_SetDefaultMatchups(AI_TEAM* team);
// Current matchups := default ones, the matchup counters cleared.
void Team_CopyDefaultMatchups(AI_TEAM* team);
// The team defence of a new game: help graph, both AI records, default
// matchups, slot states, every team-AI state entered and left once on the
// home team, then the current matchups.
void Team_ResetDefenceForGame();
// Stages the opening possession: restart spot of the start type, game state
// 8 and the resets of the presentation around it.
void Game_SetUpOpeningPossession();
// The pending game-start word the first restart reads and clears.
bool Game_IsOpeningPending();
void Game_ClearOpeningPending();

// Binds the roster players of both game teams to the teams' actors, court
// list first, then the bench; sets the fatigue time scale from the quarter
// length.
void AI_BindRosters();
// Binds one roster player to an actor (swapping actors when the player
// already had another one) and gives him his rotation values.
void AI_BindPlayerRecord(PLAYERDATA* player, AI_PLAYER* actor);
// Runs every attribute updater on an actor that has a roster player.
void AI_RefreshAttributeCache(AI_PLAYER* actor);
// Invalidates the cached attributes of the actor at the cursor (recomputing
// them at once in an online lockstep game) and moves the cursor on.
void AI_CycleAttributeCache();
int32_t AI_GetAttributeCacheCursor();

// Rebuilds the world's actor table from the active and inactive lists.
void AI_RefreshActorTables();
AI_PLAYER* AI_GetActorTableEntry(int32_t index);

// The time scale of the energy update: 1.0 for quarters of 6 minutes or
// less, 0.5 from 12 minutes on, linear between.
float AI_GetFatigueTimeScale();
float AI_ComputeFatigueTimeScale(float quarter_seconds);
// The rotation value a player starts a game with, before its random term:
// clamp(0.6 + (m - 0.3) x 0.75, 0.6, 0.9) for minutes fraction m, then the
// roster-slot term (+0.07 below slot 7, else -0.05 per slot above 6). Not
// clamped after the slot term.
float AI_GetBaseRotationValue(int32_t minutes, int32_t roster_slot);
// Per-team counts of in-game injuries, cleared at binding.
int32_t AI_GetGameInjuryCount(int32_t side);
void AI_AddGameInjury(int32_t side);

// The actors' share of the AI snapshot: player reference, rhythm, position
// slot, the in-game block and the actor kind; reading puts each actor back
// on the court or the bench of his team.
void Actor_WriteSnapshot(AI_PLAYER* actor, AI_SNAPSHOT_STREAM* stream);
void Actors_WriteSnapshot(AI_SNAPSHOT_STREAM* stream);
