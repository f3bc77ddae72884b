// The wire form of field lists: a compact big-endian image for web-service
// bodies, session data and the feature-code override cache.
//
// Image: one 16-byte entry per element (name, tag, payload), an entry of 16
// zero bytes, then the data area holding texts, byte blocks and 16-byte
// values, each padded to a multiple of 8 bytes. Entries of block-carrying
// kinds hold the block's offset into the data area and its length.
#include <bit>
#include <cstring>
#include <new>

#include "kzlibrary/fieldlist/kzfieldlist.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

constexpr uint64_t kEntrySize = 16;
// Offsets and lengths travel as 32-bit words; readers refuse anything at or
// above 2^31, so the writer never produces it.
constexpr uint64_t kLargestBlockPosition = 0x7FFFFFFFu;

constexpr string_crc kTagU64 = KZStringCrcConst("U64");
constexpr string_crc kTagS64 = KZStringCrcConst("S64");
constexpr string_crc kTagBool = KZStringCrcConst("BOOL");
constexpr string_crc kTagStringCrc = KZStringCrcConst("STRINGCRC");
constexpr string_crc kTagF32 = KZStringCrcConst("F32");
constexpr string_crc kTagDateTime = KZStringCrcConst("DATETIME");
constexpr string_crc kTagAddress = KZStringCrcConst("ADDRESS");
constexpr string_crc kTagU128 = KZStringCrcConst("U128");
constexpr string_crc kTagS128 = KZStringCrcConst("S128");
constexpr string_crc kTagVector4 = KZStringCrcConst("VECTOR4");
constexpr string_crc kTagString = KZStringCrcConst("STRING");
constexpr string_crc kTagString16 = KZStringCrcConst("STRING16");
constexpr string_crc kTagBinary = KZStringCrcConst("BINARY");

// The tag of each type code; the wire form narrows the integer kinds to the
// two 64-bit tags and writes a nested list as a U64 of value 0.
constexpr string_crc kTags[KZFIELDLIST_TYPE_COUNT] = {
    kTagU64,       kTagS64,  kTagU64,      kTagS64,      kTagU64,     kTagS64,      kTagU64,
    kTagS64,       kTagU128, kTagS128,     kTagVector4,  kTagBool,    kTagStringCrc, kTagF32,
    kTagDateTime,  kTagAddress, kTagString, kTagString16, kTagBinary, kTagU64,
};

// The tag of a type code; 0 for codes no type has (their elements have no
// known layout and are left out of the image).
string_crc WireTag(KZFIELDLIST_TYPE type) { return type < KZFIELDLIST_TYPE_COUNT ? kTags[type] : 0; }

void StoreBE16(unsigned char* out, uint16_t value) {
    out[0] = static_cast<unsigned char>(value >> 8);
    out[1] = static_cast<unsigned char>(value);
}

void StoreBE32(unsigned char* out, uint32_t value) {
    StoreBE16(out, static_cast<uint16_t>(value >> 16));
    StoreBE16(out + 2, static_cast<uint16_t>(value));
}

void StoreBE64(unsigned char* out, uint64_t value) {
    StoreBE32(out, static_cast<uint32_t>(value >> 32));
    StoreBE32(out + 4, static_cast<uint32_t>(value));
}

uint16_t LoadBE16(const unsigned char* in) { return static_cast<uint16_t>(in[0] << 8 | in[1]); }

uint32_t LoadBE32(const unsigned char* in) {
    return static_cast<uint32_t>(LoadBE16(in)) << 16 | LoadBE16(in + 2);
}

uint64_t LoadBE64(const unsigned char* in) { return static_cast<uint64_t>(LoadBE32(in)) << 32 | LoadBE32(in + 4); }

uint64_t RoundUp8(uint64_t length) { return (length + 7) & ~uint64_t{7}; }

template <class T>
T ReadWireAs(const void* element) {
    T value;
    std::memcpy(&value, element, sizeof value);
    return value;
}

uint64_t TextUnits(const char* text) { return text ? std::strlen(text) : 0; }

uint64_t TextUnits(const kzwchar* text) {
    uint64_t units = 0;
    if (text) {
        while (text[units]) ++units;
    }
    return units;
}

