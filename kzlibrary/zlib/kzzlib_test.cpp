#include "kzlibrary/zlib/kzzlib.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kzlibrary/heap/kzheap.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes TextData(size_t size) {
    const std::string words = "the quick brown fox jumps over the lazy dog; ";
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(words[(i * 7 + i / 97) % words.size()]);
    return data;
}

Bytes RandomData(size_t size, uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes data(size);
    for (uint8_t& b : data) b = static_cast<uint8_t>(generator());
    return data;
}

// A plain stream over bytes (not a memory stream, so the decoder reads it
// through its input buffer), counting how far it was read.
class BYTE_STREAM : public KZSTREAM {
public:
    explicit BYTE_STREAM(Bytes bytes) : data(std::move(bytes)) {}
    uint64_t Read(void* buffer, uint64_t count) override {
        uint64_t got = Peek(buffer, count);
        position += got;
        furthest = std::max(furthest, position);
        return got;
    }
    uint64_t Peek(void* buffer, uint64_t count) override {
        if (position >= data.size()) return 0;
        count = std::min<uint64_t>(count, data.size() - position);
        std::memcpy(buffer, data.data() + position, count);
        return count;
    }
    uint64_t Write(const void* bytes, uint64_t count) override {
        if (refuse_writes) return 0;
        if (data.size() < position + count) data.resize(position + count);
        std::memcpy(data.data() + position, bytes, count);
        position += count;
        return count;
    }
    uint64_t GetSize() override { return data.size(); }
    uint64_t GetPosition() override { return position; }
    bool SetPosition(uint64_t at) override {
        if (fixed_position) return false;
        position = at;
        return true;
    }
    int32_t GetCharacterSizeCode() override { return 0; }

    Bytes data;
    uint64_t position = 0;
    uint64_t furthest = 0;
    bool fixed_position = false;
    bool refuse_writes = false;
};

