// Telemetry's records of played game sessions.
#pragma once

#include <cstdint>

void Telemetry_StartGameSession(uint32_t session_type);
// The sessions recorded so far and the last session type (tests).
int32_t Telemetry_GetGameSessionCount();
uint32_t Telemetry_GetLastGameSessionType();
void Telemetry_StartModeSession(uint32_t session_type);
int32_t Telemetry_GetModeSessionCount();
uint32_t Telemetry_GetLastModeSessionType();
