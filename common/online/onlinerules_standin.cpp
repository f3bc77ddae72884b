#include "common/online/onlinerules.h"

#include "common/module/standin.h"
#include "qbl/gamemodes/gamesetup.h"

// No online session exists on this platform: the rules are kept here with
// their starting values until the online layer negotiates them with peers.
namespace {

struct ONLINE_RULES_VALUES {
    int32_t quarterLength = 5;
    int32_t difficulty = 3;
    int32_t gameTypeId = 0;
    int32_t setupMode = 1;
    int32_t setupRule0 = 0;
    int32_t setupRule6 = 21;
    int32_t setupRule7 = 1;
    int32_t setupRule10 = 0;
    int32_t setupRule30 = 0;
};

ONLINE_RULES_VALUES g_rules;

}  // namespace

void OnlineRules_Reset() { g_rules = ONLINE_RULES_VALUES{}; }

void OnlineRules_Begin(int) {
    StandIn_NoteCall("OnlineRules_Begin");
    OnlineRules_Reset();
    GameMode_GetSetup()->OnlineRulesFlag = 1;
}

void OnlineRules_End(int) {
    StandIn_NoteCall("OnlineRules_End");
    GameMode_GetSetup()->OnlineRulesFlag = 0;
}

#define ONLINE_RULES_VALUE(Name, field)                                  \
    int32_t OnlineRules_Get##Name() { return g_rules.field; }            \
    void OnlineRules_Set##Name(int32_t value) { g_rules.field = value; }

ONLINE_RULES_VALUE(QuarterLength, quarterLength)
ONLINE_RULES_VALUE(Difficulty, difficulty)
ONLINE_RULES_VALUE(GameTypeId, gameTypeId)
ONLINE_RULES_VALUE(SetupMode, setupMode)
ONLINE_RULES_VALUE(SetupRule0, setupRule0)
ONLINE_RULES_VALUE(SetupRule6, setupRule6)
ONLINE_RULES_VALUE(SetupRule7, setupRule7)
ONLINE_RULES_VALUE(SetupRule10, setupRule10)
ONLINE_RULES_VALUE(SetupRule30, setupRule30)

#undef ONLINE_RULES_VALUE
