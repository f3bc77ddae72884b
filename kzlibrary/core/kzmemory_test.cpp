#include "kzlibrary/core/kzmemory.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<uint8_t> Sequence(size_t size, uint8_t first = 0) {
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

TEST(KzMemory, CompareGivesTheDifferenceOfTheFirstDifferingBytes) {
    std::vector<uint8_t> a = Sequence(40), b = Sequence(40);
    EXPECT_EQ(KZMemory_Compare(a.data(), b.data(), 40), 0);
    EXPECT_EQ(KZMemory_Compare(a.data(), b.data(), 0), 0);
    // Every position, inside the word-wise part and in the tail.
    for (size_t at : {0u, 5u, 8u, 17u, 39u}) {
        b = a;
        b[at] = 0xF0;
        EXPECT_EQ(KZMemory_Compare(a.data(), b.data(), 40), static_cast<int>(a[at]) - 0xF0) << at;
        EXPECT_EQ(KZMemory_Compare(b.data(), a.data(), 40), 0xF0 - static_cast<int>(a[at])) << at;
        EXPECT_EQ(KZMemory_Compare(a.data(), b.data(), at), 0) << at;
    }
    // A later difference of the same word does not hide an earlier one.
    b = a;
    b[2] = 0xFF;
    b[3] = 0x00;
    EXPECT_LT(KZMemory_Compare(a.data(), b.data(), 8), 0);
}

TEST(KzMemory, SetFillsExactlyTheRange) {
    for (size_t offset : {0u, 1u, 3u, 8u}) {
        std::vector<uint8_t> bytes(64, 0x11);
        EXPECT_EQ(KZMemory_Set(bytes.data() + offset, 0xAB, 37), bytes.data() + offset);
        for (size_t i = 0; i < bytes.size(); ++i)
            EXPECT_EQ(bytes[i], i >= offset && i < offset + 37 ? 0xAB : 0x11) << offset << " " << i;
    }
}

TEST(KzMemory, CopyAndMove) {
    std::vector<uint8_t> source = Sequence(200, 1), destination(200, 0);
    EXPECT_EQ(KZMemory_Copy(destination.data() + 3, source.data() + 1, 150), destination.data() + 3);
    EXPECT_TRUE(std::equal(source.begin() + 1, source.begin() + 151, destination.begin() + 3));
    EXPECT_EQ(destination[2], 0);
    EXPECT_EQ(destination[153], 0);

    // Overlapping moves in both directions keep the moved bytes.
    std::vector<uint8_t> bytes = Sequence(100);
    KZMemory_Move(bytes.data() + 10, bytes.data(), 80);
    for (int i = 0; i < 80; ++i) ASSERT_EQ(bytes[10 + i], i);
    bytes = Sequence(100);
    KZMemory_Move(bytes.data(), bytes.data() + 10, 80);
    for (int i = 0; i < 80; ++i) ASSERT_EQ(bytes[i], 10 + i);
    KZMemory_Move(bytes.data(), bytes.data(), 80);
    EXPECT_EQ(bytes[0], 10);
}

TEST(KzMemory, CopyDirectionDecidesOverlappingCopies) {
    std::vector<uint8_t> bytes = Sequence(16);
    KZMemory_CopyBackward(bytes.data() + 2, bytes.data(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bytes[2 + i], i);
    // Copying forwards onto a higher overlapping range repeats the first bytes.
    bytes = Sequence(16);
    KZMemory_CopyForward(bytes.data() + 2, bytes.data(), 10);
    const uint8_t repeated[] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    EXPECT_TRUE(std::equal(std::begin(repeated), std::end(repeated), bytes.begin()));
    bytes = Sequence(16);
    KZMemory_CopyForward(bytes.data(), bytes.data() + 2, 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bytes[i], 2 + i);
}

TEST(KzMemory, SwapExchangesAtEveryAlignment) {
    for (size_t shift : {0u, 1u, 4u, 8u}) {
        std::vector<uint8_t> a = Sequence(64, 0), b = Sequence(64, 100);
        KZMemory_Swap(a.data(), b.data() + shift, 50);
        for (size_t i = 0; i < 50; ++i) {
            ASSERT_EQ(a[i], 100 + shift + i) << shift;
            ASSERT_EQ(b[shift + i], i) << shift;
        }
        EXPECT_EQ(a[50], 50);
    }
}

}  // namespace
