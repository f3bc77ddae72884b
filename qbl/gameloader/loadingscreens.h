// The loading screens of the game's content, built by the loading-animation
// manager for a context kind: the default, street-game, test, all-star and
// freeze screens, and the league-today screen.
#pragma once

#include <cstdint>

#include "common/gameloader/loadinganimation.h"

// The screen of that kind, or null for a kind without a screen here.
LOADING_ANIMATION* LoadingScreens_Create(int32_t kind);

constexpr string_crc LOADINGSCREEN_QBLTODAY_CONTEXT = 0x36E3BE56u;
constexpr string_crc LOADINGSCREEN_QBLTODAY_LAYOUT = 0x16555E6Fu;
// Seconds each information panel of the league-today screen stays.
constexpr float LOADINGSCREEN_PANEL_TIME = 8.0f;
// The button that lets a local player start the game.
constexpr uint32_t LOADINGSCREEN_START_BUTTON = 1u << 4;

class LOADING_ANIMATION_QBLTODAY : public LOADING_ANIMATION {
public:
    LOADING_ANIMATION_QBLTODAY();
    void Enter(MENUKIT_MENU_STACK* stack) override;
    void Exit(MENUKIT_MENU_STACK* stack) override;
    void Update(MENUKIT_MENU_STACK* stack) override;
    void BuildStateQueue() override;
    int32_t ArePhotosReady() override { return 0; }

    int32_t GetPanelSwitches() const { return panel_switches_; }
    float GetPanelTime() const { return panel_time_; }

private:
    void NextPanel();

    float panel_time_ = 0.0f;
    int32_t finish_requested_ = 0;
    int32_t panel_switches_ = 0;
};

// The derived statistics of the league-today panels: ratios read 0 for a
// new user who has no attempts yet.
float LoadingScreenStats_Ratio(float made, float attempted);
