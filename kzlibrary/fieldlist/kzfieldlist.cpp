#include "kzlibrary/fieldlist/kzfieldlist.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

struct TypeLayout {
    uint32_t size;
    uint32_t alignment;
};

// Elements are aligned to their size, at least 4 bytes. The five type bits can
// name twelve codes no type has (damaged or newer data): their elements have no
// known size and are never read.
constexpr TypeLayout kLayouts[KZFIELDLIST_ITEM::kTypeMask + 1] = {
    {1, 4},  {1, 4},  {2, 4}, {2, 4}, {4, 4}, {4, 4}, {8, 8}, {8, 8}, {16, 16}, {16, 16},
    {16, 16}, {1, 4}, {4, 4}, {4, 4}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {16, 16}, {8, 8},
    {0, 4},  {0, 4},  {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4},   {0, 4},
    {0, 4},  {0, 4},
};

static_assert(sizeof(KZFIELDLIST_ADDRESS) == 8);
static_assert(sizeof(KZFIELDLIST_BINARY) == 16);
static_assert(sizeof(KZVECTOR4) == 16);
static_assert(sizeof(KZFIELDLIST_VALUE128) == 16);

constexpr uint32_t kHeaderSize = sizeof(KZFIELDLIST_ITEM);
bool IsKnownType(uint32_t type) { return type < KZFIELDLIST_TYPE_COUNT; }

uint32_t ElementsOffset(KZFIELDLIST_TYPE type) {
    const uint32_t alignment = kLayouts[type].alignment;
    return alignment > kHeaderSize ? alignment : kHeaderSize;
}

uint64_t ItemBytes(KZFIELDLIST_TYPE type, int32_t element_count) {
    return ElementsOffset(type) + static_cast<uint64_t>(kLayouts[type].size) * static_cast<uint64_t>(element_count);
}

void* ElementAt(KZFIELDLIST_ITEM* item, int32_t index) {
    return static_cast<unsigned char*>(item->Elements()) + static_cast<size_t>(index) * kLayouts[item->Type()].size;
}

const void* ElementAt(const KZFIELDLIST_ITEM* item, int32_t index) {
    return ElementAt(const_cast<KZFIELDLIST_ITEM*>(item), index);
}

void DestroyList(KZFIELDLIST* list) {
    if (!list) return;
    list->~KZFIELDLIST();
    KZHeap_Free(list);
}

// Frees what the element owns (texts, byte blocks, nested lists) and clears it.
void ReleaseElement(KZFIELDLIST_TYPE type, void* element) {
    switch (type) {
        case KZFIELDLIST_TYPE_STRING:
        case KZFIELDLIST_TYPE_STRING16: {
            void** text = static_cast<void**>(element);
            KZHeap_Free(*text);
            *text = nullptr;
            break;
        }
        case KZFIELDLIST_TYPE_BINARY: {
            auto* binary = static_cast<KZFIELDLIST_BINARY*>(element);
            KZHeap_Free(binary->data);
            *binary = {nullptr, 0};
            break;
        }
        case KZFIELDLIST_TYPE_FIELDLIST: {
            KZFIELDLIST** nested = static_cast<KZFIELDLIST**>(element);
            DestroyList(*nested);
            *nested = nullptr;
            break;
        }
        default:
            break;
    }
}

void FreeItem(KZFIELDLIST_ITEM* item) {
    if (IsKnownType(item->Type())) {
        for (int32_t i = 0; i < item->Count(); ++i) ReleaseElement(item->Type(), ElementAt(item, i));
    }
    KZHeap_Free(item);
}

uint32_t Descriptor(KZFIELDLIST_TYPE type, int32_t element_count, uint32_t reserved_bits) {
    return (reserved_bits & KZFIELDLIST_ITEM::kReservedBit) | (static_cast<uint32_t>(element_count) << KZFIELDLIST_ITEM::kCountShift) |
           type;
}

// The zero value of any element kind, also read as null pointers.
alignas(16) constexpr unsigned char kZeroElement[16] = {};

template <class T>
T ReadAs(const void* element) {
    T value;
    std::memcpy(&value, element, sizeof value);
    return value;
}

}  // namespace

void* KZFIELDLIST_ITEM::Elements() {
    return reinterpret_cast<unsigned char*>(this) + ElementsOffset(Type());
}

const void* KZFIELDLIST_ITEM::Elements() const { return const_cast<KZFIELDLIST_ITEM*>(this)->Elements(); }

