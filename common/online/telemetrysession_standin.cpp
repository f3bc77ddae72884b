#include "common/online/telemetrysession.h"

// There is no telemetry service: a session is only counted.
namespace {
int32_t g_telemetry_game_sessions = 0;
uint32_t g_telemetry_last_session_type = 0;
int32_t g_telemetry_mode_sessions = 0;
uint32_t g_telemetry_last_mode_type = 0;
}  // namespace

void Telemetry_StartGameSession(uint32_t session_type) {
    ++g_telemetry_game_sessions;
    g_telemetry_last_session_type = session_type;
}
int32_t Telemetry_GetGameSessionCount() { return g_telemetry_game_sessions; }
uint32_t Telemetry_GetLastGameSessionType() { return g_telemetry_last_session_type; }
void Telemetry_StartModeSession(uint32_t session_type) {
    ++g_telemetry_mode_sessions;
    g_telemetry_last_mode_type = session_type;
}
int32_t Telemetry_GetModeSessionCount() { return g_telemetry_mode_sessions; }
uint32_t Telemetry_GetLastModeSessionType() { return g_telemetry_last_mode_type; }
