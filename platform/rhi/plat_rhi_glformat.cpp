#include "platform/rhi/plat_rhi_glformat.h"

#include "platform/rhi/plat_rhi.h"

namespace plat::rhi {

namespace {

// Pixel formats.
constexpr uint32_t RED = 0x1903, RG = 0x8227, RGB = 0x1907, RGBA = 0x1908, BGRA = 0x80E1;
constexpr uint32_t RED_I = 0x8D94, RG_I = 0x8228, RGB_I = 0x8D98, RGBA_I = 0x8D99;
constexpr uint32_t DEPTH = 0x1902, DEPTH_STENCIL = 0x84F9;
// Pixel types.
constexpr uint32_t U8 = 0x1401, S8 = 0x1400, U16 = 0x1403, S16 = 0x1402, U32 = 0x1405, S32 = 0x1404,
                   F16 = 0x140B, F32 = 0x1406, U2101010 = 0x8368, F111110 = 0x8C3B, U5999 = 0x8C3E,
                   F32_U248 = 0x8DAD, U248 = 0x84FA, U565 = 0x8363, U1555 = 0x8366, U4444 = 0x8365;

constexpr GLFormat Plain(uint32_t internal_format, uint32_t pixel_format, uint32_t pixel_type) {
    return {internal_format, pixel_format, pixel_type, false};
}
constexpr GLFormat Blocks(uint32_t internal_format, uint32_t pixel_format) {
    return {internal_format, pixel_format, 0, true};
}

struct Row {
    uint32_t format;
    GLFormat gl;
};
// Typeless formats take the storage of their plain member.
constexpr Row kRows[] = {
    {1, Plain(0x8814, RGBA, F32)},       {2, Plain(0x8814, RGBA, F32)},       {3, Plain(0x8D70, RGBA_I, U32)},
    {4, Plain(0x8D82, RGBA_I, S32)},     {5, Plain(0x8815, RGB, F32)},        {6, Plain(0x8815, RGB, F32)},
    {7, Plain(0x8D71, RGB_I, U32)},      {8, Plain(0x8D83, RGB_I, S32)},      {9, Plain(0x881A, RGBA, F16)},
    {10, Plain(0x881A, RGBA, F16)},      {11, Plain(0x805B, RGBA, U16)},      {12, Plain(0x8D76, RGBA_I, U16)},
    {13, Plain(0x8F9B, RGBA, S16)},      {14, Plain(0x8D88, RGBA_I, S16)},    {15, Plain(0x8230, RG, F32)},
    {16, Plain(0x8230, RG, F32)},        {17, Plain(0x823C, RG_I, U32)},      {18, Plain(0x823B, RG_I, S32)},
    {19, Plain(0x8CAD, DEPTH_STENCIL, F32_U248)}, {20, Plain(0x8CAD, DEPTH_STENCIL, F32_U248)},
    {21, Plain(0x8CAD, DEPTH_STENCIL, F32_U248)}, {22, Plain(0x8CAD, DEPTH_STENCIL, F32_U248)},
    {23, Plain(0x8059, RGBA, U2101010)}, {24, Plain(0x8059, RGBA, U2101010)}, {25, Plain(0x906F, RGBA_I, U2101010)},
    {26, Plain(0x8C3A, RGB, F111110)},   {27, Plain(0x8058, RGBA, U8)},       {28, Plain(0x8058, RGBA, U8)},
    {29, Plain(0x8C43, RGBA, U8)},       {30, Plain(0x8D7C, RGBA_I, U8)},     {31, Plain(0x8F97, RGBA, S8)},
    {32, Plain(0x8D8E, RGBA_I, S8)},     {33, Plain(0x822F, RG, F16)},        {34, Plain(0x822F, RG, F16)},
    {35, Plain(0x822C, RG, U16)},        {36, Plain(0x823A, RG_I, U16)},      {37, Plain(0x8F99, RG, S16)},
    {38, Plain(0x8239, RG_I, S16)},      {39, Plain(0x822E, RED, F32)},       {40, Plain(0x8CAC, DEPTH, F32)},
    {41, Plain(0x822E, RED, F32)},       {42, Plain(0x8236, RED_I, U32)},     {43, Plain(0x8235, RED_I, S32)},
    {44, Plain(0x88F0, DEPTH_STENCIL, U248)}, {45, Plain(0x88F0, DEPTH_STENCIL, U248)},
    {46, Plain(0x88F0, DEPTH_STENCIL, U248)}, {47, Plain(0x88F0, DEPTH_STENCIL, U248)},
    {48, Plain(0x822B, RG, U8)},         {49, Plain(0x822B, RG, U8)},         {50, Plain(0x8238, RG_I, U8)},
    {51, Plain(0x8F95, RG, S8)},         {52, Plain(0x8237, RG_I, S8)},       {53, Plain(0x822D, RED, F16)},
    {54, Plain(0x822D, RED, F16)},       {55, Plain(0x81A5, DEPTH, U16)},     {56, Plain(0x822A, RED, U16)},
    {57, Plain(0x8234, RED_I, U16)},     {58, Plain(0x8F98, RED, S16)},       {59, Plain(0x8233, RED_I, S16)},
    {60, Plain(0x8229, RED, U8)},        {61, Plain(0x8229, RED, U8)},        {62, Plain(0x8232, RED_I, U8)},
    {63, Plain(0x8F94, RED, S8)},        {64, Plain(0x8231, RED_I, S8)},      {65, Plain(0x8229, RED, U8)},
    {67, Plain(0x8C3D, RGB, U5999)},
    {70, Blocks(0x83F1, RGBA)},          {71, Blocks(0x83F1, RGBA)},          {72, Blocks(0x8C4D, RGBA)},
    {73, Blocks(0x83F2, RGBA)},          {74, Blocks(0x83F2, RGBA)},          {75, Blocks(0x8C4E, RGBA)},
    {76, Blocks(0x83F3, RGBA)},          {77, Blocks(0x83F3, RGBA)},          {78, Blocks(0x8C4F, RGBA)},
    {79, Blocks(0x8DBB, RED)},           {80, Blocks(0x8DBB, RED)},           {81, Blocks(0x8DBC, RED)},
    {82, Blocks(0x8DBD, RG)},            {83, Blocks(0x8DBD, RG)},            {84, Blocks(0x8DBE, RG)},
    {85, Plain(0x8D62, RGB, U565)},      {86, Plain(0x8057, BGRA, U1555)},    {87, Plain(0x8058, BGRA, U8)},
    {88, Plain(0x8058, BGRA, U8)},       {90, Plain(0x8058, BGRA, U8)},       {91, Plain(0x8C43, BGRA, U8)},
    {92, Plain(0x8058, BGRA, U8)},       {93, Plain(0x8C43, BGRA, U8)},
    {94, Blocks(0x8E8F, RGB)},           {95, Blocks(0x8E8F, RGB)},           {96, Blocks(0x8E8E, RGB)},
    {97, Blocks(0x8E8C, RGBA)},          {98, Blocks(0x8E8C, RGBA)},          {99, Blocks(0x8E8D, RGBA)},
    {115, Plain(0x8056, BGRA, U4444)},
};

// Families holding a depth member next to colour members.
struct DepthFamily {
    uint32_t typeless, depth;
};
constexpr DepthFamily kDepthFamilies[] = {{39, 40}, {53, 55}};

}  // namespace

bool GLFormatFor(uint32_t format, GLFormat* out) {
    for (const Row& row : kRows) {
        if (row.format != format) continue;
        *out = row.gl;
        return true;
    }
    return false;
}

bool GLStorageFor(uint32_t format, uint32_t bind_flags, GLFormat* out) {
    if (bind_flags & kBindDepthStencil)
        for (const DepthFamily& family : kDepthFamilies)
            if (format == family.typeless) return GLFormatFor(family.depth, out);
    return GLFormatFor(format, out);
}

}  // namespace plat::rhi
