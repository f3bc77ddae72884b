#include "kzlibrary/text/kztextref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kzlibrary/text/kzlocalize_testing.h"
#include "kzlibrary/text/kzstringbuffer.h"

namespace {

constexpr uint32_t kSecondOnly = 0x5E1;
constexpr uint32_t kGreeting = 0x5E2;
constexpr uint32_t kMarked = 0x5E3;

class TextReferences : public ::testing::Test {
protected:
    TextReferences()
        : texts({{kSecondOnly, u"{1}"}, {kGreeting, u"Hi {0}"}, {kMarked, u"|UPPER_CASE|abc"}}),
          free_before(TextRef_GetFreeNodeCount()) {}
    ~TextReferences() override { EXPECT_EQ(TextRef_GetFreeNodeCount(), free_before) << "every node back in the pool"; }

    static std::u16string Render(TEXT_REFERENCE reference) {
        kzwchar out[256];
        KZSTRINGBUFFER buffer(out, 256, 0);
        TextRef_Render(reference, &buffer);
        return std::u16string(out, buffer.GetLength());
    }

    kzlocalize_testing::LOCALIZED_TEXTS texts;
    int32_t free_before;
};

TEST_F(TextReferences, AParameterWithoutValueKeepsTheNumbersAfterIt) {
    const int32_t seven = 7;
    const TEXTREF_PARAMETER entries[] = {{nullptr, TextRef_AddIntegerParameter}, {&seven, TextRef_AddIntegerParameter}};
    const TEXTREF_PARAMETERS parameters{2, entries};
    TEXT_REFERENCE text = 0;
    TextRef_Create(&text, TextRef_FromTextId(kSecondOnly), &parameters);
    EXPECT_EQ(Render(text), u"7");
    GameText_ReleaseTreeRef(&text);
    EXPECT_EQ(text, 0u);
}

TEST_F(TextReferences, ACopyOutlivesItsSourceAndBothReturnEveryNode) {
    TEXT_REFERENCE name = 0;
    TextRef_FromString(&name, u"Ann", -1);
    const TEXTREF_PARAMETER entries[] = {{&name, TextRef_AddReferenceParameter}};
    const TEXTREF_PARAMETERS parameters{1, entries};
    TEXT_REFERENCE greeting = 0, copy = 0;
    TextRef_Create(&greeting, TextRef_FromTextId(kGreeting), &parameters);
    GameText_ReleaseTreeRef(&name);  // the greeting holds its own count
    TextRef_Copy(&copy, greeting, true);
    GameText_ReleaseTreeRef(&greeting);
    EXPECT_EQ(Render(copy), u"Hi Ann");
    GameText_ReleaseTreeRef(&copy);
}

TEST_F(TextReferences, TheUpperCaseMarkerConvertsTheTextButNotItsTags) {
    TEXT_REFERENCE text = 0;
    TextRef_FromString(&text, u"|UPPER_CASE|Hello|RED|World", -1);
    EXPECT_EQ(Render(text), u"HELLO|RED|WORLD");
    GameText_ReleaseTreeRef(&text);
}

TEST_F(TextReferences, ATextIdRendersWithoutCaseProcessing) {
    EXPECT_EQ(Render(TextRef_FromTextId(kMarked)), u"|UPPER_CASE|abc");
    EXPECT_EQ(Render(TextRef_FromTextId(0x5EE)), u"") << "unknown id";
    EXPECT_EQ(Render(0), u"");
}

TEST_F(TextReferences, TheLowerCaseMarkerActsOnlyAtAnOpeningBar) {
    struct CASE {
        const char16_t* text;
        const char16_t* rendered;
    };
    const CASE cases[] = {
        {u"AB|MAKE_LOWERCASE|CD", u"ABcd"},
        {u"|X|MAKE_LOWERCASE|CD", u"|X|MAKE_LOWERCASE|CD"},  // that bar closes a tag
        {u"|UPPER_CASE|x|MAKE_LOWERCASE|Y", u"Xy"},
    };
    for (const CASE& c : cases) {
        TEXT_REFERENCE text = 0;
        TextRef_FromString(&text, c.text, -1);
        EXPECT_EQ(Render(text), c.rendered) << std::string(c.text, c.text + 5).size();
        GameText_ReleaseTreeRef(&text);
    }
}

TEST(TextReferenceCase, OnlyLatinOneLettersChangeCase) {
    struct CASE {
        kzwchar source, upper, lower;
    };
    const CASE cases[] = {
        {u'a', u'A', u'a'},       {u'Z', u'Z', u'z'},       {0xE3, 0xC3, 0xE3},  // ã
        {0xC5, 0xC5, 0xE5},       {0xF0, 0xD0, 0xF0},       {0xDE, 0xDE, 0xFE},  // ð, Þ
        {0xD7, 0xD7, 0xD7},       {0xF7, 0xF7, 0xF7},                            // × and ÷ are no letters
        {0xDF, 0xDF, 0xDF},       {0xFF, 0xFF, 0xFF},       {0xCF, 0xCF, 0xEF},
        {0xEF, 0xCF, 0xEF},       {u'5', u'5', u'5'},
    };
    for (const CASE& c : cases) {
        const kzwchar source[2] = {c.source, 0};
        kzwchar out[2];
        TextRef_UpperCase(out, source);
        EXPECT_EQ(out[0], c.upper) << int(c.source);
        TextRef_LowerCase(out, source);
        EXPECT_EQ(out[0], c.lower) << int(c.source);
    }
}

TEST(TextReferencePool, AnExhaustedPoolGivesEmptyReferences) {
    std::vector<TEXT_REFERENCE> held;
    const int32_t free_before = TextRef_GetFreeNodeCount();
    for (int32_t i = 0; i < free_before; ++i) {
        TEXT_REFERENCE text = 0;
        TextRef_FromString(&text, u"x", 1);
        ASSERT_NE(text, 0u);
        held.push_back(text);
    }
    TEXT_REFERENCE none = 1234;
    TextRef_FromString(&none, u"x", 1);
    EXPECT_EQ(none, 0u);
    for (TEXT_REFERENCE& text : held) GameText_ReleaseTreeRef(&text);
    EXPECT_EQ(TextRef_GetFreeNodeCount(), free_before);
}

TEST(TextReferencePool, ASaturatedCountKeepsTheNodeInsteadOfWrapping) {
    const int32_t free_before = TextRef_GetFreeNodeCount();
    const int32_t saturated_before = TextRef_GetSaturatedCount();
    TEXT_REFERENCE source = 0;
    TextRef_FromString(&source, u"shared", -1);
    std::vector<TEXT_REFERENCE> copies(300, 0);
    for (TEXT_REFERENCE& copy : copies) TextRef_Copy(&copy, source, false);
    EXPECT_EQ(TextRef_GetSaturatedCount(), saturated_before + 1);
    for (TEXT_REFERENCE& copy : copies) GameText_ReleaseTreeRef(&copy);
    // Still whole for the source; the node is never handed out again.
    kzwchar out[16];
    KZSTRINGBUFFER buffer(out, 16, 0);
    TextRef_Render(source, &buffer);
    EXPECT_EQ(std::u16string(out, buffer.GetLength()), u"shared");
    GameText_ReleaseTreeRef(&source);
    EXPECT_EQ(TextRef_GetFreeNodeCount(), free_before - 1);
}

}  // namespace
