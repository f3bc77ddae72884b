#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/scene/kzprepareddraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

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

#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffectbinding_testing.h"
#include "kzlibrary/effect/kzeffectdraw.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylist_commands.h"
#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"

namespace {

constexpr const char* kThreePasses = R"("fx": {
    "Parameter": {"Diffuse": {"Offset": 0}},
    "Technique": {"Draw": {"Pass": {"P0": {}, "P1": {}, "P2": {}}}}})";

// What a batch recorded: each effect command as the number of its pass, each
// draw as -1.
using Trace = std::vector<int32_t>;
constexpr int32_t kDrawn = -1;

class ImmediateBatch : public kzeffect_testing::EffectBindingFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(Create(kThreePasses), 1);
        DrawPrim_Init();
        list_ = KZDisplayListPool_Acquire(1, 0.0f);
        ASSERT_NE(list_, nullptr);
        binding_ = Bind();
        // Pass p answers to list pass bit p, so the list picks the passes.
        for (int32_t p = 0; p < effect_.pass_count; ++p)
            reinterpret_cast<KZEFFECT_PASS_DATA*>(binding_->data + effect_.passes[p].state_offset)->pass_mask = 1 << p;
        KZEffectBinding_RebuildActivePasses(binding_);
        list_->pass_bits = 0b001;
    }
    void TearDown() override {
        DrawPrim_End(0);
        if (list_) KZDisplayListPool_Submit(list_, 0);
    }
    Trace TraceSince(const uint8_t* mark) {
        Trace trace;
        for (const kztest::RecordedCommand& c : kztest::CommandsSince(list_, mark)) {
            if (c.opcode == KZDL_OP_DRAW || c.opcode == KZDL_OP_DRAW_INDEXED) trace.push_back(kDrawn);
            if (c.opcode != KZDL_OP_EFFECT_PASS) continue;
            EXPECT_EQ(KZDisplayList_GetPointer<KZEFFECT_BINDING>(c.bytes, 8), binding_);
            trace.push_back(static_cast<int32_t>(KZDisplayList_GetPointer<const KZEFFECT_PASS>(c.bytes, 16) -
                                                 effect_.passes));
        }
        return trace;
    }
    size_t DrawsSince(const uint8_t* mark) {
        const Trace trace = TraceSince(mark);
        return static_cast<size_t>(std::count(trace.begin(), trace.end(), kDrawn));
    }
    void Fill(uint8_t* memory, uint32_t count) {
        ASSERT_NE(memory, nullptr);
        std::memset(memory, 0, count * 24u);
    }
    uint8_t* Begin(KZEFFECT_BINDING* binding) {
        return DrawPrim_Begin(kTriangleList, DrawPrim_GetColouredTexturedDeclaration(), binding, nullptr);
    }

    static constexpr int32_t kTriangleList = 4;
    kztest::ScopedPool pool_{1, 1, 256 * 1024};
    KZDISPLAYLIST* list_ = nullptr;
    KZEFFECT_BINDING* binding_ = nullptr;
};

TEST_F(ImmediateBatch, OnePassIsRecordedBeforeTheVerticesThatGoStraightIntoTheList) {
    const uint8_t* mark = list_->cursor;
    const uint64_t bytes = DrawPrim_GetBytesDrawn();
    uint8_t* memory = Begin(binding_);
    EXPECT_EQ(TraceSince(mark), (Trace{0})) << "the one pass is recorded before the vertices";
    EXPECT_GT(memory, list_->buffer_start);
    EXPECT_LT(memory, list_->top);
    Fill(memory, 3);
    EXPECT_GE(DrawPrim_End(3), 0u);
    EXPECT_EQ(TraceSince(mark), (Trace{0, kDrawn}));
    EXPECT_EQ(DrawPrim_GetBytesDrawn(), bytes + 72);
}

