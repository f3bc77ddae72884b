#include "kzlibrary/graphics/kzscreen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzbuiltineffects.h"
#include "kzlibrary/graphics/kzdevicestate.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylist_copies.h"
#include "kzlibrary/graphics/kzdisplaylistexec.h"
#include "kzlibrary/graphics/kzdisplaylistpool.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/graphics/kzdisplaystartup.h"
#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/graphics/kzglstartup.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzscreenbars.h"
#include "kzlibrary/graphics/kzscreenevents.h"
#include "kzlibrary/graphics/kzscreenframe.h"
#include "kzlibrary/graphics/kzscreenhooks.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
#include "kzlibrary/graphics/kzscreentimingbars.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/graphics/kzwindow.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/scene/kzsceneview.h"
#include "kzlibrary/thread/kzevent.h"
#include "platform/rhi/plat_rhi.h"

namespace rhi = plat::rhi;

namespace {

constexpr uint32_t kScreenColourFormat = 28;  // R8G8B8A8_UNORM
constexpr uint32_t kDepthFormat = 20;   // depth 32F, stencil 8
constexpr float kDefaultRefresh = 60.0f;

struct ScreenState {
    int32_t device_kind = KZSCREEN_DEVICE_FROM_ENVIRONMENT;
    int create_window = 0;
    bool opengl = false;
    // The null screen's device and swap chain (the OpenGL ones belong to the display start-up).
    std::unique_ptr<rhi::Device> null_device;
    std::unique_ptr<rhi::SwapChain> null_swap_chain;
    KZTEXTURE* swap_texture = nullptr;
    KZTEXTURE* colour = nullptr;  // the swap-chain texture itself or an own target
    KZTEXTURE* depth = nullptr;
    KZTEXTURE* resolve = nullptr;
    uint32_t presents = 0;
};

ScreenState g_state;

bool UsesNullDevice() {
    if (g_state.device_kind == KZSCREEN_DEVICE_FROM_ENVIRONMENT)
        return rhi::BackendFromEnvironment(rhi::Backend::kOpenGL) == rhi::Backend::kTrace;
    return g_state.device_kind == KZSCREEN_DEVICE_NULL;
}

rhi::SwapChain* SwapChain() { return g_state.opengl ? KZScreen_GetSwapChain() : g_state.null_swap_chain.get(); }

// A call the render thread runs while the caller waits for it (the caller
// itself when it is the render thread).
struct BlockingCall {
    void (*function)(void*);
    void* argument;
    KZEVENT done;
};

void RunBlockingCall(void* argument) {
    auto* call = static_cast<BlockingCall*>(argument);
    call->function(call->argument);
    KZEvent_Signal(&call->done, 0);
}

void RunOnRenderThreadAndWait(void (*function)(void*), void* argument) {
    if (KZScreen_IsRenderThread() || !KZScreen_GetRenderThread()) {
        function(argument);
        return;
    }
    BlockingCall call{function, argument, {}};
    KZEvent_Create(&call.done, 0);
    KZDisplayListPool_PostRenderThreadCall(&RunBlockingCall, &call);
    KZEvent_Wait(&call.done, KZ_WAIT_FOREVER);
    KZEvent_Close(&call.done);
}

// ---------------------------------------------------------------- targets

void FreeTexture(KZTEXTURE*& texture) {
    if (!texture) return;
    texture->Destroy();
    texture->~KZTEXTURE();
    KZHeap_Free(texture);
    texture = nullptr;
}

void ReleaseTargets() {
    if (g_state.colour == g_state.swap_texture) g_state.colour = nullptr;
    FreeTexture(g_state.colour);
    FreeTexture(g_state.depth);
    FreeTexture(g_state.resolve);
    FreeTexture(g_state.swap_texture);
    KZScreen_SetTargets(nullptr, nullptr);
}

KZTEXTURE* MakeTarget(uint32_t format, int32_t width, int32_t height, uint32_t mips, uint32_t samples,
                      uint32_t quality, uint32_t role, uint32_t existing, string_crc name) {
    KZTEXTURE_PARAMETERS parameters;
    parameters.sample_count = int32_t(std::max(1u, samples));
    parameters.sample_quality = int32_t(quality);
    parameters.existing_resource = existing;
    parameters.keep_cpu_copy = 0;
    parameters.create_targets_lazily = 0;
    auto* texture = KZ_NEW(KZTEXTURE)();
    const int made = KZTexture_Create(texture, format, uint32_t(std::max(1, width)), uint32_t(std::max(1, height)), 1,
                                      1, mips, nullptr, 2, role, &parameters, name, KZ_FILE_HASH, __LINE__);
    if (!made) {
        texture->~KZTEXTURE();
        KZHeap_Free(texture);
        return nullptr;
    }
    return texture;
}

void CreateTargets(KZSCREEN_DISPLAY* display) {
    ReleaseTargets();
    rhi::Device* device = KZGraphics_GetDevice();
    rhi::SwapChain* chain = SwapChain();
    if (!device || !chain) return;
    KZSCREEN_SETTINGS& s = display->settings;
    uint32_t samples = s.sample_count, quality = s.sample_quality;
    display->refresh_period = KZScreen_ReadSwapChainMode(&s, chain, &samples, &quality);
    s.sample_count = samples;
    s.sample_quality = quality;
    KZScreen_UpdateViewport(s);
    rhi::Resource buffer = rhi::Resource::kNull;
    if (chain->GetBuffer(0, &buffer) != rhi::Status::kOk) return;
    g_state.swap_texture = MakeTarget(kScreenColourFormat, int32_t(s.width), int32_t(s.height), 1, 1, 0,
                                      KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED, rhi::HandleValue(buffer), KZStringCrcConst("SwapChain"));
    device->Release(buffer);
    const KZSCREEN_TARGET_PLAN plan = KZScreen_PlanRenderTargets(s, 1, 0);
    g_state.colour = plan.own_colour_target
                         ? MakeTarget(kScreenColourFormat, plan.colour_width, plan.colour_height, plan.colour_mips,
                                      plan.colour_samples, plan.colour_quality, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED, 0,
                                      KZStringCrcConst("BackBuffer"))
                         : g_state.swap_texture;
    if (plan.resolve_target)
        g_state.resolve = MakeTarget(kScreenColourFormat, plan.colour_width, plan.colour_height, plan.colour_mips, 1, 0,
                                     KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED, 0, KZStringCrcConst("ResolveTarget"));
    g_state.depth = MakeTarget(kDepthFormat, plan.depth_width, plan.depth_height, 1, plan.depth_samples,
                               plan.depth_quality, KZTEXTURE_ROLE_GPU_WRITTEN, 0, KZStringCrcConst("DepthBuffer"));
    KZScreen_SetTargets(g_state.colour, g_state.depth);
    display->client_size = (s.height << 16) | (s.width & 0xFFFF);
}

// ---------------------------------------------------------------- device start-up

void StartNullDevice(KZSCREEN_DISPLAY* display) {
    if (!g_state.null_device &&
        rhi::CreateDevice(rhi::Backend::kTrace, rhi::DeviceOptions{}, &g_state.null_device) != rhi::Status::kOk)
        KZScreen_FatalError("%s", "D3D11CreateDevice() failed");
    KZSCREEN_SETTINGS& s = display->settings;
    if (s.width == 0 || s.height == 0) s.width = KZScreen_GetDefaultSize(s, &s.height);
    KZScreen_FillRenderSize(&s);
    if (!(s.refresh_rate > 0.0f)) s.refresh_rate = kDefaultRefresh;
    rhi::SwapChainDesc desc;
    desc.width = s.width;
    desc.height = s.height;
    const KZSCREEN_RATIONAL refresh = KZScreen_RefreshRational(s.refresh_rate);
    desc.refresh_numerator = refresh.numerator;
    desc.refresh_denominator = refresh.denominator;
    desc.buffer_count = uint32_t(KZScreen_SwapChainBufferCount(s.buffer_count));
    if (g_state.null_device->CreateSwapChain(desc, &g_state.null_swap_chain) != rhi::Status::kOk)
        KZScreen_FatalError("%s", "CreateSwapChain() failed");
    KZGraphics_SetDevice(g_state.null_device.get());
    display->feature_level = g_state.null_device->GetFeatureLevel();
    ++display->startup_count;
}

void StartDevice(void*) {
    KZSCREEN_DISPLAY* display = KZScreen_GetDisplay();
    g_state.opengl = !UsesNullDevice();
    if (g_state.opengl) {
        KZScreen_InitDisplay(g_state.create_window != 0);
        // The render thread keeps the context from here on: it is the only
        // thread that calls the device.
        KZScreen_GLMakeCurrent();
    } else {
        StartNullDevice(display);
    }
    // Views and states cached for an earlier device mean nothing to this one.
    KZDeviceState_Clear();
    const KZSCREEN_SWAP_CHAIN_EVENT created{0, uint8_t(display->settings.window_mode == KZSCREEN_WINDOWMODE_FULLSCREEN)};
    KZScreen_SendEvent(KZSCREEN_EVENT_SWAP_CHAIN_CREATED, &created);
    display->mode_change = 1;
    CreateTargets(display);
    display->mode_change = 0;
    KZScreen_CreateGpuTimers();
    KZDisplayList_InitModule();
    // Made here, on the render thread, so that the lists recorded from now on
    // can name them; a new device makes its own.
    KZDisplayList_SetSharedIndexBuffers(KZDevice_GetFanIndexBuffer(), KZDevice_GetQuadIndexBuffer());
    // Effects of bindings made before the device existed (the game thread
    // waits for this start, so the registry is not touched meanwhile).
    KZEffect_CreateDeviceObjects();
}

void StopDevice(void*) {
    KZDisplayList_SetSharedIndexBuffers(0, 0);
    KZScreen_ReleaseGpuTimers();
    ReleaseTargets();
    if (g_state.opengl) {
        KZScreen_ShutdownDisplay();
    } else {
        KZGraphics_SetDevice(nullptr);
        g_state.null_swap_chain.reset();
        g_state.null_device.reset();
        KZSCREEN_DISPLAY* display = KZScreen_GetDisplay();
        display->startup_count = 0;
        display->feature_level = 0;
    }
}

// ---------------------------------------------------------------- mode changes

void WaitIdle(void*) { KZScreen_WaitRenderThreadIdle(); }

void RunOnRenderThreadForModeChange(void (*call)(void*), void* argument, void*) {
    RunOnRenderThreadAndWait(call, argument);
}

// The swap chain takes the new size; the targets follow the settings.
void ResetSwapChain(KZSCREEN_DISPLAY* display, void*) {
    const KZSCREEN_SETTINGS& s = display->settings;
    if (rhi::SwapChain* chain = SwapChain()) {
        const rhi::SwapChainDesc current = chain->GetDesc();
        if (current.width != s.width || current.height != s.height) {
            ReleaseTargets();  // the chain's buffer goes with the resize
            chain->ResizeBuffers(0, s.width, s.height, 0, 0);
        }
        chain->SetFullscreenState(s.window_mode == KZSCREEN_WINDOWMODE_FULLSCREEN);
    }
    CreateTargets(display);
}

void ModeChanged(void*) { KZScreen_RunModeChangeCallbacks(); }

}  // namespace

