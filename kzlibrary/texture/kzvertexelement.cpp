#include "kzlibrary/texture/kzvertexelement.h"

#include <initializer_list>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzcrcformat.h"
#include "kzlibrary/texture/kztexelformat.h"

namespace {

struct SEMANTIC_ROW {
    string_crc hash;
    const char* name;
    int index_limit;
};

#define KZ_SEMANTIC(name, limit) {KZStringCrcConst(name), name, limit}
// System values (and VFACE) answer to a second hash: their name in capitals.
#define KZ_SEMANTIC_TWICE(name, upper) KZ_SEMANTIC(name, 0), {KZStringCrcConst(upper), name, 0}

constexpr SEMANTIC_ROW kSemantics[] = {
    KZ_SEMANTIC("POSITION", 15),
    KZ_SEMANTIC("POSITIONNT", 0),
    KZ_SEMANTIC("BLENDWEIGHT", 15),
    KZ_SEMANTIC("BLENDINDICES", 15),
    KZ_SEMANTIC("NORMAL", 15),
    KZ_SEMANTIC("TANGENT", 15),
    KZ_SEMANTIC("BINORMAL", 15),
    KZ_SEMANTIC("PSIZE", 0),
    KZ_SEMANTIC("TEXCOORD", 15),
    KZ_SEMANTIC("TESSFACTOR", 0),
    KZ_SEMANTIC("COLOR", 15),
    KZ_SEMANTIC("FOG", 0),
    KZ_SEMANTIC("DEPTH", 0),
    KZ_SEMANTIC("VPOS", 0),
    KZ_SEMANTIC_TWICE("VFACE", "FACE"),
    KZ_SEMANTIC_TWICE("SV_ClipDistance", "SV_CLIPDISTANCE"),
    KZ_SEMANTIC_TWICE("SV_CullDistance", "SV_CULLDISTANCE"),
    KZ_SEMANTIC_TWICE("SV_Coverage", "SV_COVERAGE"),
    KZ_SEMANTIC_TWICE("SV_Depth", "SV_DEPTH"),
    KZ_SEMANTIC_TWICE("SV_DispatchThreadID", "SV_DISPATCHTHREADID"),
    KZ_SEMANTIC_TWICE("SV_DomainLocation", "SV_DOMAINLOCATION"),
    KZ_SEMANTIC_TWICE("SV_GroupID", "SV_GROUPID"),
    KZ_SEMANTIC_TWICE("SV_GroupIndex", "SV_GROUPINDEX"),
    KZ_SEMANTIC_TWICE("SV_GroupThreadID", "SV_GROUPTHREADID"),
    KZ_SEMANTIC_TWICE("SV_GSInstanceID", "SV_GSINSTANCEID"),
    KZ_SEMANTIC_TWICE("SV_InsideTessFactor", "SV_INSIDETESSFACTOR"),
    KZ_SEMANTIC_TWICE("SV_IsFrontFace", "SV_ISFRONTFACE"),
    KZ_SEMANTIC_TWICE("SV_OutputControlPointID", "SV_OUTPUTCONTROLPOINTID"),
    KZ_SEMANTIC_TWICE("SV_Position", "SV_POSITION"),
    KZ_SEMANTIC_TWICE("SV_RenderTargetArrayIndex", "SV_RENDERTARGETARRAYINDEX"),
    KZ_SEMANTIC_TWICE("SV_SampleIndex", "SV_SAMPLEINDEX"),
    KZ_SEMANTIC_TWICE("SV_Target", "SV_TARGET"),
    KZ_SEMANTIC_TWICE("SV_TessFactor", "SV_TESSFACTOR"),
    KZ_SEMANTIC_TWICE("SV_ViewportArrayIndex", "SV_VIEWPORTARRAYINDEX"),
    KZ_SEMANTIC_TWICE("SV_InstanceID", "SV_INSTANCEID"),
    KZ_SEMANTIC_TWICE("SV_PrimitiveID", "SV_PRIMITIVEID"),
    KZ_SEMANTIC_TWICE("SV_VertexID", "SV_VERTEXID"),
};
static_assert(sizeof kSemantics / sizeof kSemantics[0] == 60);

#undef KZ_SEMANTIC_TWICE
#undef KZ_SEMANTIC

// DXGI formats the vertex tables name.
enum : uint8_t {
    F_NONE = 0,
    R32G32B32A32_FLOAT = 2, R32G32B32A32_UINT = 3, R32G32B32A32_SINT = 4,
    R32G32B32_FLOAT = 6, R32G32B32_UINT = 7, R32G32B32_SINT = 8,
    R16G16B16A16_FLOAT = 10, R16G16B16A16_UNORM = 11, R16G16B16A16_UINT = 12, R16G16B16A16_SNORM = 13,
    R16G16B16A16_SINT = 14,
    R32G32_FLOAT = 16, R32G32_UINT = 17, R32G32_SINT = 18,
    R10G10B10A2_UNORM = 24, R10G10B10A2_UINT = 25, R11G11B10_FLOAT = 26,
    R8G8B8A8_UNORM = 28, R8G8B8A8_UINT = 30, R8G8B8A8_SNORM = 31, R8G8B8A8_SINT = 32,
    R16G16_FLOAT = 34, R16G16_UNORM = 35, R16G16_UINT = 36, R16G16_SNORM = 37, R16G16_SINT = 38,
    R32_FLOAT = 41, R32_UINT = 42, R32_SINT = 43,
    R8G8_UNORM = 49, R8G8_UINT = 50, R8G8_SNORM = 51, R8G8_SINT = 52,
    R16_FLOAT = 54, R16_UNORM = 56, R16_UINT = 57, R16_SNORM = 58, R16_SINT = 59,
    R8_UNORM = 61, R8_UINT = 62, R8_SNORM = 63, R8_SINT = 64,
};

constexpr int kGenericIds = 90;

struct FORMAT_TABLES {
    uint8_t nearest[kGenericIds] = {};
    uint8_t exact[kGenericIds] = {};
};

constexpr void Set(uint8_t* table, int first, int last, uint8_t format) {
    for (int id = first; id <= last; ++id) table[id] = format;
}

// Generic id to DXGI format: the nearest format, and the exact one, which
// has none for three 8- or 16-bit channels and for most packed ids.
constexpr FORMAT_TABLES MakeTables() {
    FORMAT_TABLES t;
    uint8_t* n = t.nearest;
    Set(n, 3, 3, R8G8B8A8_UNORM), Set(n, 4, 4, R16G16B16A16_SNORM);
    Set(n, 5, 5, R8_UNORM), Set(n, 6, 6, R8G8_UNORM), Set(n, 7, 8, R8G8B8A8_UNORM);
    Set(n, 9, 9, R8_SNORM), Set(n, 10, 10, R8G8_SNORM), Set(n, 11, 12, R8G8B8A8_SNORM);
    Set(n, 13, 13, R16_UNORM), Set(n, 14, 14, R16G16_UNORM), Set(n, 15, 16, R16G16B16A16_UNORM);
    Set(n, 17, 17, R16_SNORM), Set(n, 18, 18, R16G16_SNORM), Set(n, 19, 20, R16G16B16A16_SNORM);
    Set(n, 21, 21, R32_UINT), Set(n, 22, 22, R32G32_UINT), Set(n, 23, 23, R32G32B32_UINT);
    Set(n, 24, 24, R32G32B32A32_UINT);
    Set(n, 25, 25, R32_SINT), Set(n, 26, 26, R32G32_SINT), Set(n, 27, 27, R32G32B32_SINT);
    Set(n, 28, 28, R32G32B32A32_SINT);
    Set(n, 29, 29, R16_FLOAT), Set(n, 30, 30, R16G16_FLOAT), Set(n, 31, 32, R16G16B16A16_FLOAT);
    Set(n, 33, 33, R32_FLOAT), Set(n, 34, 34, R32G32_FLOAT), Set(n, 35, 35, R32G32B32_FLOAT);
    Set(n, 36, 36, R32G32B32A32_FLOAT);
    for (int id : {37, 41, 43, 45}) Set(n, id, id, R8G8B8A8_UNORM);
    Set(n, 53, 56, R8G8B8A8_UNORM), Set(n, 61, 64, R8G8B8A8_UNORM);
    for (int id : {38, 42, 44, 46}) Set(n, id, id, R8G8B8A8_SNORM);
    Set(n, 57, 60, R8G8B8A8_SNORM), Set(n, 65, 68, R8G8B8A8_SNORM);
    Set(n, 39, 39, R8G8_UNORM), Set(n, 40, 40, R8G8_SNORM);
    Set(n, 47, 47, R10G10B10A2_UNORM), Set(n, 72, 72, R10G10B10A2_UNORM);
    Set(n, 48, 48, R16G16B16A16_SNORM), Set(n, 73, 76, R16G16B16A16_SNORM);
    Set(n, 69, 71, R16G16B16A16_UNORM);
    Set(n, 49, 52, R32G32B32A32_FLOAT), Set(n, 80, 81, R32G32B32A32_FLOAT), Set(n, 85, 86, R32G32B32A32_FLOAT);
    Set(n, 77, 79, R32G32B32_FLOAT), Set(n, 82, 84, R32G32B32_FLOAT);
    Set(n, 87, 87, R11G11B10_FLOAT);

    for (int id = 0; id < kGenericIds; ++id) t.exact[id] = n[id];
    for (int id : {7, 11, 15, 19, 31}) t.exact[id] = F_NONE;
    for (int id = 37; id < kGenericIds; ++id)
        if (id != 47 && id != 72 && id != 87) t.exact[id] = F_NONE;
    return t;
}
constexpr FORMAT_TABLES kTables = MakeTables();

// The integer format read without normalisation, or the format itself.
uint32_t IntegerTwin(uint32_t format) {
    switch (format) {
        case R16G16B16A16_UNORM: return R16G16B16A16_UINT;
        case R16G16B16A16_SNORM: return R16G16B16A16_SINT;
        case R10G10B10A2_UNORM: return R10G10B10A2_UINT;
        case R8G8B8A8_UNORM: return R8G8B8A8_UINT;
        case R8G8B8A8_SNORM: return R8G8B8A8_SINT;
        case R16G16_UNORM: return R16G16_UINT;
        case R16G16_SNORM: return R16G16_SINT;
        case R8G8_UNORM: return R8G8_UINT;
        case R8G8_SNORM: return R8G8_SINT;
        case R16_UNORM: return R16_UINT;
        case R16_SNORM: return R16_SINT;
        case R8_UNORM: return R8_UINT;
        case R8_SNORM: return R8_SINT;
        default: return format;
    }
}

constexpr uint32_t kUnsignedBytes = 4;  // + component count: ids 5-8
constexpr uint32_t kHalfFloats = 28;    // + component count: ids 29-32
constexpr uint32_t kFloats = 32;        // + component count: ids 33-36
constexpr uint32_t kSignedShorts1 = 17, kSignedShorts2 = 18, kSigned101010 = 48, kSignedShorts4 = 20;

bool Is(string_crc hash, const char* name) { return hash == KZStringCrcConst(name); }

uint32_t SignedPacked(int n) {
    if (n == 1) return kSignedShorts1;
    if (n == 2) return kSignedShorts2;
    if (n == 0 || n == 3 || n == 4) return kSigned101010;
    return kSignedShorts4;
}

}  // namespace

