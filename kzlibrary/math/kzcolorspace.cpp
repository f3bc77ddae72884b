#include "kzlibrary/math/kzcolorspace.h"

#include <cmath>

#include "kzlibrary/math/kzmath.h"

namespace {

constexpr float kLabEpsilon = 0.008856452f;
constexpr float kLabKappa = 903.2963f;
constexpr float kWhiteU = 0.21052632f;  // 4/19
constexpr float kWhiteV = 0.47368422f;  // 9/19
constexpr float kAngleUnitsPerTurn = 65536.0f;

float SrgbEncode(float c) { return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 0.41666666f) - 0.055f; }
float SrgbDecode(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Ten-bit linear to eight-bit with a slope that halves at 64, 128 and 512.
float PwlEncode(float c) {
    float x = 1023.0f * c;
    if (x >= 512.0f) return (x - x / 128.0f + 1024.0f) / 8.0f / 255.0f;
    if (x >= 128.0f) return (x - x / 256.0f + 256.0f) / 4.0f / 255.0f;
    if (x >= 64.0f) return (x + 64.0f) / 2.0f / 255.0f;
    return x / 255.0f;
}
float PwlDecode(float c) {
    float y = 255.0f * c;
    if (y >= 192.0f) {
        float z = 8.0f * y - 1024.0f;
        return (z + z / 128.0f) / 1023.0f;
    }
    if (y >= 96.0f) {
        float z = 4.0f * y - 256.0f;
        return (z + z / 256.0f) / 1023.0f;
    }
    if (y >= 64.0f) return (2.0f * y - 64.0f) / 1023.0f;
    return y / 1023.0f;
}

template <float (*F)(float)>
void PerChannel(float* c) {
    for (int i = 0; i < 3; ++i) c[i] = F(c[i]);
}
float Gamma22Encode(float c) { return std::pow(c, 0.45454547f); }
float Gamma22Decode(float c) { return std::pow(c, 2.2f); }

void None(float*) {}

void RgbToYuv(float* c) {
    float r = c[0], g = c[1], b = c[2];
    c[0] = 0.299f * r + 0.587f * g + 0.114f * b;
    c[1] = -0.14713f * r - 0.28886f * g + 0.436f * b;
    c[2] = 0.615f * r - 0.51499f * g - 0.10001f * b;
}
void YuvToRgb(float* c) {
    float y = c[0], u = c[1], v = c[2];
    c[0] = y + 1.13983f * v;
    c[1] = y - 0.39465f * u - 0.5806f * v;
    c[2] = y + 2.03211f * u;
}

void RgbToStudio(float* c) {
    float r = 255.0f * c[0], g = 255.0f * c[1], b = 255.0f * c[2];
    c[0] = ((65.738f * r + 129.057f * g + 25.064f * b) / 256.0f + 16.0f) / 255.0f;
    c[1] = ((-37.945f * r - 74.494f * g + 112.439f * b) / 256.0f + 128.0f) / 255.0f;
    c[2] = ((112.439f * r - 94.154f * g - 18.285f * b) / 256.0f + 128.0f) / 255.0f;
}
void StudioToRgb(float* c) {
    float y = 255.0f * c[0], cb = 255.0f * c[1], cr = 255.0f * c[2];
    c[0] = ((298.082f * y + 408.583f * cr) / 256.0f - 222.921f) / 255.0f;
    c[1] = ((298.082f * y - 100.291f * cb - 208.12f * cr) / 256.0f + 135.576f) / 255.0f;
    c[2] = ((298.082f * y + 516.412f * cb) / 256.0f - 276.836f) / 255.0f;
}

void RgbToFull(float* c) {
    float r = 255.0f * c[0], g = 255.0f * c[1], b = 255.0f * c[2];
    c[0] = (0.299f * r + 0.587f * g + 0.114f * b) / 255.0f;
    c[1] = (-0.1687f * r - 0.3313f * g + 0.5f * b + 128.0f) / 255.0f;
    c[2] = (0.5f * r - 0.4187f * g - 0.0813f * b + 128.0f) / 255.0f;
}
void FullToRgb(float* c) {
    float y = 255.0f * c[0], cb = 255.0f * c[1] - 128.0f, cr = 255.0f * c[2] - 128.0f;
    c[0] = (y + 1.402f * cr) / 255.0f;
    c[1] = (y - 0.34414f * cb - 0.71414f * cr) / 255.0f;
    c[2] = (y + 1.772f * cb) / 255.0f;
}

void RgbToHsv(float* c) {
    float r = c[0], g = c[1], b = c[2];
    float max = std::fmax(r, std::fmax(g, b));
    float min = std::fmin(r, std::fmin(g, b));
    float d = max - min;
    float h = 0.0f, s = 0.0f;
    if (d != 0.0f && max != 0.0f) {
        s = d / max;
        if (r == max)
            h = (g - b) / d;
        else if (g == max)
            h = (b - r) / d + 2.0f;
        else
            h = (r - g) / d + 4.0f;
        h /= 6.0f;
        h -= std::floor(h);
        if (h >= 1.0f) h = 0.0f;
    }
    c[0] = max;
    c[1] = s;
    c[2] = h;
}
float Clamp01(float x) { return x < 0.0f ? 0.0f : x > 1.0f ? 1.0f : x; }
void HsvToRgb(float* c) {
    float v = Clamp01(c[0]), s = Clamp01(c[1]), h = c[2];
    if (s == 0.0f) {
        c[0] = c[1] = c[2] = v;
        return;
    }
    float scaled = (h - std::floor(h)) * 6.0f;
    int sector = static_cast<int>(scaled) % 6;
    float f = scaled - std::floor(scaled);
    float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    const float table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    for (int i = 0; i < 3; ++i) c[i] = table[sector][i];
}

float LabF(float t) { return t > kLabEpsilon ? std::cbrt(t) : (kLabKappa * t + 16.0f) / 116.0f; }
void XyzToLab(float* c) {
    float fx = LabF(c[0]), fy = LabF(c[1]), fz = LabF(c[2]);
    c[0] = (116.0f * fy - 16.0f) / 100.0f;
    c[1] = 500.0f * (fx - fy) / 100.0f;
    c[2] = 200.0f * (fy - fz) / 100.0f;
}
float LabInverse(float f) {
    float cube = f * f * f;
    return cube > kLabEpsilon ? cube : (116.0f * f - 16.0f) / kLabKappa;
}
// Y from a lightness on the 0..100 scale.
float LightnessToY(float l) {
    if (l > 8.000001f) {
        float f = (l + 16.0f) / 116.0f;
        return f * f * f;
    }
    return l / kLabKappa;
}
void LabToXyz(float* c) {
    float l = 100.0f * c[0], a = 100.0f * c[1], b = 100.0f * c[2];
    float fy = (l + 16.0f) / 116.0f;
    c[0] = LabInverse(fy + a / 500.0f);
    c[1] = LightnessToY(l);
    c[2] = LabInverse(fy - b / 200.0f);
}

void XyzToLuv(float* c) {
    float x = c[0], y = c[1], z = c[2];
    float d = x + 15.0f * y + 3.0f * z;
    constexpr float kTiny = 1.0f / 8388608.0f;  // 2^-23
    float inverse = std::fabs(d) <= kTiny ? std::copysign(kTiny, d) : 1.0f / d;
    float l = y > kLabEpsilon ? 116.0f * std::cbrt(y) - 16.0f : kLabKappa * y;
    c[0] = l / 100.0f;
    c[1] = 13.0f * l * (4.0f * x * inverse - kWhiteU) / 100.0f;
    c[2] = 13.0f * l * (9.0f * y * inverse - kWhiteV) / 100.0f;
}
void LuvToXyz(float* c) {
    float l = 100.0f * c[0], u = 100.0f * c[1], v = 100.0f * c[2];
    float y = LightnessToY(l);
    // Zero lightness is black whatever u and v say; the formulas below would
    // divide zero by zero there.
    if (l == 0.0f) {
        c[0] = c[1] = c[2] = 0.0f;
        return;
    }
    float a = (52.0f * l / (u + 13.0f * l * kWhiteU) - 1.0f) / 3.0f;
    float x = (y * (39.0f * l / (v + 13.0f * l * kWhiteV) - 5.0f) + 5.0f * y) / (a + 1.0f / 3.0f);
    c[0] = x;
    c[1] = y;
    c[2] = x * a - 5.0f * y;
}

// Hue as a fraction of a turn, quantised to the engine's 16-bit angle.
void ToLch(float* c) {
    float a = c[1], b = c[2];
    c[1] = std::sqrt(a * a + b * b);
    c[2] = KZMath_Atan2Angle16(b, a) / kAngleUnitsPerTurn;
}
void FromLch(float* c) {
    float chroma = c[1];
    float units = std::nearbyint(c[2] * kAngleUnitsPerTurn);
    float cosine = 0.0f;
    float sine = KZMath_SinCosQuarterTurns(units / 16384.0f, &cosine);
    c[1] = chroma * cosine;
    c[2] = chroma * sine;
}

template <void (*First)(float*), void (*Second)(float*)>
void Both(float* c) {
    First(c);
    Second(c);
}

constexpr auto EncodeSrgb = PerChannel<SrgbEncode>;
constexpr auto DecodeSrgb = PerChannel<SrgbDecode>;

}  // namespace

