#include "basketball/ai/pass_lane_timing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/hur_pass.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/pass_helpers.h"
#include "basketball/ai/pass_lane.h"
#include "basketball/ai/pass_record.h"
#include "basketball/ai/pass_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kLaneTimingInfinite = std::numeric_limits<float>::infinity();
constexpr float kLaneTimingPredictedSpeed = 91.44f;

// Release time by the passer's turn toward the catch point, one row per
// passer-to-catch distance.
constexpr float kLaneTimingReleaseRows[2] = {304.8f, 1066.8f};
constexpr MATH_POINT kLaneTimingReleaseNear[] = {{0, 0.39f}, {16384, 0.41f}, {32768, 0.55f}};
constexpr MATH_POINT kLaneTimingReleaseFar[] = {{0, 0.39f}, {16384, 0.41f}, {32768, 0.7f}};

// Off-target amount curves P1 and P2 over the pass distance, by code.
struct LANE_TIMING_AMOUNT_SET {
    float distances[3];
    float p1[3];
    float p2[3];
};
constexpr LANE_TIMING_AMOUNT_SET kLaneTimingNearSet(float a1, float b1, float c1, float a2, float b2, float c2) {
    return {{152.4f, 457.2f, 762.0f}, {a1, b1, c1}, {a2, b2, c2}};
}
constexpr LANE_TIMING_AMOUNT_SET kLaneTimingFarSet(float a1, float b1, float c1, float a2, float b2, float c2) {
    return {{304.8f, 609.6f, 914.4f}, {a1, b1, c1}, {a2, b2, c2}};
}
constexpr LANE_TIMING_AMOUNT_SET kLaneTimingAlwaysTwo = kLaneTimingNearSet(0, 0, 0, 1, 1, 1);
constexpr LANE_TIMING_AMOUNT_SET kLaneTimingAmountSets[19] = {
    kLaneTimingAlwaysTwo,                                // 0
    kLaneTimingNearSet(0, 0.1f, 0.55f, 0, 0.1f, 0.2f),   // 1
    kLaneTimingNearSet(0, 0.1f, 0.55f, 0, 0.1f, 0.2f),   // 2
    kLaneTimingNearSet(0.4f, 0.6f, 0.75f, 0.5f, 0.2f, 0.05f),  // 3
    kLaneTimingNearSet(0.4f, 0.6f, 0.75f, 0.5f, 0.2f, 0.05f),  // 4
    kLaneTimingNearSet(0, 0.15f, 0.3f, 0, 0.15f, 0.4f),  // 5
    kLaneTimingNearSet(0, 0.3f, 0.5f, 0, 0, 0.2f),       // 6
    kLaneTimingNearSet(0.1f, 0.15f, 0.3f, 0.1f, 0.15f, 0.3f),  // 7
    kLaneTimingNearSet(0.2f, 0.2f, 0.2f, 0.4f, 0.6f, 0.8f),    // 8
    kLaneTimingNearSet(0, 0.3f, 0.4f, 0.5f, 0.3f, 0.4f),       // 9
    kLaneTimingFarSet(0.1f, 0.3f, 0.55f, 0, 0, 0.2f),          // 10
    kLaneTimingAlwaysTwo,                                      // 11
    kLaneTimingAlwaysTwo,                                      // 12
    kLaneTimingNearSet(0.1f, 0.3f, 0.3f, 0, 0.3f, 0.4f),       // 13
    kLaneTimingFarSet(0, 0.15f, 0, 0, 0, 0.6f),                // 14
    kLaneTimingFarSet(0, 0, 0, 0, 0, 0.6f),                    // 15
    kLaneTimingAlwaysTwo,                                      // 16
    kLaneTimingNearSet(0.1f, 0.15f, 0.3f, 0.1f, 0.15f, 0.3f),  // 17
    kLaneTimingAlwaysTwo,                                      // 18
};

float LaneTimingCurve(const float* xs, const float* ys, float x) {
    const MATH_POINT points[3] = {{xs[0], ys[0]}, {xs[1], ys[1]}, {xs[2], ys[2]}};
    return Math_LookupPiecewiseLinear(x, points, 3);
}

AI_QBL_ACTOR* LaneTimingQbl(AI_ACTOR* actor) { return actor ? actor->AsQblActor() : nullptr; }

