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

}  // namespace
