// The screen's frames and its render thread: the main loop brackets each frame
// with KZScreen_BeginFrame / KZScreen_EndFrame and records into the frame's
// display list; the render thread waits for the list's jobs, paces itself,
// executes the list and presents. The window, the device and the final copy
// into the swap chain hang on the seams below until they exist.
#pragma once

#include "kzlibrary/graphics/kzdisplaylistpool.h"
#include "kzlibrary/thread/kzthread.h"

class KZSCREEN_RENDERTHREAD : public KZTHREAD {
    KZ_CLASS("KZSCREEN_RENDERTHREAD", KZTHREAD)

    KZSCREEN_RENDERTHREAD();
    ~KZSCREEN_RENDERTHREAD() override;
    int Run(int32_t argument, void* user_data) override;
    // One pass: takes the next list (running queued calls on the way), executes
    // and presents it; false once the stop request arrived.
    bool RenderFrame();

    // Held while a list is executed and presented; others take it to use the
    // device directly.
    KZCRITICALSECTION lock;
    uint8_t stop;
    uint64_t frame_start_ticks;
    uint64_t frame_interval_ticks;
};

// Where the screen meets the window, the device and the executor. Every entry
// may stay null: the render thread then runs lists with the engine's own
// executor and presents nothing.
struct KZSCREEN_SEAMS {
    // Pumps the window's messages on the render thread.
    void (*pump_messages)();
    // True while the window is minimised (the render thread then sleeps).
    bool (*is_minimised)();
    // Executes a list's commands on the render thread (null: the engine's executor).
    void (*execute)(KZDISPLAYLIST* list);
    // Presents the back buffer after a presenting list.
    void (*present)(KZDISPLAYLIST* list);
    // Before a presenting list is submitted: the copy of the game image into
    // the swap chain's buffer.
    void (*finish_frame)(KZDISPLAYLIST* list);
    // At the start of a presenting frame, before a list is taken: follows a
    // changed window size.
    void (*frame_start)();
};
void KZScreen_SetSeams(const KZSCREEN_SEAMS* seams);

// Pool sizes, set before the render thread starts.
void KZScreen_SetDisplayListCounts(int32_t presentable, int32_t off_screen);
// The number of presentable display lists the pool is built with.
int32_t KZScreen_GetPresentableListCount();
int KZScreen_SetDisplayListSize(uint64_t bytes);
// The colour and depth targets the game draws into.
void KZScreen_SetTargets(KZTEXTURE* colour, KZTEXTURE* depth);
KZTEXTURE* KZScreen_GetBackBuffer();
KZTEXTURE* KZScreen_GetDepthBuffer();

// Builds the pool and starts the render thread; a second call does nothing.
void KZScreen_StartRenderThread();
// Stops and joins the render thread and frees the pool (tests and shut-down).
void KZScreen_StopRenderThread();
KZSCREEN_RENDERTHREAD* KZScreen_GetRenderThread();
// The thread that began the last presenting frame (or started the render thread).
uint32_t KZScreen_GetFrameThreadId();
void KZScreen_LockRenderThread();
void KZScreen_UnlockRenderThread();

// 1 when a display list was obtained within the time-out (seconds; 3.4028235e38
// waits without limit).
int KZScreen_BeginFrame(int present, int run_hooks, float timeout_seconds);
// Finishes and submits the current list; present 0 skips the end-of-frame work.
void KZScreen_EndFrame(int present);
// When set, EndFrame waits until the render thread has finished the list.
void KZScreen_SetSynchronousSubmit(int synchronous);
float KZScreen_GetMeasuredFrameTime();
// Display refreshes per presented frame: 1 every refresh, 2 every second one,
// 0 presents at once without waiting for a refresh. The main loop's pacing
// decides it; the present seam reads it. Negative values are taken as 0.
void KZScreen_SetPresentInterval(int32_t interval);
int32_t KZScreen_GetPresentInterval();

void KZScreen_SetSuspendCallback(void (*function)(void*), void* argument);
void KZScreen_SetResumeCallback(void (*function)(void*), void* argument);
void KZScreen_Suspend();
void KZScreen_Resume();
