#include "basketball/gameflow/gameflow_record.h"

namespace {

GAMEFLOW_RECORD g_gameflow_record{};
GAMEFLOW_END_HOOK g_gameflow_end_hooks[GAMEFLOW_END_HOOK_CAPACITY] = {};
int32_t g_gameflow_end_hook_count = 0;

}  // namespace

GAMEFLOW_RECORD* GameFlow_GetRecord() { return &g_gameflow_record; }

void GameFlow_ResetGameRecord() {
    const int32_t ended = g_gameflow_record.ended_count;
    g_gameflow_record = {};
    g_gameflow_record.ended_count = ended;
}

void GameFlow_MarkGameRecordPending() {
    if (g_gameflow_record.state == GAMEFLOW_RECORD_NONE) g_gameflow_record.state = GAMEFLOW_RECORD_PENDING;
}

void GameFlow_StartPendingGameRecord() {
    if (g_gameflow_record.state == GAMEFLOW_RECORD_PENDING) g_gameflow_record.state = GAMEFLOW_RECORD_RUNNING;
}

void GameFlow_FinishGameRecord() {
    if (g_gameflow_record.state == GAMEFLOW_RECORD_RUNNING) g_gameflow_record.state = GAMEFLOW_RECORD_FINISHED;
}

void GameFlow_EndGameRecord() {
    if (g_gameflow_record.state == GAMEFLOW_RECORD_FINISHED) ++g_gameflow_record.ended_count;
    g_gameflow_record.state = GAMEFLOW_RECORD_NONE;
}

bool GameFlow_RegisterEndHook(GAMEFLOW_END_HOOK hook) {
    if (!hook || g_gameflow_end_hook_count >= GAMEFLOW_END_HOOK_CAPACITY) return false;
    g_gameflow_end_hooks[g_gameflow_end_hook_count++] = hook;
    return true;
}

int32_t GameFlow_GetEndHookCount() { return g_gameflow_end_hook_count; }

void GameFlow_RunEndHooks() {
    // Taken off the table first, so a hook that registers another (for the
    // next game) does not run it now.
    GAMEFLOW_END_HOOK hooks[GAMEFLOW_END_HOOK_CAPACITY];
    const int32_t count = g_gameflow_end_hook_count;
    for (int32_t i = 0; i < count; ++i) hooks[i] = g_gameflow_end_hooks[i];
    g_gameflow_end_hook_count = 0;
    for (int32_t i = 0; i < count; ++i) hooks[i]();
}