Bytes Compress(const Bytes& data, int32_t format, int32_t level = 6, int32_t window_bits = 0) {
    void* buffer = nullptr;
    uint64_t size = 0;
    KZZLIB_ENCODER encoder;
    uint64_t length = encoder.CompressAll(&buffer, &size, data.data(), data.size(), level, format, window_bits);
    EXPECT_EQ(length, size);
    Bytes out(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
    KZHeap_Free(buffer);
    return out;
}

// Inflates through the decoder, from memory or through a plain stream.
bool Inflate(const Bytes& packed, int32_t format, bool through_stream, Bytes* out) {
    void* buffer = nullptr;
    uint64_t size = 0;
    auto* decoder = new KZZLIB_DECODER();
    uint64_t length = 0;
    if (through_stream) {
        BYTE_STREAM source(packed);
        length = decoder->DecompressStream(&buffer, &size, &source, format, 0, UINT64_MAX);
    } else {
        length = decoder->InflateBuffer(&buffer, &size, packed.data(), packed.size(), format, 0);
    }
    delete decoder;
    if (buffer) out->assign(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
    KZHeap_Free(buffer);
    return length != 0 || (buffer && size == 0);
}

uint32_t BigEndian(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }
uint32_t LittleEndian(const uint8_t* p) { return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]; }

TEST(Zlib, RoundTripsInEveryContainer) {
    const Bytes inputs[] = {TextData(1), TextData(5000), RandomData(70000, 1), TextData(3 << 20)};
    const int32_t formats[] = {KZZLIB_FORMAT_RAW, KZZLIB_FORMAT_ZLIB, KZZLIB_FORMAT_GZIP, KZZLIB_FORMAT_CONTAINER};
    for (int32_t format : formats) {
        for (const Bytes& input : inputs) {
            Bytes packed = Compress(input, format);
            for (bool through_stream : {false, true}) {
                for (int32_t given : {format, KZZLIB_FORMAT_DETECT}) {
                    if (given == KZZLIB_FORMAT_DETECT && format == KZZLIB_FORMAT_RAW) continue;
                    Bytes out;
                    EXPECT_TRUE(Inflate(packed, given, through_stream, &out))
                        << format << " " << input.size() << " " << through_stream;
                    EXPECT_EQ(out, input) << format << " " << input.size() << " " << through_stream;
                }
            }
        }
    }
}

TEST(Zlib, ZlibStreamsAgreeWithTheLibrary) {
    Bytes input = TextData(20000);
    Bytes packed = Compress(input, KZZLIB_FORMAT_ZLIB);
    Bytes out(input.size());
    uLongf length = out.size();
    ASSERT_EQ(uncompress(out.data(), &length, packed.data(), packed.size()), Z_OK);
    EXPECT_EQ(out, input);
    // And the library's own stream inflates here.
    Bytes theirs(compressBound(input.size()));
    uLongf theirs_length = theirs.size();
    ASSERT_EQ(compress2(theirs.data(), &theirs_length, input.data(), input.size(), 9), Z_OK);
    theirs.resize(theirs_length);
    Bytes back;
    ASSERT_TRUE(Inflate(theirs, KZZLIB_FORMAT_DETECT, false, &back));
    EXPECT_EQ(back, input);
}

TEST(Zlib, ContainerHeader) {
    Bytes input = TextData(100000);
    Bytes packed = Compress(input, KZZLIB_FORMAT_CONTAINER);
    ASSERT_GE(packed.size(), 16u);
    EXPECT_EQ(std::string(packed.begin(), packed.begin() + 4), "ZLIB");
    EXPECT_EQ(BigEndian(&packed[4]), input.size());
    EXPECT_EQ(BigEndian(&packed[8]), packed.size());
    // What follows the header is a plain zlib stream.
    Bytes out(input.size());
    uLongf length = out.size();
    ASSERT_EQ(uncompress(out.data(), &length, packed.data() + 16, packed.size() - 16), Z_OK);
    EXPECT_EQ(out, input);

    // Written to a stream, the header is rewritten in place with margin 0.
    BYTE_STREAM target(Bytes{'p', 'r', 'e'});
    target.position = 3;
    KZZLIB_ENCODER encoder(nullptr, &target);
    ASSERT_TRUE(encoder.Begin(nullptr, nullptr, 6, KZZLIB_FORMAT_CONTAINER, 0));
    EXPECT_EQ(encoder.Write(input.data(), input.size()), input.size());
    uint64_t total = encoder.Finish();
    ASSERT_EQ(target.data.size(), 3 + total);
    EXPECT_EQ(std::string(target.data.begin() + 3, target.data.begin() + 7), "ZLIB");
    EXPECT_EQ(BigEndian(&target.data[7]), input.size());
    EXPECT_EQ(BigEndian(&target.data[11]), total);
    EXPECT_EQ(BigEndian(&target.data[15]), 0u);
    EXPECT_EQ(target.position, 3 + total);

    BYTE_STREAM fixed(Bytes{});
    fixed.fixed_position = true;
    KZZLIB_ENCODER refused(nullptr, &fixed);
    EXPECT_FALSE(refused.Begin(nullptr, nullptr, 6, KZZLIB_FORMAT_CONTAINER, 0));
    EXPECT_EQ(refused.status, -1);
    EXPECT_EQ(refused.Finish(), 0u);
}

TEST(Zlib, GzipFrame) {
    Bytes input = TextData(3000);
    Bytes packed = Compress(input, KZZLIB_FORMAT_GZIP);
    const Bytes header = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF};
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 10), header);
    EXPECT_EQ(LittleEndian(&packed[packed.size() - 8]), crc32(0, input.data(), input.size()));
    EXPECT_EQ(LittleEndian(&packed[packed.size() - 4]), input.size());
    uint64_t trailer = 0;
    EXPECT_EQ(KZZlib_GetContainerHeaderSize(packed.data(), packed.size(), &trailer), 10u);
    EXPECT_EQ(trailer, 8u);
}

