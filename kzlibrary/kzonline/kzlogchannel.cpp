#include "kzlibrary/kzonline/kzlogchannel.h"

#include <cstring>
#include <new>

#include "kzlibrary/core/kzring.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"

namespace {

void InitSentinel(KZLOG_FILTER_NODE* node) {
    node->previous = node->next = node;
    node->hash = 0;
}

void FreeAll(KZLOG_CHANNEL* channel, KZLOG_FILTER_NODE* list) {
    while (!KZRing_IsEmpty(list)) {
        KZLOG_FILTER_NODE* node = list->next;
        KZRing_Unlink(node);
        KZRing_LinkBefore(node, &channel->free_nodes);
    }
}

// Appends the non-zero hashes while free nodes last; answers how many.
uint32_t Fill(KZLOG_CHANNEL* channel, KZLOG_FILTER_NODE* list, const string_crc* hashes, int32_t count) {
    uint32_t added = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!hashes[i] || KZRing_IsEmpty(&channel->free_nodes)) continue;
        KZLOG_FILTER_NODE* node = channel->free_nodes.next;
        KZRing_Unlink(node);
        node->hash = hashes[i];
        KZRing_LinkBefore(node, list);
        ++added;
    }
    return added;
}

bool ListHolds(const KZLOG_FILTER_NODE* list, const KZLOG_RECORD* record) {
    const int32_t count = record->count < KZLOG_RECORD::MaxEntries ? record->count : KZLOG_RECORD::MaxEntries;
    for (const KZLOG_FILTER_NODE* node = list->next; node != list; node = node->next)
        for (int32_t i = 0; i < count; ++i)
            if (record->entries[i].kind == KZLOG_KIND::Hash && record->entries[i].value == node->hash) return true;
    return false;
}

// The value list of a feature code: every element of its item.
int32_t ReadHashes(string_crc code, string_crc* out, int32_t capacity) {
    const KZFIELDLIST_ITEM* item = KZFeatureCode_GetList()->FindItem(code);
    const int32_t count = item ? item->Count() : 0;
    int32_t read = 0;
    for (int32_t i = 0; i < count && read < capacity; ++i) out[read++] = KZFeatureCode_GetList()->GetHash(code, i);
    return read;
}

}  // namespace

KZLOG_CHANNEL* KZLogChannel_Create(void* memory, KZHEAPINTERFACE* heap, void* request_context, string_crc upload_hash,
                                   string_crc second_upload_hash, string_crc service_word, float flush_interval) {
    if (!memory) return nullptr;
    auto* channel = new (memory) KZLOG_CHANNEL;
    KZCriticalSection_Init(&channel->lock);
    InitSentinel(&channel->exclude);
    InitSentinel(&channel->include);
    InitSentinel(&channel->free_nodes);
    channel->word = channel->include_count = channel->include_word = 0;
    channel->enabled = 0;
    for (KZLOG_FILTER_NODE& node : channel->nodes) {
        node.hash = 0;
        KZRing_LinkBefore(&node, &channel->free_nodes);
    }
    KZLOG_BUFFER& buffer = channel->buffer;
    buffer.heap = heap;
    buffer.request_context = request_context;
    buffer.upload_hash = upload_hash;
    buffer.second_upload_hash = second_upload_hash;
    buffer.service_word = service_word;
    buffer.flush_interval = flush_interval;
    buffer.record_count = buffer.entry_count = buffer.dropped_records = 0;
    buffer.collector = nullptr;
    buffer.collector_data = nullptr;
    return channel;
}

void KZLogChannel_Destroy(KZLOG_CHANNEL* channel) {
    if (!channel) return;
    KZCriticalSection_Delete(&channel->lock);
    channel->~KZLOG_CHANNEL();
}

int KZLogChannel_SetFilterLists(KZLOG_CHANNEL* channel, bool enabled, const string_crc* include, int32_t include_count,
                                const string_crc* exclude, int32_t exclude_count) {
    if (!channel) return 0;
    KZSCOPEDLOCK lock(&channel->lock);
    FreeAll(channel, &channel->exclude);
    FreeAll(channel, &channel->include);
    channel->include_count = 0;
    if (enabled) {
        channel->include_count = Fill(channel, &channel->include, include, include_count);
        Fill(channel, &channel->exclude, exclude, exclude_count);
    }
    channel->enabled = enabled ? 1 : 0;
    return channel->enabled;
}

int KZLogChannel_SetFilters(KZLOG_CHANNEL* channel, string_crc enabled_code, string_crc include_code,
                            string_crc exclude_code) {
    string_crc include[KZLOG_CHANNEL::FilterNodes + 1], exclude[KZLOG_CHANNEL::FilterNodes + 1];
    const bool enabled = KZFeatureCode_GetList()->GetBool(enabled_code) != 0;
    const int32_t include_count = ReadHashes(include_code, include, KZLOG_CHANNEL::FilterNodes + 1);
    const int32_t exclude_count = ReadHashes(exclude_code, exclude, KZLOG_CHANNEL::FilterNodes + 1);
    return KZLogChannel_SetFilterLists(channel, enabled, include, include_count, exclude, exclude_count);
}

bool KZLogChannel_Passes(KZLOG_CHANNEL* channel, const KZLOG_RECORD* record) {
    if (!channel || !record) return false;
    KZSCOPEDLOCK lock(&channel->lock);
    if (ListHolds(&channel->exclude, record)) return false;
    return KZRing_IsEmpty(&channel->include) || ListHolds(&channel->include, record);
}