const void* KZFIELDLIST_ITEM::Element(int32_t index) const {
    return IsKnownType(Type()) ? ElementAt(this, index) : nullptr;
}

// ---------------------------------------------------------------------------
// Reading

namespace {

// The position of the first item whose name is not below the given one.
int32_t LowerBound(KZFIELDLIST_ITEM* const* items, int32_t count, string_crc name) {
    int32_t low = 0, high = count;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (items[middle]->name < name) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

}  // namespace

KZFIELDLIST_ITEM* KZFIELDLIST_READ_ONLY::FindItem(string_crc name) const {
    const int32_t position = LowerBound(items, count, name);
    return position < count && items[position]->name == name ? items[position] : nullptr;
}

int32_t KZFIELDLIST_READ_ONLY::HasItem(string_crc name) const {
    const KZFIELDLIST_ITEM* item = FindItem(name);
    return item ? item->Count() : 0;
}

KZFIELDLIST_ITEM* KZFIELDLIST_READ_ONLY::GetItemAt(int32_t position) const {
    return position >= 0 && position < count ? items[position] : nullptr;
}

KZFIELDLIST_ITEM* KZFIELDLIST_READ_ONLY::FindTypedItem(string_crc name, KZFIELDLIST_TYPE type) const {
    KZFIELDLIST_ITEM* item = FindItem(name);
    return item && item->Type() == type ? item : nullptr;
}

#define KZ_FIELDLIST_FINDER(FUNCTION, TYPE) \
    KZFIELDLIST_ITEM* KZFIELDLIST_READ_ONLY::FUNCTION(string_crc name) const { return FindTypedItem(name, TYPE); }
KZ_FIELDLIST_FINDER(FindU8Item, KZFIELDLIST_TYPE_U8)
KZ_FIELDLIST_FINDER(FindS8Item, KZFIELDLIST_TYPE_S8)
KZ_FIELDLIST_FINDER(FindU16Item, KZFIELDLIST_TYPE_U16)
KZ_FIELDLIST_FINDER(FindS16Item, KZFIELDLIST_TYPE_S16)
KZ_FIELDLIST_FINDER(FindU32Item, KZFIELDLIST_TYPE_U32)
KZ_FIELDLIST_FINDER(FindS32Item, KZFIELDLIST_TYPE_S32)
KZ_FIELDLIST_FINDER(FindInt64Item, KZFIELDLIST_TYPE_U64)
KZ_FIELDLIST_FINDER(FindS64Item, KZFIELDLIST_TYPE_S64)
KZ_FIELDLIST_FINDER(FindU128Item, KZFIELDLIST_TYPE_U128)
KZ_FIELDLIST_FINDER(FindS128Item, KZFIELDLIST_TYPE_S128)
KZ_FIELDLIST_FINDER(FindVector4Item, KZFIELDLIST_TYPE_VECTOR4)
KZ_FIELDLIST_FINDER(FindBoolItem, KZFIELDLIST_TYPE_BOOL)
KZ_FIELDLIST_FINDER(FindStringCrcItem, KZFIELDLIST_TYPE_STRINGCRC)
KZ_FIELDLIST_FINDER(FindFloatItem, KZFIELDLIST_TYPE_F32)
KZ_FIELDLIST_FINDER(FindDateTimeItem, KZFIELDLIST_TYPE_DATETIME)
KZ_FIELDLIST_FINDER(FindAddressItem, KZFIELDLIST_TYPE_ADDRESS)
KZ_FIELDLIST_FINDER(FindStringItem, KZFIELDLIST_TYPE_STRING)
KZ_FIELDLIST_FINDER(FindString16Item, KZFIELDLIST_TYPE_STRING16)
KZ_FIELDLIST_FINDER(FindBinaryItem, KZFIELDLIST_TYPE_BINARY)
KZ_FIELDLIST_FINDER(FindFieldListItem, KZFIELDLIST_TYPE_FIELDLIST)
#undef KZ_FIELDLIST_FINDER

const void* KZFIELDLIST_READ_ONLY::ElementOf(string_crc name, KZFIELDLIST_TYPE type, int32_t index) const {
    const KZFIELDLIST_ITEM* item = FindTypedItem(name, type);
    if (!item || index < 0 || index >= item->Count()) return kZeroElement;
    return ElementAt(item, index);
}

#define KZ_FIELDLIST_GETTER(FUNCTION, VALUE_TYPE, TYPE)                                    \
    VALUE_TYPE KZFIELDLIST_READ_ONLY::FUNCTION(string_crc name, int32_t index) const {    \
        return ReadAs<VALUE_TYPE>(ElementOf(name, TYPE, index));                          \
    }
KZ_FIELDLIST_GETTER(GetU8, uint8_t, KZFIELDLIST_TYPE_U8)
KZ_FIELDLIST_GETTER(GetS8, int8_t, KZFIELDLIST_TYPE_S8)
KZ_FIELDLIST_GETTER(GetU16, uint16_t, KZFIELDLIST_TYPE_U16)
KZ_FIELDLIST_GETTER(GetS16, int16_t, KZFIELDLIST_TYPE_S16)
KZ_FIELDLIST_GETTER(GetUInt32, uint32_t, KZFIELDLIST_TYPE_U32)
KZ_FIELDLIST_GETTER(GetS32, int32_t, KZFIELDLIST_TYPE_S32)
KZ_FIELDLIST_GETTER(GetInt64, uint64_t, KZFIELDLIST_TYPE_U64)
KZ_FIELDLIST_GETTER(GetS64, int64_t, KZFIELDLIST_TYPE_S64)
KZ_FIELDLIST_GETTER(GetBool, uint8_t, KZFIELDLIST_TYPE_BOOL)
KZ_FIELDLIST_GETTER(GetFloat, float, KZFIELDLIST_TYPE_F32)
KZ_FIELDLIST_GETTER(GetString, const char*, KZFIELDLIST_TYPE_STRING)
KZ_FIELDLIST_GETTER(GetString16, const kzwchar*, KZFIELDLIST_TYPE_STRING16)
KZ_FIELDLIST_GETTER(GetFieldList, KZFIELDLIST*, KZFIELDLIST_TYPE_FIELDLIST)
#undef KZ_FIELDLIST_GETTER

#define KZ_FIELDLIST_RECORD_GETTER(FUNCTION, RECORD_TYPE, TYPE)                                         \
    RECORD_TYPE* KZFIELDLIST_READ_ONLY::FUNCTION(string_crc name, RECORD_TYPE* out, int32_t index) const { \
        std::memcpy(out, ElementOf(name, TYPE, index), sizeof *out);                                   \
        return out;                                                                                    \
    }
KZ_FIELDLIST_RECORD_GETTER(GetU128, KZFIELDLIST_VALUE128, KZFIELDLIST_TYPE_U128)
KZ_FIELDLIST_RECORD_GETTER(GetS128, KZFIELDLIST_VALUE128, KZFIELDLIST_TYPE_S128)
KZ_FIELDLIST_RECORD_GETTER(GetVector4, KZVECTOR4, KZFIELDLIST_TYPE_VECTOR4)
KZ_FIELDLIST_RECORD_GETTER(GetDateTime, int64_t, KZFIELDLIST_TYPE_DATETIME)
KZ_FIELDLIST_RECORD_GETTER(GetAddress, KZFIELDLIST_ADDRESS, KZFIELDLIST_TYPE_ADDRESS)
#undef KZ_FIELDLIST_RECORD_GETTER

const void* KZFIELDLIST_READ_ONLY::GetBinaryData(string_crc name, int32_t index) const {
    return ReadAs<KZFIELDLIST_BINARY>(ElementOf(name, KZFIELDLIST_TYPE_BINARY, index)).data;
}

KZRESULT* KZFIELDLIST_READ_ONLY::GetBinary(KZRESULT* result, string_crc name, const void** data, uint64_t* length,
                                           int32_t index) const {
    *data = nullptr;
    *length = 0;
    if (!FindBinaryItem(name)) return KZResult_Set(result, KZRESULT_NOT_FOUND);
    const auto binary = ReadAs<KZFIELDLIST_BINARY>(ElementOf(name, KZFIELDLIST_TYPE_BINARY, index));
    *data = binary.data;
    *length = binary.length;
    return KZResult_Set(result, KZRESULT_SUCCESS);
}

string_crc KZFIELDLIST_READ_ONLY::GetHash(string_crc name, int32_t index) const {
    const KZFIELDLIST_ITEM* item = FindItem(name);
    if (!item || index < 0 || index >= item->Count()) return 0;
    const void* element = ElementAt(item, index);
    switch (item->Type()) {
        case KZFIELDLIST_TYPE_STRINGCRC:
            return ReadAs<string_crc>(element);
        case KZFIELDLIST_TYPE_STRING:
            return KZString_CrcNarrow(ReadAs<const char*>(element), KZSTRING_WHOLE_TEXT);
        case KZFIELDLIST_TYPE_STRING16:
            return KZString_CrcWide(ReadAs<const kzwchar*>(element), KZSTRING_WHOLE_TEXT);
        default:
            return 0;
    }
}

double KZFIELDLIST_READ_ONLY::GetNumber(string_crc name, int32_t index) const {
    const KZFIELDLIST_ITEM* item = FindItem(name);
    if (!item || index < 0 || index >= item->Count()) return 0.0;
    const void* element = ElementAt(item, index);
    switch (item->Type()) {
        case KZFIELDLIST_TYPE_U8: return ReadAs<uint8_t>(element);
        case KZFIELDLIST_TYPE_S8: return ReadAs<int8_t>(element);
        case KZFIELDLIST_TYPE_U16: return ReadAs<uint16_t>(element);
        case KZFIELDLIST_TYPE_S16: return ReadAs<int16_t>(element);
        case KZFIELDLIST_TYPE_U32: return ReadAs<uint32_t>(element);
        case KZFIELDLIST_TYPE_S32: return ReadAs<int32_t>(element);
        case KZFIELDLIST_TYPE_U64: return static_cast<double>(ReadAs<uint64_t>(element));
        case KZFIELDLIST_TYPE_S64: return static_cast<double>(ReadAs<int64_t>(element));
        case KZFIELDLIST_TYPE_BOOL: return ReadAs<uint8_t>(element) != 0 ? 1.0 : 0.0;
        case KZFIELDLIST_TYPE_F32: return ReadAs<float>(element);
        default: return 0.0;
    }
}

// ---------------------------------------------------------------------------
// Changing

KZFIELDLIST::KZFIELDLIST(KZHEAPINTERFACE* list_heap) { heap = list_heap; }

KZFIELDLIST::~KZFIELDLIST() { Clear(); }

void* KZFIELDLIST::Allocate(uint64_t size, uint32_t alignment, int object_flag) const {
    if (heap) return KZHeap_AllocateFrom(size, heap, 0, KZ_FILE_HASH, __LINE__, alignment, object_flag);
    return KZHeap_Allocate(size, KZ_FILE_HASH, __LINE__, alignment, object_flag);
}

KZFIELDLIST_ITEM* KZFIELDLIST::NewItem(string_crc name, KZFIELDLIST_TYPE type, int32_t element_count) const {
    const uint64_t bytes = ItemBytes(type, element_count);
    void* block = Allocate(bytes, ElementsOffset(type), 0);
    if (!block) return nullptr;
    std::memset(block, 0, bytes);
    auto* item = static_cast<KZFIELDLIST_ITEM*>(block);
    item->name = name;
    item->descriptor = Descriptor(type, element_count, 0);
    return item;
}

bool KZFIELDLIST::GrowItem(int32_t position, int32_t element_count) {
    KZFIELDLIST_ITEM* old_item = items[position];
    const KZFIELDLIST_TYPE type = old_item->Type();
    KZFIELDLIST_ITEM* item = NewItem(old_item->name, type, element_count);
    if (!item) return false;
    // The elements move as they are: ownership of texts and lists moves with them.
    std::memcpy(item->Elements(), old_item->Elements(), static_cast<size_t>(ItemBytes(type, old_item->Count())) -
                                                            ElementsOffset(type));
    item->descriptor = Descriptor(type, element_count, old_item->descriptor);
    KZHeap_Free(old_item);
    items[position] = item;
    return true;
}

bool KZFIELDLIST::InsertItem(int32_t position, KZFIELDLIST_ITEM* item) {
    if (count == capacity) {
        const int32_t new_capacity = capacity == 0 ? 1 : capacity * 2;
        auto** grown = static_cast<KZFIELDLIST_ITEM**>(
            Allocate(sizeof(KZFIELDLIST_ITEM*) * static_cast<uint64_t>(new_capacity), alignof(KZFIELDLIST_ITEM*), 0));
        if (!grown) return false;
        std::memset(grown, 0, sizeof(KZFIELDLIST_ITEM*) * static_cast<size_t>(new_capacity));
        if (count) std::memcpy(grown, items, sizeof(KZFIELDLIST_ITEM*) * static_cast<size_t>(count));
        KZHeap_Free(items);
        items = grown;
        capacity = new_capacity;
    }
    std::memmove(items + position + 1, items + position, sizeof(KZFIELDLIST_ITEM*) * static_cast<size_t>(count - position));
    items[position] = item;
    ++count;
    return true;
}

KZRESULT KZFIELDLIST::CheckElement(string_crc name, KZFIELDLIST_TYPE type, int32_t index) const {
    // The count field cannot describe more elements than this.
    if (index < 0 || static_cast<uint32_t>(index) >= KZFIELDLIST_ITEM::kMaxCount) return KZRESULT_BAD_INDEX;
    const KZFIELDLIST_ITEM* item = FindItem(name);
    return item && item->Type() != type ? KZRESULT_WRONG_TYPE : KZRESULT_SUCCESS;
}

KZRESULT KZFIELDLIST::PrepareElement(string_crc name, KZFIELDLIST_TYPE type, int32_t index, void** element) {
    const KZRESULT checked = CheckElement(name, type, index);
    if (checked != KZRESULT_SUCCESS) return checked;
    const int32_t position = LowerBound(items, count, name);
    if (position < count && items[position]->name == name) {
        if (index >= items[position]->Count() && !GrowItem(position, index + 1)) return KZRESULT_OUT_OF_MEMORY;
    } else {
        KZFIELDLIST_ITEM* item = NewItem(name, type, index + 1);
        if (!item) return KZRESULT_OUT_OF_MEMORY;
        if (!InsertItem(position, item)) {
            KZHeap_Free(item);
            return KZRESULT_OUT_OF_MEMORY;
        }
    }
    *element = ElementAt(items[position], index);
    return KZRESULT_SUCCESS;
}

template <class T>
KZRESULT* KZFIELDLIST::SetPlain(KZRESULT* result, string_crc name, KZFIELDLIST_TYPE type, const T& value,
                                int32_t index) {
    void* element = nullptr;
    const KZRESULT outcome = PrepareElement(name, type, index, &element);
    if (outcome == KZRESULT_SUCCESS) std::memcpy(element, &value, sizeof value);
    return KZResult_Set(result, outcome);
}

KZRESULT* KZFIELDLIST::SetOwned(KZRESULT* result, string_crc name, KZFIELDLIST_TYPE type, void* owned,
                                uint64_t length, int32_t index) {
    void* element = nullptr;
    const KZRESULT outcome = PrepareElement(name, type, index, &element);
    if (outcome != KZRESULT_SUCCESS) {
        if (type == KZFIELDLIST_TYPE_FIELDLIST) {
            DestroyList(static_cast<KZFIELDLIST*>(owned));
        } else {
            KZHeap_Free(owned);
        }
        return KZResult_Set(result, outcome);
    }
    ReleaseElement(type, element);
    if (type == KZFIELDLIST_TYPE_BINARY) {
        *static_cast<KZFIELDLIST_BINARY*>(element) = {owned, length};
    } else {
        std::memcpy(element, &owned, sizeof owned);
    }
    return KZResult_Set(result, KZRESULT_SUCCESS);
}

#define KZ_FIELDLIST_SETTER(FUNCTION, VALUE_TYPE, TYPE)                                                       \
    KZRESULT* KZFIELDLIST::FUNCTION(KZRESULT* result, string_crc name, VALUE_TYPE value, int32_t index) { \
        return SetPlain(result, name, TYPE, value, index);                                                   \
    }
KZ_FIELDLIST_SETTER(SetU8, uint8_t, KZFIELDLIST_TYPE_U8)
KZ_FIELDLIST_SETTER(SetS8, int8_t, KZFIELDLIST_TYPE_S8)
KZ_FIELDLIST_SETTER(SetU16, uint16_t, KZFIELDLIST_TYPE_U16)
KZ_FIELDLIST_SETTER(SetS16, int16_t, KZFIELDLIST_TYPE_S16)
KZ_FIELDLIST_SETTER(SetU32, uint32_t, KZFIELDLIST_TYPE_U32)
KZ_FIELDLIST_SETTER(SetS32, int32_t, KZFIELDLIST_TYPE_S32)
KZ_FIELDLIST_SETTER(SetInt64, uint64_t, KZFIELDLIST_TYPE_U64)
KZ_FIELDLIST_SETTER(SetS64, int64_t, KZFIELDLIST_TYPE_S64)
KZ_FIELDLIST_SETTER(SetU128, const KZFIELDLIST_VALUE128&, KZFIELDLIST_TYPE_U128)
KZ_FIELDLIST_SETTER(SetS128, const KZFIELDLIST_VALUE128&, KZFIELDLIST_TYPE_S128)
KZ_FIELDLIST_SETTER(SetVector4, const KZVECTOR4&, KZFIELDLIST_TYPE_VECTOR4)
KZ_FIELDLIST_SETTER(SetBool, uint8_t, KZFIELDLIST_TYPE_BOOL)
KZ_FIELDLIST_SETTER(SetInt32, string_crc, KZFIELDLIST_TYPE_STRINGCRC)
KZ_FIELDLIST_SETTER(SetFloat, float, KZFIELDLIST_TYPE_F32)
KZ_FIELDLIST_SETTER(SetDateTime, int64_t, KZFIELDLIST_TYPE_DATETIME)
KZ_FIELDLIST_SETTER(SetAddress, const KZFIELDLIST_ADDRESS&, KZFIELDLIST_TYPE_ADDRESS)
#undef KZ_FIELDLIST_SETTER

KZRESULT* KZFIELDLIST::SetString(KZRESULT* result, string_crc name, const char* value, int32_t index) {
    return SetText(result, name, KZFIELDLIST_TYPE_STRING, value, SIZE_MAX, index);
}

KZRESULT* KZFIELDLIST::SetStringN(KZRESULT* result, string_crc name, const char* value, int32_t limit,
                                  int32_t index) {
    return SetText(result, name, KZFIELDLIST_TYPE_STRING, value, limit > 0 ? static_cast<size_t>(limit) - 1 : 0,
                   index);
}

KZRESULT* KZFIELDLIST::SetString16(KZRESULT* result, string_crc name, const kzwchar* value, int32_t index) {
    return SetText(result, name, KZFIELDLIST_TYPE_STRING16, value, SIZE_MAX, index);
}

template <class CHAR>
KZRESULT* KZFIELDLIST::SetText(KZRESULT* result, string_crc name, KZFIELDLIST_TYPE type, const CHAR* value,
                               size_t max_units, int32_t index) {
    // Refuse before copying: a wrong type or index must not cost an allocation.
    const KZRESULT checked = CheckElement(name, type, index);
    if (checked != KZRESULT_SUCCESS) return KZResult_Set(result, checked);
    CHAR* copy = nullptr;
    if (value) {
        size_t length = 0;
        while (length < max_units && value[length]) ++length;
        copy = static_cast<CHAR*>(Allocate((length + 1) * sizeof(CHAR), alignof(CHAR), 0));
        if (!copy) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
        std::memcpy(copy, value, length * sizeof(CHAR));
        copy[length] = 0;
    }
    return SetOwned(result, name, type, copy, 0, index);
}

KZRESULT* KZFIELDLIST::SetBinary(KZRESULT* result, string_crc name, const void* data, uint64_t length,
                                 int32_t index) {
    const KZRESULT checked = CheckElement(name, KZFIELDLIST_TYPE_BINARY, index);
    if (checked != KZRESULT_SUCCESS) return KZResult_Set(result, checked);
    void* copy = nullptr;
    if (data && length) {
        copy = Allocate(length, 16, 0);
        if (!copy) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
        std::memcpy(copy, data, length);
    }
    return SetOwned(result, name, KZFIELDLIST_TYPE_BINARY, copy, copy ? length : 0, index);
}

KZFIELDLIST* KZFIELDLIST::NewOnHeap(KZHEAPINTERFACE* list_heap) {
    const KZFIELDLIST allocator(list_heap);
    void* storage = allocator.Allocate(sizeof(KZFIELDLIST), alignof(KZFIELDLIST), 1);
    return storage ? new (storage) KZFIELDLIST(list_heap) : nullptr;
}

KZRESULT* KZFIELDLIST::SetFieldList(KZRESULT* result, string_crc name, const KZFIELDLIST_READ_ONLY* value,
                                    int32_t index) {
    const KZRESULT checked = CheckElement(name, KZFIELDLIST_TYPE_FIELDLIST, index);
    if (checked != KZRESULT_SUCCESS) return KZResult_Set(result, checked);
    KZFIELDLIST* copy = nullptr;
    if (value) {
        copy = NewOnHeap(heap);
        if (!copy) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
        KZRESULT copied;
        if (*copy->Assign(&copied, value) != KZRESULT_SUCCESS) {
            DestroyList(copy);
            return KZResult_Set(result, copied);
        }
    }
    return SetOwned(result, name, KZFIELDLIST_TYPE_FIELDLIST, copy, 0, index);
}

KZFIELDLIST* KZFIELDLIST::AddList(string_crc name, int32_t index) {
    if (CheckElement(name, KZFIELDLIST_TYPE_FIELDLIST, index) != KZRESULT_SUCCESS) return nullptr;
    KZFIELDLIST* nested = NewOnHeap(heap);
    if (!nested) return nullptr;
    KZRESULT result;
    return *SetOwned(&result, name, KZFIELDLIST_TYPE_FIELDLIST, nested, 0, index) == KZRESULT_SUCCESS ? nested
                                                                                                       : nullptr;
}

KZRESULT* KZFIELDLIST::RemoveAt(KZRESULT* result, int32_t position) {
    if (position < 0 || position >= count) return KZResult_Set(result, KZRESULT_BAD_INDEX);
    FreeItem(items[position]);
    std::memmove(items + position, items + position + 1,
                 sizeof(KZFIELDLIST_ITEM*) * static_cast<size_t>(count - position - 1));
    items[--count] = nullptr;
    return KZResult_Set(result, KZRESULT_SUCCESS);
}

KZRESULT* KZFIELDLIST::Remove(KZRESULT* result, string_crc name) {
    const int32_t position = LowerBound(items, count, name);
    if (position < count && items[position]->name == name) return RemoveAt(result, position);
    return KZResult_Set(result, 0);
}

void KZFIELDLIST::Clear() {
    KZRESULT result;
    while (count > 0) RemoveAt(&result, 0);
    KZHeap_Free(items);
    items = nullptr;
    capacity = 0;
}

KZRESULT* KZFIELDLIST::MoveFrom(KZRESULT* result, KZFIELDLIST* source) {
    if (!source) return KZResult_Set(result, KZRESULT_INVALID_PARAMETER);
    if (source == this) return KZResult_Set(result, KZRESULT_SUCCESS);
    Clear();
    items = source->items;
    count = source->count;
    capacity = source->capacity;
    flags = source->flags;
    heap = source->heap;
    source->items = nullptr;
    source->count = 0;
    source->capacity = 0;
    return KZResult_Set(result, KZRESULT_SUCCESS);
}

KZRESULT* KZFIELDLIST::Assign(KZRESULT* result, const KZFIELDLIST_READ_ONLY* source) {
    if (!source) return KZResult_Set(result, KZRESULT_INVALID_PARAMETER);
    // Clearing first would lose what is to be copied.
    if (source == this) return KZResult_Set(result, KZRESULT_SUCCESS);
    Clear();
    if (!heap) heap = source->GetHeap();
    return CopyItemsFrom(result, source);
}

KZRESULT KZFIELDLIST::SetFromElement(string_crc name, KZFIELDLIST_TYPE type, const void* element, int32_t index) {
    if (!element) element = kZeroElement;
    KZRESULT result = KZRESULT_UNKNOWN_ERROR;
    switch (type) {
        case KZFIELDLIST_TYPE_STRING: SetString(&result, name, ReadAs<const char*>(element), index); break;
        case KZFIELDLIST_TYPE_STRING16: SetString16(&result, name, ReadAs<const kzwchar*>(element), index); break;
        case KZFIELDLIST_TYPE_BINARY: {
            const auto binary = ReadAs<KZFIELDLIST_BINARY>(element);
            SetBinary(&result, name, binary.data, binary.length, index);
            break;
        }
        case KZFIELDLIST_TYPE_FIELDLIST: SetFieldList(&result, name, ReadAs<KZFIELDLIST*>(element), index); break;
        default: {
            if (!IsKnownType(type)) break;
            // Every other kind is plain bytes of the element's size.
            void* slot = nullptr;
            result = PrepareElement(name, type, index, &slot);
            if (result == KZRESULT_SUCCESS) std::memcpy(slot, element, kLayouts[type].size);
            break;
        }
    }
    return result;
}

KZRESULT* KZFIELDLIST::CopyElement(KZRESULT* result, const KZFIELDLIST_ITEM* source, int32_t source_index,
                                   int32_t index) {
    if (!source || source_index < 0) return KZResult_Set(result, KZRESULT_BAD_INDEX);
    const void* element = source_index < source->Count() ? source->Element(source_index) : nullptr;
    return KZResult_Set(result, SetFromElement(source->name, source->Type(), element, index));
}

KZRESULT KZFIELDLIST::CopyElementsFrom(const KZFIELDLIST_READ_ONLY* source, int32_t row) {
    KZRESULT outcome = KZRESULT_SUCCESS;
    for (int32_t position = 0; position < source->GetCount(); ++position) {
        const KZFIELDLIST_ITEM* item = source->GetItemAt(position);
        if (!IsKnownType(item->Type())) {
            outcome = KZRESULT_UNKNOWN_ERROR;
            continue;
        }
        const int32_t first = row < 0 ? 0 : row;
        const int32_t end = row < 0 ? item->Count() : (item->Count() > 0 ? row + 1 : 0);
        for (int32_t index = first; index < end; ++index) {
            // A row past the end of a shorter item reads as zero.
            const void* element = index < item->Count() ? ElementAt(item, index) : nullptr;
            const KZRESULT set = SetFromElement(item->name, item->Type(), element, row < 0 ? index : 0);
            if (set != KZRESULT_SUCCESS) outcome = set;
        }
    }
    return outcome;
}

KZRESULT* KZFIELDLIST::CopyItemsFrom(KZRESULT* result, const KZFIELDLIST_READ_ONLY* source) {
    if (!source) return KZResult_Set(result, KZRESULT_INVALID_PARAMETER);
    // Copying a list onto itself changes nothing.
    if (source == this) return KZResult_Set(result, KZRESULT_SUCCESS);
    return KZResult_Set(result, CopyElementsFrom(source, -1));
}

KZRESULT* KZFIELDLIST::CopyRowFrom(KZRESULT* result, const KZFIELDLIST_READ_ONLY* source, int32_t index) {
    if (!source) return KZResult_Set(result, KZRESULT_INVALID_PARAMETER);
    if (index < 0) return KZResult_Set(result, KZRESULT_BAD_INDEX);
    return KZResult_Set(result, CopyElementsFrom(source, index));
}

// ---------------------------------------------------------------------------
// Queue

KZFIELDLIST_QUEUE::KZFIELDLIST_QUEUE(KZHEAPINTERFACE* heap) : heap_(heap) { KZCriticalSection_Init(&lock_); }

KZFIELDLIST_QUEUE::~KZFIELDLIST_QUEUE() {
    for (int32_t i = 0; i < count_; ++i) DestroyList(lists_[i]);
    KZHeap_Free(lists_);
    KZCriticalSection_Delete(&lock_);
}

KZRESULT* KZFIELDLIST_QUEUE::Push(KZRESULT* result, const KZFIELDLIST_READ_ONLY* list) {
    if (!list) return KZResult_Set(result, KZRESULT_INVALID_PARAMETER);
    KZSCOPEDLOCK hold(&lock_);
    if (count_ == capacity_) {
        const int32_t new_capacity = capacity_ == 0 ? 1 : capacity_ * 2;
        const uint64_t bytes = sizeof(KZFIELDLIST*) * static_cast<uint64_t>(new_capacity);
        auto** grown = static_cast<KZFIELDLIST**>(
            heap_ ? KZHeap_AllocateFrom(bytes, heap_, 0, KZ_FILE_HASH, __LINE__, alignof(KZFIELDLIST*), 0)
                  : KZHeap_Allocate(bytes, KZ_FILE_HASH, __LINE__, alignof(KZFIELDLIST*), 0));
        if (!grown) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
        std::memset(grown, 0, static_cast<size_t>(bytes));
        if (count_) std::memcpy(grown, lists_, sizeof(KZFIELDLIST*) * static_cast<size_t>(count_));
        KZHeap_Free(lists_);
        lists_ = grown;
        capacity_ = new_capacity;
    }
    KZFIELDLIST* copy = KZFIELDLIST::NewOnHeap(heap_);
    if (!copy) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
    KZRESULT copied;
    if (*copy->CopyItemsFrom(&copied, list) != KZRESULT_SUCCESS) {
        // A partial copy would deliver a message that was never sent.
        DestroyList(copy);
        return KZResult_Set(result, copied);
    }
    lists_[count_++] = copy;
    return KZResult_Set(result, KZRESULT_SUCCESS);
}

KZRESULT* KZFIELDLIST_QUEUE::Pop(KZRESULT* result, KZFIELDLIST* list) {
    if (!list) return KZResult_Set(result, KZRESULT_INVALID_PARAMETER);
    KZSCOPEDLOCK hold(&lock_);
    if (count_ == 0) return KZResult_Set(result, KZRESULT_NOT_FOUND);
    KZFIELDLIST* oldest = lists_[0];
    list->MoveFrom(result, oldest);
    DestroyList(oldest);
    std::memmove(lists_, lists_ + 1, sizeof(KZFIELDLIST*) * static_cast<size_t>(count_ - 1));
    lists_[--count_] = nullptr;
    return result;
}

int32_t KZFIELDLIST_QUEUE::GetCount() {
    KZSCOPEDLOCK hold(&lock_);
    return count_;
}
