// The AI clock tree. The root is a world's game clock; other clocks hang
// below it, each with its own rate and direction. Pausing a clock pauses its
// subtree, and a clock remembers whether it was paused by itself (bit 1) or
// only through a parent (bit 2): it runs only while both are clear.
#pragma once

#include <cstdint>

constexpr uint32_t AICLOCK_FLAG_IN_USE = 1u << 0;
constexpr uint32_t AICLOCK_FLAG_SELF_PAUSED = 1u << 1;
constexpr uint32_t AICLOCK_FLAG_PARENT_PAUSED = 1u << 2;
constexpr uint32_t AICLOCK_FLAG_COUNTS_UP = 1u << 3;

struct AI_CLOCK {
    AI_CLOCK* first_child;
    AI_CLOCK* parent;
    AI_CLOCK* next_sibling;
    AI_CLOCK* previous_sibling;
    double time;
    float rate;
    uint32_t flags;
    // Root only: the step of the last root advance and the number of advances.
    float last_step;
    int32_t step_count;
};

void AiClock_Init(AI_CLOCK* clock);
void AiClock_InitRoot(AI_CLOCK* clock);
// Links the clock as the first child of the parent (of the root when null).
void AiClock_Attach(AI_CLOCK* root, AI_CLOCK* clock, AI_CLOCK* parent);
// Unlinks an in-use clock and clears its whole subtree.
void AiClock_Detach(AI_CLOCK* clock);
void AiClock_Advance(AI_CLOCK* clock, float step);
void AiClock_AdvanceRoot(AI_CLOCK* clock, float step);
void AiClock_Pause(AI_CLOCK* clock);
void AiClock_PropagatePause(AI_CLOCK* clock);
void AiClock_Resume(AI_CLOCK* clock);
void AiClock_PropagateResume(AI_CLOCK* clock);
bool AiClock_IsRunning(const AI_CLOCK* clock);
