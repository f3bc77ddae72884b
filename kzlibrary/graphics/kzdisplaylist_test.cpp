#include "kzlibrary/graphics/kzdisplaylist.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/graphics/kzvertexstream.h"

namespace {

using kztest::ReadCommands;
using kztest::RecordedCommand;
using kztest::ScopedPool;

// Stands in for a texture: the recorder reaches textures only through the link.
struct ListFakeTexture {
    uint32_t width;
    uint32_t height;
    int32_t last_stamp = 0;
};
ListFakeTexture* Fake(const KZTEXTURE* texture) { return reinterpret_cast<ListFakeTexture*>(const_cast<KZTEXTURE*>(texture)); }
KZTEXTURE* AsTexture(ListFakeTexture* fake) { return reinterpret_cast<KZTEXTURE*>(fake); }

KZDISPLAYLIST_TEXTURE_LINK MakeLink() {
    KZDISPLAYLIST_TEXTURE_LINK link{};
    link.get_size = [](const KZTEXTURE* t, uint32_t* w, uint32_t* h) {
        *w = Fake(t)->width;
        *h = Fake(t)->height;
    };
    link.note_use = [](KZTEXTURE* t, int32_t stamp) { Fake(t)->last_stamp = stamp; };
    link.constant_buffer = [](KZTEXTURE* t, const void*, int32_t, uint32_t* byte_size, int* upload) -> void* {
        *byte_size = Fake(t)->width;
        *upload = 1;
        return t;  // the fake is its own device buffer
    };
    link.create_constant_buffer = [](uint32_t elements) {
        static ListFakeTexture shared[2] = {{23 * 16, 1}, {2 * 16, 1}};
        return AsTexture(&shared[elements == 2 ? 1 : 0]);
    };
    return link;
}

struct ClearEffectLog {
    std::vector<std::pair<uint32_t, uint32_t>> states;
    float depth = -1.0f;
    int draws = 0;
};
ClearEffectLog g_clear_log;

KZDISPLAYLIST_CLEAR_EFFECT MakeClearEffect() {
    KZDISPLAYLIST_CLEAR_EFFECT effect{};
    effect.set_parameter = [](void*, string_crc name, float value) {
        if (name == KZStringCrcConst("Depth")) g_clear_log.depth = value;
    };
    effect.set_render_state = [](void*, uint32_t state, uint32_t value) {
        g_clear_log.states.emplace_back(state, value);
    };
    // The effect draws a full-screen triangle like any other draw.
    effect.draw = [](void*, KZDISPLAYLIST_COMMON* list) {
        ++g_clear_log.draws;
        list->Draw(4, 3, 0, 1, 0);
    };
    return effect;
}

// Stand-ins for the device buffer handles of the shared index buffers.
constexpr uint32_t kFanBufferHandle = 0x1F1, kQuadBufferHandle = 0x2F2;

class Recording : public ::testing::Test {
protected:
    void SetUp() override {
        KZDisplayList_SetTextureLink(&link);
        KZDisplayList_InitModule();  // the first call makes the shared constant buffers
        KZDisplayList_SetSharedIndexBuffers(kFanBufferHandle, kQuadBufferHandle);
        g_clear_log = {};
        list = KZDisplayListPool_Acquire(1, 0.0f);
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override {
        if (list) KZDisplayListPool_Submit(list, 0);
        KZDisplayList_SetTextureLink(nullptr);
        KZDisplayList_SetClearEffect(nullptr);
        KZDisplayList_SetSharedIndexBuffers(0, 0);
    }
    // The commands written since the mark.
    std::vector<RecordedCommand> CommandsSince(const uint8_t* mark) { return kztest::CommandsSince(list, mark); }
    static std::vector<uint8_t> Opcodes(const std::vector<RecordedCommand>& commands) {
        std::vector<uint8_t> ops;
        for (const RecordedCommand& c : commands) ops.push_back(c.opcode);
        return ops;
    }
    // Draws once so that the state written by the first draw is out of the way.
    void DrawOnce() { list->Draw(4, 3, 0, 1, 0); }

    ScopedPool scoped{1, 1, 256 * 1024};
    KZDISPLAYLIST_TEXTURE_LINK link = MakeLink();
    KZDISPLAYLIST* list = nullptr;
};

TEST_F(Recording, BeginAndEndAloneAreExactlyResetDeviceAndEnd) {
    KZDisplayListPool_Submit(list, 0);
    const uint8_t expected[] = {4, 0, 6, 0, 4, 0, 7, 0};
    ASSERT_EQ(list->cursor - list->buffer_start, 8);
    EXPECT_EQ(0, std::memcmp(list->buffer_start, expected, sizeof expected));
    list = nullptr;

    // A frame list queues its back buffer but writes nothing until it draws.
    KZDISPLAYLIST* frame = KZDisplayListPool_Acquire(0, 0.0f);
    ASSERT_NE(frame, nullptr);
    KZDisplayListPool_Submit(frame, 0);
    ASSERT_EQ(frame->cursor - frame->buffer_start, 8);
    EXPECT_EQ(0, std::memcmp(frame->buffer_start, expected, sizeof expected));
}

TEST_F(Recording, ClearWithoutDescriptorWritesTheDefaultDescriptor) {
    list->Clear(nullptr);
    const auto commands = ReadCommands(list);
    const RecordedCommand& clear = commands.back();
    ASSERT_EQ(clear.opcode, KZDL_OP_CLEAR);
    EXPECT_EQ(clear.size, 96);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(clear.bytes, 16), 0x610u);
    EXPECT_EQ(KZDisplayList_Get<float>(clear.bytes, 20), 1.0f);
    for (uint32_t offset = 24; offset < 96; offset += 4) EXPECT_EQ(KZDisplayList_Get<uint32_t>(clear.bytes, offset), 0u);
}

TEST_F(Recording, ClearColorDepthPacksTheColourBytesAndTheStencil) {
    list->ClearColorDepth(0.25f, 1, 0x1A5, 1, 0x80FF0033u, 1);
    const RecordedCommand clear = ReadCommands(list).back();
    ASSERT_EQ(clear.opcode, KZDL_OP_CLEAR);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(clear.bytes, 16), 0x10u | 0x200u | 0x400u | (0xA5u << 11));
    EXPECT_EQ(KZDisplayList_Get<float>(clear.bytes, 20), 0.25f);
    EXPECT_EQ(KZDisplayList_Get<float>(clear.bytes, 32), 0x33 / 255.0f);
    EXPECT_EQ(KZDisplayList_Get<float>(clear.bytes, 36), 0.0f);
    EXPECT_EQ(KZDisplayList_Get<float>(clear.bytes, 40), 1.0f);
    EXPECT_EQ(KZDisplayList_Get<float>(clear.bytes, 44), 0x80 / 255.0f);

