// The display half of the device start-up: settings from the video-settings
// file, the adapter table, the window and the OpenGL context, run once on the
// render thread before it executes its first display list.
#pragma once

#include <cstdint>

// Runs the start-up on the calling (render) thread. With create_window the
// screen makes its window (SDL video must run on this thread); without, the
// context has no drawable and renders only into its own framebuffers. Failures
// end the process through the error dialog. Answers 1.
int KZScreen_InitDisplay(bool create_window);
// Undoes it (tests, process end): swap chain, device, context, window,
// start-up count.
void KZScreen_ShutdownDisplay();

namespace plat::rhi {
class SwapChain;
}
// The swap chain made by the start-up (null before it).
plat::rhi::SwapChain* KZScreen_GetSwapChain();
// Swap-chain buffer count as the start-up asks for it: 3 when not above 0, at
// most 16.
int32_t KZScreen_SwapChainBufferCount(int32_t requested);
// Lowers a sample count to the next one the device offers for the colour
// target's format (quality 0: GL has one level per count), from the counts
// found at start-up.
void KZScreen_CheckMultisampleFromDevice(uint32_t* sample_count, uint32_t* sample_quality);