TEST(Zlib, OutOfRangeLevelsCompressAtNine) {
    Bytes input = TextData(50000);
    Bytes nine = Compress(input, KZZLIB_FORMAT_ZLIB, 9);
    EXPECT_EQ(Compress(input, KZZLIB_FORMAT_ZLIB, -1), nine);
    EXPECT_EQ(Compress(input, KZZLIB_FORMAT_ZLIB, 10), nine);
    EXPECT_NE(Compress(input, KZZLIB_FORMAT_ZLIB, 1), nine);
}

TEST(Zlib, Detection) {
    struct Case {
        Bytes bytes;
        bool allow_zlib;
        int32_t format;
    };
    const Case cases[] = {
        {{'Z', 'L', 'I', 'B', 0x1F, 0x8B}, true, KZZLIB_FORMAT_CONTAINER},
        {{'Z', 'L', 'I'}, true, KZZLIB_FORMAT_RAW},
        {{0x1F, 0x8B}, true, KZZLIB_FORMAT_GZIP},
        {{0x1F}, true, KZZLIB_FORMAT_RAW},
        {{0x78, 0x9C}, true, KZZLIB_FORMAT_ZLIB},
        {{0x78, 0xDA}, true, KZZLIB_FORMAT_ZLIB},
        {{0x78, 0x01}, true, KZZLIB_FORMAT_ZLIB},
        {{0x78, 0x9C}, false, KZZLIB_FORMAT_RAW},
        {{0x78, 0xBB}, true, KZZLIB_FORMAT_RAW},  // divisible by 31 but asks for a dictionary
        {{0x79, 0x9C}, true, KZZLIB_FORMAT_RAW},
        {{0x68, 0x81}, true, KZZLIB_FORMAT_ZLIB},
        {{}, true, KZZLIB_FORMAT_RAW},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KZZlib_DetectFormat(c.bytes.data(), c.bytes.size(), c.allow_zlib), c.format)
            << std::hex << (c.bytes.empty() ? 0 : c.bytes[0]);
        BYTE_STREAM stream(c.bytes);
        stream.position = 1;
        EXPECT_EQ(KZZlib_DetectStreamFormat(&stream, c.allow_zlib), c.format);
        EXPECT_EQ(stream.position, 0u);
    }
}

// A gzip member with every optional header field, built around a raw deflate body.
Bytes GzipMember(const Bytes& input, uint8_t flags, bool good_header_crc) {
    Bytes member = {0x1F, 0x8B, 0x08, flags, 1, 2, 3, 4, 0, 3};
    if (flags & 0x04) member.insert(member.end(), {3, 0, 'x', 'y', 'z'});
    if (flags & 0x08) member.insert(member.end(), {'n', 'a', 'm', 'e', 0});
    if (flags & 0x10) member.insert(member.end(), {'c', 'o', 'm', 0});
    if (flags & 0x02) {
        uint32_t crc = crc32(0, member.data(), member.size()) ^ (good_header_crc ? 0 : 1);
        member.insert(member.end(), {static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8)});
    }
    Bytes body = Compress(input, KZZLIB_FORMAT_RAW);
    member.insert(member.end(), body.begin(), body.end());
    uint32_t crc = crc32(0, input.data(), input.size());
    for (uint32_t word : {crc, static_cast<uint32_t>(input.size())}) {
        for (int i = 0; i < 4; ++i) member.push_back(static_cast<uint8_t>(word >> (8 * i)));
    }
    return member;
}

