// The ready-made pixel-format objects in three variants (plain, sRGB, raw
// integer), built once on first use.
#include <memory>

#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/texture/kzddspixelformat.h"
#include "kzlibrary/texture/kztexelformat.h"

namespace {

constexpr uint32_t kByteFormatCount = 67;  // formats 0-66
enum VARIANT { PLAIN, SRGB, RAW, VARIANT_COUNT };

constexpr uint32_t TableFourCC(char a, char b, char c, char d)
{
    return KZTexelFormat_FourCC(a, b, c, d);
}

struct VARIANT_TABLE
{
    std::unique_ptr<KZDDS_PIXEL_FORMAT> byte_formats[kByteFormatCount];
    KZDDS_BIT_FORMAT bit_formats[KZFORMAT_COUNT];
    bool has_bit_format[KZFORMAT_COUNT] = {};
    std::unique_ptr<KZDDS_PIXEL_FORMAT> ust3, srt3, quantised_8565, quantised_4565;
};

uint8_t ChannelKind(const KZTEXEL_DXGI_PROPERTIES& row, int channel)
{
    return row.channel_types[channel] ? row.channel_types[channel] : row.type;
}

bool IsIntegerKind(uint8_t kind)
{
    return kind == KZTEXEL_TYPE_UINT || kind == KZTEXEL_TYPE_SINT;
}

// The object for channels of one width and kind, or null.
std::unique_ptr<KZDDS_PIXEL_FORMAT> ByteFormatFor(uint32_t width, uint8_t kind)
{
    switch (kind)
    {
        case KZTEXEL_TYPE_FLOAT:
            if (width == 32) return std::make_unique<KZDDS_BYTE_FORMAT_F32>();
            if (width == 16) return std::make_unique<KZDDS_BYTE_FORMAT_F16>();
            return nullptr;
        case KZTEXEL_TYPE_SINT:
        case KZTEXEL_TYPE_SNORM:
            if (width == 32) return std::make_unique<KZDDS_BYTE_FORMAT_S32>();
            if (width == 16) return std::make_unique<KZDDS_BYTE_FORMAT_S16>();
            if (width == 8) return std::make_unique<KZDDS_BYTE_FORMAT_S8>();
            return nullptr;
        case KZTEXEL_TYPE_TYPELESS:
        case KZTEXEL_TYPE_UINT:
        case KZTEXEL_TYPE_UNORM:
        case KZTEXEL_TYPE_UNORM_SRGB:
            if (width == 32) return std::make_unique<KZDDS_BYTE_FORMAT_U32>();
            if (width == 16) return std::make_unique<KZDDS_BYTE_FORMAT_U16>();
            if (width == 8) return std::make_unique<KZDDS_BYTE_FORMAT_U8>();
            return nullptr;
        default: return nullptr;
    }
}

float MaximumOf(uint32_t width, uint8_t kind)
{
    const bool is_signed = kind == KZTEXEL_TYPE_SINT || kind == KZTEXEL_TYPE_SNORM;
    if (width == 8) return is_signed ? 127.0f : 255.0f;
    if (width == 16) return is_signed ? 32767.0f : 65535.0f;
    return 1.0f;
}

std::unique_ptr<KZDDS_PIXEL_FORMAT> Color(bool srgb)
{
    auto object = std::make_unique<KZDDS_PIXEL_FORMAT_COLOR>();
    object->bits_per_texel = 32;
    object->channel_count = 4;
    object->srgb = srgb;
    object->SetScales(true, 255.0f);
    return object;
}

// Formats whose channels from red on share one width and kind, the rest absent.
std::unique_ptr<KZDDS_PIXEL_FORMAT> BuildByteFormat(uint32_t format, VARIANT variant)
{
    if (format == 2 && variant == PLAIN)
    {
        auto object = std::make_unique<KZDDS_PIXEL_FORMAT_VECTOR4>();
        object->bits_per_texel = 128;
        object->channel_count = 4;
        object->SetScales(true, 1.0f);
        return object;
    }
    if ((format == 28 || format == 29) && variant != RAW)
        return Color(variant == SRGB || format == 29);
    const KZTEXEL_DXGI_PROPERTIES& row = KZFormatTable[format];
    if (row.bits_per_element == 0 || row.channel_bits[0] == 0)
        return nullptr;
    const uint32_t width = row.channel_bits[0];
    const uint8_t kind = ChannelKind(row, 0);
    int count = 0;
    while (count < 4 && row.channel_bits[count] != 0)
    {
        if (row.channel_bits[count] != width || ChannelKind(row, count) != kind)
            return nullptr;
        ++count;
    }
    for (int c = count; c < 4; ++c)
        if (row.channel_bits[c] != 0)
            return nullptr;
    std::unique_ptr<KZDDS_PIXEL_FORMAT> object = ByteFormatFor(width, kind);
    if (!object)
        return nullptr;
    object->bits_per_texel = row.bits_per_element;
    object->channel_count = static_cast<uint8_t>(count);
    object->srgb = variant == SRGB || (variant == PLAIN && kind == KZTEXEL_TYPE_UNORM_SRGB);
    object->SetScales(variant != RAW && !IsIntegerKind(kind), MaximumOf(width, kind));
    return object;
}

std::unique_ptr<KZDDS_PIXEL_FORMAT> Triple(std::unique_ptr<KZDDS_PIXEL_FORMAT> object, float maximum,
                                           VARIANT variant)
{
    object->bits_per_texel = 48;
    object->channel_count = 3;
    object->srgb = variant == SRGB;
    object->SetScales(variant != RAW, maximum);
    return object;
}

std::unique_ptr<KZDDS_PIXEL_FORMAT> Quantised(uint8_t alpha_levels, VARIANT variant)
{
    auto object = std::make_unique<KZDDS_BYTE_FORMAT_U8X4>();
    const uint8_t levels[4] = {31, 63, 31, alpha_levels};
    for (int c = 0; c < 4; ++c)
        object->levels[c] = levels[c];
    object->bits_per_texel = 32;
    object->channel_count = 4;
    object->srgb = variant == SRGB;
    object->SetScales(variant != RAW, 255.0f);
    return object;
}

void BuildVariant(VARIANT_TABLE& table, VARIANT variant)
{
    const uint32_t flags = variant == SRGB ? uint32_t(KZDDS_PIXEL_SRGB) : (variant == RAW ? uint32_t(KZDDS_PIXEL_RAW) : 0u);
    for (uint32_t format = 0; format < kByteFormatCount; ++format)
        table.byte_formats[format] = BuildByteFormat(format, variant);
    for (uint32_t format = 0; format < KZFORMAT_COUNT; ++format)
        table.has_bit_format[format] = table.bit_formats[format].Init(format, flags) != 0;
    table.ust3 = Triple(std::make_unique<KZDDS_BYTE_FORMAT_U16>(), 65535.0f, variant);
    table.srt3 = Triple(std::make_unique<KZDDS_BYTE_FORMAT_S16>(), 32767.0f, variant);
    table.quantised_8565 = Quantised(255, variant);
    table.quantised_4565 = Quantised(15, variant);
}

// Built once; the function-local static makes the first use thread-safe.
const VARIANT_TABLE& TableFor(uint32_t flags)
{
    static const std::unique_ptr<VARIANT_TABLE[]> tables = [] {
        auto built = std::make_unique<VARIANT_TABLE[]>(VARIANT_COUNT);
        for (int v = 0; v < VARIANT_COUNT; ++v)
            BuildVariant(built[v], static_cast<VARIANT>(v));
        return built;
    }();
    if (flags & KZDDS_PIXEL_RAW)
        return tables[RAW];
    return tables[(flags & KZDDS_PIXEL_SRGB) ? SRGB : PLAIN];
}

// Older writers name the block formats by these codes.
constexpr struct
{
    uint32_t code;
    uint32_t format;
} kTableFourCCAliases[] = {{TableFourCC('D', 'X', 'T', '2'), 74}, {TableFourCC('D', 'X', 'T', '4'), 77},
                      {TableFourCC('A', 'T', 'I', '1'), 80}, {TableFourCC('A', 'T', 'I', '2'), 83},
                      {TableFourCC('B', 'C', '4', 'U'), 80}, {TableFourCC('B', 'C', '4', 'S'), 81},
                      {TableFourCC('B', 'C', '5', 'U'), 83}, {TableFourCC('B', 'C', '5', 'S'), 84}};

}  // namespace

