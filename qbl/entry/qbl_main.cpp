// The game executable's entry: reads the run options, makes the program's
// folder the GAME: root and hands over to the main module.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/main/main.h"
#include "common/main/main_bootscreens.h"
#include "kzlibrary/graphics/kzscreen.h"
#include "kzlibrary/graphics/kzwindow.h"
#include "platform/process/plat_process.h"
#include "qbl/gamemodes/simseason.h"

namespace {

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The screen the run asked for; without a choice, a window when there is a
// display to put it on, else no screen at all.
void ChooseScreen(MAIN_SCREEN_KIND kind) {
    if (kind == MAIN_SCREEN_AUTO) kind = HasDisplay() ? MAIN_SCREEN_SDL : MAIN_SCREEN_NULL;
    KZScreen_SetDeviceKind(kind == MAIN_SCREEN_NULL ? KZSCREEN_DEVICE_NULL : KZSCREEN_DEVICE_OPENGL);
    KZScreen_SetCreateWindow(kind == MAIN_SCREEN_SDL);
}

}  // namespace

int main(int argc, char** argv) {
    char error[256];
    MAIN_OPTIONS* options = Main_GetOptions();
    if (!Main_ParseOptions(argc, argv, options, error, sizeof error)) {
        std::fprintf(stderr, "qbl: %s\n", error);
        return 2;
    }
    if (options->simseason) return SimSeason_Run(options->has_seed ? options->seed : 1u, stdout);
    std::string root = options->gamedir;
    if (root.empty()) {
        root = plat::ExecutablePath();
        root.erase(root.find_last_of('/') + 1);
    }
    if (!root.empty() && chdir(root.c_str()) != 0) {
        std::fprintf(stderr, "qbl: cannot enter the game folder \"%s\"\n", root.c_str());
        return 2;
    }
    ChooseScreen(options->screen);
    Main_LoadWindowIcon();
    KZScreen_SetStartupImageSource(&Main_GetStartupImage);
    KZScreen_SetWindowTitle("QBL ZJ15");
    Main_InstallQuitSignals();
    Main_Entry();
}
