// The effect-pass command on the recording device: exact device calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/effect/kzeffect_testing.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/effect/kzeffectshader.h"
#include "kzlibrary/graphics/kzdevicestate.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylist_commands.h"
#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"
#include "kzlibrary/graphics/kzdisplaylistpool.h"
#include "kzlibrary/graphics/kzdisplaylistexec.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/graphics/kztracedevice_testing.h"
#include "kzlibrary/graphics/kzvertexstream.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace rhi = plat::rhi;

namespace {

constexpr char kEffect[] = R"("fx": {
    "Sampler": {"Source": {"MAGFILTER": "POINT"}},
    "Parameter": {"Tint": {"Type": "float4"}},
    "Technique": {"Main": {"Pass": {"P0": {
        "VS": {"Binary": "vs", "Profile": "vs_5_0"},
        "PS": {"Binary": "ps", "Profile": "ps_5_0", "Output": {"SV_Target0": {}},
               "Texture": [[0, 1]], "Sampler": [[0, 1]]},
        "ALPHABLENDENABLE": true, "SRCBLEND": "SRCALPHA", "DESTBLEND": "INVSRCALPHA", "ZWRITEENABLE": false
    }}}}})";

constexpr char kVertexCode[] = R"(//kzglsl vertex POSITION0
#version 450
layout(location = 0) in vec3 position;
layout(std140, binding = KZ_CBUFFER(12)) uniform Effect { vec4 tint; };
void main() { gl_Position = vec4(position, 1.0) * tint; }
)";
constexpr char kPixelCode[] = R"(//kzglsl pixel
#version 450
layout(binding = KZ_TEXTURE(1)) uniform sampler2D source;
layout(location = 0) out vec4 target;
void main() { target = texture(source, vec2(0.5)); }
)";

constexpr char kComputeEffect[] = R"("cs": {
    "Sampler": {"Output": {}},
    "Technique": {"Main": {"Pass": {"P0": {
        "CS": {"Binary": "cs", "Profile": "cs_5_0", "Uav": [[0, 2]]}
    }}}}})";
constexpr char kComputeCode[] = R"(//kzglsl compute
#version 450
layout(local_size_x = 1) in;
layout(binding = 2, rgba8) uniform writeonly image2D target;
void main() { imageStore(target, ivec2(gl_GlobalInvocationID.xy), vec4(1.0)); }
)";

// Commands laid out as the recorder lays them out, one after the other.
class Commands {
public:
    uint8_t* Add(uint8_t opcode, uint16_t size) {
        const size_t at = bytes_.size();
        bytes_.resize(at + size);
        uint8_t* command = bytes_.data() + at;
        KZDisplayList_Put<uint16_t>(command, 0, size);
        command[2] = opcode;
        return command;
    }
    void EffectPass(KZEFFECT_BINDING* binding, const KZEFFECT_PASS* pass, uint32_t uploaded,
                    const KZVERTEXDECLARATION* declaration = nullptr) {
        uint8_t* command = Add(KZDL_OP_EFFECT_PASS, KZDL_SIZE_EFFECT_PASS);
        KZDisplayList_PutPointer(command, 8, binding);
        KZDisplayList_PutPointer(command, 16, pass);
        KZDisplayList_PutPointer(command, 24, binding->data);
        KZDisplayList_PutPointer(command, 32, declaration);
        KZDisplayList_Put<uint32_t>(command, 40, uploaded);
    }
    void Call(void (*function)(void*), void* argument) {
        uint8_t* command = Add(KZDL_OP_CALL, KZDL_SIZE_CALL);
        KZDisplayList_PutPointer(command, 8, reinterpret_cast<void*>(function));
        KZDisplayList_PutPointer(command, 16, argument);
    }
    const uint8_t* End() {
        Add(KZDL_OP_END, 4);
        return bytes_.data();
    }

private:
    std::vector<uint8_t> bytes_;
};