// Bytes the element places in the data area before padding, or -1 for kinds
// whose value fits the entry.
int64_t BlockLength(KZFIELDLIST_TYPE type, const void* element) {
    switch (type) {
        case KZFIELDLIST_TYPE_U128:
        case KZFIELDLIST_TYPE_S128:
        case KZFIELDLIST_TYPE_VECTOR4:
            return 16;
        case KZFIELDLIST_TYPE_STRING: {
            const char* text = ReadWireAs<const char*>(element);
            return text ? static_cast<int64_t>(TextUnits(text) + 1) : 0;
        }
        case KZFIELDLIST_TYPE_STRING16: {
            const kzwchar* text = ReadWireAs<const kzwchar*>(element);
            return text ? static_cast<int64_t>(2 * (TextUnits(text) + 1)) : 0;
        }
        case KZFIELDLIST_TYPE_BINARY: {
            const auto binary = ReadWireAs<KZFIELDLIST_BINARY>(element);
            return binary.data ? static_cast<int64_t>(binary.length) : 0;
        }
        default:
            return -1;
    }
}

// An item the image can hold: a known type, and a name other than 0 (a zero
// name would read back as the end of the entries and lose everything after it).
bool IsWritable(const KZFIELDLIST_ITEM* item) { return item->name != 0 && WireTag(item->Type()) != 0; }

// Fills the payload of a plain kind.
void WritePayload(unsigned char* payload, KZFIELDLIST_TYPE type, const void* element) {
    switch (type) {
        case KZFIELDLIST_TYPE_U8: StoreBE64(payload, ReadWireAs<uint8_t>(element)); break;
        case KZFIELDLIST_TYPE_S8: StoreBE64(payload, static_cast<uint64_t>(int64_t{ReadWireAs<int8_t>(element)})); break;
        case KZFIELDLIST_TYPE_U16: StoreBE64(payload, ReadWireAs<uint16_t>(element)); break;
        case KZFIELDLIST_TYPE_S16: StoreBE64(payload, static_cast<uint64_t>(int64_t{ReadWireAs<int16_t>(element)})); break;
        case KZFIELDLIST_TYPE_U32: StoreBE64(payload, ReadWireAs<uint32_t>(element)); break;
        case KZFIELDLIST_TYPE_S32: StoreBE64(payload, static_cast<uint64_t>(int64_t{ReadWireAs<int32_t>(element)})); break;
        case KZFIELDLIST_TYPE_U64:
        case KZFIELDLIST_TYPE_S64:
        case KZFIELDLIST_TYPE_DATETIME: StoreBE64(payload, ReadWireAs<uint64_t>(element)); break;
        case KZFIELDLIST_TYPE_BOOL: StoreBE32(payload, ReadWireAs<uint8_t>(element)); break;
        case KZFIELDLIST_TYPE_STRINGCRC:
        case KZFIELDLIST_TYPE_F32: StoreBE32(payload, ReadWireAs<uint32_t>(element)); break;
        case KZFIELDLIST_TYPE_ADDRESS: {
            const auto address = ReadWireAs<KZFIELDLIST_ADDRESS>(element);
            StoreBE32(payload, address.ipv4);
            StoreBE16(payload + 4, address.port);
            StoreBE16(payload + 6, address.second);
            break;
        }
        default:  // a nested list travels as a U64 of value 0
            break;
    }
}

// Fills a block of length bytes (from BlockLength) for a block-carrying kind.
void WriteBlock(unsigned char* block, KZFIELDLIST_TYPE type, const void* element, uint64_t length) {
    switch (type) {
        case KZFIELDLIST_TYPE_U128:
        case KZFIELDLIST_TYPE_S128: {
            const auto value = ReadWireAs<KZFIELDLIST_VALUE128>(element);
            for (int i = 0; i < 16; ++i) block[i] = value.bytes[15 - i];
            break;
        }
        case KZFIELDLIST_TYPE_VECTOR4: {
            const auto vector = ReadWireAs<KZVECTOR4>(element);
            const float lanes[4] = {vector.x, vector.y, vector.z, vector.w};
            for (int i = 0; i < 4; ++i) StoreBE32(block + 4 * i, std::bit_cast<uint32_t>(lanes[i]));
            break;
        }
        case KZFIELDLIST_TYPE_STRING16: {
            const kzwchar* text = ReadWireAs<const kzwchar*>(element);
            for (uint64_t i = 0; i < length / 2; ++i) StoreBE16(block + 2 * i, text[i]);
            break;
        }
        case KZFIELDLIST_TYPE_STRING:
            if (length) std::memcpy(block, ReadWireAs<const char*>(element), length);
            break;
        case KZFIELDLIST_TYPE_BINARY:
            if (length) std::memcpy(block, ReadWireAs<KZFIELDLIST_BINARY>(element).data, length);
            break;
        default:
            break;
    }
}

