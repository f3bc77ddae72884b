#include "qbl/gamemodes/modeload.h"

#include <cstring>

// The career and the franchise are not built: their load steps only note
// the call, and their facts are what a test sets (stage 0, no limit).
namespace {
constexpr MODELOAD_FACTS kModeLoadDefaults{0, false, 0x7FFFFFFF, 1, false, 0};
MODELOAD_FACTS g_modeload_facts = kModeLoadDefaults;
constexpr int32_t kModeLoadCallLog = 32;
const char* g_modeload_calls[kModeLoadCallLog];
int32_t g_modeload_call_count = 0;

}  // namespace

void ModeLoad_Note(const char* name) { g_modeload_calls[g_modeload_call_count++ % kModeLoadCallLog] = name; }

MODELOAD_FACTS* ModeLoad_GetFacts() { return &g_modeload_facts; }

int32_t ModeLoad_CountCalls(const char* name) {
    int32_t count = 0;
    const int32_t kept = g_modeload_call_count < kModeLoadCallLog ? g_modeload_call_count : kModeLoadCallLog;
    for (int32_t i = 0; i < kept; ++i)
        if (std::strcmp(g_modeload_calls[i], name) == 0) ++count;
    return count;
}

void ModeLoad_Reset() {
    g_modeload_facts = kModeLoadDefaults;
    g_modeload_call_count = 0;
}

int32_t GameMode_GetStage() { return g_modeload_facts.stage; }
bool GameMode_IsInSeasonSubMode() { return g_modeload_facts.season_sub_mode; }
int32_t GameModeSettings_GetStageLimit() { return g_modeload_facts.stage_limit; }
int32_t CareerMode_CheckOnline() { return g_modeload_facts.career_online_answer; }
void CareerMode_AfterLoad(int32_t) { ModeLoad_Note("CareerMode_AfterLoad"); }
void CareerMode_Start(int32_t) { ModeLoad_Note("CareerMode_Start"); }
void CareerMode_ConnectLeague() { ModeLoad_Note("CareerMode_ConnectLeague"); }
void CareerLook_ClearChangeFlags() { ModeLoad_Note("CareerLook_ClearChangeFlags"); }
void CareerMode_CloseMenus(int32_t, int32_t) { ModeLoad_Note("CareerMode_CloseMenus"); }
void CareerMode_ResetData() { ModeLoad_Note("CareerMode_ResetData"); }
bool CareerMode_IsMultiSession() { return g_modeload_facts.career_multi_session; }
