#include "kzlibrary/effect/kzeffectdraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffectbinding_testing.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/graphics/kztexture.h"

namespace {

using kzeffect_testing::H;
using kztest::RecordedCommand;

constexpr const char* kDrawEffect = R"("fx": {
    "Parameter": {"Color": {"Offset": 0}, "Count": {"Type": "float", "Offset": 16},
                  "Instances": {"Type": "float", "Offset": 20}},
    "Technique": {"Draw": {"Pass": {"Own": {}, "Caller": {}}}, "Compute": {"Pass": {"C": {}}}}})";

class EffectDraw : public kzeffect_testing::EffectBindingFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(Create(kDrawEffect), 1);
        // "Own" draws triangles, as many as the Count float says.
        KZEFFECT_PASS& own = effect_.techniques[0].passes[0];
        own.geometry_type = 4;
        own.instance_parameters[0] = effect_.FindParameter(H("Count"))->offset;
        DrawPrim_Init();
        list = KZDisplayListPool_Acquire(1, 0.0f);
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override {
        if (list) KZDisplayListPool_Submit(list, 0);
    }
    std::vector<RecordedCommand> CommandsSince(const uint8_t* mark) { return kztest::CommandsSince(list, mark); }
    void SetFloat(KZEFFECT_BINDING* binding, const char* name, float value) {
        KZEffectBinding_SetParameterByName(binding, H(name), 0, 1, &value, 1);
    }
    // A binding that draws from snapshots, as static bindings do.
    KZEFFECT_BINDING* SnapshotBinding() {
        KZEFFECT_BINDING* binding = Bind();
        binding->flags &= static_cast<uint8_t>(~KZEFFECT_BINDING_IN_PLACE);
        return binding;
    }

    kztest::ScopedPool scoped{1, 1, 256 * 1024};
    KZDISPLAYLIST* list = nullptr;
};

TEST_F(EffectDraw, TheEffectCommandCarriesBindingPassSnapshotDeclarationAndUploadFlag) {
    KZEFFECT_BINDING* binding = SnapshotBinding();
    const KZEFFECT_PASS* pass = &effect_.passes[0];
    list->flush_needed = 0;
    const uint8_t* mark = list->cursor;
    KZDisplayList_WriteEffectPass(list, binding, pass);
    const std::vector<RecordedCommand> commands = CommandsSince(mark);
    ASSERT_EQ(commands.size(), 1u);
    const uint8_t* bytes = commands[0].bytes;
    EXPECT_EQ(KZDisplayList_Get<uint16_t>(bytes, 0), 48);
    EXPECT_EQ(bytes[2], 25);
    EXPECT_EQ(KZDisplayList_GetPointer<KZEFFECT_BINDING>(bytes, 8), binding);
    EXPECT_EQ(KZDisplayList_GetPointer<const KZEFFECT_PASS>(bytes, 16), pass);
    const auto* data = KZDisplayList_GetPointer<const unsigned char>(bytes, 24);
    EXPECT_EQ(data, list->buffer_start + binding->snapshot_offset);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
    EXPECT_GE(data, list->top);
    EXPECT_LT(data, list->buffer_end);
    EXPECT_EQ(std::memcmp(data + 16, binding->data + 16, effect_.block_size - 16), 0);
    EXPECT_EQ(KZDisplayList_GetPointer<void>(bytes, 32), static_cast<void*>(list->pending_declaration));
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(bytes, 40), 1u);
    EXPECT_EQ(list->current_effect_binding, binding);
    EXPECT_EQ(list->current_effect_pass, pass);
    EXPECT_EQ(list->drawn, 1);
    EXPECT_EQ(binding->frame_stamp, list->stamp);
    EXPECT_EQ(effect_.last_frame_stamp, list->stamp);
    EXPECT_EQ(binding->values_changed + binding->samplers_changed + binding->states_changed, 0);
}

