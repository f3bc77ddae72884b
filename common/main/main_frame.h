// One pass of the main loop: the update list, the frame time, the frame's
// input through the lockstep layer, every front-end and game module in a
// fixed order, then the decision whether this pass draws.
#pragma once

#include <cstdint>

struct MENUKIT_MENU_STACK;

constexpr int32_t MAIN_UPDATE_FRAME_STEP_COUNT = 36;
// The frame-skip switch: always on.
constexpr int32_t MAIN_FRAME_SKIP = 1;
constexpr float MAIN_WAIT_UNLIMITED = 3.4028235e38f;

// 0 when the quit flag was reported by this pass's update list, else 1.
int Main_UpdateFrame(MENUKIT_MENU_STACK* stack);
// The main menu stack (null before the global load made it).
MENUKIT_MENU_STACK* Main_GetMainMenuStack();
void Main_SetMainMenuStack(MENUKIT_MENU_STACK* stack, int32_t id);
// The frame time since the previous call, clamped (see Main_GetFrameTime(float)).
float Main_GetFrameTime();
float Main_GetRawFrameTime();
void Main_SetLastFrameTick(uint64_t tick);
// The input step of a pass.
void Main_UpdateLockstepInput(float dt);

// The stall state after a lockstep poll status: 2 -> 0 on time, 0 -> 2 far
// behind; everything else (the value 1 of others included) is kept.
int32_t Main_NextStallState(int32_t stall, int32_t status);

struct MAIN_DRAW_DECISION {
    int32_t try_draw;  // 0: this pass draws nothing without asking for a display list
    float wait_limit;  // seconds KZScreen_BeginFrame may wait for a display list
};
// threshold = ticks per second x 1/15 as whole ticks; a draw is old once that
// many ticks passed. Stalled passes draw only when old; the wait is 0 when
// the draw is not old, the frame-skip switch is on and the step is fixed.
MAIN_DRAW_DECISION Main_DecideDraw(uint64_t now, uint64_t last_draw, uint64_t ticks_per_second, int32_t stall,
                                   bool fixed_rate, int32_t frame_skip);

// Hears each main-loop step number (1-36) before the step runs.
using MAIN_FRAME_OBSERVER = void (*)(int32_t step);
void Main_SetUpdateFrameObserver(MAIN_FRAME_OBSERVER observer);
// Makes the next pass count as the first one again (tests).
void Main_ForgetFirstPass();
// Takes now as the last draw (a stalled loop then skips its draws for 1/15 s).
void Main_MarkDrawnNow();
// Passes that drew a frame (statistics and tests).
int64_t Main_GetDrawnFrameCount();
