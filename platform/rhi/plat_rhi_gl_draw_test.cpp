#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/rhi/plat_rhi_gl.h"
#include "platform/rhi/plat_rhi_gl_test_fixture.h"
#include "platform/rhi/plat_rhi_glsl.h"

namespace plat::rhi {
namespace {

constexpr const char* kColourVertexShader = R"(#version 450
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 0) out vec4 v_colour;
out gl_PerVertex { vec4 gl_Position; };
void main() {
    gl_Position = vec4(position, 1.0);
    v_colour = colour;
}
)";

constexpr const char* kColourPixelShader = R"(#version 450
layout(location = 0) in vec4 v_colour;
layout(location = 0) out vec4 target;
void main() { target = v_colour; }
)";

// Position and colour of one vertex, as the shaders above read them.
struct Vertex {
    float x, y, z;
    float r, g, b, a;
};
using Rgba = std::array<uint8_t, 4>;

constexpr uint32_t kSize = 8;
constexpr uint32_t kTriangleList = 4;
constexpr uint32_t kTriangleStrip = 5;

// Draws into an 8x8 RGBA target with the colour shaders and reads pixels back.
class GlDrawTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        target_ = Texture(kSize, kSize, kRgba8, kBindRenderTarget | kBindShaderResource);
        ASSERT_EQ(device_->CreateRenderTargetView(target_, nullptr, &view_), Status::kOk);
        vertex_shader_ = MakeShader(kStageVertex, kColourVertexShader, {"POSITION0", "COLOR0"});
        pixel_shader_ = MakeShader(kStagePixel, kColourPixelShader);
        const std::string code = MakeGlslShaderCode(kStageVertex, kColourVertexShader, {"POSITION0", "COLOR0"});
        const InputElementDesc elements[] = {{"POSITION", 0, 6, 0, 0, 0, 0}, {"COLOR", 0, 2, 0, 12, 0, 0}};
        ASSERT_EQ(device_->CreateInputLayout(elements, 2, code.data(), code.size(), &layout_), Status::kOk);
        Context& context = Ctx();
        context.SetShader(kStageVertex, vertex_shader_);
        context.SetShader(kStagePixel, pixel_shader_);
        context.IASetInputLayout(layout_);
        BindTarget(DepthStencilView::kNull);
        const float black[4] = {0, 0, 0, 1};
        context.ClearRenderTargetView(view_, black);
    }
    void TearDown() override {
        for (uint32_t object : objects_) device_->Release(object);
        device_->Release(layout_);
        device_->Release(vertex_shader_);
        device_->Release(pixel_shader_);
        device_->Release(view_);
        device_->Release(target_);
        GlDeviceTest::TearDown();
    }

    Context& Ctx() { return device_->GetImmediateContext(); }
    void BindTarget(DepthStencilView depth) {
        Ctx().OMSetRenderTargets(1, &view_, depth);
        const Viewport viewport{0, 0, float(kSize), float(kSize), 0, 1};
        Ctx().RSSetViewports(1, &viewport);
    }
    template <class Handle>
    Handle Keep(Handle handle) {
        objects_.push_back(HandleValue(handle));
        return handle;
    }
    // Vertices in a new buffer bound at slot 0, drawn as the topology.
    void DrawVertices(const std::vector<Vertex>& vertices, uint32_t topology) {
        Resource buffer = Keep(Buffer(kBindVertexBuffer, vertices.data(), uint32_t(vertices.size() * sizeof(Vertex))));
        const uint32_t stride = sizeof(Vertex), offset = 0;
        Ctx().IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
        Ctx().IASetPrimitiveTopology(topology);
        Ctx().Draw(uint32_t(vertices.size()), 0);
    }
    // A quad over the whole target at depth z.
    void DrawFullScreen(float z, float r, float g, float b, float a) {
        DrawVertices({{-1, 1, z, r, g, b, a}, {1, 1, z, r, g, b, a}, {-1, -1, z, r, g, b, a}, {1, -1, z, r, g, b, a}},
                     kTriangleStrip);
    }
    std::vector<Rgba> Pixels() {
        const std::vector<uint8_t> bytes = ReadBack(target_);
        std::vector<Rgba> pixels(kSize * kSize);
        std::memcpy(pixels.data(), bytes.data(), std::min(bytes.size(), pixels.size() * 4));
        return pixels;
    }
    static Rgba At(const std::vector<Rgba>& pixels, uint32_t x, uint32_t y) { return pixels[y * kSize + x]; }

    Resource target_ = Resource::kNull;
    RenderTargetView view_ = RenderTargetView::kNull;
    Shader vertex_shader_ = Shader::kNull;
    Shader pixel_shader_ = Shader::kNull;
    InputLayout layout_ = InputLayout::kNull;
    std::vector<uint32_t> objects_;
};