TEST_F(EffectDraw, AnUnchangedBindingReusesItsSnapshotWithinTheFrame) {
    KZEFFECT_BINDING* binding = SnapshotBinding();
    uint8_t uploaded = 9;
    const unsigned char* first = list->CommitEffectBinding(binding, &effect_.passes[0], &uploaded);
    EXPECT_EQ(uploaded, 1);
    const uint8_t* top = list->top;
    EXPECT_EQ(list->CommitEffectBinding(binding, &effect_.passes[0], &uploaded), first);
    EXPECT_EQ(uploaded, 0);
    EXPECT_EQ(list->top, top);
    // A change takes a new snapshot; the old one keeps the old value.
    SetFloat(binding, "Count", 2);
    const unsigned char* second = list->CommitEffectBinding(binding, &effect_.passes[0], &uploaded);
    EXPECT_NE(second, first);
    EXPECT_EQ(uploaded, 1);
    float old_count, new_count;
    std::memcpy(&old_count, first + effect_.FindParameter(H("Count"))->offset, 4);
    std::memcpy(&new_count, second + effect_.FindParameter(H("Count"))->offset, 4);
    EXPECT_EQ(old_count, 0.0f);
    EXPECT_EQ(new_count, 2.0f);
    // The next frame takes a fresh snapshot even without a change.
    ++list->stamp;
    list->CommitEffectBinding(binding, &effect_.passes[0], &uploaded);
    EXPECT_EQ(uploaded, 1);
}

TEST_F(EffectDraw, AnInPlaceBindingChangedTwiceInAFrameGoesOnBySnapshots) {
    KZEFFECT_BINDING* binding = Bind();
    ASSERT_NE(binding->flags & KZEFFECT_BINDING_IN_PLACE, 0);
    uint8_t uploaded = 0;
    EXPECT_EQ(list->CommitEffectBinding(binding, &effect_.passes[0], &uploaded), binding->data);
    EXPECT_EQ(uploaded, 1);
    EXPECT_EQ(binding->snapshot_offset, 0u);
    EXPECT_EQ(list->CommitEffectBinding(binding, &effect_.passes[0], &uploaded), binding->data);
    EXPECT_EQ(uploaded, 0);
    SetFloat(binding, "Count", 1);
    const unsigned char* snapshot = list->CommitEffectBinding(binding, &effect_.passes[0], &uploaded);
    EXPECT_NE(snapshot, binding->data);
    EXPECT_EQ(uploaded, 1);
    EXPECT_EQ(binding->flags & KZEFFECT_BINDING_IN_PLACE, 0);
    ++list->stamp;
    SetFloat(binding, "Count", 2);
    EXPECT_NE(list->CommitEffectBinding(binding, &effect_.passes[0], &uploaded), binding->data);
    EXPECT_EQ(binding->flags & KZEFFECT_BINDING_IN_PLACE, 0);
}

TEST_F(EffectDraw, CommitReadsExternalSourcesAndDirtiesExpressionsTheyDrive) {
    KZEFFECT_BINDING* binding = SnapshotBinding();
    float source = 3;
    KZEFFECT_HANDLE count = KZEffectBinding_GetParameterHandle(binding, H("Count"));
    KZEffectHandle_SetExternalSource(&count, &source);
    uint8_t uploaded = 0;
    const unsigned char* data = list->CommitEffectBinding(binding, &effect_.passes[0], &uploaded);
    float stored;
    std::memcpy(&stored, data + count.Parameter()->offset, 4);
    EXPECT_EQ(stored, 3.0f);
    EXPECT_EQ(list->CommitEffectBinding(binding, &effect_.passes[0], &uploaded), data);
    source = 4;
    EXPECT_NE(list->CommitEffectBinding(binding, &effect_.passes[0], &uploaded), data);
    EXPECT_EQ(uploaded, 1);
}

