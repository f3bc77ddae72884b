// The front end's note that a game was started from it (the return from the
// game reads it).
#pragma once

#include <cstdint>

void FrontEnd_MarkGameStarted();
int32_t FrontEnd_GetGameStartMarks();
