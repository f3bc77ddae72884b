#include "kzlibrary/zip/kzziparchive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/file/kzfiledevice.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/system/kzsystem.h"
#include "kzlibrary/time/kztime.h"
#include "kzlibrary/zlib/kzinterop_testing.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint16_t Get16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t Get32(const Bytes& b, size_t at) { return Get16(b, at) | static_cast<uint32_t>(Get16(b, at + 2)) << 16; }
uint64_t Get64(const Bytes& b, size_t at) { return Get32(b, at) | static_cast<uint64_t>(Get32(b, at + 4)) << 32; }

Bytes WriteArchive(KZZIPARCHIVE& archive, uint32_t flags, KZRESULT expected = KZRESULT_SUCCESS) {
    KZMEMORYSTREAM stream;
    EXPECT_TRUE(stream.AttachNew(nullptr, 0));
    KZRESULT result = 0;
    archive.Write(&result, &stream, flags);
    EXPECT_EQ(result, expected);
    return Bytes(stream.buffer, stream.buffer + stream.size);
}

KZRESULT ReadArchive(KZZIPARCHIVE& archive, const Bytes& bytes, uint32_t flags = 0) {
    KZMEMORYSTREAM stream;
    stream.Attach(const_cast<uint8_t*>(bytes.data()), bytes.size(), 0, false, true, 1, false);
    KZRESULT result = 0;
    archive.Read(&result, &stream, flags);
    return result;
}

Bytes Compressible(size_t size) {
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>("the quick brown fox "[i % 20]);
    return data;
}

