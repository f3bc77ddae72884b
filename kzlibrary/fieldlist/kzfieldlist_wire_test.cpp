#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "kzlibrary/fieldlist/kzfieldlist.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr string_crc kWireName = KZStringCrcConst("NAME");
constexpr string_crc kWireOther = KZStringCrcConst("OTHER");

Bytes WireOf(const KZFIELDLIST& list) {
    Bytes bytes(list.GetWireSize());
    uint64_t size = 0;
    EXPECT_EQ(list.WriteWireTo(bytes.data(), bytes.size(), &size), KZRESULT_SUCCESS);
    EXPECT_EQ(size, bytes.size());
    return bytes;
}

Bytes BE32(uint32_t value) {
    return {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
            static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
}

Bytes Slice(const Bytes& bytes, size_t from, size_t count) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

Bytes Entry(string_crc name, uint32_t tag, const Bytes& payload) {
    Bytes entry = BE32(name);
    const Bytes tag_bytes = BE32(tag);
    entry.insert(entry.end(), tag_bytes.begin(), tag_bytes.end());
    entry.insert(entry.end(), payload.begin(), payload.end());
    return entry;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const Bytes kTerminator(16, 0);

TEST(KzFieldListWire, TagsAreTheHashesOfTheirNames) {
    struct Tag {
        string_crc hash;
        uint32_t expected;
    };
    const Tag tags[] = {
        {KZStringCrcConst("U64"), 0x3D9E5089u},      {KZStringCrcConst("S64"), 0x39132C3Bu},
        {KZStringCrcConst("BOOL"), 0x6314DB26u},     {KZStringCrcConst("STRINGCRC"), 0x1423ADD2u},
        {KZStringCrcConst("F32"), 0xB7EA1CD0u},      {KZStringCrcConst("DATETIME"), 0x55C05A86u},
        {KZStringCrcConst("ADDRESS"), 0x320B919Bu},  {KZStringCrcConst("U128"), 0x3D4C43C4u},
        {KZStringCrcConst("S128"), 0x18271C18u},     {KZStringCrcConst("VECTOR4"), 0x0B3F23DEu},
        {KZStringCrcConst("STRING"), 0x6E46752Fu},   {KZStringCrcConst("STRING16"), 0x7A4D534Cu},
        {KZStringCrcConst("BINARY"), 0x36182E83u},   {KZFIELDLIST_FORMAT_JSON, 0x5D92C8F1u},
    };
    for (const Tag& tag : tags) EXPECT_EQ(tag.hash, tag.expected);
}

TEST(KzFieldListWire, AnEmptyListIsSixteenZeroBytesAndReadsBackEmpty) {
    KZFIELDLIST list;
    uint64_t data_offset = 0;
    EXPECT_EQ(list.GetWireSize(&data_offset), 16u);
    EXPECT_EQ(data_offset, 16u);
    EXPECT_EQ(WireOf(list), kTerminator);
    KZFIELDLIST back;
    KZRESULT result = 0;
    EXPECT_EQ(*back.ReadWire(&result, kTerminator.data(), kTerminator.size()), KZRESULT_SUCCESS);
    EXPECT_EQ(back.GetCount(), 0);
}

TEST(KzFieldListWire, NarrowIntegersWidenToTheSixtyFourBitTags) {
    KZFIELDLIST list;
    KZRESULT result = 0;
    list.SetU8(&result, kWireName, 200);
    const Bytes wire = WireOf(list);
    ASSERT_EQ(wire.size(), 32u);
    EXPECT_EQ(Slice(wire, 0, 16), Entry(kWireName, 0x3D9E5089u, {0, 0, 0, 0, 0, 0, 0, 0xC8}));
    EXPECT_EQ(Slice(wire, 16, 16), kTerminator);

    KZFIELDLIST back;
    ASSERT_EQ(*back.ReadWire(&result, wire.data(), wire.size()), KZRESULT_SUCCESS);
    ASSERT_NE(back.FindInt64Item(kWireName), nullptr);
    EXPECT_EQ(back.GetInt64(kWireName), 200u);

    KZFIELDLIST negative;
    negative.SetS16(&result, kWireName, -2);
    EXPECT_EQ(Slice(WireOf(negative), 0, 16),
              Entry(kWireName, 0x39132C3Bu, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}));
}

TEST(KzFieldListWire, TextsArePaddedBlocksInTheDataArea) {
    KZFIELDLIST list;
    KZRESULT result = 0;
    list.SetString(&result, kWireName, "hi");
    list.SetString(&result, kWireName, "abcdefgh", 1);
    uint64_t data_offset = 0;
    const uint64_t size = list.GetWireSize(&data_offset);
    EXPECT_EQ(data_offset, 48u);
    EXPECT_EQ(size, 48u + 8 + 16);
    const Bytes wire = WireOf(list);
    EXPECT_EQ(Slice(wire, 8, 8), Concat({BE32(0), BE32(3)}));
    EXPECT_EQ(Slice(wire, 24, 8), Concat({BE32(8), BE32(9)}));
    EXPECT_EQ(Slice(wire, 48, 8), (Bytes{'h', 'i', 0, 0, 0, 0, 0, 0}));

    KZFIELDLIST wide;
    wide.SetString16(&result, kWireName, u"A");
    const Bytes wide_wire = WireOf(wide);
    EXPECT_EQ(Slice(wide_wire, 0, 16), Entry(kWireName, 0x7A4D534Cu, Concat({BE32(0), BE32(4)})));
    EXPECT_EQ(Slice(wide_wire, 32, 8), (Bytes{0x00, 0x41, 0x00, 0x00, 0, 0, 0, 0}));
}

TEST(KzFieldListWire, EveryTypeSurvivesARoundTrip) {
    KZFIELDLIST list;
    KZRESULT result = 0;
    KZFIELDLIST_VALUE128 big = {};
    for (int i = 0; i < 16; ++i) big.bytes[i] = static_cast<unsigned char>(i + 1);
    const unsigned char blob[5] = {1, 2, 3, 4, 5};
    list.SetInt64(&result, KZStringCrcConst("U64"), 0xFEDCBA9876543210ull);
    list.SetS64(&result, KZStringCrcConst("S64"), -5);
    list.SetS32(&result, KZStringCrcConst("S32"), -7);
    list.SetU128(&result, KZStringCrcConst("U128"), big);
    list.SetS128(&result, KZStringCrcConst("S128"), big);
    list.SetVector4(&result, KZStringCrcConst("V4"), {1.5f, -2.0f, 0.25f, 8.0f});
    list.SetBool(&result, KZStringCrcConst("BOOL"), 7);
    list.SetInt32(&result, KZStringCrcConst("CRC"), 0xDEADBEEFu);
    list.SetFloat(&result, KZStringCrcConst("F32"), -0.5f);
    list.SetDateTime(&result, KZStringCrcConst("TIME"), -123456789);
    list.SetAddress(&result, KZStringCrcConst("ADDR"), {0x7F000001u, 8080, 9});
    list.SetString16(&result, KZStringCrcConst("WIDE"), u"\u00e9t\u00e9");
    list.SetBinary(&result, KZStringCrcConst("BIN"), blob, sizeof blob);
    list.SetBinary(&result, KZStringCrcConst("BIN"), nullptr, 0, 1);
    list.SetString(&result, KZStringCrcConst("NULLTEXT"), nullptr);
    list.AddList(KZStringCrcConst("NESTED"));

    const Bytes wire = WireOf(list);
    KZFIELDLIST back;
    ASSERT_EQ(*back.ReadWire(&result, wire.data(), wire.size()), KZRESULT_SUCCESS);
    EXPECT_EQ(back.GetInt64(KZStringCrcConst("U64")), 0xFEDCBA9876543210ull);
    EXPECT_EQ(back.GetS64(KZStringCrcConst("S64")), -5);
    EXPECT_EQ(back.GetS64(KZStringCrcConst("S32")), -7);
    KZFIELDLIST_VALUE128 read = {};
    EXPECT_EQ(std::memcmp(back.GetU128(KZStringCrcConst("U128"), &read)->bytes, big.bytes, 16), 0);
    EXPECT_EQ(std::memcmp(back.GetS128(KZStringCrcConst("S128"), &read)->bytes, big.bytes, 16), 0);
    KZVECTOR4 vector = {};
    back.GetVector4(KZStringCrcConst("V4"), &vector);
    EXPECT_EQ(vector.x, 1.5f);
    EXPECT_EQ(vector.y, -2.0f);
    EXPECT_EQ(vector.z, 0.25f);
    EXPECT_EQ(vector.w, 8.0f);
    EXPECT_EQ(back.GetBool(KZStringCrcConst("BOOL")), 1);
    EXPECT_EQ(back.GetHash(KZStringCrcConst("CRC")), 0xDEADBEEFu);
    EXPECT_EQ(back.GetFloat(KZStringCrcConst("F32")), -0.5f);
    int64_t time = 0;
    EXPECT_EQ(*back.GetDateTime(KZStringCrcConst("TIME"), &time), -123456789);
    KZFIELDLIST_ADDRESS address = {};
    back.GetAddress(KZStringCrcConst("ADDR"), &address);
    EXPECT_EQ(address.ipv4, 0x7F000001u);
    EXPECT_EQ(address.port, 8080);
    EXPECT_EQ(address.second, 9);
    EXPECT_EQ(std::u16string(back.GetString16(KZStringCrcConst("WIDE"))), u"\u00e9t\u00e9");
    const void* data = nullptr;
    uint64_t length = 0;
    back.GetBinary(&result, KZStringCrcConst("BIN"), &data, &length);
    ASSERT_EQ(length, 5u);
    EXPECT_EQ(std::memcmp(data, blob, 5), 0);
    EXPECT_EQ(back.GetBinaryData(KZStringCrcConst("BIN"), 1), nullptr);
    EXPECT_EQ(back.HasItem(KZStringCrcConst("BIN")), 2);
    EXPECT_EQ(back.GetString(KZStringCrcConst("NULLTEXT")), nullptr);
    EXPECT_EQ(back.HasItem(KZStringCrcConst("NULLTEXT")), 1);
    // A nested list cannot travel: it comes back as a U64 of value 0.
    ASSERT_NE(back.FindInt64Item(KZStringCrcConst("NESTED")), nullptr);
    EXPECT_EQ(back.GetInt64(KZStringCrcConst("NESTED")), 0u);
}

TEST(KzFieldListWire, AnImageCutShortIsRefusedWithoutChangingTheList) {
    KZFIELDLIST list;
    KZRESULT result = 0;
    list.SetU32(&result, kWireName, 1);
    list.SetU32(&result, kWireName, 2, 1);
    const Bytes wire = WireOf(list);

    KZFIELDLIST target;
    target.SetU8(&result, kWireOther, 9);
    struct Case {
        const char* what;
        size_t size;
    };
    const Case cases[] = {
        {"nothing", 0},
        {"half an entry", 8},
        {"entries without the terminator", 32},
        {"terminator cut", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(*target.ReadWire(&result, wire.data(), c.size), KZRESULT_INVALID_PACKET);
        EXPECT_EQ(target.GetCount(), 1);
        EXPECT_EQ(target.HasItem(kWireName), 0);
    }
    EXPECT_EQ(target.ParseWire(nullptr, 16), KZRESULT_INVALID_PACKET);
}

TEST(KzFieldListWire, DamagedBlocksReadAsNullOrZeroAndTheReadSucceeds) {
    const Bytes data = {'o', 'k', 0, 0, 0, 0, 0, 0, 'n', 'o', 'z', 'e', 'r', 'o', '!', '!'};
    const string_crc kText = KZStringCrcConst("TEXT");
    const string_crc kWide = KZStringCrcConst("WIDE");
    const string_crc kBlob = KZStringCrcConst("BLOB");
    const string_crc kBig = KZStringCrcConst("BIG");
    const Bytes image = Concat({
        Entry(kText, 0x6E46752Fu, Concat({BE32(0), BE32(3)})),            // sound
        Entry(kText, 0x6E46752Fu, Concat({BE32(12), BE32(8)})),           // runs past the data area
        Entry(kText, 0x6E46752Fu, Concat({BE32(8), BE32(8)})),            // no terminator inside
        Entry(kText, 0x6E46752Fu, Concat({BE32(0), BE32(0)})),            // empty
        Entry(kText, 0x6E46752Fu, Concat({BE32(0xFFFFFFF0u), BE32(32)})), // offset + length wraps
        Entry(kWide, 0x7A4D534Cu, Concat({BE32(8), BE32(8)})),            // no zero unit
        Entry(kBlob, 0x36182E83u, Concat({BE32(8), BE32(9)})),            // past the end
        Entry(kBlob, 0x36182E83u, Concat({BE32(8), BE32(8)})),            // sound
        Entry(kBig, 0x3D4C43C4u, Concat({BE32(0), BE32(8)})),             // not 16 bytes
        kTerminator,
        data,
    });
    KZFIELDLIST list;
    KZRESULT result = 0;
    ASSERT_EQ(*list.ReadWire(&result, image.data(), image.size()), KZRESULT_SUCCESS);
    ASSERT_EQ(list.HasItem(kText), 5);
    EXPECT_STREQ(list.GetString(kText, 0), "ok");
    for (int i = 1; i < 5; ++i) EXPECT_EQ(list.GetString(kText, i), nullptr) << i;
    EXPECT_EQ(list.HasItem(kWide), 1);
    EXPECT_EQ(list.GetString16(kWide), nullptr);
    EXPECT_EQ(list.GetBinaryData(kBlob, 0), nullptr);
    const void* blob = nullptr;
    uint64_t length = 0;
    list.GetBinary(&result, kBlob, &blob, &length, 1);
    ASSERT_EQ(length, 8u);
    EXPECT_EQ(std::memcmp(blob, "nozero!!", 8), 0);
    KZFIELDLIST_VALUE128 big = {};
    list.GetU128(kBig, &big);
    EXPECT_EQ(big.bytes[15], 0);
    EXPECT_EQ(list.HasItem(kBig), 1);
}

TEST(KzFieldListWire, ReadingAppendsAndDropsEntriesOfAnotherType) {
    KZFIELDLIST list;
    KZRESULT result = 0;
    list.SetInt64(&result, kWireName, 1);
    list.SetInt64(&result, kWireName, 2, 1);
    list.SetString(&result, kWireOther, "x");
    const Bytes wire = WireOf(list);

    KZFIELDLIST target;
    target.ReadWire(&result, wire.data(), wire.size());
    target.ReadWire(&result, wire.data(), wire.size());
    EXPECT_EQ(target.HasItem(kWireName), 4);
    EXPECT_EQ(target.HasItem(kWireOther), 2);
    EXPECT_EQ(target.GetInt64(kWireName, 3), 2u);

    KZFIELDLIST typed;
    typed.SetString(&result, kWireName, "text");
    EXPECT_EQ(*typed.ReadWire(&result, wire.data(), wire.size()), KZRESULT_SUCCESS);
    EXPECT_EQ(typed.HasItem(kWireName), 1);
    EXPECT_STREQ(typed.GetString(kWireName), "text");

    // Runs of one name broken by an entry of another type keep counting on.
    const Bytes broken = Concat({Entry(kWireName, 0x3D9E5089u, Concat({BE32(0), BE32(1)})),
                                 Entry(kWireName, 0x3D9E5089u, Concat({BE32(0), BE32(2)})),
                                 Entry(kWireName, 0x6314DB26u, Concat({BE32(1), BE32(0)})),
                                 Entry(kWireName, 0x3D9E5089u, Concat({BE32(0), BE32(3)})), kTerminator});
    KZFIELDLIST mixed;
    EXPECT_EQ(*mixed.ReadWire(&result, broken.data(), broken.size()), KZRESULT_SUCCESS);
    ASSERT_EQ(mixed.HasItem(kWireName), 3);
    EXPECT_EQ(mixed.GetInt64(kWireName, 2), 3u);

    // Unknown tags are skipped.
    const Bytes odd = Concat({Entry(kWireName, 0x12345678u, Bytes(8, 1)), kTerminator});
    KZFIELDLIST skipped;
    EXPECT_EQ(*skipped.ReadWire(&result, odd.data(), odd.size()), KZRESULT_SUCCESS);
    EXPECT_EQ(skipped.GetCount(), 0);
}

TEST(KzFieldListWire, AnItemNamedZeroIsLeftOutRatherThanEndingTheImage) {
    KZFIELDLIST list;
    KZRESULT result = 0;
    list.SetString(&result, 0, "lost");
    list.SetString(&result, kWireName, "kept");
    const Bytes wire = WireOf(list);
    EXPECT_EQ(wire.size(), 32u + 8);
    KZFIELDLIST back;
    back.ReadWire(&result, wire.data(), wire.size());
    EXPECT_STREQ(back.GetString(kWireName), "kept");
    EXPECT_EQ(back.GetCount(), 1);
}

TEST(KzFieldListWire, WritersReportRoomAndHandTheBufferToTheCaller) {
    KZFIELDLIST list;
    KZRESULT result = 0;
    list.SetString(&result, kWireName, "abc");
    const uint64_t size = list.GetWireSize();
    Bytes small(size - 1, 0xAA);
    uint64_t written = 99;
    EXPECT_EQ(list.WriteWireTo(small.data(), small.size(), &written), KZRESULT_OUT_OF_MEMORY);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(small, Bytes(size - 1, 0xAA));

    void* buffer = nullptr;
    uint64_t buffer_size = 0;
    ASSERT_EQ(*list.WriteWire(&result, &buffer, &buffer_size, KZHeap_GetGlobalHeap()), KZRESULT_SUCCESS);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer_size, size);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer) % 8, 0u);
    KZFIELDLIST back;
    back.ReadWire(&result, buffer, buffer_size);
    EXPECT_STREQ(back.GetString(kWireName), "abc");
    KZHeap_Free(buffer);
}

}  // namespace

