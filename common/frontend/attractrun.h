// The attract mode's run: it takes over after the front end was idle and ends
// at the first input; the prompt blinks while it runs.
#pragma once

#include <cstdint>

struct MENUKIT_MENU_STACK;

constexpr float DEMO_BLINK_PERIOD = 2.0f;
constexpr uint32_t DEMO_PROMPT_TEXT = 0x85A273AEu;
constexpr uint32_t DEMO_BUTTON_BITS = 0x3FFFFFFFu;

bool Main_IsInDemo();
void Demo_ResetIdleTimer();
void Demo_RequestExit();
bool Demo_IsExitRequested();
// One frame of the attract mode; answers the run's exit flag.
bool Demo_Update(MENUKIT_MENU_STACK* menu, float dt);
float Demo_GetBlinkTimer();
// Whether the prompt shows this frame, and where (centred at half the view's
// width and 20/23 of its height).
bool Demo_IsPromptVisible();
void Demo_GetPromptPosition(float view_width, float view_height, float* x, float* y);
// Draws the prompt through the printer the front end's text sets (nothing
// is drawn without one).
using DEMO_PROMPT_PRINTER = void (*)(uint32_t text_id, float x, float y);
void Demo_SetPromptPrinter(DEMO_PROMPT_PRINTER printer);
void Demo_DrawPrompt(float view_width, float view_height);
// Enters the attract mode (the demo launch) and forgets the run (tests).
void Demo_Enter();
void Demo_Reset();
