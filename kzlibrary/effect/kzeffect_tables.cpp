#include "kzlibrary/effect/kzeffect_tables.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/kzonline/kzjson.h"

namespace {

#define KZ_LIST(array) KZEFFECT_NAME_LIST{array, static_cast<int>(std::size(array))}

constexpr KZEFFECT_NAME_VALUE kDimensions[] = {
    {"UNKNOWN", 0, 0},          {"BUFFER", 0, 1},           {"TEXTURE1D", 0, 2},
    {"TEXTURE1DARRAY", 0, 3},   {"TEXTURE2D", 0, 4},        {"TEXTURE2DARRAY", 0, 5},
    {"TEXTURE2DMS", 0, 6},      {"TEXTURE2DMSARRAY", 0, 7}, {"TEXTURE3D", 0, 8},
    {"TEXTURECUBE", 0, 9},      {"TEXTURECUBEARRAY", 0, 10}, {"BYTEADDRESSBUFFER", 0, 11},
    {"STRUCTUREDBUFFER", 0, 12}, {"APPENDSTRUCTUREDBUFFER", 0, 13}, {"CONSUMESTRUCTUREDBUFFER", 0, 14},
};
constexpr KZEFFECT_NAME_VALUE kGeometry[] = {
    {"NONE", 0, 0},           {"POINT_LIST", 0, 1},          {"LINE_LIST", 0, 2},
    {"LINE_STRIP", 0, 3},     {"TRIANGLE_LIST", 0, 4},       {"TRIANGLE_STRIP", 0, 5},
    {"TRIANGLE_FAN", 0, 6},   {nullptr, 0xF3875981u, 7},     {nullptr, 0x63384410u, 8},
    {nullptr, 0x143F7486u, 9}, {"LINE_LIST_ADJACENCY", 0, 10}, {"LINE_STRIP_ADJACENCY", 0, 11},
};
constexpr KZEFFECT_NAME_VALUE kBaseTypes[] = {
    {"byte", 0, 1}, {"sbyte", 0, 1}, {"short", 0, 2}, {"ushort", 0, 2}, {"int", 0, 4},  {"uint", 0, 4},
    {"long", 0, 8}, {"ulong", 0, 8}, {"half", 0, 2},  {"float", 0, 4},  {"double", 0, 8},
};
constexpr KZEFFECT_NAME_VALUE kAddress[] = {{"WRAP", 0, 1},   {"MIRROR", 0, 2},     {"CLAMP", 0, 3},
                                            {"BORDER", 0, 4}, {"MIRRORONCE", 0, 5}, {"DEFAULT", 0, 3}};
constexpr KZEFFECT_NAME_VALUE kFilter[] = {
    {"NONE", 0, 0}, {"POINT", 0, 1}, {"LINEAR", 0, 2}, {"DEFAULT", 0, 2}, {"ANISOTROPIC", 0, 2}};
constexpr KZEFFECT_NAME_VALUE kBlendOp[] = {{"ADD", 0, 1}, {"SUBTRACT", 0, 2}, {"REVERSE_SUBTRACT", 0, 3},
                                            {"REVSUBTRACT", 0, 3}, {"MIN", 0, 4}, {"MAX", 0, 5},
                                            {"DEFAULT", 0, 1}};
constexpr KZEFFECT_NAME_VALUE kBlendFactor[] = {
    {"INVALID_0", 0, 0},      {"ZERO", 0, 1},        {"ONE", 0, 2},          {"SRCCOLOR", 0, 3},
    {"INVSRCCOLOR", 0, 4},    {"SRCALPHA", 0, 5},    {"INVSRCALPHA", 0, 6},  {"DESTALPHA", 0, 7},
    {"INVDESTALPHA", 0, 8},   {"DESTCOLOR", 0, 9},   {"INVDESTCOLOR", 0, 10}, {"SRCALPHASAT", 0, 11},
    {"INVALID_12", 0, 12},    {"INVALID_13", 0, 13}, {"CONSTANTCOLOR", 0, 14}, {"INVCONSTANTCOLOR", 0, 15},
    {"SRC1COLOR", 0, 16},     {"INVSRC1COLOR", 0, 17}, {"SRC1ALPHA", 0, 18},  {"INVSRC1ALPHA", 0, 19}};
constexpr KZEFFECT_NAME_VALUE kFill[] = {{"WIREFRAME", 0, 2}, {"SOLID", 0, 3}, {"DEFAULT", 0, 3}};
constexpr KZEFFECT_NAME_VALUE kCull[] = {{"NONE", 0, 1}, {"FRONT", 0, 2},     {"BACK", 0, 3},
                                         {"DEFAULT", 0, 1}, {"CW", 0, 2},     {"CCW", 0, 3},
                                         {"CLOCKWISE", 0, 2}, {"COUNTERCLOCKWISE", 0, 3}};
constexpr KZEFFECT_NAME_VALUE kCompareA[] = {
    {"NEVER", 0, 1},   {"EQUAL", 0, 3},        {"NOTEQUAL", 0, 6}, {"ALWAYS", 0, 8},       {"LESS", 0, 2},
    {"LESSEQUAL", 0, 4}, {"LEQUAL", 0, 4},     {"GREATER", 0, 5},  {"BEHIND", 0, 5},       {"GREATEREQUAL", 0, 7},
    {"GEQUAL", 0, 7},  {"DEFAULT", 0, 4},      {"IN_FRONT_OF", 0, 2}, {"IN_FRONT_OF_OR_EQUAL", 0, 4},
    {"BEHIND_OR_EQUAL", 0, 7}};
constexpr KZEFFECT_NAME_VALUE kCompareB[] = {
    {"NEVER", 0, 1},       {"LESS", 0, 2},         {"EQUAL", 0, 3},          {"GREATER", 0, 5},
    {"NOTEQUAL", 0, 6},    {"ALWAYS", 0, 8},       {"LESSOREQUAL", 0, 4},    {"LESSEQUAL", 0, 4},
    {"LEQUAL", 0, 4},      {"GREATEROREQUAL", 0, 7}, {"GREATEREQUAL", 0, 7}, {"GEQUAL", 0, 7},
    {"DEFAULT", 0, 8}};
constexpr KZEFFECT_NAME_VALUE kStencilOp[] = {
    {"KEEP", 0, 1},      {"ZERO", 0, 2},          {"REPLACE", 0, 3},    {"INCRSAT", 0, 4},
    {"DECRSAT", 0, 5},   {"INVERT", 0, 6},        {"INCR", 0, 7},       {"INCREASE", 0, 7},
    {"INCR_WRAP", 0, 7}, {"DECR", 0, 8},          {"DECREASE", 0, 8},   {"DECR_WRAP", 0, 8},
    {"DEFAULT", 0, 1},   {"WRITE_ZERO", 0, 2},    {"WRITE_THRESHOLD", 0, 3}, {"INCREASE_CLAMPED", 0, 4},
    {"DECREASE_CLAMPED", 0, 5}};

string_crc Hash(const char* text) { return KZString_CrcNarrow(text, KZSTRING_WHOLE_TEXT); }

KZEFFECT_STATE_KEY g_sampler_keys[16];
KZEFFECT_STATE_KEY g_render_keys[107];

void Put(KZEFFECT_STATE_KEY* keys, int slot, string_crc hash, KZEFFECT_STATE_KIND kind) {
    keys[slot] = {hash, static_cast<uint16_t>(slot), kind};
}

// Eight targets: "NAME", "NAME1" .. "NAME7" at slots first .. first + 7.
void PutEight(int first, const char* name, KZEFFECT_STATE_KIND kind) {
    for (int k = 0; k < 8; ++k) {
        char text[48];
        if (k == 0)
            std::snprintf(text, sizeof text, "%s", name);
        else
            std::snprintf(text, sizeof text, "%s%d", name, k);
        Put(g_render_keys, first + k, Hash(text), kind);
    }
}

bool BuildKeys() {
    const struct {
        const char* name;
        string_crc hash;
        KZEFFECT_STATE_KIND kind;
    } sampler[16] = {
        {"ADDRESSU", 0, KZEFFECT_STATE_ADDRESS},   {"ADDRESSV", 0, KZEFFECT_STATE_ADDRESS},
        {"ADDRESSW", 0, KZEFFECT_STATE_ADDRESS},   {"BORDERCOLOR", 0, KZEFFECT_STATE_COLOR},
        {"MAGFILTER", 0, KZEFFECT_STATE_FILTER},   {"MINFILTER", 0, KZEFFECT_STATE_FILTER},
        {"MIPFILTER", 0, KZEFFECT_STATE_FILTER},   {"MIPMAPLODBIAS", 0, KZEFFECT_STATE_FLOAT},
        {"MINMIPLEVEL", 0, KZEFFECT_STATE_INT},    {nullptr, 0xE0EE973Cu, KZEFFECT_STATE_FLOAT},
        {"MAXMIPLEVEL", 0, KZEFFECT_STATE_INT},    {nullptr, 0xF56543CEu, KZEFFECT_STATE_FLOAT},
        {"MAXANISOTROPY", 0, KZEFFECT_STATE_INT},  {"COMPAREFUNC", 0, KZEFFECT_STATE_COMPARE_B},
        {"SRGBTEXTURE", 0, KZEFFECT_STATE_BOOL},   {"FACEINDEX", 0, KZEFFECT_STATE_INT},
    };
    for (int bit = 0; bit < 16; ++bit)
        Put(g_sampler_keys, bit, sampler[bit].name ? Hash(sampler[bit].name) : sampler[bit].hash, sampler[bit].kind);

    PutEight(0, "ALPHABLENDENABLE", KZEFFECT_STATE_BOOL);
    PutEight(8, "BLENDOP", KZEFFECT_STATE_BLEND_OP);
    PutEight(16, "BLENDOPALPHA", KZEFFECT_STATE_BLEND_OP);
    PutEight(24, "COLORWRITEENABLE", KZEFFECT_STATE_INT);
    PutEight(32, "DESTBLEND", KZEFFECT_STATE_BLEND_FACTOR);
    PutEight(40, "DESTBLENDALPHA", KZEFFECT_STATE_BLEND_FACTOR);
    PutEight(48, "SEPARATEALPHABLENDENABLE", KZEFFECT_STATE_BOOL);
    PutEight(56, "SRCBLEND", KZEFFECT_STATE_BLEND_FACTOR);
    PutEight(64, "SRCBLENDALPHA", KZEFFECT_STATE_BLEND_FACTOR);
    const struct {
        int slot;
        const char* name;
        string_crc hash;
        KZEFFECT_STATE_KIND kind;
    } singles[] = {
        {72, "BLENDFACTOR", 0, KZEFFECT_STATE_COLOR},
        {73, "BLENDFACTOR_R", 0, KZEFFECT_STATE_FLOAT},
        {74, "BLENDFACTOR_G", 0, KZEFFECT_STATE_FLOAT},
        {75, "BLENDFACTOR_B", 0, KZEFFECT_STATE_FLOAT},
        {76, "BLENDFACTOR_A", 0, KZEFFECT_STATE_FLOAT},
        {77, "INDEPENDENTBLENDENABLE", 0, KZEFFECT_STATE_BOOL},
        {78, "ALPHATOCOVERAGEENABLE", 0, KZEFFECT_STATE_BOOL},
        {79, nullptr, 0xA5DB523Au, KZEFFECT_STATE_INT},
        {80, "FILLMODE", 0, KZEFFECT_STATE_FILL},
        {81, "CULLMODE", 0, KZEFFECT_STATE_CULL},
        {82, "FRONT_CCW", 0, KZEFFECT_STATE_BOOL},
        {83, "DEPTHBIAS", 0, KZEFFECT_STATE_FLOAT},
        {84, "DEPTHBIASCLAMP", 0, KZEFFECT_STATE_FLOAT},
        {85, "SLOPESCALEDEPTHBIAS", 0, KZEFFECT_STATE_FLOAT},
        {86, "CLIPPING", 0, KZEFFECT_STATE_BOOL},
        {87, "SCISSORTESTENABLE", 0, KZEFFECT_STATE_BOOL},
        {88, "ANTIALIASEDLINEENABLE", 0, KZEFFECT_STATE_BOOL},
        {89, "SRGBWRITEENABLE", 0, KZEFFECT_STATE_BOOL},
        {90, "ZENABLE", 0, KZEFFECT_STATE_BOOL},
        {91, "ZWRITEENABLE", 0, KZEFFECT_STATE_BOOL},
        {92, "ZFUNC", 0, KZEFFECT_STATE_COMPARE_A},
        {93, "STENCILENABLE", 0, KZEFFECT_STATE_BOOL},
        {94, "TWOSIDEDSTENCILMODE", 0, KZEFFECT_STATE_BOOL},
        {95, "STENCILMASK", 0, KZEFFECT_STATE_INT},
        {96, "STENCILWRITEMASK", 0, KZEFFECT_STATE_INT},
        {97, "STENCILREF", 0, KZEFFECT_STATE_INT},
        {98, "STENCILFAIL", 0, KZEFFECT_STATE_STENCIL_OP},
        {99, "STENCILZFAIL", 0, KZEFFECT_STATE_STENCIL_OP},
        {100, "STENCILPASS", 0, KZEFFECT_STATE_STENCIL_OP},
        {101, "STENCILFUNC", 0, KZEFFECT_STATE_COMPARE_B},
        {102, "CCW_STENCILFAIL", 0, KZEFFECT_STATE_STENCIL_OP},
        {103, "CCW_STENCILZFAIL", 0, KZEFFECT_STATE_STENCIL_OP},
        {104, "CCW_STENCILPASS", 0, KZEFFECT_STATE_STENCIL_OP},
        {105, "CCW_STENCILFUNC", 0, KZEFFECT_STATE_COMPARE_B},
        {106, "MIPMAPLODBIAS", 0, KZEFFECT_STATE_FLOAT},
    };
    for (const auto& single : singles)
        Put(g_render_keys, single.slot, single.name ? Hash(single.name) : single.hash, single.kind);
    return true;
}

void EnsureKeys() {
    static const bool built = BuildKeys();
    (void)built;
}

uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint32_t ColorByte(float value) {
    float scaled = value * 255.0f + 0.5f;
    if (!(scaled > 0.0f)) return 0;
    return scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled);
}

}  // namespace

