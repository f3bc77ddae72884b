#include "kzlibrary/core/kzsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Record {
    int key;
    char padding[5];
};

int CompareRecords(const void* a, const void* b) {
    return static_cast<const Record*>(a)->key - static_cast<const Record*>(b)->key;
}

int CompareInts(const void* a, const void* b) { return *static_cast<const int*>(a) - *static_cast<const int*>(b); }

std::vector<int> RandomInts(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<int> values(count);
    for (int& value : values) value = static_cast<int>(random() % 50);
    return values;
}

TEST(KzSort, ShellSortsRecordsBothWays) {
    for (int count : {0, 1, 2, 3, 10, 97}) {
        std::vector<int> keys = RandomInts(count, count);
        std::vector<Record> records;
        for (int key : keys) records.push_back({key, {}});
        KZSort_Shell(records.data(), count, sizeof(Record), CompareRecords, 0);
        std::sort(keys.begin(), keys.end());
        for (int i = 0; i < count; ++i) ASSERT_EQ(records[i].key, keys[i]) << count;

        KZSort_Shell(records.data(), count, sizeof(Record), CompareRecords, 1);
        std::reverse(keys.begin(), keys.end());
        for (int i = 0; i < count; ++i) ASSERT_EQ(records[i].key, keys[i]) << count;
    }
}

TEST(KzSort, UnknownDirectionLeavesTheArray) {
    std::vector<int> values = {5, 1, 4, 2, 3};
    const std::vector<int> before = values;
    for (int direction : {2, -1}) {
        KZSort_Shell(values.data(), 5, sizeof(int), CompareInts, direction);
        EXPECT_EQ(values, before);
    }
}

TEST(KzSort, WithContextPassesTheContext) {
    std::vector<int> values = RandomInts(40, 7);
    int calls = 0;
    KZSort_ShellWithContext(
        values.data(), 40, sizeof(int), &calls,
        [](const void* a, const void* b, void* context) {
            ++*static_cast<int*>(context);
            return CompareInts(a, b);
        },
        0);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_GT(calls, 0);
}

TEST(KzSort, PointerSortsSwapThePointers) {
    int storage[] = {30, 10, 20, 40};
    void* pointers[] = {&storage[0], &storage[1], &storage[2], &storage[3]};
    KZSort_ShellPointers(pointers, 4, CompareInts, 1);
    EXPECT_EQ(pointers[0], &storage[3]);
    EXPECT_EQ(pointers[1], &storage[0]);
    EXPECT_EQ(pointers[2], &storage[2]);
    EXPECT_EQ(pointers[3], &storage[1]);
    EXPECT_EQ(storage[0], 30);  // the elements themselves stay put

    int direction_from_context = 0;
    KZSort_ShellPointersWithContext(
        pointers, 4, &direction_from_context,
        [](const void* a, const void* b, void*) { return KZSort_ComparePointers(a, b); }, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pointers[i], &storage[i]);
}

TEST(KzSort, ComparePointersByAddress) {
    int values[2] = {};
    EXPECT_EQ(KZSort_ComparePointers(&values[0], &values[0]), 0);
    EXPECT_EQ(KZSort_ComparePointers(&values[0], &values[1]), -1);
    EXPECT_EQ(KZSort_ComparePointers(&values[1], &values[0]), 1);
}

TEST(KzSortedSet32, AddKeepsTheValuesAscending) {
    KZSORTEDSET32 set = {};
    EXPECT_EQ(KZSortedSet32_Add(&set, 5), 1);
    EXPECT_EQ(KZSortedSet32_Add(&set, 3), 1);
    EXPECT_EQ(KZSortedSet32_Add(&set, 9), 1);
    ASSERT_EQ(set.count, 3u);
    EXPECT_EQ(set.values[0], 3u);
    EXPECT_EQ(set.values[1], 5u);
    EXPECT_EQ(set.values[2], 9u);
    EXPECT_EQ(KZSortedSet32_Add(&set, 5), 1);
    EXPECT_EQ(set.count, 3u);
    // Unsigned order: values with the top bit set sort last.
    EXPECT_EQ(KZSortedSet32_Add(&set, 0x80000000u), 1);
    EXPECT_EQ(set.values[3], 0x80000000u);
}

TEST(KzSortedSet32, HoldsThirtyTwoValues) {
    KZSORTEDSET32 set = {};
    for (uint32_t value = 64; value > 0; value -= 2) ASSERT_EQ(KZSortedSet32_Add(&set, value), 1);
    ASSERT_EQ(set.count, 32u);
    EXPECT_TRUE(std::is_sorted(set.values, set.values + 32));
    EXPECT_EQ(KZSortedSet32_Add(&set, 7), 0);
    EXPECT_EQ(KZSortedSet32_Add(&set, 64), 1);  // already held
    EXPECT_EQ(set.count, 32u);
    // A corrupt count reads as a full set.
    set.count = 1000;
    EXPECT_EQ(KZSortedSet32_Add(&set, 7), 0);
    EXPECT_EQ(KZSortedSet32_Add(&set, 2), 1);
}

TEST(KzSortedSet32, RemoveTakesOutOnlyHeldValuesAndMakesRoom) {
    KZSORTEDSET32 set = {};
    for (uint32_t value = 1; value <= 32; ++value) ASSERT_EQ(KZSortedSet32_Add(&set, value * 3), 1);
    EXPECT_EQ(KZSortedSet32_Remove(&set, 4), 0);
    EXPECT_EQ(set.count, 32u);
    EXPECT_EQ(KZSortedSet32_Remove(&set, 3), 1);
    EXPECT_EQ(KZSortedSet32_Remove(&set, 96), 1);
    EXPECT_EQ(KZSortedSet32_Remove(&set, 48), 1);
    EXPECT_EQ(KZSortedSet32_Contains(&set, 48), 0);
    EXPECT_EQ(KZSortedSet32_Contains(&set, 51), 1);
    EXPECT_EQ(set.count, 29u);
    for (uint32_t i = 1; i < set.count; ++i) EXPECT_LT(set.values[i - 1], set.values[i]);
    EXPECT_EQ(KZSortedSet32_Add(&set, 0xFFFFFFFFu), 1);
    KZSORTEDSET32 empty = {};
    EXPECT_EQ(KZSortedSet32_Remove(&empty, 0), 0);
    EXPECT_EQ(KZSortedSet32_Contains(&empty, 0), 0);
}

}  // namespace
