// What the per-frame command step calls of the controller, input, team-AI,
// coaching, badge and presentation layers: the bookkeeping steps of the
// frame and the handlers of the team calls users make.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_PLAYER;
class AI_TEAM;

// The frame's bookkeeping steps, in the order the command step runs them.
void AI_SavePreviousCommands();
void AI_UpdateTouchPadSwipes();
void AI_ClearCommandsForScene();
void AI_UpdateControllerInput();
void AI_UpdateStickGestures();
// Every active actor that is not a team's court player loses his command
// (flags masked with 0xFF904AA0, speed, heading and request cleared).
void AI_ClearNonPlayerCommands();
void AI_UpdateControlSwitches();

// Team calls.
void Bhv_PassToSlot(AI_QBL_ACTOR* holder, int32_t request, int32_t argument);
void AiTeam_HandleOnTheFlyCall(AI_TEAM* team, AI_QBL_ACTOR* caller, int32_t request, int32_t argument);
void AiTeam_RunCoachCall(AI_TEAM* team, int32_t code);
void Bhv_HandlePassRequest(AI_QBL_ACTOR* player);
void AiTeam_HandleDoubleTeamCall(AI_QBL_ACTOR* defender);
bool Mvs_TryStartGrabFoul(AI_QBL_ACTOR* holder, AI_QBL_ACTOR* defender);
void AiTeam_CallFoulStrategy(AI_TEAM* team);
void AiTeam_ShowNotice(AI_TEAM* team, uint32_t notice, int32_t argument);
// The calling player's badge record holds entry 14 (shoot on a call).
bool Badges_HasShotCallEntry(AI_QBL_ACTOR* caller);
void Badges_NoteShotCall(AI_QBL_ACTOR* caller);
int32_t Settings_CareerStartWord();
int32_t AI_PickCallScreenType(AI_QBL_ACTOR* caller);
void Bhv_PushOffBallScreen(AI_QBL_ACTOR* screener, AI_QBL_ACTOR* user, int32_t screen_type);
bool AI_IsScriptedSceneActive();