int KZLogChannel_Write(KZLOG_CHANNEL* channel, const KZLOG_RECORD* record) {
    if (!channel || !record || !channel->enabled || !KZLogChannel_Passes(channel, record)) return 0;
    KZSCOPEDLOCK lock(&channel->lock);
    KZLOG_BUFFER& buffer = channel->buffer;
    const int32_t count = record->count < KZLOG_RECORD::MaxEntries ? record->count : KZLOG_RECORD::MaxEntries;
    // A record is kept whole or not at all: a count word, then its entries.
    if (count < 0 || buffer.entry_count + count + 1 > KZLOG_BUFFER::Capacity) {
        ++buffer.dropped_records;
        return 0;
    }
    buffer.entries[buffer.entry_count++] = {0xFFFFFFFFu, static_cast<uint32_t>(count)};
    std::memcpy(&buffer.entries[buffer.entry_count], record->entries, sizeof(KZLOG_RECORD::ENTRY) * count);
    buffer.entry_count += count;
    ++buffer.record_count;
    return 1;
}

void KZLogChannel_Flush(KZLOG_CHANNEL* channel) {
    if (!channel) return;
    KZSCOPEDLOCK lock(&channel->lock);
    KZLOG_BUFFER& buffer = channel->buffer;
    if (buffer.collector && buffer.record_count) buffer.collector(buffer.collector_data, &buffer);
    buffer.record_count = buffer.entry_count = 0;
}

// ---------------------------------------------------------------------------
// Field writers

namespace {

int Append(KZLOG_RECORD* record, uint32_t kind, const uint32_t* values, int32_t count) {
    if (!record || record->count < 0 || record->count + count > KZLOG_RECORD::MaxEntries) return 0;
    for (int32_t i = 0; i < count; ++i) record->entries[record->count++] = {kind, values[i]};
    return 1;
}

template <size_t WORDS>
int AppendBytes(KZLOG_RECORD* record, uint32_t kind, const void* value) {
    if (!value) return 0;
    uint32_t words[WORDS];
    std::memcpy(words, value, sizeof words);
    return Append(record, kind, words, WORDS);
}

// The engine's result words in table order.
constexpr KZRESULT kResultWords[] = {
    KZRESULT_SUCCESS,         KZRESULT_OUT_OF_MEMORY,     KZRESULT_WRONG_TYPE,     KZRESULT_NOT_SUPPORTED,
    KZRESULT_INVALID_MODE,    KZRESULT_ALREADY_REGISTERED, KZRESULT_IN_USE,        KZRESULT_NOT_FOUND,
    KZRESULT_FILE_NOT_FOUND,  KZRESULT_ALREADY_EXISTS,    KZRESULT_NOT_INITIALIZED, KZRESULT_NOT_READY,
    KZRESULT_NOT_IMPLEMENTED, KZRESULT_INVALID_PARAMETER, KZRESULT_BUSY,           KZRESULT_PENDING,
    KZRESULT_TIMEOUT,
};

}  // namespace

int KZLogField_Int32(KZLOG_RECORD* record, const void* value) { return AppendBytes<1>(record, KZLOG_KIND::Int32, value); }
int KZLogField_Float(KZLOG_RECORD* record, const void* value) { return AppendBytes<1>(record, KZLOG_KIND::Float, value); }
int KZLogField_UInt32(KZLOG_RECORD* record, const void* value) { return AppendBytes<1>(record, KZLOG_KIND::UInt32, value); }
int KZLogField_Hash(KZLOG_RECORD* record, const void* value) { return AppendBytes<1>(record, KZLOG_KIND::Hash, value); }
int KZLogField_Int64(KZLOG_RECORD* record, const void* value) { return AppendBytes<2>(record, KZLOG_KIND::Int64, value); }
int KZLogField_Time(KZLOG_RECORD* record, const void* value) { return AppendBytes<2>(record, KZLOG_KIND::Time, value); }
int KZLogField_Value128(KZLOG_RECORD* record, const void* value) {
    return AppendBytes<4>(record, KZLOG_KIND::Value128, value);
}
int KZLogField_Packed(KZLOG_RECORD* record, const void* value) {
    return AppendBytes<2>(record, KZLOG_KIND::Packed, value);
}

int KZLogField_Result(KZLOG_RECORD* record, const void* value) {
    if (!value) return 0;
    int32_t index;
    std::memcpy(&index, value, sizeof index);
    if (index < 0 || index >= static_cast<int32_t>(sizeof kResultWords / sizeof kResultWords[0])) return 0;
    return Append(record, KZLOG_KIND::Hash, &kResultWords[index], 1);
}

int KZLogField_Int64List(KZLOG_RECORD* record, const void* value) {
    const auto* list = static_cast<const KZLOG_INT64_LIST*>(value);
    if (!list || list->count < 0 || (list->count && !list->elements)) return 0;
    // All or nothing, so that a record never holds half a list.
    if (!record || record->count + 2 * static_cast<int64_t>(list->count) > KZLOG_RECORD::MaxEntries) return 0;
    for (int32_t i = 0; i < list->count; ++i) AppendBytes<2>(record, KZLOG_KIND::Int64, &list->elements[i]);
    return 1;
}
