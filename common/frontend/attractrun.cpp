#include "common/frontend/attractrun.h"

#include "common/frontend/attractdemo.h"
#include "common/frontend/frontend.h"
#include "common/input/keyboardmouse.h"
#include "common/lockstep/lockstep.h"
#include "common/menus/menustack.h"

namespace {

struct DemoRunState {
    bool exit_requested = false;
    bool run_exit = false;
    float blink = 0.0f;
    DEMO_PROMPT_PRINTER printer = nullptr;
};
DemoRunState g_demo_run;

// A press on any lockstep slot ends the demo and is consumed there, so the
// front end does not act on it.
bool DemoConsumeSlotPresses() {
    bool pressed = false;
    for (int32_t slot = 0; slot < LOCKSTEP_SLOT_COUNT; ++slot) {
        const uint32_t buttons = Lockstep_GetSlotPressedButtons(slot, 0) & DEMO_BUTTON_BITS;
        if (!buttons) continue;
        Lockstep_ConsumeSlotButtons(slot, 0, buttons);
        pressed = true;
    }
    return pressed;
}

void DemoExit(MENUKIT_MENU_STACK* menu) {
    Attract_SetDemoRunning(false);
    g_demo_run.exit_requested = false;
    Demo_ResetIdleTimer();
    if (menu) menu->Pop();
}

}  // namespace

bool Main_IsInDemo() { return Attract_IsDemoRunning(); }

void Demo_ResetIdleTimer() { AttractDemo_ResetCountdown(); }

void Demo_RequestExit() {
    g_demo_run.exit_requested = true;
    if (Keyboard_IsPresent()) Keyboard_ClearPendingInput();
}
bool Demo_IsExitRequested() { return g_demo_run.exit_requested; }

bool Demo_Update(MENUKIT_MENU_STACK* menu, float dt) {
    if (!Main_IsInDemo()) return false;
    g_demo_run.blink += dt;
    while (g_demo_run.blink > DEMO_BLINK_PERIOD) g_demo_run.blink -= DEMO_BLINK_PERIOD;
    if (KeyboardMouse_HasInput()) g_demo_run.run_exit = true;
    if (DemoConsumeSlotPresses()) g_demo_run.run_exit = true;
    const bool exit = g_demo_run.run_exit;
    if (exit && FrontEnd_IsEntered()) DemoExit(menu);
    return exit;
}

float Demo_GetBlinkTimer() { return g_demo_run.blink; }
bool Demo_IsPromptVisible() { return Main_IsInDemo() && g_demo_run.blink < 1.0f; }

void Demo_GetPromptPosition(float view_width, float view_height, float* x, float* y) {
    *x = view_width * 0.5f;
    *y = view_height * 20.0f / 23.0f;
}

void Demo_SetPromptPrinter(DEMO_PROMPT_PRINTER printer) { g_demo_run.printer = printer; }

void Demo_DrawPrompt(float view_width, float view_height) {
    if (!Demo_IsPromptVisible() || !g_demo_run.printer) return;
    float x, y;
    Demo_GetPromptPosition(view_width, view_height, &x, &y);
    g_demo_run.printer(DEMO_PROMPT_TEXT, x, y);
}

void Demo_Enter() {
    Attract_SetDemoRunning(true);
    g_demo_run.run_exit = false;
    g_demo_run.blink = 0.0f;
}

void Demo_Reset() {
    const DEMO_PROMPT_PRINTER printer = g_demo_run.printer;
    g_demo_run = DemoRunState{};
    g_demo_run.printer = printer;
    Attract_SetDemoRunning(false);
}
