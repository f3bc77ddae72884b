#include "kzlibrary/effect/kzeffectshader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kztracedevice_testing.h"
#include "kzlibrary/graphics/kzvertexstream.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace rhi = plat::rhi;

namespace {

constexpr char kVertexCode[] = R"(//kzglsl vertex POSITION0 TEXCOORD1
#version 450
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(std140, binding = KZ_CBUFFER(12)) uniform Effect { vec4 tint; };
layout(std140, binding = KZ_CBUFFER( 13 )) uniform Matrices { vec4 rows[3]; };
void main() { gl_Position = vec4(position, 1.0) + tint * uv.x; }
)";

constexpr char kPixelCode[] = R"(//kzglsl pixel
#version 450
layout(binding = KZ_TEXTURE(2)) uniform sampler2D source;
layout(binding = KZ_TEXTURE(0)) uniform sampler2D other;
layout(location = 0) out vec4 target;
void main() { target = texture(source, vec2(0.0)) + texture(other, vec2(0.0)); }
)";

KZEFFECT_SHADER ShaderOf(const char* code) {
    KZEFFECT_SHADER shader{};
    shader.code = code;
    shader.code_size = std::strlen(code);
    return shader;
}

class EffectShaderTest : public kztest::TraceDeviceTest {
protected:
    // Position (three floats), a colour the shader does not read (four bytes)
    // and a second texture coordinate (two floats), offsets assigned.
    void MakeDeclaration(KZVERTEXDECLARATION* declaration, uint8_t (*elements)[KZVERTEXELEMENT_SIZE]) {
        KZVertexElement_Init(elements[0], KZStringCrcConst("POSITION"), 1, 0, 3, 32);
        KZVertexElement_Init(elements[1], KZStringCrcConst("COLOR"), 1, 0, 4, 8);
        KZVertexElement_Init(elements[2], KZStringCrcConst("TEXCOORD1"), 1, 0, 2, 32);
        KZVertexDeclaration_Init(declaration, elements[0], 3, 1);
    }

};

TEST_F(EffectShaderTest, ShaderIsMadeOnceAndReadsItsSlotsFromTheCode) {
    KZEFFECT_SHADER vertex = ShaderOf(kVertexCode), pixel = ShaderOf(kPixelCode);
    const uint32_t made = KZEffectShader_Create(&vertex, rhi::kStageVertex);
    ASSERT_NE(made, 0u);
    EXPECT_EQ(KZEffectShader_Create(&vertex, rhi::kStageVertex), made);
    EXPECT_EQ(trace_->CallsNamed("CreateShader").size(), 1u);
    const KZEFFECT_SHADER_DEVICE* side = KZEffectShader_GetDevice(&vertex);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->constant_slots, (1u << 12) | (1u << 13));
    EXPECT_EQ(side->flags & KZEFFECTSHADER_READS_EFFECT_CONSTANTS, KZEFFECTSHADER_READS_EFFECT_CONSTANTS);
    EXPECT_EQ(side->resource_slots, 0u);

    ASSERT_NE(KZEffectShader_Create(&pixel, rhi::kStagePixel), 0u);
    side = KZEffectShader_GetDevice(&pixel);
    EXPECT_EQ(side->resource_slots, 0b101u);
    EXPECT_EQ(side->sampler_slots, 0b101u);
    EXPECT_EQ(side->flags, 0u) << "no effect constants in the pixel code";
    KZEffectShader_Release(&vertex);
    KZEffectShader_Release(&pixel);
    EXPECT_EQ(vertex.device, nullptr);
    EXPECT_EQ(trace_->ReferenceCount(made), 0u) << "released with the record";
}

TEST_F(EffectShaderTest, NothingIsMadeWithoutCodeDeviceOrValidStage) {
    KZEFFECT_SHADER empty{};
    EXPECT_EQ(KZEffectShader_Create(&empty, rhi::kStageVertex), 0u);
    EXPECT_EQ(KZEffectShader_Create(nullptr, rhi::kStageVertex), 0u);
    KZEFFECT_SHADER vertex = ShaderOf(kVertexCode);
    EXPECT_EQ(KZEffectShader_Create(&vertex, 6), 0u);
    KZGraphics_SetDevice(nullptr);
    EXPECT_EQ(KZEffectShader_Create(&vertex, rhi::kStageVertex), 0u);
    EXPECT_EQ(KZEffectShader_GetInputLayout(&vertex, nullptr), 0u);
    KZEffectShader_Release(&vertex);
}

