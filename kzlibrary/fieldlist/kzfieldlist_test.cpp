#include "kzlibrary/fieldlist/kzfieldlist.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

namespace {

constexpr string_crc kName = 0x1234;
constexpr string_crc kOther = 0x5678;

bool IsZero(const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        if (p[i]) return false;
    }
    return true;
}

TEST(KzFieldList, SettingAnElementPastTheEndCreatesZeroedElementsBeforeIt) {
    KZFIELDLIST list;
    KZRESULT result = 0;
    EXPECT_EQ(*list.SetU16(&result, kName, 77, 3), KZRESULT_SUCCESS);
    EXPECT_EQ(list.HasItem(kName), 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.GetU16(kName, i), 0);
    EXPECT_EQ(list.GetU16(kName, 3), 77);
    EXPECT_EQ(list.GetU16(kName, 4), 0);
    // Growing again keeps the elements.
    list.SetU16(&result, kName, 9, 6);
    EXPECT_EQ(list.GetU16(kName, 3), 77);
    EXPECT_EQ(list.HasItem(kName), 7);

    list.SetString(&result, kOther, "late", 2);
    EXPECT_EQ(list.GetString(kOther, 0), nullptr);
    EXPECT_EQ(list.GetString(kOther, 1), nullptr);
    EXPECT_STREQ(list.GetString(kOther, 2), "late");
}

