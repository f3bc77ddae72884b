// The online stat service: it owns the live season of the online modes and
// keeps it up to date with season packages and live scores. The season
// switches it on and off around games.
#pragma once

#include <cstdint>

void OnlineStatService_Activate();
void OnlineStatService_Deactivate();
void OnlineStatService_Suspend(bool deactivate);
void OnlineStatService_Resume(bool activate);
void OnlineStatService_ClearRequests();
void OnlineStatService_RequestUpdate();
// True while requests are queued that were not sent yet.
bool OnlineService_IsBusy();

// The stat service's name for the same test: no request is pending.
bool OnlineStatService_IsBusy();
// Asks for the live scores of today's games.
void OnlineStatService_RequestLiveScores();

struct SEASON_GAME;
// A live score of the stat service: the game code id, the packed state
// (bits 0-1 state: 0 not started, 1 in progress, 2 final, 3 off; bits 2-5
// quarter; bits 6-9 minutes; bits 10-15 seconds) and the quarter points
// (8 bytes per team, home first).
struct LIVE_SCORE_RECORD {
    uint32_t game_code;
    uint32_t state_word;
    uint8_t quarter_points[16];
};
constexpr int32_t LIVE_SCORE_RECORDS = 15;
// The record of the game (matched by its game code id); null when none.
LIVE_SCORE_RECORD* LiveScores_FindForGame(const SEASON_GAME* game);
inline int32_t LiveScore_GetState(const LIVE_SCORE_RECORD* record) { return record ? static_cast<int32_t>(record->state_word & 3u) : 0; }
