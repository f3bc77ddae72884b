// What a running game (its start, frame, end, load and unload) asks of this
// module. Its per-game work is not built yet: each call is noted
// (common/module/standin.h) so the order of a game's life cycle can be checked.
#pragma once

#include <cstdint>

void Online_LeaveGameSession();
void Online_ResetGameDialogs();
void Online_BeginGame();
void Online_EndGame();
void Online_SetResumedFromSave(int32_t resumed);
void OnlineSeason_PrepareGame();
void Telemetry_LogGameSettings();
void Telemetry_LogSessionEvent(int32_t event);
void Telemetry_LogGameStats();
int32_t Online_IsSlotReady(int32_t slot);
int32_t Online_SlotMayControl(int32_t slot);
void Online_UpdateSlotRequests();
void Online_UpdateSlotButtons(float dt);
void Online_ReportQuit(int32_t mode, uint32_t reason);
