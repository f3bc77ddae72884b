// The leader boards' life cycle: reset at the global load, at a game's
// set-up (the boards are then built by a background task) and on the
// league-leaders screen; the per-frame pump slices the build on the main
// thread or watches the task.
#pragma once

#include "common/director/backgroundtask.h"

class STATRANK_TASK : public BACKGROUND_TASK {
    KZ_CLASS("STATRANK_TASK", BACKGROUND_TASK)
    void Run() override;
};

void StatRank_ResetAtLoad();
void StatRank_ResetForGame();
void StatRank_ResetForLeaders();
// Asks a running build to stop after the ranked stat in progress; the boards
// are then cleared.
void StatRank_RequestStop();
void StatRank_Pump();
void StatRank_StartBackgroundTask();
bool StatRank_IsTaskRunning();
// All boards built and no task running.
bool StatRank_IsComplete();
// While the task's body runs (the totals store refuses main-thread lookups).
bool StatRank_IsTaskActive();
// 0 idle, 1 start the task at the next pump, 2 building, 3 all built.
int StatRank_GetPhase();
STATRANK_TASK* StatRank_GetTask();
