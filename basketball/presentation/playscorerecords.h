// The score records the game presentation keeps with each play: both scores,
// each side's largest lead so far, and the lead changes and ties counted as
// the score moved. Newest first; the largest-lead, lead-change and times-tied
// statistics read them.
#pragma once

#include <cstdint>

struct PLAY_SCORE_RECORD {
    int16_t score[2];         // home, away
    int8_t largest_lead[2];   // each side's largest lead so far in the game
    int8_t lead_changes;
    int8_t times_tied;
    uint8_t period;           // 1-4 quarters, 5 and above overtime
};

int PlayScoreRecords_GetCount();
// Index 0 is the newest record; null out of range.
const PLAY_SCORE_RECORD* PlayScoreRecords_Get(int newest_first);
void PlayScoreRecords_Add(const PLAY_SCORE_RECORD& record);
void PlayScoreRecords_Clear();
