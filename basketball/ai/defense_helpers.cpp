#include "basketball/ai/defense_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/player_queries.h"
#include "basketball/ai/rangemap.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

DEFENSE_TEAM_BLOCK g_defense{};

constexpr float kDegreesTo16 = 65536.0f / 360.0f;
constexpr float k16ToDegrees = 360.0f / 65536.0f;

// Degrees as a 16-bit angle, rounded half away from zero.
int32_t DefenseAngleOfDegrees(float degrees) { return static_cast<int32_t>(std::round(degrees * kDegreesTo16)); }

int32_t DefenseSlot(int32_t slot) { return std::clamp(slot, 0, DEFENSE_SLOT_COUNT - 1); }

float DefenseSide() { return AI_GetOffenseDirection() < 0 ? -1.0f : 1.0f; }

// Gap by press mode (rows) and attacker slot (columns).
constexpr float kSpacingGaps[4][DEFENSE_SLOT_COUNT] = {
    {792.48f, 792.48f, 792.48f, 914.4f, 914.4f},
    {-1280.16f, -1280.16f, -1005.84f, 914.4f, 914.4f},
    {-1981.2f, -1981.2f, -1371.6f, -914.4f, -914.4f},
    {-2560.32f, -2560.32f, -1981.2f, -1219.2f, -914.4f},
};
// The gap against a help target, by press mode.
constexpr float kHelpTargetGaps[4] = {853.44f, -1432.56f, -2148.84f, -2865.12f};

constexpr MATH_POINT kShadeCurve[] = {{0, 0}, {40, 30}, {60, 20}, {80, 20}, {90, 0}, {95, 0}};
constexpr MATH_POINT kStanceCurve[] = {{0, 0}, {30, -30}, {80, -30}, {90, -15}};

float DefenseClampBetween(float value, float a, float b) { return std::clamp(value, std::min(a, b), std::max(a, b)); }

}  // namespace

DEFENSE_TEAM_BLOCK* Defense_GetTeamBlock() { return &g_defense; }

void Defense_Reset() {
    g_defense = DEFENSE_TEAM_BLOCK{};
    const float now = GameClock_GetElapsedGameTime();
    for (float& stamp : g_defense.slot_times) stamp = now;
}

void Defense_StartDoubleTeam(int32_t kind) {
    if (g_defense.double_team_state != 0) return;
    g_defense.double_team_state = kind;
    g_defense.double_team_target = nullptr;
    std::memset(g_defense.double_team_bookkeeping, 0, sizeof(g_defense.double_team_bookkeeping));
    g_defense.double_team_possessor = AI_GetGameBallHandler();
}

void Defense_UpdateSpacing(DEFENSE_MATCHUP_RECORD* record) {
    const int32_t mode = std::clamp(record->press_mode, 0, 3);
    const DEFENSE_HELP_RECORD& own = g_defense.help[DefenseSlot(record->defender_slot)];
    DEFENSE_HELP_RECORD& guarded = g_defense.help[DefenseSlot(record->attacker_slot)];
    const bool helping = record->attacker && own.help_target == record->attacker;
    float gap = helping ? kHelpTargetGaps[mode] : kSpacingGaps[mode][DefenseSlot(record->attacker_slot)];
    float extra = helping ? 457.2f : 0.0f;
    if (guarded.spacing_flag) extra += 182.88f;
    // A positive gap counts from the basket, a negative one from the end line.
    const float remaining =
        gap > 0.0f ? gap + extra - record->basket_distance : -gap + extra - record->end_line_distance;
    record->gap = gap;
    record->extra = extra;
    record->remaining = remaining;
    guarded.spacing_flag = remaining > 0.0f ? 1 : 0;
    record->too_close = guarded.spacing_flag;
}

void Defense_UpdateLaneGate(DEFENSE_MATCHUP_RECORD* record) {
    const float d = record->lane_distance;
    const int32_t gap = record->lane_angle_gap;
    record->lane_cut = record->lane_cut ? (d < 213.36f && gap > 14564) : (d < 182.88f && gap > 0x4000);
    record->lane_far = d > 30449.52f ? 1 : 0;
}