struct WIRE_LAYOUT {
    uint64_t entries = 0;
    uint64_t data_size = 0;
    bool expressible = true;
};

WIRE_LAYOUT MeasureWire(const KZFIELDLIST_READ_ONLY& list) {
    WIRE_LAYOUT layout;
    for (int32_t position = 0; position < list.GetCount(); ++position) {
        const KZFIELDLIST_ITEM* item = list.GetItemAt(position);
        if (!IsWritable(item)) continue;
        layout.entries += static_cast<uint64_t>(item->Count());
        for (int32_t i = 0; i < item->Count(); ++i) {
            const int64_t length = BlockLength(item->Type(), item->Element(i));
            if (length < 0) continue;
            if (layout.data_size > kLargestBlockPosition || static_cast<uint64_t>(length) > kLargestBlockPosition) {
                layout.expressible = false;
            }
            layout.data_size += RoundUp8(static_cast<uint64_t>(length));
        }
    }
    return layout;
}

// The item type a tag reads into; KZFIELDLIST_TYPE_COUNT for unknown tags.
KZFIELDLIST_TYPE TypeOfTag(string_crc tag) {
    switch (tag) {
        case kTagU64: return KZFIELDLIST_TYPE_U64;
        case kTagS64: return KZFIELDLIST_TYPE_S64;
        case kTagBool: return KZFIELDLIST_TYPE_BOOL;
        case kTagStringCrc: return KZFIELDLIST_TYPE_STRINGCRC;
        case kTagF32: return KZFIELDLIST_TYPE_F32;
        case kTagDateTime: return KZFIELDLIST_TYPE_DATETIME;
        case kTagAddress: return KZFIELDLIST_TYPE_ADDRESS;
        case kTagU128: return KZFIELDLIST_TYPE_U128;
        case kTagS128: return KZFIELDLIST_TYPE_S128;
        case kTagVector4: return KZFIELDLIST_TYPE_VECTOR4;
        case kTagString: return KZFIELDLIST_TYPE_STRING;
        case kTagString16: return KZFIELDLIST_TYPE_STRING16;
        case kTagBinary: return KZFIELDLIST_TYPE_BINARY;
        default: return KZFIELDLIST_TYPE_COUNT;
    }
}

// A block inside the data area, with offset and length the form allows.
bool IsValidBlock(uint32_t offset, uint32_t length, uint64_t data_size) {
    return offset <= kLargestBlockPosition && length <= kLargestBlockPosition &&
           uint64_t{offset} + length <= data_size;
}

}  // namespace

uint64_t KZFIELDLIST::GetWireSize(uint64_t* data_offset) const {
    const WIRE_LAYOUT layout = MeasureWire(*this);
    const uint64_t offset = kEntrySize * layout.entries + kEntrySize;
    if (data_offset) *data_offset = offset;
    return offset + layout.data_size;
}