const char* KZVertexSemantic_Find(string_crc name_hash, int* index_limit) {
    for (const SEMANTIC_ROW& row : kSemantics) {
        if (row.hash != name_hash) continue;
        if (index_limit) *index_limit = row.index_limit;
        return row.name;
    }
    if (index_limit) *index_limit = 0;
    return nullptr;
}

uint32_t KZVertexElement_ChooseFormat(uint32_t data_kind, bool* normalized, string_crc semantic_hash,
                                      uint8_t semantic_index, int n) {
    bool direction = Is(semantic_hash, "NORMAL") || Is(semantic_hash, "TANGENT") || Is(semantic_hash, "BINORMAL");
    if (data_kind == KZVERTEX_DATA_SIGNED_PACKED || ((data_kind == KZVERTEX_DATA_FLOAT32 || data_kind == KZVERTEX_DATA_FLOAT16) && direction)) {
        *normalized = true;
        return SignedPacked(n);
    }
    if (data_kind != KZVERTEX_DATA_FLOAT32 && data_kind != KZVERTEX_DATA_FLOAT16) return data_kind;
    bool floats = data_kind == KZVERTEX_DATA_FLOAT32;
    if (Is(semantic_hash, "BLENDINDICES")) {
        *normalized = false;
        return kUnsignedBytes + (n == 0 ? 4 : n);
    }
    if (Is(semantic_hash, "BLENDWEIGHT") || Is(semantic_hash, "COLOR")) {
        *normalized = true;
        return kUnsignedBytes + (n == 0 ? 4 : n);
    }
    if (Is(semantic_hash, "TEXCOORD")) {
        bool keep = semantic_index > 3 ? n != 0 : (n == 1 || n == 2);
        return kHalfFloats + (keep ? n : 2);
    }
    if (Is(semantic_hash, "POSITION")) {
        int count = (n == 0 || n == 4) ? 3 : n;
        return (floats ? kFloats : kHalfFloats) + count;
    }
    return (floats ? kFloats : kHalfFloats) + (n == 0 ? 4 : n);
}

