#include "platform/rhi/plat_rhi_gl_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/rhi/plat_rhi_gl.h"
#include "platform/rhi/plat_rhi_gl_test_fixture.h"

namespace plat::rhi {
namespace {

// A one-shot signal between two threads.
class Event {
public:
    void Set() {
        std::lock_guard<std::mutex> hold(mutex_);
        set_ = true;
        changed_.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> hold(mutex_);
        changed_.wait(hold, [&] { return set_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = false;
};

// 4x4 texels whose bytes tell the thread and the texel apart.
std::vector<uint8_t> Pattern(uint8_t seed) {
    std::vector<uint8_t> bytes(4 * 4 * 4);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(seed * 31 + i);
    return bytes;
}

class GlThreadsTest : public GlDeviceTest {
protected:
    Resource Filled(const std::vector<uint8_t>& texels) {
        SubresourceData initial{texels.data(), 16, 0};
        return Texture(4, 4, kRgba8, kBindShaderResource | kBindRenderTarget, &initial);
    }
    // Copied on this thread into a texture of its own, so the GPU reads the
    // other thread's texels here, then read back.
    std::vector<uint8_t> CopiedHere(Resource texture) {
        Resource copy = Texture(4, 4, kRgba8, kBindShaderResource);
        device_->GetImmediateContext().CopyResource(copy, texture);
        std::vector<uint8_t> bytes = ReadBack(copy);
        device_->Release(copy);
        return bytes;
    }
    // Keeps the immediate context busy until `done`, as a render thread does
    // between lists; each call takes in what other threads queued.
    void RunUntil(const std::atomic<bool>& done) {
        while (!done.load()) device_->GetImmediateContext().Flush();
    }
};

TEST_F(GlThreadsTest, TextureFilledOnAnotherThreadReadsBackExactlyHere) {
    const std::vector<uint8_t> texels = Pattern(7);
    Resource texture = Resource::kNull;
    std::thread([&] { texture = Filled(texels); }).join();
    ASSERT_NE(texture, Resource::kNull);
    EXPECT_EQ(CopiedHere(texture), texels);
    EXPECT_EQ(ReadBack(texture), texels);
    device_->Release(texture);
}

TEST_F(GlThreadsTest, SampleCountsAnswerTheSameOnAnotherThread) {
    uint32_t here = 0, there = 7;
    ASSERT_EQ(device_->CheckMultisampleQualityLevels(kRgba8, 4, &here), Status::kOk);
    Status status = Status::kUnsupported;
    std::thread([&] { status = device_->CheckMultisampleQualityLevels(kRgba8, 4, &there); }).join();
    EXPECT_EQ(status, Status::kOk);
    EXPECT_EQ(there, here);
}

TEST_F(GlThreadsTest, ManyThreadsCreateAndReleaseAtOnce) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 12;
    std::vector<Resource> kept(kThreads, Resource::kNull);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::vector<uint8_t> texels = Pattern(uint8_t(t));
            for (int round = 0; round < kRounds; ++round) {
                Resource texture = Filled(texels);
                Resource buffer = Buffer(kBindVertexBuffer, texels.data(), uint32_t(texels.size()));
                ShaderResourceView view;
                EXPECT_EQ(device_->CreateShaderResourceView(texture, nullptr, &view), Status::kOk);
                device_->Release(view);
                device_->Release(buffer);
                if (round + 1 == kRounds) kept[t] = texture;
                else device_->Release(texture);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(CopiedHere(kept[t]), Pattern(uint8_t(t))) << "thread " << t;
        device_->Release(kept[t]);
    }
    // Each thread's context went when the thread ended.
    EXPECT_EQ(GlSharedContextCount(device_.get()), 0u);
}

TEST_F(GlThreadsTest, TargetsMadeHereAreReleasedFromAnotherThread) {
    Resource texture = Filled(Pattern(3));
    RenderTargetView target;
    ASSERT_EQ(device_->CreateRenderTargetView(texture, nullptr, &target), Status::kOk);
    const float green[4] = {0, 1, 0, 1};
    device_->GetImmediateContext().ClearRenderTargetView(target, green);
    std::thread([&] {
        device_->Release(target);
        device_->Release(texture);
    }).join();
    TextureDesc desc;
    EXPECT_FALSE(device_->GetResourceDesc(texture, &desc));
    // The device goes on working after taking in the released names.
    Resource again = Filled(Pattern(4));
    EXPECT_EQ(CopiedHere(again), Pattern(4));
    device_->Release(again);
}

TEST_F(GlThreadsTest, TargetViewOfAnotherThreadIsMadeOnTheContextThread) {
    Resource texture = Filled(Pattern(5));
    std::atomic<bool> done{false};
    RenderTargetView target = RenderTargetView::kNull;
    Status status = Status::kUnsupported;
    std::thread maker([&] {
        status = device_->CreateRenderTargetView(texture, nullptr, &target);
        done = true;
    });
    RunUntil(done);
    maker.join();
    ASSERT_EQ(status, Status::kOk);
    const float blue[4] = {0, 0, 1, 1};
    device_->GetImmediateContext().ClearRenderTargetView(target, blue);
    const std::vector<uint8_t> bytes = ReadBack(texture);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        ASSERT_EQ((std::vector<uint8_t>(bytes.begin() + i, bytes.begin() + i + 4)),
                  (std::vector<uint8_t>{0, 0, 255, 255}));
    }
    device_->Release(target);
    device_->Release(texture);
}

TEST_F(GlThreadsTest, WithoutSharingCreationsRunOnTheContextThread) {
    GlAllowSharedContexts(device_.get(), false);
    std::atomic<bool> done{false};
    Resource texture = Resource::kNull;
    std::thread maker([&] {
        texture = Filled(Pattern(9));
        done = true;
    });
    RunUntil(done);
    maker.join();
    EXPECT_EQ(GlSharedContextCount(device_.get()), 0u);
    EXPECT_EQ(CopiedHere(texture), Pattern(9));
    device_->Release(texture);
}

TEST_F(GlThreadsTest, WithoutSharingAndNoThreadHoldingTheContextCreationsRunInPlace) {
    GlAllowSharedContexts(device_.get(), false);
    ASSERT_TRUE(context_->ReleaseCurrent().ok());
    Resource texture = Resource::kNull;
    std::thread([&] { texture = Filled(Pattern(11)); }).join();
    ASSERT_TRUE(context_->MakeCurrent().ok());
    EXPECT_EQ(CopiedHere(texture), Pattern(11));
    device_->Release(texture);
}

TEST_F(GlThreadsTest, DeviceShutDownWhileAThreadStillHoldsItsContext) {
    Event made, device_gone;
    Resource texture = Resource::kNull;
    std::thread worker([&] {
        texture = Filled(Pattern(2));
        made.Set();
        device_gone.Wait();
        // The thread ends after the device: nothing of it is left to touch.
    });
    made.Wait();
    EXPECT_EQ(GlSharedContextCount(device_.get()), 1u);
    device_->Release(texture);
    device_.reset();
    device_gone.Set();
    worker.join();
    // A new device over the same context still works from other threads.
    ASSERT_EQ(CreateDevice(Backend::kOpenGL, DeviceOptions{}, &device_), Status::kOk);
    std::thread([&] { texture = Filled(Pattern(6)); }).join();
    EXPECT_EQ(CopiedHere(texture), Pattern(6));
    device_->Release(texture);
}

TEST_F(GlThreadsTest, WithoutAnyContextCreationsAreRefused) {
    ASSERT_TRUE(context_->ReleaseCurrent().ok());
    std::unique_ptr<Device> none;
    EXPECT_EQ(CreateDevice(Backend::kOpenGL, DeviceOptions{}, &none), Status::kUnsupported);
    ASSERT_TRUE(context_->MakeCurrent().ok());
}

}  // namespace
}  // namespace plat::rhi
