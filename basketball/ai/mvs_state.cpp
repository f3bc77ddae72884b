#include "basketball/ai/mvs_state.h"

namespace {
MVS_UPDATE_LOG g_UpdateLog = {};
}  // namespace

void Mvs_UpdateActor(AI_ACTOR* actor, float dt) {
    ++g_UpdateLog.calls;
    g_UpdateLog.lastActor = actor;
    g_UpdateLog.lastStep = dt;
}

const MVS_UPDATE_LOG* Mvs_GetUpdateLog() { return &g_UpdateLog; }
void Mvs_ClearUpdateLog() { g_UpdateLog = {}; }
