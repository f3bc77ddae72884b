#include "basketball/ai/defense_reads.h"

#include <cmath>
#include <cstdint>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/matchups.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr int32_t kReadsSides = 2;
constexpr int32_t kReadsSlots = 6;

// Primary and alternative neighbours of each zone spot type, by direction.
constexpr int32_t kZonePrimary[10][4] = {{0, 0, 0, 0}, {0, 4, 9, 2}, {0, 3, 1, 0}, {2, 0, 5, 0}, {1, 5, 7, 2},
                                         {4, 0, 6, 3}, {7, 0, 8, 5}, {1, 6, 9, 4}, {9, 0, 0, 6}, {0, 8, 0, 1}};
constexpr int32_t kZoneAlternative[10][4] = {{0, 0, 0, 0}, {0, 7, 0, 0}, {0, 4, 1, 0}, {4, 0, 4, 0}, {0, 3, 0, 3},
                                             {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 8, 8, 0}, {7, 0, 0, 7}, {0, 7, 0, 1}};

struct READS_ZONE_ENTRY {
    const AI_ACTOR* actor = nullptr;
    int32_t spot = 0;
};

READS_ZONE_ENTRY g_reads_zone_spots[kReadsSides * kReadsSlots * 2];
int32_t g_reads_lean_sign = -1;
int32_t g_reads_last_lean = 1;
float g_reads_stop_ball_budget = 0.0f;

float ReadsDirection() { return static_cast<float>(AI_GetOffenseDirection()); }

int32_t ReadsSignedAngle(uint32_t a, uint32_t b) { return AI_AngleDifference(a, b); }

uint32_t ReadsHeadingToBasket(const AI_ACTOR* actor) {
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    return AI_HeadingOf(basket.x - actor->position.x, basket.z - actor->position.z);
}

bool ReadsInAttackedPaint(const AI_ACTOR* actor) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return std::abs(actor->position.x) <= court->LaneHalfWidth && ReadsDirection() * actor->position.z >= court->FreeThrowLineZ;
}

READS_ZONE_ENTRY* ReadsZoneEntry(const AI_ACTOR* actor, bool create) {
    for (READS_ZONE_ENTRY& entry : g_reads_zone_spots)
        if (entry.actor == actor) return &entry;
    if (!create) return nullptr;
    for (READS_ZONE_ENTRY& entry : g_reads_zone_spots)
        if (!entry.actor) return &(entry.actor = actor, entry);
    return nullptr;
}

bool ReadsIsShotState(int32_t type) { return type == 21 || type == 22 || type == 37; }

}  // namespace

int32_t Def_GetZoneNeighbour(int32_t spot_type, int32_t direction, bool alternative) {
    if (spot_type < 0 || spot_type > 9 || direction < 0 || direction > 3) return 0;
    return alternative ? kZoneAlternative[spot_type][direction] : kZonePrimary[spot_type][direction];
}

int32_t Def_GetZoneSpot(const AI_ACTOR* actor) {
    const READS_ZONE_ENTRY* entry = ReadsZoneEntry(actor, false);
    return entry ? entry->spot : 0;
}

void Def_SetZoneSpot(const AI_ACTOR* actor, int32_t spot) {
    if (READS_ZONE_ENTRY* entry = actor ? ReadsZoneEntry(actor, true) : nullptr) entry->spot = spot;
}

void Def_ResetZoneState() {
    for (READS_ZONE_ENTRY& entry : g_reads_zone_spots) entry = READS_ZONE_ENTRY{};
    g_reads_lean_sign = -1;
    g_reads_last_lean = 1;
    g_reads_stop_ball_budget = 0.0f;
}

float Def_GetSpeedTowardBasket(const AI_ACTOR* actor, float* sideways) {
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    const float dx = basket.x - actor->position.x, dz = basket.z - actor->position.z;
    const float length = std::hypot(dx, dz);
    const KZVECTOR4& v = actor->velocity;
    float s = length > 0.0f ? (v.x * dx + v.z * dz) / length : 0.0f;
    s = std::max(s, ReadsDirection() * v.z);
    if (sideways) *sideways = std::sqrt(std::max(0.0f, v.x * v.x + v.z * v.z - s * s));
    return s;
}

bool Def_IsBasketThreat(AI_ACTOR* attacker) {
    if (!attacker) return false;
    if (Guard_FloorDistance(attacker->position, Guard_GetAttackedBasket()) > 609.6f) return false;
    if (attacker == AI_GetBallPossessorPlayer()) return true;
    float sideways = 0.0f;
    const float toward = Def_GetSpeedTowardBasket(attacker, &sideways);
    return toward > sideways && toward > 213.36f;
}

