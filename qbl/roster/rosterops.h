// Small operations on roster records that many parts of the game call: the
// draft pick records of the next drafts, packed style fields of a player
// reached by index, index maps and factors of the rating code, the game
// plan's emphasis list and a team's minutes per game.
#pragma once

#include <cstdint>

#include "qbl/roster/rosterrecords.h"

// One draft pick (the roster's draft pick table). Bits 0-9 of the word are
// the pick number (round = n / 30, pick in round = n % 30), bits 10-12 the
// draft year, bits 13 and 14 two flags that travel with a copied pick.
struct DRAFTPICKDATA {
    TEAMDATA* Owner;
    TEAMDATA* Issuer;
    PLAYERDATA* Player;
    uint32_t Word;
    uint32_t Padding;
};
static_assert(sizeof(DRAFTPICKDATA) == 32);

constexpr int DRAFT_PICKS_PER_ROUND = 30;
constexpr int DRAFT_PICKS_PER_YEAR = 60;
constexpr int DRAFT_YEARS = 6;
// Open picks are counted over the next four drafts only.
constexpr int DRAFT_OPEN_PICK_YEARS = 4;

DRAFTPICKDATA* Roster_GetDraftPick(int i, int year);
DRAFTPICKDATA* Roster_GetDraftPickByRound(int round, int pick, int year);
DRAFTPICKDATA* Roster_FindIssuedDraftPick(const TEAMDATA* team, int round, int year);
bool DraftPick_HasPlayer(const DRAFTPICKDATA* pick);
int DraftPick_GetNumber(const DRAFTPICKDATA* pick);
void DraftPick_SetNumber(DRAFTPICKDATA* pick, int number);
int DraftPick_GetRound(const DRAFTPICKDATA* pick);
int DraftPick_GetPickInRound(const DRAFTPICKDATA* pick);
int DraftPick_GetRoundNumber(const DRAFTPICKDATA* pick);
int DraftPick_GetPickNumber(const DRAFTPICKDATA* pick);
void DraftPick_CopyFrom(const DRAFTPICKDATA* source, DRAFTPICKDATA* destination);
void DraftPick_Reset(DRAFTPICKDATA* pick);
int Team_CountOpenDraftPicks(const TEAMDATA* team);
DRAFTPICKDATA* Team_GetOpenDraftPick(const TEAMDATA* team, int n);

// Style families H, I and J: 5-, 6- and 7-bit fields of the style words.
constexpr int STYLE_FAMILY_H_COUNT = 4;
constexpr int STYLE_FAMILY_I_COUNT = 4;
constexpr int STYLE_FAMILY_J_COUNT = 4;
int Player_GetStyleH(const PLAYERDATA* player, int index);
void Player_SetStyleH(PLAYERDATA* player, int index, int value);
int Player_GetStyleI(const PLAYERDATA* player, int index);
void Player_SetStyleI(PLAYERDATA* player, int index, int value);
int Player_GetStyleJ(const PLAYERDATA* player, int index);
void Player_SetStyleJ(PLAYERDATA* player, int index, int value);
// Family-B values 68..74 are never offered to a player.
bool StyleB_IsExcludedValue(int value);

void Player_ResetPreviousTeams(PLAYERDATA* player);

int Attribute_MapX(int index);
int Attribute_MapY(int index);
bool Attribute_IsMapXPrimary(int index);
int Position_GetHudIndex(int index);
float Rating_GetAdjustmentFactor(int kind, float a, int flag);
float Rating_GetWeightedPowerSum(float f0, float f1, float f2, float x);
bool Franchise_IsListedKind(int kind);

// The game plan's emphasis list: positions 1..21, each one measure, each
// measure in a group.
constexpr int GAMEPLAN_POSITIONS = 21;
int GamePlan_GetMeasureGroup(int measure);
int GamePlan_FindNextInGroup(int position, int group);
int GamePlan_FindPreviousInGroup(int position, int group);

float Team_GetMinutesPerGame(const TEAMDATA* team);
float Team_GetLastSeasonMinutesPerGame(const TEAMDATA* team);