    const uint8_t* mark = list->cursor;
    list->ClearColorDepth(1.0f, 0, 0, 0, 0xFFFFFFFFu, 0);  // nothing asked
    EXPECT_TRUE(CommandsSince(mark).empty());
}

TEST_F(Recording, DepthOnlyClearDrawsTheClearEffectInsideTheViewport) {
    const KZDISPLAYLIST_CLEAR_EFFECT effect = MakeClearEffect();
    KZDisplayList_SetClearEffect(&effect);
    ListFakeTexture depth{256, 128};
    list->SetTexture(KZDISPLAYLIST_DEPTH_SLOT, AsTexture(&depth), 0, 0, 0);
    const int32_t viewport[6] = {10, 20, 30, 40, 0, 0x3F800000};
    list->SetViewport(viewport);
    list->ClearColorDepth(0.5f, 1, 7, 1, 0, 0);
    EXPECT_EQ(g_clear_log.draws, 1);
    EXPECT_EQ(g_clear_log.depth, 0.5f);
    EXPECT_EQ(g_clear_log.states,
              (std::vector<std::pair<uint32_t, uint32_t>>{{91, 1}, {93, 1}, {97, 7}}));
    const auto commands = ReadCommands(list);
    std::vector<uint8_t> ops = Opcodes(commands);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), KZDL_OP_CLEAR), 0);
    // The custom viewport is written before the effect's draw.
    auto viewport_at = std::find(ops.begin(), ops.end(), KZDL_OP_VIEWPORT);
    ASSERT_NE(viewport_at, ops.end());
    EXPECT_EQ(ops.back(), KZDL_OP_DRAW);
    const RecordedCommand& written = commands[viewport_at - ops.begin()];
    EXPECT_EQ(0, std::memcmp(written.bytes + 4, viewport, sizeof viewport));

    // With a colour slot the Clear command clears the whole target instead.
    list->ClearColorDepth(0.5f, 1, 0, 0, 0, 1);
    EXPECT_EQ(ReadCommands(list).back().opcode, KZDL_OP_CLEAR);
    EXPECT_EQ(g_clear_log.draws, 1);
}

