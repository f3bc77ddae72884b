// What loading a game-mode save asks of the modes: the career's start-up
// steps after a load, the franchise's stage limit, and the career's
// clean-up when a load is refused (the franchise's part is in
// qbl/franchise/franchiseload.h).
#pragma once

#include <cstdint>

#include "qbl/franchise/franchiseload.h"

// The mode's stage and whether it is in a season's sub-mode; the stage limit
// of the game-mode settings.
int32_t GameMode_GetStage();
bool GameMode_IsInSeasonSubMode();
int32_t GameModeSettings_GetStageLimit();
// The career.
int32_t CareerMode_CheckOnline();
void CareerMode_AfterLoad(int32_t flags);
void CareerMode_Start(int32_t resumed);
void CareerMode_ConnectLeague();
void CareerLook_ClearChangeFlags();
void CareerMode_CloseMenus(int32_t a, int32_t b);
void CareerMode_ResetData();
bool CareerMode_IsMultiSession();

// Until the modes exist: the facts a test sets and the calls made.
struct MODELOAD_FACTS {
    int32_t stage;
    bool season_sub_mode;
    int32_t stage_limit;
    int32_t career_online_answer;
    bool career_multi_session;
    uint32_t franchise_session_type;
};
MODELOAD_FACTS* ModeLoad_GetFacts();
// Notes a stand-in's call; "name" entries noted (of the last 32).
void ModeLoad_Note(const char* name);
int32_t ModeLoad_CountCalls(const char* name);
void ModeLoad_Reset();
