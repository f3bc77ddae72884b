#include "basketball/ai/anm_pass_helpers.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/rangemap.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/ratings.h"

// ---------------------------------------------------------------------------
// Archetypes

namespace {

struct PLAYER_TYPE_CONDITION {
    int32_t attribute;  // -1 separates two alternatives
    bool at_least;
    int32_t threshold;
};

struct PLAYER_TYPE_RULE {
    int32_t result;
    PLAYER_TYPE_CONDITION conditions[5];
    int32_t count;
};

constexpr int32_t kTypeSeparator = -1;

const PLAYER_TYPE_RULE kPlayerTypeRules[] = {
    {0, {{12, true, 80}, {15, true, 85}, {58, false, 70}}, 3},
    {1, {{12, true, 80}, {86, true, 80}, {58, true, 75}}, 3},
    {2, {{10, true, 75}, {12, true, 70}, {kTypeSeparator, true, 0}, {8, true, 80}, {12, true, 70}}, 5},
    {3, {{10, true, 80}, {12, false, 80}}, 2},
    {4, {{4, true, 80}, {8, false, 75}}, 2},
    {5, {{12, false, 80}, {8, true, 75}}, 2},
    {6, {{15, true, 0}}, 1},
};

bool PlayerTypeHolds(const PLAYERDATA* player, const PLAYER_TYPE_CONDITION& c) {
    const int32_t rating = Player_GetAttributeByIndex(player, c.attribute);
    return c.at_least ? rating >= c.threshold : rating <= c.threshold;
}

// All conditions before a separator, or all after it.
bool PlayerTypeMatches(const PLAYERDATA* player, const PLAYER_TYPE_RULE& rule) {
    bool alternative = true;
    for (int32_t i = 0; i < rule.count; ++i) {
        if (rule.conditions[i].attribute == kTypeSeparator) {
            if (alternative) return true;
            alternative = true;
            continue;
        }
        alternative = alternative && PlayerTypeHolds(player, rule.conditions[i]);
    }
    return alternative;
}

}  // namespace

int32_t PlayerType_Classify(const PLAYERDATA* player) {
    if (!player) return 6;
    for (const PLAYER_TYPE_RULE& rule : kPlayerTypeRules)
        if (PlayerTypeMatches(player, rule)) return rule.result;
    return 6;
}

// ---------------------------------------------------------------------------
// Random timing

namespace {

constexpr float kReactionFactors[11] = {0.15f, 0.0f, 0.35f, 0.15f, 0.05f, 0.2f, 0.45f, 0.15f, 0.35f, 0.1f, 0.25f};
int32_t g_reaction_step = 0;

float RandomUnit() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

}  // namespace

float Random_NextReactionDelay(float scale) {
    g_reaction_step = (g_reaction_step + 1) % 11;
    return GameClock_GetElapsedGameTime() + scale * kReactionFactors[g_reaction_step];
}

float Random_NormalLike(float mean, float spread) {
    const float c = RandomUnit() * 2.0f - 1.0f;
    const float a = std::fabs(c);
    // Bands of |c| pick ranges of z with the shares of a normal curve.
    float low = 2.576f, high = 3.0f;
    if (a <= 0.683f) low = 0.0f, high = 1.0f;
    else if (a <= 0.9f) low = 1.0f, high = 1.645f;
    else if (a <= 0.954f) low = 1.645f, high = 2.0f;
    else if (a <= 0.99f) low = 2.0f, high = 2.576f;
    const float z = low + RandomUnit() * (high - low);
    return mean + (c < 0.0f ? -1.0f : 1.0f) * z * spread;
}

// ---------------------------------------------------------------------------
// Pass speeds

