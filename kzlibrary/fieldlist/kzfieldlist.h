// Field lists: the engine's general-purpose typed record. A list holds named
// items, each an array of values of one type, kept sorted by the unsigned name
// hash; at most one item per name. Web-service bodies, session messages,
// report payloads and the feature-code table all travel as field lists.
//
// A list has no lock: one thread at a time may change it, and readers must not
// run while it changes. KZFIELDLIST_QUEUE is the thread-safe exception.
#pragma once

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/math/kzmath_types.h"
#include "kzlibrary/thread/kzcriticalsection.h"

class KZHEAPINTERFACE;
class KZFIELDLIST;
class KZSTRINGBUFFER;

constexpr KZRESULT KZRESULT_BAD_INDEX = KZStringCrcConst("BAD_INDEX");
constexpr KZRESULT KZRESULT_UNKNOWN_ERROR = KZStringCrcConst("UNKNOWN_ERROR");
constexpr KZRESULT KZRESULT_INVALID_PACKET = KZStringCrcConst("INVALID_PACKET");
constexpr KZRESULT KZRESULT_UNSUPPORTED_FORMAT = KZStringCrcConst("UNSUPPORTED_FORMAT");
// A list whose wire image would hold a block or offset the form cannot express.
constexpr KZRESULT KZRESULT_TOO_LARGE = KZStringCrcConst("TOO_LARGE");

// Formats of Serialize and Deserialize: the text form and the wire form.
constexpr string_crc KZFIELDLIST_FORMAT_JSON = KZStringCrcConst("JSON");
constexpr string_crc KZFIELDLIST_FORMAT_BINARY = KZStringCrcConst("FIELDLIST_BINARY");

// How texts appear in the text form: as they stand (debug dumps), or escaped
// so that the output is well-formed JSON whatever the texts hold.
enum KZFIELDLIST_TEXT_STYLE : uint8_t {
    KZFIELDLIST_TEXT_RAW = 0,
    KZFIELDLIST_TEXT_JSON = 1,
};

// Item types: the low five bits of an item's descriptor.
enum KZFIELDLIST_TYPE : uint32_t {
    KZFIELDLIST_TYPE_U8 = 0,
    KZFIELDLIST_TYPE_S8 = 1,
    KZFIELDLIST_TYPE_U16 = 2,
    KZFIELDLIST_TYPE_S16 = 3,
    KZFIELDLIST_TYPE_U32 = 4,
    KZFIELDLIST_TYPE_S32 = 5,
    KZFIELDLIST_TYPE_U64 = 6,
    KZFIELDLIST_TYPE_S64 = 7,
    KZFIELDLIST_TYPE_U128 = 8,
    KZFIELDLIST_TYPE_S128 = 9,
    KZFIELDLIST_TYPE_VECTOR4 = 10,
    KZFIELDLIST_TYPE_BOOL = 11,
    KZFIELDLIST_TYPE_STRINGCRC = 12,
    KZFIELDLIST_TYPE_F32 = 13,
    KZFIELDLIST_TYPE_DATETIME = 14,
    KZFIELDLIST_TYPE_ADDRESS = 15,
    KZFIELDLIST_TYPE_STRING = 16,
    KZFIELDLIST_TYPE_STRING16 = 17,
    KZFIELDLIST_TYPE_BINARY = 18,
    KZFIELDLIST_TYPE_FIELDLIST = 19,
    KZFIELDLIST_TYPE_COUNT = 20
};

// A 128-bit integer element, low byte first.
struct alignas(16) KZFIELDLIST_VALUE128 {
    uint8_t bytes[16];
};

struct KZFIELDLIST_ADDRESS {
    uint32_t ipv4;  // first octet in the most significant byte
    uint16_t port;
    uint16_t second;
};

// A BINARY element: a byte block owned by the list.
struct alignas(16) KZFIELDLIST_BINARY {
    void* data;
    uint64_t length;
};

// An item: one heap block holding this header and then, aligned to the
// element size, its elements.
struct KZFIELDLIST_ITEM {
    string_crc name;
    // Type in bits 0-4, element count in bits 5-30, bit 31 reserved.
    uint32_t descriptor;

