// Test helper of the graphics module: a fixture whose graphics device is a
// recording device, set as the process's device for the test's duration.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "kzlibrary/graphics/kzgraphicsdevice.h"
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

}  // namespace kztest
