#include "kzlibrary/text/kzstringbuffer.h"

#include <gtest/gtest.h>

#include <string>

#include "kzlibrary/text/kztext_testing.h"
#include <vector>

#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/text/kzformat.h"

namespace {

using kztest::WideOf;

TEST(StringBuffer, FixedBufferKeepsWhatFitsAndFlagsOverflow) {
    char storage[4] = {'x', 'x', 'x', 'x'};
    KZSTRINGBUFFER buffer;
    buffer.AttachNarrow(storage, 4, 0);
    buffer.AppendNarrowString("abcdef");
    EXPECT_STREQ(storage, "abc");
    EXPECT_EQ(buffer.GetLength(), 3);
    EXPECT_TRUE(buffer.HasOverflowed());
    // Re-attaching is the only thing that clears the flag.
    buffer.Clear();
    EXPECT_TRUE(buffer.HasOverflowed());
    buffer.AttachNarrow(storage, 4, 0);
    EXPECT_FALSE(buffer.HasOverflowed());
}

TEST(StringBuffer, AppendToPartlyFilledStorageTakesWhatFitsAndTerminates) {
    char storage[8] = {'a', 'b', 'c', 'x', 'x', 'x', 'x', 'x'};
    KZSTRINGBUFFER buffer;
    buffer.AttachNarrow(storage, 8, 3);
    EXPECT_EQ(storage[3], 0);  // attaching terminates at the length
    buffer.AppendNarrow("0123456789", 10);
    EXPECT_EQ(buffer.GetLength(), 7);
    EXPECT_TRUE(buffer.HasOverflowed());
    EXPECT_STREQ(storage, "abc0123");
    buffer.SetLength(2);
    EXPECT_STREQ(buffer.GetNarrowText(), "ab");
}

TEST(StringBuffer, PrintfAndFormatMembersAppend) {
    kzwchar storage[32];
    KZSTRINGBUFFER buffer;
    buffer.AttachWide(storage, 32, 0);
    buffer.Printf(u"%d-", KZFormatArgs(42));
    buffer.FormatList(u"{0}", KZFormatArgs(7));
    EXPECT_EQ(std::u16string(buffer.GetWideText()), u"42-7");
    char narrow[16];
    KZSTRINGBUFFER n;
    n.AttachNarrow(narrow, 16, 0);
    n.PrintfNarrow("%s=%x", KZFormatArgs("k", 255));
    EXPECT_STREQ(n.GetNarrowText(), "k=ff");
}

TEST(StringBuffer, WidthConversionsOnAppend) {
    char narrow[8];
    KZSTRINGBUFFER n;
    n.AttachNarrow(narrow, 8, 0);
    n.AppendWideChar(0x0141);  // keeps only the low byte
    EXPECT_EQ(static_cast<uint8_t>(narrow[0]), 0x41);

    kzwchar wide[8];
    KZSTRINGBUFFER w;
    w.AttachWide(wide, 8, 0);
    w.AppendNarrowChar(static_cast<char>(0xE9));  // widened as an unsigned byte
    EXPECT_EQ(wide[0], 0x00E9);
    EXPECT_EQ(w.GetNarrowText(), nullptr);
    EXPECT_EQ(n.GetWideText(), nullptr);
}

TEST(StringBuffer, AttachHandlesNullStorageAndOutOfRangeLengths) {
    KZSTRINGBUFFER empty;
    empty.AttachWide(nullptr, 100, 5);
    EXPECT_EQ(empty.GetCapacity(), 0);
    empty.AppendWideString(u"abc");
    EXPECT_TRUE(empty.HasOverflowed());

    kzwchar storage[4];
    KZSTRINGBUFFER buffer;
    buffer.AttachWide(storage, 4, 50);  // a length past the storage never writes out of bounds
    EXPECT_EQ(buffer.GetLength(), 3);
    EXPECT_EQ(storage[3], 0);

    kzwchar counted[8] = {u'h', u'i', 0};
    KZSTRINGBUFFER existing(counted, 8, -1);
    EXPECT_EQ(existing.GetLength(), 2);
    existing.AppendWideChar(u'!');
    EXPECT_EQ(std::u16string(counted), u"hi!");
}

// A subclass whose Reserve empties the storage receives text of any length in pieces.
class FLUSHING_BUFFER : public KZSTRINGBUFFER {
public:
    FLUSHING_BUFFER() { AttachWide(window_, 4, 0); }
    void Reserve(int32_t, int32_t, int32_t) override {
        received_.append(window_, length_);
        Clear();
    }
    std::u16string received_;
    kzwchar window_[4];
};

TEST(StringBuffer, ReserveLetsSubclassFlush) {
    FLUSHING_BUFFER buffer;
    buffer.AppendWideString(u"abcdefghij");
    buffer.Reserve(0, 0, 0);
    EXPECT_EQ(buffer.received_, u"abcdefghij");
}

TEST(ResizableString, GrowsExactlyFirstThenDoublesAtLeast32) {
    KZRESIZABLESTRING s;
    EXPECT_EQ(s.GetCapacity(), 0);
    s.AppendNarrowString("abc");
    EXPECT_EQ(s.GetCapacity(), 4);
    s.AppendNarrowString("d");
    EXPECT_EQ(s.GetCapacity(), 32);
    std::string forty(40, 'x');
    s.AppendNarrowString(forty.c_str());
    EXPECT_EQ(s.GetCapacity(), 2 * (44 + 1));
    EXPECT_EQ(std::string(s.GetNarrowText()), "abcd" + forty);
    EXPECT_FALSE(s.HasOverflowed());
}

TEST(ResizableString, WideningRule) {
    struct Case {
        std::u16string text;
        bool wide_after;
    };
    const std::vector<Case> cases = {
        {u"\u00e9", false},
        {u"\u0100", true},
        {std::u16string(64, u'a'), false},
        {std::u16string(65, u'a'), true},
    };
    for (const Case& c : cases) {
        KZRESIZABLESTRING s;
        s.AppendNarrowString("x");
        s.AppendWide(c.text.data(), static_cast<int32_t>(c.text.size()));
        EXPECT_EQ(s.IsWide(), c.wide_after) << c.text.size();
        EXPECT_EQ(WideOf(s), u"x" + c.text);
    }
}

TEST(ResizableString, WideningInPlaceAndReallocated) {
    // Room for the wide text in the same block: capacity in characters halves.
    KZRESIZABLESTRING roomy;
    roomy.AppendNarrowString("abcd");
    roomy.AppendNarrowString("e");  // capacity 32 narrow
    ASSERT_EQ(roomy.GetCapacity(), 32);
    roomy.GetWideText();
    EXPECT_EQ(roomy.GetCapacity(), 16);
    EXPECT_EQ(WideOf(roomy), u"abcde");

    // No room: the block is reallocated to exactly length + 1 wide characters.
    KZRESIZABLESTRING tight;
    tight.AppendNarrowString("abc");  // capacity 4
    tight.GetWideText();
    EXPECT_EQ(tight.GetCapacity(), 4);
    EXPECT_EQ(WideOf(tight), u"abc");
}

TEST(ResizableString, ClearNarrowsAndDoublesCapacity) {
    KZRESIZABLESTRING s;
    s.AppendWideString(u"\u0100\u0101");
    ASSERT_TRUE(s.IsWide());
    int32_t wide_capacity = s.GetCapacity();
    s.Clear();
    EXPECT_FALSE(s.IsWide());
    EXPECT_EQ(s.GetCapacity(), 2 * wide_capacity);
    EXPECT_EQ(s.GetLength(), 0);
}

TEST(ResizableString, EmptyStringGetsOneCharacterStorage) {
    KZRESIZABLESTRING s;
    ASSERT_NE(s.GetNarrowText(), nullptr);
    EXPECT_EQ(s.GetCapacity(), 2);
    EXPECT_STREQ(s.GetNarrowText(), "");
    KZRESIZABLESTRING w;
    ASSERT_NE(w.GetWideText(), nullptr);
    EXPECT_TRUE(w.IsWide());
}

TEST(ResizableString, DetachHandsOverTheBlock) {
    KZRESIZABLESTRING empty;
    kzwchar* block = empty.DetachWide(0, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(empty.GetCapacity(), 0);
    KZHeap_Free(block);

    KZRESIZABLESTRING s;
    s.AppendNarrowString("hello");
    char* narrow = s.DetachNarrow(0, 0);
    EXPECT_STREQ(narrow, "hello");
    EXPECT_EQ(s.GetLength(), 0);
    KZHeap_Free(narrow);
}

TEST(ResizableString, InsertRemoveAndSearch) {
    KZRESIZABLESTRING s;
    s.AppendNarrowString("hello world");
    s.InsertNarrow(5, ",", 1);
    EXPECT_STREQ(s.GetNarrowText(), "hello, world");
    s.Remove(5, 1);
    EXPECT_STREQ(s.GetNarrowText(), "hello world");
    s.Remove(8, 100);  // clipped at the end
    EXPECT_STREQ(s.GetNarrowText(), "hello wo");
    s.InsertWide(0, u"\u0100", 1);
    EXPECT_TRUE(s.IsWide());
    EXPECT_EQ(WideOf(s), u"\u0100hello wo");

    KZRESIZABLESTRING t;
    t.AppendNarrowString("abcabc");
    EXPECT_EQ(t.FindChar(u'c'), 2);
    EXPECT_EQ(t.FindLastChar(u'c'), 5);
    EXPECT_EQ(t.FindNarrow("bc"), 1);
    EXPECT_EQ(t.FindLastWide(u"bc"), 4);
    EXPECT_EQ(t.FindNarrow("x"), -1);
    EXPECT_EQ(t.GetCharAt(1), u'b');
    EXPECT_EQ(t.GetCharAt(99), 0);

    KZRESIZABLESTRING empty;
    EXPECT_EQ(empty.FindNarrow("a"), -1);
}

TEST(ResizableString, AssignTakesTextAndWidth) {
    KZRESIZABLESTRING a;
    a.AssignWide(u"wide \u0100");
    KZRESIZABLESTRING b;
    b.AssignNarrow("old");
    b.Assign(&a);
    EXPECT_EQ(WideOf(b), u"wide \u0100");
    b.Assign(&b);
    EXPECT_EQ(WideOf(b), u"wide \u0100");
}

TEST(FindWord, WholeWordsOnly) {
    struct Case {
        const char* text;
        const char* word;
        int expected;
    };
    const Case cases[] = {
        {"xab ab1 _ab ab", "ab", 12},
        {"1ab", "ab", 1},  // a digit never starts a word, so the scan reaches "ab"
        {"ab", "ab", 0},
        {"abc", "ab", -1},
        {"", "ab", -1},
        {"a_b ab_", "ab", -1},
    };
    for (const Case& c : cases) {
        const char* found = KZString_FindWordNarrow(c.text, c.word, -1);
        EXPECT_EQ(found ? static_cast<int>(found - c.text) : -1, c.expected) << c.text;
        KZRESIZABLESTRING s;
        s.AssignNarrow(c.text);
        std::u16string wide_word(c.word, c.word + std::char_traits<char>::length(c.word));
        EXPECT_EQ(s.FindWordWide(wide_word.c_str()), c.expected) << c.text;
    }
}

TEST(Utf8, DecodingRules) {
    struct Case {
        std::vector<uint8_t> bytes;
        int stop_at_zero;
        std::u16string expected;
        int consumed;
    };
    const std::vector<Case> cases = {
        {{0xC3, 0xA9}, 0, u"\u00e9", 2},
        {{0xF0, 0x9F, 0x98, 0x80}, 0, u"\U0001F600", 4},
        {{0xC0, 0x80}, 0, u"\ue000", 2},        // over-long zero
        {{0xF4, 0x90, 0x80, 0x80}, 0, u"?", 4},  // above U+10FFFF
        {{0xE2, 0x82}, 0, u"", 0},               // truncated: nothing consumed
        {{0xC3, 0x41}, 0, u"?A", 2},             // bad trail: only the lead is consumed
        {{0x00}, 0, u"\ue000", 1},
        {{0x41, 0x00, 0x42}, 1, u"A", 1},
        {{0x80}, 0, u"\u0080", 1},  // stray continuation byte appends itself
        {{0xE2, 0x82, 0xAC, 0xE2}, 0, u"\u20ac", 3},
    };
    for (const Case& c : cases) {
        KZRESIZABLESTRING s;
        int32_t consumed = s.AppendUtf8(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), c.stop_at_zero);
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_EQ(WideOf(s), c.expected);
    }
}

TEST(Utf8, DecodingStopsWhenTheBufferIsFull) {
    kzwchar storage[3];
    KZSTRINGBUFFER buffer;
    buffer.AttachWide(storage, 3, 0);
    const uint8_t bytes[] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(buffer.AppendUtf8(bytes, 4, 0), 3);
    EXPECT_EQ(std::u16string(storage), u"ab");
}

TEST(Utf8, EncodingRules) {
    struct Case {
        std::u16string text;
        int stop_at_zero;
        std::string expected;
        int not_written;
    };
    const std::vector<Case> cases = {
        {u"\u20ac", 0, "\xE2\x82\xAC", 0},
        {u"A\u00e9", 0, "A\xC3\xA9", 0},
        {std::u16string(u"\ue000", 1), 0, std::string(1, '\0'), 0},
        {std::u16string(u"a\0b", 3), 1, "a", 2},
        {std::u16string(u"a\0b", 3), 0, std::string("a\0b", 3), 0},
        {u"\xD83D", 0, "\xED\xA0\xBD", 0},  // surrogates one by one
    };
    for (const Case& c : cases) {
        KZRESIZABLESTRING s;
        int32_t left = KZString_EncodeUtf8(&s, c.text.data(), static_cast<int32_t>(c.text.size()), c.stop_at_zero);
        EXPECT_EQ(left, c.not_written);
        EXPECT_EQ(std::string(s.GetNarrowText(), s.GetLength()), c.expected);
    }
}

TEST(StringBuffer, ClassIdsAnswerForBases) {
    KZRESIZABLESTRING s;
    EXPECT_NE(s.IsKindOf(KZSTRINGBUFFER::ClassId), nullptr);
    EXPECT_NE(s.IsKindOf(KZBASECLASS::ClassId), nullptr);
    KZSTRINGBUFFER b;
    EXPECT_EQ(b.IsKindOf(KZRESIZABLESTRING::ClassId), nullptr);
}

}  // namespace

