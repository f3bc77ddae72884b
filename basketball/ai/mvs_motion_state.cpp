#include "basketball/ai/mvs_motion_state.h"

#include "basketball/ai/mvs_motion_record.h"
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

void MVS_MOTION_STATE::Start() {}

void MVS_MOTION_STATE::Update() {}

void MVS_MOTION_STATE::End() { MVS_QBL_STATE::End(); }

int32_t MVS_MOTION_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    return MVS_QBL_STATE::AnimOver(event, request);
}

MVS_CREATE_FUNCTION MVS_MOTION_STATE::GetCreateFunction() { return &Mvs_CreateMotionState; }

MVS_STATE* Mvs_CreateMotionState(AI_ACTOR* actor) {
    MVS_STATE* state = AI_New<MVS_MOTION_STATE>(actor);
    if (!state) AI_Report(u"A locomotion state could not be made: the AI heap has no room");
    return state;
}

MVS_MOTION_MODE::MVS_MOTION_MODE(int32_t number, const MVS_MOTION_MODE_DESC* descriptor)
    : number_(number), descriptor_(descriptor) {}

// The defaults below are what a mode that does not take part in a slot
// answers: no change, no candidate, no correction.
uint32_t MVS_MOTION_MODE::Enter(AI_ACTOR*, uint32_t flags) { return flags; }
uint32_t MVS_MOTION_MODE::Decide(AI_ACTOR*, uint32_t flags) { return flags; }
uint32_t MVS_MOTION_MODE::Exit(AI_ACTOR*, uint32_t flags) { return flags; }
uint32_t MVS_MOTION_MODE::Conclude(AI_ACTOR*, uint32_t, uint32_t flags, uint32_t) { return flags; }
bool MVS_MOTION_MODE::TryEnter(AI_ACTOR*, uint32_t, uint32_t, int32_t) { return false; }
int32_t MVS_MOTION_MODE::TurnSide(const MVS_MOTION_SELECTION*) { return 0; }
int32_t MVS_MOTION_MODE::Accept(AI_ACTOR*, uint32_t, uint32_t, uint32_t, int32_t, int32_t) {
    return MVS_VERDICT_REFUSE;
}
int32_t MVS_MOTION_MODE::Situation(AI_ACTOR*, uint32_t, uint32_t, uint32_t) { return MVS_VERDICT_STAY; }
uint32_t MVS_MOTION_MODE::ChangeBits(AI_ACTOR*, uint32_t) { return 0; }
bool MVS_MOTION_MODE::NeedsReplan(AI_ACTOR*, uint32_t) { return false; }
bool MVS_MOTION_MODE::Play(AI_ACTOR*, uint32_t*, uint32_t*, const MVS_MOTION_SELECTION*) { return false; }
bool MVS_MOTION_MODE::CanMove(AI_ACTOR*, uint32_t) { return true; }
bool MVS_MOTION_MODE::Reposition(AI_ACTOR*, uint32_t, uint32_t) { return false; }
bool MVS_MOTION_MODE::InputSettled(AI_ACTOR*) { return true; }
uint32_t MVS_MOTION_MODE::AdjustFlags(AI_ACTOR*, uint32_t flags) { return flags | 0x4u; }
int32_t MVS_MOTION_MODE::GetTurnSpeed(AI_ACTOR*) { return 0; }
int32_t MVS_MOTION_MODE::GetHeadingError(AI_ACTOR*) { return 0; }
void MVS_MOTION_MODE::UpdateRate(AI_ACTOR*) {}
float MVS_MOTION_MODE::GetRate(AI_ACTOR*) { return 1.0f; }
float MVS_MOTION_MODE::LimitRate(AI_ACTOR*, float rate) { return rate; }