TEST(KzFieldList, EveryTypeReadsBackWhatWasSetAndZeroForTheWrongType) {
    KZFIELDLIST list;
    KZRESULT r;
    const KZFIELDLIST_VALUE128 big = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
    const KZVECTOR4 vector = {1.5f, -2, 3, 4};
    const KZFIELDLIST_ADDRESS address = {0xC0A80001u, 8080, 3};
    ASSERT_EQ(*list.SetU8(&r, 1, 200), KZRESULT_SUCCESS);
    list.SetS8(&r, 2, -100);
    list.SetU16(&r, 3, 60000);
    list.SetS16(&r, 4, -30000);
    list.SetU32(&r, 5, 4'000'000'000u);
    list.SetS32(&r, 6, -2'000'000'000);
    list.SetInt64(&r, 7, UINT64_MAX);
    list.SetS64(&r, 8, INT64_MIN);
    list.SetU128(&r, 9, big);
    list.SetS128(&r, 10, big);
    list.SetVector4(&r, 11, vector);
    list.SetBool(&r, 12, 7);
    list.SetInt32(&r, 13, 0xDEADBEEF);
    list.SetFloat(&r, 14, 0.25f);
    list.SetDateTime(&r, 15, -42);
    list.SetAddress(&r, 16, address);
    list.SetString(&r, 17, "text");
    const kzwchar wide[] = {u'w', u'\u00E9', 0};
    list.SetString16(&r, 18, wide);
    list.SetBinary(&r, 19, "\x01\x02\x03", 3);
    ASSERT_EQ(list.GetCount(), 19);

    EXPECT_EQ(list.GetU8(1), 200);
    EXPECT_EQ(list.GetS8(2), -100);
    EXPECT_EQ(list.GetU16(3), 60000);
    EXPECT_EQ(list.GetS16(4), -30000);
    EXPECT_EQ(list.GetUInt32(5), 4'000'000'000u);
    EXPECT_EQ(list.GetS32(6), -2'000'000'000);
    EXPECT_EQ(list.GetInt64(7), UINT64_MAX);
    EXPECT_EQ(list.GetS64(8), INT64_MIN);
    KZFIELDLIST_VALUE128 value128;
    EXPECT_EQ(std::memcmp(list.GetU128(9, &value128), &big, 16), 0);
    EXPECT_EQ(std::memcmp(list.GetS128(10, &value128), &big, 16), 0);
    KZVECTOR4 v;
    EXPECT_EQ(list.GetVector4(11, &v)->x, 1.5f);
    EXPECT_EQ(v.w, 4);
    EXPECT_EQ(list.GetBool(12), 7);  // stored unchanged
    EXPECT_EQ(list.GetHash(13), 0xDEADBEEFu);
    EXPECT_EQ(list.GetFloat(14), 0.25f);
    int64_t time = 0;
    EXPECT_EQ(*list.GetDateTime(15, &time), -42);
    KZFIELDLIST_ADDRESS a;
    EXPECT_EQ(list.GetAddress(16, &a)->port, 8080);
    EXPECT_EQ(a.ipv4, 0xC0A80001u);
    EXPECT_EQ(a.second, 3);
    EXPECT_STREQ(list.GetString(17), "text");
    EXPECT_EQ(std::memcmp(list.GetString16(18), wide, sizeof wide), 0);
    EXPECT_EQ(std::memcmp(list.GetBinaryData(19), "\x01\x02\x03", 3), 0);

    // Each getter reads only its own type: names 1..19 under the wrong getter give zeros.
    EXPECT_EQ(list.GetU8(2), 0);
    EXPECT_EQ(list.GetUInt32(6), 0u);
    EXPECT_EQ(list.GetInt64(8), 0u);
    EXPECT_TRUE(IsZero(list.GetU128(10, &value128), 16));
    EXPECT_TRUE(IsZero(list.GetVector4(9, &v), 16));
    EXPECT_TRUE(IsZero(list.GetAddress(15, &a), sizeof a));
    time = 5;
    EXPECT_EQ(*list.GetDateTime(16, &time), 0);
    EXPECT_EQ(list.GetString(18), nullptr);
    EXPECT_EQ(list.GetString16(17), nullptr);
    EXPECT_EQ(list.GetFieldList(19), nullptr);
    EXPECT_EQ(list.GetBinaryData(17), nullptr);

    // Typed finders name the same split.
    EXPECT_NE(list.FindBoolItem(12), nullptr);
    EXPECT_EQ(list.FindStringCrcItem(12), nullptr);
    EXPECT_NE(list.FindInt64Item(7), nullptr);
    EXPECT_EQ(list.FindS64Item(7), nullptr);
    EXPECT_EQ(list.FindItem(999), nullptr);
    EXPECT_EQ(list.HasItem(999), 0);
}

TEST(KzFieldList, ElementsSitAtTheirAlignmentAfterTheHeader) {
    KZFIELDLIST list;
    KZRESULT r;
    list.SetU8(&r, 1, 1);
    list.SetInt64(&r, 2, 1);
    list.SetVector4(&r, 3, {1, 2, 3, 4}, 2);
    list.SetBinary(&r, 4, "x", 1);
    list.SetAddress(&r, 5, {1, 2, 3});
    struct Case {
        string_crc name;
        KZFIELDLIST_TYPE type;
        int32_t count;
        uintptr_t alignment;
    };
    const Case cases[] = {{1, KZFIELDLIST_TYPE_U8, 1, 4},
                          {2, KZFIELDLIST_TYPE_U64, 1, 8},
                          {3, KZFIELDLIST_TYPE_VECTOR4, 3, 16},
                          {4, KZFIELDLIST_TYPE_BINARY, 1, 16},
                          {5, KZFIELDLIST_TYPE_ADDRESS, 1, 8}};
    for (const Case& c : cases) {
        KZFIELDLIST_ITEM* item = list.FindItem(c.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->descriptor, (static_cast<uint32_t>(c.count) << 5) | c.type);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(item->Elements()) % c.alignment, 0u) << c.name;
        EXPECT_GE(reinterpret_cast<uintptr_t>(item->Elements()), reinterpret_cast<uintptr_t>(item) + 8);
    }
}

TEST(KzFieldList, RefusedSettersChangeNothing) {
    KZFIELDLIST list;
    KZRESULT r;
    list.SetBool(&r, kName, 1);
    EXPECT_EQ(*list.SetInt32(&r, kName, 0xABCD), KZRESULT_WRONG_TYPE);
    EXPECT_EQ(*list.SetString(&r, kName, "x"), KZRESULT_WRONG_TYPE);
    EXPECT_EQ(*list.SetBinary(&r, kName, "x", 1), KZRESULT_WRONG_TYPE);
    EXPECT_EQ(*list.SetFieldList(&r, kName, &list), KZRESULT_WRONG_TYPE);
    EXPECT_EQ(list.AddList(kName), nullptr);
    EXPECT_NE(list.FindBoolItem(kName), nullptr);
    EXPECT_EQ(list.GetBool(kName), 1);

    EXPECT_EQ(*list.SetU32(&r, kOther, 5, -1), KZRESULT_BAD_INDEX);
    EXPECT_EQ(*list.SetString(&r, kOther, "x", -7), KZRESULT_BAD_INDEX);
    // An index the element count cannot describe.
    EXPECT_EQ(*list.SetU8(&r, kOther, 5, 0x3FFFFFF), KZRESULT_BAD_INDEX);
    EXPECT_EQ(*list.SetU8(&r, kOther, 5, INT32_MAX), KZRESULT_BAD_INDEX);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.FindItem(kOther), nullptr);
}

TEST(KzFieldList, GetHashHashesTextsAndPassesStoredHashes) {
    KZFIELDLIST list;
    KZRESULT r;
    list.SetString(&r, 1, "ABC");
    const kzwchar wide[] = {u'A', u'B', u'C', 0};
    list.SetString16(&r, 2, wide);
    list.SetInt32(&r, 3, 0x01020304);
    list.SetU32(&r, 4, 0x01020304);
    list.SetString(&r, 5, nullptr);
    const string_crc abc = KZString_CrcNarrow("ABC", KZSTRING_WHOLE_TEXT);
    EXPECT_NE(abc, 0u);
    EXPECT_EQ(list.GetHash(1), abc);
    EXPECT_EQ(list.GetHash(2), abc);
    EXPECT_EQ(list.GetHash(3), 0x01020304u);
    EXPECT_EQ(list.GetHash(4), 0u);
    EXPECT_EQ(list.GetHash(5), 0u);
    EXPECT_EQ(list.GetHash(1, 1), 0u);
    EXPECT_EQ(list.GetHash(1, -1), 0u);
    EXPECT_EQ(list.GetHash(99), 0u);
}

TEST(KzFieldList, GetNumberReadsIntegersBoolsAndFloatsOnly) {
    KZFIELDLIST list;
    KZRESULT r;
    list.SetU32(&r, 1, 4'000'000'000u);
    list.SetBool(&r, 2, 1);
    list.SetBool(&r, 3, 9);
    list.SetString(&r, 4, "12");
    list.SetS8(&r, 5, -5);
    list.SetInt64(&r, 6, 1ull << 63);
    list.SetS64(&r, 7, -3);
    list.SetFloat(&r, 8, -1.5f);
    list.SetDateTime(&r, 9, 1000);
    list.SetInt32(&r, 10, 77);
    list.SetU16(&r, 11, 65535);
    list.SetS16(&r, 12, -2);
    list.SetU8(&r, 13, 255);
    list.SetS32(&r, 14, -70000);
    struct Case {
        string_crc name;
        double number;
    };
    const Case cases[] = {{1, 4'000'000'000.0}, {2, 1.0},        {3, 1.0},  {4, 0.0},    {5, -5.0},
                          {6, 9223372036854775808.0}, {7, -3.0}, {8, -1.5}, {9, 0.0},    {10, 0.0},
                          {11, 65535.0},      {12, -2.0},       {13, 255.0}, {14, -70000.0}, {99, 0.0}};
    for (const Case& c : cases) EXPECT_EQ(list.GetNumber(c.name), c.number) << c.name;
    EXPECT_EQ(list.GetNumber(1, 1), 0.0);
}

TEST(KzFieldList, ItemsStayInUnsignedNameOrder) {
    KZFIELDLIST list;
    KZRESULT r;
    const string_crc names[] = {0x80000000u, 0x7FFFFFFFu, 5, 0xFFFFFFFFu, 0, 0x80000001u, 6};
    for (string_crc name : names) list.SetU8(&r, name, 1);
    const string_crc sorted[] = {0, 5, 6, 0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFFu};
    ASSERT_EQ(list.GetCount(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(list.GetItemAt(i)->name, sorted[i]);
    EXPECT_EQ(list.GetItemAt(-1), nullptr);
    EXPECT_EQ(list.GetItemAt(7), nullptr);
    for (string_crc name : names) EXPECT_NE(list.FindU8Item(name), nullptr);
    EXPECT_EQ(list.FindItem(7), nullptr);

    EXPECT_EQ(*list.Remove(&r, 0x7FFFFFFFu), KZRESULT_SUCCESS);
    r = 1;
    EXPECT_EQ(*list.Remove(&r, 0x7FFFFFFFu), 0u);
    EXPECT_EQ(*list.RemoveAt(&r, 0), KZRESULT_SUCCESS);
    EXPECT_EQ(*list.RemoveAt(&r, 5), KZRESULT_BAD_INDEX);
    EXPECT_EQ(*list.RemoveAt(&r, -1), KZRESULT_BAD_INDEX);
    const string_crc left[] = {5, 6, 0x80000000u, 0x80000001u, 0xFFFFFFFFu};
    ASSERT_EQ(list.GetCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list.GetItemAt(i)->name, left[i]);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetItemAt(0), nullptr);
}

TEST(KzFieldList, OwnedValuesAreCopiedAndReplacedWithoutLeaks) {
    KZFIELDLIST list;
    KZRESULT r;
    char text[] = "first";
    list.SetString(&r, kName, text);
    text[0] = 'X';
    EXPECT_STREQ(list.GetString(kName), "first");
    // Null frees the old text (the leak checker would see it otherwise).
    EXPECT_EQ(*list.SetString(&r, kName, nullptr), KZRESULT_SUCCESS);
    EXPECT_EQ(list.GetString(kName), nullptr);
    EXPECT_EQ(list.HasItem(kName), 1);

    list.SetStringN(&r, kOther, "abcdef", 4);
    EXPECT_STREQ(list.GetString(kOther), "abc");
    list.SetStringN(&r, kOther, "ab", 10);
    EXPECT_STREQ(list.GetString(kOther), "ab");
    list.SetStringN(&r, kOther, "ab", 0);
    EXPECT_STREQ(list.GetString(kOther), "");

    unsigned char bytes[4] = {1, 2, 3, 4};
    list.SetBinary(&r, 3, bytes, 4, 1);
    bytes[0] = 9;
    const void* data = nullptr;
    uint64_t length = 0;
    EXPECT_EQ(*list.GetBinary(&r, 3, &data, &length, 1), KZRESULT_SUCCESS);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(static_cast<const unsigned char*>(data)[0], 1);
    EXPECT_EQ(*list.GetBinary(&r, 3, &data, &length, 5), KZRESULT_SUCCESS);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);
    data = bytes;
    length = 7;
    EXPECT_EQ(*list.GetBinary(&r, kName, &data, &length), KZRESULT_NOT_FOUND);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);
    list.SetBinary(&r, 3, nullptr, 4, 1);
    EXPECT_EQ(*list.GetBinary(&r, 3, &data, &length, 1), KZRESULT_SUCCESS);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);

    // Replacing a text with itself reads the old text before freeing it.
    list.SetString(&r, 4, "same");
    list.SetString(&r, 4, list.GetString(4));
    EXPECT_STREQ(list.GetString(4), "same");
}

TEST(KzFieldList, NestedListsAreDeepCopies) {
    KZFIELDLIST inner;
    KZRESULT r;
    inner.SetString(&r, 1, "deep");
    inner.SetS32(&r, 2, -9, 1);
    KZFIELDLIST outer;
    EXPECT_EQ(*outer.SetFieldList(&r, kName, &inner, 1), KZRESULT_SUCCESS);
    inner.SetString(&r, 1, "changed");
    KZFIELDLIST* stored = outer.GetFieldList(kName, 1);
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored->GetString(1), "deep");
    EXPECT_EQ(stored->GetS32(2, 1), -9);
    EXPECT_EQ(outer.GetFieldList(kName, 0), nullptr);

    KZFIELDLIST* added = outer.AddList(kOther, 2);
    ASSERT_NE(added, nullptr);
    added->SetU8(&r, 5, 5);
    EXPECT_EQ(outer.GetFieldList(kOther, 2)->GetU8(5), 5);

    // A list can hold a copy of itself.
    EXPECT_EQ(*outer.SetFieldList(&r, 7, &outer), KZRESULT_SUCCESS);
    EXPECT_STREQ(outer.GetFieldList(7)->GetFieldList(kName, 1)->GetString(1), "deep");

    KZFIELDLIST copy;
    EXPECT_EQ(*copy.Assign(&r, &outer), KZRESULT_SUCCESS);
    outer.Clear();
    EXPECT_STREQ(copy.GetFieldList(kName, 1)->GetString(1), "deep");
    EXPECT_EQ(copy.GetFieldList(kOther, 2)->GetU8(5), 5);
    EXPECT_EQ(copy.HasItem(kOther), 3);
}

TEST(KzFieldList, CopiesSkipEmptyItemsAndRowsTakeOneElement) {
    KZFIELDLIST source;
    KZRESULT r;
    source.SetU32(&r, 1, 10, 0);
    source.SetU32(&r, 1, 11, 1);
    source.SetU32(&r, 1, 12, 2);
    source.SetString(&r, 2, "a", 0);
    source.SetString(&r, 2, "b", 1);
    source.SetFloat(&r, 3, 2.5f);
    // An item whose count dropped to zero (as a received message may hold).
    source.SetU8(&r, 4, 1);
    source.FindItem(4)->descriptor = KZFIELDLIST_TYPE_U8;
    ASSERT_EQ(source.HasItem(4), 0);

    KZFIELDLIST copy;
    EXPECT_EQ(*copy.CopyItemsFrom(&r, &source), KZRESULT_SUCCESS);
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.FindItem(4), nullptr);
    EXPECT_EQ(copy.GetUInt32(1, 2), 12u);
    EXPECT_STREQ(copy.GetString(2, 1), "b");

    KZFIELDLIST row;
    EXPECT_EQ(*row.CopyRowFrom(&r, &source, 1), KZRESULT_SUCCESS);
    EXPECT_EQ(row.HasItem(1), 1);
    EXPECT_EQ(row.GetUInt32(1), 11u);
    EXPECT_STREQ(row.GetString(2), "b");
    // The source item is shorter than the row: zero.
    EXPECT_EQ(row.HasItem(3), 1);
    EXPECT_EQ(row.GetFloat(3), 0.0f);
    EXPECT_EQ(row.FindItem(4), nullptr);
    EXPECT_EQ(*row.CopyRowFrom(&r, &source, -1), KZRESULT_BAD_INDEX);

    // A type clash in the destination is reported and the rest still copied.
    KZFIELDLIST clash;
    clash.SetBool(&r, 1, 1);
    EXPECT_EQ(*clash.CopyItemsFrom(&r, &source), KZRESULT_WRONG_TYPE);
    EXPECT_STREQ(clash.GetString(2, 0), "a");

    // An item of a type this list does not know is skipped.
    source.FindItem(4)->descriptor = (1u << 5) | 25u;
    KZFIELDLIST unknown;
    EXPECT_EQ(*unknown.CopyItemsFrom(&r, &source), KZRESULT_UNKNOWN_ERROR);
    EXPECT_EQ(unknown.GetCount(), 3);
    // Readers treat it as holding nothing they know.
    EXPECT_EQ(source.GetNumber(4), 0.0);
    EXPECT_EQ(source.GetHash(4), 0u);
    EXPECT_EQ(source.GetU8(4), 0);
    EXPECT_EQ(*source.CopyRowFrom(&r, &source, 0), KZRESULT_UNKNOWN_ERROR);
    source.FindItem(4)->descriptor = KZFIELDLIST_TYPE_U8;
}

