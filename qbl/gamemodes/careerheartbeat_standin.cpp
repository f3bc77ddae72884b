// The career's heartbeat is not driven yet: level 0 unless a test sets one.
#include "qbl/gamemodes/careermode.h"

namespace {
int g_career_heartbeat_level = 0;
}

int CareerMode_GetHeartbeatLevel() { return g_career_heartbeat_level; }
void CareerMode_SetHeartbeatLevelForTesting(int level) { g_career_heartbeat_level = level; }
