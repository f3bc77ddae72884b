#include "basketball/ai/shot_helpers.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/injurytypes.h"
#include "kzlibrary/system/kzrandom.h"

double Shot_ClockNow() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->time : 0.0;
}

float Shot_RandomUnit() { return KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandomStreamA())); }

AI_TEAM* Shot_GetOpposingTeam(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    if (!qbl || !qbl->team) return nullptr;
    return qbl->team->opponent ? qbl->team->opponent : AI_GetTeam(qbl->team == AI_GetTeam(0) ? 1 : 0);
}

float Shot_FloorDistanceSquared(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

bool Shot_IsUserDriven(AI_ACTOR* actor) {
    const CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    return controller && controller->slot != -1 && controller->aiOverride == 0;
}
