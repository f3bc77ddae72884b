#include "kzlibrary/zip/kzziparchive.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <strings.h>

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/file/kzfiledevice.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/lzma/kzlzma.h"
#include "kzlibrary/system/kzsystem.h"
#include "kzlibrary/time/kztime.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kZip64EndSignature = 0x06064B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr uint32_t kDigitalSignature = 0x05054B50;
constexpr uint32_t kArchiveExtraSignature = 0x08064B50;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint32_t kClamp32 = 0xFFFFFFFF;
constexpr uint16_t kMadeBy = 63;

constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagDataDescriptor = 0x0008;
constexpr uint16_t kFlagPatchData = 0x0020;
constexpr uint16_t kFlagStrongEncryption = 0x0040;
constexpr uint16_t kFlagUtf8 = 0x0800;
constexpr uint16_t kFlagMaskedHeader = 0x2000;

// Raw deflate (no zlib header) as ZIP stores it.
constexpr int32_t kRawDeflateWindow = -15;
// Deflate cannot expand data by more than this factor (a 258-byte match per
// two bits, rounded up), so larger stated sizes are not worth allocating for.
constexpr uint64_t kDeflateMaxRatio = 1032;

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | static_cast<uint32_t>(Get16(p + 2)) << 16; }
uint64_t Get64(const uint8_t* p) { return Get32(p) | static_cast<uint64_t>(Get32(p + 4)) << 32; }

uint8_t* Put16(uint8_t* p, uint64_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    return p + 2;
}
uint8_t* Put32(uint8_t* p, uint64_t v) { return Put16(Put16(p, v), v >> 16); }
uint8_t* Put64(uint8_t* p, uint64_t v) { return Put32(Put32(p, v), v >> 32); }

uint64_t Clamp32(uint64_t v) { return std::min<uint64_t>(v, kClamp32); }
uint64_t Clamp16(uint64_t v) { return std::min<uint64_t>(v, 0xFFFF); }
uint64_t TextLength(const char* text) { return text ? Clamp16(std::strlen(text)) : 0; }

bool HasHighByte(const char* text) {
    if (!text) return false;
    for (const char* c = text; *c; ++c) {
        if (static_cast<uint8_t>(*c) > 126) return true;
    }
    return false;
}

void* Allocate(KZHEAPINTERFACE* heap, uint64_t size) {
    return KZHeap_AllocateFrom(size, heap, 0, KZ_FILE_HASH, __LINE__, 0, 0);
}

char* CopyText(KZHEAPINTERFACE* heap, const uint8_t* bytes, uint64_t length) {
    auto* text = static_cast<char*>(Allocate(heap, length + 1));
    if (!text) return nullptr;
    if (length) std::memcpy(text, bytes, length);
    text[length] = 0;
    return text;
}

bool ReadExact(KZSTREAM* stream, void* buffer, uint64_t count) {
    return count == 0 || stream->Read(buffer, count) == count;
}

uint64_t RemainingBytes(KZSTREAM* stream) {
    uint64_t size = stream->GetSize();
    uint64_t position = stream->GetPosition();
    return size > position ? size - position : 0;
}

bool SkipBytes(KZSTREAM* stream, uint64_t count) {
    if (count > RemainingBytes(stream)) return false;
    return stream->SetPosition(stream->GetPosition() + count);
}

// The data bytes of the ZIP64 extra field, or null; bounds-checked walk.
const uint8_t* FindZip64Field(const uint8_t* extra, uint64_t length, uint64_t* field_length) {
    uint64_t at = 0;
    while (at + 4 <= length) {
        uint16_t id = Get16(extra + at);
        uint16_t size = Get16(extra + at + 2);
        if (at + 4 + size > length) return nullptr;
        if (id == kZip64ExtraId) {
            *field_length = size;
            return extra + at + 4;
        }
        at += 4 + size;
    }
    return nullptr;
}

// Reads the 8-byte ZIP64 values that replace the header fields stated as
// 0xFFFFFFFF, in their fixed order; false when the field lacks one.
bool TakeZip64Values(const uint8_t* extra, uint64_t length, uint64_t* const* values, int count) {
    bool needed = false;
    for (int i = 0; i < count; ++i) needed |= *values[i] == kClamp32;
    if (!needed) return true;
    uint64_t field_length = 0;
    const uint8_t* field = FindZip64Field(extra, length, &field_length);
    if (!field) return false;
    uint64_t at = 0;
    for (int i = 0; i < count; ++i) {
        if (*values[i] != kClamp32) continue;
        if (at + 8 > field_length) return false;
        *values[i] = Get64(field + at);
        at += 8;
    }
    return true;
}

int32_t LocalOffsetMinutes() {
    int64_t offset = 0;
    KZSystem_Get()->GetUtcOffset(&offset);
    return static_cast<int32_t>(offset / 60000);
}

int64_t CurrentTime() {
    int64_t now = 0;
    KZSystem_Get()->GetCurrentTime(&now);
    return now;
}

