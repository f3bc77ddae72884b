#include "common/frontend/gamestartmark.h"

// Nothing reads the mark yet: the calls are counted.
namespace {
int32_t g_front_end_game_start_marks = 0;
}

void FrontEnd_MarkGameStarted() { ++g_front_end_game_start_marks; }
int32_t FrontEnd_GetGameStartMarks() { return g_front_end_game_start_marks; }
