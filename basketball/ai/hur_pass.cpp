#include "basketball/ai/hur_pass.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/courtspots.h"
#include "basketball/ai/mvs_motion_queries.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/pass_helpers.h"
#include "basketball/ai/pass_record.h"
#include "basketball/ai/pass_services.h"
#include "basketball/gameflow/gameclock.h"
#include "common/ai/ai_report.h"
#include "kzlibrary/math/kzmath.h"
#include "qbl/roster/bodymeasures.h"

namespace {

constexpr float kHurPassDefaultRunSpeed = 457.2f;
constexpr float kHurPassStandingLead = 3.048f;
constexpr float kHurPassTurnCapSpeed = 152.4f;
constexpr int32_t kHurPassQuarterTurn = 16384;
constexpr int32_t kHurPassFacingWindow = 14564;
constexpr int32_t kHurPassInterceptIterations = 8;
constexpr float kHurPassMaxScaledSpeed = 1950.72f;

// Range maps over a turn in 16-bit angle units.
constexpr MATH_POINT kHurPassT1[] = {{10923, 1.0f}, {16384, 0.5f}, {26396, 0.01f}};
constexpr MATH_POINT kHurPassT2[] = {{16384, 1.0f}, {20025, 0.7f}, {29127, 0.01f}};
constexpr MATH_POINT kHurPassT3[] = {{9102, 1.0f}, {13653, 0.5f}, {26396, 0.01f}};
constexpr MATH_POINT kHurPassT4[] = {{10923, 1.0f}, {16384, 0.75f}, {29127, 0.6f}};
// Lead raise by passer-receiver distance.
constexpr MATH_POINT kHurPassRaiseNormal[] = {{243.84f, 0.25f}, {457.2f, 0.4f}};
constexpr MATH_POINT kHurPassRaiseDirected[] = {{243.84f, 0.75f}, {457.2f, 0.85f}};
// Basket clearance radius by receiver distance, one row per passer distance.
constexpr float kHurPassClearanceRows[2] = {792.48f, 1097.28f};
constexpr MATH_POINT kHurPassClearanceNear[] = {{365.76f, 109.728f}, {701.04f, 320.04f}};
constexpr MATH_POINT kHurPassClearanceFar[] = {{365.76f, 109.728f}, {701.04f, 137.16f}};
// Seconds to turn by the absolute turn in degrees.
constexpr MATH_POINT kHurPassTurnFast[] = {{25, 0.0f}, {45, 0.18f}, {90, 0.26f}, {135, 0.31f}, {180, 0.45f}};
constexpr MATH_POINT kHurPassTurnSlow[] = {{25, 0.0f}, {90, 0.15f}, {135, 0.25f}, {180, 0.4f}};
constexpr float kHurPassDegreesPerUnit = 0.005493164f;

float HurPassLookup(float x, const MATH_POINT* points, int32_t count) {
    return Math_LookupPiecewiseLinear(x, points, count);
}

KZVECTOR4 HurPassFloor(const KZVECTOR4& v) { return {v.x, 0.0f, v.z, v.w}; }

float HurPassLength(const KZVECTOR4& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

KZVECTOR4 HurPassScaled(const KZVECTOR4& v, float length) {
    const float current = HurPassLength(v);
    if (current <= 0.0f) return {0.0f, 0.0f, 0.0f, v.w};
    return {v.x * length / current, 0.0f, v.z * length / current, v.w};
}

KZVECTOR4 HurPassDirection(uint32_t heading, float length) {
    float cosine = 0.0f;
    const float sine = KZMath_SinCosQuarterTurns(static_cast<float>(heading & 0xffffu) / 16384.0f, &cosine);
    return {sine * length, 0.0f, cosine * length, 0.0f};
}

KZVECTOR4 HurPassPointAt(const KZVECTOR4& origin, uint32_t heading, float distance) {
    const KZVECTOR4 d = HurPassDirection(heading, distance);
    return {origin.x + d.x, origin.y, origin.z + d.z, 1.0f};
}

int32_t HurPassSigned(uint32_t a, uint32_t b) { return static_cast<int16_t>(static_cast<uint16_t>(a - b)); }

bool HurPassIsFacingAttackDirection(AI_ACTOR* receiver) {
    const AI_QBL_ACTOR* actor = receiver->AsQblActor();
    const int32_t direction = actor ? AiTeam_GetAttackDirection(actor->team) : 1;
    const uint32_t attack = direction >= 0 ? 0u : 32768u;
    return Hur_AngleDifference(Hur_ActorFacing(receiver), attack) <= kHurPassFacingWindow;
}

bool HurPassIsTurnable(AI_ACTOR* receiver) {
    if (!Mvs_IsInMovingMotionState(receiver)) return false;
    if (Mvs_GetMotionNodeValueForModes(receiver, 0x132) != -1.0f) return false;
    const int32_t kind = Mvs_GetMotionMoveKind(receiver, true);
    return kind == 1 || kind == 2;
}

float HurPassReceiverDistanceToBasket(AI_ACTOR* receiver) {
    return Hur_FloorDistance(receiver->position, AI_GetOffenseBasketPosition());
}

float g_hur_pass_fast_speeds[kHurPassInterceptIterations + 1] = {};
int32_t g_hur_pass_fast_count = 0;

// Catch time of a ball at speed c from the passer against the receiver
// running from r with velocity v; false without a usable root.
bool HurPassSolveCatch(const KZVECTOR4& passer, const KZVECTOR4& r, const KZVECTOR4& v, float c, float delay,
                       KZVECTOR4* out) {
    const float dx = passer.x - r.x;
    const float dz = passer.z - r.z;
    const float a = c * c - (v.x * v.x + v.z * v.z);
    const float b = 2.0f * (v.x * dx + v.z * dz);
    const float k = -(dx * dx + dz * dz);
    float roots[2] = {0.0f, 0.0f};
    const int32_t count = Math_SolveQuadratic(a, b, k, roots);
    float t = 0.0f;
    if (count == 1) {
        if (roots[0] < 0.0f) return false;
        t = roots[0];
    } else if (count == 2) {
        const float low = std::min(roots[0], roots[1]);
        const float high = std::max(roots[0], roots[1]);
        if (high < 0.0f) return false;
        t = low >= 0.0f ? low : high;
    } else {
        return false;
    }
    if (!std::isfinite(t + delay)) return false;
    *out = {r.x + v.x * t, r.y, r.z + v.z * t, 1.0f};
    return true;
}

// The needed ball speed toward a probe point for the refinement.
struct HUR_PASS_PROBE_CONTEXT {
    AI_ACTOR* receiver;
    AI_ACTOR* passer;
    float inverse_speed;
    float reach;
    float turn_time;
    float release_delay;

    float Needed(const KZVECTOR4& g) const {
        const float arrival = (Hur_FloorDistance(receiver->position, g) - reach) * inverse_speed + turn_time - release_delay;
        return Hur_FloorDistance(g, passer->position) / std::max(arrival, 0.001f);
    }
};

KZVECTOR4 HurPassLerp(const KZVECTOR4& a, const KZVECTOR4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, 1.0f};
}

float HurPassSpeedMultiplier(float distance, bool adjusted) {
    if (adjusted) return 1.2f;
    return std::clamp(1.4f - 0.2f * (distance - 609.6f) / 762.0f, 1.2f, 1.4f);
}

// Bisection toward the early catch point whose needed speed lies just
// under the target; the tenths scan when the needed speeds are not monotonic.
KZVECTOR4 HurPassSearchEarly(const HUR_PASS_PROBE_CONTEXT& context, const KZVECTOR4& p, const KZVECTOR4& q,
                             float target, int32_t* probes) {
    float e = 0.5f;
    float step = 0.5f;
    bool monotonic = true;
    bool have_below = false;
    KZVECTOR4 best = p;
    float best_needed = std::numeric_limits<float>::max();
    float previous = -1.0f;
    for (int32_t i = 0; i < 8; ++i) {
        const KZVECTOR4 g = HurPassLerp(p, q, e);
        const float needed = context.Needed(g);
        ++*probes;
        if (needed < target) {
            if (!have_below || needed > best_needed) best = g, best_needed = needed;
            have_below = true;
        } else if (!have_below && needed < best_needed) {
            best = g, best_needed = needed;
        }
        step *= 0.5f;
        if (needed > target) {
            if (previous > target && previous < needed) monotonic = false;
            e += step;
        } else {
            if (needed > 0.95f * target) break;
            if (previous > needed && previous < target) monotonic = false;
            e -= step;
        }
        previous = needed;
    }
    if (monotonic) return best;
    KZVECTOR4 winner = p;
    float nearest = std::numeric_limits<float>::max();
    for (int32_t i = 0; i <= 10; ++i) {
        const KZVECTOR4 g = HurPassLerp(p, q, static_cast<float>(i) / 10.0f);
        const float needed = context.Needed(g);
        ++*probes;
        const float distance = Hur_FloorDistance(g, context.receiver->position);
        if (needed > 0.75f * target && needed < target && distance < nearest) winner = g, nearest = distance;
    }
    return winner;
}

}  // namespace

