#include "kzlibrary/lzma/kzlzma.h"

#include <gtest/gtest.h>

#include <lzma.h>

#include <cstring>
#include <random>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kzstring.h"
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

std::vector<uint8_t> RandomData(size_t size) {
    std::mt19937 generator(7);
    std::vector<uint8_t> data(size);
    for (uint8_t& byte : data) byte = static_cast<uint8_t>(generator());
    return data;
}

// A framed copy of data made by KZLzma_Compress into a block of its own.
std::vector<uint8_t> Framed(const std::vector<uint8_t>& data, int32_t framing, int32_t level = 5) {
    KZRESULT result = 0;
    void* block = nullptr;
    uint64_t size = 0;
    KZLzma_Compress(&result, &block, &size, data.data(), data.size(), framing, level, 0, nullptr);
    EXPECT_EQ(result, KZRESULT_SUCCESS) << framing;
    std::vector<uint8_t> framed(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size);
    KZHeap_Free(block);
    return framed;
}

// Decompresses into a caller's block of the given capacity.
KZRESULT DecompressInto(const std::vector<uint8_t>& framed, int32_t framing, std::vector<uint8_t>* out,
                        uint64_t capacity, int32_t verify = 1) {
    out->assign(capacity, 0xEE);
    KZRESULT result = 0;
    void* buffer = out->data();
    uint64_t size = capacity;
    KZLzma_Decompress(&result, &buffer, &size, framed.data(), framed.size(), framing, nullptr, verify);
    EXPECT_EQ(buffer, out->data());
    out->resize(result == KZRESULT_SUCCESS ? size : 0);
    return result;
}

TEST(KZLzmaTest, EveryFramingRoundTripsIntoNewAndCallersBlocks) {
    const std::vector<uint8_t> samples[] = {SampleData(1), SampleData(50000), RandomData(70000), RandomData(3000),
                                            RandomData(100)};
    for (int32_t framing : {KZLZMA_HEADER_PLAIN, KZLZMA_HEADER_GZIP, KZLZMA_HEADER_ZIP}) {
        for (const std::vector<uint8_t>& data : samples) {
            std::vector<uint8_t> framed = Framed(data, framing);
            std::vector<uint8_t> out;
            EXPECT_EQ(DecompressInto(framed, framing, &out, data.size()), KZRESULT_SUCCESS) << framing;
            EXPECT_EQ(out, data) << framing;
            if (framing == KZLZMA_HEADER_ZIP) continue;  // the size lives in the ZIP entry
            KZRESULT result = 0;
            void* block = nullptr;
            uint64_t size = 0;
            KZLzma_Decompress(&result, &block, &size, framed.data(), framed.size(), framing, nullptr, 1);
            ASSERT_EQ(result, KZRESULT_SUCCESS) << framing;
            ASSERT_EQ(size, data.size());
            EXPECT_EQ(std::memcmp(block, data.data(), size), 0);
            KZHeap_Free(block);
        }
    }
}

TEST(KZLzmaTest, FramesCarryTheirFixedHeadersAndTrailer) {
    std::vector<uint8_t> data = SampleData(3000);
    std::vector<uint8_t> plain = Framed(data, KZLZMA_HEADER_PLAIN);
    EXPECT_EQ(plain[0], 0x5D);
    uint64_t stated = 0;
    std::memcpy(&stated, plain.data() + 5, 8);
    EXPECT_EQ(stated, data.size());

    std::vector<uint8_t> gzip = Framed(data, KZLZMA_HEADER_GZIP);
    const uint8_t header[] = {0x1F, 0x8B, 0x0E, 0, 0, 0, 0, 0, 0, 0xFF, 0x09, 0x16, 0x05, 0x00, 0x5D};
    EXPECT_EQ(std::memcmp(gzip.data(), header, sizeof header), 0);
    uint32_t crc = 0;
    uint32_t size = 0;
    std::memcpy(&crc, gzip.data() + gzip.size() - 8, 4);
    std::memcpy(&size, gzip.data() + gzip.size() - 4, 4);
    EXPECT_EQ(crc, KZCrc32_Compute(data.data(), data.size()));
    EXPECT_EQ(size, data.size());
}

TEST(KZLzmaTest, PlainFramingIsReadableByAnIndependentLzmaAloneReader) {
    std::vector<uint8_t> data = SampleData(40000);
    std::vector<uint8_t> plain = Framed(data, KZLZMA_HEADER_PLAIN, 9);
    lzma_stream stream = LZMA_STREAM_INIT;
    ASSERT_EQ(lzma_alone_decoder(&stream, UINT64_MAX), LZMA_OK);
    std::vector<uint8_t> out(data.size() + 16);
    stream.next_in = plain.data();
    stream.avail_in = plain.size();
    stream.next_out = out.data();
    stream.avail_out = out.size();
    EXPECT_EQ(lzma_code(&stream, LZMA_FINISH), LZMA_STREAM_END);
    out.resize(out.size() - stream.avail_out);
    lzma_end(&stream);
    EXPECT_EQ(out, data);
}