TEST_F(ImmediateBatch, EverySelectedPassRecordsItsEffectAndDrawsTheSameVertices) {
    struct Case {
        int32_t pass_bits;
        Trace expected;
    };
    const Case cases[] = {
        {0b111, {0, kDrawn, 1, kDrawn, 2, kDrawn}},
        {0b101, {0, kDrawn, 2, kDrawn}},
        {0b110, {1, kDrawn, 2, kDrawn}},
    };
    for (const Case& c : cases) {
        list_->pass_bits = c.pass_bits;
        const uint8_t* mark = list_->cursor;
        uint8_t* memory = Begin(binding_);
        Fill(memory, 3);
        EXPECT_TRUE(TraceSince(mark).empty()) << "passes run when the batch ends; bits " << c.pass_bits;
        DrawPrim_End(3);
        EXPECT_EQ(TraceSince(mark), c.expected) << "bits " << c.pass_bits;
    }
}

TEST_F(ImmediateBatch, AMultiPassBatchWithoutVerticesDrawsNothing) {
    list_->pass_bits = 0b011;
    const uint8_t* mark = list_->cursor;
    ASSERT_NE(Begin(binding_), nullptr);
    DrawPrim_End(0);
    EXPECT_TRUE(TraceSince(mark).empty());
}

TEST_F(ImmediateBatch, MaskedOutEffectsHandOutMemoryAndDrawNothing) {
    struct Case {
        const char* name;
        int32_t list_technique_mask, binding_technique_mask, list_pass_bits, list_technique_bits;
    };
    const Case cases[] = {
        {"the list's and the binding's technique masks share no bit", 0b01, 0b10, -1, -1},
        {"no pass answers the list's pass bits", -1, -1, 0b1000, -1},
        {"no technique answers the list's technique bits", -1, -1, -1, 0},
        {"a material that draws in no pass", -1, 0, -1, -1},
    };
    for (const Case& c : cases) {
        list_->technique_mask = c.list_technique_mask;
        binding_->technique_mask = c.binding_technique_mask;
        list_->pass_bits = c.list_pass_bits;
        list_->technique_bits = c.list_technique_bits;
        const uint8_t* mark = list_->cursor;
        uint8_t* memory = Begin(binding_);
        ASSERT_NE(memory, nullptr) << c.name;
        EXPECT_GT(memory, list_->buffer_start) << c.name;
        Fill(memory, 3);
        DrawPrim_End(3);
        EXPECT_TRUE(TraceSince(mark).empty()) << c.name;
    }
}

TEST_F(ImmediateBatch, PassCountFollowsTheListsMasks) {
    EXPECT_EQ(KZEffectBinding_CountPasses(binding_, list_), 1);
    list_->pass_bits = -1;
    EXPECT_EQ(KZEffectBinding_CountPasses(binding_, list_), 3);
    EXPECT_EQ(KZEffectBinding_CountPasses(nullptr, list_), 0);
    EXPECT_EQ(KZEffectBinding_CountPasses(binding_, nullptr), 0);
    EXPECT_FALSE(KZEffectBinding_ApplyPass(binding_, list_, 3)) << "only three passes";
    EXPECT_FALSE(KZEffectBinding_ApplyPass(binding_, list_, -1));
}

