#include "basketball/ai/teamai_defense.h"

#include <cstring>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/double_team.h"
#include "basketball/ai/mvs_qbl_state.h"

namespace {

constexpr uint64_t kTeamDefenseHelpBit = 1ull << 61;

struct TEAMAI_DEFENSE_SIDE {
    TEAM_DEFENSE_SLOT slots[TEAMAI_DEFENSE_ENTRIES];
    TEAM_HELP_ENTRY help[TEAMAI_DEFENSE_ENTRIES];
    int32_t guard_mode;
    int32_t directive_answers[2];
    int32_t show_word;
    int32_t hedge_word;
};

TEAMAI_DEFENSE_SIDE g_team_defense_sides[2];
int32_t g_team_defense_pressure = 1;

TEAMAI_DEFENSE_SIDE* TeamDefenseSideOf(const AI_TEAM* team) {
    if (team == nullptr) return nullptr;
    for (int32_t side = 0; side < 2; ++side)
        if (AI_GetTeam(side) == team) return &g_team_defense_sides[side];
    return nullptr;
}

}  // namespace

int32_t TeamAi_GetSlotEntryIndex(int32_t position_slot) {
    if (position_slot <= 1) return 0;
    if (position_slot > TEAMAI_DEFENSE_ENTRIES) return TEAMAI_DEFENSE_ENTRIES - 1;
    return position_slot - 1;
}

TEAM_DEFENSE_SLOT* TeamAi_GetDefenseSlot(const AI_TEAM* team, int32_t position_slot) {
    TEAMAI_DEFENSE_SIDE* side = TeamDefenseSideOf(team);
    return side ? &side->slots[TeamAi_GetSlotEntryIndex(position_slot)] : nullptr;
}

TEAM_HELP_ENTRY* TeamAi_GetHelpEntry(const AI_TEAM* team, int32_t position_slot) {
    TEAMAI_DEFENSE_SIDE* side = TeamDefenseSideOf(team);
    return side ? &side->help[TeamAi_GetSlotEntryIndex(position_slot)] : nullptr;
}

int32_t TeamAi_GetActorPositionSlot(const AI_ACTOR* actor) {
    const AI_QBL_ACTOR* qbl = actor ? const_cast<AI_ACTOR*>(actor)->AsQblActor() : nullptr;
    AI_PLAYER* player = qbl ? const_cast<AI_QBL_ACTOR*>(qbl)->AsPlayer() : nullptr;
    return player ? player->position_slot : 0;
}

void TeamAi_SetHelpAssignment(int32_t kind, AI_QBL_ACTOR* defender, AI_ACTOR* target) {
    if (defender == nullptr || !AI_IsActorOnDefense(defender)) return;
    TEAM_HELP_ENTRY* entry = TeamAi_GetHelpEntry(defender->team, TeamAi_GetActorPositionSlot(defender));
    if (entry == nullptr) return;
    entry->kind = kind;
    entry->target = target;
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(defender)) motion->qbl_flags |= kTeamDefenseHelpBit;
}

int32_t TeamAi_GetGuardMode(const AI_TEAM* team, const AI_ACTOR* target) {
    (void)target;
    TEAMAI_DEFENSE_SIDE* side = TeamDefenseSideOf(team);
    return side ? side->guard_mode : 0;
}

void TeamAi_SetGuardMode(const AI_TEAM* team, int32_t mode) {
    if (TEAMAI_DEFENSE_SIDE* side = TeamDefenseSideOf(team)) side->guard_mode = mode;
}

int32_t TeamAi_GetDirectiveHedgeAnswer(const AI_TEAM* team, int32_t directive, const AI_ACTOR* target) {
    (void)target;
    TEAMAI_DEFENSE_SIDE* side = TeamDefenseSideOf(team);
    return side && directive >= 0 && directive < 2 ? side->directive_answers[directive] : 0;
}

void TeamAi_SetDirectiveHedgeAnswer(const AI_TEAM* team, int32_t directive, int32_t answer) {
    TEAMAI_DEFENSE_SIDE* side = TeamDefenseSideOf(team);
    if (side && directive >= 0 && directive < 2) side->directive_answers[directive] = answer;
}

int32_t* TeamAi_GetShowWord(const AI_TEAM* team) {
    TEAMAI_DEFENSE_SIDE* side = TeamDefenseSideOf(team);
    return side ? &side->show_word : nullptr;
}

int32_t TeamAi_GetHedgeWord(const AI_TEAM* team) {
    TEAMAI_DEFENSE_SIDE* side = TeamDefenseSideOf(team);
    return side ? side->hedge_word : 0;
}

void TeamAi_SetHedgeWord(const AI_TEAM* team, int32_t word) {
    if (TEAMAI_DEFENSE_SIDE* side = TeamDefenseSideOf(team)) side->hedge_word = word;
}

int32_t AI_GetDefensivePressureLevel(const AI_ACTOR* defender, const AI_ACTOR* attacker) {
    (void)defender;
    return attacker ? g_team_defense_pressure : 1;
}

void AI_SetDefensivePressureLevel(int32_t level) { g_team_defense_pressure = level; }

void TeamAi_ResetDefenseTables() {
    std::memset(static_cast<void*>(g_team_defense_sides), 0, sizeof(g_team_defense_sides));
    g_team_defense_pressure = 1;
    DoubleTeam_ResetAll();
}