int32_t LevelOf(uint32_t flags) { return static_cast<int8_t>(flags >> KZZIP_FLAG_LEVEL_SHIFT); }

bool IsGzipMember(const void* data, uint64_t size) {
    return size >= 18 && KZZlib_DetectFormat(data, size, false) == KZZLIB_FORMAT_GZIP;
}

// Decodes encoded entry data into a new zero-terminated block.
KZRESULT DecodeBlock(int32_t method, const void* data, uint64_t stored, uint64_t uncompressed,
                     KZHEAPINTERFACE* heap, void** out) {
    *out = nullptr;
    if (method == KZZIP_METHOD_DEFLATE) {
        if (uncompressed / kDeflateMaxRatio > stored) return KZRESULT_DECOMPRESSION_FAILURE;
        auto* block = static_cast<uint8_t*>(Allocate(heap, uncompressed + 1));
        if (!block) return KZRESULT_OUT_OF_MEMORY;
        void* buffer = block;
        uint64_t size = uncompressed;
        if (!KZZlib_InflateBuffer(&buffer, &size, data, stored, heap, kRawDeflateWindow) || size != uncompressed) {
            KZHeap_Free(block);
            return KZRESULT_DECOMPRESSION_FAILURE;
        }
        block[uncompressed] = 0;
        *out = block;
        return KZRESULT_SUCCESS;
    }
    if (method == KZZIP_METHOD_LZMA) {
        KZRESULT result;
        uint64_t size = uncompressed;
        Zip_LzmaDecode(&result, out, &size, data, stored, KZLZMA_HEADER_ZIP, heap, 1);
        return result;
    }
    return KZRESULT_UNSUPPORTED_COMPRESSION_METHOD;
}

}  // namespace

// --- Times and signatures ---------------------------------------------------------

int64_t Zip_DosTimeToEngine(uint16_t date, uint16_t time) {
    int64_t engine = 0;
    Time_CalendarToMilliseconds(&engine, (date >> 9) + 1980, ((date >> 5) & 15) - 1, (date & 31) - 1, time >> 11,
                                (time >> 5) & 63, (time & 31) * 2, 0, LocalOffsetMinutes());
    return engine;
}

void Zip_EngineTimeToDos(int64_t time, uint16_t* date, uint16_t* dos_time) {
    int64_t local = time + static_cast<int64_t>(LocalOffsetMinutes()) * 60000;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    Time_MillisecondsToCalendar(&local, &year, &month, &day, &hour, &minute, &second, nullptr, nullptr);
    if (year < 1980) {
        year = 1980;
        month = day = hour = minute = second = 0;
    } else if (year > 2107) {
        year = 2107;
        month = 11;
        day = 30;
        hour = 23;
        minute = 59;
        second = 58;
    }
    *date = static_cast<uint16_t>((year - 1980) << 9 | (month + 1) << 5 | (day + 1));
    *dos_time = static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
}

bool Zip_IsAlreadyCompressed(const void* data, uint64_t size) {
    if (!data || size < 8) return false;
    static const struct {
        const char* bytes;
        size_t length;
    } kSignatures[] = {
        {"\x1F\x8B", 2}, {"PK\x03\x04", 4}, {"\xFD" "7zXZ\x00", 6}, {"ZLIB", 4},
        {"\x89PNG\r\n\x1A\n", 8}, {"\xFF\x4F", 2},
    };
    for (const auto& signature : kSignatures) {
        if (std::memcmp(data, signature.bytes, signature.length) == 0) return true;
    }
    return false;
}

// --- Entries ------------------------------------------------------------------------

KZZIPENTRY::KZZIPENTRY(KZZIPARCHIVE* owner, KZHEAPINTERFACE* entry_heap) : heap(entry_heap), archive(owner) {}

KZZIPENTRY::~KZZIPENTRY() {
    FreeData();
    FreeTexts();
}

KZHEAPINTERFACE* KZZIPENTRY::GetHeap() const {
    if (heap) return heap;
    return archive ? archive->GetHeap() : KZHeap_GetGlobalHeap();
}

void KZZIPENTRY::FreeData() {
    if (owns_data) KZHeap_Free(data);
    data = nullptr;
    owns_data = false;
}

void KZZIPENTRY::FreeTexts() {
    KZHeap_Free(name);
    KZHeap_Free(comment);
    KZHeap_Free(extra);
    name = comment = nullptr;
    extra = nullptr;
    extra_length = 0;
    name_hash = 0;
}

void KZZIPENTRY::ReplaceData(void* new_data, bool owns) {
    if (new_data != data) FreeData();
    data = new_data;
    owns_data = owns && new_data;
}

