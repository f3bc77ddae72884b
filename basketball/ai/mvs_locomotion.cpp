#include "basketball/ai/mvs_locomotion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/motion_interface.h"
#include "basketball/ai/mvs_motion_overlay.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_motion_request.h"
#include "basketball/ai/mvs_motion_resource.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/physics_math.h"
#include "common/ai/ai_clock.h"
#include "common/ai/ai_report.h"
#include "common/ai/anm_rootmotion.h"
#include "kzlibrary/math/kzmath.h"

namespace {

constexpr float kLocoSixtieth = 1.0f / 60.0f;
constexpr float kLocoAnimOverMismatch = 0.4f;
constexpr float kLocoReferenceWindow = 0.083333336f;
constexpr float kLocoFullSpeed = 457.2f;
constexpr int32_t kLocoFacingTolerance = 6372;

// Minimum times in sixtieths of a second, row = current mode, column = target.
constexpr uint8_t kLocoMinimumSixtieths[MVS_MODE_COUNT][MVS_MODE_COUNT] = {
    {0, 5, 5, 0, 10, 4, 10, 10, 5, 10, 0}, {5, 4, 3, 4, 1, 1, 2, 10, 2, 0, 0},  {6, 4, 2, 5, 2, 1, 4, 1, 10, 2, 0},
    {0, 5, 5, 10, 4, 4, 10, 10, 4, 10, 0}, {2, 1, 1, 10, 1, 10, 1, 10, 10, 1, 0}, {5, 2, 2, 4, 2, 10, 3, 2, 10, 1, 0},
    {0, 4, 4, 10, 10, 3, 10, 3, 10, 3, 0}, {5, 1, 1, 10, 10, 10, 1, 2, 10, 10, 0}, {1, 1, 2, 1, 10, 1, 10, 10, 10, 10, 0},
    {2, 1, 1, 1, 10, 1, 1, 10, 10, 10, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
// Modes whose pending turn request survives an update.
constexpr bool kLocoKeepsTurnRequest[MVS_MODE_COUNT] = {true,  true,  true,  false, false, true,
                                                        false, false, true,  false, false};
constexpr uint32_t ModeBit(int32_t mode) { return 1u << mode; }
// Requested modes that continue the current mode's motion.
constexpr uint32_t kLocoContinuity[MVS_MODE_COUNT] = {
    0, 0, 0, ModeBit(MVS_MODE_STAND), ModeBit(MVS_MODE_DIRECTIONAL),
    ModeBit(MVS_MODE_DIRECTIONAL) | ModeBit(MVS_MODE_FORWARD), ModeBit(MVS_MODE_STAND) | ModeBit(MVS_MODE_DIRECTIONAL),
    ModeBit(MVS_MODE_FORWARD), ModeBit(MVS_MODE_STAND), ModeBit(MVS_MODE_DIRECTIONAL), 0,
};

MVS_MOTION_RECORD* LocoRecord(AI_ACTOR* actor) { return Mvs_GetMotionRecord(actor); }

bool LocoInMotionState(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state && state->IsKindOf(MVS_MOTION_STATE::ClassId);
}

float LocoFrameTime() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->last_step : 0.0f;
}

double LocoClockTime() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->time : 0.0;
}

bool LocoHasPort(AI_ACTOR* actor) { return actor->controller && actor->controller->slot >= 0; }

bool LocoIsFacing(AI_ACTOR* actor) { return AI_IsFacingWithin(actor, kLocoFacingTolerance); }

bool LocoStateClass(const MVS_MOTION_CANDIDATE* c) {
    return Mvs_Candidate_IsState(c) && (c->flags & 0xfff00000000ull);
}

const ANM_ANIMATION* LocoPlaying(AI_ACTOR* actor) { return actor->animator ? actor->animator->primary.animation : nullptr; }
const ANM_ANIMATION* LocoBlendTarget(AI_ACTOR* actor) {
    return actor->animator && (actor->animator->flags & ANIMATOR_SECONDARY) ? actor->animator->secondary.animation : nullptr;
}

const MVS_MOTION_NODE* LocoNodeList(const MVS_MOTION_SELECTION* s) { return s->model ? Mvs_Model_FirstNode(s->model) : nullptr; }

}  // namespace