class EffectPassTest : public kztest::TraceDeviceTest {
protected:
    void SetUp() override {
        kztest::TraceDeviceTest::SetUp();
        KZDeviceState_Clear();
        KZDisplayList_GetExecState()->stored_pass_mask = 0xFFFFFFFFu;
        files_.files["vs"] = kVertexCode;
        files_.files["ps"] = kPixelCode;
        files_.files["cs"] = kComputeCode;
        Load(kEffect, &node_, &effect_);
        Bind(&effect_, &node_, &first_);
        Bind(&effect_, &node_, &second_);
    }
    void TearDown() override {
        for (KZEFFECT_BINDING* binding : {&first_, &second_}) KZEffectBinding_Release(binding);
        effect_.Destroy();
        node_.Release(0);
        kztest::TraceDeviceTest::TearDown();
    }
    void Load(const char* json, JSON_VALUE_NODE* node, KZEFFECT* effect) {
        JsonNode_Init(node);
        ASSERT_NE(JSON_VALUE_NODE::Parse(node, json, nullptr, 1), nullptr);
        ASSERT_EQ(effect->Create(node, &files_, nullptr, nullptr), 1);
    }
    static void Bind(KZEFFECT* effect, const JSON_VALUE_NODE* node, KZEFFECT_BINDING* binding) {
        KZEFFECT* effects[1] = {effect};
        const JSON_VALUE_NODE* nodes[1] = {node};
        KZEFFECT_LIST list{effects, 1, nodes};
        ASSERT_EQ(KZEffectBinding_InitFromDescription(binding, node, nullptr, &list), 1);
    }
    KZEFFECT_PASS* Pass() { return &effect_.passes[0]; }
    float* Tint(KZEFFECT_BINDING* binding) {
        return reinterpret_cast<float*>(binding->data + effect_.FindParameter(KZStringCrcConst("Tint"))->offset);
    }
    uint32_t ConstantBuffer(const KZEFFECT_BINDING& binding) {
        return uint32_t(reinterpret_cast<uintptr_t>(binding.device_object));
    }
    // Runs the commands; the calls they made (without the device reset at
    // the end) are kept.
    void Execute(Commands& commands) {
        trace_->ClearCalls();
        commands.Call(&KeepCalls, this);
        KZDisplayList_Execute(commands.End());
    }
    static void KeepCalls(void* self) {
        auto* test = static_cast<EffectPassTest*>(self);
        test->calls_ = test->trace_->Calls();
    }
    // One pass of the first binding and a draw.
    void DrawFirst() {
        Commands commands;
        commands.EffectPass(&first_, Pass(), 0);
        commands.Add(KZDL_OP_DRAW, KZDL_SIZE_DRAW)[3] = 4;
        Execute(commands);
    }
    // The resource of the one view set at the pass's texture register.
    rhi::Resource BoundViewResource() const {
        const std::vector<rhi::TraceCall> views = Calls("SetShaderResources");
        if (views.size() != 1 || views[0].args.size() < 4 || views[0].args[1] != 1) return rhi::Resource::kNull;
        return trace_->ViewResource(uint32_t(views[0].args[3]));
    }
    std::vector<rhi::TraceCall> Calls(const char* name) const {
        std::vector<rhi::TraceCall> named;
        for (const rhi::TraceCall& call : calls_)
            if (call.name == name) named.push_back(call);
        return named;
    }

    kzeffect_testing::FILES files_;
    JSON_VALUE_NODE node_;
    KZEFFECT effect_;
    KZEFFECT_BINDING first_{}, second_{};
    std::vector<rhi::TraceCall> calls_;
};

struct Seen {
    uint32_t vertex_constants, pixel_constants, vertex_shader, pixel_shader;
    uint8_t depth_writable;
    const uint32_t* render_state;
    KZPASS_SLOTS pass;
};
void CopyState(void* out) {
    const KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    *static_cast<Seen*>(out) = {cache->stages[rhi::kStageVertex].constant_buffers[KZEFFECTSHADER_CONSTANT_SLOT],
                                cache->stages[rhi::kStagePixel].constant_buffers[KZEFFECTSHADER_CONSTANT_SLOT],
                                cache->stages[rhi::kStageVertex].shader,
                                cache->stages[rhi::kStagePixel].shader,
                                cache->depth_writable,
                                cache->render_state,
                                cache->pass};
}

