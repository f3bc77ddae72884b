// Boot screens and the splash thread.
//
// The main thread (Main_Boot and the global load) and the splash thread share
// the boot state below: the splash thread sets the start flag and advances the
// boot screens, the main thread starts the sequence and sets the stop flag.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"

class KZPNG_IMAGE;
class KZTEXTURE;

struct MAIN_BOOTSTATE {
    std::atomic<int> startFlag{0};        // a user pressed a button (or was already signed in)
    std::atomic<int> stopFlag{0};         // the global load has finished
    std::atomic<int> bootScreenState{0};  // 0 none, 1..6 (see Main_UpdateBootScreens)
    float bootScreenTimer = 0.0f;         // seconds in the current state
    float secondsToStopSeen = -1.0f;      // splash start -> first frame with the stop flag
    float secondsToLastScreen = -1.0f;    // splash start -> first frame in state 6
    int wideUi = 0;
    int narrowDisplay = 0;
};

MAIN_BOOTSTATE& Main_GetBootState();

// The boot screens' package and its context name ("BOOTUP").
constexpr const char* MAIN_BOOTSCREENS_FILE = "bootup.iff";
constexpr uint32_t MAIN_BOOTSCREENS_CONTEXT = 0x2d94f3beu;
// The names inside it (ours): the first and second logo, the middle screen's
// background and its two texts.
constexpr uint32_t MAIN_BOOTSCREEN_FIRST_LOGO = KZStringCrcConst("BOOTSCREEN_LOGO1");
constexpr uint32_t MAIN_BOOTSCREEN_SECOND_LOGO = KZStringCrcConst("BOOTSCREEN_LOGO2");
constexpr uint32_t MAIN_BOOTSCREEN_BACKGROUND = KZStringCrcConst("BOOTSCREEN_BACKGROUND");
constexpr uint32_t MAIN_BOOTSCREEN_TITLE_TEXT = KZStringCrcConst("BOOTSCREEN_TITLE");
constexpr uint32_t MAIN_BOOTSCREEN_BODY_TEXT = KZStringCrcConst("BOOTSCREEN_BODY");
// The middle screen's variant when the data-platform notice is asked for: its
// own background and two more texts.
constexpr uint32_t MAIN_BOOTSCREEN_NOTICE_BACKGROUND = KZStringCrcConst("BOOTSCREEN_NOTICE_BACKGROUND");
constexpr uint32_t MAIN_BOOTSCREEN_NOTICE_TITLE_TEXT = KZStringCrcConst("BOOTSCREEN_NOTICE_TITLE");
constexpr uint32_t MAIN_BOOTSCREEN_NOTICE_BODY_TEXT = KZStringCrcConst("BOOTSCREEN_NOTICE_BODY");
// The splash's press-button prompt.
constexpr uint32_t MAIN_PROMPT_TEXT_ID = KZStringCrcConst("BOOT_PRESS_BUTTON");

// Loads "bootup.iff" and starts the sequence (state 1, or 3 without its first screen).
void Main_LoadBootScreens();
// Starts the sequence: state 1 when the first screen exists, else 3; timer 0.
void Main_StartBootScreens(int has_first_screen);
// Advances the sequence by dt seconds; returns whether a sequence is running.
int Main_UpdateBootScreens(float dt);
// Draws the current boot screen (on the splash thread, inside a frame).
void Main_DrawBootScreens();
// The logo's alpha in a state after `timer` seconds in it (0 for no logo).
int Main_GetBootLogoAlpha(int state, float timer);
// Forgets the boot screens' package (end of the boot).
void Main_UnloadBootScreens();

// What the splash thread draws with. The screen's defaults are installed
// when nothing else is; tests install recording ones.
struct MAIN_SPLASH_SCREEN {
    // Seconds one frame lasts on the display (refresh period x refreshes per frame).
    float (*frame_step)();
    // Begins a frame (waiting without limit), clears it and makes the default
    // 2-D view current; false when no frame could be begun.
    bool (*begin_frame)();
    void (*end_frame)();
    // A texture of the RGBA pixels (format 28, one level), or null.
    KZTEXTURE* (*create_texture)(const uint8_t* rgba, uint32_t width, uint32_t height);
    void (*destroy_texture)(KZTEXTURE* texture);
    // A localised text in a box at a scale and alignment.
    void (*draw_text)(uint32_t text_id, float scale, float left, float top, float right, float bottom,
                      int alignment);
    // One pass of the update list on the calling thread.
    void (*run_update_pass)();
    // The buttons pressed on a controller slot since the last pass.
    uint32_t (*pressed_buttons)(int32_t slot);
};
void Main_SetSplashScreen(const MAIN_SPLASH_SCREEN* screen);  // null: the screen's defaults

// Where the screen's own text drawing puts a text of `cells` character cells
// across its widest line and `lines` lines in its box at a scale: alignment 0
// at the left, 1 at the right, 2 centred across; the block centred down.
struct MAIN_TEXT_PLACE {
    float x;
    float y;
};
MAIN_TEXT_PLACE Main_PlaceBootText(uint32_t cells, uint32_t lines, float scale, float left, float top, float right,
                                   float bottom, int alignment);

// The splash picture as RGBA pixels: the PNG's size and pixels; zero pixels of
// the header's size when the pixels cannot be decoded; one black pixel when
// the header cannot be read.
void Main_DecodeSplashImage(const void* png, std::size_t size, std::vector<uint8_t>* rgba, uint32_t* width,
                            uint32_t* height);

// One run of the splash: the state one pass of the splash thread works on.
struct MAIN_SPLASH_RUN {
    KZTEXTURE* texture = nullptr;
    float prompt_timer = 0.0f;
    float fade = 2.0f;
    double seconds = 0.0;  // since the thread started
};
// One pass of the splash thread; false once the stop flag is set and the
// sequence has reached its last state (nothing is drawn then).
bool Main_SplashPass(MAIN_SPLASH_RUN* run, double seconds_since_start);

// Body of the splash render thread: draws the splash image (a PNG of `size`
// bytes at `image`) and the boot screens until the stop flag is set and the
// sequence has reached its last state.
int Main_RunSplashThread(const void* image, std::size_t size);

// The packages the program carries for its start.
constexpr char MAIN_STARTUP_IMAGE_PACKAGE[] = "Main_StartupImage";
constexpr char MAIN_PRIM_MATERIAL_PACKAGE[] = "Main_PrimMaterial";
constexpr char MAIN_WINDOW_ICON_PACKAGE[] = "Main_WindowIcon";

// Decodes a PNG and hands it to the screen as the window icon; false, and the
// window keeps its default icon, when the picture cannot be read.
bool Main_SetWindowIconFromPng(const void* png, std::size_t size);
// The icon the program carries becomes the window icon.
bool Main_LoadWindowIcon();

// The start-up image the program carries, its header read once and its
// decoder kept; null when the picture cannot be read.
KZPNG_IMAGE* Main_GetStartupImage();
// The splash's material (effect "Main_PrimMaterial": "Diffuse" and the
// "AlbedoTexture" sampler), a binding over the package the program carries,
// made on the first call; its effect is built when the device starts.
struct KZEFFECT_BINDING;
KZEFFECT_BINDING* Main_GetPrimMaterial();
// The splash picture becomes the material's "AlbedoTexture" (null lets go of
// it); nothing happens while the material's effect is not built.
void Main_BindSplashTexture(KZTEXTURE* texture);
