// An ordered record of the steps the game's life cycle ran ("Game_Start 12",
// "GameMenu_OnEnter 3" ...), so a run can be compared with another run of
// the same seed and the order of the steps can be checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

void GameTrace_Step(const char* routine, int32_t step);
void GameTrace_Note(const std::string& line);
const std::vector<std::string>& GameTrace_Get();
void GameTrace_Clear();
// The steps of one routine in the order they ran.
std::vector<int32_t> GameTrace_StepsOf(const char* routine);
// 1, 2, ..., count: what GameTrace_StepsOf answers for a routine that ran
// all its steps once, in order.
std::vector<int32_t> GameTrace_AllSteps(int32_t count);
// Called after every recorded line (a test samples the game's state at a
// given step); null for none.
using GAMETRACE_OBSERVER = void (*)(const std::string& line);
void GameTrace_SetObserver(GAMETRACE_OBSERVER observer);
