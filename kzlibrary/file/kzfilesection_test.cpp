#include "kzlibrary/file/kzfilesection.h"

#include <gtest/gtest.h>

#include <thread>

#include "kzlibrary/file/kzfilethread.h"
#include "kzlibrary/file/kzsection_testing.h"

namespace {

using kzsection_testing::Bytes;
using kzsection_testing::GUARDED_BLOCK;
using kzsection_testing::Pack;
using kzsection_testing::PackageFolder;
using kzsection_testing::PACKING;
using kzsection_testing::SectionData;

const char* PackingName(PACKING packing) { return packing == PACKING::ZLIB ? "zlib" : "ZLIB container"; }

// A chunk table image: the count, then the chunks.
class CHUNK_TABLE {
public:
    struct ENTRY {
        int32_t level;
        uint64_t size;
        uint64_t offset;
    };
    explicit CHUNK_TABLE(std::initializer_list<ENTRY> entries) : words_(2 + 2 * entries.size()) {
        Header()->count = static_cast<int32_t>(entries.size());
        auto* chunk = const_cast<KZFILE_CHUNK*>(Header()->GetChunks());
        for (const ENTRY& entry : entries) {
            *chunk++ = KZFILE_CHUNK{entry.size << 10 | static_cast<uint64_t>(entry.level), entry.offset};
        }
    }
    const KZFILE_CHUNK_TABLE* Get() const { return reinterpret_cast<const KZFILE_CHUNK_TABLE*>(words_.data()); }
    const KZFILE_CHUNK& operator[](int i) const { return Get()->GetChunks()[i]; }
    int Count() const { return Get()->count; }

private:
    KZFILE_CHUNK_TABLE* Header() { return reinterpret_cast<KZFILE_CHUNK_TABLE*>(words_.data()); }
    std::vector<uint64_t> words_;
};

// Logs every read of the section reader on an in-memory device.
class READ_LOG_DEVICE : public kzfile_testing::LOGGING_DEVICE {
public:
    READ_LOG_DEVICE() : LOGGING_DEVICE("MEM:") {}
    KZRESULT* ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position,
                     uint64_t count) override {
        reads.push_back({position, count});
        return LOGGING_DEVICE::ReadAt(out, handle, buffer, position, count);
    }
    std::vector<std::pair<uint64_t, uint64_t>> reads;
};

class SectionReader : public PackageFolder {
protected:
    static constexpr uint64_t kWork = KZFILE_COMPRESSED_WORK_MINIMUM;

    KZRESULT ReadCompressed(KZFILEHANDLE* handle, GUARDED_BLOCK* block, uint64_t stored, uint64_t work_size = kWork) {
        Bytes work(work_size);
        KZRESULT result = 0;
        File_ReadCompressed(&result, handle, block->data(), kSectionAt, stored, block->size, work.data(),
                            work.size());
        return result;
    }

    // A file on the logging device, opened for reading.
    void OpenOnMemory(KZFILEHANDLE* handle, const Bytes& section) {
        KZRESULT result;
        if (!module_.IsDeviceRegistered(memory_.GetNameHash())) {
            ASSERT_EQ(*module_.RegisterDevice(&result, &memory_), KZRESULT_SUCCESS);
        }
        std::string bytes(kSectionAt, 'h');
        bytes.append(section.begin(), section.end());
        memory_.files["pack.bin"] = bytes;
        ASSERT_EQ(*module_.OpenSimple(&result, handle, "MEM:pack.bin", KZFILE_READ, KZFILE_NO_WRITE,
                                      KZFILE_NO_CREATE),
                  KZRESULT_SUCCESS);
        memory_.reads.clear();
    }

    READ_LOG_DEVICE memory_;
};

// --- Whole sections -------------------------------------------------------------

TEST_F(SectionReader, EqualSizesWithoutChunksAreOneRead) {
    Bytes data = SectionData(3000, 11);
    KZFILEHANDLE handle;
    OpenOnMemory(&handle, data);
    GUARDED_BLOCK block(data.size());
    EXPECT_TRUE(File_ReadSection(&handle, block.data(), kSectionAt, data.size(), data.size(), nullptr, 0, nullptr,
                                 nullptr, 0));
    EXPECT_EQ(block.Contents(), data);
    ASSERT_EQ(memory_.reads.size(), 1u);
    EXPECT_EQ(memory_.reads[0], std::make_pair(kSectionAt, uint64_t{3000}));
}

