// Until the coaching directives and the pressure rules are built: a
// settable pressure level (0) and settable pressure and aggressiveness (0).
#include "basketball/ai/defense_pressure.h"

namespace {
int32_t g_def_pressure_level = 0;
float g_def_pressure_value = 0.0f;
float g_def_aggressiveness = 0.0f;
}  // namespace

int32_t Def_GetPressureLevel(const AI_ACTOR*, const AI_ACTOR*) { return g_def_pressure_level; }
void Def_SetPressureLevelForTesting(int32_t level) { g_def_pressure_level = level; }
float Defense_GetPressureValue(const AI_ACTOR*, const AI_ACTOR*) { return g_def_pressure_value; }
float Defense_GetAggressiveness(const AI_ACTOR*, const AI_ACTOR*) { return g_def_aggressiveness; }
void Defense_SetPressureValuesForTesting(float pressure, float aggressiveness) {
    g_def_pressure_value = pressure;
    g_def_aggressiveness = aggressiveness;
}