float Mvs_Motion_MinimumTime(int32_t from, int32_t to) {
    if (from < 0 || from >= MVS_MODE_COUNT || to < 0 || to >= MVS_MODE_COUNT) return 0.0f;
    return static_cast<float>(kLocoMinimumSixtieths[from][to]) / 60.0f;
}

uint32_t Mvs_Motion_HoldBack(MVS_MOTION_RECORD* r, uint32_t decision) {
    if (decision & MVS_DECIDE_LOCKED) return decision;
    if (Mvs_Motion_MinimumTime(r->current.mode, r->target.mode) <= r->mismatchTime) return decision;
    r->target.flags |= MVS_MOTION_FLAG_HELD_BACK;
    return decision & ~MVS_DECIDE_CHANGE_BITS;
}

uint32_t Mvs_Motion_ModesAskedFor(int32_t from, int32_t target) {
    const MVS_MOTION_MODE_DESC* desc = Mvs_Motion_GetMode(from)->Descriptor();
    uint32_t asked = 0;
    for (uint64_t i = 0; desc && i < desc->count; ++i)
        if (desc->transitions[i].wantedModes & static_cast<int32_t>(ModeBit(target))) asked |= ModeBit(desc->transitions[i].mode);
    return asked;
}

uint32_t Mvs_Motion_CompareSelections(const MVS_MOTION_SELECTION* a, const MVS_MOTION_SELECTION* b) {
    uint32_t bits = 0;
    const bool same_list = LocoNodeList(a) == LocoNodeList(b);
    if (a->node == b->node) bits = same_list ? 0u : 0x10u;
    else bits = same_list ? 0x20u : 0x30u;
    if (a->candidate != b->candidate && (!a->candidate || !Mvs_Candidate_IsState(a->candidate))) bits |= 0x40u;
    if (a->mode != b->mode) bits |= 0x80u;
    return bits;
}

bool Mvs_Motion_IsContinuous(AI_ACTOR* actor, int32_t index) {
    MVS_MOTION_RECORD* r = LocoRecord(actor);
    if (!r) return false;
    const MVS_MOTION_SELECTION* other = index == 1 ? &r->requested : &r->target;
    const int32_t A = Mvs_AngleDiff(r->desiredTravelDir, r->currentTravelDir);
    const int32_t B = Mvs_AngleDiff(r->desiredTravelDir, r->predictedTravelDir);
    const int32_t C = Mvs_AngleDiff(r->desiredFacingDir, r->currentFacingDir);
    const int32_t D = Mvs_AngleDiff(r->predictedFacingDir, r->currentFacingDir);
    const uint32_t d = Mvs_Motion_CompareSelections(&r->current, other);
    const int32_t mode = r->current.mode;
    const auto as_stand = [&]() { return std::abs(C) > 6372 ? false : std::abs(A) <= 6372; };
    if (d == 0) {
        switch (mode) {
            case MVS_MODE_STAND: case MVS_MODE_DIRECTIONAL: case MVS_MODE_STATE: return as_stand();
            case MVS_MODE_FORWARD: return std::abs(A) <= 6372;
            case MVS_MODE_LAUNCH:
                if (!((r->current.candidate && (r->current.candidate->flags & 0x80000u)) || std::abs(B) > 8192)) return as_stand();
                break;
            default: return true;
        }
    } else if (d != 0x40 && d != 0x80 && d != 0xc0) {
        return false;
    }
    const bool animation_holds = actor->animator && (actor->animator->flags & ANIMATOR_BLENDING);
    if (mode == MVS_MODE_INSTEP && !animation_holds) {
        // The plain difference of the two signed values, not wrapped.
        if (std::abs(A) >= 21845 || (std::abs(D) < 6372 && std::abs(A - C) >= 21845)) return false;
    }
    if ((mode == MVS_MODE_DIRECTIONAL || mode == MVS_MODE_FORWARD || mode == MVS_MODE_INSTEP) &&
        r->requested.mode == MVS_MODE_STAND && r->lastRequestedMode != MVS_MODE_STAND)
        return true;
    if (std::abs(A) >= 12744) return false;
    if (!(kLocoContinuity[mode] & ModeBit(r->requested.mode))) return Mvs_Candidate_IsState(r->current.candidate);
    const int32_t limit =
        mode == MVS_MODE_LAUNCH && r->current.candidate && (r->current.candidate->flags & 0x40000u) ? 8192 : 21845;
    return !(r->requested.mode == MVS_MODE_DIRECTIONAL && C >= limit);
}