void KZScreen_ResetSwapChain(KZSCREEN_DISPLAY* display) { ResetSwapChain(display, nullptr); }

namespace {

void InstallModeChangeHooks() {
    KZSCREEN_MODE_CHANGE_HOOKS hooks{};
    hooks.wait_idle = &WaitIdle;
    hooks.run_on_render_thread = &RunOnRenderThreadForModeChange;
    hooks.reset_swap_chain = &ResetSwapChain;
    hooks.mode_changed = &ModeChanged;
    KZScreen_SetModeChangeHooks(&hooks);
}

// ---------------------------------------------------------------- frames

bool IsMinimised() { return KZScreen_GetWindowState()->minimised != 0; }

// A present failure ends the process; statuses that only say the window is
// hidden or clipped are not failures.
uint32_t DriverResultOf(rhi::Status status) {
    switch (status) {
    case rhi::Status::kOk: return 0;
    case rhi::Status::kInvalidArgument: return 0x887a0001;
    case rhi::Status::kUnsupported: return 0x887a0004;
    case rhi::Status::kDeviceRemoved: return 0x887a0005;
    case rhi::Status::kWasStillDrawing: return 0x887a000a;
    default: return 0x887a0020;
    }
}

[[noreturn]] void DriverCrash(uint32_t result) {
    KZScreen_DisplayErrorDialogAndTerminate(KZScreen_DriverErrorName(result));
}

void Present(KZDISPLAYLIST* list) {
    rhi::SwapChain* chain = SwapChain();
    if (!chain || !list->present) return;
    const uint32_t result = DriverResultOf(chain->Present(KZScreen_GetSyncInterval(), 0));
    if (result) DriverCrash(result);
    ++g_state.presents;
}

// The scaled copy: one triangle over the viewport whose texture coordinates
// reach 2u and 2v at the far corners, so the viewport samples [0, u] x [0, v].
void DrawScaledCopy(KZDISPLAYLIST* list, KZTEXTURE* source, const KZSCREEN_VIEWPORT& viewport, uint32_t width,
                    uint32_t height) {
    struct Vertex {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    const float u = float(width) / float(viewport.width), v = float(height) / float(viewport.height);
    const Vertex triangle[3] = {{-1.0f, 1.0f, 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f},
                                {3.0f, 1.0f, 0.5f, 0xFFFFFFFFu, 2.0f * u, 0.0f},
                                {-1.0f, -3.0f, 0.5f, 0xFFFFFFFFu, 0.0f, 2.0f * v}};
    int32_t rectangle[6] = {viewport.x, viewport.y, int32_t(width), int32_t(height), 0, 0};
    const float far_depth = 1.0f;
    std::memcpy(&rectangle[5], &far_depth, sizeof far_depth);
    list->SetViewport(rectangle);
    source->SetAddressMode(0, 3);
    source->SetAddressMode(1, 3);
    const PRIM_MATERIAL material = PrimMaterial_Make(source, true);
    constexpr int32_t kTriangleList = 4;
    DrawPrim_Draw(kTriangleList, DrawPrim_GetColouredTexturedDeclaration(), material.GetEffect(0), nullptr, triangle,
                  3, 0, nullptr, 0, 0, 0);
    list->SetViewport(nullptr);
}

// The game image into the viewport of the swap chain's buffer.
void FinishFrame(KZDISPLAYLIST* list) {
    KZTEXTURE* swap = g_state.swap_texture;
    KZTEXTURE* source = g_state.colour;
    if (!swap || !source || source == swap) return;
    if (source->GetSampleCount() > 1 || source->sample_quality) {
        KZTEXTURE* into = g_state.resolve ? g_state.resolve : swap;
        list->SetRenderTarget(0, into, 0, 0, nullptr, nullptr);
        source = into;
    }
    if (source == swap) return;
    KZDisplayList_BuildMipChain(list, source, nullptr, 0, -1, 0, -1);
    list->SetSingleTexture(swap, nullptr, 0, 0, 0);
    list->ClearColorDepth(1.0f, 0, 0, 0, 0, 1);
    const KZSCREEN_VIEWPORT viewport = KZScreen_GetDisplay()->viewport;
    if (viewport.width <= 0 || viewport.height <= 0) return;
    const uint32_t width = std::min<uint32_t>(viewport.width, uint32_t(swap->width) - uint32_t(viewport.x));
    const uint32_t height = std::min<uint32_t>(viewport.height, uint32_t(swap->height) - uint32_t(viewport.y));
    if (source->width == viewport.width && source->height == viewport.height) {
        KZCOPY_DESCRIPTOR copy{};
        copy.source = source;
        copy.source_box = {0, 0, 0, width, height, 1};
        copy.source_box_given = 1;
        copy.destination = swap;
        copy.destination_box = {uint32_t(viewport.x), uint32_t(viewport.y), 0, width, height, 1};
        copy.destination_box_given = 1;
        list->CopyRegion(&copy);
    } else {
        DrawScaledCopy(list, source, viewport, width, height);
    }
}

void ResizeToClientOnRenderThread(void* argument) {
    const uint32_t client = uint32_t(reinterpret_cast<uintptr_t>(argument));
    KZScreen_ResizeToClient(client & 0xFFFF, client >> 16);
}

// A window whose client area changed size (the user dragged its border)
// renders at the new size from the next frame on.
void FollowClientSize() {
    const uint32_t client = KZScreen_GetWindowState()->client_size;
    const uint32_t width = client & 0xFFFF, height = client >> 16;
    const KZSCREEN_SETTINGS& s = KZScreen_GetDisplay()->settings;
    if (!width || !height || (width == s.width && height == s.height)) return;
    KZScreen_EnterCriticalWork();
    KZScreen_WaitRenderThreadIdle();
    RunOnRenderThreadAndWait(&ResizeToClientOnRenderThread, reinterpret_cast<void*>(uintptr_t(client)));
    KZScreen_RunModeChangeCallbacks();
    KZScreen_LeaveCriticalWork();
}

KZTEXTURE* SceneBackBuffer() { return KZScreen_GetBackBuffer(); }
int32_t SceneSupersampling() { return KZScreen_GetDisplay()->settings.supersample; }

void SendWindowEvent(int event, const void* argument, void*) { KZScreen_SendEvent(event, argument); }

void SuspendOrResume(bool suspend, void*) {
    if (suspend)
        KZScreen_Suspend();
    else
        KZScreen_Resume();
}

void InstallSeams() {
    KZSCREEN_WINDOW_SERVICES services{};
    services.send_event = &SendWindowEvent;
    services.suspend = &SuspendOrResume;
    KZScreen_SetWindowServices(&services);
    KZSCREEN_SEAMS seams{};
    if (g_state.opengl && g_state.create_window) seams.pump_messages = &KZScreen_PumpMessages;
    seams.is_minimised = &IsMinimised;
    seams.execute = &KZDisplayList_ExecuteList;
    seams.present = &Present;
    seams.finish_frame = &FinishFrame;
    seams.frame_start = &FollowClientSize;
    KZScreen_SetSeams(&seams);
    const KZSCENEVIEW_SCREEN_HOOKS hooks{&SceneBackBuffer, &SceneSupersampling};
    KZSceneView_SetScreenHooks(&hooks);
}

// ---------------------------------------------------------------- read-back

struct ReadBack {
    KZTEXTURE* texture;
    void* out;
    uint64_t bytes;
    bool done;
};

void ReadBackOnRenderThread(void* argument) {
    auto* r = static_cast<ReadBack*>(argument);
    rhi::Device* device = KZGraphics_GetDevice();
    if (!device || !r->texture->device_object) return;
    const uint32_t width = r->texture->width, height = r->texture->height;
    rhi::TextureDesc staging;
    staging.width = width;
    staging.height = height;
    staging.format = uint32_t(r->texture->format);
    staging.usage = rhi::kUsageStaging;
    staging.cpu_access_flags = rhi::kCpuAccessRead;
    rhi::Resource copy;
    if (device->CreateTexture(staging, nullptr, &copy) != rhi::Status::kOk) return;
    rhi::Context& context = device->GetImmediateContext();
    context.CopySubresourceRegion(copy, 0, 0, 0, 0, static_cast<rhi::Resource>(r->texture->device_object), 0, nullptr);
    rhi::MappedSubresource mapped;
    if (context.Map(copy, 0, rhi::kMapRead, 0, &mapped) == rhi::Status::kOk) {
        KZMemory_Copy2D(r->out, width * 4, width * 4 * height, mapped.data, mapped.row_pitch,
                        mapped.row_pitch * height, height, 1);
        context.Unmap(copy, 0);
        r->done = true;
    }
    device->Release(copy);
}

}  // namespace

KZRENDERQUEUE* KZScreen_GetRenderQueue() { return nullptr; }

void KZScreen_SetDeviceKind(int32_t kind) { g_state.device_kind = kind; }
void KZScreen_SetCreateWindow(int create) { g_state.create_window = create ? 1 : 0; }
int KZScreen_GetCreateWindow() { return g_state.create_window; }

int KZScreen_Init() {
    KZSCREEN_DISPLAY* display = KZScreen_GetDisplay();
    if (display->startup_count > 0) {
        ++display->startup_count;
        return 1;
    }
    DrawPrim_Init();  // the scaled copy of each frame draws with its declaration
    KZScreen_StartRenderThread();
    g_state.opengl = !UsesNullDevice();
    InstallSeams();
    KZEffect_InitModule();
    // Queued now, so the device's start builds them with the other effects.
    KZBuiltinEffects_InitAll();
    RunOnRenderThreadAndWait(&StartDevice, nullptr);
    KZSCREEN_SETTINGS& s = display->settings;
    if (!(s.refresh_rate > 0.0f)) s.refresh_rate = kDefaultRefresh;
    KZScreen_SetPresentInterval(1);
    display->refresh_period = 1.0f / s.refresh_rate;
    InstallModeChangeHooks();
    KZTIMINGBAR_GRAPH* bars = KZScreen_GetTimingBars();
    bars->x = 48.0f;
    bars->y = 32.0f;
    bars->scale = 15.0f;
    if (KZScreen_IsTimingBarsCodeOn()) KZScreen_SetTimingBarsOn(true);
    KZScreen_SetMemoryBarHeaps(KZHeap_GetGlobalHeap(), KZScreen_GetMemoryBars()[1].heap);
    g_state.presents = 0;
    return 1;
}

void KZScreen_Shutdown() {
    if (!KZScreen_GetRenderThread()) return;
    KZScreen_WaitRenderThreadIdle();
    RunOnRenderThreadAndWait(&StopDevice, nullptr);
    KZScreen_StopRenderThread();
    KZScreen_SetSeams(nullptr);
    KZScreen_SetModeChangeHooks(nullptr);
    KZScreen_SetWindowServices(nullptr);
    KZSceneView_SetScreenHooks(nullptr);
}

KZTEXTURE* KZScreen_GetSwapChainTexture() { return g_state.swap_texture; }
KZTEXTURE* KZScreen_GetResolveTarget() { return g_state.resolve; }

void KZScreen_CreateRenderTargets() { CreateTargets(KZScreen_GetDisplay()); }

void KZScreen_ClearBackBuffer(uint32_t rgba, float depth, uint32_t stencil) {
    KZDISPLAYLIST* list = KZScreen_GetDisplayList();
    if (!list) return;
    const int clear_stencil = KZScreen_GetDisplay()->settings.stencil_bits > 0 ? 1 : 0;
    list->ClearColorDepth(depth, 1, stencil, clear_stencil, rgba, 1);
}

uint32_t KZScreen_GetSyncInterval() {
    const KZSCREEN_SETTINGS& s = KZScreen_GetDisplay()->settings;
    if (s.vsync == 1 && s.dynamic_vsync) return uint32_t(KZScreen_GetPresentInterval());
    return s.vsync;
}

uint32_t KZScreen_GetPresentCount() { return g_state.presents; }

const char* KZScreen_DriverErrorName(uint32_t result) {
    switch (result) {
    case 0x887a0001: return "DXGI_ERROR_INVALID_CALL";
    case 0x887a0002: return "DXGI_ERROR_NOT_FOUND";
    case 0x887a0003: return "DXGI_ERROR_MORE_DATA";
    case 0x887a0004: return "DXGI_ERROR_UNSUPPORTED";
    case 0x887a0005: return "DXGI_ERROR_DEVICE_REMOVED";
    case 0x887a0006: return "DXGI_ERROR_DEVICE_HUNG";
    case 0x887a0007: return "DXGI_ERROR_DEVICE_RESET";
    case 0x887a000a: return "DXGI_ERROR_WAS_STILL_DRAWING";
    case 0x887a000b: return "DXGI_ERROR_FRAME_STATISTICS_DISJOINT";
    case 0x887a000c: return "DXGI_ERROR_GRAPHICS_VIDPN_SOURCE_IN_USE";
    case 0x887a0020: return "DXGI_ERROR_DRIVER_INTERNAL_ERROR";
    case 0x887a0021: return "DXGI_ERROR_NONEXCLUSIVE";
    case 0x887a0022: return "DXGI_ERROR_NOT_CURRENTLY_AVAILABLE";
    case 0x887a0023: return "DXGI_ERROR_REMOTE_CLIENT_DISCONNECTED";
    case 0x887a0024: return "DXGI_ERROR_REMOTE_OUTOFMEMORY";
    default: return "DXGI_ERROR_<unknown>";
    }
}

bool KZScreen_ReadBackTexture(KZTEXTURE* texture, void* out, uint64_t out_bytes) {
    if (!texture || !out || KZFormat_GetBitsPerTexel(uint32_t(texture->format)) != 32 ||
        out_bytes < uint64_t(texture->width) * texture->height * 4)
        return false;
    ReadBack request{texture, out, out_bytes, false};
    RunOnRenderThreadAndWait(&ReadBackOnRenderThread, &request);
    return request.done;
}
