#include "basketball/ai/offense_play_services.h"

#include <cmath>

#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"

namespace {

constexpr int32_t kOffenseServiceSlots = 16;

struct OFFENSE_SERVICE_ACTOR {
    const AI_QBL_ACTOR* actor;
    bool screening;
    KZVECTOR4 screen_position;
    uint32_t screen_facing;
    bool free_moving;
    int32_t step_stage;
};

OFFENSE_SERVICE_ACTOR g_offense_actors[kOffenseServiceSlots] = {};
float g_offense_tendencies[3] = {1.0f, 1.0f, 1.0f};
AI_QBL_ACTOR* g_offense_runner_player = nullptr;

OFFENSE_SERVICE_ACTOR* OffenseServiceFind(const AI_QBL_ACTOR* actor, bool create) {
    if (actor == nullptr) return nullptr;
    OFFENSE_SERVICE_ACTOR* free_slot = nullptr;
    for (OFFENSE_SERVICE_ACTOR& entry : g_offense_actors) {
        if (entry.actor == actor) return &entry;
        if (entry.actor == nullptr && free_slot == nullptr) free_slot = &entry;
    }
    if (!create || free_slot == nullptr) return nullptr;
    *free_slot = OFFENSE_SERVICE_ACTOR{actor, false, {0, 0, 0, 1}, 0, false, -1};
    return free_slot;
}

}  // namespace

void Freelance_ReactToCue(AI_QBL_ACTOR* actor, const KZVECTOR4& point) {
    (void)actor;
    AiTrace_Record("Freelance_ReactToCue", point.x, point.z);
}

bool Mvs_GetScreenPosition(const AI_QBL_ACTOR* actor, KZVECTOR4* position, uint32_t* facing) {
    const OFFENSE_SERVICE_ACTOR* entry = OffenseServiceFind(actor, false);
    if (entry == nullptr || !entry->screening) return false;
    if (position) *position = entry->screen_position;
    if (facing) *facing = entry->screen_facing;
    return true;
}

void Mvs_SetScreenPosition(const AI_QBL_ACTOR* actor, const KZVECTOR4* position, uint32_t facing) {
    OFFENSE_SERVICE_ACTOR* entry = OffenseServiceFind(actor, true);
    if (entry == nullptr) return;
    entry->screening = position != nullptr;
    if (position) entry->screen_position = *position;
    entry->screen_facing = facing & 0xFFFFu;
}

bool Mvs_IsFreeMovingOrScreening(const AI_QBL_ACTOR* actor, int32_t flag) {
    (void)flag;
    const OFFENSE_SERVICE_ACTOR* entry = OffenseServiceFind(actor, false);
    return entry && entry->free_moving;
}

void Mvs_SetFreeMovingOrScreening(const AI_QBL_ACTOR* actor, bool on) {
    if (OFFENSE_SERVICE_ACTOR* entry = OffenseServiceFind(actor, true)) entry->free_moving = on;
}

void Mvs_ReleaseFromScreen(AI_QBL_ACTOR* actor) { (void)actor, AiTrace_Record("Mvs_ReleaseFromScreen"); }
bool Player_IsPerimeterShooter(const AI_QBL_ACTOR* actor) { return (void)actor, false; }

bool Offense_IsCornerThreeSpot(const KZVECTOR4& spot) {
    // A corner spot: beyond the corner-three width and within the straight
    // part of the arc near the baseline.
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return std::fabs(spot.x) > 670.56f && std::fabs(spot.z) > court->HalfLength - 426.72f;
}

float AI_GetShootingRange(const AI_QBL_ACTOR* actor) { return actor ? 579.12f : 0.0f; }

void Player_GetScreenTendencies(const AI_QBL_ACTOR* actor, float weights[3]) {
    (void)actor;
    for (int32_t i = 0; i < 3; ++i) weights[i] = g_offense_tendencies[i];
}

void Player_SetScreenTendencies(const float weights[3]) {
    for (int32_t i = 0; i < 3; ++i) g_offense_tendencies[i] = weights[i];
}

bool AI_IsScriptedMatchupActive() { return false; }
AI_ACTOR* AI_GetScriptedMatchup(const AI_ACTOR* actor) { return (void)actor, nullptr; }
void PlayRunner_ReleaseActor(AI_QBL_ACTOR* player) { (void)player, AiTrace_Record("PlayRunner_ReleaseActor"); }

int32_t PlayRunner_GetStepStage(const AI_QBL_ACTOR* actor) {
    const OFFENSE_SERVICE_ACTOR* entry = OffenseServiceFind(actor, false);
    return entry ? entry->step_stage : -1;
}

void PlayRunner_SetStepStage(const AI_QBL_ACTOR* actor, int32_t stage) {
    if (OFFENSE_SERVICE_ACTOR* entry = OffenseServiceFind(actor, true)) entry->step_stage = stage;
}

AI_QBL_ACTOR* PlayRunner_GetCurrentPlayer() { return g_offense_runner_player; }
void PlayRunner_SetCurrentPlayer(AI_QBL_ACTOR* player) { g_offense_runner_player = player; }

float Coach_GetPositionFactor(const AI_QBL_ACTOR* actor) { return (void)actor, 1.0f; }

void OffensePlayServices_Reset() {
    for (OFFENSE_SERVICE_ACTOR& entry : g_offense_actors) entry = OFFENSE_SERVICE_ACTOR{};
    for (float& weight : g_offense_tendencies) weight = 1.0f;
    g_offense_runner_player = nullptr;
}
