#include <gtest/gtest.h>

#include <string>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/fieldlist/kzfieldlist.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzstringbuffer.h"

namespace {

constexpr string_crc kTextName = KZStringCrcConst("NAME");
constexpr string_crc kTextOther = KZStringCrcConst("OTHER");

std::string TextOf(const KZFIELDLIST& list, const KZFIELDLIST_READ_ONLY* names = nullptr,
                   KZFIELDLIST_TEXT_STYLE style = KZFIELDLIST_TEXT_RAW) {
    KZRESIZABLESTRING text;
    list.WriteText(&text, names, style);
    const char* narrow = text.GetNarrowText();
    return narrow ? narrow : "<wide>";
}

// The names list that spells the two test names.
struct NAMES {
    KZFIELDLIST list;
    NAMES() {
        KZRESULT result = 0;
        list.SetString(&result, kTextName, "NAME");
        list.SetString(&result, kTextOther, "OTHER");
    }
};

TEST(KzFieldListText, ItemsAreLinesWithBracketsOnlyForArrays) {
    NAMES names;
    KZFIELDLIST list;
    KZRESULT result = 0;
    list.SetU32(&result, kTextName, 1);
    list.SetU32(&result, kTextName, 2, 1);
    list.SetU32(&result, kTextName, 3, 2);
    list.SetBool(&result, kTextOther, 1);
    // The name hashes order the items: OTHER sorts before NAME.
    ASSERT_LT(kTextOther, kTextName);
    EXPECT_EQ(TextOf(list, &names.list), "{\n\t\"OTHER\" : true,\n\t\"NAME\" : [ 1,2,3 ]\n\n}");
}

TEST(KzFieldListText, EachTypeHasItsForm) {
    struct Case {
        const char* what;
        void (*fill)(KZFIELDLIST*);
        const char* value;
    };
    const Case cases[] = {
        {"u8", [](KZFIELDLIST* l) { KZRESULT r; l->SetU8(&r, kTextName, 200); }, "200"},
        {"s16", [](KZFIELDLIST* l) { KZRESULT r; l->SetS16(&r, kTextName, -2); }, "-2"},
        {"u64", [](KZFIELDLIST* l) { KZRESULT r; l->SetInt64(&r, kTextName, 18446744073709551615ull); },
         "18446744073709551615"},
        {"s64", [](KZFIELDLIST* l) { KZRESULT r; l->SetS64(&r, kTextName, -9223372036854775807ll - 1); },
         "-9223372036854775808"},
        {"u128",
         [](KZFIELDLIST* l) {
             KZRESULT r;
             KZFIELDLIST_VALUE128 v = {};
             v.bytes[8] = 1;  // 2^64
             l->SetU128(&r, kTextName, v);
         },
         "18446744073709551616"},
        {"bool false", [](KZFIELDLIST* l) { KZRESULT r; l->SetBool(&r, kTextName, 0); }, "false"},
        {"crc unknown", [](KZFIELDLIST* l) { KZRESULT r; l->SetInt32(&r, kTextName, 0x0000BEEFu); }, "\"0x0000beef\""},
        {"crc named", [](KZFIELDLIST* l) { KZRESULT r; l->SetInt32(&r, kTextName, kTextOther); }, "\"OTHER\""},
        {"f32", [](KZFIELDLIST* l) { KZRESULT r; l->SetFloat(&r, kTextName, 1.5f); }, "1.500000"},
        {"address", [](KZFIELDLIST* l) { KZRESULT r; l->SetAddress(&r, kTextName, {0xC0A80001u, 80, 7}); },
         "\"192.168.0.1:80:7\""},
        {"string", [](KZFIELDLIST* l) { KZRESULT r; l->SetString(&r, kTextName, "a\"b"); }, "\"a\"b\""},
        {"null string", [](KZFIELDLIST* l) { KZRESULT r; l->SetString(&r, kTextName, nullptr); }, "\"\""},
        {"string16", [](KZFIELDLIST* l) { KZRESULT r; l->SetString16(&r, kTextName, u"wide"); }, "\"wide\""},
        {"null binary", [](KZFIELDLIST* l) { KZRESULT r; l->SetBinary(&r, kTextName, nullptr, 0); }, "[ {null,0} ]"},
        {"empty list", [](KZFIELDLIST* l) { l->AddList(kTextName); }, "null\n"},
        {"vector4", [](KZFIELDLIST* l) { KZRESULT r; l->SetVector4(&r, kTextName, {1.5f, -2.0f, 0.0f, 0.25f}); },
         "[1.500000,-2.000000,0.000000,0.250000]"},
        {"s8 array", [](KZFIELDLIST* l) { KZRESULT r; l->SetS8(&r, kTextName, -1); l->SetS8(&r, kTextName, 127, 1); },
         "[ -1,127 ]"},
    };
    NAMES names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KZFIELDLIST list;
        c.fill(&list);
        EXPECT_EQ(TextOf(list, &names.list), std::string("{\n\t\"NAME\" : ") + c.value + "\n\n}");
    }
}