const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};

// The upper-left half: top-left, top-right, bottom-left, clockwise on screen.
const std::vector<Vertex> kUpperLeftTriangle = {
    {-1, 1, 0, 1, 0, 0, 1}, {1, 1, 0, 1, 0, 0, 1}, {-1, -1, 0, 1, 0, 0, 1}};

TEST_F(GlDrawTest, TriangleCoversItsPixelsWithRowZeroAtTheTop) {
    DrawVertices(kUpperLeftTriangle, kTriangleList);
    const std::vector<Rgba> pixels = Pixels();
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            if (x + y == kSize - 1) continue;  // centres on the diagonal edge
            EXPECT_EQ(At(pixels, x, y), x + y < kSize - 1 ? kRed : kBlack) << x << "," << y;
        }
    }
}

TEST_F(GlDrawTest, WindingDecidesWhichFacesAreCulled) {
    struct Case {
        uint32_t cull_mode;
        uint32_t front_counter_clockwise;
        bool drawn;  // the clockwise triangle
    };
    const Case cases[] = {{3, 0, true}, {3, 1, false}, {2, 0, false}, {2, 1, true}, {1, 0, true}};
    for (const Case& c : cases) {
        RasterizerDesc desc;
        desc.cull_mode = c.cull_mode;
        desc.front_counter_clockwise = c.front_counter_clockwise;
        RasterizerState state;
        ASSERT_EQ(device_->CreateRasterizerState(desc, &state), Status::kOk);
        Ctx().RSSetState(Keep(state));
        const float black[4] = {0, 0, 0, 1};
        Ctx().ClearRenderTargetView(view_, black);
        DrawVertices(kUpperLeftTriangle, kTriangleList);
        EXPECT_EQ(At(Pixels(), 1, 1), c.drawn ? kRed : kBlack) << c.cull_mode << " " << c.front_counter_clockwise;
    }
}

