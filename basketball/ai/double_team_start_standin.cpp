// Until team defence keeps its trap trio: starting a double team pushes the
// trap on both defenders and marks the team's help state as a running
// double team with the second defender; the trio and the trap target are
// not remembered.
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_doubleteam.h"
#include "basketball/ai/teamai_defense.h"

void AI_StartDoubleTeam(AI_QBL_ACTOR* first, AI_QBL_ACTOR* target, AI_QBL_ACTOR* second) {
    if (!first || !target) return;
    Bhv_PushDoubleTeam(first, target, 0);
    if (second) Bhv_PushDoubleTeam(second, target, 0);
    TeamAi_SetDoubleTeam(first->team, TEAMAI_DOUBLE_TEAM_RUNNING, second);
}