bool LaneTimingFacesHisFacingWord(AI_ACTOR* actor) {
    const MVS_ACTOR_DATA* data = actor->motion_data;
    if (!data || data->facing_mode != 13) return false;
    return Hur_AngleDifference(Hur_ActorFacing(actor), data->facing_angle) <= 10923;
}

float LaneTimingHeightLimit(AI_ACTOR* actor) {
    const AI_QBL_ACTOR* qbl = LaneTimingQbl(actor);
    const float scale = qbl ? qbl->body[5] : 1.0f;
    return scale * 320.04f;
}

}  // namespace

float Hur_GetPassReleaseTime(AI_ACTOR* passer, const KZVECTOR4& catch_point) {
    const float distance = Hur_FloorDistance(passer->position, catch_point);
    const uint32_t toward = Hur_Heading(catch_point.x - passer->position.x, catch_point.z - passer->position.z);
    const float turn = static_cast<float>(Hur_AngleDifference(toward, Hur_ActorFacing(passer)));
    const float near = Math_LookupPiecewiseLinear(turn, kLaneTimingReleaseNear, 3);
    const float far = Math_LookupPiecewiseLinear(turn, kLaneTimingReleaseFar, 3);
    const float t = std::clamp((distance - kLaneTimingReleaseRows[0]) / (kLaneTimingReleaseRows[1] - kLaneTimingReleaseRows[0]),
                               0.0f, 1.0f);
    return near + (far - near) * t;
}

float Hur_GetDefenderSpeedAfter(AI_ACTOR* defender, float time) {
    const AI_BALL* ball = AI_GetGameBall();
    const float ball_gap = ball ? std::fabs(defender->position.z - ball->body.position.z) : kLaneTimingInfinite;
    float cap = 0.0f;
    if (ball_gap > 914.4f || LaneTimingFacesHisFacingWord(defender)) {
        cap = AI_GetActorTopSpeed(defender);
    } else {
        cap = 304.8f * std::clamp(0.75f + (AI_GetActorAttribute(defender, 31) - 0.5f) * 0.625f, 0.75f, 1.0f);
    }
    const float acceleration = std::clamp(304.8f + (AI_GetActorAttribute(defender, 32) - 0.5f) * 609.6f, 304.8f, 548.64f);
    const float current = Hur_ActorSpeed(defender);
    return std::max(current, std::min(current + acceleration * time, cap));
}

void Hur_GetDefenderLanePoints(AI_ACTOR* actor, AI_ACTOR* passer_side, const KZVECTOR4& release_point,
                               const KZVECTOR4& catch_point, KZVECTOR4* threat, KZVECTOR4* closest,
                               KZVECTOR4* second) {
    (void)passer_side;
    KZVECTOR4 v = actor->velocity;
    const float speed = Hur_ActorSpeed(actor);
    if (speed > 548.64f) {
        v.x *= 548.64f / speed;
        v.z *= 548.64f / speed;
    }
    KZVECTOR4 predicted = actor->position;
    if (speed >= kLaneTimingPredictedSpeed) {
        predicted.x += v.x * 0.25f;
        predicted.z += v.z * 0.25f;
    }
    predicted.w = 1.0f;
    *closest = Hur_NearestOnSegment(release_point, catch_point, predicted);
    if (second) *second = predicted;
    // The body's reference points refine the threat point where the
    // animation layer gives them; the predicted floor point stands for them.
    *threat = predicted;
}

bool Hur_ReachLanePoint(AI_ACTOR* defender, const PASS_LANE_ANALYSIS* analysis, const KZVECTOR4& start, float speed,
                        const KZVECTOR4& target, float available, KZVECTOR4* out, float* spare) {
    const float needed = AI_GetTimeToReachPoint(defender, start, target, nullptr, nullptr);
    *out = start;
    *spare = 0.0f;
    if (available <= needed) return false;
    const float dx = target.x - start.x;
    const float dy = target.y - start.y;
    const float dz = target.z - start.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float coverable = (available - needed) * speed;
    if (distance >= coverable) {
        const float t = distance > 0.0f ? coverable / distance : 0.0f;
        *out = {start.x + dx * t, start.y + dy * t, start.z + dz * t, 1.0f};
    } else {
        *out = target;
        *spare = speed > 0.0f ? available - distance / speed : 0.0f;
    }
    KZVECTOR4 probe = *out;
    if (AI_IsPointBlockedByActor(&probe, start, analysis->passer, analysis->release_point, analysis->catch_point))
        return false;
    if (AI_IsPointBlockedByActor(&probe, start, analysis->receiver, analysis->catch_point, analysis->release_point))
        return false;
    return true;
}