KZRESULT KZFIELDLIST::WriteWireTo(void* buffer, uint64_t buffer_capacity, uint64_t* size) const {
    if (size) *size = 0;
    const WIRE_LAYOUT layout = MeasureWire(*this);
    if (!layout.expressible) return KZRESULT_TOO_LARGE;
    const uint64_t data_offset = kEntrySize * layout.entries + kEntrySize;
    const uint64_t total = data_offset + layout.data_size;
    if (!buffer || buffer_capacity < total) return KZRESULT_OUT_OF_MEMORY;

    unsigned char* entry = static_cast<unsigned char*>(buffer);
    unsigned char* data = entry + data_offset;
    uint64_t position = 0;
    for (int32_t item_position = 0; item_position < count; ++item_position) {
        const KZFIELDLIST_ITEM* item = items[item_position];
        if (!IsWritable(item)) continue;
        const KZFIELDLIST_TYPE type = item->Type();
        for (int32_t i = 0; i < item->Count(); ++i, entry += kEntrySize) {
            const void* element = item->Element(i);
            StoreBE32(entry, item->name);
            StoreBE32(entry + 4, WireTag(type));
            std::memset(entry + 8, 0, 8);
            const int64_t length = BlockLength(type, element);
            if (length < 0) {
                WritePayload(entry + 8, type, element);
                continue;
            }
            const uint64_t padded = RoundUp8(static_cast<uint64_t>(length));
            WriteBlock(data + position, type, element, static_cast<uint64_t>(length));
            std::memset(data + position + length, 0, padded - static_cast<uint64_t>(length));
            StoreBE32(entry + 8, static_cast<uint32_t>(position));
            StoreBE32(entry + 12, static_cast<uint32_t>(length));
            position += padded;
        }
    }
    std::memset(entry, 0, kEntrySize);
    if (size) *size = total;
    return KZRESULT_SUCCESS;
}

KZRESULT* KZFIELDLIST::WriteWire(KZRESULT* result, void** buffer, uint64_t* size, KZHEAPINTERFACE* buffer_heap) const {
    *buffer = nullptr;
    *size = 0;
    const uint64_t total = GetWireSize();
    void* block = buffer_heap ? KZHeap_AllocateFrom(total, buffer_heap, 0, KZ_FILE_HASH, __LINE__, 8, 0)
                              : Allocate(total, 8, 0);
    if (!block) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
    const KZRESULT written = WriteWireTo(block, total, size);
    if (written != KZRESULT_SUCCESS) {
        KZHeap_Free(block);
        return KZResult_Set(result, written);
    }
    *buffer = block;
    return KZResult_Set(result, KZRESULT_SUCCESS);
}

KZRESULT KZFIELDLIST::ParseWire(const void* bytes, uint64_t size) {
    if (!bytes) return KZRESULT_INVALID_PACKET;
    const auto* image = static_cast<const unsigned char*>(bytes);
    // Find the terminator before touching the list, so that a cut image adds nothing.
    uint64_t entries = 0;
    for (;; ++entries) {
        if (size / kEntrySize < entries + 1) return KZRESULT_INVALID_PACKET;
        if (LoadBE32(image + kEntrySize * entries) == 0) break;
    }
    const uint64_t data_offset = kEntrySize * (entries + 1);
    // A written image holds each item as a run of entries with one name and one
    // tag: its item is sized once for the whole run instead of once per entry.
    for (uint64_t first = 0; first < entries;) {
        const unsigned char* entry = image + kEntrySize * first;
        uint64_t run = 1;
        while (first + run < entries && std::memcmp(entry, entry + kEntrySize * run, 8) == 0) ++run;
        const string_crc name = LoadBE32(entry);
        const int32_t base = HasItem(name);
        const KZFIELDLIST_TYPE type = TypeOfTag(LoadBE32(entry + 4));
        void* last = nullptr;
        if (type != KZFIELDLIST_TYPE_COUNT && run <= KZFIELDLIST_ITEM::kMaxCount) {
            PrepareElement(name, type, base + static_cast<int32_t>(run) - 1, &last);
        }
        for (uint64_t i = 0; i < run; ++i) {
            // Past the largest count the setters refuse the index (-1 here).
            const uint64_t index = static_cast<uint64_t>(base) + i;
            ReadWireEntry(entry + kEntrySize * i, image + data_offset, size - data_offset,
                          index <= KZFIELDLIST_ITEM::kMaxCount ? static_cast<int32_t>(index) : -1);
        }
        first += run;
    }
    return KZRESULT_SUCCESS;
}