TEST(KZLzmaTest, PlainFramingOfUnknownSizeFillsTheCallersBlock) {
    std::vector<uint8_t> data = SampleData(20000);
    std::vector<uint8_t> plain = Framed(data, KZLZMA_HEADER_PLAIN);
    std::memset(plain.data() + 5, 0xFF, 8);
    std::vector<uint8_t> out;
    EXPECT_EQ(DecompressInto(plain, KZLZMA_HEADER_PLAIN, &out, data.size()), KZRESULT_SUCCESS);
    EXPECT_EQ(out, data);
    // Nothing to size a new block by.
    KZRESULT result = 0;
    void* block = nullptr;
    uint64_t size = 0;
    KZLzma_Decompress(&result, &block, &size, plain.data(), plain.size(), KZLZMA_HEADER_PLAIN, nullptr, 0);
    EXPECT_EQ(result, KZRESULT_SZ_ERROR_OUTPUT_EOF);
    EXPECT_EQ(block, nullptr);
    // A block larger than the stream runs out of input.
    EXPECT_EQ(DecompressInto(plain, KZLZMA_HEADER_PLAIN, &out, data.size() + 1), KZRESULT_SZ_ERROR_INPUT_EOF);
}

// Inserts gzip's optional fields after the fixed header and sets their flags.
std::vector<uint8_t> WithGzipFields(const std::vector<uint8_t>& gzip, uint8_t flags) {
    std::vector<uint8_t> fields;
    if (flags & 4) fields.insert(fields.end(), {3, 0, 'x', 'y', 'z'});
    if (flags & 8) fields.insert(fields.end(), {'n', 'a', 'm', 'e', '.', 'b', 'i', 'n', 0});
    if (flags & 16) fields.insert(fields.end(), {'a', ' ', 'c', 'o', 'm', 'm', 'e', 'n', 't', 0});
    if (flags & 2) fields.insert(fields.end(), {0xAB, 0xCD});
    std::vector<uint8_t> out(gzip.begin(), gzip.begin() + 10);
    out[3] = flags;
    out.insert(out.end(), fields.begin(), fields.end());
    out.insert(out.end(), gzip.begin() + 10, gzip.end());
    return out;
}

TEST(KZLzmaTest, GzipStyleOptionalFieldsAreSkipped) {
    std::vector<uint8_t> data = SampleData(5000);
    std::vector<uint8_t> gzip = Framed(data, KZLZMA_HEADER_GZIP);
    for (uint8_t flags : {8, 8 | 16, 4 | 8 | 16 | 2, 2, 4}) {
        std::vector<uint8_t> out;
        EXPECT_EQ(DecompressInto(WithGzipFields(gzip, flags), KZLZMA_HEADER_GZIP, &out, data.size()),
                  KZRESULT_SUCCESS)
            << int{flags};
        EXPECT_EQ(out, data) << int{flags};
    }
    // A file name without its terminator runs into the trailer.
    std::vector<uint8_t> unterminated(gzip.begin(), gzip.begin() + 10);
    unterminated[3] = 8;
    unterminated.insert(unterminated.end(), 20, 'n');
    unterminated.insert(unterminated.end(), gzip.end() - 8, gzip.end());
    std::vector<uint8_t> out;
    EXPECT_EQ(DecompressInto(unterminated, KZLZMA_HEADER_GZIP, &out, data.size()), KZRESULT_SZ_ERROR_INPUT_EOF);
}

TEST(KZLzmaTest, FlippedPayloadByteFailsTheCrcCheckWhenVerifying) {
    std::vector<uint8_t> data = SampleData(30000);
    std::vector<uint8_t> gzip = Framed(data, KZLZMA_HEADER_GZIP);
    // Find a flip that still decodes to the full size, so only the CRC can tell.
    bool found = false;
    for (size_t at = gzip.size() - 9; at > 19 && !found; --at) {
        std::vector<uint8_t> damaged = gzip;
        damaged[at] ^= 0x01;
        std::vector<uint8_t> out;
        if (DecompressInto(damaged, KZLZMA_HEADER_GZIP, &out, data.size(), 0) != KZRESULT_SUCCESS) continue;
        if (out == data) continue;
        found = true;
        EXPECT_EQ(DecompressInto(damaged, KZLZMA_HEADER_GZIP, &out, data.size(), 1), KZRESULT_LZMA_CRC_MISMATCH);
        KZRESULT result = 0;
        void* block = nullptr;
        uint64_t size = 0;
        KZLzma_Decompress(&result, &block, &size, damaged.data(), damaged.size(), KZLZMA_HEADER_GZIP, nullptr, 1);
        EXPECT_EQ(result, 0x38a9f9e7u);
        EXPECT_EQ(block, nullptr);  // the block made for it is gone
        EXPECT_EQ(size, 0u);
    }
    EXPECT_TRUE(found);
}

