#include "kzlibrary/math/kzsmallfloat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

// Straight from the IEEE 754 binary16 definition.
uint32_t ReferenceHalfBits(uint16_t h)
{
    const int sign = h >> 15, exponent = (h >> 10) & 31, mantissa = h & 1023;
    double value;
    if (exponent == 31)
    {
        if (mantissa != 0)
            return 0x7FFFFFFFu;
        value = std::numeric_limits<double>::infinity();
    }
    else if (exponent == 0)
        value = mantissa * std::pow(2.0, -24);
    else
        value = (1024 + mantissa) * std::pow(2.0, exponent - 25);
    return std::bit_cast<uint32_t>(static_cast<float>(sign ? -value : value));
}

TEST(SmallFloat, HalfEdgeValues)
{
    EXPECT_EQ(KZMath_HalfToFloat(0x0200), std::ldexp(1.0f, -15));
    EXPECT_EQ(KZMath_HalfToFloat(0x0001), std::ldexp(1.0f, -24));
    EXPECT_EQ(KZMath_HalfToFloat(0x7C00), std::numeric_limits<float>::infinity());
    EXPECT_EQ(KZMath_HalfToFloat(0xFC00), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(std::bit_cast<uint32_t>(KZMath_HalfToFloat(0x7E00)), 0x7FFFFFFFu);
    EXPECT_EQ(std::bit_cast<uint32_t>(KZMath_HalfToFloat(0x8000)), 0x80000000u);
}

TEST(SmallFloat, EveryHalfMatchesTheIeeeDefinition)
{
    for (uint32_t h = 0; h < 65536; ++h)
        ASSERT_EQ(std::bit_cast<uint32_t>(KZMath_HalfToFloat(static_cast<uint16_t>(h))), ReferenceHalfBits(h))
            << std::hex << h;
}

struct FORMAT_CASE
{
    uint32_t total, mantissa, exponent;
    int32_t bias;
};

// Every finite pattern survives decode then encode (negative zero aside).
TEST(SmallFloat, EveryFinitePatternRoundTrips)
{
    for (const FORMAT_CASE f : {FORMAT_CASE{16, 10, 5, 15}, {11, 6, 5, 15}, {10, 5, 5, 15}, {10, 7, 3, 3},
                                {10, 6, 4, 7}})
    {
        const uint32_t sign_bit = f.total > f.mantissa + f.exponent ? 1u << (f.mantissa + f.exponent) : 0;
        for (uint32_t bits = 0; bits < (1u << f.total); ++bits)
        {
            const uint32_t exponent = (bits >> f.mantissa) & ((1u << f.exponent) - 1);
            if (exponent == (1u << f.exponent) - 1 || bits == sign_bit)
                continue;
            const float value = KZMath_SmallFloatToFloat(bits, f.total, f.mantissa, f.exponent, f.bias);
            ASSERT_EQ(KZMath_FloatToSmallFloat(value, f.total, f.mantissa, f.exponent, f.bias), bits)
                << f.total << "/" << f.mantissa << " " << std::hex << bits;
        }
    }
}

TEST(SmallFloat, EncodeTruncatesAndSaturates)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct CASE
    {
        float value;
        uint32_t total, mantissa, exponent;
        uint32_t expected;
    } cases[] = {
        {0.0f, 16, 10, 5, 0x0000},        // zero stays zero
        {1.0f, 16, 10, 5, 0x3C00},
        {-2.0f, 16, 10, 5, 0xC000},
        {1.0f / 3.0f, 16, 10, 5, 0x3555},  // truncated, not rounded up
        {std::ldexp(1.0f, -24), 16, 10, 5, 0x0001},
        {std::ldexp(1.0f, -25), 16, 10, 5, 0x0000},
        {1e9f, 16, 10, 5, 0x7BFF},         // largest finite, never infinity
        {inf, 16, 10, 5, 0x7BFF},
        {-inf, 16, 10, 5, 0xFBFF},
        {std::numeric_limits<float>::quiet_NaN(), 16, 10, 5, 0},
        {-1.0f, 11, 6, 5, 0},              // no sign bit
        {1e9f, 11, 6, 5, 0x7BF},
        {1.0f, 11, 6, 5, 15u << 6},
        {1.0f, 10, 5, 5, 15u << 5},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(KZMath_FloatToSmallFloat(c.value, c.total, c.mantissa, c.exponent, 15), c.expected)
            << c.value << " in " << c.total << " bits";
}

}  // namespace
