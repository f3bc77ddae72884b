#include "kzlibrary/file/kzstream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

using ::testing::ElementsAre;
using kzfile_testing::LOGGING_DEVICE;

class FileHandle : public ::testing::Test {
protected:
    void SetUp() override {
        KZRESULT result;
        ASSERT_EQ(*module_.RegisterDevice(&result, &device_), KZRESULT_SUCCESS);
        device_.files["f.bin"] = std::string(50, 'x');
    }
    void OpenForReading(int32_t write_access = KZFILE_NO_WRITE) {
        KZRESULT result;
        ASSERT_EQ(*module_.OpenSimple(&result, &handle_, "DEV:f.bin", KZFILE_READ, write_access, KZFILE_NO_CREATE),
                  KZRESULT_SUCCESS);
    }

    KZFILE module_;
    LOGGING_DEVICE device_{"DEV:"};
    KZFILEHANDLE handle_;
};

TEST_F(FileHandle, ReadsAreCutAtTheSize) {
    OpenForReading();
    char buffer[100];
    handle_.SetPosition(40);
    EXPECT_EQ(handle_.Read(buffer, 100), 10u);
    EXPECT_EQ(handle_.GetPosition(), 50u);
    EXPECT_EQ(handle_.Read(buffer, 100), 0u);
    handle_.SetPosition(70);
    EXPECT_EQ(handle_.Read(buffer, 1), 0u);
    EXPECT_EQ(handle_.GetPosition(), 70u);
}

