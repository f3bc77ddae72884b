// The frame pipeline's throughput: a display list of many small draws
// recorded and executed on the recording device and on OpenGL (software
// rasteriser, off screen), and the clear-and-present loop of the screen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "kzlibrary/graphics/kzbuiltineffect.h"
#include "kzlibrary/graphics/kzdevicestate.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"
#include "kzlibrary/graphics/kzdisplaylistexec.h"
#include "kzlibrary/graphics/kzdisplaylistpool.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzscreen.h"
#include "kzlibrary/graphics/kzscreenframe.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/graphics/kzwindow.h"
#include "platform/gl/plat_gl.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace rhi = plat::rhi;

namespace {

constexpr float kForever = 3.4028235e38f;
constexpr int64_t kTraceBackend = 0;
constexpr int64_t kOpenGLBackend = 1;

struct PrimitiveVertex {
    float x, y, z;
    uint8_t colour[4];
    float u, v;
};

// A device of the asked backend, current on the calling thread, which plays
// the render thread for the lists it records.
class BenchDevice {
public:
    explicit BenchDevice(int64_t backend) {
        if (backend == kOpenGLBackend) {
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
            plat::gl::Outcome outcome;
            context_ = plat::gl::Context::CreateHeadless(plat::gl::ContextRequest{}, &outcome);
            if (!context_ || !context_->MakeCurrent().ok()) {
                error_ = "no headless OpenGL context";
                return;
            }
        }
        const rhi::Backend kind = backend == kOpenGLBackend ? rhi::Backend::kOpenGL : rhi::Backend::kTrace;
        if (rhi::CreateDevice(kind, rhi::DeviceOptions{}, &device_) != rhi::Status::kOk) {
            error_ = "device creation failed";
            return;
        }
        KZGraphics_SetDevice(device_.get());
        // The draws read no shared constant buffer, and the trace round
        // runs before the OpenGL one in the same process.
        link_ = kztest::LinkWithoutSharedConstants();
        KZDisplayList_SetTextureLink(&link_);
        KZDeviceState_Clear();
        KZDisplayList_GetExecState()->stored_pass_mask = 0xFFFFFFFFu;
    }
    ~BenchDevice() {
        KZDisplayList_SetTextureLink(nullptr);
        KZGraphics_SetDevice(nullptr);
        device_.reset();
        if (context_) context_->ReleaseCurrent();
    }
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;

