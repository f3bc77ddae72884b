#include "common/online/gameservices.h"

#include "common/module/standin.h"

void Online_LeaveGameSession() { StandIn_NoteCall("Online_LeaveGameSession"); }
void Online_ResetGameDialogs() { StandIn_NoteCall("Online_ResetGameDialogs"); }
void Online_BeginGame() { StandIn_NoteCall("Online_BeginGame"); }
void Online_EndGame() { StandIn_NoteCall("Online_EndGame"); }
void Online_SetResumedFromSave(int32_t) { StandIn_NoteCall("Online_SetResumedFromSave"); }
void OnlineSeason_PrepareGame() { StandIn_NoteCall("OnlineSeason_PrepareGame"); }
void Telemetry_LogGameSettings() { StandIn_NoteCall("Telemetry_LogGameSettings"); }
void Telemetry_LogSessionEvent(int32_t) { StandIn_NoteCall("Telemetry_LogSessionEvent"); }
void Telemetry_LogGameStats() { StandIn_NoteCall("Telemetry_LogGameStats"); }
int32_t Online_IsSlotReady(int32_t) { StandIn_NoteCall("Online_IsSlotReady"); return 1; }
int32_t Online_SlotMayControl(int32_t) { StandIn_NoteCall("Online_SlotMayControl"); return 1; }
void Online_UpdateSlotRequests() { StandIn_NoteCall("Online_UpdateSlotRequests"); }
void Online_UpdateSlotButtons(float) { StandIn_NoteCall("Online_UpdateSlotButtons"); }
void Online_ReportQuit(int32_t, uint32_t) { StandIn_NoteCall("Online_ReportQuit"); }
