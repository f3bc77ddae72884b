#include "kzlibrary/kzonline/kzjson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

constexpr string_crc H(const char* text) { return KZStringCrcConst(text); }

class Json : public ::testing::Test {
protected:
    Json() { JsonNode_Init(&node_); }
    ~Json() override { node_.Release(0); }
    const char* Parse(const std::string& text, int keep_keys = 1) {
        text_ = text;
        return JSON_VALUE_NODE::Parse(&node_, text_.c_str(), nullptr, keep_keys);
    }
    std::string text_;
    JSON_VALUE_NODE node_;
};

TEST_F(Json, StandardDocument) {
    ASSERT_NE(Parse(R"({"a": 1.5, "b": [1, 2, 3], "c": "t\u00e9xt\n", "d": true, "e": null, "f": {}})"), nullptr);
    EXPECT_EQ(node_.GetType(), JSON_VALUE_NODE::OBJECT);
    EXPECT_EQ(node_.GetChildCount(), 6);
    EXPECT_FLOAT_EQ(node_.GetFloatByKey(H("a"), 0), 1.5f);
    EXPECT_EQ(node_.FindChild(H("b"))->GetChildCount(), 3);
    EXPECT_STREQ(node_.FindChild(H("c"))->text, "t\xC3\xA9xt\n");
    EXPECT_STREQ(node_.FindChild(H("c"))->key, "c");
    EXPECT_TRUE(node_.GetBoolByKey(H("d"), false));
    EXPECT_EQ(node_.FindChild(H("e"))->GetType(), JSON_VALUE_NODE::NONE);
    EXPECT_EQ(node_.FindChild(H("f"))->GetChildCount(), 0);
    EXPECT_EQ(node_.FindChild(H("missing")), nullptr);
}

TEST_F(Json, KeyedMemberWithoutBracesOrCommasIsTheRoot) {
    const char* end = Parse("\"metadata\": {\n \"Mips\": 5\n \"Faces\": 6\n \"Usage\": \"Diffuse\"\n}\n");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(node_.key_hash, H("metadata"));
    EXPECT_EQ(node_.GetIntByKey(H("Mips"), 0), 5);
    EXPECT_EQ(node_.GetIntByKey(H("Faces"), 0), 6);
    string_crc usage = 0;
    EXPECT_EQ(*node_.GetHashByKey(&usage, H("Usage"), 7), H("Diffuse"));
    EXPECT_EQ(*node_.GetHashByKey(&usage, H("Mips"), 7), 7u);
}

TEST_F(Json, ConversionsAndRounding) {
    ASSERT_NE(Parse(R"({"h": 2.5, "n": -2.5, "s": "3.6", "x": "abc", "b": "false", "z": 0, "big": 1e20})"), nullptr);
    EXPECT_EQ(node_.GetIntByKey(H("h"), 0), 3);
    EXPECT_EQ(node_.GetIntByKey(H("n"), 0), -3);
    EXPECT_EQ(node_.GetIntByKey(H("s"), 0), 4);
    EXPECT_EQ(node_.GetIntByKey(H("x"), 9), 9);
    EXPECT_EQ(node_.GetIntByKey(H("big"), 0), INT32_MAX);
    EXPECT_FALSE(node_.GetBoolByKey(H("b"), true));
    EXPECT_FALSE(node_.GetBoolByKey(H("z"), true));
    EXPECT_TRUE(node_.GetBoolByKey(H("x"), true));
}

TEST_F(Json, Vector4FromArraysAndNumbers) {
    const float defaults[4] = {9, 9, 9, 9};
    float out[4];
    ASSERT_NE(Parse("[1, 0.5]"), nullptr);
    node_.GetVector4(out, defaults);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 0.5f);
    EXPECT_EQ(out[2], 9.0f);
    ASSERT_NE(Parse("2"), nullptr);
    node_.GetVector4(out, defaults);
    EXPECT_EQ(out[0], 2.0f);
    EXPECT_EQ(out[1], 9.0f);
}

