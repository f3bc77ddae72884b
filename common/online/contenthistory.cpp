#include "common/online/contenthistory.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzstringbuffer.h"

namespace {

CONTENT_HISTORY g_history;

CONTENTHISTORY_TIME SystemTime() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}
CONTENTHISTORY_CLOCK g_clock = SystemTime;

void CopyCut(kzwchar* destination, int32_t units, const kzwchar* source) {
    std::memset(destination, 0, sizeof(kzwchar) * size_t(units));
    for (int32_t i = 0; source && i < units - 1 && source[i]; ++i) destination[i] = source[i];
}

uint32_t DateWord(int32_t year, int32_t month, int32_t day) {
    return (uint32_t(year & 0xFFFF) << 16) | (uint32_t(month & 0xFF) << 8) | uint32_t(day & 0xFF);
}
uint32_t TimeWord(int32_t hour, int32_t minute, int32_t second) {
    return (uint32_t(hour & 0xFF) << 24) | (uint32_t(minute & 0xFF) << 16) | (uint32_t(second & 0xFF) << 8);
}

constexpr int32_t kUnitsPerRecord = CONTENTHISTORY_CREATOR_UNITS + 2 * CONTENTHISTORY_TEXT_UNITS;
constexpr uint32_t kRecordBytes = 12 * 4 + kUnitsPerRecord * 2;
static_assert(4 + CONTENTHISTORY_CAPACITY * kRecordBytes == CONTENTHISTORY_PACKED_BYTES);

void Put32(uint8_t*& at, uint32_t value) {
    for (int i = 0; i < 4; ++i) *at++ = uint8_t(value >> (8 * i));
}
void Put16(uint8_t*& at, uint16_t value) {
    *at++ = uint8_t(value);
    *at++ = uint8_t(value >> 8);
}
uint32_t Get32(const uint8_t*& at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(*at++) << (8 * i);
    return value;
}
uint16_t Get16(const uint8_t*& at) {
    const uint16_t value = uint16_t(at[0] | (at[1] << 8));
    at += 2;
    return value;
}

// The record's three texts as one run of units, in saved order.
kzwchar* TextUnit(CONTENT_HISTORY_RECORD& record, int32_t index) {
    if (index < CONTENTHISTORY_CREATOR_UNITS) return &record.creator[index];
    index -= CONTENTHISTORY_CREATOR_UNITS;
    if (index < CONTENTHISTORY_TEXT_UNITS) return &record.name[index];
    return &record.description[index - CONTENTHISTORY_TEXT_UNITS];
}

bool IsTerminated(const kzwchar* text, int32_t units) {
    for (int32_t i = 0; i < units; ++i)
        if (!text[i]) return true;
    return false;
}

}  // namespace

CONTENT_HISTORY* ContentHistory_Get() { return &g_history; }
void ContentHistory_Reset() { std::memset(&g_history, 0, sizeof g_history); }
void ContentHistory_SetClock(CONTENTHISTORY_CLOCK clock) { g_clock = clock ? clock : SystemTime; }

void ContentHistory_Push(const CONTENT_HISTORY_RECORD& record) {
    const int32_t kept = g_history.count < CONTENTHISTORY_CAPACITY ? g_history.count : CONTENTHISTORY_CAPACITY - 1;
    std::memmove(&g_history.records[1], &g_history.records[0], sizeof(CONTENT_HISTORY_RECORD) * size_t(kept));
    g_history.records[0] = record;
    g_history.count = kept + 1;
}

void ContentHistory_Add(uint64_t id, int32_t kind, uint32_t date_word, uint32_t time_word, const kzwchar* creator,
                        const kzwchar* name, const kzwchar* description, uint64_t value_a, uint64_t value_b) {
    CONTENT_HISTORY_RECORD record{};
    record.id = id;
    record.kind = kind;
    record.first_stamp[0] = DateWord(int32_t(date_word & 0xFFFF), int32_t((date_word >> 16) & 0xFF), int32_t(date_word >> 24));
    record.first_stamp[1] = TimeWord(int32_t(time_word & 0xFF), int32_t((time_word >> 8) & 0xFF), int32_t((time_word >> 16) & 0xFF));
    const CONTENTHISTORY_TIME now = g_clock();
    record.second_stamp[0] = DateWord(now.year, now.month, now.day);
    record.second_stamp[1] = TimeWord(now.hour, now.minute, now.second);
    record.value_a = value_a;
    record.value_b = value_b;
    CopyCut(record.creator, CONTENTHISTORY_CREATOR_UNITS, creator);
    CopyCut(record.name, CONTENTHISTORY_TEXT_UNITS, name);
    CopyCut(record.description, CONTENTHISTORY_TEXT_UNITS, description);
    ContentHistory_Push(record);
}

void ContentHistory_Pack(uint8_t* destination) {
    if (!destination) return;
    uint8_t* at = destination;
    Put32(at, uint32_t(g_history.count));
    for (CONTENT_HISTORY_RECORD& record : g_history.records) {
        const uint32_t words[12] = {uint32_t(record.id), uint32_t(record.id >> 32), uint32_t(record.kind),
                                    record.reserved, record.first_stamp[0], record.first_stamp[1],
                                    record.second_stamp[0], record.second_stamp[1], uint32_t(record.value_a),
                                    uint32_t(record.value_a >> 32), uint32_t(record.value_b),
                                    uint32_t(record.value_b >> 32)};
        for (uint32_t word : words) Put32(at, word);
        for (int32_t unit = 0; unit < kUnitsPerRecord; ++unit) Put16(at, *TextUnit(record, unit));
    }
}