void KZZIPENTRY::SetData(const void* new_data, uint64_t new_compressed_size, uint64_t new_uncompressed_size,
                         uint32_t new_crc, bool owns, int32_t new_method) {
    ReplaceData(const_cast<void*>(new_data), owns);
    compressed_size = new_compressed_size;
    stored_size = new_compressed_size;
    uncompressed_size = new_uncompressed_size;
    crc = new_crc;
    method = new_method;
}

void KZZIPENTRY::SetUncompressedData(const void* new_data, uint64_t size, bool owns) {
    SetData(new_data, size, size, new_data ? KZCrc32_Compute(new_data, size) : 0, owns, KZZIP_METHOD_STORED);
}

KZRESULT* KZZIPENTRY::Decode(KZRESULT* result, uint32_t flags) {
    if (method == KZZIP_METHOD_STORED || !data || uncompressed_size == 0 || (flags & KZZIP_FLAG_NO_DECODE)) {
        return KZResult_Set(result, KZRESULT_SUCCESS);
    }
    void* decoded = nullptr;
    KZRESULT answer = DecodeBlock(method, data, compressed_size, uncompressed_size, GetHeap(), &decoded);
    if (answer != KZRESULT_SUCCESS) return KZResult_Set(result, answer);
    if (!(flags & KZZIP_FLAG_NO_CRC_CHECK) && KZCrc32_Compute(decoded, uncompressed_size) != crc) {
        KZHeap_Free(decoded);
        return KZResult_Set(result, KZRESULT_BAD_CHECKSUM);
    }
    ReplaceData(decoded, true);
    method = KZZIP_METHOD_STORED;
    compressed_size = uncompressed_size;
    return KZResult_Set(result, KZRESULT_SUCCESS);
}

void* KZZIPENTRY::GetData(uint32_t flags) {
    KZRESULT result;
    Decode(&result, flags);
    return result == KZRESULT_SUCCESS && method == KZZIP_METHOD_STORED ? data : nullptr;
}

void* KZZIPENTRY::DetachData(bool* owned, uint32_t flags) {
    void* plain = GetData(flags);
    *owned = plain && owns_data;
    if (!plain) return nullptr;
    // The entry keeps no sizes for data it no longer holds, so it stays writable.
    data = nullptr;
    owns_data = false;
    SetData(nullptr, 0, 0, 0, false, KZZIP_METHOD_STORED);
    return plain;
}

KZRESULT* KZZIPENTRY::LoadData(KZRESULT* result, uint32_t) {
    return KZResult_Set(result, data || compressed_size == 0 ? KZRESULT_SUCCESS : KZRESULT_READ_ERROR);
}

KZRESULT* KZZIPENTRY::Compress(KZRESULT* result, uint32_t flags) {
    if (*LoadData(result, flags | KZZIP_FLAG_NO_DECODE) != KZRESULT_SUCCESS) return result;
    auto* bytes = static_cast<uint8_t*>(data);
    if ((flags & KZZIP_FLAG_GZIP_AS_DEFLATE) && method == KZZIP_METHOD_STORED && IsGzipMember(bytes, compressed_size)) {
        uint64_t trailer = 0;
        uint64_t header = KZZlib_GetContainerHeaderSize(bytes, compressed_size, &trailer);
        if (header && header + trailer <= compressed_size) {
            const uint8_t* tail = bytes + compressed_size - trailer;
            uint64_t deflated = compressed_size - header - trailer;
            uint32_t member_crc = Get32(tail);
            uint64_t member_size = Get32(tail + 4);
            if (owns_data) {
                std::memmove(bytes, bytes + header, deflated);
                SetData(bytes, deflated, member_size, member_crc, true, KZZIP_METHOD_DEFLATE);
            } else {
                SetData(bytes + header, deflated, member_size, member_crc, false, KZZIP_METHOD_DEFLATE);
            }
            return KZResult_Set(result, KZRESULT_SUCCESS);
        }
    }
    int32_t wanted = static_cast<int32_t>(flags & KZZIP_FLAG_METHOD_MASK);
    if (method != KZZIP_METHOD_STORED || !data || wanted == 0 || uncompressed_size == 0) {
        return KZResult_Set(result, KZRESULT_SUCCESS);
    }
    if ((flags & KZZIP_FLAG_KEEP_COMPRESSED) && Zip_IsAlreadyCompressed(data, uncompressed_size)) {
        return KZResult_Set(result, KZRESULT_SUCCESS);
    }
    KZHEAPINTERFACE* entry_heap = GetHeap();
    void* encoded = nullptr;
    uint64_t encoded_size = 0;
    if (wanted == KZZIP_METHOD_DEFLATE) {
        if (!KZZlib_DeflateBuffer(&encoded, &encoded_size, data, uncompressed_size, LevelOf(flags), entry_heap,
                                  kRawDeflateWindow)) {
            return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
        }
    } else if (wanted == KZZIP_METHOD_LZMA) {
        uint64_t dictionary = (flags & KZZIP_FLAG_DEFAULT_DICTIONARY)
                                  ? 0
                                  : Zip_LzmaDictionarySize((flags & KZZIP_FLAG_DICTIONARY_MASK) >>
                                                           KZZIP_FLAG_DICTIONARY_SHIFT);
        Zip_LzmaEncode(result, &encoded, &encoded_size, data, uncompressed_size, KZLZMA_HEADER_ZIP, LevelOf(flags),
                       dictionary, entry_heap);
        if (*result != KZRESULT_SUCCESS) return result;
    } else {
        return KZResult_Set(result, KZRESULT_UNSUPPORTED_COMPRESSION_METHOD);
    }
    bool keep = encoded_size < uncompressed_size;
    if (keep && (flags & KZZIP_FLAG_VERIFY_ENCODING)) {
        // An encoding that does not give the data back is not used.
        void* check = nullptr;
        keep = DecodeBlock(wanted, encoded, encoded_size, uncompressed_size, entry_heap, &check) == KZRESULT_SUCCESS &&
               std::memcmp(check, data, uncompressed_size) == 0;
        KZHeap_Free(check);
    }
    if (!keep) {
        KZHeap_Free(encoded);
        return KZResult_Set(result, KZRESULT_SUCCESS);
    }
    SetData(encoded, encoded_size, uncompressed_size, crc, true, wanted);
    return KZResult_Set(result, KZRESULT_SUCCESS);
}