float Math_SolveDelayedIntercept(const KZVECTOR4& runner, float speed, const KZVECTOR4& ball,
                                 const KZVECTOR4& velocity, float delay) {
    const float dx = runner.x - ball.x;
    const float dz = runner.z - ball.z;
    const float gap = std::sqrt(dx * dx + dz * dz);
    if (speed > 0.0f && gap <= speed * delay) return gap / speed;
    const float s2 = speed * speed;
    const float a = s2 - (velocity.x * velocity.x + velocity.z * velocity.z);
    const float b = 2.0f * (velocity.x * (runner.x - ball.x) + velocity.z * (runner.z - ball.z) + s2 * delay);
    const float c = s2 * delay * delay - gap * gap;
    float roots[2] = {0.0f, 0.0f};
    const int32_t count = Math_SolveQuadratic(a, b, c, roots);
    float best = -1.0f;
    for (int32_t i = 0; i < count; ++i)
        if (roots[i] >= 0.0f && (best < 0.0f || roots[i] < best)) best = roots[i];
    return best < 0.0f ? -1.0f : delay + best;
}

void Hur_TimeLaneDefenders(PASS_LANE_ANALYSIS* analysis) {
    const float release = Hur_GetPassReleaseTime(analysis->passer, analysis->catch_point);
    const float arrival = release + analysis->flight_time;
    for (int32_t i = 0; i < analysis->entry_count; ++i) {
        PASS_LANE_ENTRY& entry = analysis->entries[i];
        if (!entry.actor || !entry.opponent || entry.actor == analysis->pressing_defender) continue;
        const float speed = Hur_GetDefenderSpeedAfter(entry.actor, arrival);
        const KZVECTOR4 second = analysis->ToWorld(entry.x2, entry.z2);
        const float to_lane = Hur_FloorDistance(second, entry.closest_lane_point);
        KZVECTOR4 start = second;
        if (to_lane > 0.0f) {
            const float step = std::min(45.72f, to_lane) / to_lane;
            start.x += (entry.closest_lane_point.x - second.x) * step;
            start.z += (entry.closest_lane_point.z - second.z) * step;
        }
        // Where he meets the ball in flight, when he does and it is low enough.
        bool meets = false;
        KZVECTOR4 meeting{};
        float meeting_time = 0.0f;
        const float met = Math_SolveDelayedIntercept(start, speed, analysis->ball_position, analysis->ball_velocity, release);
        if (met >= 0.0f) {
            const float w = std::clamp(met, release, arrival);
            meeting = analysis->BallAt(w - release);
            meets = meeting.y < LaneTimingHeightLimit(entry.actor);
            meeting_time = w;
        }
        // Where the ball is when it passes his depth (or arrives).
        const float late_time =
            std::min(analysis->flight_time, analysis->lane_speed > 0.0f ? entry.z2 / analysis->lane_speed : 0.0f) + release;
        const KZVECTOR4 late = analysis->BallAt(late_time - release);
        KZVECTOR4 first_out{};
        KZVECTOR4 second_out{};
        float first_spare = 0.0f;
        float second_spare = 0.0f;
        const bool first = meets && Hur_ReachLanePoint(entry.actor, analysis, start, speed, meeting, meeting_time,
                                                       &first_out, &first_spare);
        const bool second_reach =
            Hur_ReachLanePoint(entry.actor, analysis, start, speed, late, late_time, &second_out, &second_spare);
        if (!first && !second_reach) continue;
        const float h = first ? Hur_FloorDistance(first_out, meeting) : kLaneTimingInfinite;
        const float k = second_reach ? Hur_FloorDistance(second_out, late) : kLaneTimingInfinite;
        const float nearest = std::min(k, first ? Hur_FloorDistance(first_out, late) : kLaneTimingInfinite);
        const bool second_wins = h >= k;
        const KZVECTOR4& winner = second_wins ? second_out : first_out;
        analysis->ToLane(winner, &entry.x, &entry.z);
        entry.reach_time = second_wins ? second_spare : first_spare;
        entry.threat_distance = nearest;
    }
}