TEST_F(SectionReader, CompressedSectionsInflateToExactlyTheirSize) {
    struct CASE {
        size_t size;
        uint64_t work;
    };
    // Sizes from nothing to many halves; work memory at the least and larger.
    const CASE cases[] = {{0, kWork}, {1000, kWork}, {600000, kWork}, {600000, 1 << 20}, {70000, 200001}};
    for (PACKING packing : {PACKING::ZLIB, PACKING::CONTAINER}) {
        for (const CASE& c : cases) {
            SCOPED_TRACE(std::string(PackingName(packing)) + " size " + std::to_string(c.size) + " work " +
                         std::to_string(c.work));
            Bytes data = SectionData(c.size, static_cast<uint32_t>(c.size));
            Bytes packed = Pack(packing, data);
            KZFILEHANDLE handle;
            OpenPackage(&handle, packed);
            GUARDED_BLOCK block(data.size());
            EXPECT_EQ(ReadCompressed(&handle, &block, packed.size(), c.work), KZRESULT_SUCCESS);
            EXPECT_EQ(block.Contents(), data);
            EXPECT_TRUE(block.GuardIntact());
            Bytes work(c.work);
            GUARDED_BLOCK again(data.size());
            EXPECT_TRUE(File_ReadSection(&handle, again.data(), kSectionAt, packed.size(), data.size(), work.data(),
                                         work.size(), nullptr, nullptr, 0));
            EXPECT_EQ(again.Contents(), data);
        }
    }
}

TEST_F(SectionReader, WholeCompressedSectionsNeedTheLeastWorkMemory) {
    Bytes data = SectionData(5000, 12);
    Bytes packed = Pack(PACKING::ZLIB, data);
    KZFILEHANDLE handle;
    OpenPackage(&handle, packed);
    GUARDED_BLOCK block(data.size());
    EXPECT_EQ(KZFILE_COMPRESSED_WORK_MINIMUM, 0x22180u);
    EXPECT_EQ(ReadCompressed(&handle, &block, packed.size(), 139647), KZRESULT_OUT_OF_MEMORY);
    EXPECT_EQ(handle.last_result, KZRESULT_OUT_OF_MEMORY);
    EXPECT_EQ(handle.platform_error, 0u);
    EXPECT_TRUE(block.Untouched(0, data.size()));
    Bytes work(139647);
    EXPECT_FALSE(File_ReadSection(&handle, block.data(), kSectionAt, packed.size(), data.size(), work.data(),
                                  work.size(), nullptr, nullptr, 0));
    EXPECT_EQ(ReadCompressed(&handle, &block, packed.size(), 139648), KZRESULT_SUCCESS);
}

