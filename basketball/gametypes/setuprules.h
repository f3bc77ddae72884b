// The rule values the game set-up screen reads from the current rules.
#pragma once

#include <cstdint>

struct GAME_SETUP_RULE_VALUES {
    int32_t keep_users_on_side = 0;         // users may not leave a side
    uint32_t back_input_mask = 0xFFFFFFFFu;  // controller slots whose back input is honoured
    float time_limit = 0.0f;                 // seconds on the set-up screen; 0 none
};

GAME_SETUP_RULE_VALUES* GameRules_GetSetupValues();