TEST(KzFieldList, MoveAndAssignOntoThemselvesKeepTheData) {
    KZFIELDLIST list;
    KZRESULT r;
    list.SetString(&r, kName, "kept");
    EXPECT_EQ(*list.Assign(&r, &list), KZRESULT_SUCCESS);
    EXPECT_EQ(*list.MoveFrom(&r, &list), KZRESULT_SUCCESS);
    EXPECT_EQ(*list.CopyItemsFrom(&r, &list), KZRESULT_SUCCESS);
    EXPECT_STREQ(list.GetString(kName), "kept");

    KZFIELDLIST target;
    target.SetU8(&r, 1, 1);
    EXPECT_EQ(*target.MoveFrom(&r, &list), KZRESULT_SUCCESS);
    EXPECT_STREQ(target.GetString(kName), "kept");
    EXPECT_EQ(target.FindItem(1), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetItemAt(0), nullptr);
    // The emptied source is still usable.
    list.SetU8(&r, 2, 2);
    EXPECT_EQ(list.GetU8(2), 2);
    EXPECT_EQ(*target.MoveFrom(&r, nullptr), KZRESULT_INVALID_PARAMETER);
    EXPECT_EQ(*target.Assign(&r, nullptr), KZRESULT_INVALID_PARAMETER);
}