TEST_F(GlDrawTest, BlendingMixesWithTheTargetAndMasksChannels) {
    const float blue[4] = {0, 0, 1, 1};
    Ctx().ClearRenderTargetView(view_, blue);
    BlendDesc desc;
    desc.render_target[0].blend_enable = 1;
    desc.render_target[0].src_blend = 5;   // source alpha
    desc.render_target[0].dest_blend = 6;  // one minus source alpha
    BlendState blend;
    ASSERT_EQ(device_->CreateBlendState(desc, &blend), Status::kOk);
    Ctx().OMSetBlendState(Keep(blend), nullptr, 0xFFFFFFFFu);
    // 0.6 and 0.4 are whole steps of 1/255: the mix is exact.
    DrawFullScreen(0, 1, 0, 0, 0.6f);
    EXPECT_EQ(At(Pixels(), 3, 3), (Rgba{153, 0, 102, 153}));

    // Write mask: green only; a clear ignores the mask.
    desc.render_target[0].blend_enable = 0;
    desc.render_target[0].write_mask = 0x2;
    BlendState green_only;
    ASSERT_EQ(device_->CreateBlendState(desc, &green_only), Status::kOk);
    Ctx().OMSetBlendState(Keep(green_only), nullptr, 0xFFFFFFFFu);
    DrawFullScreen(0, 1, 1, 1, 1);
    EXPECT_EQ(At(Pixels(), 3, 3), (Rgba{153, 255, 102, 153}));
    const float grey[4] = {0.2f, 0.2f, 0.2f, 0.2f};
    Ctx().ClearRenderTargetView(view_, grey);
    EXPECT_EQ(At(Pixels(), 3, 3), (Rgba{51, 51, 51, 51}));

    // The blend factor constant.
    desc.render_target[0].blend_enable = 1;
    desc.render_target[0].write_mask = 0xF;
    desc.render_target[0].src_blend = 14;  // blend factor
    desc.render_target[0].dest_blend = 1;  // zero
    BlendState by_factor;
    ASSERT_EQ(device_->CreateBlendState(desc, &by_factor), Status::kOk);
    const float factor[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    Ctx().OMSetBlendState(Keep(by_factor), factor, 0xFFFFFFFFu);
    DrawFullScreen(0, 1, 1, 1, 1);
    EXPECT_EQ(At(Pixels(), 0, 7), (Rgba{51, 102, 153, 255}));
}

TEST_F(GlDrawTest, DepthTestKeepsTheNearestSurface) {
    Resource depth = Keep(Texture(kSize, kSize, kDepth32FStencil8, kBindDepthStencil));
    DepthStencilView depth_view;
    ASSERT_EQ(device_->CreateDepthStencilView(depth, nullptr, &depth_view), Status::kOk);
    Keep(depth_view);
    BindTarget(depth_view);
    Ctx().ClearDepthStencilView(depth_view, kClearDepth | kClearStencil, 0.5f, 0);
    DrawFullScreen(0.75f, 1, 0, 0, 1);  // behind the cleared depth: hidden
    EXPECT_EQ(At(Pixels(), 4, 4), kBlack);
    DrawFullScreen(0.25f, 0, 1, 0, 1);
    DrawFullScreen(0.3f, 0, 0, 1, 1);  // behind the green one now
    EXPECT_EQ(At(Pixels(), 4, 4), kGreen);

    // Depth test off: drawn whatever the depth.
    DepthStencilDesc desc;
    desc.depth_enable = 0;
    DepthStencilState off;
    ASSERT_EQ(device_->CreateDepthStencilState(desc, &off), Status::kOk);
    Ctx().OMSetDepthStencilState(Keep(off), 0);
    DrawFullScreen(0.9f, 1, 0, 0, 1);
    EXPECT_EQ(At(Pixels(), 4, 4), kRed);

    // Greater-equal without writes: passes against 0.25 but leaves it.
    desc.depth_enable = 1;
    desc.depth_func = 7;
    desc.depth_write_mask = 0;
    DepthStencilState greater;
    ASSERT_EQ(device_->CreateDepthStencilState(desc, &greater), Status::kOk);
    Ctx().OMSetDepthStencilState(Keep(greater), 0);
    DrawFullScreen(0.1f, 1, 1, 1, 1);  // 0.1 < 0.25: fails
    EXPECT_EQ(At(Pixels(), 4, 4), kRed);
    DrawFullScreen(0.6f, 0, 1, 0, 1);
    EXPECT_EQ(At(Pixels(), 4, 4), kGreen);
}

TEST_F(GlDrawTest, StencilCountsWhereItWasDrawn) {
    Resource depth = Keep(Texture(kSize, kSize, kDepth32FStencil8, kBindDepthStencil));
    DepthStencilView depth_view;
    ASSERT_EQ(device_->CreateDepthStencilView(depth, nullptr, &depth_view), Status::kOk);
    Keep(depth_view);
    BindTarget(depth_view);
    Ctx().ClearDepthStencilView(depth_view, kClearDepth | kClearStencil, 1.0f, 0);
    DepthStencilDesc write;
    write.depth_enable = 0;
    write.stencil_enable = 1;
    write.front_face.pass_op = write.back_face.pass_op = 3;  // replace
    DepthStencilState writer;
    ASSERT_EQ(device_->CreateDepthStencilState(write, &writer), Status::kOk);
    Ctx().OMSetDepthStencilState(Keep(writer), 7);
    DrawVertices(kUpperLeftTriangle, kTriangleList);
    DepthStencilDesc test = write;
    test.front_face = test.back_face = StencilOpDesc{1, 1, 1, 3};  // keep, equal
    DepthStencilState tester;
    ASSERT_EQ(device_->CreateDepthStencilState(test, &tester), Status::kOk);
    Ctx().OMSetDepthStencilState(Keep(tester), 7);
    DrawFullScreen(0, 0, 1, 0, 1);
    const std::vector<Rgba> pixels = Pixels();
    EXPECT_EQ(At(pixels, 0, 0), kGreen);
    EXPECT_EQ(At(pixels, 7, 7), kBlack);
}

TEST_F(GlDrawTest, ScissorLimitsDrawsButNotClears) {
    RasterizerDesc desc;
    desc.scissor_enable = 1;
    desc.cull_mode = 1;
    RasterizerState state;
    ASSERT_EQ(device_->CreateRasterizerState(desc, &state), Status::kOk);
    Ctx().RSSetState(Keep(state));
    const Rect rect{2, 1, 6, 3};
    Ctx().RSSetScissorRects(1, &rect);
    DrawFullScreen(0, 0, 1, 0, 1);
    std::vector<Rgba> pixels = Pixels();
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 1 && y < 3;
            ASSERT_EQ(At(pixels, x, y), inside ? kGreen : kBlack) << x << "," << y;
        }
    }
    const float red[4] = {1, 0, 0, 1};
    Ctx().ClearRenderTargetView(view_, red);
    pixels = Pixels();
    EXPECT_EQ(At(pixels, 0, 0), kRed);
    EXPECT_EQ(At(pixels, 7, 7), kRed);
    // The scissor still holds for the next draw.
    DrawFullScreen(0, 0, 1, 0, 1);
    pixels = Pixels();
    EXPECT_EQ(At(pixels, 0, 0), kRed);
    EXPECT_EQ(At(pixels, 2, 1), kGreen);
}

