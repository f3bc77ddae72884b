// Stand-ins of the resume neighbours: each records its call; no resume is
// requested unless a test asks for one, and the serialiser reads nothing.
#include "basketball/ai/suspend_services.h"

#include "common/ai/ai_calltrace.h"

namespace {
bool g_suspend_resume_requested = false;
}  // namespace

bool GameSetup_IsResumeRequested() { return g_suspend_resume_requested; }
void GameSetup_SetResumeRequestedForTests(bool requested) { g_suspend_resume_requested = requested; }
bool GameState_SerializeSnapshot(uint8_t*, uint32_t bytes, int32_t load) {
    AiTrace_Record("GameState_SerializeSnapshot", static_cast<float>(bytes), static_cast<float>(load));
    return true;
}
void Coaching_ResetTeamRecords() { AiTrace_Record("Coaching_ResetTeamRecords"); }
void Officials_TakeFreeThrowPlaces() { AiTrace_Record("Officials_TakeFreeThrowPlaces"); }
void Presentation_RestartFreeThrow() { AiTrace_Record("Presentation_RestartFreeThrow"); }
void Timeout_RestoreAfterResume() { AiTrace_Record("Timeout_RestoreAfterResume"); }
void GameFlow_RequestCameraReset() { AiTrace_Record("GameFlow_RequestCameraReset"); }
void TeamAi_RefreshPossession() { AiTrace_Record("TeamAi_RefreshPossession"); }
void Camera_SetAttackDirection(int32_t direction) {
    AiTrace_Record("Camera_SetAttackDirection", static_cast<float>(direction));
}
void GameFlow_ResetLastEvent() { AiTrace_Record("GameFlow_ResetLastEvent"); }
void Audio_StepDownPause() { AiTrace_Record("Audio_StepDownPause"); }
void Camera_ResetForResume() { AiTrace_Record("Camera_ResetForResume"); }
void Users_RefreshControlledPlayers() { AiTrace_Record("Users_RefreshControlledPlayers"); }
void Input_RefreshSlotIcon(int32_t slot) { AiTrace_Record("Input_RefreshSlotIcon", static_cast<float>(slot)); }
void FrontEnd_NotifyResume() { AiTrace_Record("FrontEnd_NotifyResume"); }
void Overlay_StepOnResume() { AiTrace_Record("Overlay_StepOnResume"); }
void Mvs_SetInputRearm() { AiTrace_Record("Mvs_SetInputRearm"); }
bool GameMode_IsDunkContest() { return false; }
void Camera_ResetGameCamera() { AiTrace_Record("Camera_ResetGameCamera"); }
void Con_SetPassButtonTime(CON_CONTROLLER*, float time) { AiTrace_Record("Con_SetPassButtonTime", time); }
