// Until the defence's reaction rolls are built: every reaction starts and
// nothing is posted; the on-ball pressure setting is a settable middle value.
#include <cstdint>

#include "basketball/ai/defense_pressure.h"

namespace {
float g_defense_on_ball_pressure = 0.5f;
}  // namespace

float Defense_GetOnBallPressureSetting(const AI_TEAM* team) { return (void)team, g_defense_on_ball_pressure; }
void Defense_SetOnBallPressureSettingForTesting(float setting) { g_defense_on_ball_pressure = setting; }

bool Defense_React(AI_ACTOR* defender, AI_ACTOR* attacker, int32_t kind, bool driving, bool reacted) {
    (void)defender, (void)attacker, (void)kind, (void)driving, (void)reacted;
    return true;
}
