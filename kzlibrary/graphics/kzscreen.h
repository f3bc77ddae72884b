// The screen's start-up and shut-down, its render targets and the present of
// each frame. KZScreen_Init starts the render thread, which makes the window
// (when asked), the device and the swap chain, and then the targets the game
// draws into; KZScreen_EndFrame copies the game image into the swap chain's
// buffer and the render thread presents it.
#pragma once

#include <cstdint>

class KZRENDERQUEUE;
class KZTEXTURE;
class KZDISPLAYLIST;

// The screen's render queue, or null while no graphics device exists.
KZRENDERQUEUE* KZScreen_GetRenderQueue();

// Which device KZScreen_Init makes.
enum KZSCREEN_DEVICE_KIND : int32_t {
    KZSCREEN_DEVICE_FROM_ENVIRONMENT = -1,  // KZPLAT_RHI=trace: the null screen, else OpenGL
    KZSCREEN_DEVICE_OPENGL = 0,
    // No GPU: the recording device keeps every target in memory, the swap
    // chain presents nowhere. Frames still run end to end.
    KZSCREEN_DEVICE_NULL = 1,
};
// Set before KZScreen_Init.
void KZScreen_SetDeviceKind(int32_t kind);
// With 1 the screen makes its window; with 0 (the default) it renders off
// screen into the swap chain's buffer only.
void KZScreen_SetCreateWindow(int create);
int KZScreen_GetCreateWindow();

// Starts the render thread and waits until it made the device, the swap chain
// and the targets; 1. Every later call only counts.
int KZScreen_Init();
// Undoes KZScreen_Init once every submitted frame has run (tests, process end).
void KZScreen_Shutdown();

// The texture over the swap chain's buffer 0 (null before KZScreen_Init).
KZTEXTURE* KZScreen_GetSwapChainTexture();
// The single-sampled copy of a multisampled colour target, when the screen needs one.
KZTEXTURE* KZScreen_GetResolveTarget();

// Clears the current targets of the frame's list: colour (0xAABBGGRR),
// depth, and stencil when the settings have stencil bits.
void KZScreen_ClearBackBuffer(uint32_t rgba, float depth, uint32_t stencil);

// The sync interval the next present uses: with vertical sync 1 and dynamic
// vertical sync on, the present interval; otherwise the vertical sync value.
uint32_t KZScreen_GetSyncInterval();
// Successful presents since KZScreen_Init.
uint32_t KZScreen_GetPresentCount();
// Name of a present failure ("DXGI_ERROR_<unknown>" for numbers not in the table).
const char* KZScreen_DriverErrorName(uint32_t result);

// Reads a 2-D RGBA8 texture's level 0 into out (rows top-down, width x 4
// bytes each) on the render thread; false without a device or when the
// texture is not 4 bytes per texel or out is too small.
bool KZScreen_ReadBackTexture(KZTEXTURE* texture, void* out, uint64_t out_bytes);

// The render-thread half of a mode change: the swap chain takes the settings'
// size and full-screen state, then the targets are made again. Render thread.
struct KZSCREEN_DISPLAY;
void KZScreen_ResetSwapChain(KZSCREEN_DISPLAY* display);

// (Re-)creates the swap-chain texture and the render targets for the current
// settings. Render thread.
void KZScreen_CreateRenderTargets();