TEST_F(EffectDraw, APassDrawsItsRoundedCountOfPrimitives) {
    struct CASE {
        float count;
        bool draws;
        uint32_t vertices;
    };
    const CASE cases[] = {{0.4f, false, 0}, {2.6f, true, 9}, {-3.0f, false, 0}, {1.0f, true, 3}};
    KZEFFECT_BINDING* binding = SnapshotBinding();
    for (const CASE& c : cases) {
        SetFloat(binding, "Count", c.count);
        const uint8_t* mark = list->cursor;
        EXPECT_EQ(KZEffectBinding_DrawPasses(binding, nullptr, nullptr), 2) << c.count;
        std::vector<RecordedCommand> effects, draws;
        for (const RecordedCommand& command : CommandsSince(mark)) {
            if (command.opcode == KZDL_OP_EFFECT_PASS) effects.push_back(command);
            if (command.opcode == KZDL_OP_DRAW) draws.push_back(command);
        }
        EXPECT_EQ(effects.size(), 2u) << c.count;
        ASSERT_EQ(draws.size(), c.draws ? 1u : 0u) << c.count;
        if (c.draws) {
            EXPECT_EQ(draws[0].argument, 4);
            EXPECT_EQ(KZDisplayList_Get<uint32_t>(draws[0].bytes, 4), c.vertices);
        }
    }
}

struct CALLED {
    int calls = 0;
    const void* pass = nullptr;
    KZDISPLAYLIST_COMMON* list = nullptr;
};

void Remember(KZDISPLAYLIST_COMMON* list, const KZEFFECT_HANDLE* pass, void* user) {
    auto* called = static_cast<CALLED*>(user);
    ++called->calls;
    called->pass = pass->entry;
    called->list = list;
}

TEST_F(EffectDraw, PassesTheCallerDrawsGoToTheCallbackAndMasksChooseThePasses) {
    KZEFFECT_BINDING* binding = SnapshotBinding();
    CALLED called;
    EXPECT_EQ(KZEffectBinding_RunPasses(binding, Remember, &called), 2);
    EXPECT_EQ(called.calls, 1);
    EXPECT_EQ(called.pass, &effect_.techniques[0].passes[1]);
    EXPECT_EQ(called.list, list);
    // The caller pass answers only to pass bit 2.
    KZEffectBinding_GetPassStates(binding, &effect_.techniques[0].passes[1])->pass_mask = 2;
    KZEffectBinding_RebuildActivePasses(binding);
    list->pass_bits = 1;
    called = {};
    EXPECT_EQ(KZEffectBinding_DrawPasses(binding, Remember, &called), 1);
    EXPECT_EQ(called.calls, 0);
    list->pass_bits = -1;
    binding->technique_mask = 4;
    list->technique_mask = 3;
    EXPECT_EQ(KZEffectBinding_DrawPasses(binding, Remember, &called), 0);
}

TEST_F(EffectDraw, DispatchRecordsGroupsAndSkipsNewShadersOnOldDevices) {
    KZEFFECT_BINDING* binding = SnapshotBinding();
    KZEffectBinding_SelectTechnique(binding, H("Compute"));
    KZSCREEN_DISPLAY* display = KZScreen_GetDisplay();
    const uint32_t level = display->feature_level;
    struct CASE {
        uint8_t shader_model;
        uint32_t feature_level;
        bool dispatches;
    };
    const CASE cases[] = {{0x40, 0xa000, true}, {0x50, 0xa000, false}, {0x50, 0xb000, true}};
    for (const CASE& c : cases) {
        effect_.techniques[1].passes[0].stages[5].shader_model = c.shader_model;
        display->feature_level = c.feature_level;
        const uint8_t* mark = list->cursor;
        EXPECT_EQ(KZEffectBinding_Dispatch(binding, 3, 4, 5), 1);
        const std::vector<RecordedCommand> commands = CommandsSince(mark);
        const RecordedCommand* dispatch = nullptr;
        for (const RecordedCommand& command : commands)
            if (command.opcode == KZDL_OP_DISPATCH) dispatch = &command;
        ASSERT_EQ(dispatch != nullptr, c.dispatches) << int(c.shader_model) << " " << c.feature_level;
        if (!dispatch) continue;
        EXPECT_EQ(dispatch->size, 16);
        EXPECT_EQ(KZDisplayList_Get<uint32_t>(dispatch->bytes, 4), 3u);
        EXPECT_EQ(KZDisplayList_Get<uint32_t>(dispatch->bytes, 8), 4u);
        EXPECT_EQ(KZDisplayList_Get<uint32_t>(dispatch->bytes, 12), 5u);
    }
    display->feature_level = level;
}