    static constexpr uint32_t kTypeMask = 0x1Fu;
    static constexpr int kCountShift = 5;
    static constexpr uint32_t kMaxCount = 0x3FFFFFFu;
    static constexpr uint32_t kReservedBit = 0x80000000u;

    KZFIELDLIST_TYPE Type() const { return static_cast<KZFIELDLIST_TYPE>(descriptor & kTypeMask); }
    int32_t Count() const { return static_cast<int32_t>((descriptor >> kCountShift) & kMaxCount); }
    void* Elements();
    const void* Elements() const;
    // Element index (not checked against the count); null for unknown type codes.
    const void* Element(int32_t index) const;
};

// The data of a list and its read operations. Getters are total: an absent
// item, another type or an index outside the item yields zero (or null).
class KZFIELDLIST_READ_ONLY {
public:
    KZFIELDLIST_ITEM* FindItem(string_crc name) const;
    // The item's element count; 0 when absent.
    int32_t HasItem(string_crc name) const;
    // Items in ascending unsigned name-hash order; null outside 0 .. count - 1.
    KZFIELDLIST_ITEM* GetItemAt(int32_t position) const;
    int32_t GetCount() const { return count; }
    KZHEAPINTERFACE* GetHeap() const { return heap; }

    KZFIELDLIST_ITEM* FindU8Item(string_crc name) const;
    KZFIELDLIST_ITEM* FindS8Item(string_crc name) const;
    KZFIELDLIST_ITEM* FindU16Item(string_crc name) const;
    KZFIELDLIST_ITEM* FindS16Item(string_crc name) const;
    KZFIELDLIST_ITEM* FindU32Item(string_crc name) const;
    KZFIELDLIST_ITEM* FindS32Item(string_crc name) const;
    KZFIELDLIST_ITEM* FindInt64Item(string_crc name) const;
    KZFIELDLIST_ITEM* FindS64Item(string_crc name) const;
    KZFIELDLIST_ITEM* FindU128Item(string_crc name) const;
    KZFIELDLIST_ITEM* FindS128Item(string_crc name) const;
    KZFIELDLIST_ITEM* FindVector4Item(string_crc name) const;
    KZFIELDLIST_ITEM* FindBoolItem(string_crc name) const;
    KZFIELDLIST_ITEM* FindStringCrcItem(string_crc name) const;
    KZFIELDLIST_ITEM* FindFloatItem(string_crc name) const;
    KZFIELDLIST_ITEM* FindDateTimeItem(string_crc name) const;
    KZFIELDLIST_ITEM* FindAddressItem(string_crc name) const;
    KZFIELDLIST_ITEM* FindStringItem(string_crc name) const;
    KZFIELDLIST_ITEM* FindString16Item(string_crc name) const;
    KZFIELDLIST_ITEM* FindBinaryItem(string_crc name) const;
    KZFIELDLIST_ITEM* FindFieldListItem(string_crc name) const;
    // The item with that name when it has the given type, else null.
    KZFIELDLIST_ITEM* FindTypedItem(string_crc name, KZFIELDLIST_TYPE type) const;

