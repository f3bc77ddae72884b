// A GL device over a headless GL 4.5 context on Mesa's software rasteriser
// (no display, no GPU), for the backend's pixel tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/plat_gl.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_gl.h"
#include "platform/rhi/plat_rhi_glsl.h"

namespace plat::rhi {

constexpr uint32_t kRgba8 = 28;

// One triangle over the whole viewport without vertex input (draw 3 vertices
// as a triangle list, both faces: its winding is counter-clockwise on screen).
constexpr const char* kFullScreenVertexShader = R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
void main() { gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1), 0.0, 1.0); }
)";
constexpr uint32_t kDepth32FStencil8 = 20;

// A headless GL 4.5 context on Mesa's software rasteriser, current for the
// test's thread: no display and no GPU needed.
class GlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        // Shaders compile anew in every test; the disk cache's writer thread,
        // still busy at exit, trips the leak checker's thread stop.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        gl::Outcome outcome;
        context_ = gl::Context::CreateHeadless(gl::ContextRequest{}, &outcome);
        ASSERT_TRUE(context_) << outcome.message;
        ASSERT_TRUE(context_->MakeCurrent().ok());
        ASSERT_EQ(CreateDevice(Backend::kOpenGL, DeviceOptions{}, &device_), Status::kOk);
    }
    void TearDown() override {
        for (uint32_t object : kept_) device_->Release(object);
        device_.reset();
        if (context_) context_->ReleaseCurrent();
    }

    // Objects released when the test ends.
    template <class Handle>
    Handle Keep(Handle handle) {
        kept_.push_back(HandleValue(handle));
        return handle;
    }
    Context& Ctx() { return device_->GetImmediateContext(); }

    // Readies one triangle over a size x size viewport drawn with the pixel
    // shader, both faces, no vertex input: Draw(3, 0) draws it.
    void PrepareFullScreen(uint32_t size, const char* pixel_shader) {
        RasterizerDesc both_faces;
        both_faces.cull_mode = 1;
        RasterizerState rasterizer = RasterizerState::kNull;
        EXPECT_EQ(device_->CreateRasterizerState(both_faces, &rasterizer), Status::kOk);
        Ctx().RSSetState(Keep(rasterizer));
        const Viewport viewport{0, 0, float(size), float(size), 0, 1};
        Ctx().RSSetViewports(1, &viewport);
        Ctx().SetShader(kStageVertex, Keep(MakeShader(kStageVertex, kFullScreenVertexShader)));
        Ctx().SetShader(kStagePixel, Keep(MakeShader(kStagePixel, pixel_shader)));
        Ctx().IASetPrimitiveTopology(4);
    }

    Resource Texture(uint32_t width, uint32_t height, uint32_t format, uint32_t bind,
                     const SubresourceData* initial = nullptr, uint32_t mips = 1) {
        TextureDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = format;
        desc.bind_flags = bind;
        desc.mip_levels = mips;
        Resource texture = Resource::kNull;
        EXPECT_EQ(device_->CreateTexture(desc, initial, &texture), Status::kOk);
        return texture;
    }
    std::vector<uint8_t> ReadBack(Resource texture, uint32_t level = 0) {
        MappedSubresource mapped;
        Context& context = device_->GetImmediateContext();
        EXPECT_EQ(context.Map(texture, level, kMapRead, 0, &mapped), Status::kOk);
        TextureDesc desc;
        device_->GetResourceDesc(texture, &desc);
        const uint32_t rows = std::max(1u, desc.height >> level);
        std::vector<uint8_t> bytes(static_cast<const uint8_t*>(mapped.data),
                                   static_cast<const uint8_t*>(mapped.data) + size_t(mapped.row_pitch) * rows);
        context.Unmap(texture, level);
        return bytes;
    }

    Resource Buffer(uint32_t bind, const void* data, uint32_t bytes) {
        BufferDesc desc;
        desc.byte_width = bytes;
        desc.bind_flags = bind;
        SubresourceData initial{data, 0, 0};
        Resource buffer = Resource::kNull;
        EXPECT_EQ(device_->CreateBuffer(desc, data ? &initial : nullptr, &buffer), Status::kOk);
        return buffer;
    }
    Shader MakeShader(Stage stage, const char* source, const std::vector<std::string>& inputs = {}) {
        const std::string code = MakeGlslShaderCode(stage, source, inputs);
        Shader shader = Shader::kNull;
        EXPECT_EQ(device_->CreateShader(stage, code.data(), code.size(), &shader), Status::kOk)
            << GlShaderLog(device_.get());
        return shader;
    }

    std::unique_ptr<gl::Context> context_;
    std::unique_ptr<Device> device_;
    std::vector<uint32_t> kept_;
};

}  // namespace plat::rhi
