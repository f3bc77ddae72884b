// Tests of the GL backend: a headless GL 4.5 context on Mesa's software
// rasteriser, current for the test's thread (no display, no GPU), and a
// device over it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/gl/plat_gl.h"
#include "platform/rhi/plat_rhi.h"

namespace plat::rhi {

class HeadlessGlDeviceTest : public ::testing::Test {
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
        device_.reset();
        if (context_) context_->ReleaseCurrent();
    }

    std::unique_ptr<gl::Context> context_;
    std::unique_ptr<Device> device_;
};

}  // namespace plat::rhi