bool Mvs_Motion_NeedsRestart(AI_ACTOR* actor, MVS_MOTION_RECORD* record, uint32_t flags) {
    if ((flags & MVS_DECIDE_RESTART) || !actor->motion_data || actor->motion_data->time_in_state < kLocoSixtieth) return false;
    const MVS_MOTION_CANDIDATE* c = record->current.candidate;
    if (!c || Mvs_Candidate_IsStateKind(c)) return false;
    const ANM_ANIMATION* animation = Mvs_Candidate_Animation(c);
    if (animation == LocoPlaying(actor)) return false;
    if (animation && animation == LocoBlendTarget(actor)) return !(c->kind == MVS_KIND_ANIMATION && (c->flags & (1ull << 32)));
    return true;
}

bool Mvs_Motion_IsRequestHonoured(AI_ACTOR* actor) {
    const MVS_MOTION_RECORD* r = LocoRecord(actor);
    if (!r) return false;
    const uint32_t f = r->current.flags;
    const auto has = [](const MVS_MOTION_CANDIDATE* c, uint64_t bits) { return c && (c->flags & bits) == bits; };
    if (!(f & 0x78000u)) return false;
    if (f & 0x20000u) return has(r->target.candidate, 0x2000001u);
    if (f & 0x40000u) return has(r->current.candidate, 0x20000001u) || has(r->target.candidate, 0x20000001u);
    if (f & 0x10000u) return r->target.mode == MVS_MODE_STEP;
    return r->target.model && (r->target.model->classMask & 0xf000000102ull) == 0x102u;
}

uint32_t Mvs_Motion_Evaluate(AI_ACTOR* actor, uint32_t flags) {
    MVS_MOTION_RECORD* r = LocoRecord(actor);
    if ((r->moveFlags & MVS_MOVE_STATE_TARGET_SKIPS_TIME) && Mvs_Candidate_IsState(r->target.candidate))
        return flags | MVS_DECIDE_LOCKED;
    const MVS_MOTION_SELECTION* reference = r->mismatchTime < kLocoReferenceWindow ? &r->entered : &r->target;
    return Mvs_Motion_GetMode(r->current.mode)->Decide(actor, flags | Mvs_Motion_CompareSelections(&r->current, reference));
}

bool Mvs_Motion_ExitMode(AI_ACTOR* actor, uint32_t flags) {
    MVS_MOTION_RECORD* r = LocoRecord(actor);
    if ((r->moveFlags & MVS_MOVE_DECISIONS_LOCKED) && flags) return false;
    if (Mvs_Motion_GetMode(r->current.mode)->Exit(actor, flags) == flags) return true;
    r->target = r->current;
    return false;
}

int32_t Mvs_Motion_SwitchMode(AI_ACTOR* actor, uint32_t* flags) {
    MVS_MOTION_RECORD* r = LocoRecord(actor);
    const uint32_t answer = Mvs_Motion_GetMode(r->target.mode)->Enter(actor, *flags);
    if (answer == *flags || answer == MVS_DECIDE_STATE) {
        r->current.time = 0.0f;
        r->entered = r->current;
        r->mismatchTime = 0.0f;
        const MVS_MOTION_CANDIDATE* c = r->current.candidate;
        const bool state = Mvs_Candidate_IsState(c);
        if (c && ((state && (c->flags & 0xfff23a00000ull)) || (!state && (c->flags & 0x40100000ull)))) {
            actor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
            if ((c->flags & 0x1000001ull) != 0x1000001ull && state && (c->flags & 0xfff02b00000ull))
                if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor)) data->qbl_flags |= 1ull << 33;
        }
    }
    *flags = answer;
    return 1;
}