TEST_F(SectionReader, BrokenCompressedSectionsFailWithAClearWord) {
    Bytes data = SectionData(200000, 13);
    Bytes zlib = Pack(PACKING::ZLIB, data);
    Bytes container = Pack(PACKING::CONTAINER, data);
    Bytes corrupt = zlib;
    std::fill(corrupt.begin() + 1000, corrupt.begin() + 1100, 0xFF);
    Bytes not_packed = SectionData(zlib.size(), 14);
    Bytes header_only(container.begin(), container.begin() + 16);
    struct CASE {
        const char* name;
        const Bytes* section;
        uint64_t stored;       // 0: the section's length
        uint64_t unpacked;
        uint64_t file_length;  // 0: the whole section is in the file
        KZRESULT word;
    };
    const CASE cases[] = {
        // Not compressed at all: never handed out as the section's contents.
        {"not a compressed stream", &not_packed, 0, data.size(), 0, KZRESULT_FAILURE_TO_DECOMPRESS},
        {"container header alone", &header_only, 0, data.size(), 0, KZRESULT_FAILURE_TO_DECOMPRESS},
        {"corrupt deflate data", &corrupt, 0, data.size(), 0, KZRESULT_FAILURE_TO_DECOMPRESS},
        {"stored size cut short", &zlib, zlib.size() / 2, data.size(), 0, KZRESULT_FAILURE_TO_DECOMPRESS},
        {"container cut short", &container, container.size() - 40, data.size(), 0, KZRESULT_FAILURE_TO_DECOMPRESS},
        {"file ends inside the section", &zlib, 0, data.size(), zlib.size() / 3, KZRESULT_HOST_READ_FAILED},
        {"inflates to more than the block", &zlib, 0, data.size() - 1, 0, KZRESULT_BUFFER_OVERFLOW},
        {"inflates to less than the block", &container, 0, data.size() + 1, 0, KZRESULT_FAILURE_TO_DECOMPRESS},
        // More stored bytes than the block holds are not read into it as they are.
        {"stored bytes larger than the block", &not_packed, 0, not_packed.size() - 10, 0,
         KZRESULT_FAILURE_TO_DECOMPRESS},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        uint64_t stored = c.stored ? c.stored : c.section->size();
        Bytes in_file = *c.section;
        if (c.file_length) in_file.resize(c.file_length);
        KZFILEHANDLE handle;
        // A cut section is the end of its file.
        OpenPackage(&handle, in_file, "pack.bin", c.file_length == 0);
        GUARDED_BLOCK block(c.unpacked);
        EXPECT_EQ(ReadCompressed(&handle, &block, stored), c.word);
        EXPECT_EQ(handle.last_result, c.word);
        EXPECT_TRUE(block.GuardIntact());
        Bytes work(kWork);
        EXPECT_FALSE(File_ReadSection(&handle, block.data(), kSectionAt, stored, c.unpacked, work.data(),
                                      work.size(), nullptr, nullptr, 0));
        // The double buffer is free again: a good section reads after a bad one.
        GUARDED_BLOCK good(data.size());
        KZFILEHANDLE good_handle;
        OpenPackage(&good_handle, zlib, "good.bin");
        EXPECT_EQ(ReadCompressed(&good_handle, &good, zlib.size()), KZRESULT_SUCCESS);
        EXPECT_EQ(good.Contents(), data);
    }
}

TEST_F(SectionReader, AHandleWithoutReadAccessIsRefused) {
    Bytes data = SectionData(3000, 15);
    Bytes packed = Pack(PACKING::ZLIB, data);
    KZFILEHANDLE handle;
    OpenPackage(&handle, packed);
    handle.read_access = KZFILE_NO_READ;
    GUARDED_BLOCK block(data.size());
    EXPECT_EQ(ReadCompressed(&handle, &block, packed.size()), KZRESULT_INVALID_MODE);
    EXPECT_EQ(handle.last_result, KZRESULT_INVALID_MODE);
    EXPECT_TRUE(block.Untouched(0, data.size()));
    CHUNK_TABLE plain({{0, 3000, 0}});
    handle.last_result = KZRESULT_SUCCESS;
    EXPECT_FALSE(File_ReadChunks(&handle, block.data(), kSectionAt, data.size(), plain.Get(), nullptr, 0));
    EXPECT_EQ(handle.last_result, KZRESULT_INVALID_MODE);
    Bytes work(KZFILE_CHUNKED_WORK_MINIMUM);
    handle.last_result = KZRESULT_SUCCESS;
    EXPECT_FALSE(File_ReadCompressedChunks(&handle, block.data(), kSectionAt, packed.size(), data.size(),
                                           work.data(), work.size(), plain.Get(), nullptr, 0));
    EXPECT_EQ(handle.last_result, KZRESULT_INVALID_MODE);
}

// Sections read from two threads at once share the process's double buffer
// one read at a time.
TEST_F(SectionReader, ReadsFromTwoThreadsDoNotMix) {
    Bytes first = SectionData(300000, 16);
    Bytes second = SectionData(250000, 17);
    Bytes first_packed = Pack(PACKING::ZLIB, first);
    Bytes second_packed = Pack(PACKING::CONTAINER, second);
    KZFILEHANDLE first_handle;
    KZFILEHANDLE second_handle;
    OpenPackage(&first_handle, first_packed, "first.bin");
    OpenPackage(&second_handle, second_packed, "second.bin");
    auto reader = [](KZFILEHANDLE* handle, const Bytes* packed, const Bytes* expected, int* good) {
        Bytes work(kWork);
        for (int round = 0; round < 8; ++round) {
            Bytes block(expected->size());
            if (File_ReadSection(handle, block.data(), kSectionAt, packed->size(), expected->size(), work.data(),
                                 work.size(), nullptr, nullptr, 0) &&
                block == *expected) {
                ++*good;
            }
        }
    };
    int first_good = 0;
    int second_good = 0;
    std::thread other(reader, &second_handle, &second_packed, &second, &second_good);
    reader(&first_handle, &first_packed, &first, &first_good);
    other.join();
    EXPECT_EQ(first_good, 8);
    EXPECT_EQ(second_good, 8);
}