TEST_F(FileHandle, PeekKeepsThePosition) {
    device_.files["f.bin"] = "abcdef";
    OpenForReading();
    handle_.SetPosition(2);
    char buffer[3];
    EXPECT_EQ(handle_.Peek(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "cde");
    EXPECT_EQ(handle_.GetPosition(), 2u);
}

TEST_F(FileHandle, RefusedTransfersChangeNothing) {
    OpenForReading(KZFILE_NO_WRITE);
    handle_.SetPosition(7);
    KZRESULT result;
    EXPECT_EQ(*handle_.WriteAt(&result, "abc", 60, 3), KZRESULT_INVALID_MODE);
    EXPECT_EQ(handle_.last_result, KZRESULT_INVALID_MODE);
    EXPECT_EQ(handle_.platform_error, 0u);
    EXPECT_EQ(handle_.Write("abc", 3), 0u);
    EXPECT_EQ(handle_.GetPosition(), 7u);
    EXPECT_EQ(handle_.GetSize(), 50u);
    EXPECT_EQ(device_.files["f.bin"], std::string(50, 'x'));

    KZFILEHANDLE write_only;
    ASSERT_EQ(*module_.OpenSimple(&result, &write_only, "DEV:f.bin", KZFILE_NO_READ, KZFILE_WRITE,
                                  KZFILE_NO_CREATE),
              KZRESULT_SUCCESS);
    char buffer[4];
    EXPECT_EQ(*write_only.ReadAt(&result, buffer, 0, 4), KZRESULT_INVALID_MODE);
    EXPECT_EQ(write_only.Read(buffer, 4), 0u);
    // Writes grow the size to the furthest extent.
    write_only.SetPosition(60);
    EXPECT_EQ(write_only.Write("end", 3), 3u);
    EXPECT_EQ(write_only.GetSize(), 63u);
    EXPECT_EQ(write_only.GetPosition(), 63u);
}

TEST_F(FileHandle, AClosedHandleAnswersWithoutADevice) {
    KZRESULT result;
    char buffer[4];
    EXPECT_EQ(*handle_.ReadAt(&result, buffer, 0, 4), KZRESULT_NOT_INITIALIZED);
    EXPECT_EQ(handle_.Write("x", 1), 0u);
    EXPECT_EQ(*handle_.Close(&result), KZRESULT_SUCCESS);
    EXPECT_EQ(handle_.GetDeviceNameHash(), 0u);
}

TEST_F(FileHandle, CloseRenamesTheTemporaryFileOntoTheFinalOne) {
    device_.files["save.bin"] = "previous";
    KZRESULT result;
    ASSERT_EQ(*module_.OpenSimple(&result, &handle_, "DEV:save.bin", KZFILE_NO_READ, KZFILE_WRITE,
                                  KZFILE_CREATE_NEW_ALWAYS),
              KZRESULT_SUCCESS);
    EXPECT_EQ(handle_.GetDeviceNameHash(), KZStringCrcConst("DEV:"));
    handle_.Write("next", 4);
    device_.log.clear();
    EXPECT_EQ(*handle_.Close(&result), KZRESULT_SUCCESS);
    EXPECT_THAT(device_.log, ElementsAre("close", "rename:save.bin.$>save.bin"));
    EXPECT_EQ(device_.files["save.bin"], "next");
    EXPECT_EQ(handle_.device, nullptr);
    EXPECT_EQ(handle_.path, nullptr);
    EXPECT_EQ(handle_.temporary_path, nullptr);
}

TEST_F(FileHandle, AFailedRenameClosesButKeepsThePreviousFile) {
    device_.files["save.bin"] = "previous";
    KZRESULT result;
    ASSERT_EQ(*module_.OpenSimple(&result, &handle_, "DEV:save.bin", KZFILE_NO_READ, KZFILE_WRITE,
                                  KZFILE_CREATE_NEW_ALWAYS),
              KZRESULT_SUCCESS);
    handle_.Write("next", 4);
    const KZRESULT refused = 0x12345678u;
    device_.rename_answer = refused;
    EXPECT_EQ(*handle_.Close(&result), refused);
    EXPECT_EQ(handle_.last_result, refused);
    EXPECT_EQ(handle_.device, nullptr);
    EXPECT_EQ(device_.files["save.bin"], "previous");
    EXPECT_EQ(device_.files["save.bin.$"], "next");
}

TEST_F(FileHandle, AFailedDeviceCloseKeepsTheHandleOpen) {
    OpenForReading();
    device_.close_answer = 0x0BADC105u;
    KZRESULT result;
    EXPECT_EQ(*handle_.Close(&result), 0x0BADC105u);
    EXPECT_EQ(handle_.device, &device_);
    EXPECT_STREQ(handle_.path, "DEV:f.bin");
    device_.close_answer = KZRESULT_SUCCESS;
    EXPECT_EQ(*handle_.Close(&result), KZRESULT_SUCCESS);
}

TEST(FileHandlePaths, TheDevicePathDropsOnlyTheDevicesOwnPrefix) {
    LOGGING_DEVICE device{"PLS:"};
    KZFILEHANDLE handle;
    char* path = static_cast<char*>(KZ_ALLOCATE(32));
    std::strcpy(path, "PLS:dir/a.bin");
    char* temporary = static_cast<char*>(KZ_ALLOCATE(32));
    std::strcpy(temporary, "PLS:dir/a.bin.$");
    handle.SetOpenState(&device, KZFILE_READ, KZFILE_WRITE, KZFILE_CREATE_NEW_ALWAYS, path, temporary);
    EXPECT_STREQ(handle.GetDevicePath(), "dir/a.bin.$");
    EXPECT_STREQ(handle.GetFinalDevicePath(), "dir/a.bin");
    char* other = static_cast<char*>(KZ_ALLOCATE(32));
    std::strcpy(other, "GAME:x.bin");
    handle.SetOpenState(&device, KZFILE_READ, KZFILE_WRITE, KZFILE_NO_CREATE, other, nullptr);
    EXPECT_STREQ(handle.GetDevicePath(), "GAME:x.bin");
    EXPECT_EQ(handle.Reset(), KZRESULT_SUCCESS);
}

// --- Text writers -----------------------------------------------------------

std::vector<uint8_t> Bytes(KZMEMORYSTREAM& stream) {
    return std::vector<uint8_t>(stream.buffer, stream.buffer + stream.GetPosition());
}

class TextWriters : public ::testing::TestWithParam<int> {};

struct TextCase {
    const char* what;
    int width;  // bytes per character of the stream
    std::vector<uint32_t> utf32;
    std::vector<kzwchar> utf16;
    std::string utf8;
    uint64_t answer;
    std::vector<uint8_t> bytes;
};

uint64_t WriteText(KZMEMORYSTREAM& stream, const TextCase& c) {
    if (!c.utf32.empty()) return stream.WriteTextUtf32(c.utf32.data(), c.utf32.size());
    if (!c.utf16.empty()) return stream.WriteTextUtf16(c.utf16.data(), c.utf16.size());
    // A block of exactly the text's length, so that any read past it is caught.
    char* text = static_cast<char*>(KZ_ALLOCATE(c.utf8.size()));
    std::memcpy(text, c.utf8.data(), c.utf8.size());
    uint64_t answer = stream.WriteTextUtf8(text, c.utf8.size());
    KZHeap_Free(text);
    return answer;
}

TEST(StreamText, ConversionsBetweenWidths) {
    const TextCase cases[] = {
        {"utf32 astral to 2-byte", 2, {0x1F600}, {}, "", 2, {0x3D, 0xD8, 0x00, 0xDE}},
        {"utf32 astral to 1-byte", 1, {0x1F600}, {}, "", 4, {0xF0, 0x9F, 0x98, 0x80}},
        {"utf32 astral to 4-byte", 4, {0x1F600}, {}, "", 1, {0x00, 0xF6, 0x01, 0x00}},
        {"utf32 beyond unicode to 1-byte", 1, {0x7FFFFFFF}, {}, "", 6, {0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}},
        {"utf32 ascii to 1-byte", 1, {'o', 'k'}, {}, "", 2, {'o', 'k'}},
        {"utf16 pair to 4-byte", 4, {}, {0xD83D, 0xDE00}, "", 1, {0x00, 0xF6, 0x01, 0x00}},
        {"utf16 lone high to 4-byte", 4, {}, {0xD83D}, "", 1, {0x3D, 0xD8, 0x00, 0x00}},
        {"utf16 lone low then high to 4-byte", 4, {}, {0xDE00, 0xD83D, 'a'}, "", 3,
         {0x00, 0xDE, 0, 0, 0x3D, 0xD8, 0, 0, 'a', 0, 0, 0}},
        {"utf16 pair to 1-byte", 1, {}, {0xD83D, 0xDE00}, "", 4, {0xF0, 0x9F, 0x98, 0x80}},
        {"utf16 lone high to 1-byte", 1, {}, {0xD83D}, "", 3, {0xED, 0xA0, 0xBD}},
        {"utf16 to 2-byte", 2, {}, {0x00E9, 'x'}, "", 2, {0xE9, 0x00, 'x', 0x00}},
        {"utf8 two-byte to 2-byte", 2, {}, {}, "\xC3\xA9", 1, {0xE9, 0x00}},
        {"utf8 four-byte to 2-byte", 2, {}, {}, "\xF0\x9F\x98\x80", 2, {0x3D, 0xD8, 0x00, 0xDE}},
        {"utf8 joined surrogates to 4-byte", 4, {}, {}, "\xED\xA0\xBD\xED\xB8\x80", 1, {0x00, 0xF6, 0x01, 0x00}},
        {"utf8 to 1-byte as it is", 1, {}, {}, "\xC3\xA9z", 3, {0xC3, 0xA9, 'z'}},
        {"utf8 cut short at the end", 2, {}, {}, "a\xE2\x82", 2, {'a', 0, 0x00, 0x20}},
    };
    for (const TextCase& c : cases) {
        KZMEMORYSTREAM stream;
        ASSERT_TRUE(stream.AttachNew(nullptr, c.width == 4 ? 2 : c.width - 1)) << c.what;
        EXPECT_EQ(WriteText(stream, c), c.answer) << c.what;
        EXPECT_EQ(Bytes(stream), c.bytes) << c.what;
    }
}

TEST(StreamText, LongTextIsWrittenInFullThroughChunks) {
    KZMEMORYSTREAM stream;
    ASSERT_TRUE(stream.AttachNew(nullptr, 1));
    std::vector<uint32_t> text(1000, 0x1F600);
    text[999] = 'z';
    EXPECT_EQ(stream.WriteTextUtf32(text.data(), text.size()), 1999u);
    std::vector<uint8_t> expected;
    for (int i = 0; i < 999; ++i) expected.insert(expected.end(), {0x3D, 0xD8, 0x00, 0xDE});
    expected.insert(expected.end(), {'z', 0});
    EXPECT_EQ(Bytes(stream), expected);
}

// --- Memory streams ---------------------------------------------------------

TEST(MemoryStream, ACallerBufferNeverGrows) {
    unsigned char memory[16];
    KZMEMORYSTREAM stream;
    stream.Attach(memory, sizeof memory, 0, false, false, 1, false);
    EXPECT_EQ(stream.Write("0123456789abcdef", 16), 16u);
    EXPECT_EQ(stream.Write("g", 1), 0u);
    EXPECT_EQ(stream.GetPosition(), 16u);
    stream.SetPosition(10);
    EXPECT_EQ(stream.Write("XYZ_overflow", 12), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(memory), 16), "0123456789XYZ_ov");
    EXPECT_TRUE(stream.SetPosition(40));
    EXPECT_EQ(stream.GetPosition(), 16u);
    EXPECT_FALSE(stream.Reserve(32, true, 0, 0));
}