TEST(Zlib, GzipOptionalHeaderFields) {
    Bytes input = TextData(2000);
    struct Case {
        uint8_t flags;
        uint64_t header_size;
    };
    const Case cases[] = {
        {0x00, 10}, {0x08, 15}, {0x18, 19}, {0x02, 12}, {0x1E, 10 + 5 + 5 + 4 + 2},
    };
    for (const Case& c : cases) {
        Bytes member = GzipMember(input, c.flags, true);
        uint64_t trailer = 0;
        EXPECT_EQ(KZZlib_GetContainerHeaderSize(member.data(), member.size(), &trailer), c.header_size)
            << int(c.flags);
        for (bool through_stream : {false, true}) {
            Bytes out;
            EXPECT_TRUE(Inflate(member, KZZLIB_FORMAT_GZIP, through_stream, &out)) << int(c.flags);
            EXPECT_EQ(out, input);
        }
    }
    Bytes bad_crc = GzipMember(input, 0x02, false);
    Bytes out;
    EXPECT_FALSE(Inflate(bad_crc, KZZLIB_FORMAT_GZIP, false, &out));
    // Too short for its header and trailer.
    Bytes named = GzipMember(input, 0x08, true);
    EXPECT_EQ(KZZlib_GetContainerHeaderSize(named.data(), 20, nullptr), 0u);
}

TEST(Zlib, AGzipTrailerMismatchFailsFinish) {
    Bytes input = TextData(4000);
    for (size_t from_end : {8u, 5u, 4u, 1u}) {
        Bytes packed = Compress(input, KZZLIB_FORMAT_GZIP);
        packed[packed.size() - from_end] ^= 0x40;
        KZZLIB_DECODER* decoder = new KZZLIB_DECODER();
        ASSERT_TRUE(decoder->OpenMemory(packed.data(), packed.size(), KZZLIB_FORMAT_DETECT, 0));
        Bytes out(input.size());
        EXPECT_EQ(decoder->Read(out.data(), out.size()), input.size());
        EXPECT_EQ(decoder->Finish(), 0u) << from_end;
        EXPECT_EQ(decoder->status, -1);
        delete decoder;
    }
}

TEST(Zlib, GzipMethodIsReported) {
    Bytes packed = Compress(TextData(500), KZZLIB_FORMAT_GZIP);
    int32_t method = 0;
    EXPECT_EQ(KZZlib_GetUncompressedSize(packed.data(), packed.size(), 0, &method), 500u);
    EXPECT_EQ(method, 8);
    packed[2] = 14;
    EXPECT_EQ(KZZlib_GetUncompressedSize(packed.data(), packed.size(), KZZLIB_FORMAT_GZIP, &method), 500u);
    EXPECT_EQ(method, 14);
    EXPECT_EQ(KZZlib_GetUncompressedSize(packed.data(), packed.size(), KZZLIB_FORMAT_CONTAINER, &method), 0u);
    Bytes container = Compress(TextData(700), KZZLIB_FORMAT_CONTAINER);
    EXPECT_EQ(KZZlib_GetUncompressedSize(container.data(), container.size(), 0, &method), 700u);
    EXPECT_EQ(method, 8);
    BYTE_STREAM stream(container);
    EXPECT_EQ(KZZlib_GetStreamUncompressedSize(&stream, 0, &method), 700u);
    Bytes plain = Compress(TextData(700), KZZLIB_FORMAT_ZLIB);
    EXPECT_EQ(KZZlib_GetUncompressedSize(plain.data(), plain.size(), 0, &method), 0u);
}

TEST(Zlib, AContainerReadThroughAStreamStopsAtItsTotal) {
    Bytes input = TextData(200000);
    Bytes packed = Compress(input, KZZLIB_FORMAT_CONTAINER);
    Bytes with_tail = packed;
    Bytes tail(100000, 'T');
    with_tail.insert(with_tail.end(), tail.begin(), tail.end());
    BYTE_STREAM source(with_tail);
    auto* decoder = new KZZLIB_DECODER();
    ASSERT_TRUE(decoder->Open(&source, KZZLIB_FORMAT_CONTAINER, 0, UINT64_MAX));
    Bytes out(input.size() + 10);
    EXPECT_EQ(decoder->Read(out.data(), out.size()), input.size());
    EXPECT_EQ(decoder->Finish(), input.size());
    EXPECT_EQ(source.furthest, packed.size());
    delete decoder;
}