uint32_t Mvs_Motion_UpdateState(AI_ACTOR* actor, uint32_t flags) {
    MVS_MOTION_RECORD* r = LocoRecord(actor);
    if (!r) return 0;
    r->lastUpdateTime = static_cast<float>(LocoClockTime());
    const bool keep_type2 = (r->current.flags & 0x88000u) == 0x88000u && LocoHasPort(actor) &&
                            (actor->controller->flags & 0x1000u);
    if (r->current.flags & MVS_MOTION_FLAG_HONOURED) {
        r->current.flags &= ~(keep_type2 ? 0x770000u : 0x7f8000u);
        r->target.flags &= ~MVS_MOTION_FLAG_HELD_BACK;
    }
    if (Mvs_Motion_NeedsRestart(actor, r, flags)) Mvs_Motion_GetMode(r->current.mode)->Enter(actor, 0);
    Mvs_Motion_PrepareDecision(actor);
    uint32_t result = 0;
    bool honoured = false;
    if (flags & MVS_DECIDE_RESTART) {
        r->requested.time = 0.4f;
        r->target = r->requested;
        r->entered = r->target;
    }
    result = Mvs_Motion_HoldBack(r, Mvs_Motion_Evaluate(actor, flags));
    if (result != 0 && result != MVS_DECIDE_NO_CHANGE) {
        honoured = Mvs_Motion_IsRequestHonoured(actor);
        if (Mvs_Motion_ExitMode(actor, result)) Mvs_Motion_SwitchMode(actor, &result);
        if (!LocoInMotionState(actor)) {
            r->lastRequestedMode = r->requested.mode;
            return result;
        }
        if (result & MVS_DECIDE_ANIM_OVER) Mvs_Motion_Evaluate(actor, 0x400u);
    }
    if (!LocoInMotionState(actor)) {
        AI_Report(u"Mvs_Motion_UpdateState: the actor left its locomotion state during the decision");
        return result;
    }
    Mvs_Motion_UpdateOverlay(actor, result);
    const float dt = LocoFrameTime();
    r->current.time += dt;
    r->modelTime += dt;
    r->mismatchTime = Mvs_Motion_IsContinuous(actor, 1) ? 0.0f : r->mismatchTime + dt;
    if (!keep_type2) r->current.flags &= ~0x8000u;
    if (honoured) r->current.flags |= MVS_MOTION_FLAG_HONOURED;
    if ((r->moveFlags & 0xffffu) && (kLocoKeepsTurnRequest[r->current.mode] || LocoStateClass(r->current.candidate)))
        r->moveFlags &= ~uint64_t{0xffff};
    Mvs_Motion_UpdateHandTargets(actor);
    r->lastRequestedMode = r->requested.mode;
    return result;
}

void Mvs_Motion_FixStateNodeMode(AI_ACTOR* actor, MVS_MOTION_SELECTION* s) {
    if (!Mvs_Candidate_IsState(s->candidate)) return;
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    const int32_t level = data ? data->motion_level : 1;
    if (level == 1 || level == 2) {
        if (s->mode != MVS_MODE_STAND && s->mode != MVS_MODE_TURN && s->mode != MVS_MODE_LAUNCH && s->mode != MVS_MODE_STEP)
            s->mode = MVS_MODE_STAND;
        return;
    }
    switch (s->mode) {
        case MVS_MODE_DIRECTIONAL: case MVS_MODE_FORWARD: case MVS_MODE_INSTEP: case MVS_MODE_LAUNCH:
        case MVS_MODE_CUT: case MVS_MODE_STEP: case MVS_MODE_SHIFT: return;
        default: s->mode = LocoIsFacing(actor) ? MVS_MODE_FORWARD : MVS_MODE_DIRECTIONAL;
    }
}

void Mvs_Motion_AnimOver(AI_ACTOR* actor, const ANM_ANIMATION* animation, uint32_t flags) {
    MVS_MOTION_RECORD* r = LocoRecord(actor);
    if (!r) return;
    if (r->current.flags & MVS_MOTION_FLAG_DEST_SHORT)
        if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor)) data->action_request_kind = 0, data->action_request_argument = 0;
    if (r->overlay && Mvs_Candidate_Animation(r->overlay) == animation) {
        Mvs_Motion_StopOverlay(actor, 1);
        return;
    }
    if (r->target.mode != MVS_MODE_STATE && !(r->target.candidate && Mvs_Candidate_Animation(r->target.candidate))) {
        r->target = r->current;
        r->requested = r->target;
    }
    r->mismatchTime = kLocoAnimOverMismatch;
    r->entered = r->requested;
    r->atAnimOver = r->current;
    const int32_t mode = r->target.mode;
    if (mode == MVS_MODE_STAND || mode == MVS_MODE_DIRECTIONAL || mode == MVS_MODE_FORWARD) {
        const bool replan = Mvs_Motion_GetMode(mode)->NeedsReplan(actor, flags);
        r->target = r->requested;
        if (replan) {
            r->requested.time = 0.4f;
            Mvs_Motion_FixStateNodeMode(actor, &r->current);
            Mvs_Motion_Evaluate(actor, flags & 6u);
        }
    }
    flags |= MVS_DECIDE_ANIM_OVER;
    Mvs_Motion_ExitMode(actor, flags);
    Mvs_Motion_SwitchMode(actor, &flags);
}