bool Hur_IsPassBlockedByBasket(const KZVECTOR4& start, const KZVECTOR4& end) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    // Fold both points into the +z half.
    float sx = start.x;
    float sz = start.z;
    float ex = end.x;
    float ez = end.z;
    const bool same_half = (sz >= 0.0f) == (ez >= 0.0f);
    if (sz < 0.0f) sz = -sz;
    ez = same_half ? std::fabs(ez) : 0.0f;
    const float board = court->BoardFrontZ;
    const float basket = court->BasketZ;
    const float m = board + 11.92548f;
    const float o = (m - (basket - 24.13f - 11.92548f - 2.54f)) / 2.0f;
    const float dx = ex - sx;
    const float dz = ez - sz;
    auto crosses = [&](float ax, float az, float bx, float bz) {
        // Segment (sx,sz)-(ex,ez) against segment (ax,az)-(bx,bz).
        const float qx = bx - ax;
        const float qz = bz - az;
        const float det = dx * qz - dz * qx;
        if (std::fabs(det) < 0.01f) return false;
        const float t = ((ax - sx) * qz - (az - sz) * qx) / det;
        const float u = ((ax - sx) * dz - (az - sz) * dx) / det;
        return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
    };
    if (crosses(-91.44f, m, 91.44f, m)) return true;
    if (crosses(0.0f, board, 0.0f, court->HalfLength)) return true;
    // The ring: the first contact with the circle of radius o round (0, m - o).
    const float cx = sx;
    const float cz = sz - (m - o);
    const float a = dx * dx + dz * dz;
    const float b = 2.0f * (cx * dx + cz * dz);
    const float c = cx * cx + cz * cz - o * o;
    if (a <= 0.0f) return c <= 0.0f;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return false;
    const float t = (-b - std::sqrt(disc)) / (2.0f * a);
    return t >= 0.0f && t <= 1.0f;
}

bool Hur_TestBasketObstruction(PASS_LANE_ANALYSIS* analysis, const PASS_RECORD* record) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const KZVECTOR4& release = analysis->release_point;
    const KZVECTOR4& catch_point = record->target[0];
    if ((release.z >= 0.0f) != (catch_point.z >= 0.0f)) return false;
    if (court->HalfLength - std::fabs(release.z) > 365.76f) return false;
    if (!Hur_IsLaneLengthAllowed(analysis, record->situation_code)) return false;
    if (Hur_FloorDistance(analysis->passer->position, AI_GetOffenseBasketPosition()) < 121.92f) return false;
    const float length = analysis->length;
    bool lane_clear_flag = true;
    bool side_flag = true;
    bool first = true;
    for (int32_t i = 0; i < analysis->entry_count; ++i) {
        PASS_LANE_ENTRY& entry = analysis->entries[i];
        // The side test: inside the lane depth within 91.44 of the line.
        if (entry.z2 > 0.0f && entry.z2 < length && std::fabs(entry.x2) <= 91.44f) lane_clear_flag = false;
        if (entry.z2 > 0.0f && entry.z2 < length && entry.x2 < -91.44f && entry.x2 > -182.88f) side_flag = false;
        if (first) {
            if (entry.z2 > -60.96f && entry.z2 < std::min(length + 15.24f, 213.36f) && entry.x2 > -152.4f && entry.x2 < 0.0f) {
                first = false;
            } else if (!(analysis->strict_lane && !entry.can_reach) && length > 0.0f) {
                const float a = std::clamp(152.4f - entry.z2 * 91.44f / length, 60.96f, 152.4f);
                const float b = std::clamp(54.864f - entry.z2 * 91.44f / length, -36.576f, 54.864f);
                const bool second_in = entry.z2 >= 0.0f && entry.z2 <= length && entry.x2 >= -a && entry.x2 <= -b;
                const bool threat_in = entry.z >= 0.0f && entry.z <= length && entry.x >= -a && entry.x <= -b;
                if (second_in || threat_in) first = false;
            }
        }
        const float depth_limit = entry.opponent ? length + 60.96f : length;
        if (entry.z2 > 0.0f && entry.z2 < depth_limit && std::fabs(entry.x2) <= 91.44f) {
            entry.spare = 1;
            lane_clear_flag = false;
        }
    }
    if (!lane_clear_flag && !first && !side_flag) return false;
    return Hur_IsPassBlockedByBasket(release, catch_point);
}

