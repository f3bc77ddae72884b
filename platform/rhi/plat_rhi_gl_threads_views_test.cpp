// Views with descriptions, unordered views and queries made and released on
// threads other than the drawing one.
#include <GL/glcorearb.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/rhi/plat_rhi_gl.h"
#include "platform/rhi/plat_rhi_gl_test_fixture.h"
#include "platform/rhi/plat_rhi_gl_testing.h"
#include "platform/rhi/plat_rhi_gl_threads.h"

namespace plat::rhi {
namespace {

using GlThreadsViewsTest = GlDeviceTest;

TEST_F(GlThreadsViewsTest, DescribedAndUnorderedViewsOfAnotherThreadWorkHere) {
    const Resource texture = Texture(4, 4, kRgba8, kBindShaderResource | kBindUnorderedAccess, nullptr, 3);
    ShaderResourceView level1 = ShaderResourceView::kNull;
    UnorderedAccessView writer = UnorderedAccessView::kNull;
    Status srv = Status::kUnsupported, uav = Status::kUnsupported;
    std::thread([&] {
        ShaderResourceViewDesc one_level;
        one_level.format = kRgba8;
        one_level.view_dimension = 4;  // 2-D
        one_level.args[0] = 1;
        one_level.args[1] = 1;
        srv = device_->CreateShaderResourceView(texture, &one_level, &level1);
        uav = device_->CreateUnorderedAccessView(texture, nullptr, &writer);
    }).join();
    ASSERT_EQ(srv, Status::kOk);
    ASSERT_EQ(uav, Status::kOk);
    // One level of three is a texture view of its own, made in the other
    // thread's context and seen in this one.
    const uint32_t view_name = GlObjectName(*device_, HandleValue(level1));
    auto is_texture = reinterpret_cast<PFNGLISTEXTUREPROC>(gl::CurrentLoader()("glIsTexture"));
    EXPECT_NE(view_name, GlObjectName(*device_, HandleValue(texture)));
    EXPECT_TRUE(is_texture(view_name));

    const uint32_t values[4] = {1, 2, 3, 4};
    Ctx().ClearUnorderedAccessViewUint(writer, values);
    const std::vector<uint8_t> bytes = ReadBack(texture);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        ASSERT_EQ((std::vector<uint8_t>(bytes.begin() + i, bytes.begin() + i + 4)), (std::vector<uint8_t>{1, 2, 3, 4}));
    }
    std::thread([&] {
        device_->Release(level1);
        device_->Release(writer);
        device_->Release(texture);
    }).join();
    TextureDesc desc;
    EXPECT_FALSE(device_->GetResourceDesc(texture, &desc)) << "the views let their texture go";
    Ctx().Flush();  // takes in the other thread's deletions
    EXPECT_FALSE(is_texture(view_name));
}

// Query objects belong to one context: those made elsewhere get their GL
// name where they are used, and go back to that context when released.
TEST_F(GlThreadsViewsTest, QueriesOfAnotherThreadCountHereAndAreReleasedThere) {
    Query timestamp = Query::kNull, event = Query::kNull;
    std::thread([&] {
        EXPECT_EQ(device_->CreateQuery({kQueryTimestamp, 0}, &timestamp), Status::kOk);
        EXPECT_EQ(device_->CreateQuery({kQueryEvent, 0}, &event), Status::kOk);
    }).join();
    Ctx().End(timestamp);
    Ctx().End(event);
    // Waits for the GPU, so results are there without polling.
    reinterpret_cast<PFNGLFINISHPROC>(gl::CurrentLoader()("glFinish"))();
    uint64_t when = 0;
    uint32_t signalled = 0;
    ASSERT_EQ(Ctx().GetData(timestamp, &when, 8, 0), Status::kOk);
    EXPECT_GT(when, 0u);
    ASSERT_EQ(Ctx().GetData(event, &signalled, 4, 0), Status::kOk);
    EXPECT_EQ(signalled, 1u);

    const uint32_t name = GlObjectName(*device_, HandleValue(timestamp));
    auto is_query = reinterpret_cast<PFNGLISQUERYPROC>(gl::CurrentLoader()("glIsQuery"));
    ASSERT_TRUE(is_query(name));
    std::thread([&] {
        device_->Release(timestamp);
        device_->Release(event);
    }).join();
    Ctx().Flush();  // takes in the other thread's releases
    EXPECT_FALSE(is_query(name));
}

}  // namespace
}  // namespace plat::rhi
