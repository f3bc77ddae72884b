#include "qbl/game/gametrace.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {
std::vector<std::string> g_game_trace;
GAMETRACE_OBSERVER g_game_trace_observer = nullptr;

void GameTrace_Add(std::string line) {
    g_game_trace.push_back(std::move(line));
    if (g_game_trace_observer) g_game_trace_observer(g_game_trace.back());
}
}  // namespace

void GameTrace_Step(const char* routine, int32_t step) {
    GameTrace_Add(std::string(routine) + " " + std::to_string(step));
}

void GameTrace_Note(const std::string& line) { GameTrace_Add(line); }

void GameTrace_SetObserver(GAMETRACE_OBSERVER observer) { g_game_trace_observer = observer; }

const std::vector<std::string>& GameTrace_Get() { return g_game_trace; }

void GameTrace_Clear() { g_game_trace.clear(); }

std::vector<int32_t> GameTrace_StepsOf(const char* routine) {
    std::vector<int32_t> steps;
    const size_t length = std::strlen(routine);
    for (const std::string& line : g_game_trace) {
        if (line.size() > length + 1 && line.compare(0, length, routine) == 0 && line[length] == ' ')
            steps.push_back(std::atoi(line.c_str() + length + 1));
    }
    return steps;
}

std::vector<int32_t> GameTrace_AllSteps(int32_t count) {
    std::vector<int32_t> steps;
    for (int32_t i = 1; i <= count; ++i) steps.push_back(i);
    return steps;
}