bool KZZIPENTRY::NeedsLocalZip64() const {
    return uncompressed_size >= kClamp32 || compressed_size >= kClamp32;
}

bool KZZIPENTRY::NeedsCentralZip64() const { return NeedsLocalZip64() || local_header_offset >= kClamp32; }

uint16_t KZZIPENTRY::GetVersionNeeded(bool zip64) const {
    if (method == KZZIP_METHOD_LZMA) return 63;
    if (zip64) return 45;
    return method != KZZIP_METHOD_STORED || compressed_size == 0 ? 20 : 10;
}

namespace {

// The ZIP64 extra field with the values that overflowed; its length.
uint32_t PutZip64Extra(uint8_t* out, const uint64_t* values, int count) {
    uint8_t* p = out + 4;
    for (int i = 0; i < count; ++i) {
        if (values[i] >= kClamp32) p = Put64(p, values[i]);
    }
    uint32_t length = static_cast<uint32_t>(p - out);
    if (length == 4) return 0;
    Put16(out, kZip64ExtraId);
    Put16(out + 2, length - 4);
    return length;
}

// The fields both headers share, from the flags to the name length.
uint8_t* PutSharedFields(const KZZIPENTRY& entry, uint8_t* p, uint16_t flags) {
    uint16_t date = 0, dos_time = 0;
    Zip_EngineTimeToDos(entry.time, &date, &dos_time);
    p = Put16(p, flags);
    p = Put16(p, static_cast<uint16_t>(entry.method));
    p = Put16(p, dos_time);
    p = Put16(p, date);
    p = Put32(p, entry.crc);
    p = Put32(p, Clamp32(entry.compressed_size));
    p = Put32(p, Clamp32(entry.uncompressed_size));
    return Put16(p, TextLength(entry.name));
}

}  // namespace

uint32_t KZZIPENTRY::BuildLocalHeader(uint8_t* out) const {
    bool zip64 = NeedsLocalZip64();
    uint8_t* p = Put32(out, kLocalSignature);
    p = Put16(p, GetVersionNeeded(zip64));
    p = PutSharedFields(*this, p, HasHighByte(name) ? kFlagUtf8 : 0);
    const uint64_t values[2] = {uncompressed_size, compressed_size};
    uint32_t extra_size = zip64 ? PutZip64Extra(p + 2, values, 2) : 0;
    Put16(p, extra_size);
    return KZZIP_LOCAL_HEADER_SIZE + extra_size;
}

uint32_t KZZIPENTRY::BuildCentralHeader(uint8_t* out) const {
    bool zip64 = NeedsCentralZip64();
    uint8_t* p = Put32(out, kCentralSignature);
    p = Put16(p, kMadeBy);
    p = Put16(p, GetVersionNeeded(zip64));
    p = PutSharedFields(*this, p, HasHighByte(name) || HasHighByte(comment) ? kFlagUtf8 : 0);
    uint8_t* extra_length_field = p;
    p = Put16(p, 0);
    p = Put16(p, TextLength(comment));
    p = Put16(p, 0);  // disk number start
    p = Put16(p, 0);  // internal attributes
    p = Put32(p, external_attributes);
    p = Put32(p, Clamp32(local_header_offset));
    const uint64_t values[3] = {uncompressed_size, compressed_size, local_header_offset};
    uint32_t extra_size = zip64 ? PutZip64Extra(p, values, 3) : 0;
    Put16(extra_length_field, extra_size);
    return KZZIP_CENTRAL_HEADER_SIZE + extra_size;
}

// --- Archive ------------------------------------------------------------------------

