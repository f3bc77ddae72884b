// The world time stamp and the countdown timers. The stamp is a 32-bit word
// that grows with every frame's scaled step and compares and subtracts
// without rounding drift: bit 0 valid, bit 1 wrap parity, bits 2-31 a count
// of 2^-18 s units that wraps every 4096 s. A small pool of timers is checked
// against it every frame.
#pragma once

#include <cstdint>

constexpr uint32_t AI_TIMESTAMP_VALID = 1u;
constexpr uint32_t AI_TIMESTAMP_PARITY = 2u;
constexpr int32_t AI_TIMER_COUNT = 20;
// The longest duration a stamp holds: the count wraps at 4096 s, and
// comparing across one wrap needs the expiry within half of it.
constexpr float AI_TIMESTAMP_MAX_SECONDS = 2047.0f;

struct AI_COUNTDOWN_TIMER {
    AI_COUNTDOWN_TIMER* next;
    uint32_t expiry;
    float remaining;
    int32_t expired;
    int32_t in_use;
};

void AI_StartTimeStamp();
void AI_StopTimeStamp();
uint32_t AI_GetTimeStamp();
// Sets the running stamp to a value (tests and replays of a stamp).
void AI_SetTimeStamp(uint32_t stamp);
void AI_AdvanceTimeStamp(float step);
// The duration stamp of the seconds: 0 for seconds <= 0; durations beyond
// AI_TIMESTAMP_MAX_SECONDS are clamped to it with a report.
void AI_MakeDurationStamp(uint32_t* out, float seconds);
void AI_AddTimeStamps(uint32_t a, uint32_t* out, uint32_t b);
bool AI_IsTimeStampBefore(uint32_t a, uint32_t b);
bool AI_AreTimeStampsEqual(uint32_t a, uint32_t b);
void AI_ClearTimeStamp(uint32_t* out);

void AI_InitTimerPool();
void AI_ReleaseTimerPool();
AI_COUNTDOWN_TIMER* AI_AllocTimer();
void AI_FreeTimer(AI_COUNTDOWN_TIMER* timer);
void AI_ArmTimer(AI_COUNTDOWN_TIMER* timer, float seconds);
int32_t AI_IsTimerExpired(const AI_COUNTDOWN_TIMER* timer);
void AI_UpdateCountdownTimers();
