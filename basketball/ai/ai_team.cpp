#include "basketball/ai/ai_team.h"

#include "basketball/ai/ai_player.h"
#include "common/ai/ai_report.h"

namespace {
AI_TEAM* g_teams[2] = {};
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
    for (AI_TEAM*& team : g_teams) {
        delete team;
        team = nullptr;
    }
}