TEST_F(EffectPassTest, ConstantsAreMadeOnceAndUploadedOnlyWhenTheBlockIsNew) {
    const float tint[4] = {1, 2, 3, 4};
    std::memcpy(Tint(&first_), tint, sizeof tint);
    Commands commands;
    commands.EffectPass(&first_, Pass(), 0);
    commands.EffectPass(&first_, Pass(), 0);
    commands.EffectPass(&first_, Pass(), 1);
    Seen seen{};
    commands.Call(&CopyState, &seen);
    Execute(commands);
    ASSERT_NE(ConstantBuffer(first_), 0u);
    const std::vector<rhi::TraceCall> buffers = Calls("CreateBuffer");
    ASSERT_EQ(buffers.size(), 1u);
    EXPECT_EQ(Calls("Map").size(), 1u) << "made with its constants, then the one asked upload";
    EXPECT_EQ(Calls("SetShader").size(), 2u) << "the same shaders again change nothing";
    EXPECT_EQ(seen.vertex_constants, ConstantBuffer(first_));
    EXPECT_EQ(seen.pixel_constants, 0u) << "the pixel code does not declare the effect constants";
    EXPECT_NE(seen.vertex_shader, 0u);
    EXPECT_NE(seen.pixel_shader, 0u);
    const rhi::MappedSubresource memory =
        trace_->SubresourceMemory(static_cast<rhi::Resource>(ConstantBuffer(first_)), 0);
    ASSERT_NE(memory.data, nullptr);
    EXPECT_EQ(std::memcmp(memory.data, tint, sizeof tint), 0);
    const uint32_t buffer = ConstantBuffer(first_);
    KZEffectBinding_Release(&first_);
    EXPECT_EQ(trace_->ReferenceCount(buffer), 0u) << "the binding hands its buffer back";
}

TEST_F(EffectPassTest, PassSlotsComeFromTheCodeAndTheParameterRegisters) {
    Commands commands;
    commands.EffectPass(&first_, Pass(), 0);
    Seen seen{};
    commands.Call(&CopyState, &seen);
    Execute(commands);
    EXPECT_EQ(seen.pass.stages, (1u << rhi::kStageVertex) | (1u << rhi::kStagePixel));
    EXPECT_EQ(seen.pass.constant_buffers[rhi::kStageVertex], 1u << 12);
    EXPECT_EQ(seen.pass.samplers[rhi::kStagePixel], 1u << 1);
    EXPECT_EQ(seen.pass.shader_resources[rhi::kStagePixel], 1u << 1);
}

TEST_F(EffectPassTest, EqualBlocksShareStateObjectsAndTheDepthWriteStateReachesTheTargets) {
    Commands commands;
    commands.EffectPass(&first_, Pass(), 0);
    commands.EffectPass(&second_, Pass(), 0);
    Seen seen{};
    commands.Call(&CopyState, &seen);
    Execute(commands);
    const std::vector<rhi::TraceCall> blends = Calls("CreateBlendState");
    ASSERT_EQ(blends.size(), 1u);
    // Target 0: enable, source alpha, inverse source alpha, add; alpha: ONE (source alpha is a
    // colour source), inverse source alpha, add; all channels.
    const std::vector<int64_t> target0 = {1, 5, 6, 1, 2, 6, 1, 0xF};
    EXPECT_EQ(std::vector<int64_t>(blends[0].args.begin() + 2, blends[0].args.begin() + 10), target0);
    const std::vector<rhi::TraceCall> depth = Calls("CreateDepthStencilState");
    ASSERT_EQ(depth.size(), 1u);
    EXPECT_EQ(depth[0].args[0], 1) << "depth test";
    EXPECT_EQ(depth[0].args[1], 0) << "no depth write";
    EXPECT_EQ(Calls("OMSetBlendState").size(), 1u);
    EXPECT_EQ(seen.depth_writable, 0u);
    const KZEFFECT_PASS_DATA* data = KZEffectBinding_GetPassStates(&second_, Pass());
    EXPECT_EQ(seen.render_state, data->states);
    EXPECT_NE(data->device_states[KZEFFECT_DEVICE_STATE_BLEND], 0u);
    EXPECT_EQ(data->device_states[KZEFFECT_DEVICE_STATE_BLEND],
              KZEffectBinding_GetPassStates(&first_, Pass())->device_states[KZEFFECT_DEVICE_STATE_BLEND]);
}