void Mvs_Motion_PrepareDecision(AI_ACTOR* actor) {
    MVS_MOTION_RECORD* r = LocoRecord(actor);
    const MVS_ACTOR_DATA* data = actor->motion_data;
    if (!r || !data) return;
    // What the actor does now: its measured speed, way and facing.
    const ANIMATION_ACTOR* body = actor;
    r->currentSpeed = std::clamp(body->speed / kLocoFullSpeed, 0.0f, 1.0f);
    r->currentFacingDir = static_cast<uint16_t>(actor->direction);
    r->currentTravelDir = r->currentSpeed > 0.05f ? static_cast<uint16_t>(body->heading) : r->currentFacingDir;
    // What is asked of it: the destination when one is set, else the stick.
    float speed = data->desired_speed;
    int32_t travel = static_cast<int32_t>(data->desired_direction & 0xffffu);
    if ((r->current.flags & MVS_MOTION_FLAG_DEST_SET) && !(r->current.flags & MVS_MOTION_FLAG_DEST_ARRIVED)) {
        const float dx = r->destination[0] - actor->position.x, dz = r->destination[2] - actor->position.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        travel = static_cast<uint16_t>(static_cast<int32_t>(KZMath_Atan2Angle16(dx, dz)));
        // Full speed until the last stretch; the stop's own slide covers the rest.
        speed = distance > 250.0f ? 1.0f : 0.0f;
        if (distance <= 250.0f) travel = r->currentFacingDir;
    }
    r->desiredSpeed = speed;
    r->desiredTravelDir = travel;
    r->desiredFacingDir = speed > 0.1f ? travel : r->currentFacingDir;
    r->altSpeed = r->desiredSpeed, r->altTravelDir = r->desiredTravelDir, r->altFacingDir = r->desiredFacingDir;
    if (Mvs_Motion_IsResourceLoaded()) {
        Mvs_Motion_ReselectNode(actor, r->desiredSpeed, r->desiredTravelDir, r->desiredFacingDir, &r->requested);
        // The request flags travel with the selection that will become current.
        r->requested.flags = r->current.flags;
        r->target = r->requested;
    }
}

float Mvs_Motion_CarryThrottle(float throttle, float hold_timer, bool gait_token) {
    if (hold_timer <= 0.0f && (throttle >= 0.2f || gait_token)) return std::clamp(throttle + 0.2f, 0.401f, 1.0f);
    return std::min(throttle, 0.2f);
}

float Mvs_Motion_RateFromSpeedCode(float code, float seconds_per_cm) {
    float rate = code;
    if (code == -2.0f) rate = seconds_per_cm * 670.56f;
    else if (code == -3.0f) rate = seconds_per_cm * 580.644f;
    else if (code < 0.0f) rate = -code * seconds_per_cm;
    return std::min(rate, 1000.0f);
}

float Mvs_Motion_GetNodeEndTime(const MVS_MOTION_SELECTION* selection) {
    if (!selection->candidate || Mvs_Candidate_IsStateKind(selection->candidate) || selection->candidate->kind == MVS_KIND_GROUP)
        return std::numeric_limits<float>::infinity();
    return Mvs_Record_EndTime(Mvs_Candidate_Record(selection->candidate));
}

