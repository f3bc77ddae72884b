#include "kzlibrary/graphics/kzvertexstream.h"

#include <gtest/gtest.h>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

TEST(VertexDeclaration, OffsetsFollowAlignmentAndTheStrideCoversTheLargest) {
    uint8_t elements[4][KZVERTEXELEMENT_SIZE];
    KZVertexElement_Init(elements[0], KZStringCrcConst("POSITION0"), 1, 0, 3, 32);  // 12 bytes
    KZVertexElement_Init(elements[1], KZStringCrcConst("COLOR0"), 1, 0, 4, 8);      // 4 bytes
    KZVertexElement_Init(elements[2], KZStringCrcConst("TEXCOORD0"), 1, 0, 2, 32);  // 8 bytes
    KZVertexElement_Init(elements[3], KZStringCrcConst("TEXCOORD1"), 2, 1, 1, 16);  // second stream
    KZVERTEXDECLARATION declaration;
    KZVertexDeclaration_Init(&declaration, &elements[0][0], 4, 1);
    EXPECT_EQ(KZVertexElement_GetOffset(elements[0]), 0u);
    EXPECT_EQ(KZVertexElement_GetOffset(elements[1]), 12u);
    EXPECT_EQ(KZVertexElement_GetOffset(elements[2]), 16u);
    EXPECT_EQ(KZVertexElement_GetOffset(elements[3]), 0u);
    EXPECT_EQ(declaration.stride, 24u);
    EXPECT_EQ(declaration.stream_count, 2u);
    EXPECT_EQ(KZVertexElement_GetAlignment(elements[1]), 1u);
    EXPECT_EQ(KZVertexElement_GetAlignment(elements[3]), 2u);
}

TEST(VertexDeclaration, TheHashCoversKindOneElementsAndTheirCount) {
    uint8_t elements[2][KZVERTEXELEMENT_SIZE];
    KZVertexElement_Init(elements[0], KZStringCrcConst("POSITION0"), 1, 0, 3, 32);
    KZVertexElement_Init(elements[1], KZStringCrcConst("NORMAL0"), 2, 0, 3, 32);
    KZVERTEXDECLARATION declaration;
    KZVertexDeclaration_Init(&declaration, &elements[0][0], 2, 1);
    const uint32_t one = 1;
    const uint32_t expected = KZCrc32_Continue(KZCrc32_Continue(0, elements[0], 16), &one, 4);
    EXPECT_EQ(declaration.hash, expected);
    KZVertexElement_Init(elements[1], KZStringCrcConst("NORMAL0"), 1, 0, 3, 32);
    EXPECT_NE(KZVertexDeclaration_Hash(&declaration), expected);
}

TEST(VertexStreamSet, PerInstanceStreamsAreSizedByTheInstanceCount) {
    uint8_t elements[2][KZVERTEXELEMENT_SIZE];
    KZVertexElement_Init(elements[0], KZStringCrcConst("POSITION0"), 1, 0, 3, 32);
    KZVertexElement_Init(elements[1], KZStringCrcConst("TEXCOORD4"), 1, 1, 4, 32);
    KZVERTEXDECLARATION declaration;
    KZVertexDeclaration_Init(&declaration, &elements[0][0], 2, 1);
    KZVERTEXSTREAMSET set;
    ASSERT_TRUE(KZVertexStreamSet_Init(&set, &declaration, nullptr));
    ASSERT_EQ(set.stream_count, 2u);
    EXPECT_EQ(set.streams[0].stride, 12u);
    EXPECT_EQ(set.streams[1].stride, 16u);
    EXPECT_TRUE(set.streams[0].flags & KZVERTEXSTREAM_OWNS_MEMORY);
    set.streams[1].flags |= KZVERTEXSTREAM_PER_INSTANCE;
    ASSERT_TRUE(KZVertexStreamSet_Allocate(&set, 100, 3, nullptr, nullptr));
    EXPECT_EQ(set.streams[0].size, 1200u);
    EXPECT_EQ(set.streams[1].size, 48u);
    ASSERT_NE(set.streams[1].data, nullptr);
    EXPECT_EQ(set.streams[1].data[47], 0);  // zero-filled
    KZVertexStreamSet_Release(&set);
    EXPECT_EQ(set.streams, nullptr);
}

}  // namespace
