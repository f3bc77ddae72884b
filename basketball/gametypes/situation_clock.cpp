#include "basketball/gametypes/situation_clock.h"

#include "basketball/ai/ai_world.h"
#include "common/ai/ai_clock.h"

namespace {

AI_CLOCK g_situation_clock{};

}  // namespace

void Situation_InitClock() {
    Situation_ReleaseClock();
    AI_CLOCK* game_clock = AI_GetGameClock();
    if (!game_clock) return;
    AiClock_Init(&g_situation_clock);
    AiClock_Attach(game_clock, &g_situation_clock, game_clock);
    AiClock_Pause(&g_situation_clock);
}

void Situation_ReleaseClock() {
    if (g_situation_clock.flags & AICLOCK_FLAG_IN_USE) AiClock_Detach(&g_situation_clock);
}

AI_CLOCK* Situation_GetClock() { return &g_situation_clock; }
