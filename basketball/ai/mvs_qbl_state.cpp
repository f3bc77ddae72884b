#include "basketball/ai/mvs_qbl_state.h"

#include <new>

#include "basketball/ai/mvs_motion_record.h"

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
    MVS_STATE::End();
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(owner);
    if (!data) return;
    if (MVS_MOTION_RECORD* record = data->motion_record) {
        // The next state starts its locomotion from a clean request.
        record->moveFlags = 0;
        record->current.flags = 0;
    }
}

int32_t MVS_QBL_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(owner)) data->pending_animation = 0;
    return MVS_STATE::AnimOver(event, request);
}

MVS_QBL_ACTOR_DATA::MVS_QBL_ACTOR_DATA() : motion_record(new (std::nothrow) MVS_MOTION_RECORD{}) {}

MVS_QBL_ACTOR_DATA::~MVS_QBL_ACTOR_DATA() { delete motion_record; }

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
