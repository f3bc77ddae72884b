#include "kzlibrary/kzonline/kzlogchannel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kzlibrary/featurecode/kzfeaturecode.h"

namespace {

constexpr string_crc kA = 0xA, kB = 0xB, kC = 0xC;

struct CHANNEL_HOLDER {
    CHANNEL_HOLDER()
        : memory(new unsigned char[sizeof(KZLOG_CHANNEL)]),
          channel(KZLogChannel_Create(memory.get(), nullptr, nullptr, 1, 2, 3, 4.0f)) {}
    ~CHANNEL_HOLDER() { KZLogChannel_Destroy(channel); }
    std::unique_ptr<unsigned char[]> memory;
    KZLOG_CHANNEL* channel;
};

std::unique_ptr<KZLOG_RECORD> Record(std::initializer_list<std::pair<uint32_t, uint32_t>> entries) {
    auto record = std::make_unique<KZLOG_RECORD>();
    for (const auto& [kind, value] : entries) record->entries[record->count++] = {kind, value};
    return record;
}

bool Passes(KZLOG_CHANNEL* channel, std::initializer_list<std::pair<uint32_t, uint32_t>> entries) {
    return KZLogChannel_Passes(channel, Record(entries).get());
}

TEST(LogChannel, FilterRules) {
    CHANNEL_HOLDER holder;
    KZLOG_CHANNEL* channel = holder.channel;
    // Both lists empty: everything passes.
    EXPECT_EQ(KZLogChannel_SetFilterLists(channel, true, nullptr, 0, nullptr, 0), 1);
    EXPECT_TRUE(Passes(channel, {}));
    EXPECT_TRUE(Passes(channel, {{KZLOG_KIND::Hash, kC}}));

    // Include A and B, exclude B: an exclude match wins over an include match.
    const string_crc include[] = {kA, 0, kB};
    const string_crc exclude[] = {kB};
    EXPECT_EQ(KZLogChannel_SetFilterLists(channel, true, include, 3, exclude, 1), 1);
    EXPECT_EQ(channel->include_count, 2u);  // zero elements are not filters
    EXPECT_TRUE(Passes(channel, {{KZLOG_KIND::Int32, 7}, {KZLOG_KIND::Hash, kA}}));
    EXPECT_FALSE(Passes(channel, {{KZLOG_KIND::Hash, kA}, {KZLOG_KIND::Hash, kB}}));
    EXPECT_FALSE(Passes(channel, {{KZLOG_KIND::Hash, kC}}));
    // Only name-hash entries match.
    EXPECT_FALSE(Passes(channel, {{KZLOG_KIND::UInt32, kA}}));

    // Empty include with an exclude: everything but the excluded passes.
    EXPECT_EQ(KZLogChannel_SetFilterLists(channel, true, nullptr, 0, exclude, 1), 1);
    EXPECT_TRUE(Passes(channel, {{KZLOG_KIND::Hash, kC}}));
    EXPECT_FALSE(Passes(channel, {{KZLOG_KIND::Hash, kB}}));
}

TEST(LogChannel, HashesBeyondTheNodesAreIgnored) {
    CHANNEL_HOLDER holder;
    std::vector<string_crc> include, exclude;
    for (string_crc h = 1; h <= 100; ++h) include.push_back(h);
    for (string_crc h = 1001; h <= 1050; ++h) exclude.push_back(h);
    KZLogChannel_SetFilterLists(holder.channel, true, include.data(), 100, exclude.data(), 50);
    EXPECT_FALSE(Passes(holder.channel, {{KZLOG_KIND::Hash, 50}, {KZLOG_KIND::Hash, 1028}}));  // 128th node
    EXPECT_TRUE(Passes(holder.channel, {{KZLOG_KIND::Hash, 50}, {KZLOG_KIND::Hash, 1029}}));   // no node left
    // Reloading gives every node back.
    KZLogChannel_SetFilterLists(holder.channel, true, exclude.data(), 50, include.data(), 100);
    EXPECT_FALSE(Passes(holder.channel, {{KZLOG_KIND::Hash, 1050}, {KZLOG_KIND::Hash, 78}}));
    EXPECT_TRUE(Passes(holder.channel, {{KZLOG_KIND::Hash, 1050}, {KZLOG_KIND::Hash, 79}}));
}

TEST(LogChannel, DisabledChannelEmptiesItsListsAndKeepsNothing) {
    CHANNEL_HOLDER holder;
    const string_crc include[] = {kA};
    KZLogChannel_SetFilterLists(holder.channel, true, include, 1, include, 1);
    EXPECT_EQ(KZLogChannel_SetFilterLists(holder.channel, false, include, 1, include, 1), 0);
    EXPECT_EQ(holder.channel->include_count, 0u);
    EXPECT_TRUE(Passes(holder.channel, {{KZLOG_KIND::Hash, kA}}));  // no filters left
    EXPECT_EQ(KZLogChannel_Write(holder.channel, Record({{KZLOG_KIND::Hash, kA}}).get()), 0);
    EXPECT_EQ(holder.channel->buffer.record_count, 0);
}

TEST(LogChannel, BufferKeepsWholeRecordsAndFlushHandsThemOver) {
    CHANNEL_HOLDER holder;
    KZLOG_CHANNEL* channel = holder.channel;
    EXPECT_EQ(channel->buffer.upload_hash, 1u);
    EXPECT_EQ(channel->buffer.second_upload_hash, 2u);
    EXPECT_EQ(channel->buffer.service_word, 3u);
    EXPECT_EQ(channel->buffer.flush_interval, 4.0f);
    KZLogChannel_SetFilterLists(channel, true, nullptr, 0, nullptr, 0);
    auto big = std::make_unique<KZLOG_RECORD>();
    big->count = KZLOG_RECORD::MaxEntries;
    int kept = 0;
    for (int i = 0; i < 20; ++i) kept += KZLogChannel_Write(channel, big.get());
    EXPECT_EQ(kept, KZLOG_BUFFER::Capacity / (KZLOG_RECORD::MaxEntries + 1));
    EXPECT_EQ(channel->buffer.dropped_records, 20 - kept);

    struct SEEN {
        int records = 0;
    } seen;
    channel->buffer.collector = [](void* user, const KZLOG_BUFFER* buffer) {
        static_cast<SEEN*>(user)->records += buffer->record_count;
    };
    channel->buffer.collector_data = &seen;
    KZLogChannel_Flush(channel);
    EXPECT_EQ(seen.records, kept);
    EXPECT_EQ(channel->buffer.entry_count, 0);
    EXPECT_EQ(KZLogChannel_Write(channel, big.get()), 1);
}

TEST(LogChannel, FiltersFollowTheirFeatureCodes) {
    KZLOG_CHANNEL* channel = KZLogChannel_GetTelemetry();
    ASSERT_NE(channel, nullptr);
    KZFEATURECODES* codes = KZFeatureCode_GetList();
    // Off until asked for.
    EXPECT_EQ(codes->GetBool(KZStringCrcConst("KZTELEMETRY_ENABLED")), 0);
    EXPECT_EQ(KZLogChannel_Write(channel, Record({}).get()), 0);

    KZRESULT result;
    codes->SetBool(&result, KZStringCrcConst("KZTELEMETRY_ENABLED"), 1);
    codes->SetInt32(&result, KZStringCrcConst("KZTELEMETRY_INCLUDE"), kA, 0);
    codes->SetInt32(&result, KZStringCrcConst("KZTELEMETRY_INCLUDE"), kB, 1);
    codes->SetInt32(&result, KZStringCrcConst("KZTELEMETRY_EXCLUDE"), kC, 0);
    codes->NotifyAll();
    EXPECT_EQ(channel->enabled, 1);
    EXPECT_TRUE(Passes(channel, {{KZLOG_KIND::Hash, kB}}));
    EXPECT_FALSE(Passes(channel, {{KZLOG_KIND::Hash, kB}, {KZLOG_KIND::Hash, kC}}));
    EXPECT_FALSE(Passes(channel, {{KZLOG_KIND::Hash, 0xD}}));
    EXPECT_EQ(KZLogChannel_Write(channel, Record({{KZLOG_KIND::Hash, kA}}).get()), 1);
    KZLogChannel_Flush(channel);

    codes->SetBool(&result, KZStringCrcConst("KZTELEMETRY_ENABLED"), 0);
    codes->SetInt32(&result, KZStringCrcConst("KZTELEMETRY_INCLUDE"), 0, 0);
    codes->SetInt32(&result, KZStringCrcConst("KZTELEMETRY_INCLUDE"), 0, 1);
    codes->SetInt32(&result, KZStringCrcConst("KZTELEMETRY_EXCLUDE"), 0, 0);
    codes->NotifyAll();
    EXPECT_EQ(channel->enabled, 0);
}

TEST(LogChannel, StartUpChannelsAndDefaults) {
    ASSERT_NE(KZLogChannel_GetDebug(), nullptr);
    ASSERT_NE(KZLogChannel_GetEvents(), nullptr);
    EXPECT_EQ(KZLogChannel_GetDebug()->buffer.service_word, KZStringCrcConst("DEBUGLOG"));
    EXPECT_EQ(KZLogChannel_GetDebug()->buffer.flush_interval, 30.0f);
    EXPECT_EQ(KZLogChannel_GetEvents()->buffer.upload_hash, 0x28551BDFu);
    EXPECT_EQ(KZLogChannel_GetEvents()->buffer.flush_interval, 0.0f);
    EXPECT_EQ(KZLogChannel_GetTelemetry()->buffer.upload_hash, 0x3734909Eu);
    EXPECT_EQ(KZLogChannel_GetTelemetry()->buffer.second_upload_hash, KZStringCrcConst("LOG"));
    KZFEATURECODES* codes = KZFeatureCode_GetList();
    EXPECT_EQ(codes->GetBool(KZStringCrcConst("KZONLINE_SERVICE_REQUEST_EMAIL_ERRORS")), 0);
    EXPECT_EQ(codes->GetBool(KZStringCrcConst("KZONLINE_SERVICE_REQUEST_REPORT_ERRORS")), 1);
    EXPECT_EQ(codes->GetBool(KZStringCrcConst("KZONLINE_SERVICE_REQUEST_REPORT_ON_SUCCESS")), 1);
    EXPECT_EQ(codes->GetBool(KZStringCrcConst("KZTELEMETRY_ENABLED")), 0);
    EXPECT_EQ(codes->GetFloat(KZStringCrcConst("KZLOG_FORCE_FLUSH_SECONDS")), 30.0f);
}

TEST(LogFields, WritersAppendTheirKindsAndStopWhenFull) {
    KZLOG_RECORD record;
    const int32_t i32 = -5;
    const float f = 1.5f;
    const uint32_t u32 = 7;
    const string_crc hash = 0x1234;
    const int64_t i64 = 0x0000000200000001LL;
    const uint32_t packed[2] = {9, 0x00040003};
    const uint32_t value128[4] = {1, 2, 3, 4};
    const int32_t result_index = 0, bad_index = 99;
    EXPECT_EQ(KZLogField_Int32(&record, &i32), 1);
    EXPECT_EQ(KZLogField_Float(&record, &f), 1);
    EXPECT_EQ(KZLogField_UInt32(&record, &u32), 1);
    EXPECT_EQ(KZLogField_Hash(&record, &hash), 1);
    EXPECT_EQ(KZLogField_Int64(&record, &i64), 1);
    EXPECT_EQ(KZLogField_Time(&record, &i64), 1);
    EXPECT_EQ(KZLogField_Value128(&record, value128), 1);
    EXPECT_EQ(KZLogField_Packed(&record, packed), 1);
    EXPECT_EQ(KZLogField_Result(&record, &result_index), 1);
    EXPECT_EQ(KZLogField_Result(&record, &bad_index), 0);
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {1, 0xFFFFFFFBu}, {5, 0x3FC00000u}, {2, 7}, {0, 0x1234}, {3, 1}, {3, 2}, {8, 1}, {8, 2}, {10, 1},
        {10, 2},          {10, 3},          {10, 4}, {6, 9},   {6, 0x00040003}, {0, KZRESULT_SUCCESS}};
    ASSERT_EQ(record.count, static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(record.entries[i].kind, expected[i].first) << i;
        EXPECT_EQ(record.entries[i].value, expected[i].second) << i;
    }

    const int64_t list[3] = {1, 2, 3};
    KZLOG_INT64_LIST three{list, 3};
    record.count = KZLOG_RECORD::MaxEntries - 5;
    EXPECT_EQ(KZLogField_Int64List(&record, &three), 0);  // needs six entries: nothing written
    EXPECT_EQ(record.count, KZLOG_RECORD::MaxEntries - 5);
    EXPECT_EQ(KZLogField_Int64(&record, &i64), 1);
    EXPECT_EQ(KZLogField_Value128(&record, value128), 0);
    EXPECT_EQ(KZLogField_Hash(&record, &hash), 1);
    EXPECT_EQ(KZLogField_Hash(&record, &hash), 1);
    EXPECT_EQ(KZLogField_Hash(&record, &hash), 1);
    EXPECT_EQ(KZLogField_Hash(&record, &hash), 0);
    EXPECT_EQ(record.count, KZLOG_RECORD::MaxEntries);
}

}  // namespace
