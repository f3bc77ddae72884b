#include "basketball/ai/hur_shooting_services.h"

namespace {

uint32_t g_hur_shot_variant = 0;

struct HUR_ASSIGNMENT_ENTRY {
    const AI_PLAYER* player;
    int32_t assignment;
};
constexpr int32_t kHurAssignmentSlots = 16;
HUR_ASSIGNMENT_ENTRY g_hur_assignments[kHurAssignmentSlots] = {};

}  // namespace

uint32_t Mvs_GetShotVariant(const AI_ACTOR* actor) { return (void)actor, g_hur_shot_variant; }
void Mvs_SetShotVariantForTests(uint32_t variant) { g_hur_shot_variant = variant; }

int32_t TeamAi_GetPlayAssignment(const AI_PLAYER* player) {
    for (const HUR_ASSIGNMENT_ENTRY& entry : g_hur_assignments)
        if (player && entry.player == player) return entry.assignment;
    return -1;
}

void TeamAi_SetPlayAssignmentForTests(const AI_PLAYER* player, int32_t assignment) {
    for (HUR_ASSIGNMENT_ENTRY& entry : g_hur_assignments) {
        if (entry.player == player || !entry.player) {
            entry = {player, assignment};
            return;
        }
    }
}

void TeamAi_ClearPlayAssignmentsForTests() {
    for (HUR_ASSIGNMENT_ENTRY& entry : g_hur_assignments) entry = {};
}

uint32_t TeamAi_GetPlayerFlags(const AI_PLAYER* player) { return (void)player, 0u; }