TEST_F(EffectShaderTest, RefusedCodeIsNotOfferedAgainOnTheSameDevice) {
    KZEFFECT_SHADER vertex = ShaderOf(kVertexCode);
    trace_->FailCreations(rhi::Status::kInvalidArgument);
    EXPECT_EQ(KZEffectShader_Create(&vertex, rhi::kStageVertex), 0u);
    trace_->FailCreations(rhi::Status::kOk);
    EXPECT_EQ(KZEffectShader_Create(&vertex, rhi::kStageVertex), 0u);
    EXPECT_EQ(trace_->CallsNamed("CreateShader").size(), 1u);
    KZEffectShader_Release(&vertex);
}

TEST_F(EffectShaderTest, ANewDeviceGetsItsOwnShader) {
    KZEFFECT_SHADER vertex = ShaderOf(kVertexCode);
    ASSERT_NE(KZEffectShader_Create(&vertex, rhi::kStageVertex), 0u);
    std::unique_ptr<rhi::Device> second;
    ASSERT_EQ(rhi::CreateDevice(rhi::Backend::kTrace, rhi::DeviceOptions{}, &second), rhi::Status::kOk);
    KZGraphics_SetDevice(second.get());
    EXPECT_NE(KZEffectShader_Create(&vertex, rhi::kStageVertex), 0u);
    EXPECT_EQ(rhi::AsTraceDevice(second.get())->CallsNamed("CreateShader").size(), 1u);
    KZEffectShader_Release(&vertex);
    KZGraphics_SetDevice(device_.get());
}

TEST_F(EffectShaderTest, InputLayoutFeedsTheShaderInputsAndIsKeptPerDeclaration) {
    KZEFFECT_SHADER vertex = ShaderOf(kVertexCode);
    uint8_t elements[3][KZVERTEXELEMENT_SIZE];
    KZVERTEXDECLARATION declaration;
    MakeDeclaration(&declaration, elements);
    const uint32_t layout = KZEffectShader_GetInputLayout(&vertex, &declaration);
    ASSERT_NE(layout, 0u);
    EXPECT_EQ(KZEffectShader_GetInputLayout(&vertex, &declaration), layout);
    const std::vector<rhi::TraceCall> made = trace_->CallsNamed("CreateInputLayout");
    ASSERT_EQ(made.size(), 1u);
    // Count, then per element: semantic index, format, slot, offset, class, step.
    const std::vector<int64_t> expected = {2, 0, 6, 0, 0, 0, 0, 1, 16, 0, 16, 0, 0};
    ASSERT_GE(made[0].args.size(), expected.size());
    EXPECT_EQ(std::vector<int64_t>(made[0].args.begin(), made[0].args.begin() + long(expected.size())), expected)
        << "the colour the shader does not read is left out";

    // Another declaration (the colour moved to a second stream) gets its own layout.
    uint8_t other_elements[3][KZVERTEXELEMENT_SIZE];
    KZVERTEXDECLARATION other;
    MakeDeclaration(&other, other_elements);
    KZVertexElement_Init(other_elements[1], KZStringCrcConst("COLOR"), 1, 1, 4, 8);
    KZVertexDeclaration_Init(&other, other_elements[0], 3, 1);
    EXPECT_NE(KZEffectShader_GetInputLayout(&vertex, &other), layout);
    EXPECT_EQ(trace_->CallsNamed("CreateInputLayout").size(), 2u);
    KZEffectShader_Release(&vertex);
    EXPECT_EQ(trace_->ReferenceCount(layout), 0u);
}

TEST_F(EffectShaderTest, CodeWithoutInputNamesGivesNoLayout) {
    KZEFFECT_SHADER pixel = ShaderOf(kPixelCode);
    uint8_t elements[3][KZVERTEXELEMENT_SIZE];
    KZVERTEXDECLARATION declaration;
    MakeDeclaration(&declaration, elements);
    EXPECT_EQ(KZEffectShader_GetInputLayout(&pixel, &declaration), 0u);
    EXPECT_EQ(trace_->CallsNamed("CreateInputLayout").size(), 0u);
    KZEffectShader_Release(&pixel);
}

}  // namespace
