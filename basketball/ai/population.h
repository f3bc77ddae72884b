// Binding the spawned players to the two teams and their roster records,
// moving players between the court and the bench, and the re-seat of a
// small lineup by height.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_QBL_ACTOR;
class AI_TEAM;
struct PLAYERDATA;

// Home starters and bench, then away starters and bench, taken from the
// player pool in id order; each bound to the next roster player of its team.
void AI_AssignTeams(int32_t home_starters, int32_t home_bench, int32_t away_starters, int32_t away_bench);
void AI_PlacePlayersForStart(int32_t home_starters, int32_t home_bench, int32_t away_starters, int32_t away_bench);
void AI_PutPlayerOnCourt(AI_PLAYER* player, PLAYERDATA* record);
void AI_PutPlayerOnBench(AI_PLAYER* player, PLAYERDATA* record);
// Binds the record to the player; a player already bound to it takes the
// player's old record in exchange.
void AI_BindRosterRecord(AI_PLAYER* player, PLAYERDATA* record);
// Slots 1.. by ascending height (position weight on a tie) for a team of at
// most five players; nothing for a larger or missing team.
void AI_ReseatLineupByHeight(AI_TEAM* team);

// The event record of a restored team set-up; kind 1 asks to reconcile a
// player whose role disagrees with the group he stands in.
struct AI_SWAP_EVENT {
    int32_t kind;
};

// A court player standing among the bench players trades with the first
// bench player in the team's court list; a bench player standing among the
// court players trades with the first court player there. Both keep their
// roles (kind, slot); the controllers change hands. Without a partner the
// player takes the other role. Only kind-1 events and players with a team.
void AI_SwapOnCourtAndBench(AI_PLAYER* player, const AI_SWAP_EVENT* event);

// Player state flags set here.
constexpr uint32_t AIPLAYER_STATE_ON_COURT = 1u << 2;
constexpr uint32_t AIPLAYER_STATE_ON_BENCH = 1u << 6;
