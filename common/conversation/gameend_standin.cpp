#include "common/conversation/gameend.h"

#include "common/module/standin.h"

// The conversation engine's game state is not built yet: the calls keep
// plain values (stand-in until the conversation engine exists).
namespace {
int32_t g_state = 0;
int32_t g_forwarded = 0;
int32_t g_leaves = 0;
}  // namespace

void Game_SetState(int32_t state) { g_state = state; }
int32_t Game_GetState() { return g_state; }
void Game_LeaveThroughContext() {
    StandIn_NoteCall("Game_LeaveThroughContext");
    ++g_leaves;
}
void Game_ForwardValue(int32_t value) { g_forwarded = value; }
int32_t Game_GetForwardedValue() { return g_forwarded; }
int32_t Game_GetLeaveCount() { return g_leaves; }
