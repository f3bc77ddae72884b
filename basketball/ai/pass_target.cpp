#include "basketball/ai/pass_target.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/courtspots.h"
#include "basketball/ai/defense_directive.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/hur_pass.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/pass_helpers.h"
#include "basketball/ai/pass_lane.h"
#include "basketball/ai/pass_options.h"
#include "basketball/ai/pass_predicates.h"
#include "basketball/ai/pass_record.h"
#include "basketball/ai/pass_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/math/kzmath.h"
#include "qbl/gamemodes/gamemode.h"

namespace {

constexpr float kPassTargetDestinationMargin = 137.16f;
constexpr float kPassTargetStopFactor = 0.000410105f;
constexpr int32_t kPassTargetProbeCount = 4;
constexpr int32_t kPassTargetCareerKind = 2;
constexpr int32_t kPassTargetLive = 10;
constexpr int32_t kPassTargetInbound = 8;
constexpr int32_t kPassTargetDenyState = 6;
// Release delay by the passer's turn toward the receiver.
constexpr MATH_POINT kPassTargetReleaseDelay[] = {{0.0f, 0.36f}, {16384.0f, 0.5f}, {32768.0f, 0.7f}};

float g_pass_target_probe_scores[kPassTargetProbeCount + 2] = {};
int32_t g_pass_target_probe_count = 0;

KZVECTOR4 PassTargetAlong(const KZVECTOR4& from, const KZVECTOR4& direction_end, float distance) {
    const float length = Hur_FloorDistance(from, direction_end);
    if (length <= 0.0f) return from;
    const float t = distance / length;
    return {from.x + (direction_end.x - from.x) * t, from.y, from.z + (direction_end.z - from.z) * t, 1.0f};
}

void PassTargetSetAll(PASS_RECORD* record, const KZVECTOR4& point) {
    for (KZVECTOR4& target : record->target) target = point;
}

bool PassTargetIsUserReceiver(AI_ACTOR* receiver) { return receiver->controller && receiver->controller->slot >= 0; }

}  // namespace

float Pass_GetCareerCurveValue(float length, float nearest_approach) {
    // The career adjustment table is authored flat: no pass length or lane
    // changes a career receiver's risk yet.
    (void)length, (void)nearest_approach;
    return 0.0f;
}

int32_t Pass_GetLastProbeScores(const float** scores) {
    *scores = g_pass_target_probe_scores;
    return g_pass_target_probe_count;
}

void Pass_SetUp(PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t set_up_flags) {
    const int32_t kind = (set_up_flags & PASS_SETUP_IGNORE_REQUEST) ? 0 : Pass_GetControllerPassRequest(passer);
    record->situation_code = PassOption_GetSituationCode(passer, receiver);
    const int32_t situation = record->situation_code;
    if (set_up_flags & PASS_SETUP_FROM_HAND) {
        record->origin = passer->position;
        record->origin.z = -1524.0f * static_cast<float>(AI_GetOffenseDirection());
    } else if (Hur_ActorSpeed(passer) <= 0.0f || situation == 0 || situation == 1) {
        record->origin = passer->position;
    } else {
        record->origin = {passer->position.x + passer->velocity.x * 0.25f, 0.0f,
                          passer->position.z + passer->velocity.z * 0.25f, 1.0f};
    }
    record->origin.w = 1.0f;
    if (set_up_flags & PASS_SETUP_FROM_HAND) {
        record->passFlags |= PASS_A_INBOUND;
        set_up_flags |= 0x10u;
    }
    if (kind == 20 || kind == 21) record->passFlags |= 0x2000000u;
    record->passFlags |= Hur_MapSetUpFlagsToPassFlags(set_up_flags);
    Pass_ComputeTarget(record, passer, receiver, kind, set_up_flags);
    PassLane_EvaluateReceiver(record, passer, receiver, set_up_flags);
    PassOption_SetOptionFlags(record, passer, receiver, set_up_flags);
    record->setUpFlags = set_up_flags;
}