Bytes Incompressible(size_t size) {
    Bytes data(size);
    uint32_t state = 12345;
    for (auto& byte : data) {
        state = state * 1103515245 + 12345;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return data;
}

void AddCopy(KZZIPARCHIVE& archive, const char* name, const Bytes& data) {
    KZZIPENTRY* entry = archive.AddEntry(name, false);
    ASSERT_NE(entry, nullptr);
    void* copy = KZ_ALLOCATE(data.size() + 1);
    if (!data.empty()) std::memcpy(copy, data.data(), data.size());
    entry->SetUncompressedData(copy, data.size(), true);
}

std::string EntryText(KZZIPENTRY* entry) {
    auto* data = static_cast<const char*>(entry->GetData(0));
    return data ? std::string(data, entry->uncompressed_size) : std::string("<encoded>");
}

TEST(KZZipArchiveTest, EmptyArchiveIsTheBareEndRecord) {
    KZZIPARCHIVE archive;
    Bytes bytes = WriteArchive(archive, 0);
    Bytes expected(22, 0);
    expected[0] = 0x50, expected[1] = 0x4B, expected[2] = 0x05, expected[3] = 0x06;
    EXPECT_EQ(bytes, expected);

    ASSERT_TRUE(archive.SetComment("hi"));
    bytes = WriteArchive(archive, 0);
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(Get16(bytes, 20), 2);
    EXPECT_EQ(bytes[22], 'h');

    KZZIPARCHIVE back;
    ASSERT_EQ(ReadArchive(back, bytes), KZRESULT_SUCCESS);
    EXPECT_EQ(back.entry_count, 0);
    EXPECT_STREQ(back.comment, "hi");
}

TEST(KZZipArchiveTest, Utf8FlagFollowsBytesAbove126) {
    struct Case {
        const char* name;
        const char* comment;
        uint16_t local_flags;
        uint16_t central_flags;
    };
    const Case cases[] = {
        {"plain.txt", nullptr, 0, 0},
        {"tilde~.txt", nullptr, 0, 0},  // 126 is still plain
        {"del\x7F.txt", nullptr, 0x0800, 0x0800},
        {"caf\xC3\xA9.txt", nullptr, 0x0800, 0x0800},
        {"plain.txt", "d\xC3\xA9j\xC3\xA0", 0, 0x0800},  // a comment only marks the central header
    };
    for (const Case& c : cases) {
        KZZIPARCHIVE archive;
        AddCopy(archive, c.name, Compressible(10));
        if (c.comment) {
            archive.entries[0]->comment = static_cast<char*>(KZ_ALLOCATE(std::strlen(c.comment) + 1));
            std::strcpy(archive.entries[0]->comment, c.comment);
        }
        Bytes bytes = WriteArchive(archive, 0);
        size_t central = 30 + std::strlen(c.name) + 10;
        ASSERT_EQ(Get32(bytes, central), 0x02014B50u);
        EXPECT_EQ(Get16(bytes, 6), c.local_flags) << c.name;
        EXPECT_EQ(Get16(bytes, central + 8), c.central_flags) << c.name;

        KZZIPARCHIVE back;
        ASSERT_EQ(ReadArchive(back, bytes), KZRESULT_SUCCESS);
        ASSERT_EQ(back.entry_count, 1);
        EXPECT_STREQ(back.entries[0]->name, c.name);
        if (c.comment) {
            EXPECT_STREQ(back.entries[0]->comment, c.comment);
        }
    }
}

TEST(KZZipArchiveTest, Zip64FieldsStartAtTheFirstSizeThatDoesNotFit) {
    struct Case {
        int32_t method;
        uint64_t uncompressed;
        uint64_t compressed;
        uint64_t offset;
        uint32_t local_extra;    // extra field length in the local header
        uint32_t central_extra;  // and in the central header
        uint16_t version;        // local version needed
        uint16_t central_version;
    };
    const Case cases[] = {
        {0, 0xFFFFFFFE, 0xFFFFFFFE, 0, 0, 0, 10, 10},
        {0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 20, 20, 45, 45},
        {8, 0x100000000, 0x10000, 0, 12, 12, 45, 45},
        {8, 0x10000, 0xFFFFFFFF, 0, 12, 12, 45, 45},
        {8, 1000, 500, 0xFFFFFFFF, 0, 12, 20, 45},  // only the central header holds offsets
        {14, 0xFFFFFFFF, 0x1000, 0, 12, 12, 63, 63},
        {14, 1000, 500, 0, 0, 0, 63, 63},
    };
    for (const Case& c : cases) {
        KZZIPARCHIVE archive;
        KZZIPENTRY* entry = archive.AddEntry("big", false);
        ASSERT_NE(entry, nullptr);
        entry->method = c.method;
        entry->uncompressed_size = c.uncompressed;
        entry->compressed_size = c.compressed;
        entry->local_header_offset = c.offset;
        uint8_t header[KZZIP_MAX_HEADER_SIZE];
        Bytes local(header, header + entry->BuildLocalHeader(header));
        Bytes central(header, header + entry->BuildCentralHeader(header));
        SCOPED_TRACE(testing::Message() << c.uncompressed << "/" << c.compressed << "/" << c.offset);
        ASSERT_EQ(local.size(), 30u + c.local_extra);
        ASSERT_EQ(central.size(), 46u + c.central_extra);
        EXPECT_EQ(Get16(local, 28), c.local_extra);
        EXPECT_EQ(Get16(central, 30), c.central_extra);
        EXPECT_EQ(Get16(local, 4), c.version);
        EXPECT_EQ(Get16(central, 6), c.central_version);
        EXPECT_EQ(Get32(local, 18), std::min<uint64_t>(c.compressed, 0xFFFFFFFF));
        EXPECT_EQ(Get32(local, 22), std::min<uint64_t>(c.uncompressed, 0xFFFFFFFF));
        EXPECT_EQ(Get32(central, 42), std::min<uint64_t>(c.offset, 0xFFFFFFFF));
        // The values that overflowed, in the order uncompressed, compressed, offset.
        std::vector<uint64_t> wanted;
        for (uint64_t v : {c.uncompressed, c.compressed, c.offset}) {
            if (v >= 0xFFFFFFFF) wanted.push_back(v);
        }
        if (c.central_extra) {
            EXPECT_EQ(Get16(central, 46), 1);
            for (size_t i = 0; i < wanted.size(); ++i) EXPECT_EQ(Get64(central, 50 + 8 * i), wanted[i]);
        }
        if (c.local_extra) {
            EXPECT_EQ(Get16(local, 30), 1);
            EXPECT_EQ(Get64(local, 34), wanted[0]);
        }
    }
}

TEST(KZZipArchiveTest, Zip64EndRecordsFromTheEntryCount) {
    for (int32_t count : {65534, 65535}) {
        KZZIPARCHIVE archive;
        for (int32_t i = 0; i < count; ++i) ASSERT_NE(archive.AddEntry(nullptr, false), nullptr);
        Bytes bytes = WriteArchive(archive, 0);
        size_t end = bytes.size() - 22;
        ASSERT_EQ(Get32(bytes, end), 0x06054B50u);
        uint64_t directory = uint64_t{30} * count;
        uint64_t directory_size = uint64_t{46} * count;
        EXPECT_EQ(Get16(bytes, end + 8), std::min(count, 0xFFFF));
        EXPECT_EQ(Get32(bytes, end + 16), directory);
        if (count == 65534) {
            EXPECT_EQ(bytes.size(), directory + directory_size + 22);
        } else {
            ASSERT_EQ(bytes.size(), directory + directory_size + 56 + 20 + 22);
            size_t record = directory + directory_size;
            EXPECT_EQ(Get32(bytes, record), 0x06064B50u);
            EXPECT_EQ(Get64(bytes, record + 4), 44u);
            EXPECT_EQ(Get16(bytes, record + 14), 45);
            EXPECT_EQ(Get64(bytes, record + 24), 65535u);
            EXPECT_EQ(Get64(bytes, record + 32), 65535u);
            EXPECT_EQ(Get64(bytes, record + 40), directory_size);
            EXPECT_EQ(Get64(bytes, record + 48), directory);
            EXPECT_EQ(Get32(bytes, record + 56), 0x07064B50u);
            EXPECT_EQ(Get64(bytes, record + 64), record);
            EXPECT_EQ(Get32(bytes, record + 72), 1u);
        }
        KZZIPARCHIVE back;
        ASSERT_EQ(ReadArchive(back, bytes), KZRESULT_SUCCESS);
        EXPECT_EQ(back.entry_count, count);
    }
}

TEST(KZZipArchiveTest, MethodAndVersionNeededAsWritten) {
    struct Case {
        const char* what;
        Bytes data;
        uint32_t flags;
        uint16_t method;
        uint16_t version;
    };
    const Case cases[] = {
        {"stored", Compressible(100), 0, 0, 10},
        {"stored, size 0", {}, 0, 0, 20},
        {"deflate of incompressible data stays stored", Incompressible(300), 8 | 0x900, 0, 10},
        {"deflate", Compressible(5000), 8 | 0xFF00, 8, 20},
        {"lzma", Compressible(5000), 14 | 0x500 | 0x00800000, 14, 63},
        {"lzma with a dictionary code", Compressible(5000), 14 | (3u << 16), 14, 63},
        {"already compressed kept", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         8 | 0x02000000, 0, 10},
        {"verified deflate", Compressible(5000), 8 | 0x600 | 0x20000000, 8, 20},
        {"level 0 deflate is not smaller", Compressible(5000), 8, 0, 10},
    };
    for (const Case& c : cases) {
        KZZIPARCHIVE archive;
        AddCopy(archive, "entry", c.data);
        Bytes bytes = WriteArchive(archive, c.flags);
        EXPECT_EQ(Get16(bytes, 8), c.method) << c.what;
        EXPECT_EQ(Get16(bytes, 4), c.version) << c.what;
        size_t central = 30 + 5 + Get32(bytes, 18);
        ASSERT_EQ(Get32(bytes, central), 0x02014B50u) << c.what;
        EXPECT_EQ(Get16(bytes, central + 6), c.version) << c.what;

        KZZIPARCHIVE back;
        ASSERT_EQ(ReadArchive(back, bytes), KZRESULT_SUCCESS) << c.what;
        ASSERT_EQ(back.entry_count, 1);
        KZZIPENTRY* entry = back.entries[0];
        EXPECT_EQ(entry->method, 0) << c.what;  // decoded while reading
        ASSERT_EQ(entry->uncompressed_size, c.data.size());
        ASSERT_NE(entry->GetData(0), nullptr) << c.what;
        if (!c.data.empty()) {
            EXPECT_EQ(std::memcmp(entry->GetData(0), c.data.data(), c.data.size()), 0) << c.what;
        }
    }
}

TEST(KZZipArchiveTest, NoDecodeKeepsEntriesEncodedUntilAsked) {
    KZZIPARCHIVE archive;
    AddCopy(archive, "a.txt", Compressible(3000));
    AddCopy(archive, "b.txt", Compressible(4000));
    Bytes bytes = WriteArchive(archive, 14);
    KZZIPARCHIVE back;
    ASSERT_EQ(ReadArchive(back, bytes, 0x04000000), KZRESULT_SUCCESS);
    ASSERT_EQ(back.entry_count, 2);
    EXPECT_EQ(back.entries[0]->method, 14);
    EXPECT_EQ(back.entries[0]->GetData(0x04000000), nullptr);
    KZRESULT result = 0;
    EXPECT_EQ(*back.DecodeAll(&result, 0), KZRESULT_SUCCESS);
    Bytes second = Compressible(4000);
    EXPECT_EQ(EntryText(back.entries[1]), std::string(second.begin(), second.end()));
    EXPECT_EQ(static_cast<char*>(back.entries[1]->data)[4000], 0);  // decoded blocks are terminated
}

TEST(KZZipArchiveTest, FlippedStoredByteFailsTheChecksumUnlessSkipped) {
    KZZIPARCHIVE archive;
    AddCopy(archive, "data", Compressible(64));
    Bytes bytes = WriteArchive(archive, 0);
    bytes[30 + 4 + 10] ^= 0x01;
    KZZIPARCHIVE back;
    EXPECT_EQ(ReadArchive(back, bytes), KZRESULT_BAD_CHECKSUM);
    EXPECT_EQ(back.entry_count, 0);
    EXPECT_EQ(ReadArchive(back, bytes, 0x10000000), KZRESULT_SUCCESS);
    ASSERT_EQ(back.entry_count, 1);
    EXPECT_EQ(static_cast<uint8_t*>(back.entries[0]->data)[10], Compressible(64)[10] ^ 0x01);

    // A compressed entry whose stated CRC-32 is wrong fails after decoding too.
    KZZIPARCHIVE packed;
    AddCopy(packed, "data", Compressible(4000));
    Bytes deflated = WriteArchive(packed, 8 | 0xFF00);
    deflated[14] ^= 0x80;
    EXPECT_EQ(ReadArchive(back, deflated), KZRESULT_BAD_CHECKSUM);
}

// The archive of the reader tests: two entries, one with a comment.
Bytes SmallArchive(uint32_t flags = 0) {
    KZZIPARCHIVE archive;
    AddCopy(archive, "first.txt", Compressible(200));
    AddCopy(archive, "second.txt", Compressible(300));
    archive.entries[1]->comment = static_cast<char*>(KZ_ALLOCATE(8));
    std::strcpy(archive.entries[1]->comment, "note");
    archive.entries[1]->external_attributes = 0x81A40000;
    archive.SetComment("archive");
    return WriteArchive(archive, flags);
}

TEST(KZZipArchiveTest, ReaderAnswersForBrokenInput) {
    Bytes good = SmallArchive();
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> patch;
        KZRESULT expected;
    };
    const Case cases[] = {
        {"encrypted", 6, {0x01, 0x00}, KZRESULT_ENCRYPTION_NOT_SUPPORTED},
        {"strong encryption", 6, {0x40, 0x00}, KZRESULT_ENCRYPTION_NOT_SUPPORTED},
        {"masked header", 6, {0x00, 0x20}, KZRESULT_ENCRYPTION_NOT_SUPPORTED},
        {"patch data", 6, {0x20, 0x00}, KZRESULT_PATCH_DATA_NOT_SUPPORTED},
        {"data descriptor", 6, {0x08, 0x00}, KZRESULT_ZIP_DATA_DESCRIPTOR},
        {"unknown method", 8, {0x0C, 0x00}, KZRESULT_UNSUPPORTED_COMPRESSION_METHOD},
        {"unknown record", 0, {'P', 'K', 9, 9}, KZRESULT_CORRUPT_ZIP_FILE},
        {"stored sizes disagree", 22, {0xC7, 0x00}, KZRESULT_CORRUPT_ZIP_FILE},
        {"stored size past the end", 18, {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F}, KZRESULT_READ_ERROR},
        {"zip64 size without its field", 18, {0xFF, 0xFF, 0xFF, 0xFF}, KZRESULT_CORRUPT_ZIP_FILE},
        {"name past the end", 26, {0xFF, 0xFF}, KZRESULT_READ_ERROR},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        std::copy(c.patch.begin(), c.patch.end(), bytes.begin() + c.at);
        KZZIPARCHIVE back;
        EXPECT_EQ(ReadArchive(back, bytes), c.expected) << c.what;
        EXPECT_EQ(back.entry_count, 0) << c.what;
    }
    KZZIPARCHIVE back;
    EXPECT_EQ(ReadArchive(back, Bytes{}), KZRESULT_NOT_A_ZIP_FILE);
    EXPECT_EQ(ReadArchive(back, Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'z', 'i', 'p'}), KZRESULT_CORRUPT_ZIP_FILE);

    // A central header pointing at no entry.
    Bytes orphan = good;
    size_t central = good.size() - 22 - 7 - (46 + 9) - (46 + 10 + 4);
    ASSERT_EQ(Get32(orphan, central), 0x02014B50u);
    orphan[central + 42] = 0x77;
    EXPECT_EQ(ReadArchive(back, orphan), KZRESULT_CORRUPT_ZIP_FILE);
    EXPECT_EQ(back.entry_count, 2);  // entries read so far stay
}