void KZVertexElement_Init(KZTEXEL_FORMAT_KEY* element, uint32_t id, string_crc semantic_hash, uint8_t semantic_index,
                          bool normalized, int component_count, bool substitute, bool packed) {
    *element = KZTEXEL_FORMAT_KEY{};
    for (int i = 0; i < 4; ++i) element->decode_scale[i] = element->encode_scale[i] = 1.0f;
    element->semantic_hash = semantic_hash;
    element->kind_flags = uint32_t(semantic_index) << KZTEXEL_KEY_SEMANTIC_SHIFT;
    element->name_hash = KZString_CrcPrintfContinue(semantic_hash, u"%d", int(semantic_index));

    if (id == KZVERTEX_DATA_FLOAT32 || id == KZVERTEX_DATA_FLOAT16 || id == KZVERTEX_DATA_SIGNED_PACKED) {
        id = KZVertexElement_ChooseFormat(id, &normalized, semantic_hash, semantic_index, component_count);
        substitute = true;
    }
    if (packed) {
        element->kind_flags |= KZTEXEL_KIND_PACKED;
        element->code = id | (normalized ? 0u : KZTEXEL_PACKED_NOT_NORMALIZED);
        return;
    }
    uint32_t format = F_NONE;
    if (id < kGenericIds) format = substitute ? kTables.nearest[id] : kTables.exact[id];
    if (!normalized) format = IntegerTwin(format);
    if (format == F_NONE) format = R32G32B32A32_FLOAT;
    element->kind_flags |= 1;  // a DXGI format
    element->code = format;
}