TEST_F(EffectDraw, FullScreenIsOneTriangleOverTheTargets) {
    KZEFFECT_BINDING* binding = SnapshotBinding();
    const KZEFFECT_HANDLE draw_technique{&effect_.techniques[0], binding};
    KZEffectTechniqueHandle_SelectPass(&draw_technique, H("Caller"));
    const uint8_t* mark = list->cursor;
    EXPECT_EQ(KZEffectBinding_DrawFullTarget(binding), 1);
    EXPECT_EQ(list->pending_declaration, DrawPrim_GetColouredTexturedDeclaration());
    const RecordedCommand* vertices = nullptr;
    const RecordedCommand* draw = nullptr;
    const std::vector<RecordedCommand> commands = CommandsSince(mark);
    for (const RecordedCommand& command : commands) {
        if (command.opcode == KZDL_OP_VERTEX_DATA) vertices = &command;
        if (command.opcode == KZDL_OP_DRAW) draw = &command;
    }
    ASSERT_NE(vertices, nullptr);
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->argument, 4);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(draw->bytes, 4), 3u);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(vertices->bytes, 4), 24u);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(vertices->bytes, 8), 72u);
    const auto* data = KZDisplayList_GetPointer<const float>(vertices->bytes, 16);
    const float expected[3][2] = {{-1, 1}, {3, 1}, {-1, -3}};
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(data[6 * v], expected[v][0]);
        EXPECT_EQ(data[6 * v + 1], expected[v][1]);
    }
}

TEST_F(EffectDraw, DrawingIntoATextureRestoresACallersOwnTargetBlock) {
    KZEFFECT_BINDING* binding = SnapshotBinding();
    alignas(8) uint8_t callers[KZDISPLAYLIST_TARGET_BLOCK_SIZE];
    std::memcpy(callers, list->target_block, sizeof callers);
    list->SetStateBlock(callers, 1);
    KZTEXTURE texture;
    texture.width = 64;
    texture.height = 64;
    texture.format = 28;
    KZEffectBinding_DrawIntoTexture(binding, &texture, 0, 0, 0x7fffffff, 0x7fffffff, 0, 0);
    EXPECT_EQ(list->target_block, callers);
    EXPECT_NE(list->GetTexture(0, nullptr, nullptr, nullptr), &texture);
    list->SetStateBlock(list->own_target_block, 0);
}

TEST_F(EffectDraw, DrawingIntoACompressedLevelCountsBlocksAndRestoresTheTargets) {
    KZEFFECT_BINDING* binding = SnapshotBinding();
    const KZEFFECT_HANDLE draw_technique{&effect_.techniques[0], binding};
    KZEffectTechniqueHandle_SelectPass(&draw_technique, H("Caller"));
    KZTEXTURE texture;
    texture.width = 1024;
    texture.height = 512;
    texture.format = 71;  // BC1
    struct CASE {
        uint32_t width, height, x, y;
        int32_t expected[4];
    };
    const CASE cases[] = {{0x7fffffff, 0x7fffffff, 0, 0, {0, 0, 128, 64}},
                          {0x7fffffff, 10, 100, 60, {100, 60, 28, 4}},
                          {5, 5, 500, 500, {128, 64, 0, 0}}};
    for (const CASE& c : cases) {
        KZTEXTURE* const before = list->GetTexture(0, nullptr, nullptr, nullptr);
        const uint8_t* mark = list->cursor;
        EXPECT_EQ(KZEffectBinding_DrawIntoTexture(binding, &texture, 0, 1, c.width, c.height, c.x, c.y), 1);
        const RecordedCommand* viewport = nullptr;
        const std::vector<RecordedCommand> commands = CommandsSince(mark);
        for (const RecordedCommand& command : commands)
            if (command.opcode == KZDL_OP_VIEWPORT) viewport = &command;
        ASSERT_NE(viewport, nullptr);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(KZDisplayList_Get<int32_t>(viewport->bytes, 4 + 4 * k), c.expected[k]) << k;
        EXPECT_EQ(KZDisplayList_Get<float>(viewport->bytes, 24), 1.0f);
        // The targets are the caller's again.
        EXPECT_EQ(list->GetTexture(0, nullptr, nullptr, nullptr), before);
        EXPECT_NE(list->GetTexture(0, nullptr, nullptr, nullptr), &texture);
    }
}

}  // namespace
