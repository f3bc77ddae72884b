#include "kzlibrary/lzma/kzlzma.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

struct CodeCase {
    uint64_t length;
    uint32_t code;
};

TEST(KZLzmaTest, DictionaryCodeRoundsToTheNearerGridSizeHalfwayUp) {
    const CodeCase cases[] = {
        {0, 0},          {4096, 0},         {4097, 0},         {5119, 0},  // below 4,097 counts as 4,096
        {5120, 1},       {6144, 1},         {7167, 1},         {7168, 2},  // halfway between 6 KiB and 8 KiB
        {8192, 2},       {10239, 2},        {10240, 3},        {1 << 20, 16},
        {3 << 19, 17},   {(7 << 18) - 1, 17}, {7 << 18, 18},     {uint64_t{1} << 62, 63},
        {UINT64_MAX, 63},
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(KZLzma_DictionaryCode(c.length), c.code) << c.length;
    }
}

TEST(KZLzmaTest, DictionarySizeOfCode) {
    EXPECT_EQ(Zip_LzmaDictionarySize(0), 4096u);
    EXPECT_EQ(Zip_LzmaDictionarySize(1), 6144u);
    EXPECT_EQ(Zip_LzmaDictionarySize(16), 1u << 20);
    EXPECT_EQ(Zip_LzmaDictionarySize(17), 3u << 19);
    EXPECT_EQ(Zip_LzmaDictionarySize(0x7F), uint64_t{3} << 42);  // six bits of the code count
    for (uint32_t code = 0; code < 60; ++code) {
        EXPECT_EQ(KZLzma_DictionaryCode(Zip_LzmaDictionarySize(code)), code);
    }
}

std::vector<uint8_t> SampleData(size_t size) {
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>((i * 31 + i / 7) % 13 + (i % 97 == 0 ? 100 : 0));
    return data;
}

struct EncodeCase {
    int32_t level;
    uint64_t dictionary;
    size_t size;
};

TEST(KZLzmaTest, EncodedEntriesDecodeBackWithTheirHeader) {
    const EncodeCase cases[] = {{-1, 0, 10000}, {0, 4096, 3000}, {4, 0, 1}, {9, 1 << 16, 70000}, {42, 0, 513}};
    for (const EncodeCase& c : cases) {
        std::vector<uint8_t> data = SampleData(c.size);
        KZRESULT result = 0;
        void* encoded = nullptr;
        uint64_t encoded_size = 0;
        Zip_LzmaEncode(&result, &encoded, &encoded_size, data.data(), data.size(), KZLZMA_HEADER_ZIP, c.level,
                       c.dictionary, nullptr);
        ASSERT_EQ(result, KZRESULT_SUCCESS) << c.level;
        const auto* header = static_cast<const uint8_t*>(encoded);
        EXPECT_EQ(header[2], 5);
        EXPECT_EQ(header[3], 0);
        EXPECT_EQ(header[4], 0x5D);  // lc 3, lp 0, pb 2
        uint32_t dictionary = header[5] | header[6] << 8 | header[7] << 16 | uint32_t{header[8]} << 24;
        if (c.dictionary) {
            EXPECT_EQ(dictionary, c.dictionary);
        }

        void* decoded = nullptr;
        uint64_t size = data.size();
        Zip_LzmaDecode(&result, &decoded, &size, encoded, encoded_size, KZLZMA_HEADER_ZIP, nullptr, 1);
        ASSERT_EQ(result, KZRESULT_SUCCESS) << c.level;
        ASSERT_EQ(size, data.size());
        EXPECT_EQ(std::memcmp(decoded, data.data(), data.size()), 0);
        EXPECT_EQ(static_cast<uint8_t*>(decoded)[size], 0);  // the terminating zero
        KZHeap_Free(decoded);
        KZHeap_Free(encoded);
    }
}

TEST(KZLzmaTest, DamagedOrMisstatedStreamsFail) {
    std::vector<uint8_t> data = SampleData(20000);
    KZRESULT result = 0;
    void* encoded = nullptr;
    uint64_t encoded_size = 0;
    Zip_LzmaEncode(&result, &encoded, &encoded_size, data.data(), data.size(), KZLZMA_HEADER_ZIP, 5, 0, nullptr);
    ASSERT_EQ(result, KZRESULT_SUCCESS);
    auto* bytes = static_cast<uint8_t*>(encoded);

    struct Case {
        const char* what;
        uint64_t source_size;
        uint64_t expected;
        int patch_at;
        uint8_t patch;
    };
    const Case cases[] = {
        {"truncated stream", encoded_size / 2, data.size(), -1, 0},
        {"header only", KZLZMA_ZIP_HEADER_SIZE, data.size(), -1, 0},
        {"shorter than the header", 4, data.size(), -1, 0},
        {"more output stated than the stream holds", encoded_size, data.size() + 1, -1, 0},
        {"properties size not 5", encoded_size, data.size(), 2, 4},
        {"impossible properties byte", encoded_size, data.size(), 4, 225},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> copy(bytes, bytes + encoded_size);
        if (c.patch_at >= 0) copy[c.patch_at] = c.patch;
        void* decoded = reinterpret_cast<void*>(1);
        uint64_t size = c.expected;
        Zip_LzmaDecode(&result, &decoded, &size, copy.data(), c.source_size, KZLZMA_HEADER_ZIP, nullptr, 1);
        EXPECT_NE(result, KZRESULT_SUCCESS) << c.what;
        EXPECT_EQ(decoded, nullptr) << c.what;
    }
    // A stated 4 GiB dictionary costs no more than the output needs.
    std::vector<uint8_t> huge_dictionary(bytes, bytes + encoded_size);
    huge_dictionary[8] = 0xFF;
    void* decoded = nullptr;
    uint64_t size = data.size();
    Zip_LzmaDecode(&result, &decoded, &size, huge_dictionary.data(), encoded_size, KZLZMA_HEADER_ZIP, nullptr, 1);
    EXPECT_EQ(result, KZRESULT_SUCCESS);
    KZHeap_Free(decoded);
    size = 10;
    EXPECT_NE(*Zip_LzmaDecode(&result, &decoded, &size, nullptr, 10, KZLZMA_HEADER_ZIP, nullptr, 1), KZRESULT_SUCCESS);
    EXPECT_NE(*Zip_LzmaDecode(&result, &decoded, &size, bytes, 0, KZLZMA_HEADER_ZIP, nullptr, 1), KZRESULT_SUCCESS);
    EXPECT_NE(*KZLzma_DecodeBuffer(&result, &decoded, &size, bytes, encoded_size, 1, nullptr, 1), KZRESULT_SUCCESS);
    KZHeap_Free(encoded);
}

}  // namespace