uint32_t Hur_Heading(float x, float z) {
    return static_cast<uint32_t>(static_cast<int32_t>(KZMath_Atan2Angle16(x, z))) & 0xffffu;
}

int32_t Hur_AngleDifference(uint32_t a, uint32_t b) { return std::abs(HurPassSigned(a, b)); }

float Hur_FloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

KZVECTOR4 Hur_NearestOnSegment(const KZVECTOR4& a, const KZVECTOR4& b, const KZVECTOR4& p) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const float length2 = dx * dx + dz * dz;
    if (length2 <= 0.0f) return a;
    const float t = std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / length2, 0.0f, 1.0f);
    return {a.x + dx * t, a.y, a.z + dz * t, 1.0f};
}

AI_TEAM* Hur_GetTeam(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? qbl->team : nullptr;
}

AI_TEAM* Hur_GetOpposingTeam(AI_ACTOR* actor) {
    AI_TEAM* team = Hur_GetTeam(actor);
    if (!team) return nullptr;
    if (team == AI_GetTeam(0)) return AI_GetTeam(1);
    if (team == AI_GetTeam(1)) return AI_GetTeam(0);
    return team->opponent;
}

float Hur_ActorSpeed(const AI_ACTOR* actor) { return actor ? HurPassLength(actor->velocity) : 0.0f; }

