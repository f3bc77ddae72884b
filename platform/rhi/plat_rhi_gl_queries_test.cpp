// Queries, sampler anisotropy and stream output on the GL backend.
#include <GL/glcorearb.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/rhi/plat_rhi_gl_test_fixture.h"

namespace plat::rhi {
namespace {

class GlQueriesTest : public GlDeviceTest {
protected:
    Query Make(uint32_t type) {
        Query query = Query::kNull;
        EXPECT_EQ(device_->CreateQuery({type, 0}, &query), Status::kOk);
        return Keep(query);
    }
    // Waits for the GPU, so results are there without polling.
    void Finish() {
        auto finish = reinterpret_cast<PFNGLFINISHPROC>(gl::CurrentLoader()("glFinish"));
        finish();
    }
};

TEST_F(GlQueriesTest, TimestampsCountNanosecondsThatNeverTurnDisjoint) {
    const Query start = Make(kQueryTimestamp), end = Make(kQueryTimestamp), disjoint = Make(kQueryTimestampDisjoint);
    uint64_t first = 0, last = 0;
    EXPECT_EQ(Ctx().GetData(start, &first, 8, 0), Status::kNotReady) << "never issued";
    Ctx().Begin(disjoint);
    Ctx().End(start);
    const Resource target = Texture(64, 64, kRgba8, kBindRenderTarget);
    RenderTargetView view;
    ASSERT_EQ(device_->CreateRenderTargetView(target, nullptr, &view), Status::kOk);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    Ctx().ClearRenderTargetView(view, grey);
    Ctx().End(end);
    Ctx().End(disjoint);
    Finish();
    ASSERT_EQ(Ctx().GetData(start, &first, 8, kGetDataDoNotFlush), Status::kOk);
    ASSERT_EQ(Ctx().GetData(end, &last, 8, kGetDataDoNotFlush), Status::kOk);
    EXPECT_GT(first, 0u);
    EXPECT_GE(last, first);
    TimestampDisjointData interval{0, 1};
    ASSERT_EQ(Ctx().GetData(disjoint, &interval, sizeof interval, 0), Status::kOk);
    EXPECT_EQ(interval.frequency, 1000000000u);
    EXPECT_EQ(interval.disjoint, 0u);
    EXPECT_EQ(Ctx().GetData(end, &last, 4, 0), Status::kInvalidArgument) << "a timestamp is 8 bytes";
    EXPECT_EQ(Ctx().GetData(end, nullptr, 0, 0), Status::kOk) << "asking only whether it is done";
    Ctx().Begin(disjoint);
    EXPECT_EQ(Ctx().GetData(disjoint, &interval, sizeof interval, 0), Status::kNotReady) << "begun again, not ended";
    Keep(view);
    Keep(target);
}

TEST_F(GlQueriesTest, OcclusionCountsSamplesAndEventsSignal) {
    const Resource target = Texture(4, 4, kRgba8, kBindRenderTarget);
    RenderTargetView view;
    ASSERT_EQ(device_->CreateRenderTargetView(target, nullptr, &view), Status::kOk);
    Ctx().OMSetRenderTargets(1, &view, DepthStencilView::kNull);
    Keep(view);
    Keep(target);
    PrepareFullScreen(4, R"(#version 450
layout(location = 0) out vec4 colour;
void main() { colour = vec4(1.0); }
)");
    const Query occlusion = Make(kQueryOcclusion), event = Make(kQueryEvent);
    Ctx().Begin(occlusion);
    Ctx().Draw(3, 0);
    Ctx().End(occlusion);
    Ctx().End(event);
    Finish();
    uint64_t samples = 0;
    ASSERT_EQ(Ctx().GetData(occlusion, &samples, 8, 0), Status::kOk);
    EXPECT_EQ(samples, 16u);
    uint32_t done = 0;
    ASSERT_EQ(Ctx().GetData(event, &done, 4, 0), Status::kOk);
    EXPECT_EQ(done, 1u);
    Query unknown;
    EXPECT_EQ(device_->CreateQuery({9, 0}, &unknown), Status::kUnsupported);
}

// Anisotropy applies to anisotropic filters only and never past the
// driver's limit, which the device reports.
TEST_F(GlQueriesTest, AnisotropyFollowsTheFilterAndTheDriversLimit) {
    auto get_float = reinterpret_cast<PFNGLGETFLOATVPROC>(gl::CurrentLoader()("glGetFloatv"));
    auto sampler_float =
        reinterpret_cast<PFNGLGETSAMPLERPARAMETERFVPROC>(gl::CurrentLoader()("glGetSamplerParameterfv"));
    GLfloat driver = 0.0f;
    get_float(GL_MAX_TEXTURE_MAX_ANISOTROPY, &driver);
    const uint32_t limit = device_->GetCaps().max_anisotropy;
    EXPECT_EQ(limit, std::min(16u, uint32_t(std::max(driver, 1.0f))));
    struct Case {
        uint32_t filter, max_anisotropy;
        float applied;
    };
    const Case cases[] = {
        {0x55, 8, std::min(8.0f, float(limit))},
        {0xD5, 16, float(limit)},  // comparison with anisotropy
        {0x55, 0, 1.0f},           // none asked: one sample
        {0x15, 8, 1.0f},           // linear, not anisotropic
    };
    for (const Case& c : cases) {
        SamplerDesc desc;
        desc.filter = c.filter;
        desc.max_anisotropy = c.max_anisotropy;
        SamplerState sampler;
        ASSERT_EQ(device_->CreateSamplerState(desc, &sampler), Status::kOk);
        Keep(sampler);
        GLfloat applied = 0.0f;
        sampler_float(GlObjectName(*device_, HandleValue(sampler)), GL_TEXTURE_MAX_ANISOTROPY, &applied);
        EXPECT_EQ(applied, c.applied) << std::hex << c.filter << " " << std::dec << c.max_anisotropy;
    }
    SamplerDesc too_much;
    too_much.max_anisotropy = 17;
    SamplerState refused;
    EXPECT_EQ(device_->CreateSamplerState(too_much, &refused), Status::kInvalidArgument);
}

TEST_F(GlQueriesTest, StreamOutputIsToldOnceAndIgnored) {
    BufferDesc desc;
    desc.byte_width = 64;
    desc.bind_flags = kBindStreamOutput;
    Resource buffer;
    ASSERT_EQ(device_->CreateBuffer(desc, nullptr, &buffer), Status::kOk);
    Keep(buffer);
    const uint32_t offset = 0;
    testing::internal::CaptureStderr();
    Ctx().SOSetTargets(1, &buffer, &offset);
    Ctx().DrawAuto();
    Ctx().SOSetTargets(0, nullptr, nullptr);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("stream output"), std::string::npos);
    EXPECT_EQ(told.find("stream output"), told.rfind("stream output")) << "once";
}

}  // namespace
}  // namespace plat::rhi