TEST(KZZipArchiveTest, DataDescriptorIsRefusedBeforeItsDataIsTaken) {
    Bytes bytes = SmallArchive();
    bytes[6] = 0x08;
    KZMEMORYSTREAM stream;
    stream.Attach(bytes.data(), bytes.size(), 0, false, true, 1, false);
    KZZIPARCHIVE archive;
    KZRESULT result = 0;
    archive.Read(&result, &stream, 0);
    EXPECT_EQ(result, 0x6741e6a9u);
    EXPECT_EQ(stream.position, 30u);
}

TEST(KZZipArchiveTest, EveryTruncationFailsCleanly) {
    Bytes good = SmallArchive(8 | 0xFF00);
    for (size_t length = 0; length < good.size(); ++length) {
        Bytes cut(good.begin(), good.begin() + length);
        KZZIPARCHIVE back;
        EXPECT_NE(ReadArchive(back, cut), KZRESULT_SUCCESS) << length;
    }
}

TEST(KZZipArchiveTest, CentralHeadersMatchTheirEntriesByOffset) {
    Bytes bytes = SmallArchive();
    // Swap the two central headers: each must still find its own entry.
    size_t first = bytes.size() - 22 - 7 - (46 + 9) - (46 + 10 + 4);
    size_t second = first + 46 + 9;
    Bytes swapped(bytes.begin(), bytes.begin() + first);
    swapped.insert(swapped.end(), bytes.begin() + second, bytes.end() - 29);
    swapped.insert(swapped.end(), bytes.begin() + first, bytes.begin() + second);
    swapped.insert(swapped.end(), bytes.end() - 29, bytes.end());
    ASSERT_EQ(swapped.size(), bytes.size());
    for (const Bytes* archive_bytes : {&bytes, &swapped}) {
        KZZIPARCHIVE back;
        ASSERT_EQ(ReadArchive(back, *archive_bytes), KZRESULT_SUCCESS);
        ASSERT_EQ(back.entry_count, 2);
        EXPECT_EQ(back.entries[0]->comment, nullptr);
        EXPECT_STREQ(back.entries[1]->comment, "note");
        EXPECT_EQ(back.entries[1]->external_attributes, 0x81A40000u);
        EXPECT_STREQ(back.comment, "archive");
    }
}