uint32_t Hur_ActorFacing(AI_ACTOR* actor) { return Mvs_GetActorDirection(actor) & 0xffffu; }

void Hur_CapTurningLeadSpeed(int32_t turn, float* speed, KZVECTOR4* velocity) {
    if (std::abs(turn) <= 8192) return;
    *speed = std::min(*speed, kHurPassTurnCapSpeed);
    *velocity = HurPassScaled(*velocity, *speed);
}

float Hur_RaiseLeadSpeed(AI_ACTOR* passer, AI_ACTOR* receiver, float speed, const KZVECTOR4& direction, float factor,
                         float run_speed, bool directed) {
    const float most = factor * run_speed;
    if (speed >= most) return speed;
    const float dx = receiver->position.x - passer->position.x;
    const float dz = receiver->position.z - passer->position.z;
    const bool moving_away = speed > kHurPassTurnCapSpeed && dx * direction.x + dz * direction.z > 0.0f;
    const float distance = std::sqrt(dx * dx + dz * dz);
    if (!moving_away && distance <= 304.8f) return speed;
    const float raise = directed ? HurPassLookup(distance, kHurPassRaiseDirected, 2)
                                 : HurPassLookup(distance, kHurPassRaiseNormal, 2);
    return std::min(speed + raise * run_speed, most);
}

