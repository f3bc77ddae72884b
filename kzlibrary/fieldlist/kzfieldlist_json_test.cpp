#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kzlibrary/fieldlist/kzfieldlist.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

KZRESULT Parse(KZFIELDLIST* list, const std::string& text, KZFIELDLIST* names = nullptr) {
    return list->ParseJsonObject(text.data(), text.size(), names);
}

TEST(KzFieldListJson, ValuesBecomeItemsOfTheirKinds) {
    KZFIELDLIST list;
    KZFIELDLIST names;
    ASSERT_EQ(Parse(&list,
                    R"({ "count": 42, "delta": -7, "ratio": 0.5, "on": true, "off": false, "nothing": null,
                         "name": "a\"b\\c\u00e9\ud83d\ude00", "list": [1, 2, 3], "child": { "x": 1 },
                         "huge": 18446744073709551615 })",
                    &names),
              KZRESULT_SUCCESS);
    EXPECT_EQ(list.GetInt64(KZStringCrcConst("count")), 42u);
    EXPECT_EQ(list.GetS64(KZStringCrcConst("delta")), -7);
    EXPECT_EQ(list.GetFloat(KZStringCrcConst("ratio")), 0.5f);
    EXPECT_EQ(list.GetBool(KZStringCrcConst("on")), 1);
    EXPECT_EQ(list.GetBool(KZStringCrcConst("off")), 0);
    EXPECT_EQ(list.HasItem(KZStringCrcConst("nothing")), 0);
    EXPECT_STREQ(list.GetString(KZStringCrcConst("name")), "a\"b\\c\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(list.HasItem(KZStringCrcConst("list")), 3);
    EXPECT_EQ(list.GetInt64(KZStringCrcConst("list"), 2), 3u);
    ASSERT_NE(list.GetFieldList(KZStringCrcConst("child")), nullptr);
    EXPECT_EQ(list.GetFieldList(KZStringCrcConst("child"))->GetInt64(KZStringCrcConst("x")), 1u);
    EXPECT_EQ(list.GetInt64(KZStringCrcConst("huge")), 18446744073709551615ull);
    EXPECT_STREQ(names.GetString(KZStringCrcConst("ratio")), "ratio");
    EXPECT_STREQ(names.GetString(KZStringCrcConst("x")), "x");
}

TEST(KzFieldListJson, MalformedTextChangesNothing) {
    const char* const bad[] = {
        "",
        "[1]",
        "{",
        R"({"a": 1,})",
        R"({"a" 1})",
        R"({"a": tru})",
        R"({"a": "unterminated})",
        R"({"a": "bad \q escape"})",
        "{\"a\": \"raw\ncontrol\"}",
        R"({"a": [[1]]})",
        R"({"a": "\u0000"})",
        R"({"a": 1} trailing)",
        R"({"a": -})",
    };
    for (const char* text : bad) {
        KZFIELDLIST list;
        KZRESULT result;
        list.SetU8(&result, KZStringCrcConst("kept"), 1);
        EXPECT_EQ(Parse(&list, text), KZRESULT_INVALID_PACKET) << text;
        EXPECT_EQ(list.GetCount(), 1) << text;
    }
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "{\"a\":";
    deep += "1";
    for (int i = 0; i < 100; ++i) deep += "}";
    KZFIELDLIST list;
    EXPECT_EQ(Parse(&list, deep), KZRESULT_INVALID_PACKET);
}

TEST(KzFieldListJson, TheSerializedTextFormReadsBack) {
    KZFIELDLIST list;
    KZRESULT result;
    list.SetU32(&result, KZStringCrcConst("A"), 1);
    list.SetU32(&result, KZStringCrcConst("A"), 2, 1);
    list.SetString(&result, KZStringCrcConst("B"), "quote \" and \\ and\nline");
    list.SetBool(&result, KZStringCrcConst("C"), 1);
    list.AddList(KZStringCrcConst("D"))->SetS32(&result, KZStringCrcConst("E"), -5);
    void* text = nullptr;
    uint64_t size = 0;
    ASSERT_EQ(*list.Serialize(&result, KZFIELDLIST_FORMAT_JSON, &text, &size, nullptr), KZRESULT_SUCCESS);
    KZFIELDLIST back;
    ASSERT_EQ(*back.Deserialize(&result, KZFIELDLIST_FORMAT_JSON, text, size), KZRESULT_SUCCESS)
        << std::string(static_cast<const char*>(text), size);
    KZHeap_Free(text);
    // Unknown names travel as their hashes and come back as the same hashes.
    EXPECT_EQ(back.GetInt64(KZStringCrcConst("A"), 1), 2u);
    EXPECT_STREQ(back.GetString(KZStringCrcConst("B")), "quote \" and \\ and\nline");
    EXPECT_EQ(back.GetBool(KZStringCrcConst("C")), 1);
    ASSERT_NE(back.GetFieldList(KZStringCrcConst("D")), nullptr);
    EXPECT_EQ(back.GetFieldList(KZStringCrcConst("D"))->GetS64(KZStringCrcConst("E")), -5);
}

}  // namespace