TEST(KZLzmaTest, BrokenFramesAreRefusedWithTheirWords) {
    std::vector<uint8_t> data = SampleData(4000);
    std::vector<uint8_t> gzip = Framed(data, KZLZMA_HEADER_GZIP);
    std::vector<uint8_t> zip = Framed(data, KZLZMA_HEADER_ZIP);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t framing;
        size_t patch_at;
        uint8_t patch;
        KZRESULT expected;
    };
    const Case cases[] = {
        {"bad gzip magic", gzip, KZLZMA_HEADER_GZIP, 1, 0x8C, 0x586b193cu},
        {"gzip method not 14", gzip, KZLZMA_HEADER_GZIP, 2, 8, 0xd11c1686u},
        {"gzip properties size not 5", gzip, KZLZMA_HEADER_GZIP, 12, 4, 0x2bbc64e4u},
        {"zip properties size not 5", zip, KZLZMA_HEADER_ZIP, 2, 6, 0x2bbc64e4u},
        {"gzip shorter than header and trailer", {gzip.begin(), gzip.begin() + 17}, KZLZMA_HEADER_GZIP, 0, 0x1F,
         KZRESULT_SZ_ERROR_INPUT_EOF},
        {"gzip without room for the LZMA header", {gzip.begin(), gzip.begin() + 20}, KZLZMA_HEADER_GZIP, 0, 0x1F,
         KZRESULT_SZ_ERROR_INPUT_EOF},
        {"plain shorter than its header", std::vector<uint8_t>(12, 0x5D), KZLZMA_HEADER_PLAIN, 0, 0x5D,
         KZRESULT_SZ_ERROR_INPUT_EOF},
        {"zip shorter than its header", {zip.begin(), zip.begin() + 8}, KZLZMA_HEADER_ZIP, 0, 9,
         KZRESULT_SZ_ERROR_INPUT_EOF},
        {"unknown framing", zip, 3, 0, 9, KZRESULT_SZ_ERROR_UNSUPPORTED},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.bytes;
        bytes[c.patch_at] = c.patch;
        std::vector<uint8_t> out;
        EXPECT_EQ(DecompressInto(bytes, c.framing, &out, data.size()), c.expected) << c.what;
    }
    KZRESULT result = 0;
    void* block = nullptr;
    uint64_t size = 0;
    EXPECT_EQ(*KZLzma_Decompress(&result, &block, &size, nullptr, 10, 0, nullptr, 0), KZRESULT_SZ_ERROR_INPUT_EOF);
    EXPECT_EQ(*KZLzma_Decompress(&result, &block, &size, zip.data(), 0, 2, nullptr, 0), KZRESULT_SZ_ERROR_INPUT_EOF);
    EXPECT_EQ(*KZLzma_Decompress(&result, nullptr, &size, zip.data(), zip.size(), 2, nullptr, 0),
              KZRESULT_SZ_ERROR_OUTPUT_EOF);
}

TEST(KZLzmaTest, CompressRefusesMissingDataAndTooSmallBlocks) {
    std::vector<uint8_t> data = RandomData(2000);
    KZRESULT result = 0;
    void* block = nullptr;
    uint64_t size = 0;
    EXPECT_EQ(*KZLzma_Compress(&result, &block, &size, nullptr, 10, 0, 5, 0, nullptr), KZRESULT_SZ_ERROR_INPUT_EOF);
    EXPECT_EQ(*KZLzma_Compress(&result, &block, &size, data.data(), 0, 0, 5, 0, nullptr),
              KZRESULT_SZ_ERROR_INPUT_EOF);
    EXPECT_EQ(*KZLzma_Compress(&result, nullptr, &size, data.data(), 10, 0, 5, 0, nullptr),
              KZRESULT_SZ_ERROR_OUTPUT_EOF);
    struct Case {
        int32_t framing;
        uint64_t capacity;
    };
    // Header and trailer alone (13, 19 + 8, 9 bytes), then too little room for random data.
    for (Case c : {Case{0, 13}, Case{1, 27}, Case{2, 9}, Case{0, 500}, Case{1, 1000}}) {
        std::vector<uint8_t> out(c.capacity);
        block = out.data();
        size = out.size();
        EXPECT_EQ(*KZLzma_Compress(&result, &block, &size, data.data(), data.size(), c.framing, 5, 0, nullptr),
                  KZRESULT_SZ_ERROR_OUTPUT_EOF)
            << c.framing << " " << c.capacity;
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(block, out.data());
    }
}