TEST(KzFieldListQueue, PopsInPushOrderAndReportsEmpty) {
    KZFIELDLIST_QUEUE queue;
    KZFIELDLIST caller;
    KZRESULT r;
    caller.SetU8(&r, 1, 42);
    EXPECT_EQ(*queue.Pop(&r, &caller), KZRESULT_NOT_FOUND);
    EXPECT_EQ(caller.GetU8(1), 42);

    for (uint32_t i = 0; i < 5; ++i) {
        KZFIELDLIST message;
        message.SetU32(&r, 7, i);
        message.SetString(&r, 8, "payload");
        EXPECT_EQ(*queue.Push(&r, &message), KZRESULT_SUCCESS);
    }
    EXPECT_EQ(queue.GetCount(), 5);
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(*queue.Pop(&r, &caller), KZRESULT_SUCCESS);
        EXPECT_EQ(caller.GetUInt32(7), i);
        EXPECT_STREQ(caller.GetString(8), "payload");
        EXPECT_EQ(caller.FindItem(1), nullptr);
    }
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_EQ(*queue.Pop(&r, &caller), KZRESULT_NOT_FOUND);
    // Lists left queued are freed with the queue.
    KZFIELDLIST leftover;
    leftover.SetString(&r, 1, "left");
    queue.Push(&r, &leftover);
}

TEST(KzFieldListQueue, ANetworkThreadPushesWhileTheMainThreadPops) {
    KZFIELDLIST_QUEUE queue;
    constexpr uint32_t kMessages = 300;
    std::thread network([&queue] {
        KZRESULT r;
        for (uint32_t i = 0; i < kMessages; ++i) {
            KZFIELDLIST message;
            message.SetU32(&r, 1, i);
            queue.Push(&r, &message);
        }
    });
    uint32_t expected = 0;
    KZFIELDLIST received;
    while (expected < kMessages) {
        KZRESULT r;
        if (*queue.Pop(&r, &received) == KZRESULT_SUCCESS) {
            ASSERT_EQ(received.GetUInt32(1), expected);
            ++expected;
        } else {
            std::this_thread::yield();
        }
    }
    network.join();
    EXPECT_EQ(queue.GetCount(), 0);
}

}  // namespace