bool Def_NeedsHelp(AI_ACTOR* attacker, const AI_TEAM* team, AI_ACTOR*) {
    if (!attacker || !team) return false;
    if (Guard_GetStateType(attacker) == 42) return true;
    return Def_GetSpeedTowardBasket(attacker, nullptr) > 213.36f;
}

bool Def_CanReleaseHelp(AI_ACTOR* helper) {
    if (!helper) return false;
    if (!AI_GetGameBallHandler()) return true;
    const AI_ACTOR* man = AI_GetMatchupOpponent(helper);
    if (!man || ReadsInAttackedPaint(man)) return false;
    return Guard_FloorDistance(man->position, helper->position) <= 304.8f && Def_GetSpeedTowardBasket(man, nullptr) < 0.0f;
}

uint32_t Def_ChooseZoneShift(AI_ACTOR* defender, AI_ACTOR* attacker, bool keep, uint32_t free_spots) {
    if (!defender || !attacker) return free_spots;
    const int32_t type = Def_GetZoneSpot(defender);
    int32_t candidates[4] = {};
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t primary = Def_GetZoneNeighbour(type, i, false);
        const int32_t alternative = Def_GetZoneNeighbour(type, i, true);
        candidates[i] = (primary && (free_spots >> primary & 1u)) ? primary
                        : (alternative && (free_spots >> alternative & 1u)) ? alternative
                                                                             : 0;
    }
    const float lateral = (attacker->position.x - defender->position.x) * static_cast<float>(g_reads_lean_sign);
    const float depth = (attacker->position.z - defender->position.z) * ReadsDirection();
    // Directions: 0 away from the basket, 1 toward it, 2 weak side, 3 ball side.
    const int32_t depth_dir = depth > 0.0f ? 1 : 0;
    const int32_t lateral_dir = lateral > 0.0f ? 3 : 2;
    const bool lateral_dominant = std::abs(lateral) > std::abs(depth);
    const int32_t toward = lateral_dominant ? lateral_dir : depth_dir;
    const int32_t other_axis = lateral_dominant ? depth_dir : lateral_dir;
    const int32_t opposite = toward ^ 1;
    int32_t taken = 0;
    if (candidates[toward]) {
        taken = candidates[toward];
        Def_SetZoneSpot(attacker, taken);
    } else if (!keep && candidates[other_axis]) {
        taken = candidates[other_axis];
        Def_SetZoneSpot(defender, taken);
    } else if (candidates[opposite]) {
        taken = candidates[opposite];
        Def_SetZoneSpot(attacker, taken);
    }
    return taken ? free_spots & ~(1u << taken) : free_spots;
}

uint32_t Def_GetFacingForHelp(AI_ACTOR* defender) {
    if (Guard_GetSpeedLevel(defender) <= 2) return defender->direction & 0xffffu;
    return ReadsHeadingToBasket(defender);
}

int32_t Def_GetZoneLean(AI_ACTOR* defender) {
    const int32_t d = AI_GetOffenseDirection();
    const int32_t s = g_reads_lean_sign;
    const int32_t held = d * s >= 0 ? g_reads_last_lean : !g_reads_last_lean;
    const int32_t c = held == 1 ? -1820 : 1820;
    const int32_t off = ReadsSignedAngle(Def_GetFacingForHelp(defender) + static_cast<uint32_t>(c), ReadsHeadingToBasket(defender));
    g_reads_last_lean = d * s * off <= 0 ? 1 : 0;
    return g_reads_last_lean;
}

int32_t Def_GetZoneLeanSign() { return g_reads_lean_sign; }
void Def_SetZoneLeanSign(int32_t sign) { g_reads_lean_sign = sign < 0 ? -1 : 1; }

bool Def_IsFacingAwayFromBasket(const AI_ACTOR* defender, const AI_ACTOR* a, const AI_ACTOR* b) {
    if (!defender || a == b || defender == b) return false;
    return std::abs(ReadsSignedAngle(defender->direction, ReadsHeadingToBasket(defender))) > 10923;
}

bool Def_IsScoreThreat(AI_ACTOR* attacker) {
    if (!attacker) return false;
    if (ReadsIsShotState(Guard_GetStateType(attacker))) return true;
    if (Guard_GetSpeedLevel(attacker) <= 3) return false;
    if (std::abs(ReadsSignedAngle(attacker->direction, ReadsHeadingToBasket(attacker))) > 10923) return false;
    return Def_GetSpeedTowardBasket(attacker, nullptr) > 152.4f;
}

bool Def_ShouldStopBall(AI_ACTOR* attacker) {
    return attacker && g_reads_stop_ball_budget > -0.1f && Def_IsScoreThreat(attacker);
}

float Def_GetStopBallBudget() { return g_reads_stop_ball_budget; }
void Def_SetStopBallBudget(float budget) { g_reads_stop_ball_budget = budget; }
