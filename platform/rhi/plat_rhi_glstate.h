// The device's pipeline numbers (blend factors and operations, comparison
// functions, stencil operations, topologies, vertex formats, sampler filters
// and address modes) in OpenGL terms. Every function answers kGlUndefined (or
// false) for a number the device does not define, so callers can refuse it
// (0 cannot serve: it is GL_ZERO).
#pragma once

#include <cstdint>

namespace plat::rhi {

constexpr uint32_t kGlUndefined = 0xFFFFFFFFu;

uint32_t GlBlendFactor(uint32_t factor);      // 1 zero .. 19 inverse second-source alpha
uint32_t GlBlendOperation(uint32_t operation);  // 1 add .. 5 max
uint32_t GlComparison(uint32_t function);     // 1 never .. 8 always
uint32_t GlStencilOperation(uint32_t operation);  // 1 keep .. 8 decrement (wrapping)
uint32_t GlAddressMode(uint32_t mode);        // 1 wrap .. 5 mirror once

// The primitive mode of a topology and, for patch lists, the vertices per
// patch (0 otherwise); false for topologies GL cannot draw.
bool GlTopology(uint32_t topology, uint32_t* mode, uint32_t* patch_vertices);

// The minification and magnification filters of a sampler filter number.
void GlSamplerFilters(uint32_t filter, uint32_t* minification, uint32_t* magnification);

// How a vertex element of a texel format is fetched.
struct GlVertexFormat {
    uint32_t components;  // 1-4, or GL_BGRA for four bytes in B, G, R, A order
    uint32_t type;
    bool normalized;
    bool integer;  // fetched as integers (no conversion to float)
    uint32_t bytes;
};
bool GlVertexFormatOf(uint32_t format, GlVertexFormat* out);

}  // namespace plat::rhi