float Hur_CalculateReceiverPassLeadVelocity(KZVECTOR4* out_velocity, AI_ACTOR* passer, AI_ACTOR* receiver,
                                            const PASS_RECORD* record, const KZVECTOR4& receiver_position,
                                            const KZVECTOR4& destination, bool basket_flag, bool full_speed) {
    KZVECTOR4 v = HurPassFloor(receiver->velocity);
    v.w = 0.0f;
    float s = HurPassLength(v);
    const bool turnable = HurPassIsTurnable(receiver);
    float run = AI_GetCatchRunSpeed(receiver);
    if (run <= 0.0f) {
        AI_Report(u"basketball/code/ai/hur_pass(1432): Hur_CalculateReceiverPassLeadVelocity: "
                  u"We need a realistic catchball sprint speed.");
        run = kHurPassDefaultRunSpeed;
    }
    if (s == 0.0f) {
        v = HurPassDirection(Hur_ActorFacing(receiver), kHurPassStandingLead);
        s = kHurPassStandingLead;
    }
    float cap = run;
    float lead = s;
    const uint32_t flags_a = record ? record->passFlags : 0u;
    if (record && record->directedLead) {
        const uint32_t wanted = Hur_Heading(destination.x - receiver_position.x, destination.z - receiver_position.z);
        const int32_t turn = Hur_AngleDifference(wanted, Hur_Heading(v.x, v.z));
        const int32_t basket_turn = HurPassSigned(wanted, AI_GetHeadingToBasket(receiver));
        if (turnable) Hur_CapTurningLeadSpeed(turn, &s, &v);
        const float factor = basket_flag && std::abs(basket_turn) <= 17294
                                 ? HurPassLookup(static_cast<float>(turn), kHurPassT2, 3) * 0.7f
                                 : HurPassLookup(static_cast<float>(turn), kHurPassT1, 3) * 0.3f;
        lead = Hur_RaiseLeadSpeed(passer, receiver, s, v, factor, run, true);
        if (basket_flag && std::abs(basket_turn) < 12743) {
            cap = HurPassLookup(static_cast<float>(turn), kHurPassT4, 3) * run;
        } else {
            const float d = HurPassReceiverDistanceToBasket(receiver);
            const float c = std::clamp(1.0f - 0.6f * (548.64f - d) / 335.28f, 0.4f, 1.0f);
            cap = std::min(HurPassLookup(static_cast<float>(turn), kHurPassT3, 3), c) * run;
        }
    } else if (full_speed) {
        lead = run;
    } else if (basket_flag && HurPassIsFacingAttackDirection(receiver)) {
        lead = Hur_RaiseLeadSpeed(passer, receiver, s, v, 1.0f, run, false);
    } else if (record && record->basketLead) {
        if (turnable) {
            Hur_CapTurningLeadSpeed(HurPassSigned(AI_GetHeadingToBasket(receiver), Hur_Heading(v.x, v.z)), &s, &v);
        }
        lead = Hur_RaiseLeadSpeed(passer, receiver, s, v, 0.85f, run, false);
    } else if (!(flags_a & PASS_A_NO_DIRECTIONAL_LEAD) && HurPassIsFacingAttackDirection(receiver)) {
        lead = Hur_RaiseLeadSpeed(passer, receiver, s, v, 0.7f, run, false);
    }
    if (s > 0.0f) v = HurPassScaled(v, std::min(std::max(s, lead), cap));
    const bool to_destination = record && (record->basketLead || record->destinationSet || record->directedLead);
    if (to_destination && (destination.x != receiver_position.x || destination.z != receiver_position.z)) {
        const KZVECTOR4 way{destination.x - receiver_position.x, 0.0f, destination.z - receiver_position.z, 0.0f};
        v = HurPassScaled(way, HurPassLength(v));
    }
    v.y = 0.0f;
    v.w = 0.0f;
    *out_velocity = v;
    return lead;
}

void Hur_SolvePassInterceptWindow(KZVECTOR4* early, KZVECTOR4* late, const KZVECTOR4& passer_position,
                                  float fast_speed, float slow_speed, float release_delay,
                                  const KZVECTOR4& receiver_position, const KZVECTOR4& lead_velocity) {
    *early = receiver_position;
    *late = receiver_position;
    g_hur_pass_fast_count = 0;
    float fast = fast_speed;
    float slow = slow_speed;
    float width = fast - slow;
    if (width < 0.0f) return;
    const KZVECTOR4 start{receiver_position.x + lead_velocity.x * release_delay, receiver_position.y,
                          receiver_position.z + lead_velocity.z * release_delay, 1.0f};
    int32_t fast_state = -1;
    int32_t slow_state = -1;
    g_hur_pass_fast_speeds[g_hur_pass_fast_count++] = fast;
    for (int32_t i = 0; i < kHurPassInterceptIterations; ++i) {
        KZVECTOR4 point{};
        if (fast_state != 0) {
            if (HurPassSolveCatch(passer_position, start, lead_velocity, fast, release_delay, &point)) {
                *early = point;
                fast_state = fast >= fast_speed ? 0 : 1;
            } else {
                fast_state = -1;
            }
        }
        if (slow_state != 0) {
            if (HurPassSolveCatch(passer_position, start, lead_velocity, slow, release_delay, &point)) {
                *late = point;
                slow_state = slow > slow_speed ? -1 : 0;
            } else {
                slow_state = 1;
            }
        }
        if (fast_state == 0 && slow_state == 0) return;
        width *= 0.5f;
        fast += static_cast<float>(fast_state) * width;
        slow += static_cast<float>(slow_state) * width;
        if (g_hur_pass_fast_count < kHurPassInterceptIterations + 1) g_hur_pass_fast_speeds[g_hur_pass_fast_count++] = fast;
        if (fast < slow || fast == 0.0f || slow == 0.0f) return;
    }
}