KZZIPARCHIVE::KZZIPARCHIVE(KZHEAPINTERFACE* archive_heap) : heap(archive_heap) {}

KZZIPARCHIVE::~KZZIPARCHIVE() { Clear(); }

KZHEAPINTERFACE* KZZIPARCHIVE::GetHeap() const { return heap ? heap : KZHeap_GetGlobalHeap(); }

namespace {

void DestroyEntry(KZZIPENTRY* entry) {
    if (!entry) return;
    entry->~KZZIPENTRY();
    KZHeap_Free(entry);
}

}  // namespace

KZRESULT* KZZIPARCHIVE::Close(KZRESULT* result) {
    if (!stream) return KZResult_Set(result, KZRESULT_FILE_NOT_OPEN);
    if (owns_stream) {
        stream->~KZSTREAM();
        KZHeap_Free(stream);
    }
    stream = nullptr;
    owns_stream = false;
    writing = false;
    return KZResult_Set(result, KZRESULT_SUCCESS);
}

void KZZIPARCHIVE::Clear() {
    KZRESULT ignored;
    Close(&ignored);
    for (int32_t i = 0; i < entry_count; ++i) DestroyEntry(entries[i]);
    KZHeap_Free(entries);
    entries = nullptr;
    entry_count = 0;
    capacity_ = 0;
    KZHeap_Free(comment);
    comment = nullptr;
}

bool KZZIPARCHIVE::SetComment(const char* text) {
    KZHeap_Free(comment);
    comment = nullptr;
    if (!text || !*text) return true;
    comment = CopyText(GetHeap(), reinterpret_cast<const uint8_t*>(text), std::strlen(text));
    return comment != nullptr;
}

bool KZZIPARCHIVE::AppendEntry(KZZIPENTRY* entry) {
    // Grown geometrically: archives of many thousand entries are built one
    // entry at a time.
    if (entry_count == capacity_) {
        int32_t grown = capacity_ ? capacity_ * 2 : 16;
        auto** larger = static_cast<KZZIPENTRY**>(Allocate(GetHeap(), sizeof(KZZIPENTRY*) * grown));
        if (!larger) return false;
        if (entry_count) std::memcpy(larger, entries, sizeof(KZZIPENTRY*) * entry_count);
        KZHeap_Free(entries);
        entries = larger;
        capacity_ = grown;
    }
    entries[entry_count++] = entry;
    return true;
}

KZZIPENTRY* KZZIPARCHIVE::FindEntry(const char* entry_name, bool case_insensitive) const {
    if (!entry_name || !*entry_name) return nullptr;
    for (int32_t i = 0; i < entry_count; ++i) {
        const char* candidate = entries[i]->name;
        if (!candidate) continue;
        if (case_insensitive ? strcasecmp(candidate, entry_name) == 0 : std::strcmp(candidate, entry_name) == 0) {
            return entries[i];
        }
    }
    return nullptr;
}

KZZIPENTRY* KZZIPARCHIVE::FindEntryByHash(string_crc hash) const {
    if (!hash) return nullptr;
    for (int32_t i = 0; i < entry_count; ++i) {
        if (entries[i]->name_hash == hash) return entries[i];
    }
    return nullptr;
}

KZZIPENTRY* KZZIPARCHIVE::AddEntry(const char* entry_name, bool case_insensitive) {
    if (KZZIPENTRY* existing = FindEntry(entry_name, case_insensitive)) return existing;
    KZHEAPINTERFACE* archive_heap = GetHeap();
    void* storage = Allocate(archive_heap, sizeof(KZZIPENTRY));
    if (!storage) return nullptr;
    auto* entry = new (storage) KZZIPENTRY(this, nullptr);
    entry->time = CurrentTime();
    if (entry_name && *entry_name) {
        entry->name = CopyText(archive_heap, reinterpret_cast<const uint8_t*>(entry_name), std::strlen(entry_name));
        entry->name_hash = KZString_CrcNarrow(entry->name, KZSTRING_WHOLE_TEXT);
    }
    if ((entry_name && *entry_name && !entry->name) || !AppendEntry(entry)) {
        DestroyEntry(entry);
        return nullptr;
    }
    return entry;
}

KZRESULT* KZZIPARCHIVE::DecodeAll(KZRESULT* result, uint32_t flags) {
    KZResult_Set(result, KZRESULT_SUCCESS);
    for (int32_t i = 0; i < entry_count; ++i) {
        if (*entries[i]->Decode(result, flags) != KZRESULT_SUCCESS) break;
    }
    return result;
}

// --- Reading ------------------------------------------------------------------------

