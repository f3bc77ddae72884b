// The OpenGL 4.5 core backend of the graphics device.
//
// The immediate context works on the GL context current on the calling
// thread (the render thread holds it while it works). Creations of buffers,
// textures and their views, their first upload and releases work from any
// thread (plat_rhi_gl_threads.h).
//
// What it covers: textures of every kind (1-D, 2-D, 3-D, arrays, cubes and
// cube arrays, multisampled 2-D and arrays of them; levels, uploads and
// read-backs of any sub-resource, copies between sub-resources), buffers,
// views of a part of a texture (levels, slices, a cube face) and in another
// format of the same storage (sRGB views of linear texels, depth and stencil
// reads of depth storage) through GL texture views, render-target and depth
// views of one slice or all of them, unordered views (images for textures and
// typed buffers, storage blocks for raw and structured buffers, atomic
// counters for append and counter buffers, with initial counts), clears,
// queries (timestamps in nanoseconds, disjoint intervals that never are,
// occlusion counts, events), an off-screen swap chain whose buffer 0 is a
// texture (Present shows it in the window of the current context, flipped,
// since the device keeps rows top-down as the engine writes them), shaders of
// GLSL text (plat_rhi_glsl.h) bound per stage through one program pipeline,
// input layouts as vertex arrays, constant buffers as uniform blocks, sampler
// states (anisotropy capped by the driver's), blend, depth-stencil and
// rasterizer states, viewports, scissors, draws (direct, instanced, indirect)
// and dispatches. Rendering uses the upper-left clip origin with depth 0 to 1,
// so row 0 of a target is its top row as on the usual desktop device.
// Raw and structured buffers are read through shader-resource views as
// storage blocks (slots 0-7 of each stage), typed ones as buffer textures.
// Not offered: stream output (a warning once, then ignored), read-only depth
// views (they write as others).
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

// The GL object behind a handle (a view's own texture for views); 0 for
// unknown handles. For tests and tools that look at GL state.
uint32_t GlObjectName(Device& device, uint32_t handle);

// The GL internal format, pixel format and type a texel format is stored and
// read with; false for formats this backend does not offer.
struct GlFormat {
    uint32_t internal_format;
    uint32_t format;
    uint32_t type;
    bool depth;
    bool compressed;  // uploaded and read back as whole blocks
};
bool GlFormatOf(uint32_t format, GlFormat* gl);

}  // namespace plat::rhi