TEST_F(EffectPassTest, ADifferentBlockGetsItsOwnStateObject) {
    KZEFFECT_PASS_DATA* data = KZEffectBinding_GetPassStates(&second_, Pass());
    data->states[56] = 2;  // source factor ONE
    Commands commands;
    commands.EffectPass(&first_, Pass(), 0);
    commands.EffectPass(&second_, Pass(), 0);
    Execute(commands);
    EXPECT_EQ(Calls("CreateBlendState").size(), 2u);
    EXPECT_EQ(Calls("OMSetBlendState").size(), 2u);
    EXPECT_NE(data->device_states[KZEFFECT_DEVICE_STATE_BLEND],
              KZEffectBinding_GetPassStates(&first_, Pass())->device_states[KZEFFECT_DEVICE_STATE_BLEND]);
}

TEST_F(EffectPassTest, SlotTextureAndEffectSamplerStatesAreBoundAtTheParameterRegisters) {
    KZTEXTURE texture;
    ASSERT_EQ(KZTexture_Create(&texture, 28, 4, 4, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_SAMPLED, nullptr, 0x5678, 0,
                               __LINE__),
              1);
    texture.SetMinFilter(2);
    texture.SetMagFilter(2);
    texture.SetMipFilter(1);
    KZEFFECT_SAMPLER_SLOT* slot = KZEffectBinding_GetSamplerBlock(&first_, 0);
    ASSERT_NE(slot, nullptr);
    slot->texture = &texture;
    DrawFirst();
    const std::vector<rhi::TraceCall> samplers = Calls("CreateSamplerState");
    ASSERT_EQ(samplers.size(), 1u);
    EXPECT_EQ(samplers[0].args[0], 0x10) << "linear minification from the texture, point magnification from the effect";
    const std::vector<rhi::TraceCall> set_samplers = Calls("SetSamplers");
    ASSERT_EQ(set_samplers.size(), 1u);
    EXPECT_EQ(set_samplers[0].args[0], rhi::kStagePixel);
    EXPECT_EQ(set_samplers[0].args[1], 1) << "the parameter's register";
    EXPECT_EQ(BoundViewResource(), static_cast<rhi::Resource>(texture.device_object)) << "at the register";
    slot->texture = nullptr;
    texture.Destroy();
}

TEST_F(EffectPassTest, InputLayoutFollowsTheCommandsDeclaration) {
    uint8_t elements[1][KZVERTEXELEMENT_SIZE];
    KZVertexElement_Init(elements[0], KZStringCrcConst("POSITION"), 1, 0, 3, 32);
    KZVERTEXDECLARATION declaration;
    KZVertexDeclaration_Init(&declaration, elements[0], 1, 1);
    Commands commands;
    commands.EffectPass(&first_, Pass(), 0, &declaration);
    commands.EffectPass(&second_, Pass(), 0, &declaration);
    Execute(commands);
    EXPECT_EQ(Calls("CreateInputLayout").size(), 1u);
    EXPECT_EQ(Calls("IASetInputLayout").size(), 1u);
}

TEST_F(EffectPassTest, CommandsWithoutBindingOrPassDoNothing) {
    Commands commands;
    uint8_t* command = commands.Add(KZDL_OP_EFFECT_PASS, KZDL_SIZE_EFFECT_PASS);
    KZDisplayList_PutPointer(command, 16, Pass());
    command = commands.Add(KZDL_OP_EFFECT_PASS, KZDL_SIZE_EFFECT_PASS);
    KZDisplayList_PutPointer(command, 8, &first_);
    Execute(commands);
    EXPECT_EQ(Calls("CreateBuffer").size(), 0u);
    EXPECT_EQ(Calls("SetShader").size(), 0u);
}

