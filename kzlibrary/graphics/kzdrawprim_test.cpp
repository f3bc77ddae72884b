#include "kzlibrary/graphics/kzdrawprim.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/graphics/kzvertexstream.h"

namespace {

bool HasIntegerChannel(uint32_t format) {
    for (uint8_t kind : KZFormat_GetInfo(format)->channel_types)
        if (kind == 4 || kind == 5) return true;
    return false;
}

// The first format that is not a depth format and reads as integers.
int32_t IntegerFormat() {
    for (uint32_t format = 0; format < KZFORMAT_COUNT; ++format) {
        if (format == 20 || format == 45 || format == 118) continue;
        if (HasIntegerChannel(format)) return static_cast<int32_t>(format);
    }
    return -1;
}

// A texture record shaped by hand: only the fields the choice reads.
struct Shape {
    int32_t format;
    uint32_t kind;
    uint32_t samples;
    uint8_t array_size;
};

class PrimitiveEffects : public ::testing::Test {
protected:
    PRIM_MATERIAL Material(const Shape& shape, uint32_t flags = 0) {
        texture.format = shape.format;
        texture.state = (shape.kind << KZTEXTURE_STATE_KIND_SHIFT) | ((shape.samples - 1) << KZTEXTURE_STATE_SAMPLES_SHIFT);
        texture.array_size = shape.array_size;
        texture.sample_quality = 0;
        PRIM_MATERIAL material{};
        material.texture = &texture;
        material.flags = flags;
        return material;
    }
    KZTEXTURE texture;
};

TEST_F(PrimitiveEffects, TheTextureDecidesWhichBuiltInEffectDraws) {
    const int32_t integer = IntegerFormat();
    ASSERT_GE(integer, 0);
    struct Case {
        Shape shape;
        uint32_t flags;
        int vertex_colours;
        uint32_t expected;
    };
    const Case cases[] = {
        {{integer, KZTEXTURE_KIND_2D, 1, 1}, 0, 0, 3},
        {{integer, KZTEXTURE_KIND_2D_MS, 2, 1}, 0, 0, 11},
        {{integer, KZTEXTURE_KIND_2D_MS, 4, 1}, 0, 0, 10},
        {{integer, KZTEXTURE_KIND_2D_MS, 8, 1}, 0, 0, 14},
        {{28, KZTEXTURE_KIND_2D_MS, 2, 1}, 0, 0, 7},
        {{28, KZTEXTURE_KIND_2D_MS, 4, 1}, 0, 0, 13},
        {{28, KZTEXTURE_KIND_2D_MS, 8, 1}, 0, 0, 2},
        {{28, KZTEXTURE_KIND_2D_ARRAY, 1, 4}, 0, 0, 1},
        {{28, KZTEXTURE_KIND_CUBE, 1, 1}, PRIM_MATERIAL_PREFER_PLAIN, 0, 1},
        {{28, KZTEXTURE_KIND_CUBE, 1, 1}, 0, 0, 12},
        {{28, KZTEXTURE_KIND_2D, 1, 1}, 0, 1, 5},
        {{28, KZTEXTURE_KIND_2D, 1, 1}, PRIM_MATERIAL_PREFER_PLAIN, 0, 8},
        {{28, KZTEXTURE_KIND_2D, 1, 2}, 0, 0, 6},
        {{28, KZTEXTURE_KIND_2D, 1, 1}, 0, 0, 8},
        {{integer, KZTEXTURE_KIND_CUBE, 1, 1}, 0, 0, 12},  // integer cubes take the plain path
    };
    for (const Case& c : cases) {
        const PRIM_MATERIAL material = Material(c.shape, c.flags);
        EXPECT_EQ(material.ChooseEffect(c.vertex_colours), c.expected)
            << c.shape.format << " kind " << c.shape.kind << " samples " << c.shape.samples;
    }
    PRIM_MATERIAL untextured{};
    EXPECT_EQ(untextured.ChooseEffect(1), 8u);
}

TEST_F(PrimitiveEffects, AColourMatrixPicksItsOwnVariants) {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float zero_first_row[16] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float offset[4] = {0.1f, 0, 0, 0};
    EXPECT_EQ(Material({28, KZTEXTURE_KIND_2D, 1, 1}).ChooseEffectWithColorMatrix(nullptr, nullptr), 0u);
    EXPECT_EQ(Material({28, KZTEXTURE_KIND_2D, 1, 1}).ChooseEffectWithColorMatrix(identity, nullptr), 0u);
    EXPECT_EQ(Material({28, KZTEXTURE_KIND_CUBE, 1, 1}).ChooseEffectWithColorMatrix(nullptr, offset), 15u);
    EXPECT_EQ(Material({28, KZTEXTURE_KIND_2D, 1, 3}).ChooseEffectWithColorMatrix(identity, offset), 10u);
    EXPECT_EQ(Material({28, KZTEXTURE_KIND_2D, 1, 3}, PRIM_MATERIAL_PREFER_PLAIN).ChooseEffectWithColorMatrix(identity, offset), 0u);
    // A depth format whose stencil would read as integers: by its first matrix row.
    const PRIM_MATERIAL depth = Material({20, KZTEXTURE_KIND_2D, 1, 1});
    ASSERT_TRUE(HasIntegerChannel(20));
    EXPECT_EQ(depth.ChooseEffectWithColorMatrix(zero_first_row, nullptr), 3u);
    EXPECT_EQ(depth.ChooseEffectWithColorMatrix(identity, nullptr), 4u);
    EXPECT_EQ(depth.ChooseEffect(0), 8u);  // without a matrix depth formats take the plain path
}

TEST(DrawPrim, DeclarationsHaveTheirStrides) {
    DrawPrim_Init();
    DrawPrim_Init();  // once only
    EXPECT_EQ(DrawPrim_GetColouredTexturedDeclaration()->stride, 24u);
    EXPECT_EQ(DrawPrim_GetLitTexturedDeclaration()->stride, 32u);
    const uint8_t* colour = DrawPrim_GetColouredTexturedDeclaration()->elements + KZVERTEXELEMENT_SIZE;
    EXPECT_EQ(KZVertexElement_GetOffset(colour), 12u);
    const uint8_t* texcoord = DrawPrim_GetLitTexturedDeclaration()->elements + 2 * KZVERTEXELEMENT_SIZE;
    EXPECT_EQ(KZVertexElement_GetOffset(texcoord), 24u);
}

TEST(DrawPrim, BlendingIsOffOnlyForOneZeroAdd) {
    PRIM_MATERIAL material{};
    material.source_blend = 1;
    material.destination_blend = 2;
    material.blend_operation = 1;
    EXPECT_FALSE(material.Blends());
    material.destination_blend = 6;
    EXPECT_TRUE(material.Blends());
}

TEST(AttributeList, FindsTheFirstEntryOfAName) {
    alignas(8) uint8_t list[8 + 3 * 48] = {};
    const uint32_t count = 3;
    std::memcpy(list, &count, 4);
    const string_crc names[3] = {KZStringCrcConst("A"), KZStringCrcConst("B"), KZStringCrcConst("B")};
    for (int i = 0; i < 3; ++i) std::memcpy(list + 8 + 48 * i + 28, &names[i], 4);
    EXPECT_EQ(AttributeList_Find(list, KZStringCrcConst("B")), list + 8 + 48 + 8);
    EXPECT_EQ(AttributeList_Find(list, KZStringCrcConst("C")), nullptr);
    EXPECT_EQ(AttributeList_Find(nullptr, KZStringCrcConst("A")), nullptr);
}

}  // namespace