    uint8_t GetU8(string_crc name, int32_t index = 0) const;
    int8_t GetS8(string_crc name, int32_t index = 0) const;
    uint16_t GetU16(string_crc name, int32_t index = 0) const;
    int16_t GetS16(string_crc name, int32_t index = 0) const;
    uint32_t GetUInt32(string_crc name, int32_t index = 0) const;
    int32_t GetS32(string_crc name, int32_t index = 0) const;
    uint64_t GetInt64(string_crc name, int32_t index = 0) const;
    int64_t GetS64(string_crc name, int32_t index = 0) const;
    KZFIELDLIST_VALUE128* GetU128(string_crc name, KZFIELDLIST_VALUE128* out, int32_t index = 0) const;
    KZFIELDLIST_VALUE128* GetS128(string_crc name, KZFIELDLIST_VALUE128* out, int32_t index = 0) const;
    KZVECTOR4* GetVector4(string_crc name, KZVECTOR4* out, int32_t index = 0) const;
    uint8_t GetBool(string_crc name, int32_t index = 0) const;
    // A STRINGCRC element as stored, a STRING or STRING16 element's name hash, else 0.
    string_crc GetHash(string_crc name, int32_t index = 0) const;
    float GetFloat(string_crc name, int32_t index = 0) const;
    int64_t* GetDateTime(string_crc name, int64_t* out, int32_t index = 0) const;
    KZFIELDLIST_ADDRESS* GetAddress(string_crc name, KZFIELDLIST_ADDRESS* out, int32_t index = 0) const;
    const char* GetString(string_crc name, int32_t index = 0) const;
    const kzwchar* GetString16(string_crc name, int32_t index = 0) const;
    const void* GetBinaryData(string_crc name, int32_t index = 0) const;
    // Clears both outputs; NOT_FOUND when no BINARY item has that name.
    KZRESULT* GetBinary(KZRESULT* result, string_crc name, const void** data, uint64_t* length,
                        int32_t index = 0) const;
    KZFIELDLIST* GetFieldList(string_crc name, int32_t index = 0) const;
    // Any integer, BOOL (0 or 1) or F32 element as a double; 0 for other types.
    double GetNumber(string_crc name, int32_t index = 0) const;

protected:
    KZFIELDLIST_READ_ONLY() = default;
    ~KZFIELDLIST_READ_ONLY() = default;

    const void* ElementOf(string_crc name, KZFIELDLIST_TYPE type, int32_t index) const;

    KZFIELDLIST_ITEM** items = nullptr;
    uint64_t reserved = 0;
    KZHEAPINTERFACE* heap = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    uint32_t flags = 1;
};

// A field list that can change. Setters (result, name, value, index): an item
// of another type gives WRONG_TYPE, a negative index (or one past the largest
// count) BAD_INDEX, a failed allocation OUT_OF_MEMORY, each leaving the list
// as it was; otherwise the item is created or grown (new elements zero) and
// element index is set. Texts, byte blocks and nested lists are copied.
class KZFIELDLIST : public KZFIELDLIST_READ_ONLY {
public:
    // An empty list allocating from the heap (the global heap when null, until
    // Assign adopts the source's heap).
    explicit KZFIELDLIST(KZHEAPINTERFACE* heap = nullptr);
    ~KZFIELDLIST();
    KZFIELDLIST(const KZFIELDLIST&) = delete;
    KZFIELDLIST& operator=(const KZFIELDLIST&) = delete;

    KZRESULT* SetU8(KZRESULT* result, string_crc name, uint8_t value, int32_t index = 0);
    KZRESULT* SetS8(KZRESULT* result, string_crc name, int8_t value, int32_t index = 0);
    KZRESULT* SetU16(KZRESULT* result, string_crc name, uint16_t value, int32_t index = 0);
    KZRESULT* SetS16(KZRESULT* result, string_crc name, int16_t value, int32_t index = 0);
    KZRESULT* SetU32(KZRESULT* result, string_crc name, uint32_t value, int32_t index = 0);
    KZRESULT* SetS32(KZRESULT* result, string_crc name, int32_t value, int32_t index = 0);
    KZRESULT* SetInt64(KZRESULT* result, string_crc name, uint64_t value, int32_t index = 0);
    KZRESULT* SetS64(KZRESULT* result, string_crc name, int64_t value, int32_t index = 0);
    KZRESULT* SetU128(KZRESULT* result, string_crc name, const KZFIELDLIST_VALUE128& value, int32_t index = 0);
    KZRESULT* SetS128(KZRESULT* result, string_crc name, const KZFIELDLIST_VALUE128& value, int32_t index = 0);
    KZRESULT* SetVector4(KZRESULT* result, string_crc name, const KZVECTOR4& value, int32_t index = 0);
    KZRESULT* SetBool(KZRESULT* result, string_crc name, uint8_t value, int32_t index = 0);
    // Stores a STRINGCRC element.
    KZRESULT* SetInt32(KZRESULT* result, string_crc name, string_crc value, int32_t index = 0);
    KZRESULT* SetFloat(KZRESULT* result, string_crc name, float value, int32_t index = 0);
    KZRESULT* SetDateTime(KZRESULT* result, string_crc name, int64_t value, int32_t index = 0);
    KZRESULT* SetAddress(KZRESULT* result, string_crc name, const KZFIELDLIST_ADDRESS& value, int32_t index = 0);
    KZRESULT* SetString(KZRESULT* result, string_crc name, const char* value, int32_t index = 0);
    // Copies up to the terminator or limit - 1 characters.
    KZRESULT* SetStringN(KZRESULT* result, string_crc name, const char* value, int32_t limit, int32_t index = 0);
    KZRESULT* SetString16(KZRESULT* result, string_crc name, const kzwchar* value, int32_t index = 0);
    KZRESULT* SetBinary(KZRESULT* result, string_crc name, const void* data, uint64_t length, int32_t index = 0);
    // A new list on this list's heap receives a copy of the value.
    KZRESULT* SetFieldList(KZRESULT* result, string_crc name, const KZFIELDLIST_READ_ONLY* value,
                           int32_t index = 0);