TEST(Zlib, AContainerStatingAnotherSizeIsRefused) {
    Bytes packed = Compress(TextData(3000), KZZLIB_FORMAT_CONTAINER);
    packed[7] ^= 1;
    Bytes out;
    EXPECT_FALSE(Inflate(packed, KZZLIB_FORMAT_DETECT, false, &out));
    EXPECT_TRUE(out.empty());
    // A stated size no deflate stream of this length can produce: nothing is allocated.
    packed[4] = 0x7F;
    EXPECT_FALSE(Inflate(packed, KZZLIB_FORMAT_DETECT, true, &out));
}

TEST(Zlib, InPlaceInflateWithTheStoredMargin) {
    const Bytes inputs[] = {TextData(300000), RandomData(150000, 7), Bytes(200000, 0), TextData(10)};
    for (const Bytes& input : inputs) {
        Bytes packed = Compress(input, KZZLIB_FORMAT_CONTAINER);
        uint64_t margin = BigEndian(&packed[12]);
        uint64_t payload = packed.size() - 16;
        uint64_t capacity = input.size() + margin;
        ASSERT_GE(capacity, payload) << input.size();
        Bytes buffer(capacity);
        std::memcpy(buffer.data() + capacity - payload, packed.data() + 16, payload);
        uint64_t length = capacity;
        ASSERT_TRUE(KZZlib_InflateMemory(buffer.data(), &length, buffer.data() + capacity - payload, payload, 0))
            << input.size() << " margin " << margin;
        EXPECT_EQ(length, input.size());
        EXPECT_TRUE(std::equal(input.begin(), input.end(), buffer.begin()));
    }
}

TEST(Zlib, InflateMemoryBetweenSeparateBuffers) {
    Bytes input = TextData(60000);
    Bytes packed = Compress(input, KZZLIB_FORMAT_ZLIB);
    Bytes out(input.size());
    uint64_t length = out.size();
    ASSERT_TRUE(KZZlib_InflateMemory(out.data(), &length, packed.data(), packed.size(), 15));
    EXPECT_EQ(length, input.size());
    EXPECT_EQ(out, input);
    length = out.size() - 1;
    EXPECT_FALSE(KZZlib_InflateMemory(out.data(), &length, packed.data(), packed.size(), 15));
    EXPECT_EQ(length, out.size() - 1);
    // Source at the start of its own destination would be overwritten before it is read.
    Bytes overlapping(input.size() + packed.size());
    std::memcpy(overlapping.data(), packed.data(), packed.size());
    length = input.size();
    EXPECT_FALSE(KZZlib_InflateMemory(overlapping.data() + 4, &length, overlapping.data(), packed.size(), 15));
}

