#include "common/presentation/presentation.h"

#include "common/module/standin.h"

namespace {

int32_t g_data_start_count = 0;
int64_t g_frame_counter = 0;

}  // namespace

void Presentation_InitData() { ++g_data_start_count; }
bool Presentation_IsDataStarted() { return g_data_start_count > 0; }
void Presentation_UpdateFrameCounter() { ++g_frame_counter; }
int64_t Presentation_GetFrameCounter() { return g_frame_counter; }
void Presentation_UpdateStoryRequests() { StandIn_NoteCall("Presentation_UpdateStoryRequests"); }
void Presentation_UpdateMoviePause(float) { StandIn_NoteCall("Presentation_UpdateMoviePause"); }

void Presentation_Reset() {
    g_data_start_count = 0;
    g_frame_counter = 0;
}

namespace {
PRESSBOOK_RENDER g_pressbook_render;
}  // namespace

PRESSBOOK_RENDER* PressBook_GetRenderer() { return &g_pressbook_render; }
