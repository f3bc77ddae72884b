// The game-flow record of the game in progress and the end-of-game hooks.
// The record moves none -> pending (a game is set to be recorded) ->
// running (the first frame after it became pending) -> finished (the game
// is over and its result counts) and back to none when the world ends.
#pragma once

#include <cstdint>

enum GAMEFLOW_RECORD_STATE : int32_t {
    GAMEFLOW_RECORD_NONE = 0,
    GAMEFLOW_RECORD_PENDING = 1,
    GAMEFLOW_RECORD_RUNNING = 2,
    GAMEFLOW_RECORD_FINISHED = 3,
};

constexpr int32_t GAMEFLOW_RECORD_SLOTS = 4;

struct GAMEFLOW_RECORD {
    int32_t state;
    // Per-period values the recording keeps (four regulation periods).
    int32_t period_values[GAMEFLOW_RECORD_SLOTS];
    float period_times[GAMEFLOW_RECORD_SLOTS];
    // How many recorded games have ended since start-up (tests and reports).
    int32_t ended_count;
};

GAMEFLOW_RECORD* GameFlow_GetRecord();
// Back to no record, tables cleared (world start).
void GameFlow_ResetGameRecord();
// Sets a game to be recorded; it starts with the next frame.
void GameFlow_MarkGameRecordPending();
// Pending -> running; any other state is left alone.
void GameFlow_StartPendingGameRecord();
// Running -> finished, when the game's result is final.
void GameFlow_FinishGameRecord();
// Ends a finished record (counted) and sets it to none; a record that never
// finished is only dropped, so an abandoned game is not counted.
void GameFlow_EndGameRecord();

// End-of-game hooks, run once by the world's end in registration order and
// then forgotten: each game registers its own again.
using GAMEFLOW_END_HOOK = void (*)();
constexpr int32_t GAMEFLOW_END_HOOK_CAPACITY = 8;
// False when the table is full or the hook is null.
bool GameFlow_RegisterEndHook(GAMEFLOW_END_HOOK hook);
int32_t GameFlow_GetEndHookCount();
void GameFlow_RunEndHooks();