TEST_F(Recording, DrawCommandsCarryTheirCountsAtFixedOffsets) {
    DrawOnce();
    const uint8_t* mark = list->cursor;
    list->Draw(5, 10, 2, 1, 0);
    list->Draw(4, 6, 1, 3, 2);
    list->DrawIndexed(4, 12, 3, -2, 1, 0);
    list->DrawIndexed(4, 12, 3, 5, 4, 1);
    list->Dispatch(1, 2, 3);
    const auto commands = CommandsSince(mark);
    ASSERT_EQ(commands.size(), 5u);
    struct Expected {
        uint8_t opcode;
        uint16_t size;
        uint8_t argument;
        std::vector<int32_t> words;
    };
    const Expected expected[] = {
        {KZDL_OP_DRAW, 12, 5, {10, 2}},
        {KZDL_OP_DRAW_INSTANCED, 20, 4, {6, 3, 1, 2}},
        {KZDL_OP_DRAW_INDEXED, 16, 4, {12, 3, -2}},
        {KZDL_OP_DRAW_INDEXED_INSTANCED, 24, 4, {12, 4, 3, 5, 1}},
        {KZDL_OP_DISPATCH, 16, 0, {1, 2, 3}},
    };
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].opcode, expected[i].opcode) << i;
        EXPECT_EQ(commands[i].size, expected[i].size) << i;
        EXPECT_EQ(commands[i].argument, expected[i].argument) << i;
        for (size_t w = 0; w < expected[i].words.size(); ++w)
            EXPECT_EQ(KZDisplayList_Get<int32_t>(commands[i].bytes, 4 + 4 * w), expected[i].words[w]) << i << w;
    }
}

TEST_F(Recording, TheFirstDrawWritesTheIdentityMatricesAndBothConstantBlocks) {
    DrawOnce();
    const auto commands = ReadCommands(list);
    ASSERT_EQ(Opcodes(commands), (std::vector<uint8_t>{KZDL_OP_RESET_DEVICE, KZDL_OP_MATRICES,
                                                       KZDL_OP_CONSTANT_BUFFER, KZDL_OP_CONSTANT_BUFFER,
                                                       KZDL_OP_DRAW}));
    const float* matrices = KZDisplayList_GetPointer<const float>(commands[1].bytes, 8);
    EXPECT_EQ(KZDisplayList_Get<int32_t>(commands[1].bytes, 16), 1);
    const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(0, std::memcmp(matrices, identity, sizeof identity));
    EXPECT_EQ(commands[2].argument, 10);
    EXPECT_EQ(commands[2].bytes[4], 63);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[2].bytes, 24), 32u);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[3].bytes, 24), 368u);
    const float* elements = KZDisplayList_GetPointer<const float>(commands[2].bytes, 16);
    EXPECT_EQ(elements[3], 1.0f);  // POSITION0 default w
    EXPECT_EQ(elements[4], 1.0f);  // TEXCOORD0 default scale
    EXPECT_EQ(commands[3].argument, 11);
    EXPECT_GE(reinterpret_cast<const uint8_t*>(elements), list->top);  // copied to the top
    EXPECT_EQ(reinterpret_cast<uintptr_t>(elements) % 16, 0u);
}