TEST_F(GlDrawTest, ViewportPlacesTheDrawFromTheTopLeft) {
    const Viewport quarter{4, 0, 4, 4, 0, 1};
    Ctx().RSSetViewports(1, &quarter);
    DrawFullScreen(0, 0, 1, 0, 1);
    const std::vector<Rgba> pixels = Pixels();
    EXPECT_EQ(At(pixels, 5, 1), kGreen);
    EXPECT_EQ(At(pixels, 1, 1), kBlack);
    EXPECT_EQ(At(pixels, 5, 5), kBlack);
}

constexpr const char* kTintPixelShader = R"(#version 450
layout(std140, binding = KZ_CBUFFER(1)) uniform Constants { vec4 tint; };
layout(location = 0) out vec4 target;
void main() { target = tint; }
)";

TEST_F(GlDrawTest, ConstantBufferReachesTheStageItIsBoundTo) {
    Shader tint = Keep(MakeShader(kStagePixel, kTintPixelShader));
    Ctx().SetShader(kStagePixel, tint);
    const float green[4] = {0, 1, 0, 1}, red[4] = {1, 0, 0, 1};
    Resource pixel_constants = Keep(Buffer(kBindConstantBuffer, green, sizeof green));
    Resource vertex_constants = Keep(Buffer(kBindConstantBuffer, red, sizeof red));
    // The same slot of another stage is another binding.
    Ctx().SetConstantBuffers(kStagePixel, 1, 1, &pixel_constants);
    Ctx().SetConstantBuffers(kStageVertex, 1, 1, &vertex_constants);
    DrawFullScreen(0, 0, 0, 0, 1);
    EXPECT_EQ(At(Pixels(), 2, 6), kGreen);

    // New contents through a discarding map reach the next draw.
    MappedSubresource mapped;
    ASSERT_EQ(Ctx().Map(pixel_constants, 0, kMapWriteDiscard, 0, &mapped), Status::kOk);
    const float yellow[4] = {1, 1, 0, 1};
    std::memcpy(mapped.data, yellow, sizeof yellow);
    Ctx().Unmap(pixel_constants, 0);
    DrawFullScreen(0, 0, 0, 0, 1);
    EXPECT_EQ(At(Pixels(), 2, 6), (Rgba{255, 255, 0, 255}));
}

