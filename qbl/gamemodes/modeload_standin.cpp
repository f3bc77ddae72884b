#include "qbl/gamemodes/modeload.h"

#include <cstring>

// The franchise and career are not built: their load steps only note the
// call, and their facts are what a test sets (stage 0, limit 0 = none).
namespace {
// No stage limit until the franchise sets one.
constexpr MODELOAD_FACTS kModeLoadDefaults{0, false, 0x7FFFFFFF, 1, false, 0};
MODELOAD_FACTS g_modeload_facts = kModeLoadDefaults;
constexpr int32_t kModeLoadCallLog = 32;
const char* g_modeload_calls[kModeLoadCallLog];
int32_t g_modeload_call_count = 0;

void ModeLoadNote(const char* name) { g_modeload_calls[g_modeload_call_count++ % kModeLoadCallLog] = name; }
}  // namespace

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

uint32_t Franchise_GetSessionType() { return g_modeload_facts.franchise_session_type; }
void Franchise_PrepareFrontOffice() { ModeLoadNote("Franchise_PrepareFrontOffice"); }
void Franchise_StartFrontOffice() { ModeLoadNote("Franchise_StartFrontOffice"); }
void Franchise_PrepareForPlay() { ModeLoadNote("Franchise_PrepareForPlay"); }
void Franchise_CloseMenus(int32_t, int32_t) { ModeLoadNote("Franchise_CloseMenus"); }
void Franchise_ReleaseData() { ModeLoadNote("Franchise_ReleaseData"); }
int32_t GameMode_GetStage() { return g_modeload_facts.stage; }
bool GameMode_IsInSeasonSubMode() { return g_modeload_facts.season_sub_mode; }
int32_t GameModeSettings_GetStageLimit() { return g_modeload_facts.stage_limit; }
int32_t CareerMode_CheckOnline() { return g_modeload_facts.career_online_answer; }
void CareerMode_AfterLoad(int32_t) { ModeLoadNote("CareerMode_AfterLoad"); }
void CareerMode_Start(int32_t) { ModeLoadNote("CareerMode_Start"); }
void CareerMode_ConnectLeague() { ModeLoadNote("CareerMode_ConnectLeague"); }
void CareerLook_ClearChangeFlags() { ModeLoadNote("CareerLook_ClearChangeFlags"); }
void CareerMode_CloseMenus(int32_t, int32_t) { ModeLoadNote("CareerMode_CloseMenus"); }
void CareerMode_ResetData() { ModeLoadNote("CareerMode_ResetData"); }
bool CareerMode_IsMultiSession() { return g_modeload_facts.career_multi_session; }
