// The rule presets do not carry set-up values yet: users may move freely,
// every back input counts and there is no time limit unless a test sets one.
#include "basketball/gametypes/setuprules.h"

GAME_SETUP_RULE_VALUES* GameRules_GetSetupValues() {
    static GAME_SETUP_RULE_VALUES values;
    return &values;
}
