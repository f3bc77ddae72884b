// The interface slots a state node's reaction planning asks (the gate on
// the request, the reaction class and turn), and the small generic answers
// about plans, idles and entered selections.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/motion_interface.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_motion_resource.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/physics_math.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_clock.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/math/kzmath.h"

namespace {

constexpr uint32_t kReactionHeldBits = 0xeu;  // current.flags bits 1-3
constexpr uint32_t kReactionHeldKeeps = 1u << 26;
constexpr uint32_t kReactionFreshCandidate = 0x40u;
constexpr uint64_t kReactionStateClasses = 0xfff00f00001ull;
constexpr float kReactionIdleRunOn = 0.8f;

bool ReactionInMotionState(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state && state->IsKindOf(MVS_MOTION_STATE::ClassId);
}

bool ReactionIsHeld(const MVS_MOTION_RECORD* record) { return (record->current.flags & kReactionHeldBits) != 0; }

bool ReactionIsClassOne(uint64_t flags) { return (flags & 3u) == 1u; }

int32_t ReactionHeadingTo(const AI_ACTOR* actor, const KZVECTOR4& point) {
    return static_cast<int32_t>(KZMath_Atan2Angle16(point.x - actor->position.x, point.z - actor->position.z));
}

}  // namespace

bool Motion_GateRequest(AI_ACTOR* actor, uint32_t decision_flags, uint64_t* request) {
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor);
    // No behaviour keeps locomotion requests off an actor yet.
    const uint32_t g = ReactionInMotionState(actor) ? decision_flags : decision_flags & ~0x70u;
    if (g) {
        *request = Motion_Restrict(*request, 0xfff20a00001ull);
        return true;
    }
    if (!record) return false;
    if (record->overlay) *request = Motion_Restrict(*request, 0xfff00200001ull);
    if (ReactionIsHeld(record)) {
        const uint32_t flags = record->current.flags;
        const bool keeps = (flags & 0xau) ? (flags & kReactionHeldKeeps) != 0 : true;
        *request = keeps ? Motion_Restrict(*request, 0xfff00200001ull) : 0;
    }
    return false;
}

void Motion_AdoptReaction(AI_ACTOR* actor, MVS_MOTION_SELECTION* target) {
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor);
    if (!record) return;
    const int32_t mode = record->current.mode;
    if (mode != MVS_MODE_STAND && mode != MVS_MODE_DIRECTIONAL && mode != MVS_MODE_FORWARD && mode != MVS_MODE_TURN) return;
    if (target->mode != mode) *target = record->current;
    const MVS_MOTION_SELECTION& before_end = record->atAnimOver;
    if (before_end.node && before_end.mode == MVS_MODE_STAND && mode != MVS_MODE_STAND &&
        (record->current.time < 0.16666667f || (record->current.flags & 1u)))
        *target = before_end;
}

uint64_t MOTION_ACTOR_INTERFACE::GetReactionClass(AI_ACTOR* actor, uint32_t decision_flags, uint64_t* request,
                                                  KZVECTOR4* point) {
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor);
    if (!record) return 0;
    const MVS_MOTION_SELECTION saved = record->target;
    const uint32_t f = record->current.candidate == record->target.candidate ? decision_flags
                                                                             : decision_flags | kReactionFreshCandidate;
    const bool gated = Motion_GateRequest(actor, f, request);
    if (*request == 0) return 0;
    uint64_t turn = GetTurnRequestClass(actor, request, point);
    if (turn) {
        Motion_AdoptReaction(actor, &record->target);
    } else {
        const bool animator_busy = actor->animator && (actor->animator->flags & ANIMATOR_BLENDING);
        if (gated || animator_busy) return 0;
        if (!(*request & ~kReactionStateClasses)) {
            record->target = saved;
            return 0;
        }
    }
    const uint64_t current_flags = record->current.candidate ? record->current.candidate->flags : 0;
    if (ReactionIsClassOne(current_flags) && (turn == 0 || (turn & current_flags) == turn)) {
        record->target = saved;
        return 0;
    }
    if (turn) record->nextIdleTime = 0.0f;
    uint64_t target_flags = record->target.candidate ? record->target.candidate->flags : 0;
    return GetReactionFilter(actor, &target_flags, &turn);
}

int32_t MOTION_ACTOR_INTERFACE::GetReactionTurn(AI_ACTOR* actor, const MVS_MOTION_SELECTION* selection,
                                                const uint64_t* required) {
    (void)actor, (void)required;
    const MVS_MOTION_CANDIDATE* candidate = selection ? selection->candidate : nullptr;
    if (!candidate || candidate->kind == MVS_KIND_GROUP || Mvs_Candidate_IsStateKind(candidate)) return 0;
    return Mvs_Record_Turn(Mvs_Candidate_Record(candidate));
}

void MOTION_ACTOR_INTERFACE::OnModeEntered(AI_ACTOR* actor) { (void)actor; }

void MOTION_ACTOR_INTERFACE::OnModeExited(AI_ACTOR* actor, uint32_t decision_flags) { (void)actor, (void)decision_flags; }

void MOTION_ACTOR_INTERFACE::UpdateNodeTimeLimit(AI_ACTOR* actor) {
    if (MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor)) record->maxNodeTime = 0.0f;
}

void MOTION_ACTOR_INTERFACE::CheckIdleExit(AI_ACTOR* actor, MVS_MOTION_SELECTION* current) { (void)actor, (void)current; }

int32_t MOTION_ACTOR_INTERFACE::GetPlanFacing(AI_ACTOR* actor, uint32_t selection_flags, int32_t facing) {
    if ((selection_flags & 6u) != 4u) return facing;
    const MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor);
    AI_BALL* game_ball = AI_GetGameBall();
    if (!actor->GetBall() && game_ball) return ReactionHeadingTo(actor, game_ball->body.position);
    return record ? record->currentFacingDir : facing;
}