TEST(MemoryStream, AnOwnedBufferGrowsInPowersOfTwo) {
    KZMEMORYSTREAM stream;
    ASSERT_TRUE(stream.AttachNew(nullptr, 0));
    std::vector<char> data(100, 'a');
    EXPECT_EQ(stream.Write(data.data(), 100), 100u);
    EXPECT_EQ(stream.GetSize(), 100u);
    EXPECT_EQ(stream.GetCapacity(), 128u);
    EXPECT_EQ(stream.Write(data.data(), 28), 28u);
    EXPECT_EQ(stream.GetSize(), 128u);
    EXPECT_EQ(stream.GetCapacity(), 128u);
    EXPECT_EQ(stream.Write(nullptr, 3), 3u) << "null data writes zeros";
    EXPECT_EQ(stream.GetSize(), 131u);
    EXPECT_EQ(stream.buffer[130], 0);
    EXPECT_EQ(stream.buffer[99], 'a');
    // Positions beyond the end grow the stream.
    EXPECT_TRUE(stream.SetPosition(300));
    EXPECT_EQ(stream.GetPosition(), 300u);
    EXPECT_GE(stream.GetSize(), 300u);
}

TEST(MemoryStream, ReadingAndReadOnly) {
    char text[] = "hello";
    KZMEMORYSTREAM stream;
    stream.Attach(text, 5, 1, false, true, 1, false);
    char buffer[8] = {};
    EXPECT_EQ(stream.Peek(buffer, 8), 4u);
    EXPECT_EQ(stream.GetPosition(), 1u);
    EXPECT_EQ(stream.Read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "el");
    EXPECT_EQ(stream.Read(nullptr, 1), 1u);
    EXPECT_EQ(stream.Write("x", 1), 0u);
    EXPECT_FALSE(stream.SetCharacterSize(2));
    EXPECT_STREQ(text, "hello");
}