// --- Chunked sections -------------------------------------------------------------

// Levels 0, 3, 31 and 4 in one table; which of them a minimum level reads.
TEST_F(SectionReader, UncompressedChunksReadOnlyTheWantedLevels) {
    CHUNK_TABLE chunks({{0, 100, 0}, {3, 200, 100}, {31, 50, 300}, {4, 150, 350}});
    Bytes data = SectionData(500, 18);
    struct CASE {
        int32_t minimum_level;
        std::vector<int> read;
    };
    const CASE cases[] = {
        {-1, {0, 1, 2, 3}}, {0, {0, 1, 2, 3}}, {3, {1, 2, 3}}, {4, {2, 3}},
        {5, {2}},           {31, {2}},         {32, {2}},      {1000, {2}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE("minimum level " + std::to_string(c.minimum_level));
        KZFILEHANDLE handle;
        OpenOnMemory(&handle, data);
        GUARDED_BLOCK block(data.size());
        Bytes work(KZFILE_CHUNKED_WORK_MINIMUM);
        ASSERT_TRUE(File_ReadSection(&handle, block.data(), kSectionAt, data.size(), data.size(), work.data(),
                                     work.size(), chunks.Get(), nullptr, c.minimum_level));
        ASSERT_EQ(memory_.reads.size(), c.read.size());
        size_t next_read = 0;
        for (int i = 0; i < chunks.Count(); ++i) {
            uint64_t offset = chunks[i].offset;
            uint64_t size = chunks[i].GetSize();
            bool wanted = next_read < c.read.size() && c.read[next_read] == i;
            if (wanted) {
                // Skipped chunks still move the file position on.
                EXPECT_EQ(memory_.reads[next_read++], std::make_pair(kSectionAt + offset, size));
                EXPECT_TRUE(std::equal(data.begin() + offset, data.begin() + offset + size, block.data() + offset));
            } else {
                EXPECT_TRUE(block.Untouched(offset, size)) << "chunk " << i;
            }
        }
        EXPECT_TRUE(block.GuardIntact());
    }
}

TEST_F(SectionReader, UncompressedChunksLandAtTheirRelocatedPlaces) {
    // Chunk 1 is moved in front of chunk 0; chunk 2 follows its entry's shift.
    CHUNK_TABLE chunks({{0, 100, 0}, {0, 60, 100}, {0, 40, 160}});
    const KZFILE_RELOCATION relocations[] = {{0, 60}, {100, 0}, {150, 300}};
    Bytes data = SectionData(200, 19);
    KZFILEHANDLE handle;
    OpenOnMemory(&handle, data);
    GUARDED_BLOCK block(400);
    ASSERT_TRUE(File_ReadChunks(&handle, block.data(), kSectionAt, block.size, chunks.Get(), relocations, 0));
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 100, block.data() + 60));
    EXPECT_TRUE(std::equal(data.begin() + 100, data.begin() + 160, block.data()));
    EXPECT_TRUE(std::equal(data.begin() + 160, data.end(), block.data() + 310));
    EXPECT_TRUE(block.Untouched(160, 150));
    EXPECT_TRUE(block.Untouched(350, 50));
}

