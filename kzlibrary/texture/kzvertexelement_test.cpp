#include "kzlibrary/texture/kzvertexelement.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/texture/kztexelformat.h"

namespace {

constexpr uint32_t kDxgiKind = 1;

KZTEXEL_FORMAT_KEY Element(uint32_t id, const char* semantic, uint8_t index, bool normalized, int count,
                           bool substitute = false, bool packed = false) {
    KZTEXEL_FORMAT_KEY key;
    KZVertexElement_Init(&key, id, KZStringCrcConst(semantic), index, normalized, count, substitute, packed);
    return key;
}

}  // namespace

TEST(VertexSemantic, FindsNamesAndLimits) {
    int limit = -1;
    EXPECT_STREQ(KZVertexSemantic_Find(KZStringCrcConst("TEXCOORD"), &limit), "TEXCOORD");
    EXPECT_EQ(limit, 15);
    EXPECT_STREQ(KZVertexSemantic_Find(KZStringCrcConst("PSIZE"), &limit), "PSIZE");
    EXPECT_EQ(limit, 0);
    // System values answer to their name in capitals too; VFACE to FACE.
    EXPECT_STREQ(KZVertexSemantic_Find(KZStringCrcConst("SV_POSITION"), &limit), "SV_Position");
    EXPECT_EQ(KZStringCrcConst("FACE"), 0x338196D3u);
    EXPECT_STREQ(KZVertexSemantic_Find(0x338196D3u, nullptr), "VFACE");
    limit = 9;
    EXPECT_EQ(KZVertexSemantic_Find(KZStringCrcConst("NOT_A_SEMANTIC"), &limit), nullptr);
    EXPECT_EQ(limit, 0);
}

TEST(VertexElement, ChoosesTheStorageFormatBySemantic) {
    struct CASE {
        uint32_t id;
        const char* semantic;
        uint8_t index;
        bool normalized;
        int count;
        bool substitute;
        uint32_t expected_dxgi;
    } cases[] = {
        {KZVERTEX_DATA_FLOAT32, "NORMAL", 0, false, 3, false, 13},   // R16G16B16A16_SNORM, normalised
        {KZVERTEX_DATA_FLOAT32, "BLENDINDICES", 0, true, 4, false, 30},  // R8G8B8A8_UINT
        {KZVERTEX_DATA_FLOAT32, "COLOR", 0, false, 4, false, 28},    // R8G8B8A8_UNORM
        {KZVERTEX_DATA_FLOAT16, "TEXCOORD", 0, true, 4, false, 34},  // R16G16_FLOAT
        {KZVERTEX_DATA_FLOAT16, "TEXCOORD", 5, true, 4, false, 10},  // R16G16B16A16_FLOAT
        {KZVERTEX_DATA_FLOAT32, "POSITION", 0, true, 4, false, 6},   // R32G32B32_FLOAT
        {KZVERTEX_DATA_FLOAT32, "POSITION", 0, true, 0, false, 6},
        {KZVERTEX_DATA_FLOAT16, "POSITION", 0, true, 4, false, 10},
        {KZVERTEX_DATA_FLOAT16, "PSIZE", 0, true, 0, false, 10},
        {7, "COLOR", 0, true, 3, true, 28},   // three unsigned bytes widen to four
        {7, "COLOR", 0, true, 3, false, 2},   // no exact format: four floats
        {15, "COLOR", 0, false, 4, true, 12},  // R16G16B16A16_UNORM's integer twin
    };
    for (const CASE& c : cases) {
        KZTEXEL_FORMAT_KEY key = Element(c.id, c.semantic, c.index, c.normalized, c.count, c.substitute);
        EXPECT_EQ(key.kind_flags & KZTEXEL_KIND_MASK, kDxgiKind) << c.semantic;
        EXPECT_EQ(key.code, c.expected_dxgi) << c.semantic << " id " << c.id << " index " << int(c.index);
        EXPECT_EQ(key.kind_flags >> KZTEXEL_KEY_SEMANTIC_SHIFT, c.index);
        EXPECT_EQ(key.decode_scale[3], 1.0f);
        EXPECT_EQ(key.encode_scale[0], 1.0f);
        EXPECT_EQ(key.remap_bias[0], 0.0f);
    }
}

TEST(VertexElement, PackedKeepsTheGenericId) {
    KZTEXEL_FORMAT_KEY key = Element(KZVERTEX_DATA_FLOAT32, "NORMAL", 0, false, 3, false, true);
    EXPECT_EQ(key.kind_flags & KZTEXEL_KIND_MASK, uint32_t(KZTEXEL_KIND_PACKED));
    EXPECT_EQ(key.code, 48u);  // normalised by the choice, so no top bit
    key = Element(21, "BLENDINDICES", 2, false, 1, false, true);
    EXPECT_EQ(key.code, 21u | KZTEXEL_PACKED_NOT_NORMALIZED);
}

TEST(VertexElement, NameHashContinuesTheSemanticWithItsIndex) {
    KZTEXEL_FORMAT_KEY key = Element(KZVERTEX_DATA_FLOAT16, "TEXCOORD", 1, true, 2);
    EXPECT_EQ(key.semantic_hash, KZStringCrcConst("TEXCOORD"));
    EXPECT_EQ(key.name_hash, KZString_CrcNarrowContinue(KZStringCrcConst("TEXCOORD"), "1", KZCRC_MAX_TEXT_LENGTH));
    EXPECT_EQ(key.name_hash, KZStringCrcConst("TEXCOORD1"));
    KZTEXEL_FORMAT_KEY twelve = Element(KZVERTEX_DATA_FLOAT16, "TEXCOORD", 12, true, 2);
    EXPECT_EQ(twelve.name_hash, KZStringCrcConst("TEXCOORD12"));
}

TEST(VertexElement, OtherDataKindsPassThroughTheChoice) {
    bool normalized = false;
    EXPECT_EQ(KZVertexElement_ChooseFormat(3, &normalized, KZStringCrcConst("COLOR"), 0, 4), 3u);
    EXPECT_FALSE(normalized);
    EXPECT_EQ(KZVertexElement_ChooseFormat(KZVERTEX_DATA_SIGNED_PACKED, &normalized, KZStringCrcConst("POSITION"), 0, 1), 17u);
    EXPECT_TRUE(normalized);
    EXPECT_EQ(KZVertexElement_ChooseFormat(KZVERTEX_DATA_FLOAT16, &normalized, KZStringCrcConst("TANGENT"), 0, 7), 20u);
}
