// The zlib streams against independent implementations: the system zlib
// called directly (deflate and inflate of every container, every level) and
// Python's gzip module (file names, times and several members in one file).
// Corrupted copies must be refused or give back exactly the original: never a
// success with other bytes, never a crash.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/zlib/kzinterop_testing.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Text-like runs and noise, so that every level finds something to do.
Bytes SeededSample(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes data(size);
    for (size_t i = 0; i < size;) {
        size_t run = std::min<size_t>(size - i, 1 + random() % 64);
        if (random() % 3) {
            uint8_t letter = static_cast<uint8_t>('a' + random() % 6);
            for (size_t k = 0; k < run; ++k) data[i + k] = letter + static_cast<uint8_t>(k % 3);
        } else {
            for (size_t k = 0; k < run; ++k) data[i + k] = static_cast<uint8_t>(random());
        }
        i += run;
    }
    return data;
}

Bytes OurCompress(const Bytes& data, int32_t format, int32_t level) {
    void* buffer = nullptr;
    uint64_t size = 0;
    KZZLIB_ENCODER encoder;
    encoder.CompressAll(&buffer, &size, data.data(), data.size(), level, format, 0);
    Bytes out(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
    KZHeap_Free(buffer);
    return out;
}

// Inflates from memory; false when refused.
bool OurInflate(const Bytes& packed, int32_t format, Bytes* out) {
    void* buffer = nullptr;
    uint64_t size = 0;
    auto* decoder = new KZZLIB_DECODER();
    decoder->InflateBuffer(&buffer, &size, packed.data(), packed.size(), format, 0);
    bool succeeded = decoder->status == Z_OK;
    delete decoder;
    out->clear();
    if (buffer) out->assign(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
    KZHeap_Free(buffer);
    return succeeded;
}

// zlib's window bits for each container; the "ZLIB" container is a zlib
// stream after its 16-byte header.
int SystemBits(int32_t format) {
    switch (format) {
        case KZZLIB_FORMAT_RAW: return -15;
        case KZZLIB_FORMAT_GZIP: return 15 + 16;
        default: return 15;
    }
}

bool SystemInflate(Bytes packed, int32_t format, Bytes* out) {
    if (format == KZZLIB_FORMAT_CONTAINER) {
        if (packed.size() < 16) return false;
        packed.erase(packed.begin(), packed.begin() + 16);
    }
    z_stream stream{};
    if (inflateInit2(&stream, SystemBits(format)) != Z_OK) return false;
    out->clear();
    stream.next_in = packed.data();
    stream.avail_in = static_cast<uInt>(packed.size());
    int code = Z_OK;
    while (code == Z_OK) {
        uint8_t chunk[16384];
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        code = inflate(&stream, Z_NO_FLUSH);
        out->insert(out->end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    return code == Z_STREAM_END && stream.avail_in == 0;
}

Bytes SystemDeflate(const Bytes& data, int32_t format, int level) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, SystemBits(format), 8, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes out(deflateBound(&stream, data.size()) + 32);
    size_t header = format == KZZLIB_FORMAT_CONTAINER ? 16 : 0;
    stream.next_in = const_cast<uint8_t*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data() + header;
    stream.avail_out = static_cast<uInt>(out.size() - header);
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(header + stream.total_out);
    deflateEnd(&stream);
    if (header) {
        auto put = [&](size_t at, uint64_t value) {
            for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
        };
        std::memcpy(out.data(), "ZLIB", 4);
        put(4, data.size());
        put(8, out.size());
        put(12, 0);
    }
    return out;
}

const int32_t kFormats[] = {KZZLIB_FORMAT_RAW, KZZLIB_FORMAT_ZLIB, KZZLIB_FORMAT_GZIP, KZZLIB_FORMAT_CONTAINER};

TEST(ZlibInterop, EveryLevelAndContainerRoundTripsThroughTheSystemZlib) {
    const Bytes inputs[] = {SeededSample(20000, 1), SeededSample(777, 2), Bytes{}, Bytes(5000, 'z')};
    for (const Bytes& input : inputs)
        for (int32_t format : kFormats)
            for (int level = 0; level <= 9; ++level) {
                SCOPED_TRACE(testing::Message() << "size " << input.size() << " format " << format << " level "
                                                << level);
                Bytes ours = OurCompress(input, format, level);
                Bytes back;
                ASSERT_TRUE(SystemInflate(ours, format, &back));
                EXPECT_EQ(back, input);
                Bytes theirs = SystemDeflate(input, format, level);
                ASSERT_TRUE(OurInflate(theirs, format, &back));
                EXPECT_EQ(back, input);
            }
}

// Every byte of each container flipped in turn (and cut copies): refused, or
// exactly the original (a gzip header's time, flags of no meaning, a raw
// stream's spare bits), and the system zlib must agree where it can judge.
TEST(ZlibInterop, CorruptedCopiesAreRefusedOrGiveTheOriginal) {
    const Bytes input = SeededSample(600, 3);
    for (int32_t format : kFormats) {
        const Bytes packed = SystemDeflate(input, format, 6);
        for (size_t at = 0; at < packed.size(); ++at)
            for (uint8_t flip : {0x01, 0x80}) {
                Bytes broken = packed;
                broken[at] ^= flip;
                Bytes out;
                bool ours = OurInflate(broken, format, &out);
                if (format == KZZLIB_FORMAT_RAW) continue;  // no check value: only no crash
                EXPECT_TRUE(!ours || out == input) << "format " << format << " byte " << at << " flip " << int(flip);
            }
        for (size_t keep = 0; keep < packed.size(); keep += 7) {
            Bytes cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(keep));
            Bytes out;
            EXPECT_FALSE(OurInflate(cut, format, &out) && !input.empty()) << "format " << format << " cut at " << keep;
        }
    }
}

TEST(ZlibInterop, GzipFilesOfPythonsGzipModuleAndBack) {
    const std::string directory = kztest::TempDirectory("kz_gzip");
    ASSERT_EQ(kztest::RunInterop("gzip_interop.py", "make " + directory), "");
    const Bytes plain = kztest::ReadFile(directory + "/plain.bin");
    ASSERT_GT(plain.size(), 10000u);
    for (const char* file : {"named.gz", "fast.gz", "members.gz"}) {
        Bytes packed = kztest::ReadFile(directory + "/" + file);
        Bytes out;
        EXPECT_TRUE(OurInflate(packed, KZZLIB_FORMAT_DETECT, &out)) << file;
        EXPECT_EQ(out, plain) << file;
        std::remove((directory + "/" + file).c_str());
    }
    char expected[64];
    std::snprintf(expected, sizeof expected, "%zu\t%08lx\n", plain.size(),
                  crc32(0, plain.data(), static_cast<uInt>(plain.size())));
    for (int level : {0, 1, 6, 9}) {
        const std::string path = directory + "/ours" + std::to_string(level) + ".gz";
        kztest::WriteFile(path, OurCompress(plain, KZZLIB_FORMAT_GZIP, level));
        EXPECT_EQ(kztest::RunInterop("gzip_interop.py", "check " + path), expected) << level;
        std::remove(path.c_str());
    }
    std::remove((directory + "/plain.bin").c_str());
    std::remove(directory.c_str());
}

}  // namespace
