// The LZMA coders against liblzma's own encoders and decoders: the plain
// framing is the ".lzma" (LZMA_Alone) file format, and the raw coders speak
// LZMA1 with the same five property bytes. Every level, random inputs from a
// fixed seed, and corrupted copies that must be refused or give back exactly
// the original.
#include <gtest/gtest.h>

#include <lzma.h>

#include <cstring>
#include <random>
#include <vector>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/lzma/kzlzma.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Sample(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes data(size);
    for (size_t i = 0; i < size;) {
        size_t run = std::min<size_t>(size - i, 1 + random() % 48);
        bool noise = random() % 4 == 0;
        uint8_t letter = static_cast<uint8_t>('A' + random() % 8);
        for (size_t k = 0; k < run; ++k)
            data[i + k] = noise ? static_cast<uint8_t>(random()) : static_cast<uint8_t>(letter + k % 5);
        i += run;
    }
    return data;
}

// The levels' own dictionaries reach 64 MiB; the samples are far smaller, so
// both sides use a 1 MiB dictionary and keep every other setting of the level.
constexpr uint32_t kDictionary = 1 << 20;

Bytes OurCompress(const Bytes& data, int32_t framing, int32_t level) {
    KZRESULT result = 0;
    void* block = nullptr;
    uint64_t size = 0;
    KZLzma_Compress(&result, &block, &size, data.data(), data.size(), framing, level, kDictionary, nullptr);
    EXPECT_EQ(result, KZRESULT_SUCCESS);
    Bytes out(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size);
    KZHeap_Free(block);
    return out;
}

// Decodes a framed buffer of a known uncompressed size; false when refused.
bool OurDecode(const Bytes& framed, int32_t framing, uint64_t expected, Bytes* out) {
    KZRESULT result = 0;
    void* block = nullptr;
    uint64_t size = expected;
    KZLzma_DecodeBuffer(&result, &block, &size, framed.data(), framed.size(), framing, nullptr, 0);
    out->clear();
    if (result == KZRESULT_SUCCESS && block) out->assign(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size);
    KZHeap_Free(block);
    return result == KZRESULT_SUCCESS;
}

bool LiblzmaAloneDecode(const Bytes& file, Bytes* out) {
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK) return false;
    out->assign(1 << 20, 0);
    stream.next_in = file.data();
    stream.avail_in = file.size();
    stream.next_out = out->data();
    stream.avail_out = out->size();
    lzma_ret code = lzma_code(&stream, LZMA_FINISH);
    out->resize(out->size() - stream.avail_out);
    lzma_end(&stream);
    return code == LZMA_STREAM_END;
}

Bytes LiblzmaAloneEncode(const Bytes& data, uint32_t preset) {
    lzma_options_lzma options;
    EXPECT_FALSE(lzma_lzma_preset(&options, preset));
    options.dict_size = kDictionary;
    lzma_stream stream = LZMA_STREAM_INIT;
    EXPECT_EQ(lzma_alone_encoder(&stream, &options), LZMA_OK);
    Bytes out(data.size() + data.size() / 2 + 4096);
    stream.next_in = data.data();
    stream.avail_in = data.size();
    stream.next_out = out.data();
    stream.avail_out = out.size();
    EXPECT_EQ(lzma_code(&stream, LZMA_FINISH), LZMA_STREAM_END);
    out.resize(out.size() - stream.avail_out);
    lzma_end(&stream);
    return out;
}

TEST(LzmaInterop, EveryLevelRoundTripsThroughLiblzma) {
    const Bytes inputs[] = {Sample(30000, 1), Sample(1000, 2), Sample(1, 3)};
    for (const Bytes& input : inputs)
        for (int32_t level = 0; level <= 9; ++level) {
            SCOPED_TRACE(testing::Message() << "size " << input.size() << " level " << level);
            Bytes ours = OurCompress(input, KZLZMA_HEADER_PLAIN, level);
            Bytes back;
            ASSERT_TRUE(LiblzmaAloneDecode(ours, &back));
            EXPECT_EQ(back, input);
            // liblzma writes an unknown size and an end marker.
            Bytes theirs = LiblzmaAloneEncode(input, static_cast<uint32_t>(level));
            ASSERT_TRUE(OurDecode(theirs, KZLZMA_HEADER_PLAIN, input.size(), &back));
            EXPECT_EQ(back, input);
        }
}

TEST(LzmaInterop, RawCodersSpeakLiblzmasLzma1) {
    const Bytes input = Sample(20000, 4);
    uint8_t properties[5];
    Bytes packed(input.size() + 4096);
    uint64_t packed_size = packed.size();
    KZRESULT result = 0;
    KZLzma_Encode(&result, packed.data(), &packed_size, input.data(), input.size(), properties, 6, 0, nullptr);
    ASSERT_EQ(result, KZRESULT_SUCCESS);
    packed.resize(packed_size);

    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    ASSERT_EQ(lzma_properties_decode(&filters[0], nullptr, properties, 5), LZMA_OK);
    lzma_stream stream = LZMA_STREAM_INIT;
    ASSERT_EQ(lzma_raw_decoder(&stream, filters), LZMA_OK);
    Bytes out(input.size());
    stream.next_in = packed.data();
    stream.avail_in = packed.size();
    stream.next_out = out.data();
    stream.avail_out = out.size();
    lzma_ret code = lzma_code(&stream, LZMA_RUN);
    EXPECT_TRUE(code == LZMA_OK || code == LZMA_STREAM_END);
    EXPECT_EQ(stream.avail_out, 0u);
    lzma_end(&stream);
    free(filters[0].options);
    EXPECT_EQ(out, input);
}

// The gzip-style framing carries a CRC-32: a flipped byte anywhere is refused
// or decodes to exactly the original. The plain framing has no check: a
// flipped or cut copy must only never fault.
TEST(LzmaInterop, CorruptedCopiesAreRefusedOrGiveTheOriginal) {
    const Bytes input = Sample(400, 5);
    const Bytes gzip = OurCompress(input, KZLZMA_HEADER_GZIP, 5);
    for (size_t at = 0; at < gzip.size(); ++at) {
        Bytes broken = gzip;
        broken[at] ^= 0x08;
        KZRESULT result = 0;
        void* block = nullptr;
        uint64_t size = 0;
        KZLzma_Decompress(&result, &block, &size, broken.data(), broken.size(), KZLZMA_HEADER_GZIP, nullptr, 1);
        bool same = result == KZRESULT_SUCCESS && size == input.size() && std::memcmp(block, input.data(), size) == 0;
        EXPECT_TRUE(result != KZRESULT_SUCCESS || same) << "byte " << at;
        KZHeap_Free(block);
    }
    const Bytes plain = LiblzmaAloneEncode(input, 5);
    for (size_t at = 0; at < plain.size(); ++at) {
        Bytes broken = plain;
        broken[at] ^= 0x08;
        Bytes out;
        OurDecode(broken, KZLZMA_HEADER_PLAIN, input.size(), &out);
        Bytes cut(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(at));
        EXPECT_FALSE(OurDecode(cut, KZLZMA_HEADER_PLAIN, input.size(), &out) && out != input) << "cut at " << at;
    }
}

}  // namespace