    const char* Error() const { return error_; }
    // The recording device keeps every call: forget them between rounds.
    void ForgetCalls() {
        if (rhi::TraceDevice* trace = rhi::AsTraceDevice(device_.get())) trace->ClearCalls();
    }
    // Waits until the GPU drew the target: reading it back is what orders
    // the two, so each round pays for its own pixels.
    void Finish(KZTEXTURE* target) {
        if (!context_) return;
        const auto resource = static_cast<rhi::Resource>(target->device_object);
        rhi::Context& context = device_->GetImmediateContext();
        rhi::MappedSubresource mapped;
        if (context.Map(resource, 0, rhi::kMapRead, 0, &mapped) == rhi::Status::kOk) {
            benchmark::DoNotOptimize(*static_cast<const uint8_t*>(mapped.data));
            context.Unmap(resource, 0);
        }
    }

private:
    std::unique_ptr<plat::gl::Context> context_;
    std::unique_ptr<rhi::Device> device_;
    KZDISPLAYLIST_TEXTURE_LINK link_{};
    const char* error_ = nullptr;
};

// Each draw is one small triangle of its own with one constant changed.
void RecordSmallDraws(KZDISPLAYLIST* list, KZTEXTURE* target, int32_t draws) {
    static const PrimitiveVertex triangle[] = {{-0.1f, 0.1f, 0, {0, 255, 0, 255}, 0, 0},
                                               {0.1f, 0.1f, 0, {0, 255, 0, 255}, 1, 0},
                                               {-0.1f, -0.1f, 0, {0, 255, 0, 255}, 0, 1}};
    list->SetSingleTexture(target, nullptr, 0, 0, 0);
    list->ClearColorDepth(1.0f, 0, 0, 0, 0xFF000000u, 1);
    list->AddCall(KZBuiltinEffect_ApplyCall, reinterpret_cast<void*>(uintptr_t{KZBUILTIN_EFFECT_VERTEX_COLOUR}), 0);
    list->SetMatrices(list->UploadMatrices3x4(nullptr, 1));
    for (int32_t i = 0; i < draws; ++i) {
        list->SetShaderConstant(20, static_cast<float>(i), 0, 0, 1);
        KZDisplayList_DrawUserPrimitives(list, 4, 3, triangle, sizeof(PrimitiveVertex), 1, 1);
    }
}

void BM_RecordAndExecuteSmallDraws(benchmark::State& state) {
    const int64_t backend = state.range(0);
    const int32_t draws = static_cast<int32_t>(state.range(1));
    state.SetLabel(backend == kOpenGLBackend ? "opengl" : "trace");
    BenchDevice device(backend);
    if (device.Error()) {
        state.SkipWithError(device.Error());
        return;
    }
    KZTEXTURE target;
    if (KZTexture_Create(&target, 28, 256, 256, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED, nullptr,
                         0x5678, 0, __LINE__) != 1) {
        state.SkipWithError("no render target");
        return;
    }
    {
        KZDISPLAYLIST_POOL pool;
        KZDisplayListPool_CreateRow(&pool, 1, 1, 8u << 20);
        KZDisplayListPool_SetActive(&pool);
        for (auto _ : state) {
            KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 0.0f);
            RecordSmallDraws(list, &target, draws);
            KZDisplayListPool_Submit(list, 0);
            KZDISPLAYLIST* taken = KZDisplayListPool_TakeNext();
            KZEvent_Wait(&taken->jobs_done_event, KZ_WAIT_FOREVER);
            if (taken->HasOverflowed()) {
                state.SkipWithError("the list overflowed");
                taken->MarkExecuted();
                KZDisplayListPool_Release(taken);
                break;
            }
            KZDisplayList_ExecuteList(taken);
            device.Finish(&target);
            taken->MarkExecuted();
            KZDisplayListPool_Release(taken);
            device.ForgetCalls();
        }
        KZDisplayListPool_SetActive(nullptr);
    }
    target.Destroy();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * draws);
}
BENCHMARK(BM_RecordAndExecuteSmallDraws)
    ->Args({kTraceBackend, 10000})
    ->Args({kOpenGLBackend, 10000})
    ->UseRealTime()  // the software rasteriser draws on threads of its own
    ->Unit(benchmark::kMillisecond);

// Frames of the screen's own loop: begin, clear, end and present, with the
// render thread running the lists; items per second is frames per second.
void BM_ClearAndPresent(benchmark::State& state) {
    const bool opengl = state.range(0) == kOpenGLBackend;
    state.SetLabel(opengl ? "opengl 1280x720" : "null 1280x720");
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    KZScreen_ResetDisplay();
    KZScreen_ResetWindowState();
    KZScreen_SetDeviceKind(opengl ? KZSCREEN_DEVICE_OPENGL : KZSCREEN_DEVICE_NULL);
    KZScreen_SetCreateWindow(0);
    KZSCREEN_SETTINGS& settings = KZScreen_GetDisplay()->settings;
    settings.width = 1280;
    settings.height = 720;
    settings.render_width = 1280;
    settings.render_height = 720;
    settings.sample_count = 1;
    // Unpaced: the figure is what the loop can reach, not the refresh rate.
    settings.vsync = 0;
    if (KZScreen_Init() != 1) {
        state.SkipWithError("the screen did not start");
        return;
    }
    uint32_t frame = 0;
    for (auto _ : state) {
        if (KZScreen_BeginFrame(1, 1, kForever) != 1) {
            state.SkipWithError("no frame");
            break;
        }
        KZScreen_ClearBackBuffer(0xFF000000u | (++frame & 0xFFu), 1.0f, 0);
        KZScreen_EndFrame(1);
    }
    KZScreen_WaitRenderThreadIdle();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["presents"] = KZScreen_GetPresentCount();
    KZScreen_Shutdown();
    KZScreen_SetDeviceKind(KZSCREEN_DEVICE_FROM_ENVIRONMENT);
    KZScreen_ResetDisplay();
}
// Real time: the render thread does most of the work.
BENCHMARK(BM_ClearAndPresent)->Arg(kTraceBackend)->Arg(kOpenGLBackend)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