namespace {

constexpr MATH_POINT kPassKind0[] = {{0, 396.24f}, {213.36f, 701.04f}, {457.2f, 1127.76f}, {1219.2f, 1524}, {2999.232f, 1981.2f}};
constexpr MATH_POINT kPassKind1[] = {{0, 304.8f}, {213.36f, 609.6f}, {457.2f, 944.88f}, {914.4f, 1371.6f}};
constexpr MATH_POINT kPassKind2[] = {{0, 368.808f}, {213.36f, 908.304f}, {609.6f, 1188.72f}, {1219.2f, 1341.12f}, {2999.232f, 1584.96f}};
constexpr MATH_POINT kPassKind3[] = {{0, 320.04f}, {1219.2f, 1097.28f}, {2999.232f, 1402.08f}};
constexpr MATH_POINT kPassFixed[] = {{0, 384.048f}, {213.36f, 905.256f}, {1219.2f, 1347.22f}, {2999.232f, 1783.08f}};
constexpr MATH_POINT kPassQuick[] = {{0, 396.24f}, {213.36f, 701.04f}, {1219.2f, 1310.64f}, {2999.232f, 1524}};
constexpr MATH_POINT kPassShortFlip[] = {{0, 304.8f}, {213.36f, 365.76f}, {304.8f, 457.2f}};
constexpr MATH_POINT kPassSoft[] = {{0, 304.8f}, {213.36f, 487.68f}, {914.4f, 1066.8f}};
constexpr MATH_POINT kPassKind2Soft[] = {{0, 411.48f}, {213.36f, 975.36f}, {914.4f, 1310.64f}, {1219.2f, 1402.08f}, {2999.232f, 1554.48f}};
constexpr MATH_POINT kPassKind2Extra[] = {{0, 426.72f}, {213.36f, 1005.84f}, {609.6f, 1280.16f}, {1219.2f, 1463.04f}, {2999.232f, 1767.84f}};
constexpr MATH_POINT kPassBackward[] = {{0, 381}, {365.76f, 670.56f}, {1219.2f, 1310.64f}, {2999.232f, 1554.48f}};
constexpr MATH_POINT kPassHandOff[] = {{0, 304.8f}, {213.36f, 762}, {914.4f, 1280.16f}};
constexpr float kPassLobFactor = 1.15f;
constexpr float kPassDampFactor = 0.85f;

template <size_t N>
float PassCurve(const MATH_POINT (&curve)[N], float distance) {
    return Math_LookupPiecewiseLinear(distance, curve, static_cast<int32_t>(N));
}

float PassKindCurve(int32_t kind, float distance) {
    switch (kind) {
        case 0: return PassCurve(kPassKind0, distance);
        case 1: return PassCurve(kPassKind1, distance);
        case 2: return PassCurve(kPassKind2, distance);
        default: return PassCurve(kPassKind3, distance);
    }
}

bool PassAgainstAttack(float side) { return side * static_cast<float>(AI_GetOffenseDirection()) < 0.0f; }

float PassCapped(float speed, uint32_t caps) {
    if (caps & PASS_CAP_HIGH) return std::min(speed, 1371.6f);
    if (caps & PASS_CAP_LOW) return std::min(speed, 1066.8f);
    return speed;
}

}  // namespace

float Pass_GetSpeed(float distance, int32_t kind, uint32_t flags, uint32_t extra_bits, uint32_t flags2, uint32_t caps,
                    bool damp, bool lob, float side) {
    if (flags2 & PASS_FLAG2_FIXED) return PassCurve(kPassFixed, distance);
    float speed;
    if (flags & PASS_FLAG_QUICK) {
        speed = PassCurve(kPassQuick, distance);
        damp = false;
    } else if (flags & PASS_FLAG_SHORT_FLIP) {
        speed = PassCurve(kPassShortFlip, distance);
    } else if (flags & PASS_FLAG_SOFT) {
        speed = PassCurve(kPassSoft, distance);
    } else if (flags & PASS_FLAG_FIXED_650) {
        speed = 650.0f;
    } else {
        speed = PassKindCurve(kind, distance);
    }
    if ((kind == 0 || kind == 1) && lob) speed *= kPassLobFactor;
    if (kind == 2) {
        if (flags2 & PASS_FLAG2_KIND2_SOFT) {
            speed = PassCurve(kPassKind2Soft, distance);
            damp = false;
        }
        if (extra_bits & 1u) speed = PassCurve(kPassKind2Extra, distance);
        if (damp) speed *= kPassDampFactor;
    }
    if (kind == 3 && PassAgainstAttack(side)) speed = PassCurve(kPassBackward, distance);
    if (flags & PASS_FLAG_HAND_OFF) speed = PassCurve(kPassHandOff, distance);
    return PassCapped(speed, caps);
}

