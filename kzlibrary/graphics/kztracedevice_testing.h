// Test helper of the graphics module: a fixture whose graphics device is a
// recording device, set as the process's device for the test's duration.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kztexture.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace kztest {

class TraceDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(plat::rhi::CreateDevice(plat::rhi::Backend::kTrace, plat::rhi::DeviceOptions{}, &device_),
                  plat::rhi::Status::kOk);
        trace_ = plat::rhi::AsTraceDevice(device_.get());
        KZGraphics_SetDevice(device_.get());
    }
    void TearDown() override { KZGraphics_SetDevice(nullptr); }

    std::unique_ptr<plat::rhi::Device> device_;
    plat::rhi::TraceDevice* trace_ = nullptr;
};

// An 8x8 colour texture shaders can sample and write (unordered access).
inline int CreateWritableTexture(KZTEXTURE* texture) {
    KZTEXTURE_PARAMETERS parameters;
    parameters.ask_unordered_access = 1;
    return KZTexture_Create(texture, 28, 8, 8, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED, &parameters,
                            0x5678, 0, __LINE__);
}

}  // namespace kztest