// ---------------------------------------------------------------- immediate batches

#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"

namespace {

struct PassLog {
    int32_t passes = 1;
    std::vector<int32_t> applied;
};

int32_t CountLoggedPasses(void* binding, KZDISPLAYLIST_COMMON*) { return static_cast<PassLog*>(binding)->passes; }
void ApplyLoggedPass(void* binding, KZDISPLAYLIST_COMMON*, int32_t pass) {
    static_cast<PassLog*>(binding)->applied.push_back(pass);
}

class ImmediateBatch : public ::testing::Test {
protected:
    void SetUp() override {
        DrawPrim_Init();
        list_ = KZDisplayListPool_Acquire(1, 0.0f);
        ASSERT_NE(list_, nullptr);
        effect_ = {&log_, &CountLoggedPasses, &ApplyLoggedPass};
    }
    void TearDown() override {
        DrawPrim_End(0);
        if (list_) KZDisplayListPool_Submit(list_, 0);
    }
    // Draw-like commands written since the mark.
    size_t DrawsSince(const uint8_t* mark) {
        size_t draws = 0;
        for (const kztest::RecordedCommand& c : kztest::ReadCommands(list_))
            if (c.bytes >= mark && (c.opcode == KZDL_OP_DRAW || c.opcode == KZDL_OP_DRAW_INDEXED)) ++draws;
        return draws;
    }
    void Fill(uint8_t* memory, uint32_t count) {
        ASSERT_NE(memory, nullptr);
        std::memset(memory, 0, count * 24u);
    }