const KZEFFECT_NAME_LIST KZEFFECT_DIMENSIONS = KZ_LIST(kDimensions);
const KZEFFECT_NAME_LIST KZEFFECT_GEOMETRY_TYPES = KZ_LIST(kGeometry);
const KZEFFECT_NAME_LIST KZEFFECT_BASE_TYPES = KZ_LIST(kBaseTypes);

bool KZEffect_LookupName(const JSON_VALUE_NODE* value, const KZEFFECT_NAME_LIST& list, uint32_t* out) {
    if (!value || value->GetType() != JSON_VALUE_NODE::STRING) return false;
    const string_crc hash = KZString_CrcNarrowUpper(value->text, KZSTRING_WHOLE_TEXT);
    for (int i = 0; i < list.count; ++i) {
        const KZEFFECT_NAME_VALUE& entry = list.entries[i];
        const string_crc entry_hash =
            entry.name ? KZString_CrcNarrowUpper(entry.name, KZSTRING_WHOLE_TEXT) : entry.upper_hash;
        if (entry_hash == hash) {
            *out = entry.value;
            return true;
        }
    }
    return false;
}

const KZEFFECT_STATE_KEY* KZEffect_GetSamplerStateKeys() {
    EnsureKeys();
    return g_sampler_keys;
}