TEST_F(Recording, AnEqualConstantLeavesTheBankCleanAndTheNextDrawWritesNoConstants) {
    list->SetShaderConstant(20, 1, 2, 3, 4);
    DrawOnce();
    EXPECT_EQ(list->constant_bank_dirty, 0);
    list->SetShaderConstant(20, 1, 2, 3, 4);
    EXPECT_EQ(list->constant_bank_dirty, 0);
    const uint8_t* mark = list->cursor;
    DrawOnce();
    EXPECT_EQ(Opcodes(CommandsSince(mark)), (std::vector<uint8_t>{KZDL_OP_DRAW}));

    list->SetShaderConstant(20, 1, 2, 3, 5);
    EXPECT_EQ(list->constant_bank_dirty, 1);
    mark = list->cursor;
    DrawOnce();
    const auto commands = CommandsSince(mark);
    ASSERT_EQ(Opcodes(commands), (std::vector<uint8_t>{KZDL_OP_CONSTANT_BUFFER, KZDL_OP_DRAW}));
    const float* bank = KZDisplayList_GetPointer<const float>(commands[0].bytes, 16);
    EXPECT_EQ(bank[20 * 4 + 3], 5.0f);
    list->SetShaderConstant(23, 9, 9, 9, 9);  // no such slot
    EXPECT_EQ(list->constant_bank_dirty, 0);
}

TEST_F(Recording, MatricesGoIntoTheBankTransposed) {
    const float m[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    list->SetMatrixAt4(m);
    list->SetMatrix3x4At15(m);
    const float column0[4] = {1, 5, 9, 13};
    const float column2[4] = {3, 7, 11, 15};
    EXPECT_EQ(0, std::memcmp(list->constant_bank[4], column0, sizeof column0));
    EXPECT_EQ(0, std::memcmp(list->constant_bank[6], column2, sizeof column2));
    EXPECT_EQ(0, std::memcmp(list->constant_bank[17], column2, sizeof column2));
    EXPECT_EQ(list->constant_bank[18][0], 0.0f);  // a 3x4 write stops at three columns
}

TEST_F(Recording, RebindingATargetToTheSameTextureWritesNothing) {
    ListFakeTexture colour{640, 360};
    list->SetTexture(0, AsTexture(&colour), 0, 0, 1);
    EXPECT_EQ(colour.last_stamp, list->stamp);
    DrawOnce();
    const auto first = ReadCommands(list);
    auto targets = std::find_if(first.begin(), first.end(), [](const RecordedCommand& c) { return c.opcode == KZDL_OP_TARGETS; });
    ASSERT_NE(targets, first.end());
    EXPECT_EQ(targets->size, 192);
    EXPECT_EQ(KZDisplayList_Get<uint16_t>(targets->bytes, 8 + 6), 320);  // width at mip 1
    EXPECT_EQ(KZDisplayList_Get<uint16_t>(targets->bytes, 8 + 8), 180);
    EXPECT_EQ(KZDisplayList_Get<uint16_t>(targets->bytes, 8 + 2), 1 << 1);  // one colour slot
    EXPECT_EQ(list->TargetDirtyMask(), 0);

    list->SetTexture(0, AsTexture(&colour), 0, 0, 1);
    EXPECT_EQ(list->TargetDirtyMask(), 0);
    const uint8_t* mark = list->cursor;
    DrawOnce();
    EXPECT_EQ(Opcodes(CommandsSince(mark)), (std::vector<uint8_t>{KZDL_OP_DRAW}));
}

TEST_F(Recording, ANewTextureDropsTheCustomViewport) {
    ListFakeTexture a{100, 50}, b{64, 32};
    list->SetTexture(0, AsTexture(&a), 0, 0, 0);
    const int32_t viewport[6] = {1, 2, 3, 4, 0, 0x3F800000};
    list->SetViewport(viewport);
    DrawOnce();
    EXPECT_TRUE(list->TargetFlags() & 1);
    list->SetTexture(0, AsTexture(&b), 0, 0, 0);
    EXPECT_FALSE(list->TargetFlags() & 1);
    const uint8_t* mark = list->cursor;
    DrawOnce();
    const auto commands = CommandsSince(mark);
    ASSERT_EQ(Opcodes(commands), (std::vector<uint8_t>{KZDL_OP_TARGETS, KZDL_OP_VIEWPORT, KZDL_OP_DRAW}));
    EXPECT_EQ(KZDisplayList_Get<int32_t>(commands[1].bytes, 12), 64);  // whole target
    EXPECT_EQ(KZDisplayList_Get<int32_t>(commands[1].bytes, 16), 32);
    EXPECT_EQ(KZDisplayList_Get<float>(commands[1].bytes, 24), 1.0f);
}

TEST_F(Recording, UserFansAndQuadsBecomeIndexedTriangleLists) {
    struct Case {
        int32_t type;
        uint32_t vertices;
        uint64_t buffer;
        uint32_t buffer_bytes;
        uint32_t indices;
    };
    const Case cases[] = {{6, 3, kFanBufferHandle, 3072, 3}, {19, 7, kQuadBufferHandle, 49152, 6}};
    float vertices[7][4] = {};
    for (const Case& c : cases) {
        DrawOnce();
        const uint8_t* mark = list->cursor;
        KZDisplayList_DrawUserPrimitives(list, c.type, c.vertices, vertices, 16, 0, 1);
        const auto commands = CommandsSince(mark);
        ASSERT_EQ(Opcodes(commands), (std::vector<uint8_t>{KZDL_OP_VERTEX_DATA, KZDL_OP_INDEX_BUFFER,
                                                           KZDL_OP_DRAW_INDEXED}))
            << c.type;
        EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[0].bytes, 4), 16u);
        EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[0].bytes, 8), c.vertices * 16);
        EXPECT_NE(KZDisplayList_GetPointer<const void>(commands[0].bytes, 16), vertices);  // copied
        EXPECT_EQ(commands[1].argument, KZDL_INDEX_FORMAT_32);
        EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[1].bytes, 8), c.buffer_bytes);
        EXPECT_EQ(KZDisplayList_Get<uint64_t>(commands[1].bytes, 24), c.buffer) << "the device buffer handle";
        EXPECT_EQ(commands[2].argument, 4);
        EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[2].bytes, 4), c.indices);
    }
}

