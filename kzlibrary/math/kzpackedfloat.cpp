#include "kzlibrary/math/kzpackedfloat.h"

#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace {

// Rounds the low 13 bits away to nearest even, as a half keeps 10 of 23.
uint32_t RoundMantissa(uint32_t mantissa)
{
    const uint32_t low = mantissa & 0x1FFFu;
    if (low > 0x1000u || (low == 0x1000u && (mantissa & 0x2000u) != 0))
        mantissa += 0x2000u;
    return mantissa;
}

constexpr float kFineLimit = 0.14509805f;

struct SRGB_TABLES
{
    std::array<float, 256> decode;
    std::array<uint8_t, 2048> coarse;
    std::vector<uint8_t> fine;
};

uint8_t EncodedByte(double linear)
{
    return static_cast<uint8_t>(std::lround(KZMath_SrgbEncode(static_cast<float>(linear)) * 255.0f));
}

// Built once; the function-local static makes the first use thread-safe.
const SRGB_TABLES& Tables()
{
    static const SRGB_TABLES tables = [] {
        SRGB_TABLES t;
        for (int n = 0; n < 256; ++n)
            t.decode[n] = KZMath_SrgbDecode(static_cast<float>(n) / 255.0f);
        for (int i = 0; i < 2048; ++i)
            t.coarse[i] = EncodedByte(i / 2047.0);
        const int fine_count = static_cast<int>(kFineLimit * 65535.0f + 0.5f) + 1;
        t.fine.resize(fine_count);
        for (int i = 0; i < fine_count; ++i)
            t.fine[i] = EncodedByte(i / 65535.0);
        return t;
    }();
    return tables;
}

}  // namespace

uint16_t KZMath_FloatToHalf(float value)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const uint32_t exponent = (bits >> 23) & 0xFFu;
    uint32_t mantissa = bits & 0x7FFFFFu;
    if (exponent == 255)
        return static_cast<uint16_t>(mantissa != 0 ? 0x7FFFu : (sign | 0x7C00u));
    int e = static_cast<int>(exponent) - 112;
    if (e < -11)
        return static_cast<uint16_t>(sign);
    if (e <= 0)
    {
        const uint32_t m = RoundMantissa((mantissa | 0x800000u) >> (1 - e));
        return static_cast<uint16_t>(sign | (m >> 13));
    }
    mantissa = RoundMantissa(mantissa);
    if (mantissa & 0x800000u)
    {
        mantissa = 0;
        ++e;
    }
    if (e > 30)
        return static_cast<uint16_t>(sign | 0x7C00u);
    return static_cast<uint16_t>((mantissa >> 13) | static_cast<uint32_t>(e) << 10 | sign);
}

uint32_t KZMath_PackSmallFloat(float value, uint32_t total_bits, uint32_t mantissa_bits, uint32_t exponent_bits)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint32_t sign = bits >> 31;
    const bool has_sign = mantissa_bits + exponent_bits < total_bits;
    if (!has_sign && sign)
        return 0;
    uint32_t result = (bits & 0x7FFFFFu) >> (23 - mantissa_bits);
    if (has_sign)
        result |= sign << (mantissa_bits + exponent_bits);
    const int float_exponent = static_cast<int>((bits >> 23) & 0xFFu);
    if (float_exponent != 0)
    {
        const int most = (1 << exponent_bits) - 1;
        int e = float_exponent - 128 + (1 << (exponent_bits - 1));
        e = e < 1 ? 1 : (e > most ? most : e);
        result |= static_cast<uint32_t>(e) << mantissa_bits;
    }
    const uint32_t mask = total_bits >= 32 ? 0xFFFFFFFFu : (1u << total_bits) - 1u;
    return result & mask;
}

float KZMath_UnpackSmallFloat(uint32_t value, uint32_t total_bits, uint32_t mantissa_bits, uint32_t exponent_bits)
{
    if (total_bits < 32)
        value &= (1u << total_bits) - 1u;
    const uint32_t e = (value >> mantissa_bits) & ((1u << exponent_bits) - 1u);
    uint32_t bits = (value & ((1u << mantissa_bits) - 1u)) << (23 - mantissa_bits);
    if (mantissa_bits + exponent_bits < total_bits && ((value >> (mantissa_bits + exponent_bits)) & 1u))
        bits |= 0x80000000u;
    if (e != 0)
    {
        int float_exponent = static_cast<int>(e) - (1 << (exponent_bits - 1)) + 128;
        bits |= static_cast<uint32_t>(float_exponent < 1 ? 1 : float_exponent) << 23;
    }
    return std::bit_cast<float>(bits);
}

float KZMath_SrgbEncode(float linear)
{
    if (linear > 0.0031308f)
        return 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
    return 12.92f * linear;
}

float KZMath_SrgbDecode(float encoded)
{
    if (encoded > 0.040449936f)
        return std::pow((encoded + 0.055f) / 1.055f, 2.4f);
    return encoded / 12.92f;
}

uint8_t KZMath_SrgbEncodeByte(float linear)
{
    if (!(linear >= 0.0f))  // NaN too
        return 0;
    if (linear >= 0.9999f)
        return 255;
    const SRGB_TABLES& tables = Tables();
    if (linear > kFineLimit)
        return tables.coarse[static_cast<size_t>(linear * 2047.0f + 0.5f)];
    return tables.fine[static_cast<size_t>(linear * 65535.0f + 0.5f)];
}

float KZMath_SrgbDecodeByte(uint8_t encoded)
{
    return Tables().decode[encoded];
}