int32_t MOTION_ACTOR_INTERFACE::GetStepDirection(AI_ACTOR* actor, uint32_t decision_flags) {
    (void)decision_flags;
    const MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor);
    return record ? record->desiredTravelDir : static_cast<int32_t>(Mvs_GetActorDirection(actor));
}

int32_t MOTION_ACTOR_INTERFACE::MayStartIdle(AI_ACTOR* actor, uint32_t decision_flags,
                                             const MVS_MOTION_SELECTION* selection) {
    (void)actor, (void)decision_flags;
    const MVS_MOTION_CANDIDATE* candidate = selection ? selection->candidate : nullptr;
    const ANM_ANIMATION* animation = candidate ? Mvs_Candidate_Animation(candidate) : nullptr;
    if (!animation) return 0;
    const float start = Mvs_Record_StartTime(Mvs_Candidate_Record(candidate));
    return animation->duration - start > kReactionIdleRunOn ? 1 : 0;
}

void MOTION_ACTOR_INTERFACE::OnSelectionEntered(AI_ACTOR* actor) {
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor);
    const MVS_MOTION_CANDIDATE* candidate = record ? record->target.candidate : nullptr;
    if (candidate && ReactionIsClassOne(candidate->flags) && (candidate->flags & 0xfff00000000ull))
        record->current.flags |= 1u << 29;
}

int32_t MOTION_ACTOR_INTERFACE::IsGuardingBall(AI_ACTOR* actor, int32_t strict, int32_t inbound) {
    (void)actor, (void)strict, (void)inbound;
    return 0;
}

int32_t MOTION_ACTOR_INTERFACE::WantsToFaceMark(AI_ACTOR* actor) {
    (void)actor;
    return 0;
}

namespace {

constexpr float kNodeLimitGiveUp = -0.5f;

float ReactionFrameTime() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->last_step : 0.0f;
}

float ReactionNodeLimit(uint32_t node_flags) {
    switch ((node_flags >> 12) & 7u) {
        case 1: return 2.0f;
        case 2: return 15.0f;
        case 3: return 3.0f;
        default: return 1e30f;
    }
}

}  // namespace

int32_t MOTION_PLAYER_INTERFACE::GetReactionTurn(AI_ACTOR* actor, const MVS_MOTION_SELECTION* selection,
                                                 const uint64_t* required) {
    const MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor);
    const int32_t own = MOTION_ACTOR_INTERFACE::GetReactionTurn(actor, selection, required);
    if (!record) return own;
    const int32_t along_travel = static_cast<int16_t>(static_cast<uint16_t>(record->currentTravelDir - record->currentFacingDir));
    const uint64_t mask = *required;
    if ((mask & 0x800001ull) == 0x800001ull) return (mask & 0x1800101ull) == 0x1800101ull ? 0 : along_travel;
    if (record->currentSpeed <= 0.39900002f || Motion_Restrict(mask, 0x300001ull) == 0) return own;
    return along_travel;
}

void MOTION_PLAYER_INTERFACE::UpdateNodeTimeLimit(AI_ACTOR* actor) {
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor);
    if (!record) return;
    const uint32_t node_flags = record->current.node ? record->current.node->flags : 0u;
    const float limit = ReactionNodeLimit(node_flags);
    const float dt = ReactionFrameTime();
    float c = record->maxNodeTime;
    if (actor->controller && (actor->controller->actionBits & CON_ACTION_FAST)) {
        c = c > dt ? c - dt : kNodeLimitGiveUp;
    } else if (ReactionInMotionState(actor)) {
        if (!(node_flags & 0x100u) && !(node_flags & 1u)) {
            c = kNodeLimitGiveUp;
        } else {
            c += dt;
            if (c > 0.0f) c = limit;
        }
    }
    record->maxNodeTime = std::min(std::max(c, kNodeLimitGiveUp), limit);
}

void MOTION_PLAYER_INTERFACE::CheckIdleExit(AI_ACTOR* actor, MVS_MOTION_SELECTION* current) {
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(actor);
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (!record || !current || !ReactionIsHeld(record) || (current->flags & 1u)) return;
    const float stick = actor->controller ? actor->controller->input.stickSpeed : 0.0f;
    if (std::max(record->desiredSpeed, stick) < 0.5f || !current->candidate) return;
    const uint64_t flags = current->candidate->flags;
    const uint64_t leaving = flags & 0x2d00001ull;
    if (!ReactionIsClassOne(flags) || !(leaving & ~1ull) || (flags & 0x1000001ull) == 0x1000001ull) return;
    const bool user = actor->controller && actor->controller->slot != -1 && actor->controller->aiOverride == 0;
    if (leaving == 0x400001ull && !user) return;
    current->flags &= ~2u;
    if (data) data->qbl_flags &= ~((1ull << 33) | MVS_QBL_TIMED_FLAG);
}

int32_t MOTION_PLAYER_INTERFACE::ShouldWatchBall(AI_ACTOR* actor) {
    if (!GameType_IsActive() || actor->GetBall()) return 0;
    if (GameType_GetGameState() != 10) return 1;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const bool outside = std::fabs(actor->position.x) > court->HalfWidth || std::fabs(actor->position.z) > court->HalfLength;
    if (!outside) return 0;
    const AI_QBL_ACTOR* qbl = actor->AsQblActor();
    if (qbl && qbl->kind == AI_KIND_OFFICIAL) {
        const float s = static_cast<float>(AI_GetOffenseDirection());
        return s * actor->position.z > 243.84f ? 1 : 0;
    }
    return 1;
}