float Pass_ScoreReceiver(PASS_RECORD* out, AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t set_up_flags) {
    if (!passer || !receiver) return 0.0f;
    PASS_RECORD record = PassRecord_Zero();
    Pass_SetUp(&record, passer, receiver, set_up_flags | PASS_SETUP_SCORING);
    if (out) *out = record;
    float risk = record.Chosen().risk;
    if (GameMode_GetKind() == kPassTargetCareerKind && PassTargetIsUserReceiver(receiver) &&
        GameType_GetGameState() == kPassTargetLive) {
        risk += Pass_GetCareerCurveValue(Hur_FloorDistance(record.target[0], record.origin), record.Chosen().nearest_approach);
        if (Hur_IsBeatingDefender(receiver)) risk += 0.2f;
    }
    return risk;
}

void Pass_GetTargetPoint(KZVECTOR4* out, AI_ACTOR* passer, AI_ACTOR* receiver) {
    PASS_RECORD record = PassRecord_Zero();
    record.origin = passer->position;
    Pass_ComputeTarget(&record, passer, receiver, 1, 0);
    *out = record.target[0];
}

void Pass_ComputeTarget(PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver, int32_t pass_kind,
                        uint32_t set_up_flags) {
    const KZVECTOR4 a = receiver->position;
    KZVECTOR4 destination = a;
    const bool has_destination = AI_GetActorDestination(receiver, &destination);
    const float g = Hur_FloorDistance(destination, a);
    PassTargetSetAll(record, a);
    record->receiver_heading = record->target_heading = Hur_ActorFacing(receiver);
    KZVECTOR4 spot = a;
    PassOption_ChooseCatchSpot(&spot, record, passer, receiver);
    PassTargetSetAll(record, spot);
    record->lead_word = 0;
    if (record->flagsB & PASS_B_SKIP_LEAD) return;
    if (GameType_GetGameState() == kPassTargetInbound && GameType_GetRuleFlag(5)) return;
    const bool should_lead = Hur_ShouldLeadReceiver(record, receiver);
    record->directedLead = 0;
    record->basketLead = pass_kind == 4 ? 1 : 0;
    if (PassOption_IsOutletReceiver(passer, receiver)) {
        record->passFlags |= PASS_A_OUTLET;
        record->basketLead = 1;
    }
    // A transition run (team-AI state 1) or a caller that prefers the lead
    // leads a receiver toward his destination; a denied receiver gets none.
    const bool transition = AiTeam_GetTeamAiState(Hur_GetTeam(receiver)) == 1;
    if (!record->directedLead && (transition || (set_up_flags & PASS_SETUP_PREFER_LEAD)) && has_destination)
        record->basketLead = 1;
    AI_QBL_ACTOR* receiver_actor = receiver->AsQblActor();
    if (receiver_actor && Mvs_GetActorStateType(receiver_actor) == kPassTargetDenyState) {
        record->basketLead = 0;
        record->directedLead = 0;
    }
    bool lead = false;
    KZVECTOR4 base{};
    record->destinationSet = 0;
    if (record->basketLead) {
        // A destination within 137.16 cm is no lead at all.
        if (g > kPassTargetDestinationMargin) {
            const float t = (g - kPassTargetDestinationMargin) / g;
            base = {a.x + (destination.x - a.x) * t, a.y, a.z + (destination.z - a.z) * t, 1.0f};
            record->destinationSet = 1;
            lead = true;
        }
    } else {
        (void)should_lead;
        const float speed = Hur_ActorSpeed(receiver);
        if (speed >= 0.1f) {
            base = {a.x + receiver->velocity.x * 100.0f / speed, a.y, a.z + receiver->velocity.z * 100.0f / speed, 1.0f};
            lead = true;
        }
    }
    bool long_flag = (record->passFlags & PASS_A_OUTLET) != 0;
    if (!long_flag && transition && lead &&
        Hur_FloorDistance(a, AI_GetOffenseBasketPosition()) > 914.4f)
        long_flag = true;
    if (long_flag) record->passFlags |= PASS_A_LONG;
    const float gap = Hur_FloorDistance(receiver->position, passer->position);
    if (gap <= 182.88f) {
        record->releaseDelay = 0.36f;
    } else {
        const uint32_t toward = Hur_Heading(a.x - passer->position.x, a.z - passer->position.z);
        record->releaseDelay = Math_LookupPiecewiseLinear(
            static_cast<float>(Hur_AngleDifference(toward, Hur_ActorFacing(passer))), kPassTargetReleaseDelay, 3);
    }
    if (lead) {
        const uint32_t to_passer = Hur_Heading(passer->position.x - a.x, passer->position.z - a.z);
        if (Hur_AngleDifference(to_passer, Hur_ActorFacing(receiver)) > 16384)
            record->receiver_heading = Hur_Heading(base.x - a.x, base.z - a.z);
        Pass_ComputeLead(passer, receiver, record, base, long_flag, false);
        KZVECTOR4 refined{};
        Pass_RefineTarget(&refined, passer, receiver, record, set_up_flags, long_flag);
        PassTargetSetAll(record, refined);
        record->target_heading = Hur_Heading(refined.x - a.x, refined.z - a.z);
        if (record->basketLead) record->passFlags |= PASS_A_BASKET_LEAD;
    }
    record->lead_word = lead ? 1 : 0;
}

