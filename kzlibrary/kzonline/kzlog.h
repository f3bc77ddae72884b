// Structured event logs: compact records of words, kept for upload.
#pragma once

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/thread/kzcriticalsection.h"

struct KZFORMAT_ARGUMENT_PACK;

struct KZLOG_EVENT {
    string_crc event;
    int32_t line;
    int32_t word_count;
    uint32_t words[4];
};

struct KZLOG {
    static constexpr int32_t CAPACITY = 64;

    KZLOG();
    ~KZLOG();
    KZLOG(const KZLOG&) = delete;
    KZLOG& operator=(const KZLOG&) = delete;

    KZCRITICALSECTION lock;
    int32_t enabled = 0;
    // Events in a ring: the oldest is overwritten when it is full.
    int32_t total = 0;
    KZLOG_EVENT events[CAPACITY];
};

// The general log of the process.
KZLOG* KZLog_GetGeneral();
// Appends the event and the 32-bit values of the argument list (at most four)
// when the log is enabled; 1 when it was written.
int32_t KZLog_WriteEvent(KZLOG* log, string_crc event, int32_t line, const KZFORMAT_ARGUMENT_PACK* arguments);
// The n-th most recent event (0 = newest) or null.
const KZLOG_EVENT* KZLog_GetRecent(KZLOG* log, int32_t n);
