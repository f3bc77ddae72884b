// Test helpers of the section reader: package files in a temporary host
// folder, section data and its compressed forms.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/file/kzhostfiledevice.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace kzsection_testing {

using Bytes = std::vector<unsigned char>;

// Sixteen letters at random: deflate halves it, so large sections span many
// halves of the double buffer.
inline Bytes SectionData(size_t size, uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes data(size);
    for (unsigned char& b : data) b = static_cast<unsigned char>('a' + generator() % 16);
    return data;
}

inline Bytes ZlibStream(const Bytes& data) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    Bytes packed(length);
    EXPECT_EQ(compress2(packed.data(), &length, data.data(), static_cast<uLong>(data.size()), 6), Z_OK);
    packed.resize(length);
    return packed;
}

// The engine's "ZLIB" container as the encoder writes it.
inline Bytes ContainerStream(const Bytes& data) {
    KZZLIB_ENCODER encoder;
    void* block = nullptr;
    uint64_t capacity = 0;
    uint64_t length =
        encoder.CompressAll(&block, &capacity, data.data(), data.size(), -1, KZZLIB_FORMAT_CONTAINER, 0);
    EXPECT_GT(length, 16u);
    Bytes packed(static_cast<unsigned char*>(block), static_cast<unsigned char*>(block) + length);
    KZHeap_Free(block);
    return packed;
}

enum class PACKING { ZLIB, CONTAINER };

inline Bytes Pack(PACKING packing, const Bytes& data) {
    return packing == PACKING::ZLIB ? ZlibStream(data) : ContainerStream(data);
}

// A package file on "GAME:" over a fresh host folder: the section sits behind
// a few bytes of other data and is followed by more.
class PackageFolder : public ::testing::Test {
protected:
    static constexpr uint64_t kSectionAt = 37;

    void SetUp() override {
        KZRESULT result;
        ASSERT_EQ(*game_.Init(&result, KZStringCrcConst("GAME:"), folder_.path.c_str(), false), KZRESULT_SUCCESS);
        ASSERT_EQ(*module_.RegisterDevice(&result, &game_), KZRESULT_SUCCESS);
    }

    // Writes the file (section at kSectionAt, other data behind it unless the
    // trailer is left out) and opens it for reading.
    void OpenPackage(KZFILEHANDLE* handle, const Bytes& section, const char* name = "pack.bin",
                     bool trailer = true) {
        std::string bytes(kSectionAt, 'h');
        bytes.append(section.begin(), section.end());
        if (trailer) bytes.append(29, 't');
        folder_.Put(name, bytes);
        KZRESULT result;
        std::string path = std::string("GAME:") + name;
        ASSERT_EQ(*module_.OpenSimple(&result, handle, path.c_str(), KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
                  KZRESULT_SUCCESS);
    }

    kzfile_testing::TEMP_FOLDER folder_;
    KZFILE module_;
    KZWIN32FILEDEVICE game_;
};

// A destination of the given size followed by guard bytes that must never change.
struct GUARDED_BLOCK {
    static constexpr size_t kGuard = 64;
    static constexpr unsigned char kFill = 0xEE;

    explicit GUARDED_BLOCK(size_t size) : bytes(size + kGuard, kFill), size(size) {}
    unsigned char* data() { return bytes.data(); }
    Bytes Contents() const { return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)); }
    bool GuardIntact() const {
        for (size_t i = size; i < bytes.size(); ++i) {
            if (bytes[i] != kFill) return false;
        }
        return true;
    }
    bool Untouched(size_t from, size_t length) const {
        for (size_t i = from; i < from + length; ++i) {
            if (bytes[i] != kFill) return false;
        }
        return true;
    }

    Bytes bytes;
    size_t size;
};

}  // namespace kzsection_testing