TEST(KZZipArchiveTest, CentralOffsetsFromZip64FieldsAndSkippedRecords) {
    Bytes bytes = SmallArchive();
    size_t first = bytes.size() - 22 - 7 - (46 + 9) - (46 + 10 + 4);
    ASSERT_EQ(Get32(bytes, first), 0x02014B50u);
    struct Case {
        const char* what;
        Bytes extra;
        KZRESULT expected;
    };
    const Case cases[] = {
        {"offset in the field", {0x01, 0x00, 0x08, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}, KZRESULT_SUCCESS},
        {"after another field", {0x0A, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0, 0, 0, 0, 0, 0, 0, 0},
         KZRESULT_SUCCESS},
        {"offset of no entry", {0x01, 0x00, 0x08, 0x00, 9, 0, 0, 0, 0, 0, 0, 0}, KZRESULT_CORRUPT_ZIP_FILE},
        {"field too short", {0x01, 0x00, 0x04, 0x00, 0, 0, 0, 0}, KZRESULT_CORRUPT_ZIP_FILE},
        {"field overruns the extra", {0x01, 0x00, 0x10, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}, KZRESULT_CORRUPT_ZIP_FILE},
        {"no field", {}, KZRESULT_CORRUPT_ZIP_FILE},
    };
    for (const Case& c : cases) {
        Bytes patched = bytes;
        patched[first + 30] = static_cast<uint8_t>(c.extra.size());
        for (size_t i = 0; i < 4; ++i) patched[first + 42 + i] = 0xFF;
        patched.insert(patched.begin() + first + 46 + 9, c.extra.begin(), c.extra.end());
        KZZIPARCHIVE back;
        EXPECT_EQ(ReadArchive(back, patched), c.expected) << c.what;
    }

    // Signature and extra data records before the end record are passed over.
    Bytes signed_archive = bytes;
    const Bytes records = {'P', 'K', 5, 5, 3, 0, 'a', 'b', 'c', 'P', 'K', 6, 8, 2, 0, 0, 0, 'x', 'y'};
    signed_archive.insert(signed_archive.end() - 29, records.begin(), records.end());
    KZZIPARCHIVE back;
    EXPECT_EQ(ReadArchive(back, signed_archive), KZRESULT_SUCCESS);
    EXPECT_EQ(back.entry_count, 2);
    signed_archive[signed_archive.size() - 29 - records.size() + 4] = 0xFF;  // signature longer than the input
    EXPECT_EQ(ReadArchive(back, signed_archive), KZRESULT_READ_ERROR);
}

