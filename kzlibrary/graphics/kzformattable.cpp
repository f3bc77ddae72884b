#include "kzlibrary/graphics/kzformattable.h"

const KZTEXEL_DXGI_PROPERTIES* KZFormat_GetInfo(uint32_t format)
{
    return format < KZFORMAT_COUNT ? &KZFormatTable[format] : nullptr;
}

uint32_t KZFormat_GetBitsPerTexel(uint32_t format)
{
    const KZTEXEL_DXGI_PROPERTIES* info = KZFormat_GetInfo(format);
    return info ? info->bits_per_element : 0;
}

uint32_t KZFormat_GetTypeless(uint32_t format)
{
    const KZTEXEL_DXGI_PROPERTIES* info = KZFormat_GetInfo(format);
    return info ? info->typeless_format : format;
}

uint32_t KZFormat_GetLinear(uint32_t format)
{
    const KZTEXEL_DXGI_PROPERTIES* info = KZFormat_GetInfo(format);
    return info ? info->linear_format : format;
}

uint32_t KZFormat_GetSrgb(uint32_t format)
{
    const KZTEXEL_DXGI_PROPERTIES* info = KZFormat_GetInfo(format);
    return info ? info->srgb_format : format;
}

const char* KZFormat_GetName(uint32_t format)
{
    return format < KZFORMAT_COUNT ? KZFormatNames[format] : nullptr;
}

bool KZFormat_IsBlockCompressed(uint32_t format)
{
    return (format >= 70 && format <= 84) || (format >= 94 && format <= 99);
}

bool KZFormat_IsPackedPair(uint32_t format)
{
    return format == 68 || format == 69;
}

bool KZFormat_IsDepth(uint32_t format)
{
    return format == 20 || format == 40 || format == 45 || format == 55 || format == 118;
}

uint32_t KZFormat_GetDepthReadable(uint32_t format, bool stencil_view)
{
    switch (format) {
        case 20: return stencil_view ? 22 : 21;
        case 45: return stencil_view ? 47 : 46;
        case 118: return stencil_view ? 120 : 119;
        case 40: return 41;
        case 55: return 56;
        default: return format;
    }
}

const KZGL_FORMAT* KZTexture_GetGLFormat(uint32_t format)
{
    if (format >= KZFORMAT_COUNT || KZGLFormatTable[format].internal_format == 0) return nullptr;
    return &KZGLFormatTable[format];
}