int32_t Hur_GetLastInterceptFastSpeeds(const float** speeds) {
    *speeds = g_hur_pass_fast_speeds;
    return g_hur_pass_fast_count;
}

void Hur_KeepLeadWindowClearOfPasser(KZVECTOR4* early, KZVECTOR4* late, const KZVECTOR4& passer_position,
                                     const KZVECTOR4& receiver_position) {
    const float gap = Hur_FloorDistance(*early, passer_position);
    if (gap > 0.01f && gap < 121.92f) {
        const uint32_t toward_receiver =
            Hur_Heading(receiver_position.x - passer_position.x, receiver_position.z - passer_position.z);
        const uint32_t toward_point = Hur_Heading(early->x - passer_position.x, early->z - passer_position.z);
        const int32_t off = std::clamp(HurPassSigned(toward_point, toward_receiver), -22756, 22756);
        const KZVECTOR4 moved = HurPassPointAt(passer_position, toward_receiver + static_cast<uint32_t>(off), 127.0f);
        early->x = moved.x;
        early->z = moved.z;
    }
    const KZVECTOR4 nearest = Hur_NearestOnSegment(*early, *late, passer_position);
    const float e = Hur_FloorDistance(nearest, passer_position);
    if (e >= 121.92f || (nearest.x == early->x && nearest.z == early->z)) return;
    const float along = Hur_FloorDistance(*early, nearest);
    const float cosine = 1.0f - (121.92f - e) * (121.92f - e) / (2.0f * along * along);
    const int32_t turn = static_cast<int32_t>(65536.0f * KZMath_AcosTurns(cosine));
    const uint32_t segment = Hur_Heading(late->x - early->x, late->z - early->z);
    const uint32_t to_passer = Hur_Heading(passer_position.x - early->x, passer_position.z - early->z);
    const float length = Hur_FloorDistance(*early, *late);
    // The sign that turns the segment away from the passer.
    const uint32_t plus = segment + static_cast<uint32_t>(turn);
    const uint32_t minus = segment - static_cast<uint32_t>(turn);
    const uint32_t chosen = Hur_AngleDifference(plus, to_passer) >= Hur_AngleDifference(minus, to_passer) ? plus : minus;
    const KZVECTOR4 rotated = HurPassPointAt(*early, chosen, length);
    late->x = rotated.x;
    late->z = rotated.z;
}

bool Hur_ClampLeadToShootingRange(KZVECTOR4* point, AI_ACTOR* receiver, const KZVECTOR4& basket, bool spacing) {
    const float d = Hur_FloorDistance(receiver->position, basket);
    const float e = Hur_FloorDistance(*point, basket);
    const float radius = d < 723.9f ? 766.572f : d < 876.2999f ? 800.1f : d + 152.4f;
    const KZVECTOR4 before = *point;
    auto onto_circle = [&](float r) {
        if (e <= 0.0f) return;
        point->x = basket.x + (point->x - basket.x) * r / e;
        point->z = basket.z + (point->z - basket.z) * r / e;
    };
    if (e > radius) {
        onto_circle(radius);
    } else if (spacing && AI_GetActorAttribute(receiver, 9) >= 0.55f && std::fabs(point->x) < 670.56f &&
               Court_IsPointOutsideShootingArea(*point, -0.000030517578f) &&
               !Court_IsPointOutsideShootingArea(*point, 152.39996f)) {
        onto_circle(876.2999f);
    }
    return point->x != before.x || point->z != before.z;
}

