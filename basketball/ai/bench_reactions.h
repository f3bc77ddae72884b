// The benches' reactions to game events: an event sent to a team makes
// every player of it, on the court and on the bench, look up his reaction
// in a fixed table and start a short one-shot after a small staggered
// delay; the weights of the reactions started make the team's reaction
// level (0 dejected, 1 calm, 2 excited).
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_TEAM;

constexpr int32_t BENCH_REACTION_COLUMNS = 4;
constexpr int32_t BENCH_STAGGER_COUNT = 11;

// The team's reaction level 0..2, stored for the home or away side.
int32_t Bench_ReactTeam(AI_TEAM* team, int32_t event, int32_t argument);
void Bench_React(AI_QBL_ACTOR* actor, int32_t event, int32_t argument);
bool Bench_CanReact(AI_QBL_ACTOR* actor);
void Bench_ReturnToSeat(AI_QBL_ACTOR* actor);

int32_t Bench_GetTeamReactionLevel(int32_t side);
// While the lock is set nobody reacts.
void Bench_SetReactionLock(int32_t lock);
// The stagger counter and the dispatch's summed weight start again.
void Bench_ResetReactionState();
int32_t Bench_GetStaggerCounter();
// The delay factor x the next stagger entry (the counter advances).
float Bench_NextStaggerDelay(float factor);
// The clip each reaction id plays (0 for an id without one).
uint32_t Bench_GetReactionClip(int32_t reaction_id);
