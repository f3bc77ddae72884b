#include "basketball/ai/ai_team.h"

#include "basketball/ai/ai_player.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/gameflow/gameflow_state.h"
#include "common/ai/ai_report.h"
#include "qbl/gamemodes/sidesettings.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>

namespace {

AI_TEAM* g_teams[2] = {};

constexpr int32_t kHalfCourtModeKind = 12;

struct HALF_COURT_BONUS {
    int32_t attributes[13];
    float points[5];  // by mode count 1..5
};

// Attributes not listed get nothing; -1 ends a row's attribute list.
constexpr HALF_COURT_BONUS kHalfCourtBonus[] = {
    {{0, 5, 6, 7, 8, 9, 10, 19, 25, 30, 31, 32, 35}, {5, 5, 5, 5, 5}},
    {{29, -1}, {8, 8, 8, 8, 8}},
    {{1, 12, 21, 23, 33, 34, 37, 68, -1}, {10, 10, 10, 10, 10}},
    {{13, 14, 15, 39, -1}, {20, 20, 20, 20, 20}},
    {{59, 60, 61, 62, 64, 86, -1}, {25, 20, 15, 10, 5}},
    {{75, 78, -1}, {-15, -8, -6, -4, -2}},
    {{76, 79, -1}, {-30, -20, -15, -10, -5}},
};

float HalfCourtBonus(int32_t attribute, int32_t n) {
    for (const HALF_COURT_BONUS& row : kHalfCourtBonus) {
        for (int32_t listed : row.attributes) {
            if (listed == -1) break;
            if (listed == attribute) return row.points[n - 1];
        }
    }
    return 0.0f;
}

}  // namespace

AI_TEAM::~AI_TEAM() {
    for (int32_t group = 3; group >= 0; --group) {
        AI_PLAYER* player = player_lists[group];
        while (player) {
            AI_PLAYER* next = player->next_teammate;
            player->next_teammate = nullptr;
            player->team = nullptr;
            player = next;
        }
        player_lists[group] = nullptr;
    }
}

void AiTeam_AppendPlayer(AI_TEAM* team, int32_t group, AI_PLAYER* player) {
    player->next_teammate = nullptr;
    AI_PLAYER** link = &team->player_lists[group];
    while (*link) link = &(*link)->next_teammate;
    *link = player;
}

void AI_UnlinkPlayerFromSlotList(AI_TEAM* team, int32_t group, AI_PLAYER* player) {
    for (AI_PLAYER** link = &team->player_lists[group]; *link; link = &(*link)->next_teammate) {
        if (*link != player) continue;
        *link = player->next_teammate;
        player->next_teammate = nullptr;
        return;
    }
}

AI_PLAYER* AiTeam_GetPlayerAtSlot(AI_TEAM* team, int32_t slot) {
    if (!team || static_cast<uint32_t>(slot) >= static_cast<uint32_t>(AITEAM_SLOT_COUNT)) return nullptr;
    return team->slots[slot];
}

AI_PLAYER* AiTeam_GetNextSlotPlayer(AI_PLAYER* player) {
    if (!player || !player->team) return nullptr;
    const int32_t slot = player->position_slot;
    if (slot < 0 || slot > 4) return nullptr;
    return player->team->slots[slot + 1];
}

int32_t AiTeam_GetAttackDirection(const AI_TEAM* team) {
    return team && team->game_record ? team->game_record->attack_direction : 1;
}

AI_TEAM* AI_GetTeam(int32_t side) { return side == 0 || side == 1 ? g_teams[side] : nullptr; }

bool AI_CreateTeams() {
    for (AI_TEAM*& team : g_teams) {
        if (team) continue;
        team = AI_New<AI_TEAM>();
        if (!team) {
            AI_Report(u"A team could not be made: the AI heap has no room");
            AI_DestroyTeams();
            return false;
        }
    }
    return true;
}

void AI_DestroyTeams() {
    // The matchup records name this game's players; the next game must not
    // read them.
    AiTeam_ResetAiRecords();
    for (AI_TEAM*& team : g_teams) {
        // The game flow must not keep naming a team that is gone.
        GameFlow_ForgetTeam(team);
        delete team;
        team = nullptr;
    }
}

AI_PLAYER* AiTeam_GetSlotEntry(AI_TEAM* team, int32_t slot) { return AiTeam_GetPlayerAtSlot(team, slot); }

int32_t AiTeam_GetGameRecordTotal(int32_t side) {
    const AI_TEAM* team = AI_GetTeam(side);
    if (!team || !team->game_record) return 0;
    return team->game_record->counts[0] + team->game_record->counts[1];
}

float AI_GetHalfCourtModeValue(const AI_TEAM* team, int32_t attribute, float x) {
    const bool situation = Situation_IsRunning();
    if (GameMode_GetModeKind() != kHalfCourtModeKind || situation) {
        if (attribute == 30 && situation) return x > 35.0f ? 15.0f : -std::trunc(x);
        return 0.0f;
    }
    const int32_t n = std::clamp(team ? team->mode_count : 1, 1, 5);
    return HalfCourtBonus(attribute, n);
}
