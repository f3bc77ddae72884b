#include "common/input/scriptedinput.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

namespace {

struct SCRIPTED_INPUT_STATE {
    std::vector<SCRIPTED_INPUT_STEP> steps;
    size_t next = 0;
    string_crc screen = 0;
    int32_t frames_on_screen = 0;
    int32_t press_frames_left = 0;
    uint32_t held[SCRIPTED_INPUT_SLOTS] = {};
};
SCRIPTED_INPUT_STATE g_scripted_input;

bool ScriptedInputNumber(const std::string& word, uint32_t limit, uint32_t* out) {
    if (word.empty()) return false;
    char* end = nullptr;
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const unsigned long long value = std::strtoull(word.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
    if (*end != '\0' || value > limit) return false;
    *out = static_cast<uint32_t>(value);
    return true;
}

string_crc ScriptedInputScreen(const std::string& word) {
    uint32_t hash = 0;
    if (word.size() == 10 && ScriptedInputNumber(word, 0xffffffffu, &hash) && word[1] == 'x') return hash;
    return KZString_CrcNarrow(word.c_str(), KZSTRING_WHOLE_TEXT);
}

}  // namespace

bool ScriptedInput_Parse(const std::string& text, std::vector<SCRIPTED_INPUT_STEP>* steps, std::string* error) {
    steps->clear();
    std::istringstream lines(text);
    std::string line;
    for (int32_t number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string screen, slot, mask, extra;
        if (!(words >> screen) || screen[0] == '#') continue;
        uint32_t slot_value = 0, mask_value = 0;
        if (!(words >> slot >> mask) || (words >> extra) || !ScriptedInputNumber(slot, SCRIPTED_INPUT_SLOTS - 1, &slot_value) ||
            !ScriptedInputNumber(mask, 0xffffffffu, &mask_value)) {
            *error = "line " + std::to_string(number) + ": expected SCREEN SLOT MASK";
            return false;
        }
        steps->push_back({ScriptedInputScreen(screen), static_cast<int32_t>(slot_value), mask_value});
    }
    return true;
}

bool ScriptedInput_LoadFile(const char* path, std::string* error) {
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in) {
        *error = std::string("cannot read ") + (path ? path : "");
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<SCRIPTED_INPUT_STEP> steps;
    if (!ScriptedInput_Parse(text, &steps, error)) return false;
    ScriptedInput_SetSteps(steps);
    return true;
}

void ScriptedInput_SetSteps(const std::vector<SCRIPTED_INPUT_STEP>& steps) {
    ScriptedInput_Reset();
    g_scripted_input.steps = steps;
}

bool ScriptedInput_HasScript() { return !g_scripted_input.steps.empty(); }

bool ScriptedInput_IsActive() { return g_scripted_input.next < g_scripted_input.steps.size(); }

void ScriptedInput_Update(string_crc top_screen) {
    SCRIPTED_INPUT_STATE& state = g_scripted_input;
    for (uint32_t& held : state.held) held = 0;
    if (!ScriptedInput_IsActive()) return;
    const SCRIPTED_INPUT_STEP& step = state.steps[state.next];
    if (state.press_frames_left > 0) {
        state.held[step.slot] = step.buttons;
        if (--state.press_frames_left == 0) {
            // Released next frame; the next step waits for its screen afresh.
            ++state.next;
            state.frames_on_screen = 0;
        }
        return;
    }
    if (top_screen != state.screen) {
        state.screen = top_screen;
        state.frames_on_screen = 0;
    }
    if (top_screen != step.screen) return;
    if (++state.frames_on_screen < SCRIPTED_INPUT_SETTLE_FRAMES) return;
    state.press_frames_left = SCRIPTED_INPUT_PRESS_FRAMES;
    state.held[step.slot] = step.buttons;
    --state.press_frames_left;
}

uint32_t ScriptedInput_ReadPort(int32_t slot) {
    return slot >= 0 && slot < SCRIPTED_INPUT_SLOTS ? g_scripted_input.held[slot] : 0;
}

int32_t ScriptedInput_GetDoneCount() { return static_cast<int32_t>(g_scripted_input.next); }

void ScriptedInput_Reset() { g_scripted_input = SCRIPTED_INPUT_STATE{}; }
