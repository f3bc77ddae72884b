#include "kzlibrary/text/kztextcache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/text/kztext_testing.h"

namespace {

// A link that answers every hash with "h" + its decimal digits padded to 100
// characters, in big-endian UTF-16, and records the hashes it was asked for.
std::vector<string_crc> g_requests;

std::u16string NameOf(string_crc hash) {
    std::u16string name = u"h";
    for (char c : std::to_string(hash)) name += static_cast<char16_t>(c);
    name.resize(100, u'_');
    return name;
}

int FakeLink(const uint8_t request[16], kzwchar* reply, int32_t capacity) {
    uint32_t id;
    std::memcpy(&id, request, 4);
    if (id != KZTEXTCACHE::RequestMessageId || request[7] != 8) return 0;
    string_crc hash = uint32_t(request[8]) << 24 | uint32_t(request[9]) << 16 | uint32_t(request[10]) << 8 | request[11];
    EXPECT_EQ(uint32_t(request[12]) << 24 | uint32_t(request[13]) << 16 | uint32_t(request[14]) << 8 | request[15],
              uint32_t(KZTEXTCACHE::ReplyCapacity));
    g_requests.push_back(hash);
    if (hash == 0xDEAD) return 0;
    std::u16string name = NameOf(hash);
    for (size_t i = 0; i < name.size() && int32_t(i) < capacity; ++i)
        reply[i] = static_cast<kzwchar>((name[i] >> 8) | (name[i] << 8));
    return 1;
}

class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override { g_requests.clear(); }
    alignas(16) unsigned char region_[4096];
    KZTEXTCACHE cache_{region_, sizeof region_, FakeLink};
};

TEST_F(TextCacheTest, FetchesOnceAndKeepsTheText) {
    const kzwchar* text = cache_.Lookup(7);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), NameOf(7));
    EXPECT_EQ(std::u16string(cache_.Lookup(7)), NameOf(7));
    EXPECT_EQ(g_requests, std::vector<string_crc>{7});
    EXPECT_EQ(std::u16string(cache_.Lookup(0)), u"");  // no request for hash 0
    EXPECT_EQ(cache_.Lookup(0xDEAD), nullptr);
    EXPECT_EQ(g_requests.size(), 2u);
}

TEST_F(TextCacheTest, EvictsLeastRecentlyUsedFirst) {
    // 100 characters take 240 bytes: 17 entries fill the 4,096-byte region.
    for (string_crc h = 1; h <= 17; ++h) ASSERT_NE(cache_.Lookup(h), nullptr);
    cache_.Lookup(1);  // now the most recent
    g_requests.clear();
    ASSERT_NE(cache_.Lookup(18), nullptr);  // evicts 2, the oldest
    ASSERT_NE(cache_.Lookup(19), nullptr);  // evicts 3
    for (string_crc h : {1u, 4u, 17u, 18u, 19u}) EXPECT_EQ(std::u16string(cache_.Lookup(h)), NameOf(h));
    EXPECT_EQ(g_requests, (std::vector<string_crc>{18, 19}));
    cache_.Lookup(2);
    cache_.Lookup(3);
    EXPECT_EQ(g_requests, (std::vector<string_crc>{18, 19, 2, 3}));
}

TEST_F(TextCacheTest, AppendsTextOrHexadecimal) {
    KZRESIZABLESTRING s;
    cache_.AppendText(&s, 5);
    cache_.AppendText(&s, 0xDEAD);
    EXPECT_EQ(kztest::WideOf(s), NameOf(5) + u"0x0000dead");
}

TEST(TextCache, WithoutALinkWritesTheHash) {
    KZTEXTCACHE* cache = KZTextCache_Get();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache, KZTextCache_Get());
    KZRESIZABLESTRING s;
    cache->AppendText(&s, 0x1A2B3C4D);
    EXPECT_EQ(kztest::WideOf(s), u"0x1a2b3c4d");
    EXPECT_EQ(cache->Lookup(0x1A2B3C4D), nullptr);
    EXPECT_EQ(std::u16string(cache->Lookup(0)), u"");
}

TEST(TextCache, CopyWideSwapped) {
    const uint8_t bytes[] = {0x00, 0x41, 0x00, 0x42, 0x00, 0x00};
    kzwchar source[3];
    std::memcpy(source, bytes, sizeof bytes);
    kzwchar out[3];
    EXPECT_EQ(KZString_CopyWideSwapped(out, source), 2);
    EXPECT_EQ(std::u16string(out), u"AB");
    // In place serves too.
    EXPECT_EQ(KZString_CopyWideSwapped(source, source), 2);
    EXPECT_EQ(std::u16string(source), u"AB");
}

}  // namespace
