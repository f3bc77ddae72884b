#include "basketball/ai/coach_team_record.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"

namespace {

COACH_TEAM_RECORD g_coach_team_records[2];

bool CoachIsListedIn(const COACH_TEAM_RECORD* record, const AI_QBL_ACTOR* player) {
    for (AI_QBL_ACTOR* listed : record->listed)
        if (listed && listed == player) return true;
    return false;
}

}  // namespace

COACH_TEAM_RECORD* Coach_GetSideRecord(int32_t side) {
    return side == 0 || side == 1 ? &g_coach_team_records[side] : nullptr;
}

COACH_TEAM_RECORD* Coach_GetTeamRecord(const AI_TEAM* team) {
    return team ? Coach_GetSideRecord(team->away ? 1 : 0) : nullptr;
}

void Coach_InitTeamRecord(COACH_TEAM_RECORD* record) {
    if (record) *record = COACH_TEAM_RECORD{};
}

int32_t Coach_GetSlotEntry(int32_t position_slot) {
    const int32_t entry = position_slot - 1;
    return entry < 0 ? 0 : (entry > 4 ? 4 : entry);
}

bool Coach_SetListedPlayer(COACH_TEAM_RECORD* record, int32_t slot, AI_QBL_ACTOR* player) {
    if (!record || slot < 1 || slot > COACH_LISTED_SLOTS || !player) return false;
    if (record->listed[slot - 1] || CoachIsListedIn(record, player)) return false;
    record->listed[slot - 1] = player;
    ++record->listed_count;
    return true;
}

bool Coach_ClearListedPlayer(COACH_TEAM_RECORD* record, int32_t slot) {
    if (!record || slot < 1 || slot > COACH_LISTED_SLOTS || !record->listed[slot - 1]) return false;
    record->listed[slot - 1] = nullptr;
    --record->listed_count;
    return true;
}

void Coach_ClearListedPlayers(COACH_TEAM_RECORD* record) {
    if (!record) return;
    for (AI_QBL_ACTOR*& listed : record->listed) listed = nullptr;
    record->listed_count = 0;
    record->list_value = 0;
}

bool Coach_ClearListedPlayersIfArmed(COACH_TEAM_RECORD* record) {
    if (!record || !record->list_armed) return false;
    Coach_ClearListedPlayers(record);
    return true;
}

void Coach_SetListValue(COACH_TEAM_RECORD* record, int32_t value) {
    if (record) record->list_value = value;
}

int32_t Coach_GetListValue(const COACH_TEAM_RECORD* record) { return record ? record->list_value : 0; }

bool AiTeam_IsPlayerListed(const AI_QBL_ACTOR* player) {
    const COACH_TEAM_RECORD* record = player ? Coach_GetTeamRecord(player->team) : nullptr;
    return record && CoachIsListedIn(record, player);
}

bool AiTeam_IsEitherListChanged() {
    return g_coach_team_records[0].list_changed != 0 || g_coach_team_records[1].list_changed != 0;
}

int32_t Lineup_CompareKeys(const LINEUP_ENTRY* a, const LINEUP_ENTRY* b) {
    if (!a || !b || !a->player || !b->player) return 0;
    if (b->key < a->key) return 1;
    if (a->key < b->key) return -1;
    return 0;
}

void Lineup_ForEachPermutation(int32_t* values, int32_t count, int32_t depth, void* context,
                               LINEUP_CALLBACK callback) {
    if (depth >= count) {
        callback(values, count, context);
        return;
    }
    for (int32_t i = depth; i < count; ++i) {
        int32_t swap = values[depth];
        values[depth] = values[i];
        values[i] = swap;
        Lineup_ForEachPermutation(values, count, depth + 1, context, callback);
        swap = values[depth];
        values[depth] = values[i];
        values[i] = swap;
    }
}

void Lineup_ForEachSelection(int32_t* values, int32_t count, int32_t depth, int32_t first, int32_t last,
                             void* context, LINEUP_CALLBACK callback) {
    if (depth >= count) {
        Lineup_ForEachPermutation(values, count, 0, context, callback);
        return;
    }
    for (int32_t number = first; number <= last; ++number) {
        values[depth] = number;
        Lineup_ForEachSelection(values, count, depth + 1, number + 1, last, context, callback);
    }
}
