// The presentation: its data start-up for this platform, the frame counter
// that times its cuts, and the story requests queued for it.
#pragma once

#include <cstdint>

// The platform name the presentation data is chosen by.
constexpr const char* PRESENTATION_PLATFORM_NAME = "WIN64";

// Starts the presentation data (counted).
void Presentation_InitData();
bool Presentation_IsDataStarted();
// One main-loop pass: advances the frame counter.
void Presentation_UpdateFrameCounter();
int64_t Presentation_GetFrameCounter();
// Runs the queued story requests; none can be queued yet.
void Presentation_UpdateStoryRequests();
// Pauses and resumes streamed movies with the conversation engine's state;
// no movie streams yet.
void Presentation_UpdateMoviePause(float dt);
// Forgets the state (tests).
void Presentation_Reset();

// The press book's renderer: one global object built at start-up.
struct PRESSBOOK_RENDER {
    int32_t constructed = 1;
    int32_t page = 0;
};
PRESSBOOK_RENDER* PressBook_GetRenderer();
