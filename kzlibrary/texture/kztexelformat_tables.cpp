// The per-DXGI-format property table, written from the published DXGI format
// definitions (numbering of the standard enumeration, 116-120 the extended
// packed-float and 16:8 depth formats).
#include "kzlibrary/texture/kztexelformat.h"

namespace {

constexpr uint8_t T = KZTEXEL_TYPE_TYPELESS, F = KZTEXEL_TYPE_FLOAT, UF = KZTEXEL_TYPE_UFLOAT,
                  UI = KZTEXEL_TYPE_UINT, SI = KZTEXEL_TYPE_SINT, SE = KZTEXEL_TYPE_SHAREDEXP,
                  XR = KZTEXEL_TYPE_XR_BIAS, UN = KZTEXEL_TYPE_UNORM, SN = KZTEXEL_TYPE_SNORM,
                  SR = KZTEXEL_TYPE_UNORM_SRGB, PL = KZTEXEL_TYPE_PLANAR;

constexpr uint32_t TableCC(const char (&s)[5])
{
    return KZTexelFormat_FourCC(s[0], s[1], s[2], s[3]);
}

// Every channel of the format's own type.
constexpr KZTEXEL_DXGI_PROPERTIES Row(uint8_t bpe, uint8_t w0, uint8_t w1, uint8_t w2, uint8_t w3, uint8_t unit,
                                      uint8_t type, uint8_t typeless, uint8_t linear, uint8_t srgb,
                                      uint32_t code = 0)
{
    auto t = [&](uint8_t w) { return w ? type : uint8_t(0); };
    return {bpe, {w0, w1, w2, w3}, unit, type, {t(w0), t(w1), t(w2), t(w3)}, typeless, linear, srgb, {0, 0}, code};
}

// Channels of mixed types (depth-stencil and the like).
constexpr KZTEXEL_DXGI_PROPERTIES Mixed(uint8_t bpe, uint8_t w0, uint8_t w1, uint8_t w2, uint8_t w3, uint8_t unit,
                                        uint8_t type, uint8_t t0, uint8_t t1, uint8_t t2, uint8_t t3,
                                        uint8_t typeless, uint8_t linear, uint8_t srgb, uint32_t code = 0)
{
    return {bpe, {w0, w1, w2, w3}, unit, type, {t0, t1, t2, t3}, typeless, linear, srgb, {0, 0}, code};
}

}  // namespace

