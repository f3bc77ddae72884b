// Until the controller, input, team-AI, coaching, badge and presentation
// layers answer the command step: the previous command is copied and the
// non-player commands cleared as those layers will; every other step and
// call is recorded and changes nothing (no grab foul starts, no badge entry
// is held, the career start word is 0, the call screen type is 0 and no
// scripted scene runs).
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/command_step_services.h"
#include "basketball/ai/con_controller.h"
#include "common/ai/ai_calltrace.h"

void AI_SavePreviousCommands() {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->controller) actor->controller->previousInput = actor->controller->input;
}

void AI_UpdateTouchPadSwipes() { AiTrace_Record("AI_UpdateTouchPadSwipes"); }
void AI_ClearCommandsForScene() { AiTrace_Record("AI_ClearCommandsForScene"); }
void AI_UpdateControllerInput() { AiTrace_Record("AI_UpdateControllerInput"); }
void AI_UpdateStickGestures() { AiTrace_Record("AI_UpdateStickGestures"); }

void AI_ClearNonPlayerCommands() {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        if (!actor->controller || (actor->AsPlayer() && actor->team)) continue;
        CON_COMMAND& command = actor->controller->input;
        command.inputFlags &= 0xFF904AA0u;
        command.stickSpeed = 0.0f;
        command.stickDirection = 0;
        command.request = 0;
    }
}

void AI_UpdateControlSwitches() {
    AiTrace_Record("AI_UpdateControlSwitches");
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->controller) actor->controller->input.inputFlags &= ~0x100000u;
}

void Bhv_PassToSlot(AI_QBL_ACTOR* holder, int32_t request, int32_t argument) {
    (void)holder;
    AiTrace_Record("Bhv_PassToSlot", static_cast<float>(request), static_cast<float>(argument));
}
void AiTeam_HandleOnTheFlyCall(AI_TEAM* team, AI_QBL_ACTOR* caller, int32_t request, int32_t argument) {
    (void)team, (void)caller;
    AiTrace_Record("AiTeam_HandleOnTheFlyCall", static_cast<float>(request), static_cast<float>(argument));
}
void AiTeam_RunCoachCall(AI_TEAM* team, int32_t code) {
    (void)team;
    AiTrace_Record("AiTeam_RunCoachCall", static_cast<float>(code));
}
void Bhv_HandlePassRequest(AI_QBL_ACTOR* player) { (void)player, AiTrace_Record("Bhv_HandlePassRequest"); }
void AiTeam_HandleDoubleTeamCall(AI_QBL_ACTOR* defender) { (void)defender, AiTrace_Record("AiTeam_HandleDoubleTeamCall"); }
bool Mvs_TryStartGrabFoul(AI_QBL_ACTOR* holder, AI_QBL_ACTOR* defender) { return (void)holder, (void)defender, false; }
void AiTeam_CallFoulStrategy(AI_TEAM* team) { (void)team, AiTrace_Record("AiTeam_CallFoulStrategy"); }
void AiTeam_ShowNotice(AI_TEAM* team, uint32_t notice, int32_t argument) {
    (void)team;
    AiTrace_Record("AiTeam_ShowNotice", static_cast<float>(notice), static_cast<float>(argument));
}
bool Badges_HasShotCallEntry(AI_QBL_ACTOR* caller) { return (void)caller, false; }
void Badges_NoteShotCall(AI_QBL_ACTOR* caller) { (void)caller, AiTrace_Record("Badges_NoteShotCall"); }
int32_t Settings_CareerStartWord() { return 0; }
int32_t AI_PickCallScreenType(AI_QBL_ACTOR* caller) { return (void)caller, 0; }
bool AI_IsScriptedSceneActive() { return false; }
