// The rules of an online game: the nine settings every peer must share
// (quarter length, difficulty and seven set-up rule words). While the
// set-up's online-rules flag is raised the settings accessors read and write
// these instead of the local records, so the local choices come back
// untouched when the online game ends.
#pragma once

#include <cstdint>

// Raise / clear the online-rules flag; Begin also puts the nine values back
// to their starting values.
void OnlineRules_Begin(int slot);
void OnlineRules_End(int slot);

int32_t OnlineRules_GetQuarterLength();
void OnlineRules_SetQuarterLength(int32_t value);
int32_t OnlineRules_GetDifficulty();
void OnlineRules_SetDifficulty(int32_t value);
int32_t OnlineRules_GetGameTypeId();
void OnlineRules_SetGameTypeId(int32_t value);
int32_t OnlineRules_GetSetupMode();
void OnlineRules_SetSetupMode(int32_t value);
int32_t OnlineRules_GetSetupRule0();
void OnlineRules_SetSetupRule0(int32_t value);
int32_t OnlineRules_GetSetupRule6();
void OnlineRules_SetSetupRule6(int32_t value);
int32_t OnlineRules_GetSetupRule7();
void OnlineRules_SetSetupRule7(int32_t value);
int32_t OnlineRules_GetSetupRule10();
void OnlineRules_SetSetupRule10(int32_t value);
int32_t OnlineRules_GetSetupRule30();
void OnlineRules_SetSetupRule30(int32_t value);
// Starting values again, flag untouched (tests).
void OnlineRules_Reset();