namespace {

TEST(ResizableString, CaseAndComparisons) {
    KZRESIZABLESTRING s;
    s.AssignWide(u"Stra\u00dfe Caf\u00e9");
    EXPECT_EQ(s.FindWideNoCase(u"CAF\u00c9"), 7);
    EXPECT_EQ(s.FindCharNoCase(u'S'), 0);
    EXPECT_EQ(s.FindLastCharNoCase(u'S'), 0);
    s.ToUpper();
    EXPECT_EQ(WideOf(s), u"STRA\u1e9eE CAF\u00c9");
    s.ToLower();
    EXPECT_EQ(WideOf(s), u"stra\u00dfe caf\u00e9");

    KZRESIZABLESTRING narrow;
    narrow.AssignNarrow("Hello hello");
    EXPECT_EQ(narrow.FindNarrowNoCase("HELLO"), 0);
    EXPECT_EQ(narrow.FindLastNarrowNoCase("HELLO"), 6);
    EXPECT_EQ(narrow.FindLastWideNoCase(u"HELLO"), 6);
    narrow.ToUpper();
    EXPECT_STREQ(narrow.GetNarrowText(), "HELLO HELLO");

    KZRESIZABLESTRING file2, file10, same;
    file2.AssignNarrow("file2");
    file10.AssignWide(u"file10");
    same.AssignNarrow("file2");
    EXPECT_TRUE(file2.Less(&file10));
    EXPECT_TRUE(file10.Greater(&file2));
    EXPECT_TRUE(file2.LessOrEqual(&same));
    EXPECT_TRUE(file2.GreaterOrEqual(&same));
    EXPECT_TRUE(file2.Equals(&same));
    EXPECT_TRUE(file2.NotEquals(&file10));
    EXPECT_FALSE(file2.Equals(nullptr));
}

}  // namespace

namespace {

// Gives out one block and refuses to resize it.
class ONE_BLOCK_HEAP : public KZHEAPINTERFACE {
public:
    void* AllocateBlock(uint64_t size, uint32_t, uint32_t, string_crc, int) override {
        return size && size <= sizeof storage && !given ? (given = true, storage) : nullptr;
    }
    void FreeBlock(void*, string_crc, int) override { given = false; }
    bool given = false;
    alignas(16) unsigned char storage[64];
};

TEST(ResizableString, RefusedGrowthKeepsTheText) {
    ONE_BLOCK_HEAP heap;
    {
        KZRESIZABLESTRING s(&heap);
        s.AppendNarrowString("abc");
        ASSERT_EQ(s.GetCapacity(), 4);
        s.AppendNarrowString("defghijklmnopqrstuvwxyz");
        EXPECT_STREQ(s.GetNarrowText(), "abc");
        EXPECT_TRUE(s.HasOverflowed());
        int32_t room = -1;
        EXPECT_EQ(s.Grow(10, &room), 0);
        EXPECT_EQ(room, 0);
    }
    EXPECT_FALSE(heap.given);  // the destructor gave the block back to its heap
}

}  // namespace