    kztest::ScopedPool pool_;
    KZDISPLAYLIST* list_ = nullptr;
    PassLog log_;
    DRAWPRIM_EFFECT effect_{};
};

constexpr int32_t kTriangleList = 4;

TEST_F(ImmediateBatch, OnePassWritesVerticesStraightIntoTheList) {
    const uint8_t* mark = list_->cursor;
    const uint64_t bytes = DrawPrim_GetBytesDrawn();
    uint8_t* memory = DrawPrim_Begin(kTriangleList, DrawPrim_GetColouredTexturedDeclaration(), &effect_, nullptr);
    EXPECT_EQ(log_.applied, (std::vector<int32_t>{0})) << "the one pass is applied before the vertices";
    EXPECT_GT(memory, list_->buffer_start);
    EXPECT_LT(memory, list_->top);
    Fill(memory, 3);
    DrawPrim_End(3);
    EXPECT_EQ(DrawsSince(mark), 1u);
    EXPECT_EQ(DrawPrim_GetBytesDrawn(), bytes + 72);
}

TEST_F(ImmediateBatch, EveryPassDrawsTheSameVertices) {
    log_.passes = 3;
    const uint8_t* mark = list_->cursor;
    Fill(DrawPrim_Begin(kTriangleList, DrawPrim_GetColouredTexturedDeclaration(), &effect_, nullptr), 3);
    EXPECT_TRUE(log_.applied.empty()) << "passes are applied when the batch ends";
    DrawPrim_End(3);
    EXPECT_EQ(log_.applied, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(DrawsSince(mark), 3u);
}

TEST_F(ImmediateBatch, MaskedOutPassesHandOutMemoryAndDrawNothing) {
    log_.passes = 0;
    const uint8_t* mark = list_->cursor;
    uint8_t* memory = DrawPrim_Begin(kTriangleList, DrawPrim_GetColouredTexturedDeclaration(), &effect_, nullptr);
    Fill(memory, 3);
    DrawPrim_End(3);
    EXPECT_EQ(DrawsSince(mark), 0u);
    EXPECT_TRUE(log_.applied.empty());
}

TEST_F(ImmediateBatch, RestartWithoutVerticesKeepsTheBatchAndEndWithoutOneAnswersZero) {
    uint8_t* memory = DrawPrim_Begin(kTriangleList, DrawPrim_GetColouredTexturedDeclaration(), nullptr, nullptr);
    EXPECT_EQ(DrawPrim_Restart(0, kTriangleList), memory);
    Fill(memory, 3);
    const uint8_t* mark = list_->cursor;
    uint8_t* next = DrawPrim_Restart(3, kTriangleList);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, memory);
    EXPECT_EQ(DrawsSince(mark), 1u);
    DrawPrim_End(0);
    EXPECT_EQ(DrawPrim_End(3), 0u);
}

TEST_F(ImmediateBatch, PreparedIndexedDrawsRunThroughEveryPass) {
    log_.passes = 2;
    uint8_t vertices[4 * 24] = {};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    const uint8_t* mark = list_->cursor;
    DrawPrim_DrawIndexed16(kTriangleList, DrawPrim_GetColouredTexturedDeclaration(), &effect_, nullptr, vertices, 4, 0,
                           indices, 6, 0);
    EXPECT_EQ(DrawsSince(mark), 2u);
    const uint8_t* after = list_->cursor;
    DrawPrim_Draw(kTriangleList, DrawPrim_GetColouredTexturedDeclaration(), &effect_, nullptr, vertices, 4, 0, indices,
                  6, 0, 12);
    EXPECT_EQ(DrawsSince(after), 0u) << "12-bit indices draw nothing";
}

}  // namespace