void KZFIELDLIST::ReadWireEntry(const unsigned char* entry, const unsigned char* data, uint64_t data_size,
                                int32_t index) {
    const string_crc name = LoadBE32(entry);
    const string_crc tag = LoadBE32(entry + 4);
    const unsigned char* payload = entry + 8;
    const uint32_t offset = LoadBE32(payload);
    const uint32_t length = LoadBE32(payload + 4);
    const bool valid = IsValidBlock(offset, length, data_size);
    const unsigned char* block = data + (valid ? offset : 0);
    // An entry whose name belongs to an item of another type is dropped by the
    // setter (WRONG_TYPE); the image as a whole still reads.
    KZRESULT ignored;
    switch (tag) {
        case kTagU64: SetInt64(&ignored, name, LoadBE64(payload), index); break;
        case kTagS64: SetS64(&ignored, name, static_cast<int64_t>(LoadBE64(payload)), index); break;
        case kTagBool: SetBool(&ignored, name, LoadBE32(payload) != 0 ? 1 : 0, index); break;
        case kTagStringCrc: SetInt32(&ignored, name, LoadBE32(payload), index); break;
        case kTagF32: SetFloat(&ignored, name, std::bit_cast<float>(LoadBE32(payload)), index); break;
        case kTagDateTime: SetDateTime(&ignored, name, static_cast<int64_t>(LoadBE64(payload)), index); break;
        case kTagAddress:
            SetAddress(&ignored, name, {LoadBE32(payload), LoadBE16(payload + 4), LoadBE16(payload + 6)}, index);
            break;
        case kTagString: {
            const bool terminated = valid && length && std::memchr(block, 0, length);
            SetString(&ignored, name, terminated ? reinterpret_cast<const char*>(block) : nullptr, index);
            break;
        }
        case kTagString16: {
            uint32_t units = 0;
            const uint32_t whole_units = valid ? length / 2 : 0;
            while (units < whole_units && LoadBE16(block + 2 * units) != 0) ++units;
            if (units == whole_units) {  // no zero unit inside the block
                SetString16(&ignored, name, nullptr, index);
                break;
            }
            if (CheckElement(name, KZFIELDLIST_TYPE_STRING16, index) != KZRESULT_SUCCESS) break;
            auto* text = static_cast<kzwchar*>(Allocate((uint64_t{units} + 1) * sizeof(kzwchar), alignof(kzwchar), 0));
            if (!text) break;
            for (uint32_t i = 0; i <= units; ++i) text[i] = LoadBE16(block + 2 * i);
            SetOwned(&ignored, name, KZFIELDLIST_TYPE_STRING16, text, 0, index);
            break;
        }
        case kTagBinary: SetBinary(&ignored, name, valid ? block : nullptr, valid ? length : 0, index); break;
        case kTagU128:
        case kTagS128: {
            KZFIELDLIST_VALUE128 value = {};
            if (valid && length == 16) {
                for (int i = 0; i < 16; ++i) value.bytes[i] = block[15 - i];
            }
            if (tag == kTagU128) {
                SetU128(&ignored, name, value, index);
            } else {
                SetS128(&ignored, name, value, index);
            }
            break;
        }
        case kTagVector4: {
            KZVECTOR4 vector = {0, 0, 0, 0};
            if (valid && length == 16) {
                vector = {std::bit_cast<float>(LoadBE32(block)), std::bit_cast<float>(LoadBE32(block + 4)),
                          std::bit_cast<float>(LoadBE32(block + 8)), std::bit_cast<float>(LoadBE32(block + 12))};
            }
            SetVector4(&ignored, name, vector, index);
            break;
        }
        default:  // tags of newer writers
            break;
    }
}

KZRESULT* KZFIELDLIST::ReadWire(KZRESULT* result, const void* bytes, uint64_t size) {
    // Bodies may arrive compressed in any container: offer the buffer to the
    // decoder first (it is large, so it lives on the heap, not the stack).
    void* inflated = nullptr;
    uint64_t inflated_size = 0;
    if (bytes && size) {
        void* storage = Allocate(sizeof(KZZLIB_DECODER), alignof(KZZLIB_DECODER), 1);
        if (storage) {
            auto* decoder = new (storage) KZZLIB_DECODER(heap);
            if (!decoder->InflateBuffer(&inflated, &inflated_size, bytes, size, KZZLIB_FORMAT_DETECT, 0)) {
                inflated = nullptr;
            }
            decoder->~KZZLIB_DECODER();
            KZHeap_Free(storage);
        }
    }
    KZRESULT parsed = KZRESULT_INVALID_PACKET;
    if (inflated) parsed = ParseWire(inflated, inflated_size);
    KZHeap_Free(inflated);
    // A plain image that happens to inflate as raw deflate data must still read
    // as itself.
    if (parsed != KZRESULT_SUCCESS) parsed = ParseWire(bytes, size);
    return KZResult_Set(result, parsed);
}
