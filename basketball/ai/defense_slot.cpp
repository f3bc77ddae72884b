#include "basketball/ai/defense_slot.h"

#include <cstdlib>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/animation_actor.h"
#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/double_team.h"
#include "basketball/ai/matchups.h"
#include "basketball/gameflow/gameflow_state.h"
#include "common/settings/gamesettings.h"

namespace {

DEFENSE_SLOT_STATE g_defense_slots[DEFENSE_SLOT_RECORDS]{};
DEFENSE_SLOT_EXTRA g_defense_slot_extras[DEFENSE_SLOT_RECORDS]{};
DEFENSE_ASSIGNMENT g_defense_assignments[2][DEFENSE_SLOT_RECORDS]{};

constexpr float kSlotKeptLimit = 304.8f;
constexpr int32_t kSlotKeptCone = 8192;
constexpr float kSlotNewLimit = 213.36f;
constexpr int32_t kSlotNewCone = 7282;
constexpr int32_t kSlotBallHeading = 12743;
constexpr int32_t kSlotOffBallHeading = 24576;
constexpr float kSlotDecayRate = 5.0f;

int32_t SlotIndexOf(const AI_ACTOR* actor) {
    AI_PLAYER* player = actor ? const_cast<AI_QBL_ACTOR*>(static_cast<const AI_QBL_ACTOR*>(actor))->AsPlayer() : nullptr;
    return Coach_GetSlotEntry(player ? player->position_slot : 0);
}

// The game's difficulty as a level 0..4.
int32_t SlotDifficultyLevel() {
    const float level = GameSettings_GetDifficulty() * 4.0f + 0.5f;
    return level < 0.0f ? 0 : (level > 4.0f ? 4 : static_cast<int32_t>(level));
}

}  // namespace

DEFENSE_SLOT_STATE* DefenseSlot_GetState(int32_t position_slot) {
    return &g_defense_slots[Coach_GetSlotEntry(position_slot)];
}
DEFENSE_SLOT_EXTRA* DefenseSlot_GetExtra(int32_t position_slot) {
    return &g_defense_slot_extras[Coach_GetSlotEntry(position_slot)];
}

void DefenseSlot_ClearAll(AI_ACTOR* reference) {
    for (DEFENSE_SLOT_STATE& slot : g_defense_slots) slot = DEFENSE_SLOT_STATE{reference, 0.0f, 0, 0.0f, 0.0f, 0, 0};
    for (DEFENSE_SLOT_EXTRA& extra : g_defense_slot_extras) extra = DEFENSE_SLOT_EXTRA{};
}

bool DefenseSlot_IsInPosition(AI_ACTOR* defender, AI_ACTOR* attacker) {
    if (!defender || !attacker) return false;
    const DEFENSE_SLOT_STATE& slot = g_defense_slots[SlotIndexOf(defender)];
    const bool kept = slot.in_position_time > 0.0f;
    const float limit = kept ? kSlotKeptLimit : kSlotNewLimit;
    const int32_t cone = kept ? kSlotKeptCone : kSlotNewCone;
    // At the higher difficulty levels every defender counts as in position.
    if (0.25f * static_cast<float>(SlotDifficultyLevel()) > 0.25f) return true;
    const bool facing = slot.forced_position != 0 || AI_IsInConeToBasket(defender, attacker, cone);
    const bool close = Actor_GetDistanceTo(defender, attacker->position) < limit;
    const int32_t heading_off = std::abs(static_cast<int16_t>(static_cast<uint16_t>(
        (static_cast<uint32_t>(AnimActor_GetBoneHeading(defender)) - Actor_GetHeadingTo(defender, attacker->position)) &
        0xffffu)));
    const bool handler = attacker == AI_GetGameBallHandler();
    const bool heading = heading_off < (handler ? kSlotBallHeading : kSlotOffBallHeading);
    return facing && close && heading;
}

void DefenseSlot_UpdatePositionTimers(AI_TEAM* team, float frame_time) {
    for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate) {
        DEFENSE_SLOT_STATE& slot = g_defense_slots[SlotIndexOf(p)];
        if (DefenseSlot_IsInPosition(p, AI_GetMatchupOpponent(p))) {
            slot.in_position_time += frame_time;
        } else {
            slot.in_position_time -= kSlotDecayRate * frame_time;
            if (slot.in_position_time < 0.0f) slot.in_position_time = 0.0f;
        }
    }
}

float DefenseSlot_GetPositionScore(AI_ACTOR* defender, AI_ACTOR* attacker) {
    if (!defender) return 0.0f;
    if (attacker && AI_GetMatchupOpponent(defender) == attacker) return g_defense_slots[SlotIndexOf(defender)].in_position_time;
    return DefenseSlot_IsInPosition(defender, attacker) ? 0.25f : 0.0f;
}

DEFENSE_ASSIGNMENT* DefenseSlot_GetAssignment(const AI_TEAM* team, int32_t position_slot) {
    if (!team) return nullptr;
    return &g_defense_assignments[team->away ? 1 : 0][Coach_GetSlotEntry(position_slot)];
}

void DefenseSlot_SetAssignment(int32_t kind, AI_QBL_ACTOR* defender, AI_ACTOR* target) {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    if (!defender || !flow || !flow->defense || defender->team != flow->defense) return;
    AI_PLAYER* player = defender->AsPlayer();
    DEFENSE_ASSIGNMENT* assignment = DefenseSlot_GetAssignment(defender->team, player ? player->position_slot : 0);
    assignment->target = target;
    assignment->kind = kind;
    assignment->reread = 1;
}

bool DefenseSlot_IsAssignmentRereadRequested(const AI_QBL_ACTOR* defender) {
    AI_PLAYER* player = defender ? const_cast<AI_QBL_ACTOR*>(defender)->AsPlayer() : nullptr;
    const DEFENSE_ASSIGNMENT* assignment = player ? DefenseSlot_GetAssignment(player->team, player->position_slot) : nullptr;
    return assignment && assignment->reread != 0;
}

void DefenseSlot_ClearAssignments() {
    for (auto& side : g_defense_assignments)
        for (DEFENSE_ASSIGNMENT& assignment : side) assignment = DEFENSE_ASSIGNMENT{};
}

void Defense_ClearSlotStates() {
    DefenseSlot_ClearAll(nullptr);
    DefenseSlot_ClearAssignments();
    DoubleTeam_ResetAll();
}
