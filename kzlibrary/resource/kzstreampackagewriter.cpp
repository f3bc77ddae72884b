#include "kzlibrary/resource/kzstreampackagewriter.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/resource/kzasynccontext.h"

namespace {

constexpr uint64_t kSectionSize = sizeof(KZSTATICCONTEXT_SECTION);
constexpr uint64_t kRecordSize = sizeof(KZSTATICCONTEXT_RESOURCE);
constexpr uint64_t kInfoSize = sizeof(KZASYNCCONTEXT_STREAM_INFO);

template <class T>
void StreamPut(std::string* bytes, uint64_t at, T value) {
    std::memcpy(bytes->data() + at, &value, sizeof value);
}
// A self-relative reference plus one from the field at 'field' to 'target'.
void PutReference(std::string* bytes, uint64_t field, uint64_t target) { StreamPut<uint64_t>(bytes, field, target - field + 1); }

uint64_t Align8(uint64_t value) { return (value + 7) / 8 * 8; }

}  // namespace

bool KZPackageWriter_WriteStreaming(const KZPACKAGEWRITER_PACKAGE& package, const std::u16string& path,
                                    std::string* bytes) {
    const uint64_t section_count = package.sections.size(), record_count = package.records.size();
    if (section_count > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ||
        record_count > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        return false;
    }
    std::vector<const KZPACKAGEWRITER_RECORD*> records;
    for (const KZPACKAGEWRITER_RECORD& record : package.records) {
        if (record.data.size() > section_count) return false;
        records.push_back(&record);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](auto* a, auto* b) { return a->name_hash < b->name_hash; });
    std::vector<uint64_t> sizes(section_count, 0);
    for (uint64_t i = 0; i < section_count; ++i) {
        if (package.sections[i].packed) return false;
        for (auto* record : records)
            if (i < record->data.size() && record->data[i]) sizes[i] = std::max<uint64_t>(sizes[i], record->data[i]->size());
    }

    const uint64_t sections_at = sizeof(KZASYNCCONTEXT_FILE);
    const uint64_t table_at = sections_at + kSectionSize * section_count;
    std::vector<uint64_t> record_at, info_at;
    uint64_t at = table_at + 8 * record_count;
    for (auto* record : records) {
        record_at.push_back(at);
        at += kRecordSize + 8 * record->data.size();
    }
    const uint64_t stream_at = Align8(at);
    at = stream_at + 8 * record_count;
    for (auto* record : records) {
        info_at.push_back(at);
        at += kInfoSize * record->data.size();
    }
    const uint64_t path_at = at;
    const uint64_t header_size = Align8(path_at + 2 * (path.size() + 1));
    if (header_size > std::numeric_limits<uint32_t>::max()) return false;

    bytes->assign(header_size, '\0');
    StreamPut<uint32_t>(bytes, 0x00, KZASYNCCONTEXT_MAGIC);
    StreamPut<uint32_t>(bytes, 0x04, static_cast<uint32_t>(header_size));
    StreamPut<int32_t>(bytes, 0x10, static_cast<int32_t>(section_count));
    if (section_count) PutReference(bytes, 0x18, sections_at);
    StreamPut<int32_t>(bytes, 0x20, static_cast<int32_t>(record_count));
    if (record_count) {
        PutReference(bytes, 0x28, table_at);
        PutReference(bytes, 0x30, stream_at);
    }
    PutReference(bytes, 0x38, path_at);
    for (uint64_t i = 0; i < section_count; ++i) {
        const uint64_t entry = sections_at + kSectionSize * i;
        StreamPut<uint32_t>(bytes, entry + 0x00, package.sections[i].allocation_hash);
        StreamPut<uint32_t>(bytes, entry + 0x04, package.sections[i].lookup_hash);
        StreamPut<uint32_t>(bytes, entry + 0x08, package.sections[i].alignment);
        StreamPut<uint64_t>(bytes, entry + 0x10, sizes[i]);
    }
    std::memcpy(bytes->data() + path_at, path.data(), 2 * path.size());
    for (uint64_t j = 0; j < record_count; ++j) {
        const KZPACKAGEWRITER_RECORD& record = *records[j];
        PutReference(bytes, table_at + 8 * j, record_at[j]);
        PutReference(bytes, stream_at + 8 * j, info_at[j]);
        StreamPut<uint32_t>(bytes, record_at[j] + 0x00, record.name_hash);
        StreamPut<uint32_t>(bytes, record_at[j] + 0x04, record.type_hash);
        StreamPut<int32_t>(bytes, record_at[j] + 0x08, static_cast<int32_t>(record.data.size()));
        for (uint64_t i = 0; i < record.data.size(); ++i) {
            const uint64_t slot = record_at[j] + kRecordSize + 8 * i, info = info_at[j] + kInfoSize * i;
            if (!record.data[i]) {
                StreamPut<uint64_t>(bytes, slot, KZSTATICCONTEXT_ABSENT_SLOT);
                continue;
            }
            // Each resource starts its slot buffer.
            StreamPut<uint64_t>(bytes, slot, 0);
            if (record.data[i]->empty()) continue;
            StreamPut<uint64_t>(bytes, info, bytes->size());
            StreamPut<uint64_t>(bytes, info + 8, sizes[i]);
            std::string stored = *record.data[i];
            stored.resize(sizes[i], '\0');
            *bytes += stored;
        }
    }
    return true;
}