void Pass_ComputeLead(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_RECORD* record, const KZVECTOR4& base_point,
                      bool long_flag, bool high_flag) {
    (void)long_flag, (void)high_flag;
    const KZVECTOR4 a = receiver->position;
    record->leadSpeed = Hur_CalculateReceiverPassLeadVelocity(&record->leadVelocity, passer, receiver, record, a, base_point,
                                                              record->basketLead != 0, false);
    Hur_SolvePassInterceptWindow(&record->catchPoint, &record->lateCatchPoint, passer->position, HUR_PASS_FAST_SPEED,
                                 199.94881f, record->releaseDelay, a, record->leadVelocity);
    const float speed = std::sqrt(record->leadVelocity.x * record->leadVelocity.x + record->leadVelocity.z * record->leadVelocity.z);
    if (speed > 0.0f) {
        const float reach = record->leadSpeed * record->leadSpeed * kPassTargetStopFactor;
        KZVECTOR4 stop{a.x + record->leadVelocity.x / speed * reach, a.y, a.z + record->leadVelocity.z / speed * reach, 1.0f};
        if (Pass_TryLeadOverride(record, passer, receiver, &stop, false)) {
            record->catchPointAdjusted = 1;
            record->catchPoint = stop;
        }
    }
    Hur_KeepLeadWindowClearOfPasser(&record->catchPoint, &record->lateCatchPoint, passer->position, a);
    const bool deep = PassOption_IsDeepInBackcourt(passer, record->situation_code);
    Pass_ClampTargetToCourt(&record->catchPoint, record->catchPoint, a, deep, false);
    Pass_ClampTargetToCourt(&record->lateCatchPoint, record->lateCatchPoint, a, deep, false);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    Hur_AdjustLeadWindowToShootingRange(&record->catchPoint, &record->lateCatchPoint, receiver, basket, false, deep, false);
    Hur_KeepLeadOutOfBasketZone(&record->catchPoint, passer, receiver, record->catchPoint, basket, false);
    Hur_KeepLeadOutOfBasketZone(&record->lateCatchPoint, passer, receiver, record->lateCatchPoint, basket, false);
}

bool Pass_TryLeadOverride(PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver, KZVECTOR4* candidate,
                          bool allow_cut) {
    if (record->directedLead) return false;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const KZVECTOR4& r = receiver->position;
    const KZVECTOR4& c = record->catchPoint;
    const float direction = static_cast<float>(AI_GetOffenseDirection());
    if (court->HalfWidth - std::fabs(r.x) <= 243.84f) {
        const bool deeper = c.z * direction > r.z * direction;
        if (deeper && court->HalfWidth - std::fabs(c.x) <= 106.68f && court->HalfLength - std::fabs(c.z) <= 426.72f) {
            *candidate = c;
            return true;
        }
    }
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    if (candidate->z * direction > 0.0f && Hur_FloorDistance(*candidate, basket) <= 457.2f &&
        Hur_FloorDistance(*candidate, basket) < Hur_FloorDistance(c, basket)) {
        float nearest = 0.0f;
        const float score = PassLane_ScoreInterception(passer->position, basket, passer, receiver, &nearest);
        if (score > -0.1f || record->basketLead || nearest > 182.88f) return true;
    }
    if ((record->passFlags & PASS_A_NO_DIRECTIONAL_LEAD) && Court_IsPointOutsideShootingArea(r, 0.0f) &&
        Court_IsPointOutsideShootingArea(*candidate, 0.0f) && !Court_IsPointOutsideShootingArea(c, 0.0f))
        return true;
    if (!allow_cut) return false;
    KZVECTOR4 cut{};
    if (Hur_CutLeadAtStandingOpponent(&cut, receiver, r, c)) return true;
    if (Hur_ActorSpeed(passer) <= 152.4f) {
        const KZVECTOR4 nearest = Hur_NearestOnSegment(r, c, passer->position);
        if (Hur_FloorDistance(nearest, passer->position) <= 76.2f) return true;
    }
    return false;
}

