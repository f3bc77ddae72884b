#include "basketball/ai/mvs_motion_state.h"

#include "basketball/ai/mvs_locomotion.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_motion_request.h"
#include "basketball/ai/mvs_motion_resource.h"
#include "common/ai/ai_report.h"

KZCLASSID* MVS_MOTION_STATE::GetClassId(KZCLASSID* out) const {
    *out = ClassId;
    return out;
}

KZBASECLASS* MVS_MOTION_STATE::IsKindOf(KZCLASSID id) {
    if (id == ClassId) return static_cast<AI_REFERENCE_COUNTED_OBJECT*>(this);
    return MVS_QBL_STATE::IsKindOf(id);
}

MVS_MOTION_STATE::MVS_MOTION_STATE(AI_ACTOR* state_owner) : MVS_QBL_STATE(state_owner) {}

void MVS_MOTION_STATE::Start() {
    if (Mvs_Motion_IsResourceLoaded()) Mvs_Motion_Start(owner, 1);
}

void MVS_MOTION_STATE::Update() {
    if (Mvs_Motion_IsResourceLoaded()) Mvs_Motion_UpdateState(owner, 0);
}

int32_t MVS_MOTION_STATE::UsesMotionModel() {
    // Without the motion resource the code-built motion model moves the actor.
    return Mvs_Motion_IsResourceLoaded() ? 0 : 1;
}

void MVS_MOTION_STATE::End() {
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(owner);
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(owner);
    if (record && data) {
        if (data->time_in_state > 0.0f) data->end_stamp_time = record->lastUpdateTime;
        constexpr uint32_t kEndOfState = 0x800u;
        if (!(record->moveFlags & MVS_MOVE_DECISIONS_LOCKED) &&
            Mvs_Motion_GetMode(record->current.mode)->Exit(owner, kEndOfState) != kEndOfState)
            record->target = record->current;
    }
    Mvs_ClearPendingFlags(owner);
    MVS_QBL_STATE::End();
}

int32_t MVS_MOTION_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    if (!Mvs_Motion_IsResourceLoaded()) return MVS_QBL_STATE::AnimOver(event, request);
    Mvs_Motion_AnimOver(owner, event ? event->animation : nullptr, MVS_DECIDE_NO_CHANGE);
    return 0;
}

MVS_CREATE_FUNCTION MVS_MOTION_STATE::GetCreateFunction() { return &Mvs_CreateMotionState; }

MVS_STATE* Mvs_CreateMotionState(AI_ACTOR* actor) {
    MVS_STATE* state = AI_New<MVS_MOTION_STATE>(actor);
    if (!state) AI_Report(u"A locomotion state could not be made: the AI heap has no room");
    return state;
}

MVS_MOTION_MODE::MVS_MOTION_MODE(int32_t number, const MVS_MOTION_MODE_DESC* descriptor)
    : number_(number), descriptor_(descriptor) {}

bool Mvs_LookupMotionGraph(AI_ACTOR*, uint32_t* graph, int32_t* forced) {
    // No motion graph takes over the locomotion yet.
    if (graph) *graph = 0;
    if (forced) *forced = 0;
    return false;
}