TEST_F(Json, BadTextFailsAndLeavesAnEmptyNode) {
    for (const char* bad : {"", "{", "{\"a\" 1}", "[1, 2", "\"open", "{\"a\": tru}", "-", "{\"a\": \"\\q\"}",
                            "{\"a\": [\x01]}"}) {
        EXPECT_EQ(Parse(bad), nullptr) << bad;
        EXPECT_EQ(node_.GetType(), JSON_VALUE_NODE::NONE) << bad;
    }
    std::string deep(JSON_VALUE_NODE::MaximumDepth + 5, '[');
    EXPECT_EQ(Parse(deep + std::string(JSON_VALUE_NODE::MaximumDepth + 5, ']')), nullptr);
}

TEST_F(Json, KeysAreDroppedWhenNotKept) {
    ASSERT_NE(Parse(R"({"a": 1})", 0), nullptr);
    EXPECT_EQ(node_.GetChild(0)->key, nullptr);
    EXPECT_EQ(node_.GetChild(0)->key_hash, H("a"));
    EXPECT_EQ(node_.GetChild(1), nullptr);
}

TEST_F(Json, KeyedReadersConvertSaturateAndFallBack) {
    ASSERT_NE(Parse(R"({"f": 3.75, "neg": -5, "huge": 1e300, "nan": -nan, "word": "word", "yes": true,
                        "big": 1e30, "pair": [1, 2], "nested": [[7], "x"]})"),
              nullptr);
    EXPECT_EQ(node_.FindChildIndex(H("huge")), 2);
    EXPECT_EQ(node_.FindChildIndex(H("missing")), -1);
    EXPECT_EQ(node_.GetIntByKey(H("f"), 0), 4);
    EXPECT_EQ(node_.GetFloatByKey(H("f"), 0), 3.75f);
    EXPECT_EQ(node_.GetIntByKey(H("huge"), 0), INT32_MAX);
    EXPECT_EQ(node_.GetIntByKey(H("nan"), 9), 9);   // not a finite number: the default
    EXPECT_EQ(node_.GetIntByKey(H("word"), 9), 9);  // text that is no number
    EXPECT_TRUE(node_.GetBoolByKey(H("yes"), false));
    EXPECT_TRUE(node_.GetBoolByKey(H("missing"), true));

    EXPECT_STREQ(node_.GetStringByKey(H("word"), "x"), "word");
    EXPECT_STREQ(node_.GetStringByKey(H("f"), "x"), "x");
    EXPECT_STREQ(node_.GetStringByKey(H("missing"), "x"), "x");

    EXPECT_EQ(node_.GetUInt64ByKey(H("f"), 7), 3u);  // truncated
    EXPECT_EQ(node_.GetUInt64ByKey(H("neg"), 7), 0u);  // negative saturates at 0
    EXPECT_EQ(node_.GetUInt64ByKey(H("big"), 7), UINT64_MAX);
    EXPECT_EQ(node_.GetUInt64ByKey(H("nan"), 7), 7u);
    EXPECT_EQ(node_.GetUInt64ByKey(H("word"), 7), 7u);
    EXPECT_EQ(node_.GetUInt64ByKey(H("pair"), 7), 0x0000000200000001u);
    EXPECT_EQ(node_.GetUInt64ByKey(H("nested"), 5), 7u);  // a nested array counts as its first element, text as 0
    EXPECT_EQ(node_.GetUInt64ByKey(H("missing"), 7), 7u);
}

TEST_F(Json, VectorsByKeyTakeUpToFourNumbers) {
    ASSERT_NE(Parse(R"({"two": [1, 2], "five": [1, 2, 3, 4, 5], "one": 6, "text": "abc", "obj": {"k": 8}})"),
              nullptr);
    const float fallback[4] = {9, 9, 9, 9};
    float out[4];
    node_.GetVectorByKey(H("two"), out, fallback);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 2.0f);
    EXPECT_EQ(out[2], 9.0f);
    node_.GetVectorByKey(H("five"), out, fallback);
    EXPECT_EQ(out[3], 4.0f);
    node_.GetVectorByKey(H("one"), out, fallback);  // a number fills the first lane only
    EXPECT_EQ(out[0], 6.0f);
    EXPECT_EQ(out[3], 9.0f);
    node_.GetVectorByKey(H("obj"), out, fallback);
    EXPECT_EQ(out[0], 8.0f);
    node_.GetVectorByKey(H("missing"), out, fallback);
    EXPECT_EQ(out[0], 9.0f);
    node_.GetVectorByKey(H("missing"), out, nullptr);  // no default reads as zeros
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[3], 0.0f);
}

}  // namespace