const KZEFFECT_STATE_KEY* KZEffect_GetRenderStateKeys() {
    EnsureKeys();
    return g_render_keys;
}

bool KZEffect_StateValue(const JSON_VALUE_NODE* value, KZEFFECT_STATE_KIND kind, uint32_t* out) {
    if (!value) return false;
    const double number = value->GetNumber(std::nan(""));
    switch (kind) {
        case KZEFFECT_STATE_BOOL:
            if (value->GetType() == JSON_VALUE_NODE::STRING) {
                const string_crc hash = KZString_CrcNarrowUpper(value->text, KZSTRING_WHOLE_TEXT);
                if (hash == KZString_CrcNarrowUpper("TRUE", 4) || hash == KZString_CrcNarrowUpper("FALSE", 5)) {
                    *out = hash == KZString_CrcNarrowUpper("TRUE", 4);
                    return true;
                }
            }
            if (std::isnan(number)) return false;
            *out = number != 0.0;
            return true;
        case KZEFFECT_STATE_INT:
            if (std::isnan(number)) return false;
            *out = static_cast<uint32_t>(static_cast<int32_t>(std::fmax(std::fmin(std::round(number), 2147483647.0),
                                                                        -2147483648.0)));
            return true;
        case KZEFFECT_STATE_FLOAT:
            if (std::isnan(number)) return false;
            *out = FloatBits(static_cast<float>(number));
            return true;
        case KZEFFECT_STATE_COLOR: {
            const float zero[4] = {0, 0, 0, 0};
            float rgba[4];
            value->GetVector4(rgba, zero);
            *out = ColorByte(rgba[0]) | ColorByte(rgba[1]) << 8 | ColorByte(rgba[2]) << 16 | ColorByte(rgba[3]) << 24;
            return true;
        }
        case KZEFFECT_STATE_ADDRESS: return KZEffect_LookupName(value, KZ_LIST(kAddress), out);
        case KZEFFECT_STATE_FILTER: return KZEffect_LookupName(value, KZ_LIST(kFilter), out);
        case KZEFFECT_STATE_BLEND_OP: return KZEffect_LookupName(value, KZ_LIST(kBlendOp), out);
        case KZEFFECT_STATE_BLEND_FACTOR: return KZEffect_LookupName(value, KZ_LIST(kBlendFactor), out);
        case KZEFFECT_STATE_FILL: return KZEffect_LookupName(value, KZ_LIST(kFill), out);
        case KZEFFECT_STATE_CULL: return KZEffect_LookupName(value, KZ_LIST(kCull), out);
        case KZEFFECT_STATE_COMPARE_A: return KZEffect_LookupName(value, KZ_LIST(kCompareA), out);
        case KZEFFECT_STATE_COMPARE_B: return KZEffect_LookupName(value, KZ_LIST(kCompareB), out);
        case KZEFFECT_STATE_STENCIL_OP: return KZEffect_LookupName(value, KZ_LIST(kStencilOp), out);
    }
    return false;
}
