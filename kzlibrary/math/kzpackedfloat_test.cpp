#include "kzlibrary/math/kzpackedfloat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "kzlibrary/math/kzsmallfloat.h"

namespace {

TEST(PackedFloat, FloatToHalfEdgeValues)
{
    const struct
    {
        float value;
        uint16_t half;
    } cases[] = {
        {65520.0f, 0x7C00},                            // rounds up to infinity
        {65504.0f, 0x7BFF},                            // the largest half
        {std::ldexp(1.0f, -24), 0x0001},               // the smallest subnormal
        {std::ldexp(1.0f, -26), 0x0000},               // below half of it
        {std::ldexp(1.0f, -25) * 1.5f, 0x0001},        // above half rounds up
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {1.0f + std::ldexp(1.0f, -11), 0x3C00},        // tie to even (down)
        {1.0f + 3 * std::ldexp(1.0f, -11), 0x3C02},    // tie to even (up)
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
        {-0.0f, 0x8000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KZMath_FloatToHalf(c.value), c.half) << c.value;
    EXPECT_EQ(KZMath_FloatToHalf(std::bit_cast<float>(0xFFC00001u)), 0x7FFF);  // negative NaN loses its sign
    EXPECT_EQ(KZMath_FloatToHalf(std::bit_cast<float>(0x7FC00000u)), 0x7FFF);
}

TEST(PackedFloat, EveryFiniteHalfSurvivesTheRoundTrip)
{
    for (uint32_t h = 0; h < 0x10000; ++h)
    {
        if ((h & 0x7C00) == 0x7C00)
            continue;
        ASSERT_EQ(KZMath_FloatToHalf(KZMath_HalfToFloat(static_cast<uint16_t>(h))), h) << std::hex << h;
    }
}

TEST(PackedFloat, SmallFloatsRoundTripEveryPattern)
{
    const struct
    {
        uint32_t total, mantissa, exponent;
    } kinds[] = {{10, 7, 3}, {10, 6, 4}, {10, 5, 5}, {11, 6, 5}};
    for (const auto& k : kinds)
        for (uint32_t v = 0; v < (1u << k.total); ++v)
            ASSERT_EQ(KZMath_PackSmallFloat(KZMath_UnpackSmallFloat(v, k.total, k.mantissa, k.exponent), k.total,
                                            k.mantissa, k.exponent),
                      v)
                << k.total << "/" << k.mantissa << " " << v;
}

TEST(PackedFloat, SmallFloatValues)
{
    EXPECT_EQ(KZMath_PackSmallFloat(1.0f, 11, 6, 5), 15u << 6);
    EXPECT_EQ(KZMath_UnpackSmallFloat(15u << 6, 11, 6, 5), 1.0f);
    EXPECT_EQ(KZMath_PackSmallFloat(-1.0f, 11, 6, 5), 0u);  // no room for a sign
    EXPECT_EQ(KZMath_PackSmallFloat(1.75f, 10, 5, 5), (15u << 5) | 0x18u);
    EXPECT_EQ(KZMath_PackSmallFloat(0.0f, 10, 7, 3), 0u);
    // The mantissa is truncated, not rounded.
    EXPECT_EQ(KZMath_PackSmallFloat(std::nextafter(2.0f, 0.0f), 11, 6, 5), (15u << 6) | 0x3Fu);
}

TEST(PackedFloat, SrgbByteTables)
{
    EXPECT_EQ(KZMath_SrgbEncodeByte(0.5f), 188);
    EXPECT_EQ(KZMath_SrgbEncodeByte(-0.25f), 0);
    EXPECT_EQ(KZMath_SrgbEncodeByte(std::nanf("")), 0);
    EXPECT_EQ(KZMath_SrgbEncodeByte(0.9999f), 255);
    EXPECT_EQ(KZMath_SrgbEncodeByte(7.0f), 255);
    EXPECT_EQ(KZMath_SrgbDecodeByte(0), 0.0f);
    EXPECT_FLOAT_EQ(KZMath_SrgbDecodeByte(255), 1.0f);
    // Both tables agree with the transfer function to within one step, on
    // each side of the point where they meet.
    for (int i = 0; i <= 1000; ++i)
    {
        const float x = i / 1000.0f;
        const float exact = KZMath_SrgbEncode(x) * 255.0f;
        ASSERT_NEAR(KZMath_SrgbEncodeByte(x), exact, 1.0f) << x;
    }
    for (int n = 0; n < 256; ++n)
        ASSERT_NEAR(KZMath_SrgbEncodeByte(KZMath_SrgbDecodeByte(static_cast<uint8_t>(n))), n, 1) << n;
    EXPECT_NEAR(KZMath_SrgbDecode(KZMath_SrgbEncode(0.2f)), 0.2f, 1e-6f);
}

}  // namespace