TEST_F(Recording, FansAndQuadsWithoutSharedIndexBuffersAreNotDrawn) {
    KZDisplayList_SetSharedIndexBuffers(0, 0);
    float vertices[8][4] = {};
    DrawOnce();
    for (int32_t type : {6, 19}) {
        const uint8_t* mark = list->cursor;
        KZDisplayList_DrawUserPrimitives(list, type, 8, vertices, 16, 0, 1);
        for (const RecordedCommand& c : CommandsSince(mark)) {
            EXPECT_NE(c.opcode, KZDL_OP_INDEX_BUFFER) << type;
            EXPECT_NE(c.opcode, KZDL_OP_DRAW_INDEXED) << type << ": an indexed draw without indices";
        }
    }
}

TEST_F(Recording, LongFansAndQuadListsAreDrawnInPiecesTheSharedBuffersHold) {
    std::vector<float> vertices(9000 * 4);
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i] = static_cast<float>(i / 4);
    DrawOnce();
    const uint8_t* mark = list->cursor;
    KZDisplayList_DrawUserPrimitives(list, 6, 300, vertices.data(), 16, 1, 1);  // 298 triangles
    auto commands = CommandsSince(mark);
    ASSERT_EQ(Opcodes(commands),
              (std::vector<uint8_t>{KZDL_OP_VERTEX_DATA, KZDL_OP_INDEX_BUFFER, KZDL_OP_DRAW_INDEXED,
                                    KZDL_OP_VERTEX_DATA, KZDL_OP_INDEX_BUFFER, KZDL_OP_DRAW_INDEXED}));
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[2].bytes, 4), 256u * 3);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[5].bytes, 4), 42u * 3);
    const float* second = KZDisplayList_GetPointer<const float>(commands[3].bytes, 16);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[3].bytes, 8), 44u * 16);
    EXPECT_EQ(second[0], 0.0f);       // the centre again
    EXPECT_EQ(second[4], 257.0f);     // then the rim where the first piece stopped
    EXPECT_EQ(second[43 * 4], 299.0f);

    mark = list->cursor;
    KZDisplayList_DrawUserPrimitives(list, 19, 9000, vertices.data(), 16, 1, 1);  // 2,250 quads
    commands = CommandsSince(mark);
    ASSERT_EQ(Opcodes(commands), (std::vector<uint8_t>{KZDL_OP_VERTEX_DATA, KZDL_OP_INDEX_BUFFER,
                                                       KZDL_OP_DRAW_INDEXED, KZDL_OP_DRAW_INDEXED}));
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[2].bytes, 4), 2048u * 6);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[3].bytes, 4), 202u * 6);
    EXPECT_EQ(KZDisplayList_Get<int32_t>(commands[3].bytes, 12), 2048 * 4);
}

