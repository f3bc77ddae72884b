// Shared pieces of the officials', restart and free-throw behaviour tests:
// counting calls in the AI call trace, making the three officials and
// putting an inbounder on his spot.
#pragma once

#include <cstdint>
#include <cstring>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/bhv_inbound.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/game_situation.h"
#include "common/ai/ai_calltrace.h"

// How many entries of the call trace carry the name.
inline int32_t OfficialsTest_CountTrace(const char* name) {
    int32_t count = 0;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
        if (std::strcmp(AiTrace_GetEntry(i)->name, name) == 0) ++count;
    return count;
}

// Officials numbered 1 to 3 (actor ids 101 to 103) in the world; the caller
// deletes them.
inline void OfficialsTest_MakeThree(AI_WORLD_FULL* world, AI_OFFICIAL* out[3]) {
    for (int32_t number = 1; number <= 3; ++number) {
        out[number - 1] = new AI_OFFICIAL(world);
        out[number - 1]->role = number;
        out[number - 1]->actor_id = 100 + number;
    }
}

// The chosen inbounder standing still on his spot, his walk there done.
inline void OfficialsTest_PutInbounderOnSpot(AI_PLAYER* inbounder) {
    AI_SetInboundActor(0, inbounder);
    BHV_INBOUNDERMOVETOPOINT* walk = AI_New<BHV_INBOUNDERMOVETOPOINT>();
    walk->arrived = 1;
    Bhv_PushActorBehaviour(inbounder, walk);
    inbounder->controller->input.stickSpeed = 0.0f;
}
