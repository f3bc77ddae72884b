#include "kzlibrary/png/kzpng_draw.h"

#include <cstring>
#include <vector>

#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
#include "kzlibrary/png/kzpng.h"

namespace {

constexpr int32_t kTriangleList = 4;
// More runs than this would crowd the frame's display list: such a picture
// is not drawn.
constexpr size_t kMostRuns = 4096;

struct QUAD_VERTEX {
    float x, y, z;
    uint8_t colour[4];
    float u, v;
};
static_assert(sizeof(QUAD_VERTEX) == 24);

// A horizontal run of pixels of one colour.
struct RUN {
    uint32_t x, y, length;
    uint8_t rgba[4];
};

bool Decode(const void* data, uint64_t size, std::vector<uint8_t>* rgba, uint32_t* width, uint32_t* height) {
    KZMEMORYSTREAM stream;
    stream.Attach(const_cast<void*>(data), size, 0, false, true, 1, false);
    KZPNG_IMAGE image;
    if (!image.Read(&stream, true) || image.GetWidth() == 0 || image.GetHeight() == 0) return false;
    *width = image.GetWidth();
    *height = image.GetHeight();
    rgba->resize(uint64_t{*width} * 4 * *height);
    return image.DecodeRgba8(rgba->data(), uint64_t{*width} * 4);
}

// The visible pixels as runs of one colour per row.
std::vector<RUN> Runs(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height) {
    std::vector<RUN> runs;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = rgba.data() + uint64_t{y} * width * 4;
        for (uint32_t x = 0; x < width;) {
            uint32_t end = x + 1;
            while (end < width && std::memcmp(row + end * 4, row + x * 4, 4) == 0) ++end;
            if (row[x * 4 + 3] != 0) {
                RUN run{x, y, end - x, {}};
                std::memcpy(run.rgba, row + x * 4, 4);
                runs.push_back(run);
            }
            x = end;
        }
    }
    return runs;
}

}  // namespace

bool KZPng_DrawData(const void* data, uint64_t size, float x, float y, float scale, uint32_t, uint32_t) {
    if (!data || size == 0 || !KZScreen_GetDisplayList()) return false;
    std::vector<uint8_t> rgba;
    uint32_t width = 0, height = 0;
    if (!Decode(data, size, &rgba, &width, &height)) return false;
    const std::vector<RUN> runs = Runs(rgba, width, height);
    if (runs.empty()) return true;
    if (runs.size() > kMostRuns) return false;
    // The picture's own colours as vertex colours: no texture to make or keep.
    const PRIM_MATERIAL material = PrimMaterial_Make(nullptr, false);
    uint8_t* memory = DrawPrim_Begin(kTriangleList, DrawPrim_GetColouredTexturedDeclaration(),
                                     material.GetVertexColourEffect(), nullptr);
    if (!memory) return false;
    auto* quad = reinterpret_cast<QUAD_VERTEX*>(memory);
    for (const RUN& run : runs) {
        const float left = x + float(run.x) * scale, right = x + float(run.x + run.length) * scale;
        const float top = y + float(run.y) * scale, bottom = y + float(run.y + 1) * scale;
        // Two triangles: top-left, top-right, bottom-left; bottom-left, top-right, bottom-right.
        const float corners[6][2] = {{left, top}, {right, top}, {left, bottom}, {left, bottom}, {right, top}, {right, bottom}};
        for (const auto& corner : corners) {
            *quad = QUAD_VERTEX{corner[0], corner[1], 1.0f, {}, 0.0f, 0.0f};
            std::memcpy(quad->colour, run.rgba, 4);
            ++quad;
        }
    }
    DrawPrim_End(uint32_t(runs.size() * 6));
    return true;
}
