// The least of the set-play steps' neighbour services: the play style is
// what a test sets (0), every path alternative is allowed and the choice is
// recorded, the play wants its players, no end condition holds, there are
// no fast lanes, motion modes and cut moves are recorded and the tutorial
// cue is what a test sets (none).
#include "basketball/ai/setplay_step_services.h"

#include "common/ai/ai_calltrace.h"

namespace {
int32_t g_setplay_play_style = 0;
uint32_t g_setplay_cue_identifier = 0;
int32_t g_setplay_cue_active = -1;
}  // namespace

int32_t AiTeam_GetPlayStyle(const AI_TEAM* team) { return (void)team, g_setplay_play_style; }
void AiTeam_SetPlayStyleForTest(int32_t style) { g_setplay_play_style = style; }
bool PlayRun_IsPathAllowed(const AI_QBL_ACTOR* actor, int32_t alternative) {
    return (void)actor, (void)alternative, true;
}
void PlayRun_RecordPathChoice(const AI_QBL_ACTOR* actor, int32_t alternative) {
    (void)actor, AiTrace_Record("PlayRun_RecordPathChoice", static_cast<float>(alternative));
}
bool PlayRun_WantsPlayer(const AI_QBL_ACTOR* actor) { return (void)actor, true; }
bool Play_IsEndConditionMet(const AI_QBL_ACTOR* actor) { return (void)actor, false; }
bool Bhv_IsFastLaneSample(const KZVECTOR4& sample) { return (void)sample, false; }
void Mvs_SetMotionMode(AI_QBL_ACTOR* actor, int32_t mode, int32_t argument) {
    (void)actor, (void)argument, AiTrace_Record("Mvs_SetMotionMode", static_cast<float>(mode));
}
void Mvs_StartCutMove(AI_QBL_ACTOR* actor, int32_t move, int32_t strength) {
    (void)actor, AiTrace_Record("Mvs_StartCutMove", static_cast<float>(move), static_cast<float>(strength));
}
bool Tutorial_GetCueState(uint32_t* identifier, int32_t* active) {
    if (g_setplay_cue_active < 0) return false;
    *identifier = g_setplay_cue_identifier;
    *active = g_setplay_cue_active;
    return true;
}
void Tutorial_SetCueStateForTest(uint32_t identifier, int32_t active) {
    g_setplay_cue_identifier = identifier;
    g_setplay_cue_active = active;
}

void Play_StartScreenRelease(AI_QBL_ACTOR* screener, int32_t kind) {
    (void)screener, AiTrace_Record("Play_StartScreenRelease", static_cast<float>(kind));
}
void PlayRun_ReportScreenEnd(const AI_QBL_ACTOR* actor) { (void)actor, AiTrace_Record("PlayRun_ReportScreenEnd"); }

bool Mvs_IsControlActionDone(AI_QBL_ACTOR* actor, int32_t action) { return (void)actor, (void)action, false; }
int32_t Mvs_MirrorAction(int32_t action) { return action; }
void Bhv_RunEndOfScriptStep(AI_QBL_ACTOR* actor) { (void)actor, AiTrace_Record("Bhv_RunEndOfScriptStep"); }
void Bhv_ReleaseScriptBallHand(AI_QBL_ACTOR* actor) { (void)actor, AiTrace_Record("Bhv_ReleaseScriptBallHand"); }
void Bhv_StartScriptEndMove(AI_QBL_ACTOR* actor, int32_t kind) {
    (void)actor, AiTrace_Record("Bhv_StartScriptEndMove", static_cast<float>(kind));
}
