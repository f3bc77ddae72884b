// The game module's one state record: whether a game is being started,
// played or torn down, the application's context kind around it, the
// suspension count, the pause-hold timers of the ten controller slots, the
// intro scene and where the front end goes after the game.
#pragma once

#include <cstdint>

struct MENUKIT_MENU;

constexpr int32_t GAME_CONTROLLER_SLOTS = 10;
// The context kind while a game is played.
constexpr int32_t GAME_CONTEXT_PLAYING = 5;

struct GAME_INTRO_SCENE {
    void* view;
    void* scene;
    int32_t camera;
    int32_t last_camera;
    float first_camera_value;
};

struct GAME_MODULE_STATE {
    int32_t suspend_count;
    int32_t context_kind;
    int32_t active;
    int32_t conversation_words[2];
    int32_t arena_kind;
    int32_t loaded;
    int32_t restarted;
    float pause_hold[GAME_CONTROLLER_SLOTS];
    GAME_INTRO_SCENE intro;
    void* held_object;
    void* held_context;
    void* saved_view;
    MENUKIT_MENU* post_game_menu;
    uint32_t post_game_menu_name;
    int32_t post_game_menu_id;
    int32_t starting;
    int32_t replay;
    int32_t restarting;
};

GAME_MODULE_STATE* Game_GetModuleState();
// Puts every word back to its load-time value (tests).
void Game_ResetModuleState();
