// The content history: the last 50 user-made content items handled (players,
// shoes, rosters ...), most recent first, saved with the settings.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

class KZSTRINGBUFFER;

constexpr int32_t CONTENTHISTORY_CAPACITY = 50;
constexpr int32_t CONTENTHISTORY_CREATOR_UNITS = 17;
constexpr int32_t CONTENTHISTORY_TEXT_UNITS = 75;
constexpr uint32_t CONTENTHISTORY_PACKED_BYTES = 19104;

struct CONTENT_HISTORY_RECORD {
    uint64_t id;
    int32_t kind;
    uint32_t reserved;
    uint32_t first_stamp[2];   // date word (year << 16 | month << 8 | day), time word (h << 24 | m << 16 | s << 8)
    uint32_t second_stamp[2];  // when the record was added, same form
    uint64_t value_a;
    uint64_t value_b;
    kzwchar creator[CONTENTHISTORY_CREATOR_UNITS];
    kzwchar name[CONTENTHISTORY_TEXT_UNITS];
    kzwchar description[CONTENTHISTORY_TEXT_UNITS];
};

struct CONTENT_HISTORY {
    int32_t count;
    CONTENT_HISTORY_RECORD records[CONTENTHISTORY_CAPACITY];
};

CONTENT_HISTORY* ContentHistory_Get();
void ContentHistory_Reset();
// The caller's date word holds day << 24 | month << 16 | year, its time word
// second << 16 | minute << 8 | hour (as downloaded records hold them).
void ContentHistory_Add(uint64_t id, int32_t kind, uint32_t date_word, uint32_t time_word, const kzwchar* creator,
                        const kzwchar* name, const kzwchar* description, uint64_t value_a, uint64_t value_b);
// Puts a record at the front, dropping the oldest when full.
void ContentHistory_Push(const CONTENT_HISTORY_RECORD& record);
// The clock the second stamp is taken from (the system clock by default).
struct CONTENTHISTORY_TIME {
    int32_t year, month, day, hour, minute, second;
};
using CONTENTHISTORY_CLOCK = CONTENTHISTORY_TIME (*)();
void ContentHistory_SetClock(CONTENTHISTORY_CLOCK clock);

// The saved form (CONTENTHISTORY_PACKED_BYTES bytes, little-endian).
void ContentHistory_Pack(uint8_t* destination);
// Checks every field first: a count above 50 or a text without its
// terminator resets the history and answers false.
bool ContentHistory_Unpack(const uint8_t* source, uint64_t size);

// The formatter of a history record: "CREATOR", "NAME", "DESCRIPTION".
void GameText_FormatContentHistory(KZSTRINGBUFFER* buffer, const void* record, const kzwchar** cursor);

// The buffer of content being prepared (a new allocation replaces the old;
// a failed one leaves length 0).
bool ContentBuffer_Allocate(uint64_t length);
void ContentBuffer_Set(const void* data, uint64_t length);
void ContentBuffer_Free();
const uint8_t* ContentBuffer_GetData();
uint64_t ContentBuffer_GetLength();

// A string-verification batch: the strings and their results.
struct VERIFY_STRINGS_BATCH {
    const kzwchar** strings;
    uint32_t* results;
    int32_t capacity;
    int32_t used;
    int32_t status;
    int32_t result;  // 2 while pending
};
VERIFY_STRINGS_BATCH* VerifyStrings_GetBatch();
// 1 with both arrays; when either cannot be had, both are freed, capacity
// and used 0, and it answers 0.
int32_t VerifyStrings_BeginBatch(int32_t capacity);
void VerifyStrings_EndBatch();
// Allocation of the batch's arrays (tests make it fail).
using VERIFYSTRINGS_ALLOCATOR = void* (*)(uint64_t bytes);
void VerifyStrings_SetAllocator(VERIFYSTRINGS_ALLOCATOR allocator);
