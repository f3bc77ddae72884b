#include "platform/rhi/plat_rhi_glstate.h"

#include <GL/glcorearb.h>

#include <iterator>

namespace plat::rhi {
namespace {

template <size_t N>
uint32_t Lookup(const uint32_t (&table)[N], uint32_t number) {
    return number < N ? table[number] : kGlUndefined;
}

}  // namespace

uint32_t GlBlendFactor(uint32_t factor) {
    // The blend-factor constant stands for the whole factor colour, alpha included.
    static const uint32_t kTable[] = {
        kGlUndefined,
        GL_ZERO,
        GL_ONE,
        GL_SRC_COLOR,
        GL_ONE_MINUS_SRC_COLOR,
        GL_SRC_ALPHA,
        GL_ONE_MINUS_SRC_ALPHA,
        GL_DST_ALPHA,
        GL_ONE_MINUS_DST_ALPHA,
        GL_DST_COLOR,
        GL_ONE_MINUS_DST_COLOR,
        GL_SRC_ALPHA_SATURATE,
        kGlUndefined,
        kGlUndefined,
        GL_CONSTANT_COLOR,
        GL_ONE_MINUS_CONSTANT_COLOR,
        GL_SRC1_COLOR,
        GL_ONE_MINUS_SRC1_COLOR,
        GL_SRC1_ALPHA,
        GL_ONE_MINUS_SRC1_ALPHA,
    };
    return Lookup(kTable, factor);
}

uint32_t GlBlendOperation(uint32_t operation) {
    static const uint32_t kTable[] = {kGlUndefined, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    return Lookup(kTable, operation);
}

uint32_t GlComparison(uint32_t function) {
    static const uint32_t kTable[] = {kGlUndefined, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL,
                                      GL_ALWAYS};
    return Lookup(kTable, function);
}

uint32_t GlStencilOperation(uint32_t operation) {
    static const uint32_t kTable[] = {kGlUndefined, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP,
                                      GL_DECR_WRAP};
    return Lookup(kTable, operation);
}

uint32_t GlAddressMode(uint32_t mode) {
    static const uint32_t kTable[] = {kGlUndefined, GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER,
                                      GL_MIRROR_CLAMP_TO_EDGE};
    return Lookup(kTable, mode);
}

bool GlTopology(uint32_t topology, uint32_t* mode, uint32_t* patch_vertices) {
    static const uint32_t kTable[] = {
        kGlUndefined, GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP,
        kGlUndefined, kGlUndefined, kGlUndefined, kGlUndefined,
        GL_LINES_ADJACENCY, GL_LINE_STRIP_ADJACENCY, GL_TRIANGLES_ADJACENCY, GL_TRIANGLE_STRIP_ADJACENCY,
    };
    *patch_vertices = 0;
    // Patch lists of 1 to 32 control points are numbers 33 to 64.
    if (topology >= 33 && topology <= 64) {
        *mode = GL_PATCHES;
        *patch_vertices = topology - 32;
        return true;
    }
    *mode = Lookup(kTable, topology);
    return *mode != kGlUndefined;
}

void GlSamplerFilters(uint32_t filter, uint32_t* minification, uint32_t* magnification) {
    const bool linear_mip = filter & 0x01, linear_mag = filter & 0x04, linear_min = filter & 0x10;
    *magnification = linear_mag ? GL_LINEAR : GL_NEAREST;
    *minification = linear_min ? (linear_mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                               : (linear_mip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
}

bool GlVertexFormatOf(uint32_t format, GlVertexFormat* out) {
    struct Entry {
        uint32_t format;
        GlVertexFormat gl;
    };
    static const Entry kTable[] = {
        {2, {4, GL_FLOAT, false, false, 16}},
        {3, {4, GL_UNSIGNED_INT, false, true, 16}},
        {4, {4, GL_INT, false, true, 16}},
        {6, {3, GL_FLOAT, false, false, 12}},
        {7, {3, GL_UNSIGNED_INT, false, true, 12}},
        {8, {3, GL_INT, false, true, 12}},
        {10, {4, GL_HALF_FLOAT, false, false, 8}},
        {11, {4, GL_UNSIGNED_SHORT, true, false, 8}},
        {12, {4, GL_UNSIGNED_SHORT, false, true, 8}},
        {13, {4, GL_SHORT, true, false, 8}},
        {14, {4, GL_SHORT, false, true, 8}},
        {16, {2, GL_FLOAT, false, false, 8}},
        {17, {2, GL_UNSIGNED_INT, false, true, 8}},
        {18, {2, GL_INT, false, true, 8}},
        {24, {4, GL_UNSIGNED_INT_2_10_10_10_REV, true, false, 4}},
        {28, {4, GL_UNSIGNED_BYTE, true, false, 4}},
        {30, {4, GL_UNSIGNED_BYTE, false, true, 4}},
        {31, {4, GL_BYTE, true, false, 4}},
        {32, {4, GL_BYTE, false, true, 4}},
        {34, {2, GL_HALF_FLOAT, false, false, 4}},
        {35, {2, GL_UNSIGNED_SHORT, true, false, 4}},
        {36, {2, GL_UNSIGNED_SHORT, false, true, 4}},
        {37, {2, GL_SHORT, true, false, 4}},
        {38, {2, GL_SHORT, false, true, 4}},
        {41, {1, GL_FLOAT, false, false, 4}},
        {42, {1, GL_UNSIGNED_INT, false, true, 4}},
        {43, {1, GL_INT, false, true, 4}},
        {49, {2, GL_UNSIGNED_BYTE, true, false, 2}},
        {50, {2, GL_UNSIGNED_BYTE, false, true, 2}},
        {51, {2, GL_BYTE, true, false, 2}},
        {52, {2, GL_BYTE, false, true, 2}},
        {54, {1, GL_HALF_FLOAT, false, false, 2}},
        {56, {1, GL_UNSIGNED_SHORT, true, false, 2}},
        {57, {1, GL_UNSIGNED_SHORT, false, true, 2}},
        {58, {1, GL_SHORT, true, false, 2}},
        {59, {1, GL_SHORT, false, true, 2}},
        {61, {1, GL_UNSIGNED_BYTE, true, false, 1}},
        {62, {1, GL_UNSIGNED_BYTE, false, true, 1}},
        {63, {1, GL_BYTE, true, false, 1}},
        {64, {1, GL_BYTE, false, true, 1}},
        {87, {GL_BGRA, GL_UNSIGNED_BYTE, true, false, 4}},
    };
    for (const Entry& e : kTable) {
        if (e.format == format) {
            *out = e.gl;
            return true;
        }
    }
    return false;
}

}  // namespace plat::rhi
