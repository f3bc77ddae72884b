// Until the coaching settings give the team's on-ball pressure and its
// minimum override: a settable middle value.
#include "basketball/ai/defense_pressure.h"

namespace {
float g_defense_on_ball_pressure = 0.5f;
}  // namespace

float Defense_GetOnBallPressureSetting(const AI_TEAM* team) { return (void)team, g_defense_on_ball_pressure; }
void Defense_SetOnBallPressureSettingForTesting(float setting) { g_defense_on_ball_pressure = setting; }
