// The least of the off-ball movers' neighbour services: spacing spots are
// what a test sets (none), the freelance phase runs unless a test stops it,
// spots keep their depth, no drill runs, band speeds are the wished speeds,
// the styled move and a multi-player animation's start are recorded, and the
// misalignment counts positions only.
#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/bhv_worldstart.h"
#include "basketball/ai/offball_services.h"
#include "common/ai/ai_calltrace.h"

namespace {

struct OFFBALL_SPACING_ENTRY {
    KZVECTOR4 spot{0, 0, 0, 1};
    int32_t rank = 0;
};

OFFBALL_SPACING_ENTRY g_offball_spacing[5];
bool g_offball_freelance_start = true;

}  // namespace

bool Freelance_GetSpacingSpot(const AI_QBL_ACTOR* actor, KZVECTOR4* spot, int32_t* rank) {
    const AI_PLAYER* player = actor ? const_cast<AI_QBL_ACTOR*>(actor)->AsPlayer() : nullptr;
    if (!player) return false;
    const OFFBALL_SPACING_ENTRY& entry = g_offball_spacing[std::clamp(player->position_slot - 1, 0, 4)];
    if (entry.rank == 0) return false;
    *spot = entry.spot;
    *rank = entry.rank;
    return true;
}

void Freelance_SetSpacingSpotForTest(int32_t position_slot, const KZVECTOR4& spot, int32_t rank) {
    OFFBALL_SPACING_ENTRY& entry = g_offball_spacing[std::clamp(position_slot - 1, 0, 4)];
    entry.spot = spot;
    entry.rank = rank;
}

void Freelance_ClearSpacingSpotsForTest() {
    for (OFFBALL_SPACING_ENTRY& entry : g_offball_spacing) entry = OFFBALL_SPACING_ENTRY{};
}

bool AI_IsFreelanceStart(const AI_TEAM* team) { return (void)team, g_offball_freelance_start; }
void AI_SetFreelanceStartForTest(bool on) { g_offball_freelance_start = on; }
void AI_LimitSpotToDefenderDepth(const AI_QBL_ACTOR* actor, KZVECTOR4* spot) { (void)actor, (void)spot; }
bool Training_IsSituationRunning(int32_t kind) { return (void)kind, false; }
float Mvs_AdjustSpeedToBand(AI_QBL_ACTOR* actor, float speed) { return (void)actor, speed; }

void Freelance_RequestStyledMove(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t style) {
    (void)actor, (void)point;
    AiTrace_Record("Freelance_RequestStyledMove", static_cast<float>(style));
}

float Anm_GetMultiActorMisalignment(const OFFBALLPLAY_TABLE* table) {
    // Positions only: the facing error belongs to the animation records.
    float total = 0.0f;
    int32_t off = 0;
    for (int32_t i = 0; i < table->count; ++i) {
        const AI_QBL_ACTOR* actor = table->actors[i];
        if (!actor) continue;
        const float error = std::hypot(actor->position.x - table->entries[i].spot.x,
                                       actor->position.z - table->entries[i].spot.z);
        if (error <= 24.384f) continue;
        total += error;
        ++off;
    }
    return off ? total / static_cast<float>(off) : 0.0f;
}

void Anm_StartMultiActorAnimation(const OFFBALLPLAY_TABLE* table, int32_t kind, int32_t argument) {
    (void)table, (void)argument;
    AiTrace_Record("Anm_StartMultiActorAnimation", static_cast<float>(kind));
}