TEST(Zlib, MemoryCompressionStartsAtOneMebibyteAndTrims) {
    Bytes input = TextData(10000);
    void* buffer = nullptr;
    uint64_t size = 0;
    KZZLIB_ENCODER encoder;
    ASSERT_TRUE(encoder.Begin(&buffer, &size, 6, KZZLIB_FORMAT_ZLIB, 0));
    EXPECT_NE(buffer, nullptr);
    EXPECT_EQ(size, 0x100000u);
    EXPECT_EQ(encoder.Write(input.data(), input.size()), input.size());
    uint64_t length = encoder.Finish();
    EXPECT_GT(length, 0u);
    EXPECT_LT(length, 2000u);
    EXPECT_EQ(size, length);
    Bytes out;
    ASSERT_TRUE(Inflate(Bytes(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size),
                        KZZLIB_FORMAT_ZLIB, false, &out));
    EXPECT_EQ(out, input);
    KZHeap_Free(buffer);

    buffer = nullptr;
    EXPECT_EQ(encoder.CompressAll(&buffer, &size, input.data(), input.size(), 6, 9, 0), 0u);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(Zlib, ACallersBufferIsNeverFreed) {
    Bytes input = TextData(5000);
    Bytes packed = Compress(input, KZZLIB_FORMAT_ZLIB);
    // Too small a caller's buffer on the stack: the call fails and leaves it alone.
    unsigned char small[100];
    void* buffer = small;
    uint64_t size = sizeof small;
    auto* decoder = new KZZLIB_DECODER();
    EXPECT_EQ(decoder->InflateBuffer(&buffer, &size, packed.data(), packed.size(), KZZLIB_FORMAT_ZLIB, 0), 0u);
    EXPECT_EQ(buffer, small);
    EXPECT_EQ(size, 0u);
    // An exact caller's buffer is filled.
    Bytes exact(input.size());
    buffer = exact.data();
    size = exact.size();
    EXPECT_EQ(decoder->InflateBuffer(&buffer, &size, packed.data(), packed.size(), KZZLIB_FORMAT_ZLIB, 0),
              input.size());
    EXPECT_EQ(exact, input);
    delete decoder;

    // The encoder grows out of a caller's stack buffer without freeing it.
    unsigned char start[64];
    buffer = start;
    size = sizeof start;
    KZZLIB_ENCODER encoder;
    uint64_t length = encoder.CompressAll(&buffer, &size, input.data(), input.size(), 6, KZZLIB_FORMAT_ZLIB, 0);
    ASSERT_GT(length, 0u);
    EXPECT_NE(buffer, start);
    Bytes out;
    EXPECT_TRUE(Inflate(Bytes(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size),
                        KZZLIB_FORMAT_ZLIB, false, &out));
    EXPECT_EQ(out, input);
    KZHeap_Free(buffer);
}

TEST(Zlib, OneCallOperations) {
    Bytes input = RandomData(40000, 3);
    void* packed = nullptr;
    uint64_t packed_size = 0;
    ASSERT_TRUE(KZZlib_DeflateBuffer(&packed, &packed_size, input.data(), input.size(), 5, nullptr, 0));
    EXPECT_EQ(KZZlib_DetectFormat(packed, packed_size, true), KZZLIB_FORMAT_ZLIB);
    void* out = nullptr;
    uint64_t out_size = 0;
    ASSERT_TRUE(KZZlib_InflateBuffer(&out, &out_size, packed, packed_size, nullptr, 0));
    EXPECT_EQ(Bytes(static_cast<uint8_t*>(out), static_cast<uint8_t*>(out) + out_size), input);
    KZHeap_Free(packed);
    KZHeap_Free(out);
}

TEST(Zlib, DamagedDataNeverSucceeds) {
    Bytes input = TextData(30000);
    const int32_t formats[] = {KZZLIB_FORMAT_RAW, KZZLIB_FORMAT_ZLIB, KZZLIB_FORMAT_GZIP, KZZLIB_FORMAT_CONTAINER};
    for (int32_t format : formats) {
        Bytes packed = Compress(input, format);
        for (size_t cut : {packed.size() / 2, packed.size() - 1}) {
            Bytes truncated(packed.begin(), packed.begin() + cut);
            for (bool through_stream : {false, true}) {
                Bytes out;
                EXPECT_FALSE(Inflate(truncated, format, through_stream, &out)) << format << " " << cut;
            }
        }
    }
    Bytes noise = RandomData(5000, 11);
    for (int32_t format : formats) {
        Bytes out;
        EXPECT_FALSE(Inflate(noise, format, false, &out)) << format;
        uint64_t length = 100000;
        Bytes target(length);
        EXPECT_FALSE(KZZlib_InflateMemory(target.data(), &length, noise.data(), noise.size(), 0));
    }
}

TEST(Zlib, ArenasAreSizedFromTheLinkedLibrary) {
    const KZZLIB_ARENA_SIZES& sizes = KZZlib_GetArenaSizes();
    EXPECT_GE(sizes.inflate_with_window, 42880u);
    EXPECT_GE(sizes.inflate_one_call, 10240u);
    EXPECT_GT(sizes.inflate_with_window, 32768u + sizes.inflate_one_call / 2);
}

}  // namespace

