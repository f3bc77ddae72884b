// The least of the behaviours, game flow and presentation around a jump
// ball: the home team is side A, every actor has the default body kind, the
// signals are recorded and no exit move is planned.
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/jumpball_services.h"
#include "basketball/ai/mvs_jumpball.h"
#include "common/ai/ai_calltrace.h"

#include <map>

namespace {
int32_t jumpball_service_tip_resets = 0;
int32_t jumpball_service_tip_attempts = 0;
std::map<const AI_QBL_ACTOR*, int32_t>& JumpBallServiceJumpWords() {
    static std::map<const AI_QBL_ACTOR*, int32_t> words;
    return words;
}
}  // namespace

int32_t AI_IsSideA(const AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? const_cast<AI_ACTOR*>(actor)->AsQblActor() : nullptr;
    return qbl && qbl->team == AI_GetTeam(0) ? 1 : 0;
}

void JumpBall_ResetTipCounter() { ++jumpball_service_tip_resets; }
int32_t JumpBall_GetTipCounterResets() { return jumpball_service_tip_resets; }

uint32_t AI_GetBodyKindHash(const AI_ACTOR* actor) {
    (void)actor;
    return JUMPBALL_DEFAULT_BODY_KIND;
}

void GameFlow_SignalJumpBall() { AiTrace_Record("GameFlow_SignalJumpBall"); }
int32_t Presentation_WantsJumpBallReset() { return 0; }

int32_t JumpBall_PlanExit(AI_QBL_ACTOR* actor) {
    (void)actor;
    return 0;
}
void JumpBall_StartExit(AI_QBL_ACTOR* actor) { (void)actor; }

int32_t JumpBall_GetTipAttemptCount() { return jumpball_service_tip_attempts; }
void JumpBall_SetTipAttemptCount(int32_t count) { jumpball_service_tip_attempts = count; }

int32_t Col_GetJumpWord(const AI_QBL_ACTOR* actor) {
    const auto found = JumpBallServiceJumpWords().find(actor);
    return found == JumpBallServiceJumpWords().end() ? 0 : found->second;
}
void Col_SetJumpWord(const AI_QBL_ACTOR* actor, int32_t value) {
    if (value == 0)
        JumpBallServiceJumpWords().erase(actor);
    else
        JumpBallServiceJumpWords()[actor] = value;
}

bool TipAnim_CanReachBall(AI_QBL_ACTOR* actor) {
    (void)actor;
    return true;
}
bool JumpBall_CanStart() { return true; }