extern const KZTEXEL_DXGI_PROPERTIES kDxgiProperties[KZTEXEL_DXGI_FORMAT_COUNT] = {
    /*   0 UNKNOWN */ {},
    /*   1 R32G32B32A32_TYPELESS */ Row(128, 32, 32, 32, 32, 4, T, 1, 2, 2),
    /*   2 R32G32B32A32_FLOAT */ Row(128, 32, 32, 32, 32, 4, F, 1, 2, 2, 116),
    /*   3 R32G32B32A32_UINT */ Row(128, 32, 32, 32, 32, 4, UI, 1, 3, 3),
    /*   4 R32G32B32A32_SINT */ Row(128, 32, 32, 32, 32, 4, SI, 1, 4, 4),
    /*   5 R32G32B32_TYPELESS */ Row(96, 32, 32, 32, 0, 4, T, 5, 6, 6),
    /*   6 R32G32B32_FLOAT */ Row(96, 32, 32, 32, 0, 4, F, 5, 6, 6, TableCC("FLT3")),
    /*   7 R32G32B32_UINT */ Row(96, 32, 32, 32, 0, 4, UI, 5, 7, 7),
    /*   8 R32G32B32_SINT */ Row(96, 32, 32, 32, 0, 4, SI, 5, 8, 8),
    /*   9 R16G16B16A16_TYPELESS */ Row(64, 16, 16, 16, 16, 2, T, 9, 10, 10),
    /*  10 R16G16B16A16_FLOAT */ Row(64, 16, 16, 16, 16, 2, F, 9, 10, 10, 113),
    /*  11 R16G16B16A16_UNORM */ Row(64, 16, 16, 16, 16, 2, UN, 9, 11, 11, 36),
    /*  12 R16G16B16A16_UINT */ Row(64, 16, 16, 16, 16, 2, UI, 9, 12, 12),
    /*  13 R16G16B16A16_SNORM */ Row(64, 16, 16, 16, 16, 2, SN, 9, 13, 13, 110),
    /*  14 R16G16B16A16_SINT */ Row(64, 16, 16, 16, 16, 2, SI, 9, 14, 14),
    /*  15 R32G32_TYPELESS */ Row(64, 32, 32, 0, 0, 4, T, 15, 16, 16),
    /*  16 R32G32_FLOAT */ Row(64, 32, 32, 0, 0, 4, F, 15, 16, 16, 115),
    /*  17 R32G32_UINT */ Row(64, 32, 32, 0, 0, 4, UI, 15, 17, 17),
    /*  18 R32G32_SINT */ Row(64, 32, 32, 0, 0, 4, SI, 15, 18, 18),
    /*  19 R32G8X24_TYPELESS */ Row(64, 32, 8, 24, 0, 4, T, 19, 20, 20),
    /*  20 D32_FLOAT_S8X24_UINT */ Mixed(64, 32, 8, 24, 0, 4, F, F, UI, T, 0, 19, 20, 20),
    /*  21 R32_FLOAT_X8X24_TYPELESS */ Mixed(64, 32, 8, 24, 0, 4, F, F, T, T, 0, 19, 21, 21),
    /*  22 X32_TYPELESS_G8X24_UINT */ Mixed(64, 32, 8, 24, 0, 4, UI, T, UI, T, 0, 19, 22, 22),
    /*  23 R10G10B10A2_TYPELESS */ Row(32, 10, 10, 10, 2, 4, T, 23, 24, 24),
    /*  24 R10G10B10A2_UNORM */ Row(32, 10, 10, 10, 2, 4, UN, 23, 24, 24, 31),
    /*  25 R10G10B10A2_UINT */ Row(32, 10, 10, 10, 2, 4, UI, 23, 25, 25),
    /*  26 R11G11B10_FLOAT */ Row(32, 11, 11, 10, 0, 4, UF, 26, 26, 26),
    /*  27 R8G8B8A8_TYPELESS */ Row(32, 8, 8, 8, 8, 1, T, 27, 28, 29),
    /*  28 R8G8B8A8_UNORM */ Row(32, 8, 8, 8, 8, 1, UN, 27, 28, 29, 32),
    /*  29 R8G8B8A8_UNORM_SRGB */ Row(32, 8, 8, 8, 8, 1, SR, 27, 28, 29, 32),
    /*  30 R8G8B8A8_UINT */ Row(32, 8, 8, 8, 8, 1, UI, 27, 30, 30),
    /*  31 R8G8B8A8_SNORM */ Row(32, 8, 8, 8, 8, 1, SN, 27, 31, 31, 63),
    /*  32 R8G8B8A8_SINT */ Row(32, 8, 8, 8, 8, 1, SI, 27, 32, 32),
    /*  33 R16G16_TYPELESS */ Row(32, 16, 16, 0, 0, 2, T, 33, 34, 34),
    /*  34 R16G16_FLOAT */ Row(32, 16, 16, 0, 0, 2, F, 33, 34, 34, 112),
    /*  35 R16G16_UNORM */ Row(32, 16, 16, 0, 0, 2, UN, 33, 35, 35, 34),
    /*  36 R16G16_UINT */ Row(32, 16, 16, 0, 0, 2, UI, 33, 36, 36),
    /*  37 R16G16_SNORM */ Row(32, 16, 16, 0, 0, 2, SN, 33, 37, 37, 64),
    /*  38 R16G16_SINT */ Row(32, 16, 16, 0, 0, 2, SI, 33, 38, 38),
    /*  39 R32_TYPELESS */ Row(32, 32, 0, 0, 0, 4, T, 39, 41, 41),
    /*  40 D32_FLOAT */ Row(32, 32, 0, 0, 0, 4, F, 39, 40, 40, 82),
    /*  41 R32_FLOAT */ Row(32, 32, 0, 0, 0, 4, F, 39, 41, 41, 114),
    /*  42 R32_UINT */ Row(32, 32, 0, 0, 0, 4, UI, 39, 42, 42),
    /*  43 R32_SINT */ Row(32, 32, 0, 0, 0, 4, SI, 39, 43, 43),
    /*  44 R24G8_TYPELESS */ Row(32, 24, 8, 0, 0, 4, T, 44, 45, 45),
    /*  45 D24_UNORM_S8_UINT */ Mixed(32, 24, 8, 0, 0, 4, UN, UN, UI, 0, 0, 44, 45, 45, 75),
    /*  46 R24_UNORM_X8_TYPELESS */ Mixed(32, 24, 8, 0, 0, 4, UN, UN, T, 0, 0, 44, 46, 46),
    /*  47 X24_TYPELESS_G8_UINT */ Mixed(32, 24, 8, 0, 0, 4, UI, T, UI, 0, 0, 44, 47, 47),
    /*  48 R8G8_TYPELESS */ Row(16, 8, 8, 0, 0, 1, T, 48, 49, 49),
    /*  49 R8G8_UNORM */ Row(16, 8, 8, 0, 0, 1, UN, 48, 49, 49, TableCC("G8R8")),
    /*  50 R8G8_UINT */ Row(16, 8, 8, 0, 0, 1, UI, 48, 50, 50),
    /*  51 R8G8_SNORM */ Row(16, 8, 8, 0, 0, 1, SN, 48, 51, 51, 60),
    /*  52 R8G8_SINT */ Row(16, 8, 8, 0, 0, 1, SI, 48, 52, 52),
    /*  53 R16_TYPELESS */ Row(16, 16, 0, 0, 0, 2, T, 53, 54, 54),
    /*  54 R16_FLOAT */ Row(16, 16, 0, 0, 0, 2, F, 53, 54, 54, 111),
    /*  55 D16_UNORM */ Row(16, 16, 0, 0, 0, 2, UN, 53, 55, 55, 80),
    /*  56 R16_UNORM */ Row(16, 16, 0, 0, 0, 2, UN, 53, 56, 56, 81),
    /*  57 R16_UINT */ Row(16, 16, 0, 0, 0, 2, UI, 53, 57, 57),
    /*  58 R16_SNORM */ Row(16, 16, 0, 0, 0, 2, SN, 53, 58, 58),
    /*  59 R16_SINT */ Row(16, 16, 0, 0, 0, 2, SI, 53, 59, 59),
    /*  60 R8_TYPELESS */ Row(8, 8, 0, 0, 0, 1, T, 60, 61, 61),
    /*  61 R8_UNORM */ Row(8, 8, 0, 0, 0, 1, UN, 60, 61, 61, 50),
    /*  62 R8_UINT */ Row(8, 8, 0, 0, 0, 1, UI, 60, 62, 62),
    /*  63 R8_SNORM */ Row(8, 8, 0, 0, 0, 1, SN, 60, 63, 63),
    /*  64 R8_SINT */ Row(8, 8, 0, 0, 0, 1, SI, 60, 64, 64),
    /*  65 A8_UNORM */ Row(8, 8, 0, 0, 0, 1, UN, 65, 65, 65, 28),
    /*  66 R1_UNORM */ Row(1, 1, 0, 0, 0, 1, UN, 66, 66, 66),
    /*  67 R9G9B9E5_SHAREDEXP */ Mixed(32, 9, 9, 9, 5, 4, F, UN, UN, UN, SE, 67, 67, 67),
    /*  68 R8G8_B8G8_UNORM */ Row(16, 8, 8, 8, 8, 1, UN, 68, 68, 68, TableCC("GRGB")),
    /*  69 G8R8_G8B8_UNORM */ Row(16, 8, 8, 8, 8, 1, UN, 69, 69, 69, TableCC("RGBG")),
    /*  70 BC1_TYPELESS */ Row(4, 5, 6, 5, 1, 1, T, 70, 71, 72),
    /*  71 BC1_UNORM */ Row(4, 5, 6, 5, 1, 1, UN, 70, 71, 72, TableCC("DXT1")),
    /*  72 BC1_UNORM_SRGB */ Row(4, 5, 6, 5, 1, 1, SR, 70, 71, 72),
    /*  73 BC2_TYPELESS */ Row(8, 5, 6, 5, 4, 1, T, 73, 74, 75),
    /*  74 BC2_UNORM */ Row(8, 5, 6, 5, 4, 1, UN, 73, 74, 75, TableCC("DXT3")),
    /*  75 BC2_UNORM_SRGB */ Row(8, 5, 6, 5, 4, 1, SR, 73, 74, 75),
    /*  76 BC3_TYPELESS */ Row(8, 5, 6, 5, 8, 1, T, 76, 77, 78),
    /*  77 BC3_UNORM */ Row(8, 5, 6, 5, 8, 1, UN, 76, 77, 78, TableCC("DXT5")),
    /*  78 BC3_UNORM_SRGB */ Row(8, 5, 6, 5, 8, 1, SR, 76, 77, 78),
    /*  79 BC4_TYPELESS */ Row(4, 8, 0, 0, 0, 1, T, 79, 80, 80),
    /*  80 BC4_UNORM */ Row(4, 8, 0, 0, 0, 1, UN, 79, 80, 80, TableCC("ATI1")),
    /*  81 BC4_SNORM */ Row(4, 8, 0, 0, 0, 1, SN, 79, 81, 81),
    /*  82 BC5_TYPELESS */ Row(8, 8, 8, 0, 0, 1, T, 82, 83, 83),
    /*  83 BC5_UNORM */ Row(8, 8, 8, 0, 0, 1, UN, 82, 83, 83, TableCC("DXN ")),
    /*  84 BC5_SNORM */ Row(8, 8, 8, 0, 0, 1, SN, 82, 84, 84),
    /*  85 B5G6R5_UNORM */ Row(16, 5, 6, 5, 0, 2, UN, 85, 85, 85, 23),
    /*  86 B5G5R5A1_UNORM */ Row(16, 5, 5, 5, 1, 2, UN, 86, 86, 86, 25),
    /*  87 B8G8R8A8_UNORM */ Row(32, 8, 8, 8, 8, 4, UN, 90, 87, 91, 21),
    /*  88 B8G8R8X8_UNORM */ Row(32, 8, 8, 8, 8, 4, UN, 92, 88, 93, 22),
    /*  89 R10G10B10_XR_BIAS_A2_UNORM */ Mixed(32, 10, 10, 10, 2, 4, XR, XR, XR, XR, UN, 89, 89, 89),
    /*  90 B8G8R8A8_TYPELESS */ Row(32, 8, 8, 8, 8, 4, T, 90, 87, 91, 21),
    /*  91 B8G8R8A8_UNORM_SRGB */ Row(32, 8, 8, 8, 8, 4, SR, 90, 87, 91, 21),
    /*  92 B8G8R8X8_TYPELESS */ Row(32, 8, 8, 8, 8, 4, T, 92, 88, 93, 22),
    /*  93 B8G8R8X8_UNORM_SRGB */ Row(32, 8, 8, 8, 8, 4, SR, 92, 88, 93, 22),
    /*  94 BC6H_TYPELESS */ Row(8, 16, 16, 16, 0, 1, T, 94, 95, 95),
    /*  95 BC6H_UF16 */ Row(8, 16, 16, 16, 0, 1, UF, 94, 95, 95, TableCC("BC6U")),
    /*  96 BC6H_SF16 */ Row(8, 16, 16, 16, 0, 1, F, 94, 96, 96, TableCC("BC6S")),
    /*  97 BC7_TYPELESS */ Row(8, 8, 8, 8, 8, 1, T, 97, 98, 99),
    /*  98 BC7_UNORM */ Row(8, 8, 8, 8, 8, 1, UN, 97, 98, 99, TableCC("BC7 ")),
    /*  99 BC7_UNORM_SRGB */ Row(8, 8, 8, 8, 8, 1, SR, 97, 98, 99),
    /* 100 AYUV */ Row(32, 8, 8, 8, 8, 1, UN, 100, 100, 100),
    /* 101 Y410 */ Row(32, 10, 10, 10, 2, 4, UN, 101, 101, 101),
    /* 102 Y416 */ Row(64, 16, 16, 16, 16, 2, UN, 102, 102, 102),
    /* 103 NV12 */ Row(12, 8, 8, 8, 0, 1, PL, 103, 103, 103),
    /* 104 P010 */ Row(24, 16, 16, 16, 0, 2, PL, 104, 104, 104),
    /* 105 P016 */ Row(24, 16, 16, 16, 0, 2, PL, 105, 105, 105),
    /* 106 420_OPAQUE */ Row(12, 8, 8, 8, 0, 1, PL, 106, 106, 106),
    /* 107 YUY2 */ Row(16, 8, 8, 8, 8, 1, UN, 107, 107, 107, TableCC("YUY2")),
    /* 108 Y210 */ Row(32, 16, 16, 16, 16, 2, UN, 108, 108, 108),
    /* 109 Y216 */ Row(32, 16, 16, 16, 16, 2, UN, 109, 109, 109),
    /* 110 NV11 */ Row(12, 8, 8, 8, 0, 1, PL, 110, 110, 110),
    /* 111 AI44 */ Row(8, 4, 4, 0, 0, 1, UN, 111, 111, 111),
    /* 112 IA44 */ Row(8, 4, 4, 0, 0, 1, UN, 112, 112, 112),
    /* 113 P8 */ Row(8, 8, 0, 0, 0, 1, UN, 113, 113, 113, 41),
    /* 114 A8P8 */ Row(16, 8, 8, 0, 0, 1, UN, 114, 114, 114, 40),
    /* 115 B4G4R4A4_UNORM */ Row(16, 4, 4, 4, 4, 2, UN, 115, 115, 115, 26),
    /* 116 R10G10B10_7E3_A2_FLOAT */ Mixed(32, 10, 10, 10, 2, 4, F, UF, UF, UF, UN, 116, 116, 116),
    /* 117 R10G10B10_6E4_A2_FLOAT */ Mixed(32, 10, 10, 10, 2, 4, F, UF, UF, UF, UN, 117, 117, 117),
    /* 118 D16_UNORM_S8_UINT */ Mixed(32, 16, 8, 0, 0, 4, UN, UN, UI, 0, 0, 118, 118, 118),
    /* 119 R16_UNORM_X8_TYPELESS */ Mixed(32, 16, 8, 0, 0, 4, UN, UN, T, 0, 0, 118, 119, 119),
    /* 120 X16_TYPELESS_G8_UINT */ Mixed(32, 16, 8, 0, 0, 4, UI, T, UI, 0, 0, 118, 120, 120),
};

// Generic packed id per DXGI format (0 = none).
extern const uint8_t kDxgiPackedIds[KZTEXEL_DXGI_FORMAT_COUNT] = {
    0,                                  // 0
    24, 36, 24, 28,                     // 1-4
    23, 35, 23, 27,                     // 5-8
    16, 32, 16, 16, 20, 20,             // 9-14
    22, 34, 22, 26,                     // 15-18
    0, 0, 0, 0,                         // 19-22
    72, 72, 72, 87,                     // 23-26
    8, 8, 8, 8, 12, 12,                 // 27-32
    14, 30, 14, 14, 18, 18,             // 33-38
    21, 33, 33, 21, 25,                 // 39-43
    0, 0, 0, 0,                         // 44-47
    6, 6, 6, 10, 10,                    // 48-52
    13, 29, 13, 13, 13, 17, 17,         // 53-59
    5, 5, 5, 9, 9,                      // 60-64
    5, 0, 0, 0, 0,                      // 65-69
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 70-84
    62, 64, 8, 8, 72, 8, 8, 8, 8,       // 85-93
    0, 0, 0, 0, 0, 0,                   // 94-99
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 100-112
    5, 6, 41,                           // 113-115
    0, 0, 0, 0, 0,                      // 116-120
};
