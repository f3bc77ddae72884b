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
// Undoes it (tests, process end): context, window, start-up count.
void KZScreen_ShutdownDisplay();