int32_t Hur_ChooseOffTargetAmount(const PASS_RECORD* record, int32_t code, KZRANDOM* random) {
    if (code < 0 || code > 18) return 0;
    const LANE_TIMING_AMOUNT_SET& set = kLaneTimingAmountSets[code];
    const float distance = Hur_FloorDistance(record->origin, record->target[0]);
    const float p1 = LaneTimingCurve(set.distances, set.p1, distance);
    const float p2 = LaneTimingCurve(set.distances, set.p2, distance);
    const float u = KZRandom_ToUnitFloat(KZRandom_Next(random));
    if (u >= 1.0f - p1) return 1;
    if (u >= 1.0f - p1 - p2) return 2;
    const KZVECTOR4& c = record->target[0];
    const uint32_t f = record->lead_word ? record->receiver_heading
                                         : Hur_Heading(record->origin.x - c.x, record->origin.z - c.z);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const uint32_t g = Hur_Heading(basket.x - c.x, basket.z - c.z);
    return static_cast<int16_t>(static_cast<uint16_t>(g - f)) < 1 ? 3 : 4;
}

bool Hur_IsDefenderNearLaneEnd(AI_ACTOR* actor, const PASS_RECORD* record) {
    const AI_TEAM* opponents = Hur_GetOpposingTeam(actor);
    if (!opponents) return false;
    const KZVECTOR4& a = record->origin;
    const KZVECTOR4& b = record->target[0];
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const float length2 = dx * dx + dz * dz;
    if (length2 <= 0.0f) return false;
    for (AI_PLAYER* p = opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (Hur_FloorDistance(p->position, b) > 152.4f) continue;
        const float t = ((p->position.x - a.x) * dx + (p->position.z - a.z) * dz) / length2;
        if (t <= 0.0f || t >= 1.0f) continue;
        const KZVECTOR4 on{a.x + dx * t, 0.0f, a.z + dz * t, 1.0f};
        if (Hur_FloorDistance(on, p->position) <= 91.44f) return true;
    }
    return false;
}

bool Hur_IsLaneLengthAllowed(const PASS_LANE_ANALYSIS* analysis, int32_t situation) {
    const int32_t kind = analysis->kind;
    if (kind >= 2 || situation == 3 || situation == 4) return false;
    float most = 914.4f;
    if (situation != 0 && situation != 1 && kind == 1) most = 1005.84f;
    if (analysis->length < 182.88f || analysis->length > most) return false;
    return !Hur_IsPasserTurnedFromTarget(analysis, situation);
}

bool Hur_IsPasserTurnedFromTarget(const PASS_LANE_ANALYSIS* analysis, int32_t situation) {
    AI_ACTOR* passer = analysis->passer;
    if (!passer) return false;
    const uint32_t toward = Hur_Heading(analysis->catch_point.x - passer->position.x,
                                        analysis->catch_point.z - passer->position.z);
    const int32_t limit = situation == 0 || situation == 1 ? 12743 : 6372;
    return Hur_AngleDifference(Hur_ActorFacing(passer), toward) > limit;
}

bool Hur_IsReceiverOffBasketLine(const PASS_LANE_ANALYSIS* analysis, bool flag) {
    AI_ACTOR* receiver = analysis->receiver;
    if (!flag || !receiver || Hur_ActorSpeed(receiver) < 182.88f) return true;
    const uint32_t toward = Hur_Heading(analysis->catch_point.x - receiver->position.x,
                                        analysis->catch_point.z - receiver->position.z);
    return Hur_AngleDifference(toward, AI_GetHeadingToBasket(receiver)) > 5461;
}

bool Hur_IsShortLaneToCatch(const PASS_LANE_ANALYSIS* analysis, const PASS_LANE_ANALYSIS* second) {
    if (!analysis->passer) return false;
    const float x = second->length;
    const float d = Hur_FloorDistance(analysis->passer->position, second->catch_point);
    return x <= d - 30.48f && x <= 182.88f;
}
