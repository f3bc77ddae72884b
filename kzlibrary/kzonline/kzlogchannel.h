// Structured log channels: the log, the events and the telemetry. Each keeps
// the records that pass its include and exclude filters (lists of name
// hashes, loaded from feature codes whenever those change) in a buffer that
// the web-service layer collects.
#pragma once

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/thread/kzcriticalsection.h"

class KZHEAPINTERFACE;

// One structured record: a count, then {kind, value} entries.
struct KZLOG_RECORD {
    static constexpr int32_t MaxEntries = 1024;
    struct ENTRY {
        uint32_t kind;
        uint32_t value;
    };
    int32_t count = 0;
    ENTRY entries[MaxEntries];
};

namespace KZLOG_KIND {
constexpr uint32_t Hash = 0;
constexpr uint32_t Int32 = 1;
constexpr uint32_t UInt32 = 2;
constexpr uint32_t Int64 = 3;
constexpr uint32_t Float = 5;
constexpr uint32_t Packed = 6;
constexpr uint32_t Time = 8;
constexpr uint32_t Value128 = 10;
}  // namespace KZLOG_KIND

// What a channel collects for upload. Nothing leaves the process from here:
// a collector (the web-service layer) takes the entries on Update.
struct KZLOG_BUFFER {
    using COLLECTOR = void (*)(void* user_data, const KZLOG_BUFFER* buffer);
    static constexpr int32_t Capacity = 16384;

    KZHEAPINTERFACE* heap = nullptr;
    void* request_context = nullptr;
    string_crc upload_hash = 0;
    string_crc second_upload_hash = 0;
    string_crc service_word = 0;
    float flush_interval = 0;
    int32_t record_count = 0;
    int32_t entry_count = 0;
    int32_t dropped_records = 0;
    KZLOG_RECORD::ENTRY entries[Capacity];
    COLLECTOR collector = nullptr;
    void* collector_data = nullptr;
};

struct KZLOG_FILTER_NODE {
    KZLOG_FILTER_NODE* previous;
    KZLOG_FILTER_NODE* next;
    string_crc hash;
};

struct KZLOG_CHANNEL {
    static constexpr int32_t FilterNodes = 128;

    KZCRITICALSECTION lock;
    KZLOG_FILTER_NODE exclude;
    uint32_t word;
    KZLOG_FILTER_NODE include;
    uint32_t include_count;
    uint32_t include_word;
    KZLOG_FILTER_NODE free_nodes;
    KZLOG_FILTER_NODE nodes[FilterNodes];
    int32_t enabled;
    KZLOG_BUFFER buffer;
};

// Builds a channel in the caller's memory (at least sizeof(KZLOG_CHANNEL)
// bytes): empty filters, every node free, the buffer set up with the values.
KZLOG_CHANNEL* KZLogChannel_Create(void* memory, KZHEAPINTERFACE* heap, void* request_context, string_crc upload_hash,
                                   string_crc second_upload_hash, string_crc service_word, float flush_interval);
void KZLogChannel_Destroy(KZLOG_CHANNEL* channel);
// The start-up's names for building a log and loading its filters.
inline KZLOG_CHANNEL* KZLog_Create(void* memory, KZHEAPINTERFACE* heap, void* service_manager, string_crc upload_hash,
                                   string_crc second_name, string_crc service_word, float flush_interval = 0.0f) {
    return KZLogChannel_Create(memory, heap, service_manager, upload_hash, second_name, service_word, flush_interval);
}

// Reloads the filters from the feature codes named: 1 when the channel is
// enabled. Off empties both lists. Hashes beyond the 128 nodes are ignored.
int KZLogChannel_SetFilters(KZLOG_CHANNEL* channel, string_crc enabled_code, string_crc include_code,
                            string_crc exclude_code);
inline int KZLog_Configure(KZLOG_CHANNEL* log, string_crc enabled_code, string_crc include_code,
                           string_crc exclude_code) {
    return KZLogChannel_SetFilters(log, enabled_code, include_code, exclude_code);
}
// The same from explicit lists (what the feature codes hold).
int KZLogChannel_SetFilterLists(KZLOG_CHANNEL* channel, bool enabled, const string_crc* include, int32_t include_count,
                                const string_crc* exclude, int32_t exclude_count);
// Whether a record passes: dropped when any name-hash entry is excluded;
// kept when the include list is empty or any name-hash entry is included.
bool KZLogChannel_Passes(KZLOG_CHANNEL* channel, const KZLOG_RECORD* record);
// Keeps the record when the channel is enabled and the record passes; 1
// when kept.
int KZLogChannel_Write(KZLOG_CHANNEL* channel, const KZLOG_RECORD* record);
// Hands the collected entries to the collector (when one is set) and starts
// the buffer afresh.
void KZLogChannel_Flush(KZLOG_CHANNEL* channel);

// Field writers: each appends to the record and answers 1, or 0 when the
// record has no room left for the whole value.
int KZLogField_Int32(KZLOG_RECORD* record, const void* value);
int KZLogField_Float(KZLOG_RECORD* record, const void* value);
int KZLogField_UInt32(KZLOG_RECORD* record, const void* value);
int KZLogField_Hash(KZLOG_RECORD* record, const void* value);
int KZLogField_Int64(KZLOG_RECORD* record, const void* value);
int KZLogField_Time(KZLOG_RECORD* record, const void* value);
int KZLogField_Value128(KZLOG_RECORD* record, const void* value);
// Value: a 32-bit value followed by two 16-bit values.
int KZLogField_Packed(KZLOG_RECORD* record, const void* value);
// Value: an index into the engine's result words ("SUCCESS" first).
int KZLogField_Result(KZLOG_RECORD* record, const void* value);
// Value: a KZLOG_INT64_LIST.
struct KZLOG_INT64_LIST {
    const int64_t* elements;
    int32_t count;
};
int KZLogField_Int64List(KZLOG_RECORD* record, const void* value);

// The three channels of the process (built at start-up; null when the heap
// refused them).
KZLOG_CHANNEL* KZLogChannel_GetDebug();
KZLOG_CHANNEL* KZLogChannel_GetEvents();
KZLOG_CHANNEL* KZLogChannel_GetTelemetry();
// Reloads a channel's filters from its three feature codes.
void KZLogChannel_RefreshDebug();
void KZLogChannel_RefreshEvents();
void KZLogChannel_RefreshTelemetry();
