// A recording team's summary of games in its tendency profile: win-loss
// record, running averages, results by opposing team and five record
// performances, updated at the end of every game.
#pragma once

#include <cstdint>

#include "basketball/ai/tendency_recording.h"

class AI_TEAM;
struct TEAM_TENDENCY_PROFILE;

// What one finished game gives the records of one team.
struct TENDENCY_GAME_RESULT {
    int32_t team_points = 0;
    int32_t opponent_points = 0;
    // Periods 1..4 and every overtime together.
    int32_t period_points[5] = {};
    uint16_t team_id = 0;
    char16_t name1[16] = {};
    char16_t name2[16] = {};
    uint32_t date = 0;
    uint64_t time_stamp = 0;
    int32_t difficulty = 0;
    int32_t second_setting = 0;
    float period_length = 0.0f;
    bool season_win_counted = false;
};

// The record updaters, then the win-loss record and the averages.
void TendencyRec_ApplyGameRecords(TENDENCY_RECORDING_BLOCK& block, const TENDENCY_GAME_RESULT& result);
// Games, wins and other games against a team by its id; a table full of 70
// other ids ignores a new one.
void TendencyRec_ApplyTeamTable(TENDENCY_RECORDING_BLOCK& block, int32_t team_id, bool win);

// The game's result for a team from the game statistics and the rosters.
TENDENCY_GAME_RESULT TendencyRec_GetGameResult(const AI_TEAM* team);
void TendencyRec_UpdateGameRecords(AI_TEAM* team);
void TendencyRec_UpdateTeamTable(AI_TEAM* team);
// Every nonzero byte of the 77 game counters of both recording profiles
// falls by one.
void TendencyRec_CountDownGameCounters();
