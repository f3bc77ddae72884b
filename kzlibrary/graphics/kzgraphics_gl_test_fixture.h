// Engine tests over the OpenGL device: a headless GL context on Mesa's
// software rasteriser, current for the test's thread (which plays the render
// thread), and a GL device installed as the process's device.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "platform/gl/plat_gl.h"
#include "platform/rhi/plat_rhi.h"

class KZGraphicsOnGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        // Shaders compile anew in every test; the disk cache's writer thread,
        // still busy at exit, trips the leak checker's thread stop.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        plat::gl::Outcome outcome;
        context_ = plat::gl::Context::CreateHeadless(plat::gl::ContextRequest{}, &outcome);
        ASSERT_TRUE(context_) << outcome.message;
        ASSERT_TRUE(context_->MakeCurrent().ok());
        ASSERT_EQ(plat::rhi::CreateDevice(plat::rhi::Backend::kOpenGL, plat::rhi::DeviceOptions{}, &device_),
                  plat::rhi::Status::kOk);
        KZGraphics_SetDevice(device_.get());
    }
    void TearDown() override {
        KZGraphics_SetDevice(nullptr);
        device_.reset();
        if (context_) context_->ReleaseCurrent();
    }

    std::unique_ptr<plat::gl::Context> context_;
    std::unique_ptr<plat::rhi::Device> device_;
};