TEST_F(GlDrawTest, IndexedDrawsUseTheIndexFormatOffsetAndBaseVertex) {
    // Two quads: left half red at vertices 0-3, right half green at 4-7.
    const std::vector<Vertex> vertices = {
        {-1, 1, 0, 1, 0, 0, 1}, {0, 1, 0, 1, 0, 0, 1}, {0, -1, 0, 1, 0, 0, 1}, {-1, -1, 0, 1, 0, 0, 1},
        {0, 1, 0, 0, 1, 0, 1},  {1, 1, 0, 0, 1, 0, 1}, {1, -1, 0, 0, 1, 0, 1}, {0, -1, 0, 0, 1, 0, 1}};
    Resource buffer = Keep(Buffer(kBindVertexBuffer, vertices.data(), uint32_t(vertices.size() * sizeof(Vertex))));
    const uint32_t stride = sizeof(Vertex), offset = 0;
    Ctx().IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
    Ctx().IASetPrimitiveTopology(kTriangleList);
    // Two unused indices in front: the binding offset skips them.
    const uint16_t indices[] = {9, 9, 0, 1, 2, 0, 2, 3};
    Resource index_buffer = Keep(Buffer(kBindIndexBuffer, indices, sizeof indices));
    Ctx().IASetIndexBuffer(index_buffer, 57, 4);
    Ctx().DrawIndexed(3, 0, 4);  // the right quad's upper triangle only
    std::vector<Rgba> pixels = Pixels();
    EXPECT_EQ(At(pixels, 6, 1), kGreen);
    EXPECT_EQ(At(pixels, 5, 6), kBlack);
    EXPECT_EQ(At(pixels, 1, 1), kBlack);
    Ctx().DrawIndexed(6, 0, 0);
    pixels = Pixels();
    EXPECT_EQ(At(pixels, 1, 1), kRed);
    EXPECT_EQ(At(pixels, 1, 6), kRed);

    const uint32_t wide[] = {0, 1, 2, 0, 2, 3};
    Resource wide_buffer = Keep(Buffer(kBindIndexBuffer, wide, sizeof wide));
    Ctx().IASetIndexBuffer(wide_buffer, 42, 0);
    Ctx().DrawIndexed(3, 3, 4);  // the right quad's lower triangle
    EXPECT_EQ(At(Pixels(), 5, 6), kGreen);
}

constexpr const char* kInstancedVertexShader = R"(#version 450
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 shift;
layout(location = 0) out vec4 v_colour;
out gl_PerVertex { vec4 gl_Position; };
void main() {
    gl_Position = vec4(position.xy + shift, position.z, 1.0);
    v_colour = colour;
}
)";

TEST_F(GlDrawTest, InstancesStepThroughTheirOwnSlot) {
    const std::string code =
        MakeGlslShaderCode(kStageVertex, kInstancedVertexShader, {"POSITION0", "COLOR0", "TEXCOORD3"});
    Shader shader = Keep(MakeShader(kStageVertex, kInstancedVertexShader, {"POSITION0", "COLOR0", "TEXCOORD3"}));
    const InputElementDesc elements[] = {{"POSITION", 0, 6, 0, 0, 0, 0},
                                         {"COLOR", 0, 2, 0, 0xFFFFFFFFu, 0, 0},
                                         {"texcoord", 3, 16, 1, 0, 1, 1}};
    InputLayout layout;
    ASSERT_EQ(device_->CreateInputLayout(elements, 3, code.data(), code.size(), &layout), Status::kOk);
    Ctx().SetShader(kStageVertex, shader);
    Ctx().IASetInputLayout(Keep(layout));
    // A quad over the left quarter, shifted by each instance.
    const std::vector<Vertex> quad = {
        {-1, 1, 0, 0, 1, 0, 1}, {-0.5f, 1, 0, 0, 1, 0, 1}, {-1, -1, 0, 0, 1, 0, 1}, {-0.5f, -1, 0, 0, 1, 0, 1}};
    const float shifts[] = {0.0f, 0.0f, 1.0f, 0.0f};
    const Resource buffers[] = {Keep(Buffer(kBindVertexBuffer, quad.data(), uint32_t(quad.size() * sizeof(Vertex)))),
                                Keep(Buffer(kBindVertexBuffer, shifts, sizeof shifts))};
    const uint32_t strides[] = {sizeof(Vertex), 8}, offsets[] = {0, 0};
    Ctx().IASetVertexBuffers(0, 2, buffers, strides, offsets);
    Ctx().IASetPrimitiveTopology(kTriangleStrip);
    Ctx().DrawInstanced(4, 2, 0, 0);
    std::vector<Rgba> pixels = Pixels();
    EXPECT_EQ(At(pixels, 0, 4), kGreen);
    EXPECT_EQ(At(pixels, 4, 4), kGreen);
    EXPECT_EQ(At(pixels, 2, 4), kBlack);
    EXPECT_EQ(At(pixels, 6, 4), kBlack);
}

