// The teammate grade: every player's good and bad actions are credited to
// his grade slot as grade events, and the running sum of their values, with
// diminishing returns, is his grade score on a scale of 14 bands. Here is
// the ledger (running values, per-event tallies, the ring of recent credits
// and the queue of on-screen notices), the take-back of voided credits, the
// conversions between scores and bands, and the judgements the grading
// asks for.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;

constexpr int32_t GRADE_SLOT_COUNT = 20;
constexpr int32_t GRADE_EVENT_COUNT = 76;
constexpr int32_t GRADE_RING_SIZE = 5;
constexpr int32_t GRADE_NOTICE_COUNT = 5;
constexpr int32_t GRADE_BAND_COUNT = 14;
constexpr int32_t GRADE_CATEGORY_COUNT = 5;
constexpr float GRADE_RUNNING_FLOOR = -25.0f;
constexpr float GRADE_NOTICE_SECONDS = 2.0f;

struct GRADE_TALLY {
    float sum;
    int32_t count;
    int32_t extra;
    int32_t seen;
};

struct GRADE_RING_ENTRY {
    int32_t event;
    float value;
    int32_t reason;
    int32_t unused;
    uint32_t time_stamp;
};

struct GRADE_NOTICE {
    float timer;
    int32_t event;
    uint32_t flags;
    float value;
};

struct TEAMMATE_GRADE_STATE {
    int32_t slot_count;
    float running[GRADE_SLOT_COUNT];
    int32_t category[GRADE_SLOT_COUNT];
    GRADE_TALLY tallies[GRADE_SLOT_COUNT][GRADE_EVENT_COUNT];
    GRADE_RING_ENTRY ring[GRADE_SLOT_COUNT][GRADE_RING_SIZE];
    int32_t ring_start[GRADE_SLOT_COUNT];
    int32_t ring_count[GRADE_SLOT_COUNT];
    GRADE_NOTICE notices[GRADE_SLOT_COUNT][GRADE_NOTICE_COUNT];
    AI_QBL_ACTOR* bad_shot_shooter;
    float bad_shot_weight;
    AI_QBL_ACTOR* good_shot_shooter;
    float good_shot_weight;
    AI_QBL_ACTOR* noted_fouler;
};

// The one ledger of the game.
TEAMMATE_GRADE_STATE* TeammateGrade_GetState();
// Clears the whole ledger and makes all 20 slots active (the grading's start).
void TeammateGrade_ResetState();

// The record the overlay shows for a notice (32-bit words).
struct GRADE_NOTICE_RECORD {
    int32_t kind;
    int32_t unset;
    int32_t event;
    uint32_t text_id;
    int32_t event41_flag;
    int32_t zeros_a[5];
    int32_t event16_flag;
    float display_parameter;
    int32_t zeros_b[4];
};

// The ledger's operations.
void TeammateGrade_CreditEvent(int32_t slot, int32_t event, uint32_t flags, float value, int32_t reason);
void TeammateGrade_PushNotice(int32_t slot, int32_t event, uint32_t flags, float value);
void TeammateGrade_TakeBackEvent15(int32_t slot, float value);
void TeammateGrade_TakeBackEvent64(int32_t slot, float value);
void TeammateGrade_TakeBackEvent41(int32_t slot, float value);
void TeammateGrade_TakeBackEvent52(int32_t slot, float value);
void TeammateGrade_TakeBackEvent53(int32_t slot, float value);
void TeammateGrade_TakeBackEvent19(int32_t slot, float value);
// The text id a notice of the event shows (event 41 by its sub-kind flag).
uint32_t TeammateGrade_GetNoticeTextId(int32_t event, uint32_t flags);

// Scores: 75 for a running value of 0, up and down with diminishing returns.
float Rhythm_ApplyDiminishingReturns(float running_value);
float TeammateGrade_GetFloorScore();
float TeammateGrade_GetBandLowerBound(int32_t band);
float TeammateGrade_GetBandScore(int32_t band, float fraction);
float TeammateGrade_GetBandFraction(float score);

// The value of a grade event for a player category (0 outside the table).
float TeammateGrade_GetEventValue(int32_t category, int32_t event);

// Judgements. The weight of a hurried low-chance shot (0..1) for its chance
// value, points and the shooter's distance to the basket.
float TeammateGrade_GetBadShotValue(float chance, int32_t points, float distance);
// A pass receiver open near the basket, or a good shooter open at the arc.
bool TeammateGrade_IsOpenLook(AI_QBL_ACTOR* receiver);