KZRESULT KZZIPARCHIVE::ReadLocalEntry(KZSTREAM* source, uint32_t flags, uint64_t offset, uint64_t* consumed) {
    uint8_t header[KZZIP_LOCAL_HEADER_SIZE - 4];
    if (!ReadExact(source, header, sizeof(header))) return KZRESULT_READ_ERROR;
    uint16_t general = Get16(header + 2);
    if (general & (kFlagEncrypted | kFlagStrongEncryption | kFlagMaskedHeader)) {
        return KZRESULT_ENCRYPTION_NOT_SUPPORTED;
    }
    if (general & kFlagPatchData) return KZRESULT_PATCH_DATA_NOT_SUPPORTED;
    // The sizes of such entries follow their data; nothing of it is taken.
    if (general & kFlagDataDescriptor) return KZRESULT_ZIP_DATA_DESCRIPTOR;

    KZHEAPINTERFACE* archive_heap = GetHeap();
    void* storage = Allocate(archive_heap, sizeof(KZZIPENTRY));
    if (!storage) return KZRESULT_OUT_OF_MEMORY;
    auto* entry = new (storage) KZZIPENTRY(this, nullptr);
    KZRESULT answer = KZRESULT_SUCCESS;
    uint16_t name_length = Get16(header + 22);
    uint16_t extra_length = Get16(header + 24);
    uint64_t compressed = Get32(header + 14);
    uint64_t uncompressed = Get32(header + 18);
    uint64_t stored = 0;
    uint8_t text[0xFFFF];
    if (!ReadExact(source, text, name_length)) answer = KZRESULT_READ_ERROR;
    if (answer == KZRESULT_SUCCESS && name_length) {
        entry->name = CopyText(archive_heap, text, name_length);
        if (!entry->name) answer = KZRESULT_OUT_OF_MEMORY;
        entry->name_hash = KZString_CrcNarrow(entry->name, name_length);
    }
    if (answer == KZRESULT_SUCCESS && !ReadExact(source, text, extra_length)) answer = KZRESULT_READ_ERROR;
    uint64_t* sizes[2] = {&uncompressed, &compressed};
    if (answer == KZRESULT_SUCCESS && !TakeZip64Values(text, extra_length, sizes, 2)) {
        answer = KZRESULT_CORRUPT_ZIP_FILE;
    }
    int32_t entry_method = Get16(header + 4);
    if (answer == KZRESULT_SUCCESS) {
        stored = compressed;
        // Stored data must be exactly as long as the entry says it is: the
        // checksum and every later reader walk uncompressed_size bytes.
        if (entry_method == KZZIP_METHOD_STORED && uncompressed != stored) answer = KZRESULT_CORRUPT_ZIP_FILE;
        else if (stored > RemainingBytes(source)) answer = KZRESULT_READ_ERROR;
        else if (uncompressed > maximum_entry_size) answer = KZRESULT_OUT_OF_MEMORY;
    }
    if (answer == KZRESULT_SUCCESS) {
        auto* memory = KZ_Cast<KZMEMORYSTREAM>(source);
        if ((flags & KZZIP_FLAG_IN_PLACE) && memory) {
            entry->SetData(memory->buffer + memory->position, stored, uncompressed, Get32(header + 10), false,
                           entry_method);
            if (!memory->SetPosition(memory->position + stored)) answer = KZRESULT_READ_ERROR;
        } else {
            auto* block = static_cast<uint8_t*>(Allocate(archive_heap, stored + 1));
            if (!block) {
                answer = KZRESULT_OUT_OF_MEMORY;
            } else {
                block[stored] = 0;
                entry->SetData(block, stored, uncompressed, Get32(header + 10), true, entry_method);
                if (!ReadExact(source, block, stored)) answer = KZRESULT_READ_ERROR;
            }
        }
        entry->time = Zip_DosTimeToEngine(Get16(header + 8), Get16(header + 6));
        entry->local_header_offset = offset;
    }
    if (answer == KZRESULT_SUCCESS) entry->Decode(&answer, flags);
    if (answer == KZRESULT_SUCCESS && entry_method == KZZIP_METHOD_STORED && !(flags & KZZIP_FLAG_NO_CRC_CHECK) &&
        KZCrc32_Compute(entry->data, entry->uncompressed_size) != entry->crc) {
        answer = KZRESULT_BAD_CHECKSUM;
    }
    if (answer == KZRESULT_SUCCESS && !AppendEntry(entry)) answer = KZRESULT_OUT_OF_MEMORY;
    if (answer != KZRESULT_SUCCESS) {
        DestroyEntry(entry);
        return answer;
    }
    entry->stored_size = stored;
    entry->stored_method = entry_method;
    *consumed = sizeof(header) + name_length + extra_length + stored;
    return KZRESULT_SUCCESS;
}

namespace {

bool SameName(const char* name, const uint8_t* bytes, uint16_t length) {
    if (!name) return length == 0;
    return std::strlen(name) == length && std::memcmp(name, bytes, length) == 0;
}

}  // namespace