TEST(KZZipArchiveTest, EntriesAreFoundByNameAndHash) {
    KZZIPARCHIVE archive;
    KZZIPENTRY* readme = archive.AddEntry("Docs/ReadMe.txt", false);
    ASSERT_NE(readme, nullptr);
    EXPECT_EQ(archive.AddEntry("Docs/ReadMe.txt", false), readme);
    EXPECT_EQ(archive.AddEntry("docs/readme.txt", true), readme);
    KZZIPENTRY* other = archive.AddEntry("docs/readme.txt", false);
    EXPECT_NE(other, readme);
    EXPECT_EQ(archive.entry_count, 2);
    EXPECT_EQ(archive.FindEntry("DOCS/README.TXT", true), readme);
    EXPECT_EQ(archive.FindEntry("DOCS/README.TXT", false), nullptr);
    EXPECT_EQ(archive.FindEntry("", true), nullptr);
    EXPECT_EQ(archive.FindEntry(nullptr, true), nullptr);
    EXPECT_EQ(archive.FindEntryByHash(KZString_CrcNarrow("docs/readme.txt", 0x7FFFFFFF)), other);
    EXPECT_EQ(archive.FindEntryByHash(0), nullptr);
    KZRESULT result = 0;
    EXPECT_EQ(*archive.Close(&result), KZRESULT_FILE_NOT_OPEN);
}