TEST_F(Recording, UserIndexedDrawsCopyTheirIndices) {
    DrawOnce();
    const uint8_t* mark = list->cursor;
    const float vertices[3][4] = {};
    const uint16_t indices[] = {0, 1, 2};
    KZDisplayList_DrawUserIndexed16(list, 4, 3, vertices, 16, 1, indices, 3, 0, 2);
    const auto commands = CommandsSince(mark);
    ASSERT_EQ(Opcodes(commands), (std::vector<uint8_t>{KZDL_OP_VERTEX_DATA, KZDL_OP_INDEX_DATA,
                                                       KZDL_OP_DRAW_INDEXED_INSTANCED}));
    EXPECT_EQ(KZDisplayList_GetPointer<const void>(commands[0].bytes, 16), vertices);  // persistent
    EXPECT_EQ(commands[1].argument, KZDL_INDEX_FORMAT_16);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[1].bytes, 4), 6u);
    const auto* copied = KZDisplayList_GetPointer<const uint16_t>(commands[1].bytes, 8);
    EXPECT_NE(copied, indices);
    EXPECT_EQ(copied[2], 2);
}

TEST_F(Recording, ImmediatePrimitivesJumpOverTheirVertices) {
    DrawOnce();
    const uint8_t* mark = list->cursor;
    list->EndPrimitive(3);  // nothing begun
    EXPECT_EQ(list->cursor, mark);

    auto* vertices = reinterpret_cast<float*>(list->BeginPrimitive(4, 12));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(vertices), mark + 16);
    for (int i = 0; i < 9; ++i) vertices[i] = static_cast<float>(i);
    list->EndPrimitive(3);
    const auto commands = CommandsSince(mark);
    ASSERT_EQ(Opcodes(commands), (std::vector<uint8_t>{KZDL_OP_JUMP, KZDL_OP_VERTEX_DATA, KZDL_OP_DRAW}));
    EXPECT_EQ(KZDisplayList_GetPointer<const uint8_t>(commands[0].bytes, 8), mark + 16 + 36);
    EXPECT_EQ(KZDisplayList_GetPointer<const float>(commands[1].bytes, 16), vertices);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[2].bytes, 4), 3u);
}

void CountCall(KZDISPLAYLIST_COMMON*, void* counter) { ++*static_cast<int*>(counter); }
template <int N>
void Distinct(KZDISPLAYLIST_COMMON*, void* counter) {
    ++*static_cast<int*>(counter);
}

TEST_F(Recording, PreDrawCallbacksReplaceArgumentsAndStopAtSixteen) {
    DrawOnce();
    int first = 0, second = 0, distinct = 0;
    list->QueuePreDraw(CountCall, &first);
    list->QueuePreDraw(CountCall, &second);  // replaces the argument
    KZDISPLAYLIST_PREDRAW_CALLBACK more[] = {Distinct<1>,  Distinct<2>,  Distinct<3>,  Distinct<4>,
                                             Distinct<5>,  Distinct<6>,  Distinct<7>,  Distinct<8>,
                                             Distinct<9>,  Distinct<10>, Distinct<11>, Distinct<12>,
                                             Distinct<13>, Distinct<14>, Distinct<15>, Distinct<16>};
    for (auto callback : more) list->QueuePreDraw(callback, &distinct);
    EXPECT_EQ(list->predraw_count, 16);
    DrawOnce();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(distinct, 15);
    EXPECT_EQ(list->flush_needed, 0);
}

TEST_F(Recording, BindingsWithNoStageWriteNothingAndNullTexturesUnbind) {
    DrawOnce();
    const uint8_t* mark = list->cursor;
    list->BindSampler(nullptr, 3, 64);  // no stage left after the mask
    list->WriteTextureCommand(nullptr, 2, 0, nullptr);
    EXPECT_EQ(list->cursor, mark);
    list->BindSampler(nullptr, 3, 0x11);
    list->BindTexture(nullptr, 5, 0x10, nullptr);
    const auto commands = CommandsSince(mark);
    ASSERT_EQ(Opcodes(commands), (std::vector<uint8_t>{KZDL_OP_SAMPLER, KZDL_OP_TEXTURE}));
    EXPECT_EQ(commands[0].size, 80);
    EXPECT_EQ(commands[0].argument, 3);
    EXPECT_EQ(commands[0].bytes[4], 0x11);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[0].bytes, 8), 0x80B6EAu);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[0].bytes, 12), 255u);
    EXPECT_EQ(KZDisplayList_Get<float>(commands[0].bytes, 20), -3.4028235e38f);
    EXPECT_EQ(KZDisplayList_Get<float>(commands[0].bytes, 24), 3.4028235e38f);
    EXPECT_EQ(commands[1].size, 88);
    EXPECT_EQ(KZDisplayList_GetPointer<const void>(commands[1].bytes, 80), nullptr);
}

