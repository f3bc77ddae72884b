// The history's part of a game saved in its middle: it writes its block with
// its current time, reads it back from an offset of the in-game buffer, and
// hears whether a save is being made.
#pragma once

#include <cstdint>

void History_WriteSaveBlock(uint8_t* destination, uint32_t size);
void History_SetLoadOffset(uint32_t offset);
void History_SetSaveFlag(int32_t saving);
// What the history was told (tests; -1 before the first time).
int64_t History_GetLoadOffset();
int32_t History_GetSaveFlag();