    // A new empty nested list stored as element index of the FIELDLIST item; null on failure.
    KZFIELDLIST* AddList(string_crc name, int32_t index = 0);
    KZRESULT* RemoveAt(KZRESULT* result, int32_t position);
    // The result word is 0 when there is no such item.
    KZRESULT* Remove(KZRESULT* result, string_crc name);
    void Clear();
    // Takes over the source's items, count, capacity, flag word and heap; the
    // source is left empty (keeping its heap).
    KZRESULT* MoveFrom(KZRESULT* result, KZFIELDLIST* source);
    // Clears this list, adopts the source's heap when it has none, then copies.
    KZRESULT* Assign(KZRESULT* result, const KZFIELDLIST_READ_ONLY* source);
    // Every element of every non-empty source item through this list's setters.
    KZRESULT* CopyItemsFrom(KZRESULT* result, const KZFIELDLIST_READ_ONLY* source);
    // Element index of every source item as element 0 of this list's item.
    KZRESULT* CopyRowFrom(KZRESULT* result, const KZFIELDLIST_READ_ONLY* source, int32_t index);
    // Element source_index of the source item (zero past its end) as element
    // index of this list's item of the same name and type.
    KZRESULT* CopyElement(KZRESULT* result, const KZFIELDLIST_ITEM* source, int32_t source_index, int32_t index);

    // The wire form: 16-byte big-endian entries, one per element, a zero entry,
    // then the data area of texts and blocks (kzfieldlist_wire.cpp).
    // The wire size; data_offset (optional) receives where the data area starts.
    uint64_t GetWireSize(uint64_t* data_offset = nullptr) const;
    // OUT_OF_MEMORY (nothing written) when the capacity is below the wire size.
    KZRESULT WriteWireTo(void* buffer, uint64_t capacity, uint64_t* size) const;
    // A new buffer of exactly the wire size from the heap (null: the list's
    // heap); the caller frees it. On failure the outputs are null and 0.
    KZRESULT* WriteWire(KZRESULT* result, void** buffer, uint64_t* size, KZHEAPINTERFACE* buffer_heap = nullptr) const;
    // Appends a wire image, plain or compressed, to the list.
    KZRESULT* ReadWire(KZRESULT* result, const void* bytes, uint64_t size);
    // Appends an uncompressed image: INVALID_PACKET (list unchanged) when the
    // entries run past the end; damaged blocks inside become null or zero.
    KZRESULT ParseWire(const void* bytes, uint64_t size);