TEST(KZLzmaTest, DictionaryBytesAndLevelSizes) {
    EXPECT_EQ(KZLzma_DictionaryByte(4096), 0u);
    EXPECT_EQ(KZLzma_DictionaryByte(6144), 1u);
    EXPECT_EQ(KZLzma_DictionaryByte(7168), 2u);
    EXPECT_EQ(KZLzma_DictionarySize(2), 8192u);
    const uint64_t by_level[] = {16 << 10, 64 << 10, 256 << 10, 1 << 20, 4 << 20,
                                 16 << 20, 32 << 20, 64 << 20,  64 << 20, 64 << 20};
    for (int32_t level = 0; level <= 9; ++level) EXPECT_EQ(KZLzma_LevelDictionarySize(level), by_level[level]);
    EXPECT_EQ(KZLzma_LevelDictionarySize(-1), 16u << 20);  // negative levels mean 5
    // The level's dictionary is the one stated in the properties.
    std::vector<uint8_t> zip = Framed(SampleData(100), KZLZMA_HEADER_ZIP, 1);
    uint32_t stated = 0;
    std::memcpy(&stated, zip.data() + 5, 4);
    EXPECT_EQ(stated, 64u << 10);
}

TEST(KZLzmaTest, CoderAnswersMapToNamedWords) {
    const char* names[] = {"SZ_ERROR_DATA",     "SZ_ERROR_CRC",  "SZ_ERROR_UNSUPPORTED", "SZ_ERROR_PARAM",
                           "SZ_ERROR_INPUT_EOF", "SZ_ERROR_OUTPUT_EOF", "SZ_ERROR_READ", "SZ_ERROR_WRITE",
                           "SZ_ERROR_PROGRESS", "SZ_ERROR_FAIL", "SZ_ERROR_THREAD", "SZ_ERROR_ARCHIVE",
                           "SZ_ERROR_NO_ARCHIVE"};
    const int32_t codes[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17};
    for (size_t i = 0; i < std::size(codes); ++i) {
        EXPECT_EQ(KZLzma_Result(codes[i]), KZString_CrcNarrow(names[i], KZSTRING_WHOLE_TEXT)) << names[i];
    }
    EXPECT_EQ(KZLzma_Result(0), KZRESULT_SUCCESS);
    EXPECT_EQ(KZLzma_Result(2), KZRESULT_OUT_OF_MEMORY);
    for (int32_t other : {-1, 13, 14, 15, 18, 1000}) EXPECT_EQ(KZLzma_Result(other), 0x750f0156u) << other;
}

TEST(KZLzmaTest, OneCallCodersRoundTripAndReportConsumedInput) {
    std::vector<uint8_t> data = SampleData(9000);
    std::vector<uint8_t> packed(12000);
    uint8_t properties[5] = {};
    KZRESULT result = 0;
    uint64_t packed_size = packed.size();
    KZLzma_Encode(&result, packed.data(), &packed_size, data.data(), data.size(), properties, 3, 0, nullptr);
    ASSERT_EQ(result, KZRESULT_SUCCESS);
    packed.resize(packed_size);
    packed.insert(packed.end(), 5, 0x77);  // bytes after the stream are left alone
    std::vector<uint8_t> out(data.size());
    uint64_t out_size = out.size();
    uint64_t consumed = packed.size();
    KZLzma_Decode(&result, out.data(), &out_size, packed.data(), &consumed, properties, data.size(), nullptr);
    ASSERT_EQ(result, KZRESULT_SUCCESS);
    EXPECT_EQ(out, data);
    EXPECT_LE(consumed, packed_size);
    // A known size larger than the block is refused before decoding.
    out_size = out.size() - 1;
    consumed = packed.size();
    EXPECT_EQ(*KZLzma_Decode(&result, out.data(), &out_size, packed.data(), &consumed, properties, data.size(),
                             nullptr),
              KZRESULT_SZ_ERROR_OUTPUT_EOF);
    properties[0] = 225;
    out_size = out.size();
    consumed = packed.size();
    EXPECT_EQ(*KZLzma_Decode(&result, out.data(), &out_size, packed.data(), &consumed, properties, data.size(),
                             nullptr),
              KZRESULT_SZ_ERROR_UNSUPPORTED);
}

}  // namespace