uint32_t Defense_GetGateAngle(DEFENSE_MATCHUP_RECORD* record) {
    const uint32_t a = record->base_angle & 0xffffu, b = record->angle & 0xffffu;
    if (std::abs(AI_AngleDifference(a, b)) < 7282) return b;
    int32_t& far_side = g_defense.help[DefenseSlot(record->defender_slot)].gate_flag;
    const uint32_t offset = (b - a) & 0xffffu;
    far_side = offset < (far_side ? 33678u : 31858u) ? 1 : 0;
    return (a + 14564u * static_cast<uint32_t>(far_side) - 7282u) & 0xffffu;
}

void Defense_OffsetHelpPoint(KZVECTOR4* point, DEFENSE_MATCHUP_RECORD* record) {
    const float radians = static_cast<float>(Defense_GetGateAngle(record)) * 9.58738e-5f;
    point->x += std::sin(radians) * record->radii;
    point->z += std::cos(radians) * record->radii;
    const float depth = RangeMap2_Evaluate({365.76f, 0.0f, 457.2f, 0.3f, 609.6f, 1.0f}, record->basket_distance);
    const float along = 0.3f * record->weight * depth;
    point->x += record->direction.x * along;
    point->z += record->direction.z * along;
}

void Defense_GetShadeOffset(KZVECTOR4* out, const DEFENSE_MATCHUP_RECORD* record) {
    // A's facing measured from the attack direction.
    const int32_t facing = record->attacker_facing;
    const int32_t a = static_cast<int16_t>(static_cast<uint16_t>(DefenseSide() > 0.0f ? -facing : 32768 - facing));
    float c = Math_LookupPiecewiseLinear(std::fabs(static_cast<float>(a)) * k16ToDegrees, kShadeCurve, 6);
    if (a < 0) c = -c;
    const float f = DefenseClampBetween(c * (record->basket_distance - 304.8f) / 304.8f, 0.0f, c);
    const float l = DefenseClampBetween(f * (2.0f - 2.0f * record->weight), 0.0f, f);
    *out = {-record->direction.z * l, 0.0f, record->direction.x * l, 0.0f};
}

int32_t Defense_GetStanceHeading(const DEFENSE_MATCHUP_RECORD* record, int32_t mode) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float s = DefenseSide();
    const float x = record->point.x, z = record->point.z;
    const float basket_distance = court->HalfLength - 160.02f;
    const float free_throw_distance = court->HalfLength - 579.12f;
    if (z * s > 0.0f) {
        const float dx = -x, dz = s * basket_distance - z;
        const int32_t h = static_cast<int16_t>(static_cast<uint16_t>(AI_HeadingOf(dx, dz)));
        if (std::hypot(dx, dz) <= basket_distance - free_throw_distance) return h;
        const float c = Math_LookupPiecewiseLinear(std::fabs(static_cast<float>(h)) * k16ToDegrees, kStanceCurve, 4);
        return h + (x * s >= 0.0f ? 1 : -1) * DefenseAngleOfDegrees(c);
    }
    const bool inside = mode == 0 || mode == (x * s > 0.0f ? 2 : 1);
    const RANGE_MAP2 map = inside ? RANGE_MAP2{0.0f, -45.0f, 274.32f, -55.0f, 762.0f, -60.0f}
                                  : RANGE_MAP2{0.0f, 20.0f, 274.32f, 15.0f, 762.0f, 15.0f};
    int32_t g = DefenseAngleOfDegrees(RangeMap2_Evaluate(map, std::fabs(x)));
    if (s < 0.0f) g = -32768 - g;
    return x < 0.0f ? -g : g;
}

int32_t Defense_IsPaintClear(const AI_ACTOR* player) {
    if (!player || !Court_IsPointInOffensePaint(player->position, 91.44f)) return 0;
    const int32_t team = AI_GetActorTeamIndex(player);
    const float basket_z = DefenseSide() * (CourtGeometry_Get()->HalfLength - 160.02f);
    for (int32_t i = 0; i < AI_GetCourtPlayerCount(); ++i) {
        const AI_ACTOR* mate = AI_GetCourtPlayer(i);
        if (!mate || mate == player || AI_GetActorTeamIndex(mate) != team) continue;
        const float dx = mate->position.x, dz = mate->position.z - basket_z;
        if (dx * dx + dz * dz < 609.6f) return 0;
    }
    return 1;
}