TEST(KzFieldListText, BinaryShowsItsChecksumAndLength) {
    unsigned char bytes[16];
    for (int i = 0; i < 16; ++i) bytes[i] = static_cast<unsigned char>(i * 17);
    KZFIELDLIST list;
    KZRESULT result = 0;
    list.SetBinary(&result, kTextName, bytes, sizeof bytes);
    char expected[64];
    std::snprintf(expected, sizeof expected, "[ {%08X,16} ]", KZCrc32_Compute(bytes, sizeof bytes));
    EXPECT_EQ(TextOf(list), std::string("{\n\t\"0x") + [] {
                  char hex[9];
                  std::snprintf(hex, sizeof hex, "%08x", kTextName);
                  return std::string(hex);
              }() + "\" : " + expected + "\n\n}");
}

TEST(KzFieldListText, DatesAreQuotedInTheFormattersDateForm) {
    const int64_t time = 212000000000000;  // engine milliseconds
    KZFIELDLIST list;
    KZRESULT result = 0;
    list.SetDateTime(&result, kTextName, time);
    KZRESIZABLESTRING date;
    date.Format(u"{0}", KZFormatArgs(KZArgTime(time)));
    ASSERT_NE(date.GetNarrowText(), nullptr);
    ASSERT_GT(date.GetLength(), 0);
    const std::string text = TextOf(list);
    EXPECT_NE(text.find(std::string(" : \"") + date.GetNarrowText() + "\"\n"), std::string::npos) << text;
}

TEST(KzFieldListText, NestedListsIndentOneLevelDeeper) {
    NAMES names;
    KZFIELDLIST list;
    KZRESULT result = 0;
    KZFIELDLIST* nested = list.AddList(kTextName);
    ASSERT_NE(nested, nullptr);
    nested->SetU8(&result, kTextOther, 5);
    EXPECT_EQ(TextOf(list, &names.list), "{\n\t\"NAME\" : {\n\t\t\"OTHER\" : 5\n\t}\n\n}");
}

TEST(KzFieldListText, JsonStyleEscapesWhatWouldBreakTheStructure) {
    NAMES names;
    KZRESULT result = 0;
    KZFIELDLIST list;
    list.SetString(&result, kTextName, "he said \"hi\"\\\n\x01");
    list.SetString16(&result, kTextOther, u"\"\u00e9\U0001F600");
    // Keys come from the names list, which is outside text too.
    KZFIELDLIST hostile;
    hostile.SetString(&result, kTextName, "N\"AME");
    const std::string json = TextOf(list, &hostile, KZFIELDLIST_TEXT_JSON);
    EXPECT_EQ(json,
              "{\n\t\"0x" + [] {
                  char hex[9];
                  std::snprintf(hex, sizeof hex, "%08x", kTextOther);
                  return std::string(hex);
              }() + "\" : \"\\\"\xC3\xA9\xF0\x9F\x98\x80\",\n\t\"N\\\"AME\" : \"he said \\\"hi\\\"\\\\\\n\\u0001\"\n\n}");
    // Dumps keep texts as they are.
    const std::string dump = TextOf(list, &names.list);
    EXPECT_NE(dump.find("\"he said \"hi\"\\\n\x01\""), std::string::npos) << dump;
}

TEST(KzFieldListText, SerializeChoosesTheFormByItsName) {
    KZFIELDLIST list;
    KZRESULT result = 0;
    list.SetString(&result, kTextName, "x\"y");
    void* buffer = reinterpret_cast<void*>(1);
    uint64_t size = 7;
    EXPECT_EQ(*list.Serialize(&result, KZStringCrcConst("XML"), &buffer, &size, nullptr), KZRESULT_UNSUPPORTED_FORMAT);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0u);

    ASSERT_EQ(*list.Serialize(&result, KZFIELDLIST_FORMAT_JSON, &buffer, &size, nullptr), KZRESULT_SUCCESS);
    const std::string json(static_cast<const char*>(buffer), size);
    EXPECT_NE(json.find("\"x\\\"y\""), std::string::npos) << json;
    KZHeap_Free(buffer);

    ASSERT_EQ(*list.Serialize(&result, KZFIELDLIST_FORMAT_BINARY, &buffer, &size, nullptr), KZRESULT_SUCCESS);
    EXPECT_EQ(size, list.GetWireSize());
    KZFIELDLIST back;
    EXPECT_EQ(*back.Deserialize(&result, KZFIELDLIST_FORMAT_BINARY, buffer, size), KZRESULT_SUCCESS);
    EXPECT_STREQ(back.GetString(kTextName), "x\"y");
    EXPECT_EQ(*back.Deserialize(&result, KZStringCrcConst("XML"), buffer, size), KZRESULT_UNSUPPORTED_FORMAT);
    KZHeap_Free(buffer);
}

}  // namespace