    // The text form: "{", one line per item, "}" (kzfieldlist_text.cpp).
    // names (optional) maps name hashes to texts through its STRING items.
    void WriteText(KZSTRINGBUFFER* buffer, const KZFIELDLIST_READ_ONLY* names,
                   KZFIELDLIST_TEXT_STYLE style = KZFIELDLIST_TEXT_RAW) const;
    // JSON: the escaped text form in a narrow block of length characters;
    // FIELDLIST_BINARY: the wire form. The caller frees the buffer.
    KZRESULT* Serialize(KZRESULT* result, string_crc format, void** buffer, uint64_t* size,
                        const KZFIELDLIST_READ_ONLY* names, KZHEAPINTERFACE* buffer_heap = nullptr) const;
    KZRESULT* Deserialize(KZRESULT* result, string_crc format, const void* bytes, uint64_t size);
    // Adds the items of a JSON object (kzfieldlist_json.cpp); names (optional)
    // receives the text of every key it does not hold yet. INVALID_PACKET, with
    // the list unchanged, for text that is not one well-formed object.
    KZRESULT ParseJsonObject(const char* text, uint64_t length, KZFIELDLIST* names = nullptr);

private:
    friend class KZFIELDLIST_QUEUE;

    // BAD_INDEX, WRONG_TYPE or SUCCESS for setting element index of the item.
    KZRESULT CheckElement(string_crc name, KZFIELDLIST_TYPE type, int32_t index) const;
    // Validates and makes room for element index of the item (creating or
    // growing it); SUCCESS with the element's address, or the failure word.
    KZRESULT PrepareElement(string_crc name, KZFIELDLIST_TYPE type, int32_t index, void** element);
    // Sets element index from an element of another list (null: the zero value).
    KZRESULT SetFromElement(string_crc name, KZFIELDLIST_TYPE type, const void* element, int32_t index);
    // Every element of every known source item (row < 0), or element row of each
    // as element 0; the last failure or SUCCESS.
    KZRESULT CopyElementsFrom(const KZFIELDLIST_READ_ONLY* source, int32_t row);
    template <class T>
    KZRESULT* SetPlain(KZRESULT* result, string_crc name, KZFIELDLIST_TYPE type, const T& value, int32_t index);
    // Stores an owned pointer (and length) the caller allocated; frees it when the slot cannot be had.
    KZRESULT* SetOwned(KZRESULT* result, string_crc name, KZFIELDLIST_TYPE type, void* owned, uint64_t length,
                       int32_t index);
    template <class CHAR>
    KZRESULT* SetText(KZRESULT* result, string_crc name, KZFIELDLIST_TYPE type, const CHAR* value, size_t max_units,
                      int32_t index);
    void* Allocate(uint64_t size, uint32_t alignment, int object_flag) const;
    // An empty list constructed in storage from the heap (the global heap when null).
    static KZFIELDLIST* NewOnHeap(KZHEAPINTERFACE* heap);
    KZFIELDLIST_ITEM* NewItem(string_crc name, KZFIELDLIST_TYPE type, int32_t element_count) const;
    bool GrowItem(int32_t position, int32_t element_count);
    bool InsertItem(int32_t position, KZFIELDLIST_ITEM* item);
    // Sets element index of the entry's item from one wire entry.
    void ReadWireEntry(const unsigned char* entry, const unsigned char* data, uint64_t data_size, int32_t index);
};

// A queue of owned field lists, safe to push from one thread while another pops.
class KZFIELDLIST_QUEUE {
public:
    explicit KZFIELDLIST_QUEUE(KZHEAPINTERFACE* heap = nullptr);
    ~KZFIELDLIST_QUEUE();
    KZFIELDLIST_QUEUE(const KZFIELDLIST_QUEUE&) = delete;
    KZFIELDLIST_QUEUE& operator=(const KZFIELDLIST_QUEUE&) = delete;

    // Appends a copy of the list.
    KZRESULT* Push(KZRESULT* result, const KZFIELDLIST_READ_ONLY* list);
    // Moves the oldest list into the caller's; NOT_FOUND when empty.
    KZRESULT* Pop(KZRESULT* result, KZFIELDLIST* list);
    int32_t GetCount();

private:
    KZCRITICALSECTION lock_;
    KZHEAPINTERFACE* heap_;
    KZFIELDLIST** lists_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};

// Element index of an integer array item of 8, 16 or 32 bits as a 32-bit
// value (signed types sign-extended); 0 for other types, a null item or an
// index outside the item.
int32_t KZFieldList_GetItemInteger(const KZFIELDLIST_ITEM* item, int32_t index);
