// A scripted input device: a run option names a file of steps, each a
// screen, a controller slot and a button mask, and the device presses the
// buttons on that slot as if a pad did, once the screen has been the main
// stack's top menu for a moment. Runs without a person at the controls
// (checks of a whole road through the menus) use it.
//
// The file: one step a line, "SCREEN SLOT MASK"; SCREEN is a menu's name or
// its hash ("0x" and eight hex digits); SLOT 0-7; MASK the buttons, decimal
// or "0x" hex. Blank lines and lines starting with '#' are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kzlibrary/core/kztypes.h"

struct SCRIPTED_INPUT_STEP {
    string_crc screen;
    int32_t slot;
    uint32_t buttons;
};

// Frames a screen stays on top before its step presses, and how long the press lasts.
constexpr int32_t SCRIPTED_INPUT_SETTLE_FRAMES = 20;
constexpr int32_t SCRIPTED_INPUT_PRESS_FRAMES = 2;
constexpr int32_t SCRIPTED_INPUT_SLOTS = 8;

// The steps of the text; false with the line's fault in error.
bool ScriptedInput_Parse(const std::string& text, std::vector<SCRIPTED_INPUT_STEP>* steps, std::string* error);
// Reads and parses the file and makes its steps the device's script.
bool ScriptedInput_LoadFile(const char* path, std::string* error);
void ScriptedInput_SetSteps(const std::vector<SCRIPTED_INPUT_STEP>& steps);
bool ScriptedInput_IsActive();
// Whether a script was given (its device keeps feeding, released, after its last step).
bool ScriptedInput_HasScript();
// One frame of the script with the screen now on top (0 none).
void ScriptedInput_Update(string_crc top_screen);
// The buttons the device holds on the slot this frame.
uint32_t ScriptedInput_ReadPort(int32_t slot);
// Steps carried out so far.
int32_t ScriptedInput_GetDoneCount();
void ScriptedInput_Reset();
