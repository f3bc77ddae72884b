#include "common/kzui/kzuidraw.h"

#include <cmath>

#include "common/kzui/kzui.h"

namespace {

KZUI_STRING_LOOKUP g_strings = nullptr;

constexpr string_crc kScale[] = {KZStringCrcConst("Scale.x"), KZStringCrcConst("Scale.y"), KZStringCrcConst("Scale.z")};
constexpr string_crc kRotation[] = {KZStringCrcConst("Rotation.x"), KZStringCrcConst("Rotation.y"),
                                    KZStringCrcConst("Rotation.z")};
constexpr string_crc kOffset[] = {KZStringCrcConst("Offset.x"), KZStringCrcConst("Offset.y"),
                                  KZStringCrcConst("Offset.z")};
constexpr string_crc kPosition[] = {KZStringCrcConst("Position.x"), KZStringCrcConst("Position.y"),
                                    KZStringCrcConst("Position.z")};
constexpr string_crc kAnchor[] = {KZStringCrcConst("Anchor.x"), KZStringCrcConst("Anchor.y")};
constexpr string_crc kBottomLeft[] = {KZStringCrcConst("BottomLeft.x"), KZStringCrcConst("BottomLeft.y")};
constexpr string_crc kTopRight[] = {KZStringCrcConst("TopRight.x"), KZStringCrcConst("TopRight.y")};

float Get(KZUIELEMENT* e, string_crc key, float fallback) {
    return e->values ? e->values->GetFloatOr(key, fallback) : fallback;
}

KZUI_MATRIX Rotation(int axis, int32_t angle16) {
    const float r = static_cast<float>(angle16) * 2.0f * static_cast<float>(M_PI) / 65536.0f;
    const float c = std::cos(r), s = std::sin(r);
    KZUI_MATRIX m = KZUI_MATRIX::Identity();
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    m.m[a][a] = c;
    m.m[a][b] = s;
    m.m[b][a] = -s;
    m.m[b][b] = c;
    return m;
}

}  // namespace

KZUI_MATRIX KZUI_MATRIX::Identity() {
    KZUI_MATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

KZUI_MATRIX KZUI_MATRIX::operator*(const KZUI_MATRIX& other) const {
    KZUI_MATRIX out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) out.m[r][c] += m[r][k] * other.m[k][c];
    return out;
}

int32_t KZUI_DegreesToAngle16(float degrees) {
    const double units = -static_cast<double>(degrees) * 65536.0 / 360.0;
    return static_cast<int32_t>(units < 0 ? -std::floor(-units + 0.5) : std::floor(units + 0.5));
}

float KZUI_AnchorTerm(const KZUI* ui, KZUIELEMENT* element, bool vertical) {
    const int axis = vertical ? 1 : 0;
    const float half = vertical ? ui->half_height : ui->half_width;
    const float scale = Get(element, kScale[axis], 1.0f);
    const int32_t anchor = element->values ? element->values->GetIntOr(kAnchor[axis], 0) : 0;
    const float low = Get(element, kBottomLeft[axis], 0.0f), high = Get(element, kTopRight[axis], 0.0f);
    switch (anchor) {
        case 0: return Get(element, kPosition[axis], 0.0f);
        case 1: return -half - low * scale;
        case 2: return half - high * scale;
        case 3: return -(high + low) * 0.5f * scale;
        default: return 0.0f;
    }
}

void KZUI_ComputeElementMatrix(const KZUI* ui, KZUI_MATRIX* out, KZUIELEMENT* element, const KZUI_MATRIX& parent) {
    KZUI_MATRIX local = KZUI_MATRIX::Identity();
    for (int i = 0; i < 3; ++i) local.m[i][i] = Get(element, kScale[i], 1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        const float degrees = Get(element, kRotation[axis], 0.0f);
        if (degrees != 0.0f) local = local * Rotation(axis, KZUI_DegreesToAngle16(degrees));
    }
    local.m[3][0] = Get(element, kOffset[0], 0.0f) + KZUI_AnchorTerm(ui, element, false);
    local.m[3][1] = Get(element, kOffset[1], 0.0f) + KZUI_AnchorTerm(ui, element, true);
    local.m[3][2] = Get(element, kOffset[2], 0.0f) + Get(element, kPosition[2], 0.0f);
    *out = local * parent;
}

void KZUI_SetStringLookup(KZUI_STRING_LOOKUP lookup) { g_strings = lookup; }

const kzwchar* KZUI_GetUiString(string_crc id) {
    const kzwchar* text = g_strings ? g_strings(id) : nullptr;
    return text ? text : u"Sample";
}

bool KZUI_IsPointInQuad(const float quad[4][2], float x, float y) {
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const float* a = quad[i];
        const float* b = quad[(i + 1) % 4];
        const float cross = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        const int side = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (side == 0) continue;
        if (sign != 0 && side != sign) return false;
        sign = side;
    }
    return true;
}
