// The roster's post-load processing: after a whole roster was loaded and
// bound, the derived state (id indexes, free lists, team rosters, history
// indexes, the set-up's default teams) is rebuilt before anything reads it.
#pragma once

#include <cstdint>

constexpr int ROSTER_POSTLOAD_STEPS = 20;
constexpr int ROSTER_DEFAULT_HOME_TEAM_ID = 25;
constexpr int ROSTER_DEFAULT_AWAY_TEAM_ID = 10;

// full 0: only the steps that run after every load (14-20).
void Roster_OnLoaded(int32_t full);
// The save manager's hook for a loaded roster save; reads nothing of data.
void Roster_ApplySaveData(const void* data, int32_t full);
// The set-up's default teams, remembered teams and arena, and the caches
// that hold set-up state (steps 16-19).
void Roster_ResetGameSetupTeams();

// Told the number (1-20) of each step before it runs; for diagnostics and
// tests. Null removes it.
using ROSTER_POSTLOAD_OBSERVER = void (*)(int step);
void Roster_SetPostLoadObserver(ROSTER_POSTLOAD_OBSERVER observer);

// The steps that other roster Parts own and that run here in order.
void Roster_RefreshPlayersAfterLoad();
void Roster_RefreshTeamsAfterLoad();
void Roster_BuildTeamRosters();
void Roster_SetUpDraftClassPlayers();
void Roster_BuildPlayerRankingLists(int force);
void College_BuildConferenceLists();
void DraftPicks_FillMissing();
void Roster_FindFirstFreeHallOfFameEntry();
void History_RebuildIndex();
