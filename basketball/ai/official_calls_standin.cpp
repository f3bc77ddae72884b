// Stand-ins for the call gates, the contact partner and the checks of the
// game events and special events that the violation checks run; the gates
// pass and the checks record their call.
#include "basketball/ai/official_calls_services.h"

#include "basketball/ai/official_calls.h"
#include "common/ai/ai_calltrace.h"

namespace {
AI_QBL_ACTOR* g_official_partner = nullptr;
bool g_official_out_of_bounds = false;
int32_t g_official_ahead = 0;
int32_t g_official_between = 0;
}  // namespace

int32_t OfficialCall_Precondition(int32_t, AI_QBL_ACTOR*, AI_QBL_ACTOR*, float) { return 1; }
int32_t OfficialCall_Gate(int32_t, AI_QBL_ACTOR*, AI_QBL_ACTOR*, float) { return 1; }
void GameEvents_OnOfficialCall(const OFFICIAL_CALL_RECORD* record, AI_QBL_ACTOR*, AI_QBL_ACTOR*) {
    AiTrace_Record("GameEvents_OnOfficialCall", static_cast<float>(record->kind), static_cast<float>(record->called));
}
AI_QBL_ACTOR* GameEvents_GetContactPartner(AI_QBL_ACTOR*) { return g_official_partner; }
void GameEvents_CheckHolding(AI_QBL_ACTOR*) {}
void GameEvents_CheckShotClockExpiry() {}
void SpecialEvents_CheckBallHandler(AI_QBL_ACTOR*) {}
void SpecialEvents_CheckOffBall() {}
bool Mvs_IsBackcourtExempt(const AI_QBL_ACTOR*) { return false; }
bool Col_IsPostUpExempt(const AI_QBL_ACTOR*) { return false; }
bool AI_IsActorOutOfBounds(const AI_QBL_ACTOR*) { return g_official_out_of_bounds; }
bool Mvs_IsLaneCountHeld(const AI_QBL_ACTOR*) { return false; }
bool Col_IsLaneCountSlowed(const AI_QBL_ACTOR*) { return false; }
bool Mvs_IsInScoringMoveState(const AI_QBL_ACTOR*) { return false; }
bool Mvs_IsPostUpAnimationExempt(const AI_QBL_ACTOR*) { return false; }
AI_QBL_ACTOR* Ball_GetPassTarget(const AI_BALL*) { return nullptr; }
void GameEvents_CountClearPath(AI_QBL_ACTOR*, int32_t* ahead, int32_t* between) {
    *ahead = g_official_ahead;
    *between = g_official_between;
}
uint32_t Mvs_GetCollisionDirection(const AI_QBL_ACTOR*) { return 0; }

void OfficialCallServices_SetContactPartner(AI_QBL_ACTOR* partner) { g_official_partner = partner; }
void OfficialCallServices_SetOutOfBounds(bool out) { g_official_out_of_bounds = out; }
void OfficialCallServices_SetClearPathCount(int32_t ahead, int32_t between) {
    g_official_ahead = ahead;
    g_official_between = between;
}
void OfficialCallServices_Reset() {
    g_official_partner = nullptr;
    g_official_out_of_bounds = false;
    g_official_ahead = 0;
    g_official_between = 0;
}
