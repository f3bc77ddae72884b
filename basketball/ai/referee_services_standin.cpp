// The least of the motion layer, game types and presentation around the
// officials: an empty situation word, every lead-in test passing without a
// lead-in animation, the plain signal recorded as started, and no holds.
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/referee_services.h"
#include "common/ai/ai_calltrace.h"

namespace {
uint32_t referee_services_situation = 0;
int32_t referee_services_lead_in = 1;
int32_t referee_services_default_call = 1;
bool referee_services_recent_event = false;
bool referee_services_story = false;

float RefereeServicesId(const AI_QBL_ACTOR* actor) { return actor ? static_cast<float>(actor->actor_id) : -1.0f; }
}  // namespace

uint32_t Referee_GetSituationWord(AI_QBL_ACTOR* referee) {
    (void)referee;
    return referee_services_situation;
}

int32_t Referee_ChooseLeadIn(AI_QBL_ACTOR* referee, int32_t kind, REFEREE_LEAD_IN* out) {
    (void)referee;
    (void)kind;
    if (out) *out = REFEREE_LEAD_IN{};
    return referee_services_lead_in;
}

int32_t Referee_StartDefaultCall(AI_QBL_ACTOR* referee, int32_t call_type) {
    AiTrace_Record("Referee_StartDefaultCall", RefereeServicesId(referee), static_cast<float>(call_type));
    return referee_services_default_call;
}

void Official_NoteCall(AI_QBL_ACTOR* referee, int32_t call_type) {
    AiTrace_Record("Official_NoteCall", RefereeServicesId(referee), static_cast<float>(call_type));
}

void Actor_RequestEffort(AI_QBL_ACTOR* actor, int32_t kind, int32_t intensity) {
    AiTrace_Record("Actor_RequestEffort", RefereeServicesId(actor), static_cast<float>(kind * 100 + intensity));
}

bool Ft_IsRecentEventHoldActive() { return referee_services_recent_event; }
bool AI_IsInGameStoryRunning() { return referee_services_story; }
bool Mvs_IsInAnimationHoldWindow(AI_QBL_ACTOR* actor) {
    (void)actor;
    return false;
}

void RefereeServices_SetSituationWord(uint32_t word) { referee_services_situation = word; }
void RefereeServices_SetLeadInAnswer(int32_t answer) { referee_services_lead_in = answer; }
void RefereeServices_SetDefaultCallAnswer(int32_t answer) { referee_services_default_call = answer; }
void RefereeServices_SetHolds(bool recent_event, bool story) {
    referee_services_recent_event = recent_event;
    referee_services_story = story;
}
