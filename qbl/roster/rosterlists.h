// Roster lists, slots and modes: player lists of up to 1000 entries (list 0
// the free agents), the created-player and import slots, teams by kind and
// the league order, the string pool's regions and the changed-string list,
// player templates, the statistics read mode, the context counter and the
// block the roster save carries after its header.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "qbl/roster/rosterrecords.h"

constexpr int PLAYER_SLOT_ROSTER = 0;
constexpr int PLAYER_SLOT_CREATED = 1;
constexpr int PLAYER_SLOT_IMPORT = 2;
constexpr int PLAYER_TEMPLATES_PER_VARIANT = 45;
constexpr int PLAYER_TEMPLATES_PER_POSITION = 9;
constexpr int ROSTER_CONTEXT_DEPTH = 8;

// One list.
int PlayerList_GetCount(const FREEAGENTDATA* list);
PLAYERDATA* PlayerList_GetEntry(const FREEAGENTDATA* list, int index);
int PlayerList_CountAtPosition(const FREEAGENTDATA* list, int position);
PLAYERDATA* PlayerList_GetNthAtPosition(const FREEAGENTDATA* list, int n, int position);
// 1 when the player is in the list afterwards; 0 for a full or missing list.
int PlayerList_Add(FREEAGENTDATA* list, PLAYERDATA* player);
int PlayerList_RemoveAt(FREEAGENTDATA* list, int index);
int PlayerList_Remove(FREEAGENTDATA* list, const PLAYERDATA* player);

// The free-agent list of the bound roster.
int Roster_GetPlayerListCount();
PLAYERDATA* Roster_GetPlayerListEntry(int index);
int Roster_CountFreeAgentsAtPosition(int position);
PLAYERDATA* Roster_GetFreeAgentAtPosition(int n, int position);
int Roster_AddFreeAgent(PLAYERDATA* player);
int Roster_RemoveFreeAgent(const PLAYERDATA* player);
int Roster_RemoveFreeAgentAt(int index);

// Player slots.
int Roster_CountCreatedPlayers();
PLAYERDATA* Roster_GetCreatedPlayer(int n);
int Roster_CountFreeCreatedPlayerSlots();
PLAYERDATA* Roster_FindFreeCreatedPlayerSlot();
int Roster_CountFreeImportSlots();
PLAYERDATA* Roster_FindFreeImportSlot();

// Resets a free created-player slot to a new created player: cleared record
// (slot, names, head and body records, ids kept), random names, college and
// birthday, the created player's fixed defaults and rating 41 at 90.
void Player_ResetToCreatedDefaults(PLAYERDATA* player);
// The player creator's test of a college it may offer.
bool College_IsUsable(const COLLEGEDATA* college);

// Teams by kind and the league order.
TEAMDATA* Roster_GetTeamOfKind(int kind, int n);
int Roster_CountPopulatedTeamsOfKind(int kind);
TEAMDATA* Roster_GetPopulatedTeamOfKind(int kind, int n);
int Team_GetPopulatedKindIndex(const TEAMDATA* team);
TEAMDATA* Roster_FindFreeCustomTeamSlot();
// Gives a custom-team slot its default names, arena names and coach names,
// and empties its roster.
void Team_ResetCustomTeamSlot(TEAMDATA* team);
// A custom team's arena names: the first two formatted from the custom arena
// pattern with the team name (at most formatted_chars - 1 characters), the
// third the city; the arena's first word is cleared.
void Arena_WriteCustomNames(STADIUMDATA* arena, const kzwchar* team_name, const kzwchar* city, int formatted_chars);
int Roster_CountTeamsOfKind(int kind);
TEAMDATA* Roster_GetNthTeamOfKind(int kind, int n);
// -1 for a record that is not one of the roster's teams.
int Team_GetLeagueIndex(const TEAMDATA* team);
TEAMDATA* Team_GetNextLeagueTeam(const TEAMDATA* team);
TEAMDATA* Team_GetPreviousLeagueTeam(const TEAMDATA* team);

// Strings.
uint32_t Roster_GetStringPoolFree();
kzwchar* Roster_GetSecondStringRegion();
kzwchar* Roster_GetStringAreaEnd();
kzwchar* Roster_GetFirstNameTextEnd();
void Roster_UnregisterDirtyString(const void* text);
// Writes a text into a record's text: in place when the present text has
// room, else into a pooled copy of the capacity, else cut to the present
// text's length. Nothing for a null field or text.
void Roster_StoreText(kzwchar** field, const kzwchar* text, int capacity);

// Templates: 4 variants x 5 positions x 9 player types.
int Roster_GetTemplateIndex(int variant, int position, int type);
PLAYERDATA* Roster_GetPlayerTemplate(int variant, const PLAYERDATA* player);

// Statistics read mode: 0 regular season, 1 playoffs.
void Roster_SetPlayoffStatsMode(int mode);
int Roster_GetPlayoffStatsMode();
int Roster_PushRegularStatsMode();
int Roster_PushPlayoffStatsMode();
int Roster_RestoreStatsMode();
void Roster_PushStatsModeForGame();
void Roster_PushStatsModeForFranchisePlayoffs();
// Both values back to 0 (the player free-list rebuild).
void Roster_ResetStatsMode();

// Context counter.
void Roster_PushContext(uint32_t value);
int Roster_PopContext();
void Roster_ClearContext();
void Roster_ResetContext();
int Roster_GetContextDepth();

// The roster save's block after the header: a bit stream of the payload
// size (32 bits) and the payload, which is empty. Returns the bytes written.
int Roster_WriteSaveBlock(uint8_t* address);

int Year_ToOffset1950(int year);
int Year_FromOffset1950(int offset);
