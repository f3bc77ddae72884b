// The presentation's recorders of shot results in the game history, and the
// notification bit word its overlays poll.
#pragma once

#include <cstdint>

class AI_ACTOR;

// The recorder's layout of a shot result (history type 111), 44 bytes.
struct SHOT_RECORDER_RESULT_DATA {
    uint32_t shooter_slot;
    float position[3];
    int32_t attack_direction;
    int32_t made;
    int32_t whistle_flag;
    uint8_t category;
    uint8_t contest_band;
    int8_t points;
    uint8_t padding;
    int16_t home_points;
    int16_t away_points;
    int32_t award_flag;  // a make under a whistle naming the shooter; a miss without a put-back
    uint32_t shot_flags;
};
static_assert(sizeof(SHOT_RECORDER_RESULT_DATA) == 44, "the history keeps 44 bytes of a shot result");

// The basket that follows a make's result (history type 3), 12 bytes.
struct HISTORY_MADE_SHOT_DATA {
    int32_t points;
    uint32_t shooter_slot;
    int32_t assist_word;
};
static_assert(sizeof(HISTORY_MADE_SHOT_DATA) == 12, "the history keeps 12 bytes of a basket");

// A counted basket: its result (111) and the basket (3). Nothing outside a play.
void GameHistory_RecordShotResult(const AI_ACTOR* shooter, int32_t points);
// A miss's result (111) of the last shooter of the game.
void GameHistory_RecordShotMiss(int32_t value, int32_t putback);

void GamePresentation_SetNotificationBit(int32_t bit);
uint32_t GamePresentation_GetNotificationBits();
void GamePresentation_ClearNotificationBits();