TEST_F(EffectPassTest, AnEmptySlotSamplesTheDefaultTextureOfItsKind) {
    KZTexture_InitModule();
    KZTEXTURE* fallback = KZTexture_GetDefault2D();
    ASSERT_NE(fallback, nullptr);
    DrawFirst();
    EXPECT_EQ(BoundViewResource(), static_cast<rhi::Resource>(fallback->device_object));
    KZTexture_ShutdownModule();
}

TEST_F(EffectPassTest, MultisampledTargetsTakeTheMultisampledRasterizerState) {
    KZTEXTURE_PARAMETERS parameters;
    parameters.sample_count = 4;
    KZTEXTURE multisampled, single;
    ASSERT_EQ(KZTexture_Create(&multisampled, 28, 8, 8, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_GPU_WRITTEN, &parameters,
                               0x5678, 0, __LINE__),
              1);
    ASSERT_EQ(KZTexture_Create(&single, 28, 8, 8, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_GPU_WRITTEN, nullptr, 0x5678,
                               0, __LINE__),
              1);
    ASSERT_EQ(multisampled.GetKind(), KZTEXTURE_KIND_2D_MS);
    const KZEFFECT_PASS_DATA* data = KZEffectBinding_GetPassStates(&first_, Pass());
    for (KZTEXTURE* target : {&multisampled, &single}) {
        uint8_t block[184] = {};
        KZDisplayList_Put<uint16_t>(block, 2, 1u << 1);
        KZDisplayList_Put<uint16_t>(block, 6, 8);
        KZDisplayList_Put<uint16_t>(block, 8, 8);
        KZDisplayList_PutPointer(block, 40 + 8, target);
        KZDisplayList_ApplyTargets(block, 0, 1, 1);
        Commands commands;
        commands.EffectPass(&first_, Pass(), 0);
        Execute(commands);
        const std::vector<rhi::TraceCall> set = Calls("RSSetState");
        ASSERT_EQ(set.size(), 1u);
        const uint32_t expected = data->device_states[target == &single ? KZEFFECT_DEVICE_STATE_RASTERIZER
                                                                        : KZEFFECT_DEVICE_STATE_SPARE];
        EXPECT_NE(expected, 0u);
        EXPECT_EQ(set[0].args[0], int64_t{expected});
    }
    multisampled.Destroy();
    single.Destroy();
}

void CopyFlags(void* out) {
    const KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    auto* flags = static_cast<uint8_t*>(out);
    flags[0] = cache->depth_writable;
    flags[1] = cache->stencil_writable;
    flags[2] = cache->srgb;
}

TEST_F(EffectPassTest, PassStatesGiveTheTargetFlagsAndTheBlendFactor) {
    struct Case {
        uint32_t depth_test, depth_write, stencil, stencil_write_mask, srgb;
        uint8_t depth_writable, stencil_writable;
    };
    const Case cases[] = {
        {1, 1, 0, 0xFF, 0, 1, 0},  // depth written only with its test on
        {0, 1, 0, 0xFF, 1, 0, 0},
        {1, 0, 1, 0xFF, 0, 0, 1},  // stencil written when on with a mask
        {1, 0, 1, 0x00, 1, 0, 0},
    };
    KZEFFECT_PASS_DATA* data = KZEffectBinding_GetPassStates(&first_, Pass());
    data->states[72] = 0x80FF0000u;
    for (const Case& c : cases) {
        data->states[90] = c.depth_test;
        data->states[91] = c.depth_write;
        data->states[93] = c.stencil;
        data->states[96] = c.stencil_write_mask;
        data->states[89] = c.srgb;
        std::memset(data->device_states, 0, sizeof data->device_states);
        Commands commands;
        commands.EffectPass(&first_, Pass(), 0);
        uint8_t flags[3] = {};
        commands.Call(&CopyFlags, flags);
        Execute(commands);
        EXPECT_EQ(flags[0], c.depth_writable) << c.depth_test << c.depth_write;
        EXPECT_EQ(flags[1], c.stencil_writable) << c.stencil << c.stencil_write_mask;
        EXPECT_EQ(flags[2], c.srgb);
    }
    const std::vector<rhi::TraceCall> blend = Calls("OMSetBlendState");
    ASSERT_EQ(blend.size(), 1u);
    ASSERT_GE(blend[0].args.size(), 5u);
    const float expected[4] = {0.0f, 0.0f, 1.0f, 128.0f / 255.0f};
    for (int i = 0; i < 4; ++i) {
        float factor;
        const uint32_t bits = uint32_t(blend[0].args[1 + i]);
        std::memcpy(&factor, &bits, sizeof factor);
        EXPECT_EQ(factor, expected[i]) << i;
    }
}

