#include "common/main/main_bootscreens.h"

MAIN_BOOTSTATE& Main_GetBootState() {
    static MAIN_BOOTSTATE state;
    return state;
}

void Main_LoadBootScreens() {
    Main_GetBootState().bootScreenState = 3;
    Main_GetBootState().bootScreenTimer = 0.0f;
}

int Main_UpdateBootScreens(float) {
    return Main_GetBootState().bootScreenState != 0;
}

void Main_DrawBootScreens() {}

int Main_RunSplashThread(const void*, std::size_t) {
    MAIN_BOOTSTATE& state = Main_GetBootState();
    state.bootScreenState = 6;
    return 0;
}