KZRESULT KZZIPARCHIVE::ReadCentralHeader(KZSTREAM* source, int32_t position, uint64_t* consumed) {
    uint8_t header[KZZIP_CENTRAL_HEADER_SIZE - 4];
    if (!ReadExact(source, header, sizeof(header))) return KZRESULT_READ_ERROR;
    uint16_t name_length = Get16(header + 24);
    uint16_t extra_length = Get16(header + 26);
    uint16_t comment_length = Get16(header + 28);
    uint8_t name[0xFFFF];
    uint8_t extra[0xFFFF];
    if (!ReadExact(source, name, name_length) || !ReadExact(source, extra, extra_length)) return KZRESULT_READ_ERROR;
    uint64_t compressed = Get32(header + 16);
    uint64_t uncompressed = Get32(header + 20);
    uint64_t local_offset = Get32(header + 38);
    uint64_t* values[3] = {&uncompressed, &compressed, &local_offset};
    bool sizes_read = TakeZip64Values(extra, extra_length, values, 3);
    // The extra field is done with: the comment takes its room.
    uint8_t* text = extra;
    if (!ReadExact(source, text, comment_length)) return KZRESULT_READ_ERROR;
    if (!sizes_read) return KZRESULT_CORRUPT_ZIP_FILE;

    KZZIPENTRY* entry = nullptr;
    if (position < entry_count && entries[position]->local_header_offset == local_offset) {
        entry = entries[position];
    } else {
        for (int32_t i = 0; i < entry_count && !entry; ++i) {
            if (entries[i]->local_header_offset == local_offset) entry = entries[i];
        }
    }
    if (!entry) return KZRESULT_CORRUPT_ZIP_FILE;
    // The local header decided what was read: a central record that names
    // another file, method or size (a damaged byte in either) leaves no way to
    // tell which is right, so the archive is refused.
    if (!SameName(entry->name, name, name_length) || Get16(header + 6) != entry->stored_method ||
        compressed != entry->stored_size || uncompressed != entry->uncompressed_size) {
        return KZRESULT_CORRUPT_ZIP_FILE;
    }
    if (comment_length) {
        char* copy = CopyText(GetHeap(), text, comment_length);
        if (!copy) return KZRESULT_OUT_OF_MEMORY;
        KZHeap_Free(entry->comment);
        entry->comment = copy;
    }
    entry->external_attributes = Get32(header + 34);
    *consumed = sizeof(header) + name_length + extra_length + comment_length;
    return KZRESULT_SUCCESS;
}

KZRESULT* KZZIPARCHIVE::Read(KZRESULT* result, KZSTREAM* source, uint32_t flags) {
    Clear();
    if (!source) return KZResult_Set(result, KZRESULT_READ_ERROR);
    uint64_t offset = 0;
    int32_t central_position = 0;
    for (;;) {
        uint8_t signature[4];
        uint64_t got = source->Read(signature, sizeof(signature));
        if (got == 0 && offset == 0) return KZResult_Set(result, KZRESULT_NOT_A_ZIP_FILE);
        if (got != sizeof(signature)) return KZResult_Set(result, KZRESULT_READ_ERROR);
        uint64_t consumed = 0;
        KZRESULT answer = KZRESULT_SUCCESS;
        uint8_t field[KZZIP_END_RECORD_SIZE - 4];
        switch (Get32(signature)) {
            case kLocalSignature: answer = ReadLocalEntry(source, flags, offset, &consumed); break;
            case kCentralSignature: answer = ReadCentralHeader(source, central_position++, &consumed); break;
            case kDigitalSignature:
                if (!ReadExact(source, field, 2) || !SkipBytes(source, Get16(field))) answer = KZRESULT_READ_ERROR;
                consumed = 2 + Get16(field);
                break;
            case kArchiveExtraSignature:
                if (!ReadExact(source, field, 4) || !SkipBytes(source, Get32(field))) answer = KZRESULT_READ_ERROR;
                consumed = 4 + Get32(field);
                break;
            case kZip64EndSignature:
                if (!ReadExact(source, field, 8) || !SkipBytes(source, Get64(field))) answer = KZRESULT_READ_ERROR;
                consumed = 8 + Get64(field);
                break;
            case kZip64LocatorSignature:
                consumed = KZZIP_ZIP64_LOCATOR_SIZE - 4;
                if (!SkipBytes(source, consumed)) answer = KZRESULT_READ_ERROR;
                break;
            case kEndSignature: {
                if (!ReadExact(source, field, sizeof(field))) return KZResult_Set(result, KZRESULT_READ_ERROR);
                uint16_t comment_length = Get16(field + 16);
                uint8_t text[0xFFFF];
                if (!ReadExact(source, text, comment_length)) return KZResult_Set(result, KZRESULT_READ_ERROR);
                if (comment_length) {
                    comment = CopyText(GetHeap(), text, comment_length);
                    if (!comment) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
                }
                return KZResult_Set(result, KZRESULT_SUCCESS);
            }
            default: return KZResult_Set(result, KZRESULT_CORRUPT_ZIP_FILE);
        }
        if (answer != KZRESULT_SUCCESS) return KZResult_Set(result, answer);
        offset += sizeof(signature) + consumed;
    }
}