TEST_F(SectionReader, ChunksOutsideTheBlockAreRefused) {
    Bytes data = SectionData(300, 20);
    struct CASE {
        const char* name;
        KZFILE_RELOCATION relocation;
    };
    const CASE cases[] = {
        {"past the end", {0, 250}},
        // Before the first entry's source: the distance wraps below the block.
        {"before the first entry", {10, 0}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        CHUNK_TABLE chunks({{0, 100, 0}, {0, 200, 100}});
        const KZFILE_RELOCATION relocations[] = {c.relocation, {100, 100}};
        KZFILEHANDLE handle;
        OpenPackage(&handle, data);
        GUARDED_BLOCK block(300);
        EXPECT_FALSE(File_ReadChunks(&handle, block.data(), kSectionAt, block.size, chunks.Get(), relocations, 0));
        EXPECT_EQ(handle.last_result, KZRESULT_BUFFER_OVERFLOW);
        EXPECT_TRUE(block.GuardIntact());

        Bytes packed = Pack(PACKING::ZLIB, data);
        KZFILEHANDLE packed_handle;
        OpenPackage(&packed_handle, packed, "packed.bin");
        Bytes work(KZFILE_CHUNKED_WORK_MINIMUM);
        EXPECT_FALSE(File_ReadCompressedChunks(&packed_handle, block.data(), kSectionAt, packed.size(), block.size,
                                               work.data(), work.size(), chunks.Get(), relocations, 0));
        EXPECT_EQ(packed_handle.last_result, KZRESULT_BUFFER_OVERFLOW);
        EXPECT_TRUE(block.GuardIntact());
    }
}

// Five chunks over 25,000 bytes: levels 0, 2, 2, 0, 5.
class CompressedChunks : public SectionReader {
protected:
    CHUNK_TABLE chunks_{{0, 5000, 0}, {2, 7000, 5000}, {2, 3000, 12000}, {0, 4000, 15000}, {5, 6000, 19000}};
    Bytes data_ = SectionData(25000, 21);

    bool Read(PACKING packing, GUARDED_BLOCK* block, int32_t minimum_level, const KZFILE_RELOCATION* relocations,
              const CHUNK_TABLE& chunks, uint64_t work_size = KZFILE_CHUNKED_WORK_MINIMUM) {
        Bytes packed = Pack(packing, data_);
        KZFILEHANDLE handle;
        OpenPackage(&handle, packed);
        Bytes work(work_size);
        return File_ReadSection(&handle, block->data(), kSectionAt, packed.size(), block->size, work.data(),
                                work.size(), chunks.Get(), relocations, minimum_level);
    }
    bool Holds(const GUARDED_BLOCK& block, size_t at, size_t from, size_t length) const {
        return std::equal(data_.begin() + from, data_.begin() + from + length, block.bytes.begin() + at);
    }
};

TEST_F(CompressedChunks, OnlyTheWantedLevelsArrive) {
    struct CASE {
        int32_t minimum_level;
        std::vector<int> wanted;
    };
    const CASE cases[] = {{0, {0, 1, 2, 3, 4}}, {2, {1, 2, 4}}, {3, {4}}, {6, {}}};
    for (PACKING packing : {PACKING::ZLIB, PACKING::CONTAINER}) {
        for (const CASE& c : cases) {
            SCOPED_TRACE(std::string(PackingName(packing)) + " minimum level " + std::to_string(c.minimum_level));
            GUARDED_BLOCK block(data_.size());
            ASSERT_TRUE(Read(packing, &block, c.minimum_level, nullptr, chunks_));
            for (int i = 0; i < chunks_.Count(); ++i) {
                size_t offset = chunks_[i].offset;
                size_t size = chunks_[i].GetSize();
                bool wanted = std::find(c.wanted.begin(), c.wanted.end(), i) != c.wanted.end();
                EXPECT_EQ(wanted ? Holds(block, offset, offset, size) : block.Untouched(offset, size), true)
                    << "chunk " << i;
            }
            EXPECT_TRUE(block.GuardIntact());
        }
    }
}

TEST_F(CompressedChunks, AMinimumLevelAbove31MeansLevel31) {
    CHUNK_TABLE chunks({{31, 10000, 0}, {30, 15000, 10000}});
    for (int32_t level : {31, 32, 1 << 30}) {
        SCOPED_TRACE(level);
        GUARDED_BLOCK block(data_.size());
        ASSERT_TRUE(Read(PACKING::ZLIB, &block, level, nullptr, chunks));
        EXPECT_TRUE(Holds(block, 0, 0, 10000));
        EXPECT_TRUE(block.Untouched(10000, 15000));
    }
}

// Chunk 1 and 2 follow each other in the data: one run from chunk 1's place,
// whatever the entry of chunk 2 says. With a gap in the offsets chunk 2 starts
// a new run at its own place.
TEST_F(CompressedChunks, ContiguousWantedChunksAreOneRun) {
    const KZFILE_RELOCATION relocations[] = {{0, 0}, {5000, 100}, {12000, 26000}, {15000, 15000}, {19000, 19000}};
    GUARDED_BLOCK block(35000);
    ASSERT_TRUE(Read(PACKING::ZLIB, &block, 2, relocations, chunks_));
    EXPECT_TRUE(Holds(block, 100, 5000, 10000));
    EXPECT_TRUE(block.Untouched(26000, 3000));
    EXPECT_TRUE(Holds(block, 19000, 19000, 6000));

    // The same data with chunk 2 said to start 1 byte later: not contiguous.
    CHUNK_TABLE gapped({{0, 5000, 0}, {2, 7000, 5000}, {2, 3000, 12001}, {0, 4000, 15001}, {5, 5999, 19001}});
    const KZFILE_RELOCATION gapped_relocations[] = {
        {0, 0}, {5000, 100}, {12001, 30000}, {15001, 15000}, {19001, 19001}};
    GUARDED_BLOCK apart(40000);
    ASSERT_TRUE(Read(PACKING::ZLIB, &apart, 2, gapped_relocations, gapped));
    EXPECT_TRUE(Holds(apart, 100, 5000, 7000));
    EXPECT_TRUE(apart.Untouched(7100, 19001 - 7100));
    EXPECT_TRUE(Holds(apart, 19001, 19000, 5999));
    EXPECT_TRUE(Holds(apart, 30000, 12000, 3000));
}

TEST_F(CompressedChunks, TheLeastWorkMemoryAndBadSectionsFail) {
    GUARDED_BLOCK block(data_.size());
    EXPECT_EQ(KZFILE_CHUNKED_WORK_MINIMUM, 44040u);
    EXPECT_FALSE(Read(PACKING::ZLIB, &block, 0, nullptr, chunks_, 44039));
    EXPECT_TRUE(block.Untouched(0, data_.size()));
    EXPECT_TRUE(Read(PACKING::ZLIB, &block, 0, nullptr, chunks_, 44040));

    Bytes packed = Pack(PACKING::ZLIB, data_);
    Bytes not_packed = SectionData(packed.size(), 22);
    struct CASE {
        const char* name;
        const Bytes* section;
        uint64_t stored;
        uint64_t chunk_bytes;  // the table's total size
    };
    const CASE cases[] = {
        {"not a compressed stream", &not_packed, not_packed.size(), 25000},
        {"stored below 16 bytes", &packed, 15, 25000},
        {"stored size cut short", &packed, packed.size() / 2, 25000},
        // The stream ends before the table's last chunk.
        {"table longer than the data", &packed, packed.size(), 26000},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        CHUNK_TABLE chunks({{0, 10000, 0}, {1, c.chunk_bytes - 10000, 10000}});
        KZFILEHANDLE handle;
        OpenPackage(&handle, *c.section);
        Bytes work(KZFILE_CHUNKED_WORK_MINIMUM);
        GUARDED_BLOCK target(c.chunk_bytes);
        EXPECT_FALSE(File_ReadCompressedChunks(&handle, target.data(), kSectionAt, c.stored, target.size,
                                               work.data(), work.size(), chunks.Get(), nullptr, 0));
        EXPECT_TRUE(target.GuardIntact());
    }
}

// Data beyond the table's last chunk is not wanted: the read stops there.
TEST_F(CompressedChunks, DataBeyondTheLastChunkIsLeftUnread) {
    CHUNK_TABLE chunks({{0, 4000, 0}, {0, 6000, 4000}});
    GUARDED_BLOCK block(10000);
    ASSERT_TRUE(Read(PACKING::CONTAINER, &block, 0, nullptr, chunks));
    EXPECT_TRUE(Holds(block, 0, 0, 10000));
    EXPECT_TRUE(block.GuardIntact());
}

}  // namespace