float Pass_GetSpeedShort(float distance, float side, int32_t kind, bool lob, uint32_t flags, uint32_t caps) {
    if (flags & PASS_FLAG2_FIXED) return PassCurve(kPassFixed, distance);
    float speed = PassKindCurve(kind, distance);
    if ((kind == 0 || kind == 1) && lob) speed *= kPassLobFactor;
    if (kind == 2) speed = (flags & PASS_FLAG_SOFT) ? PassCurve(kPassSoft, distance) : speed * kPassDampFactor;
    if (kind == 3 && PassAgainstAttack(side)) speed = PassCurve(kPassBackward, distance);
    return PassCapped(speed, caps);
}

float Pass_GetSpeedBound(float distance, float side, uint32_t flags, uint32_t caps, bool lowest) {
    float bound = Pass_GetSpeedShort(distance, side, 0, false, flags, caps);
    for (int32_t kind = 1; kind <= 3; ++kind) {
        const float speed = Pass_GetSpeedShort(distance, side, kind, false, flags, caps);
        bound = lowest ? std::min(bound, speed) : std::max(bound, speed);
    }
    return bound;
}

float Catch_InterpolateReach(const float edges[3], const float row[3], float x) {
    const RANGE_MAP2 map{edges[0], row[0], edges[1], row[1], edges[2], row[2]};
    return RangeMap2_Evaluate(map, x);
}

// ---------------------------------------------------------------------------
// Court edges

namespace {

constexpr float kEdgeCornerReach = 274.32f;
constexpr float kEdgeLineReach = 137.16f;

}  // namespace

float Court_ClassifyEdge(COURT_EDGE_RECORD* out, const KZVECTOR4& point, int32_t side) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float s = side < 0 ? -1.0f : 1.0f;
    const float h = court->HalfWidth;
    const float attacked_baseline = s * court->HalfLength;
    out->attacked_half = point.z * s > 0.0f ? 1 : 0;
    out->corner = -1;
    out->kind = 4;
    // The corners tried: the attacked half's baseline and half-court
    // corners, or only the other half's baseline corners.
    const float baseline = out->attacked_half ? attacked_baseline : -attacked_baseline;
    const KZVECTOR4 corners[4] = {{-h, 0, baseline, 0}, {h, 0, baseline, 0}, {-h, 0, 0, 0}, {h, 0, 0, 0}};
    const int32_t corner_count = out->attacked_half ? 4 : 2;
    float distance = 0.0f;
    for (int32_t i = 0; i < corner_count; ++i) {
        distance = std::hypot(point.x - corners[i].x, point.z - corners[i].z);
        if (distance < kEdgeCornerReach) {
            out->corner = i;
            return distance;
        }
    }
    distance = std::fabs(point.x + h);
    if (distance < kEdgeLineReach) return out->kind = 2, distance;
    distance = std::fabs(point.x - h);
    if (distance < kEdgeLineReach) return out->kind = 3, distance;
    if (out->attacked_half) {
        distance = std::fabs(point.z);
        if (distance < kEdgeLineReach) return out->kind = 0, distance;
    }
    distance = std::fabs(point.z - baseline);
    if (distance < kEdgeLineReach) out->kind = out->attacked_half ? 1 : 0;
    return distance;
}
