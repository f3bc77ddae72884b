// The OpenGL 4.5 core backend of the graphics device.
//
// Every call goes to the GL context current on the calling thread (the render
// thread holds it while it works); a call without a current context fails
// with kUnsupported, creations included, until creations from other threads are
// deferred to the render thread.
//
// What this first version covers: 2-D textures (levels, render and depth
// targets, staging copies), buffers, render-target and depth-stencil views,
// clears, copies, uploads and read-backs through Map, and an off-screen swap
// chain whose buffer 0 is a texture; Present shows it in the window of the
// current context (flipped, since the device keeps rows top-down as the
// engine writes them). Shaders, states and draws answer kUnsupported or do
// nothing yet.
#pragma once

#include <memory>

#include "platform/rhi/plat_rhi.h"

namespace plat::rhi {

// A device over the context current on the calling thread; kUnsupported (and
// no device) when no context is current or it lacks GL 4.5.
Status CreateGlDevice(const DeviceOptions& options, std::unique_ptr<Device>* out);

// The GL internal format, pixel format and type a texel format is stored and
// read with; false for formats this backend does not offer.
struct GlFormat {
    uint32_t internal_format;
    uint32_t format;
    uint32_t type;
    bool depth;
};
bool GlFormatOf(uint32_t format, GlFormat* gl);

}  // namespace plat::rhi