TEST_F(Recording, DeclarationsBringTheirElementConstants) {
    uint8_t elements[2][KZVERTEXELEMENT_SIZE] = {};
    KZDisplayList_Put<uint32_t>(elements[0], 0, KZStringCrcConst("POSITION0"));
    KZDisplayList_Put<uint32_t>(elements[0], 8, KZVERTEXELEMENT_FLAG_CONSTANT);
    const float values[6] = {1, 2, 3, 99, 4, 5};  // bytes 16-39
    std::memcpy(elements[0] + 16, values, sizeof values);
    KZDisplayList_Put<uint32_t>(elements[1], 0, KZStringCrcConst("TEXCOORD0"));
    KZVERTEXDECLARATION declaration{16, 1, 2, &elements[0][0], 0};
    DrawOnce();
    list->SetDeclaration(&declaration);
    DrawOnce();
    const float position[4] = {1, 2, 3, 4};
    const float texcoord[4] = {1, 1, 0, 0};
    EXPECT_EQ(0, std::memcmp(list->element_constants[0], position, sizeof position));
    EXPECT_EQ(0, std::memcmp(list->element_constants[1], texcoord, sizeof texcoord));
}

TEST_F(Recording, StreamSetsAreWrittenOnceAndMemoryStreamsGoThroughTheRing) {
    uint8_t memory[64] = {};
    int device_buffer = 0;
    KZVERTEXSTREAM streams[3] = {};
    streams[0] = {0, 0, 16, 64, memory, nullptr};
    streams[1] = {0, 0, 8, 32, nullptr, &device_buffer};
    streams[2] = {KZVERTEXSTREAM_DISABLED, 0, 8, 32, memory, nullptr};
    KZVERTEXSTREAMSET set{4, 1, 3, streams};
    KZINDEXBUFFER indices{0, 16, 6, memory, nullptr};
    DrawOnce();
    const uint8_t* mark = list->cursor;
    list->SetVertexStreams(&set);
    list->SetIndexBuffer(&indices);
    DrawOnce();
    list->SetVertexStreams(&set);
    DrawOnce();
    auto commands = CommandsSince(mark);
    ASSERT_EQ(Opcodes(commands), (std::vector<uint8_t>{KZDL_OP_VERTEX_DATA, KZDL_OP_VERTEX_BUFFER,
                                                       KZDL_OP_INDEX_DATA, KZDL_OP_DRAW, KZDL_OP_DRAW}));
    EXPECT_EQ(KZDisplayList_GetPointer<const uint8_t>(commands[0].bytes, 16), memory);
    EXPECT_EQ(commands[1].argument, 1);
    EXPECT_EQ(KZDisplayList_GetPointer<const KZVERTEXSTREAM>(commands[1].bytes, 8), &streams[1]);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[2].bytes, 4), 12u);

    mark = list->cursor;
    list->WriteStreamCommand(0, &streams[0], 16);
    commands = CommandsSince(mark);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[0].bytes, 8), 48u);
    EXPECT_EQ(KZDisplayList_GetPointer<const uint8_t>(commands[0].bytes, 16), memory + 16);
}