TEST_F(ImmediateBatch, RestartWithoutVerticesKeepsTheBatchAndEndWithoutOneAnswersZero) {
    uint8_t* memory = Begin(nullptr);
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

TEST_F(ImmediateBatch, RestartKeepsTheEffectOfTheBatch) {
    list_->pass_bits = 0b101;
    const uint8_t* mark = list_->cursor;
    Fill(Begin(binding_), 3);
    Fill(DrawPrim_Restart(3, kTriangleList), 3);
    DrawPrim_End(3);
    EXPECT_EQ(TraceSince(mark), (Trace{0, kDrawn, 2, kDrawn, 0, kDrawn, 2, kDrawn}));
}

TEST_F(ImmediateBatch, PreparedIndexedDrawsRunThroughEveryPass) {
    list_->pass_bits = 0b011;
    uint8_t vertices[4 * 24] = {};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    const uint8_t* mark = list_->cursor;
    DrawPrim_DrawIndexed16(kTriangleList, DrawPrim_GetColouredTexturedDeclaration(), binding_, nullptr, vertices, 4, 0,
                           indices, 6, 0);
    EXPECT_EQ(TraceSince(mark), (Trace{0, kDrawn, 1, kDrawn}));
    const uint8_t* after = list_->cursor;
    DrawPrim_Draw(kTriangleList, DrawPrim_GetColouredTexturedDeclaration(), binding_, nullptr, vertices, 4, 0, indices,
                  6, 0, 12);
    EXPECT_EQ(DrawsSince(after), 0u) << "12-bit indices draw nothing";
}

TEST_F(ImmediateBatch, APreparedDrawRunsOncePerDrawingPass) {
    list_->pass_bits = 0b101;
    KZPREPARED_DRAW indexed;
    indexed.kind = kTriangleList;
    indexed.vertex_count = 4;
    indexed.index_count = 6;
    const uint8_t* mark = list_->cursor;
    DrawPrim_DrawPrepared(&indexed, binding_);
    EXPECT_EQ(TraceSince(mark), (Trace{0, kDrawn, 2, kDrawn}));
    KZPREPARED_DRAW plain = indexed;
    plain.index_count = 0;
    mark = list_->cursor;
    DrawPrim_DrawPrepared(&plain, nullptr);
    EXPECT_EQ(DrawsSince(mark), 1u) << "without an effect: once, with the list's state";
}

TEST_F(ImmediateBatch, ABatchBegunAgainWhileOpenDrawsItsOldCountAndKeepsTheNewOne) {
    PRIM_BATCH batch;
    batch.effect = binding_;
    const uint64_t bytes = DrawPrim_GetBytesDrawn();
    const uint8_t* mark = list_->cursor;
    Fill(batch.Begin(kTriangleList, 3), 3);
    EXPECT_EQ(batch.flags, PRIM_BATCH::OPEN);
    EXPECT_EQ(batch.declaration, DrawPrim_GetColouredTexturedDeclaration());
    Fill(batch.Begin(kTriangleList, 6), 6);
    EXPECT_EQ(DrawsSince(mark), 1u) << "the first batch was drawn when the second began";
    EXPECT_EQ(DrawPrim_GetBytesDrawn(), bytes + 3 * 24);
    EXPECT_EQ(batch.count, 6u);
    batch.End();
    EXPECT_EQ(DrawsSince(mark), 2u);
    EXPECT_EQ(DrawPrim_GetBytesDrawn(), bytes + 9 * 24);
    EXPECT_EQ(batch.flags, PRIM_BATCH::ENDED_FLAGS);
    EXPECT_EQ(batch.memory, nullptr);
}

TEST_F(ImmediateBatch, EndingAClosedBatchOnlyMarksIt) {
    PRIM_BATCH batch;
    batch.flags = 0x10;
    const uint8_t* mark = list_->cursor;
    batch.End();
    EXPECT_EQ(batch.flags, 0x10u | 0x1u | 0x4u);
    EXPECT_EQ(batch.flags & PRIM_BATCH::OPEN, 0u);
    EXPECT_EQ(list_->cursor, mark) << "nothing recorded";
}

TEST_F(ImmediateBatch, SetAttributeWritesOnlyThatElementOfTheNamedVertices) {
    PRIM_BATCH batch;
    uint8_t* memory = batch.Begin(kTriangleList, 4);
    ASSERT_NE(memory, nullptr);
    std::memset(memory, 0xAA, 4 * 24);
    // Two floats of padding per vertex in the source: its stride is 6 floats.
    const float colours[3 * 6] = {1, 0, 0, 1, 9, 9, 0, 1, 0, 0.5f, 9, 9, 0, 0, 1, 0, 9, 9};
    batch.SetAttribute(0, KZStringCrcConst("COLOR"), colours, 3, 6);
    const uint8_t expected[3][4] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}};
    for (uint32_t v = 0; v < 4; ++v) {
        for (uint32_t byte = 0; byte < 24; ++byte) {
            const bool colour = v < 3 && byte >= 12 && byte < 16;
            const uint8_t want = colour ? expected[v][byte - 12] : 0xAA;
            ASSERT_EQ(memory[v * 24 + byte], want) << "vertex " << v << " byte " << byte;
        }
    }
    const float position[3] = {1.5f, 2.5f, 3.5f};
    batch.SetAttribute(3, KZStringCrcConst("POSITION"), position, 1, 3);
    float written[3];
    std::memcpy(written, memory + 3 * 24, sizeof written);
    EXPECT_EQ(written[1], 2.5f);
    batch.End();
}

}  // namespace
