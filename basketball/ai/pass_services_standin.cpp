// Stand-ins of the motion, locomotion and ball-flight services of the pass
// set-up: no receiver is in a turnable moving state, every actor runs and
// catches at 640.08 cm/s (settable) and reaches a point in its floor
// distance over that speed, the fastest pass of a length follows the pass
// speed by length and the slowest is 0.6 of it, no controller asks for a
// pass kind, every team's kind word is 0, the lane risk is the closest reach of an opponent entry, the
// tuning value is 0.5 and badges add nothing.
#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/pass_lane.h"
#include "basketball/ai/pass_services.h"

namespace {
float g_pass_services_catch_speed = 640.08f;
float g_pass_services_top_speed = 640.08f;
}  // namespace

void PassServices_SetRunSpeeds(float catch_run_speed, float top_speed) {
    g_pass_services_catch_speed = catch_run_speed;
    g_pass_services_top_speed = top_speed;
}
bool Mvs_IsInMovingMotionState(AI_ACTOR* actor) { return (void)actor, false; }
int32_t Mvs_GetMotionMoveKind(AI_ACTOR* actor, bool honour_stop) { return (void)actor, (void)honour_stop, 0; }
float AI_GetCatchRunSpeed(AI_ACTOR* actor) { return (void)actor, g_pass_services_catch_speed; }
float AI_GetActorTopSpeed(AI_ACTOR* actor) { return (void)actor, g_pass_services_top_speed; }
float AI_GetTimeToReachPoint(AI_ACTOR* actor, const KZVECTOR4& start, const KZVECTOR4& target, float* out_speed,
                             float* out_turn_degrees) {
    (void)actor;
    if (out_speed) *out_speed = g_pass_services_top_speed;
    if (out_turn_degrees) *out_turn_degrees = 0.0f;
    const float distance = std::sqrt((target.x - start.x) * (target.x - start.x) + (target.z - start.z) * (target.z - start.z));
    return g_pass_services_top_speed > 0.0f ? distance / g_pass_services_top_speed : 0.0f;
}
float Pass_GetBallSpeedForDistance(float distance, float release_z, uint32_t pass_flags, uint32_t speed_flags,
                                   int32_t minimum) {
    (void)release_z, (void)pass_flags, (void)speed_flags;
    const float fastest = PassLane_GetPassSpeedForLength(distance);
    return minimum ? 0.6f * fastest : fastest;
}
int32_t Pass_GetControllerPassRequest(AI_ACTOR* passer) { return (void)passer, 0; }
float LaneAnalysis_ComputeRisk(const PASS_LANE_ANALYSIS* analysis) {
    float risk = 0.0f;
    for (int32_t i = 0; i < analysis->entry_count; ++i) {
        const PASS_LANE_ENTRY& entry = analysis->entries[i];
        if (!entry.can_reach || !entry.opponent) continue;
        risk = std::max(risk, std::clamp(1.0f - entry.threat_distance / 182.88f, 0.0f, 1.0f));
    }
    return risk;
}
float LaneAnalysis_ComputeSecondRisk(const PASS_LANE_ANALYSIS* analysis) {
    float product = 1.0f;
    for (int32_t i = 0; i < analysis->entry_count; ++i) {
        const PASS_LANE_ENTRY& entry = analysis->entries[i];
        if (entry.can_reach && entry.opponent)
            product *= std::clamp(entry.threat_distance / 182.88f, 0.0f, 1.0f);
    }
    return product;
}
int32_t TeamAi_GetKindWord(const AI_TEAM* team) { return (void)team, 0; }
float Pass_GetTuningValue(int32_t set) { return (void)set, 0.5f; }
float Badge_GetPassModifier(AI_ACTOR* receiver, float length, float risk, int32_t code) {
    return (void)receiver, (void)length, (void)risk, (void)code, 0.0f;
}
