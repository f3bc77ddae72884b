// The game executable's entry: reads the run options, makes the program's
// folder the GAME: root and hands over to the main module.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/main/main.h"
#include "platform/process/plat_process.h"

int main(int argc, char** argv) {
    char error[256];
    MAIN_OPTIONS* options = Main_GetOptions();
    if (!Main_ParseOptions(argc, argv, options, error, sizeof error)) {
        std::fprintf(stderr, "qbl: %s\n", error);
        return 2;
    }
    std::string root = options->gamedir;
    if (root.empty()) {
        root = plat::ExecutablePath();
        root.erase(root.find_last_of('/') + 1);
    }
    if (!root.empty() && chdir(root.c_str()) != 0) {
        std::fprintf(stderr, "qbl: cannot enter the game folder \"%s\"\n", root.c_str());
        return 2;
    }
    if (options->screen == MAIN_SCREEN_SDL || options->screen == MAIN_SCREEN_EGL)
        std::fprintf(stderr, "qbl: this build has no window screen yet; running without a window\n");
    Main_InstallQuitSignals();
    Main_Entry();
}
