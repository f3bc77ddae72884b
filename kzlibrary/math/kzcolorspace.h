// Conversions between linear RGB and other colour spaces, in place on three
// floats. The UI brightens a colour by going to HSV, raising the value and
// coming back. The CIE spaces (Lab, Luv and their LCh forms) convert from and
// to CIE XYZ with a white of (1, 1, 1), not from and to RGB.
#pragma once

enum KZCOLORSPACE {
    KZCOLORSPACE_LINEAR = 0,
    KZCOLORSPACE_SRGB = 1,
    KZCOLORSPACE_GAMMA22 = 2,
    KZCOLORSPACE_PWL_GAMMA = 3,
    KZCOLORSPACE_YUV_SRGB = 4,
    KZCOLORSPACE_YUV = 5,
    KZCOLORSPACE_YCBCR_STUDIO_SRGB = 6,
    KZCOLORSPACE_YCBCR_STUDIO = 7,
    KZCOLORSPACE_YCBCR_FULL_SRGB = 8,
    KZCOLORSPACE_YCBCR_FULL = 9,
    KZCOLORSPACE_LAB = 10,
    KZCOLORSPACE_LUV = 11,
    KZCOLORSPACE_HSV_SRGB = 12,  // components V, S, H
    KZCOLORSPACE_HSV = 13,
    KZCOLORSPACE_LCH_LAB = 14,
    KZCOLORSPACE_LCH_LUV = 15,
    KZCOLORSPACE_COUNT = 16,
};

typedef void (*KZCOLORSPACE_CONVERT)(float* colour);

// Indexed by KZCOLORSPACE; entry 0 of both does nothing.
extern const KZCOLORSPACE_CONVERT KZColorSpace_FromLinear[KZCOLORSPACE_COUNT];
extern const KZCOLORSPACE_CONVERT KZColorSpace_ToLinear[KZCOLORSPACE_COUNT];