TEST_F(EffectPassTest, AComputePassBindsItsUnorderedViewParameterAndNoRenderState) {
    JSON_VALUE_NODE node;
    KZEFFECT effect;
    KZEFFECT_BINDING binding{};
    Load(kComputeEffect, &node, &effect);
    Bind(&effect, &node, &binding);
    KZTEXTURE texture;
    ASSERT_EQ(kztest::CreateWritableTexture(&texture), 1);
    KZEffectBinding_GetSamplerBlock(&binding, 0)->texture = &texture;
    Commands commands;
    commands.EffectPass(&binding, &effect.passes[0], 0);
    uint8_t* dispatch = commands.Add(KZDL_OP_DISPATCH, KZDL_SIZE_DISPATCH);
    for (uint32_t offset : {4u, 8u, 12u}) KZDisplayList_Put<uint32_t>(dispatch, offset, 1);
    Seen seen{};
    commands.Call(&CopyState, &seen);
    Execute(commands);
    EXPECT_EQ(seen.render_state, nullptr);
    EXPECT_EQ(seen.pass.stages, 1u << rhi::kStageCompute);
    EXPECT_TRUE(Calls("OMSetBlendState").empty());
    const std::vector<rhi::TraceCall> views = Calls("CSSetUnorderedAccessViews");
    ASSERT_EQ(views.size(), 1u);
    // Start slot, count, then the views: nulls below the parameter's register.
    ASSERT_GE(views[0].args.size(), 5u);
    EXPECT_EQ(views[0].args[1], 3);
    EXPECT_EQ(views[0].args[2], 0);
    EXPECT_EQ(views[0].args[3], 0);
    EXPECT_EQ(trace_->ViewResource(uint32_t(views[0].args[4])), static_cast<rhi::Resource>(texture.device_object));
    EXPECT_EQ(Calls("Dispatch").size(), 1u);
    KZEffectBinding_GetSamplerBlock(&binding, 0)->texture = nullptr;
    texture.Destroy();
    KZEffectBinding_Release(&binding);
    effect.Destroy();
    node.Release(0);
}

TEST_F(EffectPassTest, ACommitMakesChangedStatesObjectsAndTheRenderThreadUsesThem) {
    kztest::ScopedPool scoped(1, 1, 64 * 1024);
    KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 0.0f);
    ASSERT_NE(list, nullptr);
    first_.states_changed = 1;
    list->SetEffectBinding(&first_, Pass());
    const uint32_t blend = KZEffectBinding_GetPassStates(&first_, Pass())->device_states[KZEFFECT_DEVICE_STATE_BLEND];
    EXPECT_NE(blend, 0u) << "made while recording";
    EXPECT_EQ(trace_->CallsNamed("CreateBlendState").size(), 1u);
    KZDisplayListPool_Submit(list, 0);
    KZDISPLAYLIST* taken = KZDisplayListPool_TakeNext();
    ASSERT_EQ(taken, list);
    KZEvent_Wait(&taken->jobs_done_event, KZ_WAIT_FOREVER);
    trace_->ClearCalls();
    KZDisplayList_ExecuteList(taken);
    taken->MarkExecuted();
    KZDisplayListPool_Release(taken);
    EXPECT_TRUE(trace_->CallsNamed("CreateBlendState").empty()) << "the snapshot carries the objects";
    const std::vector<rhi::TraceCall> set = trace_->CallsNamed("OMSetBlendState");
    EXPECT_EQ(std::count_if(set.begin(), set.end(), [&](const rhi::TraceCall& call) { return call.args[0] == blend; }),
              1)
        << "between the resets at the list's start and end";
}

}  // namespace