constexpr const char* kTexturedVertexShader = R"(#version 450
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 0) out vec2 v_uv;
out gl_PerVertex { vec4 gl_Position; };
void main() {
    gl_Position = vec4(position, 0.0, 1.0);
    v_uv = uv;
}
)";
constexpr const char* kTexturedPixelShader = R"(#version 450
layout(binding = KZ_TEXTURE(2)) uniform sampler2D image;
layout(location = 0) in vec2 v_uv;
layout(location = 0) out vec4 target;
void main() { target = texture(image, v_uv); }
)";

// Drawn with the texture, its view and the vertex buffer made here, or on a
// loading thread while this one holds the context.
class GlTexturedDrawTest : public GlDrawTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GlTexturedDrawTest, TexturesAreSampledThroughTheirSlotsWithRowZeroAtUvZero) {
    const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const float quad[] = {-1, 1, 0, 0, 1, 1, 1, 0, -1, -1, 0, 1, 1, -1, 1, 1};
    SubresourceData initial{texels, 8, 0};
    Resource image = Resource::kNull, buffer = Resource::kNull;
    ShaderResourceView image_view = ShaderResourceView::kNull;
    auto make = [&] {
        image = Keep(Texture(2, 2, kRgba8, kBindShaderResource, &initial));
        EXPECT_EQ(device_->CreateShaderResourceView(image, nullptr, &image_view), Status::kOk);
        buffer = Keep(Buffer(kBindVertexBuffer, quad, sizeof quad));
    };
    if (GetParam()) std::thread(make).join();
    else make();
    ASSERT_NE(image_view, ShaderResourceView::kNull);
    SamplerDesc point;
    point.filter = 0;
    point.address_u = point.address_v = 3;
    SamplerState sampler;
    ASSERT_EQ(device_->CreateSamplerState(point, &sampler), Status::kOk);
    const std::vector<std::string> inputs = {"POSITION0", "TEXCOORD0"};
    const std::string code = MakeGlslShaderCode(kStageVertex, kTexturedVertexShader, inputs);
    const InputElementDesc elements[] = {{"POSITION", 0, 16, 0, 0, 0, 0}, {"TEXCOORD", 0, 16, 0, 8, 0, 0}};
    InputLayout layout;
    ASSERT_EQ(device_->CreateInputLayout(elements, 2, code.data(), code.size(), &layout), Status::kOk);
    Ctx().SetShader(kStageVertex, Keep(MakeShader(kStageVertex, kTexturedVertexShader, inputs)));
    Ctx().SetShader(kStagePixel, Keep(MakeShader(kStagePixel, kTexturedPixelShader)));
    Ctx().IASetInputLayout(Keep(layout));
    Ctx().SetShaderResources(kStagePixel, 2, 1, &image_view);
    Ctx().SetSamplers(kStagePixel, 2, 1, &sampler);
    Keep(image_view);
    Keep(sampler);
    const uint32_t stride = 16, offset = 0;
    Ctx().IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
    Ctx().IASetPrimitiveTopology(kTriangleStrip);
    Ctx().Draw(4, 0);
    const std::vector<Rgba> pixels = Pixels();
    EXPECT_EQ(At(pixels, 1, 1), kRed);
    EXPECT_EQ(At(pixels, 6, 1), kGreen);
    EXPECT_EQ(At(pixels, 1, 6), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(At(pixels, 6, 6), (Rgba{255, 255, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(MadeHereOrOnAnotherThread, GlTexturedDrawTest, ::testing::Bool());

TEST_F(GlDrawTest, ClearStateUnbindsEverythingAndRestoresDefaults) {
    RasterizerDesc desc;
    desc.cull_mode = 2;  // would cull the clockwise triangle
    RasterizerState state;
    ASSERT_EQ(device_->CreateRasterizerState(desc, &state), Status::kOk);
    Ctx().RSSetState(Keep(state));
    Ctx().ClearState();
    DrawVertices(kUpperLeftTriangle, kTriangleList);  // no shaders, no targets: nothing
    EXPECT_EQ(At(Pixels(), 1, 1), kBlack);
    Ctx().SetShader(kStageVertex, vertex_shader_);
    Ctx().SetShader(kStagePixel, pixel_shader_);
    Ctx().IASetInputLayout(layout_);
    BindTarget(DepthStencilView::kNull);
    DrawVertices(kUpperLeftTriangle, kTriangleList);
    EXPECT_EQ(At(Pixels(), 1, 1), kRed) << "back to culling back faces";
}

TEST_F(GlDeviceTest, PipelineObjectsRefuseWhatTheDeviceDoesNotDefine) {
    Shader shader;
    const std::string vertex = MakeGlslShaderCode(kStageVertex, kColourVertexShader, {"POSITION0", "COLOR0"});
    EXPECT_EQ(device_->CreateShader(kStagePixel, vertex.data(), vertex.size(), &shader), Status::kInvalidArgument)
        << "the header names another stage";
    EXPECT_EQ(device_->CreateShader(kStageVertex, "#version 450\n", 13, &shader), Status::kInvalidArgument);
    const std::string broken = MakeGlslShaderCode(kStagePixel, "#version 450\nvoid main() { nonsense; }\n");
    EXPECT_EQ(device_->CreateShader(kStagePixel, broken.data(), broken.size(), &shader), Status::kInvalidArgument);
    EXPECT_EQ(shader, Shader::kNull);
    EXPECT_NE(GlShaderLog(device_.get()), "");

    const InputElementDesc position_only[] = {{"POSITION", 0, 6, 0, 0, 0, 0}};
    const InputElementDesc odd_format[] = {{"POSITION", 0, 999, 0, 0, 0, 0}, {"COLOR", 0, 2, 0, 12, 0, 0}};
    InputLayout layout;
    EXPECT_EQ(device_->CreateInputLayout(position_only, 1, vertex.data(), vertex.size(), &layout),
              Status::kInvalidArgument)
        << "the shader's colour input has no element";
    EXPECT_EQ(device_->CreateInputLayout(odd_format, 2, vertex.data(), vertex.size(), &layout),
              Status::kInvalidArgument);

    BlendDesc blend;
    blend.render_target[0].src_blend = 12;
    BlendState blend_state;
    EXPECT_EQ(device_->CreateBlendState(blend, &blend_state), Status::kInvalidArgument);
    DepthStencilDesc depth;
    depth.depth_func = 0;
    DepthStencilState depth_state;
    EXPECT_EQ(device_->CreateDepthStencilState(depth, &depth_state), Status::kInvalidArgument);
    RasterizerDesc raster;
    raster.fill_mode = 1;
    RasterizerState raster_state;
    EXPECT_EQ(device_->CreateRasterizerState(raster, &raster_state), Status::kInvalidArgument);
    SamplerDesc sampler;
    sampler.address_u = 6;
    SamplerState sampler_state;
    EXPECT_EQ(device_->CreateSamplerState(sampler, &sampler_state), Status::kInvalidArgument);
}

}  // namespace
}  // namespace plat::rhi