float Mvs_Motion_GetNodePlaybackRate(AI_ACTOR* actor, const MVS_MOTION_SELECTION* selection, int32_t flag,
                                     KZVECTOR4* out_velocity) {
    (void)flag;
    *out_velocity = Vec(0, 0, 0);
    const MVS_MOTION_CANDIDATE* c = selection->candidate;
    if (!c || c->kind == MVS_KIND_GROUP || c->kind == MVS_KIND_END_GROUP) return 1.0f;
    const MVS_MOTION_NODE_RECORD* record = Mvs_Candidate_Record(c);
    float code = static_cast<float>((record->turnAndRate << 15) >> 15) * 0.01f;
    // The resource keeps no per-model default: -1 plays at the clip's own rate.
    if (code == -1.0f || code == 0.0f) code = 1.0f;
    const ANM_ANIMATION* animation = Mvs_Candidate_Animation(c);
    if (!animation) return std::min(code, 1000.0f);
    const float t0 = Mvs_Record_StartTime(record);
    float t1 = Mvs_Record_EndTime(record);
    const bool runs_to_end = !Anm_IsLooping(animation) && std::fabs(t1 - animation->duration) < 0.05f;
    if (runs_to_end) t1 = std::max(t1 - 0.2f, 1.0f / 30.0f);
    const float span = std::max(t1 - t0, kLocoSixtieth);
    const float scale = actor->animator ? Anm_GetSkeletonScaleFactor(actor->animator, animation) : 1.0f;
    const auto distance_over = [animation, scale](float a, float b, KZVECTOR4* displacement) {
        ANM_ROOT_MOTION motion{};
        Anm_GetRootMotionDeltaLooped(&motion, animation, a, b);
        *displacement = motion.displacement * scale;
        return std::sqrt(displacement->x * displacement->x + displacement->z * displacement->z);
    };
    KZVECTOR4 whole;
    const float distance = distance_over(t0, t1, &whole);
    *out_velocity = Vec(whole.x / span, 0, whole.z / span);
    float seconds_per_cm = distance > 0.0f ? span / distance : 0.0f;
    if (runs_to_end) {
        KZVECTOR4 last;
        const float tail = distance_over(std::max(t1 - 1.0f / 30.0f, 0.0f), t1, &last);
        seconds_per_cm = tail > 0.0f ? (1.0f / 30.0f) / tail : 0.0f;
    }
    return Mvs_Motion_RateFromSpeedCode(code, seconds_per_cm);
}

float Mvs_Motion_GetFacingAlignment(AI_ACTOR* actor, const KZVECTOR4& direction) {
    const ANIMATION_ACTOR* body = actor;
    if (body->speed < 91.44f) return 0.0f;
    const float along = (body->velocity.x * direction.x + body->velocity.z * direction.z) * 0.0021872264f;
    return std::min(along, 1.0f);
}

float Mvs_Motion_CapBlendTime(float blend, float duration, int32_t game_state) {
    if (blend <= 0.0f) return blend;
    if (game_state == 8 || game_state == 12 || game_state == 17 || game_state == 18) blend = std::min(blend, 0.3f);
    return std::min(blend, duration - 0.2f);
}

KZVECTOR4 Mvs_Motion_CapCorrection(const KZVECTOR4& correction, float dt) {
    const float length = std::sqrt(correction.x * correction.x + correction.z * correction.z);
    if (!std::isfinite(length)) return Vec(0, 0, 0);
    const float cap = 152.4f * dt;
    return length > cap && length > 0.0f ? Vec(correction.x * cap / length, 0, correction.z * cap / length)
                                         : Vec(correction.x, 0, correction.z);
}

int32_t Mvs_Motion_GetTurnClass(int32_t angle, const int32_t thresholds[4]) {
    static constexpr int32_t kClasses[4] = {256, 512, 1024, 2048};
    int32_t turn_class = 0;
    for (int32_t i = 0; i < 4; ++i) {
        if (thresholds[i] <= 0) continue;
        if (std::abs(angle) < thresholds[i]) break;
        turn_class = kClasses[i];
    }
    if (!turn_class) return 0;
    return turn_class + (angle < 0 ? 128 : 64);
}