void Hur_AdjustLeadWindowToShootingRange(KZVECTOR4* early, KZVECTOR4* late, AI_ACTOR* receiver,
                                         const KZVECTOR4& basket, bool spacing, bool ignore_frontcourt,
                                         bool direct_clamp) {
    const bool moved = Hur_ClampLeadToShootingRange(early, receiver, basket, spacing);
    if (moved && Hur_FloorDistance(*late, basket) > Hur_FloorDistance(*early, basket)) {
        const float length = Hur_FloorDistance(*early, *late);
        const uint32_t heading = Hur_Heading(early->x - receiver->position.x, early->z - receiver->position.z);
        const KZVECTOR4 rotated = HurPassPointAt(*early, heading, length);
        late->x = rotated.x;
        late->z = rotated.z;
        Pass_ClampTargetToCourt(late, *late, receiver->position, ignore_frontcourt, direct_clamp);
    }
    Hur_ClampLeadToShootingRange(late, receiver, basket, spacing);
}

void Hur_KeepLeadOutOfBasketZone(KZVECTOR4* out, AI_ACTOR* passer, AI_ACTOR* receiver, const KZVECTOR4& point,
                                 const KZVECTOR4& basket, bool corner) {
    *out = point;
    if (receiver->position.z * static_cast<float>(AI_GetOffenseDirection()) <= 0.0f) return;
    float radius = 0.0f;
    if (!corner) {
        const float passer_distance = Hur_FloorDistance(passer->position, basket);
        const float receiver_distance = Hur_FloorDistance(receiver->position, basket);
        const float near = HurPassLookup(receiver_distance, kHurPassClearanceNear, 2);
        const float far = HurPassLookup(receiver_distance, kHurPassClearanceFar, 2);
        const float t = std::clamp((passer_distance - kHurPassClearanceRows[0]) /
                                       (kHurPassClearanceRows[1] - kHurPassClearanceRows[0]),
                                   0.0f, 1.0f);
        radius = near + (far - near) * t;
    }
    if (Hur_FloorDistance(point, basket) >= radius) return;
    const KZVECTOR4 toward{basket.x - receiver->position.x, 0.0f, basket.z - receiver->position.z, 0.0f};
    const KZVECTOR4 unit = HurPassScaled(toward, 1.0f);
    out->x = basket.x - unit.x * radius;
    out->z = basket.z - unit.z * radius;
}

float Hur_GetReachTowardPoint(AI_ACTOR* actor, const KZVECTOR4& point) {
    const AI_QBL_ACTOR* qbl = actor->AsQblActor();
    const AI_PLAYER* player = qbl ? const_cast<AI_QBL_ACTOR*>(qbl)->AsPlayer() : nullptr;
    const float height = player && player->roster_record ? Player_GetHeight(player->roster_record) : 182.88f;
    const uint32_t facing = Hur_ActorFacing(actor);
    const float dx = point.x - actor->position.x;
    const float dz = point.z - actor->position.z;
    const uint32_t direction = dx == 0.0f && dz == 0.0f ? facing : Hur_Heading(dx, dz);
    float cosine = 0.0f;
    KZMath_SinCosQuarterTurns(static_cast<float>(HurPassSigned(direction, facing)) / 16384.0f, &cosine);
    return 0.25f * height * cosine;
}

bool Hur_CutLeadAtStandingOpponent(KZVECTOR4* out_end, AI_ACTOR* receiver, const KZVECTOR4& start,
                                   const KZVECTOR4& end) {
    *out_end = end;
    const AI_TEAM* opponents = Hur_GetOpposingTeam(receiver);
    if (!opponents) return false;
    bool cut = false;
    for (AI_PLAYER* opponent = opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; opponent;
         opponent = opponent->next_teammate) {
        if (Hur_ActorSpeed(opponent) > 152.4f) continue;
        const KZVECTOR4 nearest = Hur_NearestOnSegment(start, *out_end, opponent->position);
        const float dx = nearest.x - opponent->position.x;
        const float dz = nearest.z - opponent->position.z;
        if (dx * dx + dz * dz <= 5806.4395f) {
            *out_end = nearest;
            cut = true;
        }
    }
    return cut;
}

