#include "common/input/controllerprofilepack.h"

#include "common/input/pcinputdevices.h"

namespace {

template <class T>
void Put(uint8_t** cursor, T value) {
    for (unsigned i = 0; i < sizeof(T); ++i) *(*cursor)++ = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

template <class T>
T Take(const uint8_t** cursor) {
    uint64_t value = 0;
    for (unsigned i = 0; i < sizeof(T); ++i) value |= static_cast<uint64_t>(*(*cursor)++) << (8 * i);
    return static_cast<T>(value);
}

template <class T, unsigned N>
void PutAll(uint8_t** cursor, const T (&values)[N]) {
    for (T value : values) Put(cursor, value);
}

template <class T, unsigned N>
void TakeAll(const uint8_t** cursor, T (&values)[N]) {
    for (T& value : values) value = Take<T>(cursor);
}

}  // namespace

void ControllerProfiles_Pack(const CONTROLLER_PROFILE_TABLE* table, uint8_t* out) {
    Put(&out, static_cast<uint32_t>(table->count));
    for (const CONTROLLER_PROFILE& profile : table->profiles) {
        PutAll(&out, profile.words);
        PutAll(&out, profile.buttons);
        PutAll(&out, profile.primary);
        PutAll(&out, profile.secondary);
    }
}

void ControllerProfiles_Unpack(CONTROLLER_PROFILE_TABLE* table, const uint8_t* in) {
    int32_t count = static_cast<int32_t>(Take<uint32_t>(&in));
    table->count = count >= 0 && count <= CONTROLLER_PROFILE_CAPACITY ? count : 0;
    for (CONTROLLER_PROFILE& profile : table->profiles) {
        TakeAll(&in, profile.words);
        TakeAll(&in, profile.buttons);
        TakeAll(&in, profile.primary);
        TakeAll(&in, profile.secondary);
    }
}