TEST(MemoryStream, TheTerminatorFollowsTheWrittenText) {
    KZMEMORYSTREAM stream;
    ASSERT_TRUE(stream.AttachNew(nullptr, 1));
    char* block = static_cast<char*>(KZ_ALLOCATE(8));
    std::memset(block, 'q', 8);
    stream.Attach(block, 8, 0, true, false, 2, true);
    EXPECT_EQ(stream.terminator_length, 2);
    EXPECT_EQ(stream.Write("ab", 2), 2u);
    EXPECT_EQ(block[2], 0);
    EXPECT_EQ(block[3], 0);
    EXPECT_EQ(block[4], 'q');
    const kzwchar more[] = {'c', 'd', 'e'};
    EXPECT_EQ(stream.WriteTextUtf16(more, 3), 3u);
    EXPECT_EQ(stream.GetPosition(), 8u);
    ASSERT_GE(stream.GetSize(), 10u);
    EXPECT_EQ(stream.buffer[8], 0);
    EXPECT_EQ(stream.buffer[9], 0);
    stream.SetEnd(2);
    EXPECT_EQ(stream.buffer[2], 0);
    EXPECT_EQ(stream.buffer[3], 0);
}

TEST(MemoryStream, CharacterSizeChangesKeepTheText) {
    KZMEMORYSTREAM owned;
    ASSERT_TRUE(owned.AttachNew(nullptr, 0));
    owned.Write("abc", 3);
    ASSERT_TRUE(owned.SetCharacterSize(2));
    EXPECT_EQ(owned.GetCharacterSizeCode(), 1);
    EXPECT_EQ(owned.GetPosition(), 6u);
    EXPECT_THAT(Bytes(owned), ElementsAre('a', 0, 'b', 0, 'c', 0));
    ASSERT_TRUE(owned.SetCharacterSize(4));
    EXPECT_EQ(owned.GetPosition(), 12u);
    ASSERT_TRUE(owned.SetCharacterSize(1));
    EXPECT_THAT(Bytes(owned), ElementsAre('a', 'b', 'c'));
    EXPECT_TRUE(owned.SetCharacterSize(1));

    const kzwchar wide[] = {0x00E9, 'x'};
    KZMEMORYSTREAM narrowing;
    ASSERT_TRUE(narrowing.AttachNew(nullptr, 1));
    narrowing.WriteTextUtf16(wide, 2);
    ASSERT_TRUE(narrowing.SetCharacterSize(1));
    EXPECT_THAT(Bytes(narrowing), ElementsAre(0xC3, 0xA9, 'x'));

    // A caller's buffer is converted in place.
    unsigned char memory[8] = {'h', 'i', 0, 0, 0, 0, 0, 0};
    KZMEMORYSTREAM in_place;
    in_place.Attach(memory, sizeof memory, 2, false, false, 1, false);
    ASSERT_TRUE(in_place.SetCharacterSize(2));
    EXPECT_EQ(in_place.GetPosition(), 4u);
    EXPECT_THAT(std::vector<uint8_t>(memory, memory + 4), ElementsAre('h', 0, 'i', 0));
    // An empty stream only changes its width.
    KZMEMORYSTREAM empty;
    ASSERT_TRUE(empty.SetCharacterSize(4));
    EXPECT_EQ(empty.GetCharacterSizeCode(), 2);
}

}  // namespace

namespace {

TEST(MemoryStreamHeap, AnOwnedBlockGrowsOnItsOwnHeap) {
    alignas(64) static unsigned char region[64 * 1024];
    KZHEAP heap;
    heap.ConstructNamed(0, nullptr, 0, u"stream test");
    ASSERT_EQ(heap.AddMemory(region, sizeof region, KZ_FILE_HASH, __LINE__, 0), 1);
    void* block = heap.Allocate(16, 0, 0, KZ_FILE_HASH, __LINE__);
    ASSERT_NE(block, nullptr);
    KZMEMORYSTREAM stream;
    stream.Attach(block, 16, 0, true, false, 1, false);
    std::vector<char> data(5000, 'g');
    EXPECT_EQ(stream.Write(data.data(), data.size()), data.size());
    EXPECT_EQ(KZHeap_FromBlock(stream.buffer), &heap);
    EXPECT_EQ(stream.buffer[4999], 'g');
    stream.Attach(nullptr, 0, 0, true, false, 1, false);
    EXPECT_EQ(heap.GetUsedBlockCount(), 0u);
}

}  // namespace
