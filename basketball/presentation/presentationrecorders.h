// The presentation's history recorders: each fills a history event with its
// type and data and records it while a play runs.
#pragma once

#include <cstdint>

// The history's start of a game: resets the recorders' per-game state; a
// fresh game (not a resumed one) records its first play boundary at once.
void PresentationRecorders_StartGame(bool fresh_game);
void PresentationRecorders_Reset();
// The per-frame checks the history's update runs (events found by polling).
void PresentationRecorders_UpdateFrame();
// Records one event of the type with its data (null for a type without
// data); answers the history's result (0 when nothing was recorded).
int PresentationRecorders_RecordTyped(int32_t type, void* data);
// Closes the running play (type 71, when one runs), then records the
// play-start marker (110) and the side on offence (70).
void PresentationRecorders_RecordPlayBoundary(int32_t offense_side);
