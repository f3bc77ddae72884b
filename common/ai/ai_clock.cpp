#include "common/ai/ai_clock.h"

namespace {

void ClearSubtree(AI_CLOCK* clock) {
    AI_CLOCK* child = clock->first_child;
    while (child) {
        AI_CLOCK* next = child->next_sibling;
        ClearSubtree(child);
        child = next;
    }
    clock->first_child = nullptr;
    clock->parent = nullptr;
    clock->next_sibling = nullptr;
    clock->previous_sibling = nullptr;
    clock->flags = 0;
}

}  // namespace

void AiClock_Init(AI_CLOCK* clock) {
    clock->first_child = nullptr;
    clock->parent = nullptr;
    clock->next_sibling = nullptr;
    clock->previous_sibling = nullptr;
    clock->time = 0.0;
    clock->rate = 1.0f;
    clock->flags = AICLOCK_FLAG_IN_USE | AICLOCK_FLAG_COUNTS_UP;
}

void AiClock_InitRoot(AI_CLOCK* clock) {
    AiClock_Init(clock);
    clock->last_step = 0.0f;
    clock->step_count = 0;
}

void AiClock_Attach(AI_CLOCK* root, AI_CLOCK* clock, AI_CLOCK* parent) {
    if (!parent) parent = root;
    clock->parent = parent;
    clock->previous_sibling = nullptr;
    clock->next_sibling = parent->first_child;
    if (parent->first_child) parent->first_child->previous_sibling = clock;
    parent->first_child = clock;
}

void AiClock_Detach(AI_CLOCK* clock) {
    if (!(clock->flags & AICLOCK_FLAG_IN_USE)) return;
    if (clock->previous_sibling) {
        clock->previous_sibling->next_sibling = clock->next_sibling;
    } else if (clock->parent) {
        clock->parent->first_child = clock->next_sibling;
    }
    if (clock->next_sibling) clock->next_sibling->previous_sibling = clock->previous_sibling;
    ClearSubtree(clock);
}

void AiClock_Advance(AI_CLOCK* clock, float step) {
    if (!AiClock_IsRunning(clock)) return;
    const float scaled = step * clock->rate;
    if (clock->flags & AICLOCK_FLAG_COUNTS_UP) {
        clock->time += static_cast<double>(scaled);
    } else {
        clock->time -= static_cast<double>(scaled);
    }
    // Children get the scaled step, never its sign: a countdown's children
    // still count their own way.
    for (AI_CLOCK* child = clock->first_child; child; child = child->next_sibling) AiClock_Advance(child, scaled);
}

void AiClock_AdvanceRoot(AI_CLOCK* clock, float step) {
    AiClock_Advance(clock, step);
    clock->last_step = step;
    ++clock->step_count;
}

void AiClock_Pause(AI_CLOCK* clock) {
    clock->flags |= AICLOCK_FLAG_SELF_PAUSED;
    for (AI_CLOCK* child = clock->first_child; child; child = child->next_sibling) AiClock_PropagatePause(child);
}

void AiClock_PropagatePause(AI_CLOCK* clock) {
    clock->flags |= AICLOCK_FLAG_PARENT_PAUSED;
    for (AI_CLOCK* child = clock->first_child; child; child = child->next_sibling) AiClock_PropagatePause(child);
}

void AiClock_Resume(AI_CLOCK* clock) {
    if (!(clock->flags & AICLOCK_FLAG_SELF_PAUSED)) return;
    clock->flags &= ~AICLOCK_FLAG_SELF_PAUSED;
    if (clock->flags & AICLOCK_FLAG_PARENT_PAUSED) return;
    for (AI_CLOCK* child = clock->first_child; child; child = child->next_sibling) AiClock_PropagateResume(child);
}

void AiClock_PropagateResume(AI_CLOCK* clock) {
    clock->flags &= ~AICLOCK_FLAG_PARENT_PAUSED;
    if (clock->flags & AICLOCK_FLAG_SELF_PAUSED) return;
    for (AI_CLOCK* child = clock->first_child; child; child = child->next_sibling) AiClock_PropagateResume(child);
}

bool AiClock_IsRunning(const AI_CLOCK* clock) {
    return !(clock->flags & (AICLOCK_FLAG_SELF_PAUSED | AICLOCK_FLAG_PARENT_PAUSED));
}