TEST(KZZipArchiveTest, InPlaceReadingPointsIntoTheStream) {
    Bytes bytes = SmallArchive();
    KZMEMORYSTREAM stream;
    stream.Attach(bytes.data(), bytes.size(), 0, false, true, 1, false);
    KZZIPARCHIVE back;
    KZRESULT result = 0;
    back.Read(&result, &stream, 0x08000000);
    ASSERT_EQ(result, KZRESULT_SUCCESS);
    ASSERT_EQ(back.entry_count, 2);
    EXPECT_EQ(back.entries[0]->data, bytes.data() + 30 + 9);
    EXPECT_FALSE(back.entries[0]->owns_data);
    bool owned = true;
    void* detached = back.entries[1]->DetachData(&owned, 0);
    EXPECT_FALSE(owned);
    EXPECT_NE(detached, nullptr);
    EXPECT_EQ(back.entries[1]->data, nullptr);
    Bytes rewritten = WriteArchive(back, 0);  // a detached entry is written empty
    KZZIPARCHIVE again;
    ASSERT_EQ(ReadArchive(again, rewritten), KZRESULT_SUCCESS);
    EXPECT_EQ(again.entries[1]->uncompressed_size, 0u);
}

TEST(KZZipArchiveTest, GzipMemberBecomesADeflateEntryWithoutRecompression) {
    Bytes plain = Compressible(6000);
    void* gzip = nullptr;
    uint64_t gzip_size = 0;
    KZZLIB_ENCODER encoder;
    ASSERT_NE(encoder.CompressAll(&gzip, &gzip_size, plain.data(), plain.size(), 6, KZZLIB_FORMAT_GZIP, 0), 0u);
    KZZIPARCHIVE archive;
    KZZIPENTRY* entry = archive.AddEntry("member", false);
    entry->SetUncompressedData(gzip, gzip_size, true);
    Bytes bytes = WriteArchive(archive, 0x01000000);
    EXPECT_EQ(Get16(bytes, 8), 8);
    EXPECT_EQ(Get32(bytes, 14), KZCrc32_Compute(plain.data(), plain.size()));
    EXPECT_EQ(Get32(bytes, 18), gzip_size - 18);  // the 10-byte header and 8-byte trailer are gone
    KZZIPARCHIVE back;
    ASSERT_EQ(ReadArchive(back, bytes), KZRESULT_SUCCESS);
    EXPECT_EQ(EntryText(back.entries[0]), std::string(plain.begin(), plain.end()));
}

TEST(KZZipArchiveTest, StatedSizesAreCheckedBeforeMemoryIsSetAside) {
    KZZIPARCHIVE archive;
    AddCopy(archive, "x", Compressible(4000));
    Bytes bytes = WriteArchive(archive, 8 | 0xFF00);
    // A deflate stream of this length cannot make 3 GiB.
    Bytes inflated = bytes;
    inflated[22] = 0x00, inflated[23] = 0x00, inflated[24] = 0x00, inflated[25] = 0xC0;
    KZZIPARCHIVE back;
    EXPECT_EQ(ReadArchive(back, inflated), KZRESULT_DECOMPRESSION_FAILURE);
    back.maximum_entry_size = 1000;
    EXPECT_EQ(ReadArchive(back, bytes), KZRESULT_OUT_OF_MEMORY);
}