bool ContentHistory_Unpack(const uint8_t* source, uint64_t size) {
    if (!source || size < CONTENTHISTORY_PACKED_BYTES) {
        ContentHistory_Reset();
        return false;
    }
    CONTENT_HISTORY loaded{};
    const uint8_t* at = source;
    loaded.count = int32_t(Get32(at));
    for (CONTENT_HISTORY_RECORD& record : loaded.records) {
        uint32_t words[12];
        for (uint32_t& word : words) word = Get32(at);
        record.id = words[0] | (uint64_t(words[1]) << 32);
        record.kind = int32_t(words[2]);
        record.reserved = words[3];
        record.first_stamp[0] = words[4];
        record.first_stamp[1] = words[5];
        record.second_stamp[0] = words[6];
        record.second_stamp[1] = words[7];
        record.value_a = words[8] | (uint64_t(words[9]) << 32);
        record.value_b = words[10] | (uint64_t(words[11]) << 32);
        for (int32_t unit = 0; unit < kUnitsPerRecord; ++unit) *TextUnit(record, unit) = Get16(at);
    }
    bool sound = loaded.count >= 0 && loaded.count <= CONTENTHISTORY_CAPACITY;
    for (const CONTENT_HISTORY_RECORD& record : loaded.records)
        sound = sound && IsTerminated(record.creator, CONTENTHISTORY_CREATOR_UNITS) &&
                IsTerminated(record.name, CONTENTHISTORY_TEXT_UNITS) &&
                IsTerminated(record.description, CONTENTHISTORY_TEXT_UNITS);
    if (!sound) {
        ContentHistory_Reset();
        return false;
    }
    g_history = loaded;
    return true;
}

void GameText_FormatContentHistory(KZSTRINGBUFFER* buffer, const void* value, const kzwchar** cursor) {
    if (!buffer || !value || !cursor) return;
    const auto& record = *static_cast<const CONTENT_HISTORY_RECORD*>(value);
    // The texts come from other people: no tag of theirs may open.
    const kzwchar* text = nullptr;
    int32_t units = 0;
    switch (KZText_ReadTokenCrc(cursor)) {
    case KZStringCrcConst("CREATOR"): text = record.creator, units = CONTENTHISTORY_CREATOR_UNITS; break;
    case KZStringCrcConst("NAME"): text = record.name, units = CONTENTHISTORY_TEXT_UNITS; break;
    case KZStringCrcConst("DESCRIPTION"): text = record.description, units = CONTENTHISTORY_TEXT_UNITS; break;
    default: return;
    }
    for (int32_t i = 0; i < units && text[i]; ++i)
        if (text[i] != u'|') buffer->AppendWideChar(text[i]);
}

// ---------------------------------------------------------------------------
// Prepared content and string verification

namespace {
uint8_t* g_content = nullptr;
uint64_t g_content_length = 0;
VERIFY_STRINGS_BATCH g_batch{nullptr, nullptr, 0, 0, 0, 2};
void* DefaultAllocate(uint64_t bytes) { return std::malloc(bytes); }
VERIFYSTRINGS_ALLOCATOR g_allocate = DefaultAllocate;
}  // namespace

bool ContentBuffer_Allocate(uint64_t length) {
    ContentBuffer_Free();
    g_content = length ? static_cast<uint8_t*>(std::malloc(length)) : nullptr;
    g_content_length = g_content ? length : 0;
    return g_content != nullptr;
}

void ContentBuffer_Set(const void* data, uint64_t length) {
    if (!ContentBuffer_Allocate(length) || !data) return;
    std::memcpy(g_content, data, length);
}

void ContentBuffer_Free() {
    std::free(g_content);
    g_content = nullptr;
    g_content_length = 0;
}

const uint8_t* ContentBuffer_GetData() { return g_content; }
uint64_t ContentBuffer_GetLength() { return g_content_length; }

VERIFY_STRINGS_BATCH* VerifyStrings_GetBatch() { return &g_batch; }
void VerifyStrings_SetAllocator(VERIFYSTRINGS_ALLOCATOR allocator) { g_allocate = allocator ? allocator : DefaultAllocate; }

void VerifyStrings_EndBatch() {
    std::free(g_batch.strings);
    std::free(g_batch.results);
    g_batch = VERIFY_STRINGS_BATCH{nullptr, nullptr, 0, 0, 0, 2};
}

int32_t VerifyStrings_BeginBatch(int32_t capacity) {
    VerifyStrings_EndBatch();
    if (capacity <= 0) return 0;
    auto* strings = static_cast<const kzwchar**>(g_allocate(sizeof(kzwchar*) * uint64_t(capacity)));
    auto* results = static_cast<uint32_t*>(g_allocate(sizeof(uint32_t) * uint64_t(capacity)));
    if (!strings || !results) {
        std::free(strings);
        std::free(results);
        return 0;
    }
    g_batch = VERIFY_STRINGS_BATCH{strings, results, capacity, 0, 0, 2};
    return 1;
}
