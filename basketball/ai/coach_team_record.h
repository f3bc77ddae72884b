// Each team's coaching record as the behaviours, the team AI and the late-
// game strategy share it: the tendencies from the coaching settings, the
// possession word, the listed players, the late-game strategy references
// and the change tracking that commentary reads.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_TEAM;
struct LATEGAME_OFFENSE_STRATEGY;
struct LATEGAME_DEFENSE_STRATEGY;

constexpr int32_t COACH_TENDENCY_COUNT = 19;
constexpr int32_t COACH_LISTED_SLOTS = 5;

struct COACH_TEAM_RECORD {
    uint32_t flags = 0;
    uint64_t active_mask = 0;
    uint64_t changed_mask = 0;
    // Tendency 0 is the pace, 4 the clock strategy.
    float tendencies[COACH_TENDENCY_COUNT] = {};
    int32_t possession_word = 0;
    AI_QBL_ACTOR* key_player = nullptr;
    int32_t mode_word = 0;
    int32_t state_counter = 0;
    const LATEGAME_OFFENSE_STRATEGY* late_game_offense = nullptr;
    const LATEGAME_DEFENSE_STRATEGY* late_game_defense = nullptr;
    int32_t list_changed = 0;
    // Listed players by slot 1-5 (index 0-4) and how many are listed.
    AI_QBL_ACTOR* listed[COACH_LISTED_SLOTS] = {};
    int32_t listed_count = 0;
    int32_t list_armed = 0;
    // Seconds of live play summed by game flow.
    float play_time = 0.0f;
    int32_t list_value = 0;
    // Set once a late-game control script has run its course.
    int32_t script_done = 0;
};

// The record of team 0 (home) or 1 (away), by the team's side; null
// without a team.
COACH_TEAM_RECORD* Coach_GetTeamRecord(const AI_TEAM* team);
COACH_TEAM_RECORD* Coach_GetSideRecord(int32_t side);
// Zero-fills the record and resets what a new game starts from.
void Coach_InitTeamRecord(COACH_TEAM_RECORD* record);

// Per-slot tables take clamp(slot - 1, 0, 4): slots 0 and 1 share entry 0.
int32_t Coach_GetSlotEntry(int32_t position_slot);

// Refused (false) when the slot (1-5) is taken or the player is listed in
// another slot already.
bool Coach_SetListedPlayer(COACH_TEAM_RECORD* record, int32_t slot, AI_QBL_ACTOR* player);
bool Coach_ClearListedPlayer(COACH_TEAM_RECORD* record, int32_t slot);
void Coach_ClearListedPlayers(COACH_TEAM_RECORD* record);
bool Coach_ClearListedPlayersIfArmed(COACH_TEAM_RECORD* record);
void Coach_SetListValue(COACH_TEAM_RECORD* record, int32_t value);
int32_t Coach_GetListValue(const COACH_TEAM_RECORD* record);
bool AiTeam_IsPlayerListed(const AI_QBL_ACTOR* player);
bool AiTeam_IsEitherListChanged();

// Line-up keys sort descending: 1 when b's key is below a's, -1 the other
// way, 0 when equal or either is missing.
struct LINEUP_ENTRY {
    AI_QBL_ACTOR* player;
    int32_t key;
};
int32_t Lineup_CompareKeys(const LINEUP_ENTRY* a, const LINEUP_ENTRY* b);
using LINEUP_CALLBACK = void (*)(const int32_t* values, int32_t count, void* context);
// Calls back with every ordering of values[depth..count), restoring the
// order afterwards.
void Lineup_ForEachPermutation(int32_t* values, int32_t count, int32_t depth, void* context,
                               LINEUP_CALLBACK callback);
// Every strictly increasing choice of `count` numbers from first..last, each
// in every ordering. `values` holds at least `count` entries.
void Lineup_ForEachSelection(int32_t* values, int32_t count, int32_t depth, int32_t first, int32_t last,
                             void* context, LINEUP_CALLBACK callback);