TEST(KZZipArchiveTest, DosTimeIsLocalTime) {
    int64_t offset = 0;
    KZSystem_Get()->GetUtcOffset(&offset);
    int64_t expected = 0;
    Time_CalendarToMilliseconds(&expected, 2017, 0, 0, 12, 1, 0, 0, static_cast<int>(offset / 60000));
    EXPECT_EQ(Zip_DosTimeToEngine(0x4A21, 0x6020), expected);
    uint16_t date = 0, time = 0;
    Zip_EngineTimeToDos(expected, &date, &time);
    EXPECT_EQ(date, 0x4A21);
    EXPECT_EQ(time, 0x6020);

    // Through an archive: the written stamp reads back (to the 2 seconds DOS keeps).
    KZZIPARCHIVE archive;
    AddCopy(archive, "t", Compressible(5));
    archive.entries[0]->time = expected + 1999;
    Bytes bytes = WriteArchive(archive, 0);
    EXPECT_EQ(Get16(bytes, 10), 0x6020);
    EXPECT_EQ(Get16(bytes, 12), 0x4A21);
    KZZIPARCHIVE back;
    ASSERT_EQ(ReadArchive(back, bytes), KZRESULT_SUCCESS);
    EXPECT_EQ(back.entries[0]->time, expected);

    int64_t ancient = 0;
    Time_CalendarToMilliseconds(&ancient, 1970, 0, 0, 0, 0, 0, 0, 0);
    Zip_EngineTimeToDos(ancient, &date, &time);
    EXPECT_EQ(date, (0 << 9) | (1 << 5) | 1);  // clamped to the first DOS day
}

TEST(KZZipArchiveTest, AlreadyCompressedSignatures) {
    struct Case {
        Bytes data;
        bool expected;
    };
    const Case cases[] = {
        {{0x1F, 0x8B, 8, 0, 0, 0, 0, 0}, true},
        {{0x1F, 0x8B, 8, 0, 0, 0, 0}, false},  // fewer than 8 bytes
        {{'P', 'K', 3, 4, 0, 0, 0, 0}, true},
        {{'P', 'K', 5, 6, 0, 0, 0, 0}, false},
        {{0xFD, '7', 'z', 'X', 'Z', 0, 0, 0}, true},
        {{0xFD, '7', 'z', 'X', 'Z', 1, 0, 0}, false},
        {{'Z', 'L', 'I', 'B', 0, 0, 0, 0}, true},
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, true},
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, 0}, false},
        {{0xFF, 0x4F, 0xFF, 0x51, 0, 0, 0, 0}, true},
        {{'D', 'D', 'S', ' ', 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Zip_IsAlreadyCompressed(c.data.data(), c.data.size()), c.expected);
}

// Local and central records that disagree: one flipped bit in either.
TEST(KZZipArchiveTest, LocalAndCentralRecordsMustAgree) {
    KZZIPARCHIVE source;
    AddCopy(source, "readme.txt", Compressible(3000));
    Bytes bytes = WriteArchive(source, KZZIP_METHOD_DEFLATE | 0xFF00);
    size_t central = 0;
    for (size_t at = 0; at + 4 <= bytes.size(); ++at)
        if (Get32(bytes, at) == 0x02014B50) central = at;
    ASSERT_GT(central, 0u);
    ASSERT_EQ(Get16(bytes, 8), KZZIP_METHOD_DEFLATE);
    struct Case {
        const char* what;
        size_t at;
        uint8_t flip;
    } cases[] = {
        {"local name", 30 + 3, 'd' ^ 'l'},  // readme.txt -> realme.txt
        {"central name", central + 46 + 3, 'd' ^ 'l'},
        {"local method", 8, KZZIP_METHOD_DEFLATE ^ 9},
        {"central method", central + 10, KZZIP_METHOD_DEFLATE ^ 9},
        {"central compressed size", central + 20, 0x01},
        {"central uncompressed size", central + 24, 0x01},
        {"central name length", central + 28, 0x01},
    };
    for (const Case& c : cases) {
        Bytes broken = bytes;
        broken[c.at] ^= c.flip;
        KZZIPARCHIVE archive;
        KZRESULT result = ReadArchive(archive, broken);
        EXPECT_NE(result, KZRESULT_SUCCESS) << c.what;
        EXPECT_EQ(archive.FindEntry("readme.txt", false) != nullptr && result == KZRESULT_SUCCESS, false) << c.what;
    }
    KZZIPARCHIVE intact;
    EXPECT_EQ(ReadArchive(intact, bytes), KZRESULT_SUCCESS);
    ASSERT_NE(intact.FindEntry("readme.txt", false), nullptr);
}

// Every byte of a small archive flipped in turn: refused, or read with every
// entry's data exactly as written (a flipped time or comment changes no data).
TEST(KZZipArchiveTest, CorruptedCopiesAreRefusedOrKeepEveryEntrysData) {
    const Bytes text = Compressible(700), binary = Incompressible(90);
    for (uint32_t flags : {0u, KZZIP_METHOD_DEFLATE | 0xFF00u}) {
        KZZIPARCHIVE source;
        AddCopy(source, "a.txt", text);
        AddCopy(source, "b.bin", binary);
        source.SetComment("c");
        const Bytes bytes = WriteArchive(source, flags);
        for (size_t at = 0; at < bytes.size(); ++at) {
            Bytes broken = bytes;
            broken[at] ^= 0x04;
            KZZIPARCHIVE archive;
            if (ReadArchive(archive, broken) != KZRESULT_SUCCESS) continue;
            KZZIPENTRY* a = archive.FindEntry("a.txt", false);
            KZZIPENTRY* b = archive.FindEntry("b.bin", false);
            ASSERT_TRUE(a && b) << "flags " << flags << " byte " << at;
            EXPECT_EQ(EntryText(a), std::string(text.begin(), text.end())) << "flags " << flags << " byte " << at;
            EXPECT_EQ(EntryText(b), std::string(binary.begin(), binary.end())) << "flags " << flags << " byte " << at;
        }
    }
}

