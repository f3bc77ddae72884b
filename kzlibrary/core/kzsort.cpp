#include "kzlibrary/core/kzsort.h"

#include "kzlibrary/core/kzmemory.h"

namespace {

// Gaps count / 2 halved down to 1; each gap pass is an insertion walk that
// stops at the first pair already in order.
template <class OUT_OF_ORDER, class SWAP>
void ShellSort(int count, int direction, OUT_OF_ORDER out_of_order, SWAP swap) {
    if (count < 2 || (direction != 0 && direction != 1)) return;
    const int sign = direction == 0 ? 1 : -1;
    for (int gap = count / 2; gap > 0; gap /= 2) {
        for (int i = 0; i + gap < count; ++i) {
            for (int j = i; j >= 0 && out_of_order(j, j + gap, sign); j -= gap) swap(j, j + gap);
        }
    }
}

bool OutOfOrder(int compared, int sign) { return compared * sign > 0; }

}  // namespace

void KZSort_ShellWithContext(void* array, int count, int element_size, void* context,
                             KZSORT_COMPARE_WITH_CONTEXT compare, int direction) {
    if (array == nullptr || compare == nullptr || element_size <= 0) return;
    auto* bytes = static_cast<uint8_t*>(array);
    auto at = [&](int index) { return bytes + static_cast<int64_t>(index) * element_size; };
    ShellSort(
        count, direction, [&](int a, int b, int sign) { return OutOfOrder(compare(at(a), at(b), context), sign); },
        [&](int a, int b) { KZMemory_Swap(at(a), at(b), element_size); });
}

void KZSort_Shell(void* array, int count, int element_size, KZSORT_COMPARE compare, int direction) {
    if (compare == nullptr) return;
    KZSort_ShellWithContext(
        array, count, element_size, &compare,
        [](const void* a, const void* b, void* plain) { return (*static_cast<KZSORT_COMPARE*>(plain))(a, b); },
        direction);
}

void KZSort_ShellPointersWithContext(void** array, int count, void* context, KZSORT_COMPARE_WITH_CONTEXT compare,
                                     int direction) {
    if (array == nullptr || compare == nullptr) return;
    ShellSort(
        count, direction,
        [&](int a, int b, int sign) { return OutOfOrder(compare(array[a], array[b], context), sign); },
        [&](int a, int b) {
            void* held = array[a];
            array[a] = array[b];
            array[b] = held;
        });
}

void KZSort_ShellPointers(void** array, int count, KZSORT_COMPARE compare, int direction) {
    if (compare == nullptr) return;
    KZSort_ShellPointersWithContext(
        array, count, &compare,
        [](const void* a, const void* b, void* plain) { return (*static_cast<KZSORT_COMPARE*>(plain))(a, b); },
        direction);
}

int KZSort_ComparePointers(const void* a, const void* b) {
    const auto x = reinterpret_cast<uint64_t>(a), y = reinterpret_cast<uint64_t>(b);
    return x == y ? 0 : (x < y ? -1 : 1);
}

namespace {

constexpr uint32_t kSetCapacity = sizeof(KZSORTEDSET32::values) / sizeof(KZSORTEDSET32::values[0]);

// A corrupt count is read as a full set rather than walking past the values.
uint32_t SetCount(const KZSORTEDSET32* set) { return set->count < kSetCapacity ? set->count : kSetCapacity; }

// The position of the first value not below the given one.
uint32_t SetLowerBound(const KZSORTEDSET32* set, uint32_t value) {
    uint32_t low = 0, high = SetCount(set);
    while (low < high) {
        uint32_t middle = (low + high) / 2;
        if (set->values[middle] < value)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

}  // namespace

int KZSortedSet32_Contains(const KZSORTEDSET32* set, uint32_t value) {
    const uint32_t position = SetLowerBound(set, value);
    return position < SetCount(set) && set->values[position] == value;
}

int KZSortedSet32_Remove(KZSORTEDSET32* set, uint32_t value) {
    const uint32_t count = SetCount(set);
    const uint32_t position = SetLowerBound(set, value);
    if (position >= count || set->values[position] != value) return 0;
    for (uint32_t i = position + 1; i < count; ++i) set->values[i - 1] = set->values[i];
    set->count = count - 1;
    return 1;
}

int KZSortedSet32_Add(KZSORTEDSET32* set, uint32_t value) {
    const uint32_t count = SetCount(set);
    if (KZSortedSet32_Contains(set, value)) return 1;
    if (count >= kSetCapacity) return 0;
    set->values[count] = value;
    set->count = count + 1;
    KZSort_Shell(
        set->values, static_cast<int>(set->count), sizeof(uint32_t),
        [](const void* a, const void* b) {
            const uint32_t x = *static_cast<const uint32_t*>(a), y = *static_cast<const uint32_t*>(b);
            return x == y ? 0 : (x < y ? -1 : 1);
        },
        0);
    return 1;
}
