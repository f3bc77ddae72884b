// Stand-ins the multi-actor utilities lean on until their own Parts come:
// no actor is in a multi-actor move state yet, the mid-air collision state
// only records that it took a match, no offense play runs and
// nobody plays a blocking move.
#include "basketball/ai/multi_anim_util.h"

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/midair_collision_util.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/pass_multi_anim_util.h"
#include "common/ai/ai_calltrace.h"

MULTI_ANIM_PARTICIPANT_RECORD* MultiAnim_GetMoveStateRecord(AI_ACTOR* actor) {
    (void)actor;
    return nullptr;
}

void Mvs_MidairCollision_TakeMatch(AI_ACTOR* actor, const MultiAnimUtilMatch* match, int32_t flag) {
    (void)actor;
    (void)match;
    AiTrace_Record("Mvs_MidairCollision_TakeMatch", static_cast<float>(flag));
}

int32_t AiTeam_GetOffensePlayWord() { return 0; }

bool Mvs_IsInBlockingMove(const AI_ACTOR* actor) {
    (void)actor;
    return false;
}

float Mvs_GetLaneHoldValue(const AI_ACTOR* actor) {
    (void)actor;
    return 0.0f;
}