// --- An independent writer and reader ------------------------------------------------

std::string Interop(const std::string& arguments) { return kztest::RunInterop("zip_interop.py", arguments); }

std::string TempDirectory() { return kztest::TempDirectory("kz_zip"); }

Bytes ReadFile(const std::string& path) { return kztest::ReadFile(path); }

// The entries the independent writer puts into each archive.
Bytes InteropContent(const std::string& name) {
    if (name == "text.txt") {
        std::string text;
        for (int i = 0; i < 300; ++i) text += "hello zip archive ";
        return Bytes(text.begin(), text.end());
    }
    if (name == "bin.dat") {
        Bytes data(5000);
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((i * 7 + i / 13) % 251);
        return data;
    }
    return {};
}

TEST(KZZipArchiveTest, ArchivesOfAnIndependentWriterReadBack) {
    std::string directory = TempDirectory();
    ASSERT_EQ(Interop("make " + directory), "");
    for (const char* file : {"stored", "deflate", "lzma", "zip64"}) {
        Bytes bytes = ReadFile(directory + "/" + file + ".zip");
        ASSERT_FALSE(bytes.empty()) << file;
        KZZIPARCHIVE archive;
        ASSERT_EQ(ReadArchive(archive, bytes), KZRESULT_SUCCESS) << file;
        ASSERT_EQ(archive.entry_count, 3) << file;
        for (const char* name : {"text.txt", "bin.dat", "caf\xC3\xA9/empty.txt"}) {
            KZZIPENTRY* entry = archive.FindEntry(name, false);
            ASSERT_NE(entry, nullptr) << file << " " << name;
            Bytes expected = InteropContent(name);
            ASSERT_EQ(entry->uncompressed_size, expected.size()) << file << " " << name;
            if (!expected.empty()) {
                EXPECT_EQ(std::memcmp(entry->GetData(0), expected.data(), expected.size()), 0) << file << " " << name;
            }
        }
        if (std::string(file) != "zip64") {
            EXPECT_STREQ(archive.comment, "made by zipfile");
        }
        std::remove((directory + "/" + file + ".zip").c_str());
    }
    // A streamed archive: its sizes follow the data, and it is refused.
    Bytes streamed = ReadFile(directory + "/descriptor.zip");
    ASSERT_GT(streamed.size(), 30u);
    EXPECT_EQ(Get16(streamed, 6) & 0x08, 0x08);
    KZZIPARCHIVE archive;
    EXPECT_EQ(ReadArchive(archive, streamed), KZRESULT_ZIP_DATA_DESCRIPTOR);
    EXPECT_EQ(archive.entry_count, 0);
    std::remove((directory + "/descriptor.zip").c_str());
    std::remove(directory.c_str());
}

TEST(KZZipArchiveTest, OurArchivesReadInAnIndependentReader) {
    std::string directory = TempDirectory();
    Bytes text = InteropContent("text.txt");
    Bytes binary = Incompressible(3000);
    struct Case {
        const char* file;
        uint32_t flags;
        int text_method;
    };
    const Case cases[] = {{"ours_stored", 0, 0}, {"ours_deflate", 8 | 0xFF00, 8}, {"ours_lzma", 14 | 0x00800000, 14}};
    for (const Case& c : cases) {
        KZZIPARCHIVE archive;
        AddCopy(archive, "text.txt", text);
        AddCopy(archive, "random.bin", binary);
        AddCopy(archive, "caf\xC3\xA9.txt", {});
        Bytes bytes = WriteArchive(archive, c.flags);
        std::string path = directory + "/" + c.file + ".zip";
        kztest::WriteFile(path, bytes);
        char expected[512];
        std::snprintf(expected, sizeof(expected), "text.txt\t%d\t%zu\t%08x\nrandom.bin\t0\t3000\t%08x\ncaf\xC3\xA9.txt\t0\t0\t00000000\n",
                      c.text_method, text.size(), KZCrc32_Compute(text.data(), text.size()),
                      KZCrc32_Compute(binary.data(), binary.size()));
        EXPECT_EQ(Interop("check " + path), expected) << c.file;
        std::remove(path.c_str());
    }
    std::remove(directory.c_str());
}

}  // namespace