uint32_t Mvs_Motion_GetGaitRequest(AI_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    const MVS_MOTION_RECORD* r = LocoRecord(actor);
    static constexpr uint32_t kLevelGait[7] = {0, 0x2000, 0x2000, 0x4000, 0x8000, 0x10000, 0x20000};
    const int32_t level = data ? data->motion_level : 0;
    uint32_t w = level >= 0 && level <= 6 ? kLevelGait[level] : 0;
    if (!w && r) w = Mvs_Motion_GetGaitBits(&r->current);
    uint32_t answer = 0;
    switch (w) {
        case 0x2000: return 0x200000u;
        case 0x8000: answer = 0x800000u; break;
        case 0x4000: answer = 0x400000u; break;
        case 0x10000: answer = 0x1000000u; break;
        case 0x20000: answer = 0x2000000u; break;
        default: break;
    }
    const MVS_MOTION_CANDIDATE* c = r ? r->current.candidate : nullptr;
    if (answer != 0x2000000u) {
        const bool running = c && (Mvs_Candidate_IsState(c) ? (c->flags & 0x401u) == 0x401u : (c->flags & 0x80000u));
        if (!running) return answer | 0x4000000u;
    }
    if (r && !LocoIsFacing(actor) && std::abs(Mvs_AngleDiff(r->currentTravelDir, r->currentFacingDir)) > 6371)
        return answer | (answer == 0x2000000u ? 0x5000000u : 0x4000000u);
    return answer | 0x8000000u;
}

uint32_t Mvs_Motion_GetAllowedModes(AI_ACTOR* actor, uint32_t flags, uint32_t gait) {
    MVS_MOTION_RECORD* r = LocoRecord(actor);
    MVS_MOTION_MODE* mode = Mvs_Motion_GetMode(r->current.mode);
    const uint32_t change = mode->ChangeBits(actor, gait);
    const int32_t situation = mode->Situation(actor, flags, change, gait);
    if (situation != MVS_VERDICT_ACCEPT && situation != MVS_VERDICT_FORCE) return 0;
    uint32_t allowed = 0;
    const uint32_t asked = Mvs_Motion_ModesAskedFor(r->current.mode, r->target.mode);
    for (int32_t m = 0; m < MVS_MODE_COUNT; ++m) {
        if (!(asked & ModeBit(m))) continue;
        if (Mvs_Motion_GetMode(m)->Accept(actor, flags, change, gait, r->current.mode, situation) > MVS_VERDICT_BLOCKED)
            allowed |= ModeBit(m);
    }
    return allowed;
}

void Mvs_Motion_Start(AI_ACTOR* actor, uint32_t flags) {
    MVS_MOTION_RECORD* r = LocoRecord(actor);
    MVS_ACTOR_DATA* data = actor->motion_data;
    if (!r || !data) return;
    const bool resume = !(flags & 0x200u) && r->current.candidate && Mvs_Candidate_Animation(r->current.candidate) &&
                        Mvs_Candidate_Animation(r->current.candidate) == LocoPlaying(actor) &&
                        LocoClockTime() - r->lastUpdateTime < 0.05;
    const uint32_t kept_destination = r->current.flags & (MVS_MOTION_FLAG_DEST_SET | MVS_MOTION_FLAG_DEST_SHORT);
    const float destination[4] = {r->destination[0], r->destination[1], r->destination[2], r->destination[3]};
    if (!resume) {
        *r = MVS_MOTION_RECORD{};
        r->playbackRate = 1.0f;
        r->maxNodeTime = std::numeric_limits<float>::infinity();
        r->currentFacingDir = r->desiredFacingDir = static_cast<uint16_t>(actor->direction);
        r->current.mode = MVS_MODE_STAND;
    }
    r->current.flags |= kept_destination;
    std::copy(destination, destination + 4, r->destination);
    Mvs_SetLocomotionFlags(actor, 1);
    Mvs_Motion_PrepareDecision(actor);
    r->predictedSpeed = r->currentSpeed;
    r->predictedTravelDir = r->currentTravelDir;
    r->predictedFacingDir = r->currentFacingDir;
    if (!resume && Mvs_Motion_IsResourceLoaded()) {
        uint64_t model_in_flags_out = 0;
        Mvs_Motion_SelectNode(actor, &r->desiredSpeed, &r->requested, &r->current, &model_in_flags_out);
        r->current = r->requested;
        r->target = r->requested;
        r->atAnimOver = r->current;
        // Starting from a stand: the first node plays at once.
        Mvs_Motion_GetMode(r->current.mode)->Enter(actor, 0);
    }
    Mvs_Motion_UpdateState(actor, flags);
}