namespace {

TEST(KzFieldListWire, CompressedImagesReadInEveryContainer) {
    KZFIELDLIST list;
    KZRESULT result = 0;
    for (int i = 0; i < 50; ++i) list.SetString(&result, kWireName, "repeated text compresses well", i);
    const Bytes wire = WireOf(list);
    for (int32_t format : {KZZLIB_FORMAT_RAW, KZZLIB_FORMAT_ZLIB, KZZLIB_FORMAT_GZIP, KZZLIB_FORMAT_CONTAINER}) {
        SCOPED_TRACE(format);
        KZZLIB_ENCODER encoder;
        void* packed = nullptr;
        uint64_t packed_size = 0;
        const uint64_t length = encoder.CompressAll(&packed, &packed_size, wire.data(), wire.size(), 6, format, 0);
        ASSERT_GT(length, 0u);
        ASSERT_LT(length, wire.size());
        KZFIELDLIST back;
        EXPECT_EQ(*back.ReadWire(&result, packed, length), KZRESULT_SUCCESS);
        EXPECT_EQ(back.HasItem(kWireName), 50);
        EXPECT_STREQ(back.GetString(kWireName, 49), "repeated text compresses well");
        KZHeap_Free(packed);
    }
    // A compressed stream cut short is neither inflated nor a plain image.
    KZZLIB_ENCODER encoder;
    void* packed = nullptr;
    uint64_t packed_size = 0;
    const uint64_t length = encoder.CompressAll(&packed, &packed_size, wire.data(), wire.size(), 6, KZZLIB_FORMAT_GZIP, 0);
    KZFIELDLIST back;
    EXPECT_EQ(*back.ReadWire(&result, packed, length / 2), KZRESULT_INVALID_PACKET);
    EXPECT_EQ(back.GetCount(), 0);
    KZHeap_Free(packed);
}

}  // namespace