float Hur_GetReceiverTurnTime(AI_ACTOR* receiver, const KZVECTOR4& point) {
    const int32_t level = receiver->motion_data ? receiver->motion_data->speed_class : 0;
    const float dx = point.x - receiver->position.x;
    const float dz = point.z - receiver->position.z;
    const float base = level >= 4 && dx * dx + dz * dz <= 8361.274f ? 0.3f : 0.0f;
    const uint32_t heading = Hur_Heading(receiver->velocity.x, receiver->velocity.z);
    const float degrees = static_cast<float>(Hur_AngleDifference(Hur_Heading(dx, dz), heading)) * kHurPassDegreesPerUnit;
    const float turn = level >= 4 ? HurPassLookup(degrees, kHurPassTurnFast, 5) : HurPassLookup(degrees, kHurPassTurnSlow, 4);
    return base != 0.0f && base >= turn ? base : turn;
}

int32_t Hur_RefineLeadWindow(KZVECTOR4* early, KZVECTOR4* late, AI_ACTOR* receiver, float lead_speed,
                             float turn_time, AI_ACTOR* passer, const KZVECTOR4& release_point, float release_delay,
                             uint32_t pass_flags, uint32_t speed_flags, bool catch_point_adjusted) {
    const float inverse = lead_speed > 0.0f ? 1.0f / lead_speed : 0.0f;
    const HUR_PASS_PROBE_CONTEXT context{receiver, passer, inverse, Hur_GetReachTowardPoint(receiver, *early),
                                        turn_time, release_delay};
    int32_t probes = 0;
    if (!catch_point_adjusted) {
        float distance = Hur_FloorDistance(release_point, *early);
        float most = Pass_GetBallSpeedForDistance(distance, release_point.z, pass_flags, speed_flags, 0);
        float target = std::min(HurPassSpeedMultiplier(distance, false) * most, kHurPassMaxScaledSpeed);
        const KZVECTOR4 original = *early;
        for (int32_t pass = 0; pass < 2; ++pass) {
            probes = 0;
            const KZVECTOR4 winner = HurPassSearchEarly(context, original, *late, target, &probes);
            const float again = Hur_FloorDistance(release_point, winner);
            const float again_most = Pass_GetBallSpeedForDistance(again, release_point.z, pass_flags, speed_flags, 0);
            if (pass == 0 && most > 0.0f && again_most / most > 1.8f) {
                // The ball may fly much faster to the found point: search again
                // from the original point with its speed.
                most = again_most;
                target = std::min(HurPassSpeedMultiplier(again, false) * again_most, kHurPassMaxScaledSpeed);
                continue;
            }
            *early = winner;
            break;
        }
    }
    // The late catch point: the slowest ball the pass may have.
    const float least = std::max(
        0.95f * Pass_GetBallSpeedForDistance(Hur_FloorDistance(receiver->position, *early), release_point.z, pass_flags,
                                             speed_flags, 1),
        HUR_PASS_SLOW_SPEED);
    const KZVECTOR4 p = *early;
    const KZVECTOR4 q = *late;
    float e = 0.5f;
    float step = 0.5f;
    bool monotonic = true;
    bool have_above = false;
    KZVECTOR4 best = q;
    float best_needed = -1.0f;
    float previous = -1.0f;
    int32_t late_probes = 0;
    for (int32_t i = 0; i < 8; ++i) {
        const KZVECTOR4 g = HurPassLerp(q, p, e);
        const float needed = context.Needed(g);
        ++late_probes;
        if (needed > least) {
            if (!have_above || needed < best_needed) best = g, best_needed = needed;
            have_above = true;
        } else if (!have_above && needed > best_needed) {
            best = g, best_needed = needed;
        }
        step *= 0.5f;
        if (needed >= least) {
            if (needed < 1.05f * least) break;
            if (previous > least && previous < needed) monotonic = false;
            e -= step;
        } else {
            if (previous > needed && previous < least) monotonic = false;
            e += step;
        }
        previous = needed;
    }
    *late = monotonic ? best : p;
    return late_probes + probes;
}