const KZCOLORSPACE_CONVERT KZColorSpace_FromLinear[KZCOLORSPACE_COUNT] = {
    None,
    EncodeSrgb,
    PerChannel<Gamma22Encode>,
    PerChannel<PwlEncode>,
    Both<EncodeSrgb, RgbToYuv>,
    RgbToYuv,
    Both<EncodeSrgb, RgbToStudio>,
    RgbToStudio,
    Both<EncodeSrgb, RgbToFull>,
    RgbToFull,
    XyzToLab,
    XyzToLuv,
    Both<EncodeSrgb, RgbToHsv>,
    RgbToHsv,
    Both<XyzToLab, ToLch>,
    Both<XyzToLuv, ToLch>,
};

const KZCOLORSPACE_CONVERT KZColorSpace_ToLinear[KZCOLORSPACE_COUNT] = {
    None,
    DecodeSrgb,
    PerChannel<Gamma22Decode>,
    PerChannel<PwlDecode>,
    Both<YuvToRgb, DecodeSrgb>,
    YuvToRgb,
    Both<StudioToRgb, DecodeSrgb>,
    StudioToRgb,
    Both<FullToRgb, DecodeSrgb>,
    FullToRgb,
    LabToXyz,
    LuvToXyz,
    Both<HsvToRgb, DecodeSrgb>,
    HsvToRgb,
    Both<FromLch, LabToXyz>,
    Both<FromLch, LuvToXyz>,
};
