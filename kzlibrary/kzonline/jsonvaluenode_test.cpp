#include "kzlibrary/kzonline/jsonvaluenode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

SCENE_DESC_NODE Number(string_crc key, double value) {
    SCENE_DESC_NODE node;
    node.key = key;
    node.kind = SCENE_DESC_NODE::NUMBER;
    node.number = value;
    return node;
}

TEST(JsonValueNode, ReadersConvertSaturateAndFallBack) {
    SCENE_DESC_NODE children[6] = {Number(1, 3.75), Number(2, -5), Number(3, 1e300), Number(4, NAN)};
    children[4].key = 5;
    children[4].kind = SCENE_DESC_NODE::TEXT;
    children[4].text = "word";
    children[5].key = 6;
    children[5].kind = SCENE_DESC_NODE::BOOLEAN;
    children[5].boolean = true;
    SCENE_DESC_NODE root;
    root.kind = SCENE_DESC_NODE::OBJECT;
    root.children = children;
    root.child_count = 6;

    EXPECT_EQ(root.FindChildIndex(3), 2);
    EXPECT_EQ(root.FindChildIndex(99), -1);
    EXPECT_EQ(root.GetIntByKey(1, 0), 3);
    EXPECT_EQ(root.GetFloatByKey(1, 0), 3.75f);
    EXPECT_EQ(root.GetUInt32ByKey(2, 7), 0u);          // negative saturates at 0
    EXPECT_EQ(root.GetIntByKey(3, 0), INT32_MAX);       // huge saturates
    EXPECT_EQ(root.GetIntByKey(4, 9), 9);               // not a finite number: the default
    EXPECT_EQ(root.GetIntByKey(5, 9), 9);               // text is not a number
    EXPECT_STREQ(root.GetTextByKey(5, "x"), "word");
    EXPECT_STREQ(root.GetTextByKey(1, "x"), "x");
    EXPECT_TRUE(root.GetBoolByKey(6, false));
    EXPECT_TRUE(root.GetBoolByKey(99, true));
    const float fallback[4] = {1, 2, 3, 4};
    float vector[4];
    root.GetVectorByKey(1, vector, fallback);  // not an array
    EXPECT_EQ(vector[3], 4.0f);
}

TEST(JsonValueNode, VectorsTakeUpToFourNumbers) {
    SCENE_DESC_NODE items[5] = {Number(0, 1), Number(0, 2), Number(0, 3), Number(0, 4), Number(0, 5)};
    SCENE_DESC_NODE array;
    array.key = 7;
    array.kind = SCENE_DESC_NODE::ARRAY;
    array.children = items;
    array.child_count = 2;
    SCENE_DESC_NODE root;
    root.children = &array;
    root.child_count = 1;
    const float fallback[4] = {9, 9, 9, 9};
    float out[4];
    root.GetVectorByKey(7, out, fallback);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 2.0f);
    EXPECT_EQ(out[2], 9.0f);
    array.child_count = 5;
    root.GetVectorByKey(7, out, fallback);
    EXPECT_EQ(out[3], 4.0f);
}

}  // namespace