// --- Writing ------------------------------------------------------------------------

namespace {

bool WriteAll(KZSTREAM* target, const void* bytes, uint64_t count) {
    return count == 0 || target->Write(bytes, count) == count;
}

}  // namespace

KZRESULT* KZZIPARCHIVE::Write(KZRESULT* result, KZSTREAM* target, uint32_t flags) {
    if (!target) return KZResult_Set(result, KZRESULT_WRITE_ERROR);
    for (int32_t i = 0; i < entry_count; ++i) {
        if (*entries[i]->LoadData(result, flags | KZZIP_FLAG_NO_DECODE) != KZRESULT_SUCCESS) return result;
    }
    for (int32_t i = 0; i < entry_count; ++i) {
        if (*entries[i]->Compress(result, flags) != KZRESULT_SUCCESS) return result;
    }
    uint64_t offset = 0;
    uint8_t header[KZZIP_MAX_HEADER_SIZE];
    for (int32_t i = 0; i < entry_count; ++i) {
        KZZIPENTRY* entry = entries[i];
        entry->local_header_offset = offset;
        entry->stored_size = entry->compressed_size;
        uint32_t header_size = entry->BuildLocalHeader(header);
        uint64_t name_length = TextLength(entry->name);
        // The extra field follows the name: the fixed part goes first.
        if (!WriteAll(target, header, KZZIP_LOCAL_HEADER_SIZE) || !WriteAll(target, entry->name, name_length) ||
            !WriteAll(target, header + KZZIP_LOCAL_HEADER_SIZE, header_size - KZZIP_LOCAL_HEADER_SIZE) ||
            !WriteAll(target, entry->data, entry->compressed_size)) {
            return KZResult_Set(result, KZRESULT_WRITE_ERROR);
        }
        offset += header_size + name_length + entry->compressed_size;
    }
    return WriteCentralDirectory(result, target, offset);
}

KZRESULT* KZZIPARCHIVE::WriteCentralDirectory(KZRESULT* result, KZSTREAM* target, uint64_t offset) {
    uint64_t directory_size = 0;
    uint16_t version_needed = 45;
    uint8_t header[KZZIP_MAX_HEADER_SIZE];
    for (int32_t i = 0; i < entry_count; ++i) {
        KZZIPENTRY* entry = entries[i];
        uint32_t header_size = entry->BuildCentralHeader(header);
        uint64_t name_length = TextLength(entry->name);
        uint64_t comment_length = TextLength(entry->comment);
        if (!WriteAll(target, header, KZZIP_CENTRAL_HEADER_SIZE) || !WriteAll(target, entry->name, name_length) ||
            !WriteAll(target, header + KZZIP_CENTRAL_HEADER_SIZE, header_size - KZZIP_CENTRAL_HEADER_SIZE) ||
            !WriteAll(target, entry->comment, comment_length)) {
            return KZResult_Set(result, KZRESULT_WRITE_ERROR);
        }
        directory_size += header_size + name_length + comment_length;
        version_needed = std::max(version_needed, entry->GetVersionNeeded(entry->NeedsCentralZip64()));
    }
    uint64_t count = static_cast<uint64_t>(entry_count);
    if (offset >= kClamp32 || count >= 0xFFFF || directory_size >= kClamp32) {
        uint8_t record[KZZIP_ZIP64_END_RECORD_SIZE + KZZIP_ZIP64_LOCATOR_SIZE];
        uint8_t* p = Put32(record, kZip64EndSignature);
        p = Put64(p, KZZIP_ZIP64_END_RECORD_SIZE - 12);
        p = Put16(p, kMadeBy);
        p = Put16(p, version_needed);
        p = Put32(p, 0);
        p = Put32(p, 0);
        p = Put64(p, count);
        p = Put64(p, count);
        p = Put64(p, directory_size);
        p = Put64(p, offset);
        p = Put32(p, kZip64LocatorSignature);
        p = Put32(p, 0);
        p = Put64(p, offset + directory_size);
        Put32(p, 1);
        if (!WriteAll(target, record, sizeof(record))) return KZResult_Set(result, KZRESULT_WRITE_ERROR);
    }
    uint8_t end[KZZIP_END_RECORD_SIZE];
    uint64_t comment_length = TextLength(comment);
    uint8_t* p = Put32(end, kEndSignature);
    p = Put16(p, 0);
    p = Put16(p, 0);
    p = Put16(p, Clamp16(count));
    p = Put16(p, Clamp16(count));
    p = Put32(p, Clamp32(directory_size));
    p = Put32(p, Clamp32(offset));
    Put16(p, comment_length);
    if (!WriteAll(target, end, sizeof(end)) || !WriteAll(target, comment, comment_length)) {
        return KZResult_Set(result, KZRESULT_WRITE_ERROR);
    }
    return KZResult_Set(result, KZRESULT_SUCCESS);
}