void Pass_RefineTarget(KZVECTOR4* out, AI_ACTOR* passer, AI_ACTOR* receiver, PASS_RECORD* record,
                       uint32_t set_up_flags, bool long_flag) {
    (void)set_up_flags;
    Hur_CutLeadAtStandingOpponent(&record->catchPoint, receiver, receiver->position, record->catchPoint);
    Hur_CutLeadAtStandingOpponent(&record->lateCatchPoint, receiver, record->catchPoint, record->lateCatchPoint);
    if (Hur_ActorSpeed(passer) <= 152.4f) {
        const KZVECTOR4 nearest = Hur_NearestOnSegment(record->catchPoint, record->lateCatchPoint, passer->position);
        if (Hur_FloorDistance(nearest, passer->position) <= 76.2f) record->lateCatchPoint = nearest;
    }
    KZVECTOR4 old = record->catchPoint;
    const float turn_time = Hur_GetReceiverTurnTime(receiver, record->catchPoint);
    Hur_RefineLeadWindow(&record->catchPoint, &record->lateCatchPoint, receiver, record->leadSpeed, turn_time, passer,
                         record->origin, record->releaseDelay, record->passFlags, 0u, record->catchPointAdjusted != 0);
    if (Pass_TryLeadOverride(record, passer, receiver, &old, true)) record->catchPoint = old;
    g_pass_target_probe_count = 0;
    const float window = Hur_FloorDistance(record->catchPoint, record->lateCatchPoint);
    if (window <= 0.0f) {
        *out = record->catchPoint;
        return;
    }
    // Probe along the window for a lane nobody reaches.
    const float step = std::min(long_flag ? 30.48f : 60.96f, 0.25f * window);
    KZVECTOR4 best = record->catchPoint;
    float best_score = -std::numeric_limits<float>::max();
    for (int32_t i = 0; i < kPassTargetProbeCount; ++i) {
        const KZVECTOR4 probe = PassTargetAlong(record->catchPoint, record->lateCatchPoint, step * static_cast<float>(i));
        const float score = PassLane_ScoreInterception(record->origin, probe, passer, receiver, nullptr);
        g_pass_target_probe_scores[g_pass_target_probe_count++] = score;
        if (i == 0 || score > best_score + 0.1f) best = probe, best_score = score;
        if (score > 0.0f) {
            best = probe;
            best_score = score;
            break;
        }
    }
    if (best_score < 0.0f) {
        // Step aside by a quarter of a body when the lane is still taken.
        const float w = 0.25f * 182.88f;
        const uint32_t lane = Hur_Heading(best.x - record->origin.x, best.z - record->origin.z);
        const COURT_GEOMETRY* court = CourtGeometry_Get();
        for (const int32_t side : {16384, -16384}) {
            float cosine = 0.0f;
            const float sine = KZMath_SinCosQuarterTurns(
                static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(lane + static_cast<uint32_t>(side)))) / 16384.0f,
                &cosine);
            const KZVECTOR4 aside{best.x + sine * w, best.y, best.z + cosine * w, 1.0f};
            if (court->HalfWidth - std::fabs(aside.x) < 45.72f || court->HalfLength - std::fabs(aside.z) < 45.72f) continue;
            const float score = PassLane_ScoreInterception(record->origin, aside, passer, receiver, nullptr);
            if (score > best_score + 0.1f) {
                best = aside;
                best_score = score;
                break;
            }
        }
    }
    *out = best;
}