namespace {

TEST(ZlibLimits, AnOutputLimitRefusesLargerResults) {
    Bytes input = TextData(5000);
    for (int32_t format : {KZZLIB_FORMAT_ZLIB, KZZLIB_FORMAT_RAW, KZZLIB_FORMAT_CONTAINER}) {
        Bytes packed = Compress(input, format);
        struct Case {
            uint64_t limit;
            uint64_t answer;
        };
        const Case cases[] = {{4999, 0}, {5000, 5000}, {100000, 5000}, {1, 0}};
        for (const Case& c : cases) {
            auto* decoder = new KZZLIB_DECODER();
            decoder->SetOutputLimit(c.limit);
            void* buffer = nullptr;
            uint64_t size = 0;
            EXPECT_EQ(decoder->InflateBuffer(&buffer, &size, packed.data(), packed.size(), format, 0), c.answer)
                << format << " limit " << c.limit;
            EXPECT_EQ(size, c.answer);
            if (c.answer) {
                EXPECT_EQ(Bytes(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size), input);
            } else {
                EXPECT_EQ(buffer, nullptr);
            }
            KZHeap_Free(buffer);
            delete decoder;
        }
    }
}


TEST(Zlib, EmptyStreamsInflateToNothing) {
    const Bytes streams[] = {
        {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01},                    // one empty fixed block
        {0x78, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01},  // one empty stored block
        Compress(Bytes{}, KZZLIB_FORMAT_ZLIB),
    };
    for (const Bytes& stream : streams) {
        void* buffer = nullptr;
        uint64_t size = 99;
        EXPECT_TRUE(KZZlib_InflateBuffer(&buffer, &size, stream.data(), stream.size(), nullptr, 0));
        EXPECT_EQ(size, 0u);
        KZHeap_Free(buffer);
        Bytes out;
        EXPECT_TRUE(Inflate(stream, KZZLIB_FORMAT_ZLIB, true, &out));
        EXPECT_TRUE(out.empty());
    }
    // A cut stream still fails.
    Bytes cut = {0x78, 0x9C, 0x03};
    void* buffer = nullptr;
    uint64_t size = 0;
    EXPECT_FALSE(KZZlib_InflateBuffer(&buffer, &size, cut.data(), cut.size(), nullptr, 0));
    EXPECT_EQ(buffer, nullptr);
}

Bytes Joined(const Bytes& a, const Bytes& b) {
    Bytes joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
}

TEST(Zlib, EveryMemberOfAGzipFileIsDecoded) {
    Bytes first = TextData(3000), second = RandomData(2000, 3);
    Bytes members = Joined(Compress(first, KZZLIB_FORMAT_GZIP), Compress(second, KZZLIB_FORMAT_GZIP));
    Bytes both = Joined(first, second);
    for (bool through_stream : {false, true}) {
        Bytes out;
        EXPECT_TRUE(Inflate(members, KZZLIB_FORMAT_GZIP, through_stream, &out));
        EXPECT_EQ(out, both) << through_stream;
        out.clear();
        EXPECT_TRUE(Inflate(members, KZZLIB_FORMAT_DETECT, through_stream, &out));
        EXPECT_EQ(out, both) << through_stream;
    }
    // zlib reading the gzip wrapper itself (window bits 31 and 47).
    for (int32_t bits : {31, 47}) {
        void* buffer = nullptr;
        uint64_t size = 0;
        EXPECT_TRUE(KZZlib_InflateBuffer(&buffer, &size, members.data(), members.size(), nullptr, bits)) << bits;
        EXPECT_EQ(Bytes(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size), both) << bits;
        KZHeap_Free(buffer);
    }
    // Open and Read through a plain stream.
    BYTE_STREAM source(members);
    auto* decoder = new KZZLIB_DECODER();
    ASSERT_TRUE(decoder->Open(&source, KZZLIB_FORMAT_GZIP, 0, UINT64_MAX));
    Bytes out(both.size() + 10);
    EXPECT_EQ(decoder->Read(out.data(), out.size()), both.size());
    EXPECT_EQ(decoder->Finish(), both.size());
    out.resize(both.size());
    EXPECT_EQ(out, both);
    delete decoder;
}

TEST(Zlib, DataAfterTheLastGzipMemberIsRefused) {
    Bytes member = Compress(TextData(3000), KZZLIB_FORMAT_GZIP);
    const Bytes tails[] = {{'x', 'y', 'z'}, Bytes(8, 0), {0x1F, 0x8B, 0x08}};
    for (const Bytes& tail : tails) {
        Bytes with_tail = Joined(member, tail);
        for (bool through_stream : {false, true}) {
            Bytes out;
            EXPECT_FALSE(Inflate(with_tail, KZZLIB_FORMAT_GZIP, through_stream, &out)) << tail.size();
            EXPECT_TRUE(out.empty());
        }
        void* buffer = nullptr;
        uint64_t size = 0;
        EXPECT_FALSE(KZZlib_InflateBuffer(&buffer, &size, with_tail.data(), with_tail.size(), nullptr, 31));
        EXPECT_EQ(buffer, nullptr);
    }
}

TEST(Zlib, AContainerWhoseStatedSizesDoNotFitItsDataIsRefused) {
    Bytes input = TextData(5000);
    Bytes packed = Compress(input, KZZLIB_FORMAT_CONTAINER);
    uint32_t total = BigEndian(&packed[8]);
    ASSERT_EQ(total, packed.size());
    auto with_total = [&](uint32_t stated, size_t extra_bytes) {
        Bytes changed = packed;
        for (int i = 0; i < 4; ++i) changed[8 + i] = static_cast<uint8_t>(stated >> (24 - 8 * i));
        changed.insert(changed.end(), extra_bytes, 0);
        return changed;
    };
    // Stated beyond the bytes there are; stated beyond the stream with bytes
    // after it; stated short of the stream.
    const Bytes broken[] = {with_total(total + 10, 0), with_total(total + 10, 10), with_total(total - 3, 0)};
    for (const Bytes& container : broken) {
        for (bool through_stream : {false, true}) {
            Bytes out;
            EXPECT_FALSE(Inflate(container, KZZLIB_FORMAT_CONTAINER, through_stream, &out));
            EXPECT_TRUE(out.empty());
        }
        // Into a caller's buffer of the stated size, from memory and from a stream.
        Bytes out(input.size());
        void* buffer = out.data();
        uint64_t size = out.size();
        auto* decoder = new KZZLIB_DECODER();
        EXPECT_EQ(decoder->InflateBuffer(&buffer, &size, container.data(), container.size(),
                                         KZZLIB_FORMAT_CONTAINER, 0), 0u);
        BYTE_STREAM source(container);
        buffer = out.data();
        size = out.size();
        EXPECT_EQ(decoder->DecompressStream(&buffer, &size, &source, KZZLIB_FORMAT_CONTAINER, 0, UINT64_MAX), 0u);
        // Open and Read: refused at the start or at the end, never a success.
        bool opened = decoder->OpenMemory(container.data(), container.size(), KZZLIB_FORMAT_CONTAINER, 0);
        if (opened) decoder->Read(out.data(), out.size());
        EXPECT_EQ(decoder->Finish(), 0u);
        delete decoder;
    }
    Bytes out;
    EXPECT_TRUE(Inflate(packed, KZZLIB_FORMAT_CONTAINER, true, &out));
    EXPECT_EQ(out, input);
}

}  // namespace
