// ZIP archives held in memory: read from a stream in one forward pass, decoded
// entry by entry (stored, deflate, LZMA), edited, and written back with ZIP64
// fields where sizes, offsets or counts need them.
#pragma once

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/core/kztypes.h"

class KZHEAPINTERFACE;
class KZSTREAM;
class KZZIPARCHIVE;

constexpr KZRESULT KZRESULT_NOT_A_ZIP_FILE = KZStringCrcConst("NOT_A_ZIP_FILE");
constexpr KZRESULT KZRESULT_CORRUPT_ZIP_FILE = KZStringCrcConst("CORRUPT_ZIP_FILE");
constexpr KZRESULT KZRESULT_ENCRYPTION_NOT_SUPPORTED = KZStringCrcConst("ENCRYPTION_NOT_SUPPORTED");
constexpr KZRESULT KZRESULT_PATCH_DATA_NOT_SUPPORTED = KZStringCrcConst("PATCH_DATA_NOT_SUPPORTED");
constexpr KZRESULT KZRESULT_DECOMPRESSION_FAILURE = KZStringCrcConst("DECOMPRESSION_FAILURE");
constexpr KZRESULT KZRESULT_UNSUPPORTED_COMPRESSION_METHOD = KZStringCrcConst("UNSUPPORTED_COMPRESSION_METHOD");
constexpr KZRESULT KZRESULT_BAD_CHECKSUM = KZStringCrcConst("BAD_CHECKSUM");
constexpr KZRESULT KZRESULT_FILE_NOT_OPEN = KZStringCrcConst("FILE_NOT_OPEN");
// Entries whose sizes follow their data (streaming writers) are refused.
constexpr KZRESULT KZRESULT_ZIP_DATA_DESCRIPTOR = 0x6741e6a9u;

constexpr int32_t KZZIP_METHOD_STORED = 0;
constexpr int32_t KZZIP_METHOD_DEFLATE = 8;
constexpr int32_t KZZIP_METHOD_LZMA = 14;

// Flags word of Read, Write, Decode and Compress.
constexpr uint32_t KZZIP_FLAG_METHOD_MASK = 0x000000FFu;
constexpr uint32_t KZZIP_FLAG_LEVEL_SHIFT = 8;
constexpr uint32_t KZZIP_FLAG_DICTIONARY_SHIFT = 16;
constexpr uint32_t KZZIP_FLAG_DICTIONARY_MASK = 0x007F0000u;
constexpr uint32_t KZZIP_FLAG_DEFAULT_DICTIONARY = 0x00800000u;
constexpr uint32_t KZZIP_FLAG_GZIP_AS_DEFLATE = 0x01000000u;
constexpr uint32_t KZZIP_FLAG_KEEP_COMPRESSED = 0x02000000u;
constexpr uint32_t KZZIP_FLAG_NO_DECODE = 0x04000000u;
constexpr uint32_t KZZIP_FLAG_IN_PLACE = 0x08000000u;
constexpr uint32_t KZZIP_FLAG_NO_CRC_CHECK = 0x10000000u;
constexpr uint32_t KZZIP_FLAG_VERIFY_ENCODING = 0x20000000u;

// Fixed record sizes.
constexpr uint32_t KZZIP_LOCAL_HEADER_SIZE = 30;
constexpr uint32_t KZZIP_CENTRAL_HEADER_SIZE = 46;
constexpr uint32_t KZZIP_END_RECORD_SIZE = 22;
constexpr uint32_t KZZIP_ZIP64_END_RECORD_SIZE = 56;
constexpr uint32_t KZZIP_ZIP64_LOCATOR_SIZE = 20;
// A fixed header followed by the largest ZIP64 extra field (three values).
constexpr uint32_t KZZIP_MAX_HEADER_SIZE = KZZIP_CENTRAL_HEADER_SIZE + 4 + 3 * 8;

class KZZIPENTRY {
public:
    KZZIPENTRY(KZZIPARCHIVE* owner, KZHEAPINTERFACE* entry_heap);
    ~KZZIPENTRY();
    KZZIPENTRY(const KZZIPENTRY&) = delete;
    KZZIPENTRY& operator=(const KZZIPENTRY&) = delete;

