#include <cstring>

#include "kzlibrary/fieldlist/kzfieldlist.h"

namespace {

template <class T>
int32_t Read(const void* element) {
    T value;
    std::memcpy(&value, element, sizeof value);
    return static_cast<int32_t>(value);
}

}  // namespace

int32_t KZFieldList_GetItemInteger(const KZFIELDLIST_ITEM* item, int32_t index) {
    if (!item || index < 0 || index >= item->Count()) return 0;
    const void* element = item->Element(index);
    if (!element) return 0;
    switch (item->Type()) {
        case KZFIELDLIST_TYPE_U8: return Read<uint8_t>(element);
        case KZFIELDLIST_TYPE_S8: return Read<int8_t>(element);
        case KZFIELDLIST_TYPE_U16: return Read<uint16_t>(element);
        case KZFIELDLIST_TYPE_S16: return Read<int16_t>(element);
        case KZFIELDLIST_TYPE_U32: return Read<uint32_t>(element);
        case KZFIELDLIST_TYPE_S32: return Read<int32_t>(element);
        default: return 0;
    }
}
