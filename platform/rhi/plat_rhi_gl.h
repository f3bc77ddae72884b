// The OpenGL 4.5 core backend of the graphics device.
//
// The immediate context works on the GL context current on the calling
// thread (the render thread holds it while it works). Creations of buffers,
// textures and their views, their first upload and releases work from any
// thread (plat_rhi_gl_threads.h).
//
// What it covers: 2-D textures (levels, render and depth targets, staging
// copies), buffers, render-target, depth-stencil and shader-resource views,
// clears, copies, uploads and read-backs through Map, an off-screen swap
// chain whose buffer 0 is a texture (Present shows it in the window of the
// current context, flipped, since the device keeps rows top-down as the
// engine writes them), shaders of GLSL text (plat_rhi_glsl.h) bound per stage
// through one program pipeline, input layouts as vertex arrays, constant
// buffers as uniform blocks, sampler, blend, depth-stencil and rasterizer
// states, viewports, scissors, draws (direct, instanced, indirect) and
// dispatches. Rendering uses the upper-left clip origin with depth 0 to 1, so
// row 0 of a target is its top row as on the usual desktop device.
// Not offered: unordered-access views, stream output, queries, resolves, mip
// generation, views in another format (sRGB views of linear storage).
#pragma once

#include <memory>
#include <string>

#include "platform/rhi/plat_rhi.h"

namespace plat::rhi {

// A device over the context current on the calling thread; kUnsupported (and
// no device) when no context is current or it lacks GL 4.5.
Status CreateGlDevice(const DeviceOptions& options, std::unique_ptr<Device>* out);

// The compiler's message for the last shader of a GL device that did not
// compile (empty for other devices).
std::string GlShaderLog(Device* device);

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