const KZDDS_PIXEL_FORMAT* KZDDS_PixelFormat_Get(uint32_t format, uint32_t flags)
{
    if (format >= KZFORMAT_COUNT)
        return nullptr;
    const VARIANT_TABLE& table = TableFor(flags);
    if (format < kByteFormatCount && table.byte_formats[format])
        return table.byte_formats[format].get();
    return table.has_bit_format[format] ? &table.bit_formats[format] : nullptr;
}

const KZDDS_PIXEL_FORMAT* KZDDS_PixelFormat_GetByFourCC(uint32_t code, uint32_t flags)
{
    const VARIANT_TABLE& table = TableFor(flags);
    if (code == TableFourCC('U', 'S', 'T', '3')) return table.ust3.get();
    if (code == TableFourCC('S', 'R', 'T', '3')) return table.srt3.get();
    if (code == TableFourCC('8', '5', '6', '5')) return table.quantised_8565.get();
    if (code == TableFourCC('4', '5', '6', '5')) return table.quantised_4565.get();
    const uint32_t format = KZDDS_FormatFromLegacyCode(code);
    return format ? KZDDS_PixelFormat_Get(format, flags) : nullptr;
}

uint32_t KZDDS_FormatFromLegacyCode(uint32_t code)
{
    if (code == 0)
        return 0;
    for (const auto& alias : kTableFourCCAliases)
        if (alias.code == code)
            return alias.format;
    uint32_t typeless = 0;
    for (uint32_t format = 1; format < KZFORMAT_COUNT; ++format)
    {
        if (KZFormatTable[format].legacy_code != code)
            continue;
        if (KZFormatTable[format].type != KZTEXEL_TYPE_TYPELESS)
            return format;
        if (!typeless)
            typeless = format;
    }
    return typeless;
}
