// Telemetry's records of played game sessions.
#pragma once

#include <cstdint>

void Telemetry_StartGameSession(uint32_t session_type);
// The sessions recorded so far and the last session type (tests).
int32_t Telemetry_GetGameSessionCount();
uint32_t Telemetry_GetLastGameSessionType();