TEST_F(Recording, EngineTexturesGiveTheTargetSizeAndTakeTheListsStamp) {
    // The shared constant buffers are the fixture's fakes: write them first.
    DrawOnce();
    KZDisplayList_SetTextureLink(nullptr);  // the engine's own textures
    KZTEXTURE colour;
    ASSERT_EQ(KZTexture_Create(&colour, 28, 64, 32, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_SAMPLED, nullptr, 0, 0, 0), 1);
    const uint8_t* mark = list->cursor;
    list->BindSampler(&colour, 2, 0x10);
    list->SetTexture(0, &colour, 0, 0, 0);
    DrawOnce();
    EXPECT_EQ(colour.fence.load(), list->stamp);
    const auto commands = CommandsSince(mark);
    auto targets = std::find_if(commands.begin(), commands.end(),
                                [](const RecordedCommand& c) { return c.opcode == KZDL_OP_TARGETS; });
    ASSERT_NE(targets, commands.end());
    EXPECT_EQ(KZDisplayList_Get<uint16_t>(targets->bytes, 8 + 6), 64);
    EXPECT_EQ(KZDisplayList_Get<uint16_t>(targets->bytes, 8 + 8), 32);
    const RecordedCommand& sampler = commands[0];
    ASSERT_EQ(sampler.opcode, KZDL_OP_SAMPLER);
    EXPECT_EQ(KZDisplayList_GetPointer<KZTEXTURE>(sampler.bytes, 8 + 64), &colour);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(sampler.bytes, 8), colour.sampler_defaults.sampler);

    // The texture may go only once the render thread is done with the list.
    const int32_t stamp = list->stamp;
    KZDisplayListPool_Submit(list, 0);
    list = nullptr;
    kztest::FakeRenderThread render;
    EXPECT_TRUE(KZDisplayListPool_WaitForFence(stamp, 3.4028235e38f));
}

TEST(ListConstantBuffers, SizesShareAClassAndBuffersComeBackAfterExecution) {
    KZDISPLAYLIST_TEXTURE_LINK pooled = MakeLink();
    pooled.create_constant_buffer = [](uint32_t elements) { return AsTexture(new ListFakeTexture{elements * 16, 1}); };
    pooled.destroy_constant_buffer = [](KZTEXTURE* texture) { delete Fake(texture); };
    KZDisplayList_SetTextureLink(&pooled);
    {
        ScopedPool scoped(1, 1, 64 * 1024);
        KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 0.0f);
        ASSERT_NE(list, nullptr);
        KZTEXTURE* first = list->GetConstantBuffer(100);
        KZTEXTURE* second = list->GetConstantBuffer(112);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);  // both in use by this recording
        EXPECT_EQ(Fake(first)->width, 112u);
        EXPECT_EQ(list->class_count, 1);
        list->ReturnConstantBuffers();
        KZTEXTURE* again = list->GetConstantBuffer(112);
        EXPECT_TRUE(again == first || again == second);  // reused, not made anew
        KZTEXTURE* small = list->GetConstantBuffer(48);
        EXPECT_EQ(small, list->classes[1].in_use->texture);
        EXPECT_EQ(list->class_count, 2);

        // A block of more than 15 matrices binds a pooled buffer of its own.
        KZDISPLAYLIST_MATRIXBLOCK* block = list->AllocateMatrices(nullptr, 16, 0);
        ASSERT_NE(block, nullptr);
        ASSERT_NE(block->constant_buffer, nullptr);
        EXPECT_EQ(Fake(block->constant_buffer)->width, 16u * 48);
        EXPECT_EQ(list->AllocateMatrices(nullptr, 15, 0)->constant_buffer, nullptr);
        KZDisplayListPool_Submit(list, 0);
    }
    KZDisplayList_SetTextureLink(nullptr);
}

TEST(RecordingOverflow, WritesStopAtTheTopAndTheListIsMarked) {
    // Other tests may have made the shared constant buffers of stand-ins.
    static const KZDISPLAYLIST_TEXTURE_LINK no_textures{};
    KZDisplayList_SetTextureLink(&no_textures);
    ScopedPool scoped(1, 1, 512);
    KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 0.0f);
    ASSERT_NE(list, nullptr);
    float vertices[64][4] = {};
    for (int i = 0; i < 8; ++i) KZDisplayList_DrawUserPrimitives(list, 4, 64, vertices, 16, 0, 1);
    EXPECT_TRUE(list->HasOverflowed());
    EXPECT_LE(list->cursor, list->top);
    EXPECT_LE(list->top, list->buffer_end);
    KZDisplayListPool_Submit(list, 0);
    EXPECT_EQ(KZEvent_Wait(&list->jobs_done_event, 0), 1);
    KZDisplayList_SetTextureLink(nullptr);
}

}  // namespace
