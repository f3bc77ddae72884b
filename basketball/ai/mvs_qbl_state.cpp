#include "basketball/ai/mvs_qbl_state.h"

#include <cmath>
#include <new>

#include "basketball/ai/actorcollision.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_foot_planting.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_shot_modifiers.h"
#include "common/ai/ai_clock.h"

AI_ACTOR* AI_LastLooseBallPlayer = nullptr;

namespace {

bool QblStateIsPlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl && qbl->kind == AI_KIND_COURT_PLAYER;
}

// Where the ball token measures its push from: the skeleton's second named
// bone, the actor's position when the pose has no such bone.
KZVECTOR4 QblStatePushOrigin(AI_ACTOR* actor) {
    const int32_t bone = actor->skeleton ? AnimSkeleton_GetNamedBone(actor->skeleton, 1) : -1;
    if (bone < 0 || !actor->world_matrices) return actor->position;
    const float* row = actor->world_matrices[bone].m[3];
    return {row[0], row[1], row[2], 1.0f};
}

float QblStateLength(const KZVECTOR4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

KZVECTOR4 QblStateScaled(const KZVECTOR4& v, float factor) { return {v.x * factor, v.y * factor, v.z * factor, 0.0f}; }

double QblStateClockNow() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->time : 0.0;
}

}  // namespace

KZCLASSID* MVS_QBL_STATE::GetClassId(KZCLASSID* out) const {
    *out = ClassId;
    return out;
}

KZBASECLASS* MVS_QBL_STATE::IsKindOf(KZCLASSID id) {
    if (id == ClassId) return static_cast<AI_REFERENCE_COUNTED_OBJECT*>(this);
    return MVS_STATE::IsKindOf(id);
}

MVS_QBL_STATE::MVS_QBL_STATE(AI_ACTOR* state_owner) : MVS_STATE(state_owner) {}

void MVS_QBL_STATE::AnimTokenHit(const ANIMATION_EVENT* event) {
    if (event && event->token && event->token->type == MVS_BALL_TOKEN_TYPE) HandleBallToken(event);
}

void MVS_QBL_STATE::End() {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(owner);
    MVS_STATE::End();
    Mvs_EndDirectionOverride(owner);
    if (data) data->qbl_flags &= ~MVS_QBL_END_CLEARED_FLAGS;
    // A planting the state switched to another mode is that mode's to end.
    if (owner->foot_planting && owner->foot_planting->mode == 0) AiFootPlanting_Reset(owner->foot_planting);
    AnimActor_ResetControls(owner);
    ConController_KeepHeldRequests(owner->controller);
    if (data) {
        if (MVS_MOTION_RECORD* record = data->motion_record) {
            // The next state starts its locomotion from a clean request.
            record->moveFlags = 0;
            record->current.flags = 0;
        }
    }
}

int32_t MVS_QBL_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(owner)) {
        data->pending_animation = 0;
        if (QblStateIsPlayer(owner)) data->hand_holds[0] = data->hand_holds[1] = 0;
    }
    return MVS_STATE::AnimOver(event, request);
}

void MVS_QBL_STATE::HandleBallToken(const ANIMATION_EVENT* event) {
    (void)event;
    AI_BALL* ball = AI_GetActorBall(owner);
    if (!ball) return;
    const KZVECTOR4 origin = QblStatePushOrigin(owner);
    const KZVECTOR4 offset{ball->body.position.x - origin.x, ball->body.position.y - origin.y,
                           ball->body.position.z - origin.z, 0.0f};
    const float offset_length = QblStateLength(offset);
    const KZVECTOR4 push =
        offset_length > 0.0f ? QblStateScaled(offset, MVS_BALL_TOKEN_PUSH / offset_length) : KZVECTOR4{0, 0, 0, 0};
    const KZVECTOR4& own = ball->body.linear_velocity;
    KZVECTOR4 velocity{push.x + own.x + 0.5f * owner->velocity.x, push.y + own.y + 0.5f * owner->velocity.y,
                       push.z + own.z + 0.5f * owner->velocity.z, 0.0f};
    MVS_STATE* current = Mvs_GetCurrentState(owner);
    const float cap = current && current->GetStateType() == MVS_STATE_TYPE_STEAL_DEFENSE
                          ? MVS_BALL_TOKEN_STEAL_SPEED_CAP
                          : MVS_BALL_TOKEN_SPEED_CAP;
    const float speed = QblStateLength(velocity);
    if (speed > cap) velocity = QblStateScaled(velocity, cap / speed);
    PhysicsBody_SetState(&ball->body, PHYSICS_BODY_STATE{ball->body.position, ball->body.orientation, velocity,
                                                         ball->body.angular_velocity});
    ball->DetachPropFromActor();
    ball->SetStateWithMotion(AIBALL_STATE_DEAD);
    if (QblStateIsPlayer(owner)) AI_LastLooseBallPlayer = owner;
    ColActorData_SetIgnoreWindow(owner, MVS_BALL_TOKEN_IGNORE_KIND, MVS_BALL_TOKEN_IGNORE_MASK,
                                 QblStateClockNow() + MVS_BALL_TOKEN_IGNORE_TIME);
}

AI_QBL_ACTOR* MvsState_GetActor(MVS_STATE* state) {
    return state && state->owner ? state->owner->AsQblActor() : nullptr;
}

void Mvs_SetActionRequest(MVS_QBL_ACTOR_DATA* data, int32_t kind, int32_t argument) {
    if (!data) return;
    data->action_request_kind = kind;
    data->action_request_argument = argument;
    data->qbl_flags &= ~MVS_QBL_ACTION_TAKEN;
}

bool MvsState_IsCatchBallState(AI_REF_PTR<MVS_STATE> state) {
    return state && state->IsKindOf(KZStringCrcConst("MVS_CATCH_BALL_STATE")) != nullptr;
}

bool MvsState_IsDoubleTeamState(AI_REF_PTR<MVS_STATE> state) {
    return state && state->IsKindOf(KZStringCrcConst("MVS_DOUBLE_TEAM_BASE_STATE")) != nullptr;
}

void Mvs_EndDirectionOverride(AI_ACTOR* actor) {
    MVS_ACTOR_DATA* data = actor ? actor->motion_data : nullptr;
    if (!data || !(data->flags & MVS_FLAG_HEADING_OVERRIDE)) return;
    data->flags &= ~MVS_FLAG_HEADING_OVERRIDE;
    data->steering_direction = data->heading_override;
}

MVS_QBL_ACTOR_DATA::MVS_QBL_ACTOR_DATA() : motion_record(new (std::nothrow) MVS_MOTION_RECORD{}) {}

MVS_QBL_ACTOR_DATA::~MVS_QBL_ACTOR_DATA() {
    delete shot_modifiers;
    delete motion_record;
}

MVS_QBL_ACTOR_DATA* Mvs_GetQblData(AI_ACTOR* actor) {
    return actor ? KZ_Cast<MVS_QBL_ACTOR_DATA>(actor->motion_data) : nullptr;
}

MVS_MOTION_RECORD* Mvs_GetMotionRecord(AI_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    return data ? data->motion_record : nullptr;
}

bool AI_IsFacingWithin(AI_ACTOR* actor, int32_t tolerance) {
    if (!actor) return false;
    const int32_t body = AnimActor_GetBoneHeading(actor);
    const int32_t difference = static_cast<int16_t>(static_cast<uint16_t>(body - actor->direction));
    return (difference < 0 ? -difference : difference) < tolerance;
}