    // Replaces the data with already encoded bytes.
    void SetData(const void* new_data, uint64_t new_compressed_size, uint64_t new_uncompressed_size,
                 uint32_t new_crc, bool owns, int32_t new_method);
    // Replaces the data with plain bytes; the CRC-32 is computed.
    void SetUncompressedData(const void* new_data, uint64_t size, bool owns);
    // Leaves the entry holding its plain data (method 0).
    KZRESULT* Decode(KZRESULT* result, uint32_t flags);
    // The plain data, or null when the entry stays encoded.
    void* GetData(uint32_t flags);
    // The same, and the entry forgets the data and becomes empty; *owned
    // tells whether the caller must free the block.
    void* DetachData(bool* owned, uint32_t flags);
    // Data held in memory needs no loading; fails for an entry that lost it.
    KZRESULT* LoadData(KZRESULT* result, uint32_t flags);
    KZRESULT* Compress(KZRESULT* result, uint32_t flags);

    // The header bytes (without name and comment) as the writer puts them;
    // the length written. Entries of any stated size can be checked this way
    // without holding their data.
    uint32_t BuildLocalHeader(uint8_t* out) const;
    uint32_t BuildCentralHeader(uint8_t* out) const;
    uint16_t GetVersionNeeded(bool zip64) const;
    bool NeedsLocalZip64() const;
    bool NeedsCentralZip64() const;

    char* name = nullptr;
    string_crc name_hash = 0;
    char* comment = nullptr;
    uint8_t* extra = nullptr;
    uint16_t extra_length = 0;
    int32_t method = KZZIP_METHOD_STORED;
    bool owns_data = false;
    uint32_t external_attributes = 0;
    uint32_t crc = 0;
    uint64_t compressed_size = 0;
    uint64_t uncompressed_size = 0;
    uint64_t local_header_offset = 0;
    uint64_t stored_size = 0;
    // The method of the data as its local header gave it, before decoding.
    int32_t stored_method = KZZIP_METHOD_STORED;
    void* data = nullptr;
    int64_t time = 0;  // engine milliseconds, universal time
    KZHEAPINTERFACE* heap;
    KZZIPARCHIVE* archive;

    KZHEAPINTERFACE* GetHeap() const;
    void FreeData();
    void FreeTexts();
    void ReplaceData(void* new_data, bool owns);
};

class KZZIPARCHIVE {
public:
    explicit KZZIPARCHIVE(KZHEAPINTERFACE* archive_heap = nullptr);
    ~KZZIPARCHIVE();
    KZZIPARCHIVE(const KZZIPARCHIVE&) = delete;
    KZZIPARCHIVE& operator=(const KZZIPARCHIVE&) = delete;

    KZRESULT* Read(KZRESULT* result, KZSTREAM* stream, uint32_t flags);
    KZRESULT* Write(KZRESULT* result, KZSTREAM* stream, uint32_t flags);
    KZRESULT* WriteCentralDirectory(KZRESULT* result, KZSTREAM* stream, uint64_t offset);
    KZRESULT* DecodeAll(KZRESULT* result, uint32_t flags);
    KZZIPENTRY* FindEntry(const char* entry_name, bool case_insensitive) const;
    KZZIPENTRY* FindEntryByHash(string_crc hash) const;
    KZZIPENTRY* AddEntry(const char* entry_name, bool case_insensitive);
    // Replaces the archive comment (null or empty: none); false without memory.
    bool SetComment(const char* text);
    KZRESULT* Close(KZRESULT* result);
    void Clear();

    KZHEAPINTERFACE* GetHeap() const;

    int32_t entry_count = 0;
    KZZIPENTRY** entries = nullptr;
    KZHEAPINTERFACE* heap;
    KZSTREAM* stream = nullptr;
    bool owns_stream = false;
    bool writing = false;
    char* comment = nullptr;
    // The largest uncompressed size an entry read from an archive may state
    // before memory is set aside for it.
    uint64_t maximum_entry_size = uint64_t{1} << 32;

private:
    bool AppendEntry(KZZIPENTRY* entry);
    KZRESULT ReadLocalEntry(KZSTREAM* source, uint32_t flags, uint64_t offset, uint64_t* consumed);
    KZRESULT ReadCentralHeader(KZSTREAM* source, int32_t position, uint64_t* consumed);

    int32_t capacity_ = 0;
};

// Engine time of a DOS date and time given in local time.
int64_t Zip_DosTimeToEngine(uint16_t date, uint16_t time);
// The DOS date and time (local time) of an engine time, clamped to the years
// DOS stamps can hold (1980-2107).
void Zip_EngineTimeToDos(int64_t time, uint16_t* date, uint16_t* dos_time);
// True for data of at least 8 bytes that starts like a compressed format.
bool Zip_IsAlreadyCompressed(const void* data, uint64_t size);
