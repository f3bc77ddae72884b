#include "kzlibrary/math/kzcolorspace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

struct COLOUR {
    float c[3];
};

COLOUR From(KZCOLORSPACE space, COLOUR colour) {
    KZColorSpace_FromLinear[space](colour.c);
    return colour;
}
COLOUR To(KZCOLORSPACE space, COLOUR colour) {
    KZColorSpace_ToLinear[space](colour.c);
    return colour;
}

void ExpectColourNear(const COLOUR& actual, const COLOUR& expected, float tolerance, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual.c[i], expected.c[i], tolerance) << what << " component " << i;
}

}  // namespace

TEST(ColorSpace, LinearEntryLeavesEveryColourAlone) {
    const COLOUR colours[] = {{{0.25f, -3.0f, 7.5f}}, {{NAN, 0.0f, 1.0f}}};
    for (const COLOUR& colour : colours) {
        COLOUR there = From(KZCOLORSPACE_LINEAR, colour);
        COLOUR back = To(KZCOLORSPACE_LINEAR, there);
        EXPECT_EQ(std::memcmp(&back, &colour, sizeof colour), 0);
    }
}

TEST(ColorSpace, KnownValues) {
    struct CASE {
        KZCOLORSPACE space;
        COLOUR linear, expected;
        float tolerance;
    } cases[] = {
        {KZCOLORSPACE_HSV, {{1, 0, 0}}, {{1, 1, 0}}, 0.0f},
        {KZCOLORSPACE_HSV, {{0, 0, 1}}, {{1, 1, 2.0f / 3.0f}}, 1e-7f},
        {KZCOLORSPACE_HSV, {{0, 0, 0}}, {{0, 0, 0}}, 0.0f},
        {KZCOLORSPACE_YCBCR_STUDIO, {{0, 0, 0}}, {{16.0f / 255, 128.0f / 255, 128.0f / 255}}, 1e-7f},
        {KZCOLORSPACE_YCBCR_FULL, {{0, 0, 0}}, {{0, 128.0f / 255, 128.0f / 255}}, 1e-7f},
        {KZCOLORSPACE_SRGB, {{0.214041f, 0.0031308f, 1.0f}}, {{0.5f, 0.04045f, 1.0f}}, 1e-5f},
        {KZCOLORSPACE_YUV, {{1, 1, 1}}, {{1, 0, 0}}, 2e-5f},  // the published coefficients are rounded
        {KZCOLORSPACE_LAB, {{1, 1, 1}}, {{1, 0, 0}}, 1e-6f},
        {KZCOLORSPACE_LUV, {{0, 0, 0}}, {{0, 0, 0}}, 0.0f},
        {KZCOLORSPACE_PWL_GAMMA, {{1.0f, 64.0f / 1023, 0.0f}}, {{(1023.0f - 1023.0f / 128 + 1024) / 8 / 255, 64.0f / 255, 0}}, 1e-6f},
    };
    for (const CASE& c : cases) ExpectColourNear(From(c.space, c.linear), c.expected, c.tolerance, "from linear");
}

TEST(ColorSpace, EverySpaceRoundTrips) {
    // Colours inside the gamut of every space; the CIE spaces read them as XYZ.
    const COLOUR colours[] = {{{0.8f, 0.3f, 0.1f}}, {{0.05f, 0.6f, 0.9f}}, {{0.5f, 0.5f, 0.5f}}, {{0.002f, 0.001f, 0.003f}}};
    for (int space = 0; space < KZCOLORSPACE_COUNT; ++space) {
        for (const COLOUR& colour : colours) {
            COLOUR back = To(static_cast<KZCOLORSPACE>(space), From(static_cast<KZCOLORSPACE>(space), colour));
            // The LCh spaces quantise the hue to 1/65536 of a turn; the YUV and
            // YCbCr coefficients are rounded, so their inverses are not exact.
            float tolerance = 2e-5f;
            if (space >= KZCOLORSPACE_LCH_LAB) tolerance = 2e-4f;
            if (space >= KZCOLORSPACE_YUV_SRGB && space <= KZCOLORSPACE_YCBCR_FULL) tolerance = 1e-4f;
            if (space == KZCOLORSPACE_PWL_GAMMA) tolerance = 2e-3f;
            ExpectColourNear(back, colour, tolerance, ("space " + std::to_string(space)).c_str());
        }
    }
}

TEST(ColorSpace, BlackThroughLuvStaysFinite) {
    COLOUR luv = From(KZCOLORSPACE_LUV, {{0, 0, 0}});
    for (float c : luv.c) EXPECT_TRUE(std::isfinite(c));
    COLOUR back = To(KZCOLORSPACE_LUV, luv);
    ExpectColourNear(back, {{0, 0, 0}}, 0.0f, "black back from Luv");
    COLOUR lch = To(KZCOLORSPACE_LCH_LUV, From(KZCOLORSPACE_LCH_LUV, {{0, 0, 0}}));
    ExpectColourNear(lch, {{0, 0, 0}}, 0.0f, "black back from LCh of Luv");
}

TEST(ColorSpace, BrighteningThroughHsvRaisesTheValueOnly) {
    COLOUR hsv = From(KZCOLORSPACE_HSV_SRGB, {{0.2f, 0.05f, 0.01f}});
    float hue = hsv.c[2], saturation = hsv.c[1];
    hsv.c[0] += 0.1f;
    COLOUR brighter = To(KZCOLORSPACE_HSV_SRGB, hsv);
    COLOUR again = From(KZCOLORSPACE_HSV_SRGB, brighter);
    EXPECT_NEAR(again.c[2], hue, 1e-5f);
    EXPECT_NEAR(again.c[1], saturation, 1e-5f);
    EXPECT_GT(brighter.c[0], 0.2f);
}

TEST(ColorSpace, HsvClampsSaturationAndValueAndGreyIgnoresHue) {
    COLOUR grey = To(KZCOLORSPACE_HSV, {{0.4f, 0.0f, 0.77f}});
    ExpectColourNear(grey, {{0.4f, 0.4f, 0.4f}}, 0.0f, "grey");
    COLOUR clamped = To(KZCOLORSPACE_HSV, {{2.0f, 5.0f, 1.0f}});  // hue 1 wraps to red
    ExpectColourNear(clamped, {{1, 0, 0}}, 0.0f, "clamped red");
}
