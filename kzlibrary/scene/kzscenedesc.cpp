#include "kzlibrary/scene/kzscenedesc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzscreenrecord.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/math/kzmatrix.h"
#include "kzlibrary/movie/kzmovie.h"
#include "kzlibrary/resource/kzscenebinary.h"
#include "kzlibrary/resource/kzsceneresourcehandler.h"
#include "kzlibrary/scene/kzmodel.h"
#include "kzlibrary/scene/kzscene.h"
#include "kzlibrary/scene/kzscenematerial.h"
#include "kzlibrary/text/kzfont.h"
#include "kzlibrary/text/kztext.h"

namespace {

constexpr string_crc Key(const char* word) { return KZStringCrcConst(word); }

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kOnes[4] = {1, 1, 1, 1};
constexpr float kZeros[4] = {0, 0, 0, 0};

KZHEAPINTERFACE* HeapOr(KZHEAPINTERFACE* heap) { return heap ? heap : KZHeap_GetGlobalHeap(); }

void* AllocateZeroed(KZHEAPINTERFACE* heap, uint64_t size) {
    return KZHeap_AllocateFrom(size ? size : 1, HeapOr(heap), KZHEAP_FLAG_ZERO, KZ_FILE_HASH, __LINE__, 16, 0);
}

template <class T>
T* AllocateArray(KZHEAPINTERFACE* heap, int32_t count) {
    void* block = AllocateZeroed(heap, sizeof(T) * static_cast<uint64_t>(count));
    if (!block) return nullptr;
    T* items = static_cast<T*>(block);
    for (int32_t i = 0; i < count; ++i) new (&items[i]) T();
    return items;
}

// Destroys the elements from the last to the first, then the block.
template <class T>
void FreeArray(T* items, int32_t count) {
    if (!items) return;
    for (int32_t i = count; i-- > 0;) items[i].~T();
    KZHeap_Free(items);
}

kzwchar* WideCopy(const char* text, KZHEAPINTERFACE* heap) {
    const size_t length = text ? std::strlen(text) : 0;
    auto* copy = static_cast<kzwchar*>(AllocateZeroed(heap, (length + 1) * sizeof(kzwchar)));
    if (!copy) return nullptr;
    // Names are ASCII in descriptions; other bytes are kept as their values.
    for (size_t i = 0; i < length; ++i) copy[i] = static_cast<uint8_t>(text[i]);
    return copy;
}

char* NarrowCopy(const char* text, KZHEAPINTERFACE* heap) {
    const size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(AllocateZeroed(heap, length + 1));
    if (copy) std::memcpy(copy, text, length);
    return copy;
}

// Ids and words are 32 bits; larger numbers saturate.
uint32_t ReadUInt32(const JSON_VALUE_NODE* node, string_crc key, uint32_t fallback) {
    const uint64_t value = node->GetUInt64ByKey(key, fallback);
    return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

// "Type" names a kind: a number as it stands, a text by its name hash.
uint32_t ReadType(const JSON_VALUE_NODE* node) {
    const JSON_VALUE_NODE* type = node->FindChild(Key("Type"));
    if (!type) return 0;
    if (type->GetType() == JSON_VALUE_NODE::STRING && type->text)
        return KZString_CrcNarrow(type->text, KZCRC_MAX_TEXT_LENGTH);
    return ReadUInt32(node, Key("Type"), 0);
}

float Angle16(float radians) {
    const double units = static_cast<double>(radians) * 65536.0 / (2.0 * 3.14159265358979323846);
    return static_cast<float>(std::round(units));  // halves away from zero
}

template <size_t N>
uint32_t ReadNamed(const JSON_VALUE_NODE* node, string_crc key, uint32_t fallback, const char* const (&names)[N]) {
    static_assert(N <= 32);
    uint32_t values[N];
    string_crc hashes[N];
    for (size_t i = 0; i < N; ++i) {
        values[i] = static_cast<uint32_t>(i);
        hashes[i] = KZString_CrcNarrowUpper(names[i], KZCRC_MAX_TEXT_LENGTH);
    }
    return SceneDesc_ReadEnum(node, key, fallback, values, hashes, static_cast<int32_t>(N));
}

// The names of the enumerations read here (the descriptions carry them).
constexpr const char* kAlignments[] = {"LEFT", "RIGHT", "CENTER", "JUSTIFY"};
constexpr const char* kVerticalModes[] = {"TOP", "BASELINE"};
constexpr const char* kSwitches[] = {"OFF", "ON"};
constexpr const char* kCaseModes[] = {"NORMAL", "UPPER", "LOWER", "TITLE"};
constexpr const char* kColourSlots[] = {"DEFAULT", "SLOT1", "SLOT2", "SLOT3", "SLOT4", "SLOT5",
                                        "SLOT6",   "SLOT7", "SLOT8", "SLOT9", "SLOT10"};
constexpr const char* kAnimationModes[] = {"NONE", "FADE", "TYPE", "SLIDE", "SCALE",
                                           "WAVE", "POP",  "DROP", "SPIN",  "FLASH"};
constexpr const char* kLightKinds[] = {"AMBIENT", "DIRECTIONAL", "POINT", "SPOT", "AREA"};
constexpr string_crc kMarkerTypes[] = {KZStringCrcConst("MARKER"), KZStringCrcConst("LOCATOR"),
                                       KZStringCrcConst("NULL")};

bool IsMarkerType(uint32_t type) {
    for (string_crc marker : kMarkerTypes)
        if (type == marker) return true;
    return false;
}

uint32_t ReadColour(const JSON_VALUE_NODE* node, const string_crc keys[4], uint32_t fallback) {
    float rgba[4];
    for (int i = 0; i < 4; ++i) rgba[i] = node->GetFloatByKey(keys[i], ((fallback >> (8 * i)) & 0xFF) / 255.0f);
    return SceneDesc_ColourFromFloats(rgba);
}

}  // namespace

// ---------------------------------------------------------------------------
// Small readers

uint32_t SceneDesc_ReadEnum(const JSON_VALUE_NODE* node, string_crc key, uint32_t fallback, const uint32_t* values,
                            const string_crc* name_hashes, int32_t count) {
    const char* text = node ? node->GetStringByKey(key, nullptr) : nullptr;
    if (!text || !*text) return fallback;
    const string_crc hash = KZString_CrcNarrowUpper(text, KZCRC_MAX_TEXT_LENGTH);
    for (int32_t i = 0; i < count; ++i)
        if (name_hashes[i] == hash) return values[i];
    char underscored[256];
    size_t length = 0;
    for (; text[length] && length < sizeof underscored - 1; ++length)
        underscored[length] = text[length] == ' ' ? '_' : text[length];
    underscored[length] = 0;
    const string_crc second = KZString_CrcNarrowUpper(underscored, static_cast<int>(length));
    for (int32_t i = 0; i < count; ++i)
        if (name_hashes[i] == second) return values[i];
    return fallback;
}

uint32_t SceneDesc_ColourFromFloats(const float rgba[4]) {
    uint32_t channels[4];
    for (int i = 0; i < 4; ++i) {
        const float scaled = std::round(rgba[i] * 255.0f);
        channels[i] = !(scaled >= 1.0f) ? 0u : scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled);
    }
    return channels[3] << 24 | channels[2] << 16 | channels[1] << 8 | channels[0];
}

KZSCENE_ATTRIBUTES* SceneDesc_ReadAttributes(const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap) {
    const JSON_VALUE_NODE* table = node ? node->FindChild(Key("Attribute")) : nullptr;
    if (!table || table->GetChildCount() <= 0 || table->GetType() != JSON_VALUE_NODE::OBJECT) return nullptr;
    auto* attributes = static_cast<KZSCENE_ATTRIBUTES*>(AllocateZeroed(heap, sizeof(KZSCENE_ATTRIBUTES)));
    if (!attributes) return nullptr;
    attributes->entries = static_cast<KZSCENE_ATTRIBUTE*>(
        AllocateZeroed(heap, sizeof(KZSCENE_ATTRIBUTE) * static_cast<uint64_t>(table->GetChildCount())));
    if (!attributes->entries) {
        KZHeap_Free(attributes);
        return nullptr;
    }
    for (int32_t i = 0; i < table->GetChildCount(); ++i) {
        const JSON_VALUE_NODE& child = *table->GetChild(i);
        KZSCENE_ATTRIBUTE& entry = attributes->entries[attributes->count];
        entry.key = child.key_hash;
        if (child.GetType() == JSON_VALUE_NODE::STRING && child.text) {
            char* copy = NarrowCopy(child.text, heap);
            if (!copy) {
                SceneDesc_FreeAttributes(attributes);
                return nullptr;
            }
            entry.kind = KZSCENE_ATTRIBUTE::STRING;
            std::memcpy(entry.value, &copy, sizeof copy);
        } else if (child.GetType() == JSON_VALUE_NODE::ARRAY) {
            float vector[4];
            child.GetVector4(vector, kZeros);
            entry.kind = KZSCENE_ATTRIBUTE::VECTOR;
            std::memcpy(entry.value, vector, sizeof vector);
        } else if (child.GetType() == JSON_VALUE_NODE::NUMBER && child.number != std::floor(child.number)) {
            const float value = static_cast<float>(child.number);
            entry.kind = KZSCENE_ATTRIBUTE::FLOAT;
            std::memcpy(entry.value, &value, sizeof value);
        } else if (child.GetType() == JSON_VALUE_NODE::NUMBER) {  // booleans are the numbers 1 and 0
            const int32_t value = table->GetIntByKey(child.key_hash, 0);
            entry.kind = KZSCENE_ATTRIBUTE::INTEGER;
            std::memcpy(entry.value, &value, sizeof value);
        } else {
            continue;  // objects and empty values carry no attribute
        }
        ++attributes->count;
    }
    return attributes;
}

void SceneDesc_FreeAttributes(KZSCENE_ATTRIBUTES* attributes) {
    if (!attributes) return;
    for (int32_t i = 0; i < attributes->count; ++i)
        if (attributes->entries[i].kind == KZSCENE_ATTRIBUTE::STRING) {
            char* text;
            std::memcpy(&text, attributes->entries[i].value, sizeof text);
            KZHeap_Free(text);
        }
    KZHeap_Free(attributes->entries);
    KZHeap_Free(attributes);
}

int SceneDesc_ReadObjectBase(KZSCENE_OBJECT* object, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap) {
    std::memset(static_cast<void*>(object), 0, sizeof *object);
    if (!node) return 0;
    object->name_hash = node->key_hash;
    object->name = WideCopy(node->key, heap);
    if (!object->name) return 0;
    object->type = ReadType(node);

    float rotate[4], translate[4], scale[4];
    node->GetVectorByKey(Key("Rotate"), rotate, kZeros);
    node->GetVectorByKey(Key("Translate"), translate, kZeros);
    node->GetVectorByKey(Key("Scale"), scale, kOnes);
    KZMATRIX matrix{};
    for (int i = 0; i < 3; ++i) matrix.m[i][i] = scale[i];
    if (rotate[0] != 0 || rotate[1] != 0 || rotate[2] != 0)
        KZMatrix_RotateAngles16(&matrix, Angle16(rotate[0]), Angle16(rotate[1]), Angle16(rotate[2]));
    for (int i = 0; i < 3; ++i) matrix.m[3][i] += translate[i];
    matrix.m[3][3] = 1.0f;
    std::memcpy(object->local, matrix.m, sizeof object->local);
    std::memcpy(object->rest, object->local, sizeof object->rest);
    object->attributes = SceneDesc_ReadAttributes(node, heap);
    return 1;
}

void SceneDesc_FreeObjectBase(KZSCENE_OBJECT* object) {
    if (!object) return;
    KZHeap_Free(object->name);
    SceneDesc_FreeAttributes(object->attributes);
    object->name = nullptr;
    object->attributes = nullptr;
}

// ---------------------------------------------------------------------------
// Per-kind readers

int SceneDesc_ReadSiteText(KZSITETEXT* text, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap) {
    KZSCENE_OBJECT base;
    if (!SceneDesc_ReadObjectBase(&base, node, heap)) {
        SceneDesc_FreeObjectBase(&base);
        return 0;
    }
    std::memcpy(text->transform, base.local, sizeof text->transform);
    text->owned_text = base.name;
    base.name = nullptr;
    SceneDesc_FreeObjectBase(&base);

    const JSON_VALUE_NODE* attribute = node->FindChild(Key("Attribute"));
    const JSON_VALUE_NODE* v = attribute && attribute->GetType() == JSON_VALUE_NODE::OBJECT ? attribute : node;
    text->style_word = ReadUInt32(v, 0x7714781Fu, 0);
    text->font_style_id = ReadUInt32(v, 0xBF045BDBu, 0);
    text->rect_right = v->GetFloatByKey(0x1C8D4EDDu, 0);
    text->rect_bottom = v->GetFloatByKey(0xA66EE134u, 0);
    text->colour_slot = ReadNamed(v, 0x88202258u, 0, kColourSlots);
    const string_crc colour_keys[4] = {0xAD770756u, 0xC0AAE3BDu, 0xB0C01732u, 0x0CED9417u};
    text->colour = ReadColour(v, colour_keys, text->colour);
    text->horizontal_alignment = ReadNamed(v, 0x475FDC6Cu, 0, kAlignments);
    text->layout_mode = ReadNamed(v, 0xF44085F5u, 0, kVerticalModes);
    text->shadow_on = ReadNamed(v, 0x56D656BAu, 0, kSwitches);
    text->case_mode = ReadNamed(v, 0xD00AA7EDu, 0, kCaseModes);
    text->shadow_offset_x = v->GetFloatByKey(0x0BED1F20u, 0);
    text->shadow_offset_y = v->GetFloatByKey(0x7CEA2FB6u, 0);
    text->shadow_values[0] = v->GetFloatByKey(0xE5E37E0Cu, 0);
    const string_crc shadow_keys[4] = {0xEE7768C8u, 0x83AA8C23u, 0xF3C078ACu, 0xDACAF6F5u};
    text->shadow_colour = ReadColour(v, shadow_keys, text->shadow_colour);
    text->minimum_scale = v->GetFloatByKey(0x31CDBB8Au, 0);
    text->run_parameter = v->GetFloatByKey(0xF8045BE1u, 0);
    text->line_spacing = v->GetFloatByKey(0x46A02B09u, 0);
    text->text_style = v->GetFloatByKey(0x72751C7Au, 0);
    text->shadow_style = v->GetFloatByKey(0xF2438AE9u, 0);
    text->scene_words[0] = ReadUInt32(v, 0xE27EC83Bu, 0);
    text->scene_words[1] = ReadUInt32(v, 0xAE7E1958u, 0);
    text->palette_id = ReadUInt32(v, 0x32C76369u, 0);

    uint32_t flags = v->GetIntByKey(0x3C08A24Fu, 1) == 0 ? KZTEXT_FLAG::DepthAlways : 0;
    const struct {
        string_crc key;
        uint32_t flag;
    } switches[] = {{0xB545803Bu, 0x20},  {0x8D881D54u, 0x01},  {0x49A7FAF6u, 0x40}, {0x3E5E1D08u, 0x80},
                    {0x80906748u, 0x100}, {0x30EA620Du, 0x200}, {0xE0FF4D7Eu, 0x400}, {0x5891A9C1u, 0x800}};
    for (const auto& entry : switches)
        if (v->GetIntByKey(entry.key, 0) == 1) flags |= entry.flag;
    text->flags = flags;

    text->vertical = v->GetIntByKey(0x17C85D2Cu, 0) == 1 ? 1 : 0;
    text->effect_kind = ReadNamed(v, 0x95C04565u, 0, kAnimationModes);
    text->effect_progress = v->GetFloatByKey(0xFE90CFE4u, 0);
    text->effect_parameters_set = v->GetIntByKey(0x3D644460u, 0) ? 1 : 0;
    const string_crc effect_keys[4] = {0x1F5EB591u, 0x97522092u, 0x481E36C5u, 0xB556EA1Au};
    for (int i = 0; i < 4; ++i) text->effect_values[i] = v->GetFloatByKey(effect_keys[i], 0);
    text->layout_after_case = 1;
    return 1;
}

int SceneDesc_ReadMarker(KZSCENE_MARKER* marker, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap) {
    if (!SceneDesc_ReadObjectBase(marker, node, heap)) return 0;
    marker->text = nullptr;
    if (const char* text = node->GetStringByKey(0xC4B212DEu, nullptr)) {
        marker->text = NarrowCopy(text, heap);
        if (!marker->text) return 0;
    }
    float colour[4];
    node->GetVectorByKey(Key("Color"), colour, kOnes);
    marker->colour = SceneDesc_ColourFromFloats(colour);
    marker->scale = 1.0f;
    float translate[4], rotate[4];
    node->GetVectorByKey(Key("Translate"), translate, kZeros);
    node->GetVectorByKey(Key("Rotate"), rotate, kZeros);
    for (int i = 0; i < 3; ++i) {
        marker->translation[i] = translate[i];
        marker->angles16[i] = Angle16(rotate[i]);
    }
    return 1;
}

int SceneDesc_ReadLight(KZSCENE_LIGHT* light, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap) {
    if (!SceneDesc_ReadObjectBase(light, node, heap)) return 0;
    light->kind = ReadNamed(node, Key("Type"), 0, kLightKinds);
    light->type = Key("LIGHT");
    light->intensity = node->GetFloatByKey(Key("Intensity"), 1.0f);
    float colour[4];
    node->GetVectorByKey(Key("Color"), colour, kOnes);
    light->colour = SceneDesc_ColourFromFloats(colour);
    return 1;
}

int SceneDesc_ReadCamera(KZSCENE_CAMERA* camera, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap) {
    if (!SceneDesc_ReadObjectBase(camera, node, heap)) return 0;
    camera->type = Key("CAMERA");
    camera->focal_length = node->GetFloatByKey(Key("FocalLength"), 50.0f);
    camera->second_lens_value = node->GetFloatByKey(0x659F897Au, 30.0f);
    return 1;
}

// ---------------------------------------------------------------------------
// Placed objects, texture slots and animations

namespace {

// A mesh bit set for each of count meshes.
void SetAllBits(uint32_t* words, int32_t count) {
    for (int32_t m = 0; m < count; ++m) words[m / 32] |= 1u << (m % 32);
}

// Takes the model's data: a pose of identity matrices, zero blend weights
// and every mesh shown.
int BindModel(KZSCENE_PLACED_OBJECT* object, KZMODEL* model, KZHEAPINTERFACE* heap) {
    object->model = model;
    object->flags |= KZSCENE_OBJECT_HAS_MODEL;
    const int32_t bones = model->skin.bone_count;
    object->bone_matrices = static_cast<float(*)[16]>(AllocateZeroed(heap, sizeof(float[16]) * uint64_t(bones)));
    object->blend_weights = static_cast<float*>(AllocateZeroed(heap, sizeof(float) * uint64_t(model->blend_weight_count)));
    object->mesh_bits = static_cast<uint32_t*>(AllocateZeroed(heap, 4 * ((uint64_t(model->mesh_count) + 31) / 32)));
    if (!object->bone_matrices || !object->blend_weights || !object->mesh_bits) return 0;
    for (int32_t b = 0; b < bones; ++b) std::memcpy(object->bone_matrices[b], kIdentity, sizeof kIdentity);
    SetAllBits(object->mesh_bits, model->mesh_count);
    return 1;
}

// The 121 kinds of texture slot. Descriptions name them; the first ones are
// the usual material inputs, the rest are free for effects of their own.
const string_crc* TextureKindHashes() {
    static string_crc hashes[121];
    static const bool made = [] {
        constexpr const char* named[] = {"DIFFUSE",   "NORMAL",     "SPECULAR", "EMISSIVE",   "OPACITY",
                                         "ROUGHNESS", "METALLIC",   "OCCLUSION", "HEIGHT",    "DETAIL",
                                         "LIGHTMAP",  "REFLECTION", "ENVIRONMENT", "MASK",    "NOISE",
                                         "RAMP",      "DECAL",      "GLOSS",    "SUBSURFACE", "FONT",
                                         "SHADOW"};
        constexpr int named_count = sizeof named / sizeof named[0];
        for (int i = 0; i < named_count; ++i) hashes[i] = KZString_CrcNarrowUpper(named[i], KZCRC_MAX_TEXT_LENGTH);
        for (int i = named_count; i < 121; ++i) {
            const std::string name = "USER" + std::to_string(i - named_count);
            hashes[i] = KZString_CrcNarrowUpper(name.c_str(), KZCRC_MAX_TEXT_LENGTH);
        }
        return true;
    }();
    (void)made;
    return hashes;
}

// The slot name's trailing digits as a number (at most 255) and the length
// of the name before them.
uint8_t TrailingNumber(const char* name, size_t* stem_length) {
    size_t end = std::strlen(name);
    size_t start = end;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    *stem_length = start;
    uint32_t number = 0;
    for (size_t i = start; i < end && number <= 255; ++i) number = number * 10 + uint32_t(name[i] - '0');
    return static_cast<uint8_t>(number > 255 ? 255 : number);
}

int ReadTextureBinding(KZSCENE_TEXTURE_BINDING* binding, const JSON_VALUE_NODE* slot) {
    if (!slot->key || !*slot->key || slot->GetType() != JSON_VALUE_NODE::OBJECT) return 0;
    uint32_t values[121];
    for (uint32_t i = 0; i < 121; ++i) values[i] = i;
    constexpr uint32_t kUnknown = 0xFFFFFFFFu;
    const uint32_t kind = SceneDesc_ReadEnum(slot, Key("Type"), kUnknown, values, TextureKindHashes(), 121);
    if (kind == kUnknown) return 0;
    binding->kind = static_cast<uint8_t>(kind);
    binding->name_hash = slot->key_hash;
    size_t stem = 0;
    binding->number = TrailingNumber(slot->key, &stem);
    binding->base_hash = KZString_CrcNarrow(slot->key, static_cast<int>(stem));
    binding->value = static_cast<uint8_t>(ReadUInt32(slot, 0xF745BB2Au, 0));
    slot->GetVectorByKey(Key("Offset"), binding->offset, kZeros);
    slot->GetVectorByKey(Key("Scale"), binding->scale, kOnes);
    bool transformed = false;
    for (int i = 0; i < 4; ++i) {
        transformed |= binding->scale[i] != 1.0f || binding->offset[i] != 0.0f;
        // A flattened axis maps everything to one texel; its inverse is kept 0.
        binding->reciprocal_scale[i] = binding->scale[i] != 0.0f ? 1.0f / binding->scale[i] : 0.0f;
    }
    binding->flags = KZSCENE_TEXTURE_BINDING_PRESENT | (transformed ? KZSCENE_TEXTURE_BINDING_TRANSFORMED : 0) |
                     ReadUInt32(slot, 0x3B355808u, 0) << KZSCENE_TEXTURE_BINDING_VALUE_SHIFT;
    return 1;
}

}  // namespace

int SceneDesc_ReadObject(KZSCENE_PLACED_OBJECT* object, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap,
                         KZSCENE* scene) {
    if (!SceneDesc_ReadObjectBase(object, node, heap)) return 0;
    object->flags = node->GetIntByKey(Key("Billboard"), 0) ? KZSCENE_OBJECT_BILLBOARD : 0;
    object->materials = scene ? scene->materials : nullptr;
    object->material_count = scene ? scene->material_count : 0;
    object->model = nullptr;
    object->bone_matrices = nullptr;
    object->blend_weights = nullptr;
    object->mesh_bits = nullptr;
    const char* target = node->GetStringByKey(Key("Target"), nullptr);
    if (!target) return 1;
    const string_crc target_hash = KZString_CrcNarrow(target, KZCRC_MAX_TEXT_LENGTH);
    for (int32_t m = 0; scene && m < scene->model_count; ++m)
        if (scene->models[m].name_hash == target_hash) return BindModel(object, &scene->models[m], heap);
    return 0;  // a target the scene lacks
}

void SceneDesc_FreeObject(KZSCENE_PLACED_OBJECT* object) {
    if (!object) return;
    KZHeap_Free(object->bone_matrices);
    KZHeap_Free(object->blend_weights);
    KZHeap_Free(object->mesh_bits);
    object->bone_matrices = nullptr;
    object->blend_weights = nullptr;
    object->mesh_bits = nullptr;
    SceneDesc_FreeObjectBase(object);
}

int SceneDesc_ReadTextureBindings(KZSCENE_TEXTURE_BINDINGS* list, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap) {
    list->count = 0;
    list->entries = nullptr;
    if (!node || node->GetType() != JSON_VALUE_NODE::OBJECT || node->GetChildCount() <= 0) return 1;
    list->entries = static_cast<KZSCENE_TEXTURE_BINDING*>(
        AllocateZeroed(heap, sizeof(KZSCENE_TEXTURE_BINDING) * uint64_t(node->GetChildCount())));
    if (!list->entries) return 0;
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        if (!ReadTextureBinding(&list->entries[i], node->GetChild(i))) return 0;
        list->count = i + 1;
    }
    // Sorted by name, so that a draw finds a slot by halving.
    std::stable_sort(list->entries, list->entries + list->count,
                     [](const KZSCENE_TEXTURE_BINDING& a, const KZSCENE_TEXTURE_BINDING& b) {
                         return a.name_hash < b.name_hash;
                     });
    return 1;
}

namespace {

// The 8 kinds and 20 modes an animation record names.
constexpr const char* kAnimationKinds[] = {"TRANSFORM", "VISIBILITY", "COLOR", "MORPH",
                                           "TEXTURE",   "MATERIAL",   "CAMERA", "LIGHT"};
constexpr const char* kAnimationPlayModes[] = {"ONCE",      "LOOP",      "PINGPONG",  "HOLD",     "REVERSE",
                                               "STEP",      "LINEAR",    "SMOOTH",    "EASEIN",   "EASEOUT",
                                               "EASEINOUT", "BOUNCE",    "ELASTIC",   "OVERSHOOT", "RANDOM",
                                               "DEFAULT",   "SPRING",    "CONSTANT",  "CLAMP",    "WRAP"};
static_assert(sizeof kAnimationKinds / sizeof kAnimationKinds[0] == 8);
static_assert(sizeof kAnimationPlayModes / sizeof kAnimationPlayModes[0] == 20);

// A copy of the named file in a block of the heap; null when the file is
// missing or empty, or the copy cannot be made.
void* CopyNamedFile(const char* name, KZSCENE_RESOURCE* files, KZHEAPINTERFACE* heap, uint64_t* size) {
    *size = 0;
    if (!name || !files) return nullptr;
    uint64_t length = 0;
    const void* bytes = files->GetFile(KZString_CrcNarrow(name, KZCRC_MAX_TEXT_LENGTH), &length);
    if (!bytes || !length) return nullptr;
    void* copy = AllocateZeroed(heap, length);
    if (!copy) return nullptr;
    std::memcpy(copy, bytes, length);
    *size = length;
    return copy;
}

}  // namespace

int SceneDesc_ReadAnimation(KZSCENE_ANIMATION* animation, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap,
                            KZSCENE_RESOURCE* files) {
    std::memset(static_cast<void*>(animation), 0, sizeof *animation);
    uint64_t size = 0;
    void* data = CopyNamedFile(node->GetStringByKey(0xC14CEC33u, nullptr), files, heap, &size);
    if (!data) return 0;
    animation->data_offset = reinterpret_cast<char*>(data) - reinterpret_cast<char*>(&animation->data_offset);
    animation->data_size = size;
    string_crc hash = 0;
    animation->target = *node->GetHashByKey(&hash, Key("Target"), 0);
    animation->channel = *node->GetHashByKey(&hash, 0x61255689u, 0);
    const uint32_t mask = ReadUInt32(node, Key("Mask"), 0) & 0xFFF;
    const uint32_t constant = ReadUInt32(node, Key("Const"), 0) & 0xFFF;
    const uint32_t kind = ReadNamed(node, Key("Type"), 0, kAnimationKinds) & 0x7;
    const uint32_t mode = ReadNamed(node, Key("Mode"), KZSCENE_ANIMATION_DEFAULT_MODE, kAnimationPlayModes) & 0x1F;
    animation->word = mask | constant << 12 | kind << 24 | mode << 27;
    KZSceneAnimation_Prepare(animation);
    return 1;
}

// ---------------------------------------------------------------------------
// Counted arrays

namespace {

// The count lies in the 16 bytes in front of the elements.
constexpr uint64_t kCountBytes = 16;

template <class T>
T* NewCounted(KZHEAPINTERFACE* heap, int32_t count) {
    static_assert(alignof(T) <= kCountBytes);
    auto* block = static_cast<char*>(AllocateZeroed(heap, kCountBytes + sizeof(T) * uint64_t(count)));
    if (!block) return nullptr;
    std::memcpy(block, &count, sizeof count);
    T* items = reinterpret_cast<T*>(block + kCountBytes);
    for (int32_t i = 0; i < count; ++i) new (&items[i]) T();
    return items;
}

template <class T>
void DeleteCounted(T* items) {
    if (!items) return;
    char* block = reinterpret_cast<char*>(items) - kCountBytes;
    int32_t count;
    std::memcpy(&count, block, sizeof count);
    for (int32_t i = count; i-- > 0;) items[i].~T();
    KZHeap_Free(block);
}

}  // namespace

int32_t SceneDesc_CountedArraySize(const void* items) {
    if (!items) return 0;
    int32_t count;
    std::memcpy(&count, static_cast<const char*>(items) - kCountBytes, sizeof count);
    return count;
}

void KZEffect_DeleteArray(KZEFFECT* effects) { DeleteCounted(effects); }
void KZModel_DeleteArray(KZMODEL* models) { DeleteCounted(models); }
void KZSiteText_DeleteArray(KZSITETEXT* texts) { DeleteCounted(texts); }

// ---------------------------------------------------------------------------
// The whole scene

namespace {

// Empty, linked to itself.
void ResetScene(KZSCENE* scene) {
    *scene = KZSCENE();
    scene->previous = scene->next = scene;
}

bool HasChildren(const JSON_VALUE_NODE* group) {
    return group && group->GetType() == JSON_VALUE_NODE::OBJECT && group->GetChild(0) != nullptr;
}

template <class T, class READ>
int ReadGroup(const JSON_VALUE_NODE* group, KZHEAPINTERFACE* heap, T** items, int32_t* count, READ read) {
    if (!HasChildren(group)) return 1;
    *items = AllocateArray<T>(heap, group->GetChildCount());
    if (!*items) return 0;
    for (int32_t i = 0; i < group->GetChildCount(); ++i) {
        *count = i + 1;  // counted before reading, so that a failure frees it too
        if (!read(&(*items)[i], group->GetChild(i), heap)) return 0;
    }
    return 1;
}

// As ReadGroup, into an array with its count in front.
template <class T, class READ>
int ReadCountedGroup(const JSON_VALUE_NODE* group, KZHEAPINTERFACE* heap, T** items, int32_t* count, READ read) {
    if (!HasChildren(group)) return 1;
    *items = NewCounted<T>(heap, group->GetChildCount());
    if (!*items) return 0;
    *count = group->GetChildCount();
    for (int32_t i = 0; i < group->GetChildCount(); ++i)
        if (!read(&(*items)[i], group->GetChild(i), heap)) return 0;
    return 1;
}

// The scene's files by name, for its effects: each file an effect asks for
// is copied into a block the scene keeps, as effects point into their shader
// code for as long as they live and the resource goes once the load is over.
class KEPT_FILES : public KZEFFECT_FILES {
public:
    KEPT_FILES(KZSCENE* scene, KZSCENE_RESOURCE* files, KZHEAPINTERFACE* heap)
        : scene_(scene), files_(files), heap_(heap) {}
    const void* GetFile(const char* name, uint64_t* size) override {
        *size = 0;
        uint64_t length = 0;
        const void* bytes = files_ ? files_->GetFile(KZString_CrcNarrow(name, KZCRC_MAX_TEXT_LENGTH), &length) : nullptr;
        if (!bytes || !length) return nullptr;
        // Each block: the link to the previous block, then the bytes.
        auto* block = static_cast<char*>(AllocateZeroed(heap_, 16 + length));
        if (!block) return nullptr;
        std::memcpy(block, &scene_->kept_files, sizeof(void*));
        scene_->kept_files = block;
        std::memcpy(block + 16, bytes, length);
        *size = length;
        return block + 16;
    }

private:
    KZSCENE* scene_;
    KZSCENE_RESOURCE* files_;
    KZHEAPINTERFACE* heap_;
};

void FreeKeptFiles(KZSCENE* scene) {
    while (scene->kept_files) {
        void* previous;
        std::memcpy(&previous, scene->kept_files, sizeof previous);
        KZHeap_Free(scene->kept_files);
        scene->kept_files = previous;
    }
}

// The resource's named image as a texture resource's archive: the texture
// factory reads "texture.png" or "texture.dds", whichever the bytes are.
class NAMED_IMAGE : public KZSCENE_RESOURCE {
public:
    NAMED_IMAGE(KZSCENE_RESOURCE* files, string_crc name) : files_(files), name_(name) {}
    const void* GetFile(string_crc name_hash, uint64_t* size) override {
        if (size) *size = 0;
        if (name_hash != KZStringCrcConst("texture.png") && name_hash != KZStringCrcConst("texture.dds"))
            return nullptr;
        return files_ ? files_->GetFile(name_, size) : nullptr;
    }
    const JSON_VALUE_NODE* GetMetadata() override { return nullptr; }

private:
    KZSCENE_RESOURCE* files_;
    string_crc name_;
};

struct BUILD {
    KZSCENE* scene;
    KZHEAPINTERFACE* heap;
    KZHEAPINTERFACE* second_heap;
    string_crc file_hash;
    int line;
    KZSCENE_RESOURCE* files;
};

int ReadTextures(const BUILD& b, const JSON_VALUE_NODE* group) {
    if (!HasChildren(group)) return 1;
    const KZRESOURCE_OBJECT_FACTORY* factory = KZTextureResourceHandler_Get()->factory;
    if (!factory || !factory->create) return 0;  // the texture module has not started
    KZSCENE* scene = b.scene;
    scene->textures = static_cast<KZTEXTURE**>(AllocateZeroed(b.heap, sizeof(KZTEXTURE*) * uint64_t(group->GetChildCount())));
    if (!scene->textures) return 0;
    scene->texture_count = group->GetChildCount();
    for (int32_t i = 0; i < group->GetChildCount(); ++i) {
        const JSON_VALUE_NODE* node = group->GetChild(i);
        const char* file = node->GetStringByKey(Key("File"), nullptr);
        if (!file) return 0;
        NAMED_IMAGE image(b.files, KZString_CrcNarrow(file, KZCRC_MAX_TEXT_LENGTH));
        auto* texture = static_cast<KZTEXTURE*>(factory->create(&image, b.heap, b.second_heap, b.file_hash, b.line));
        if (!texture) return 0;
        texture->name_hash = node->key_hash;
        scene->textures[i] = texture;
    }
    return 1;
}

int ReadEffects(const BUILD& b, const JSON_VALUE_NODE* group) {
    KEPT_FILES files(b.scene, b.files, b.heap);
    return ReadCountedGroup(group, b.heap, &b.scene->effects, &b.scene->effect_count,
                            [&](KZEFFECT* effect, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap) {
                                return effect->Create(node, &files, heap, b.second_heap);
                            });
}

int ReadMaterials(const BUILD& b, const JSON_VALUE_NODE* group, const JSON_VALUE_NODE* effect_group) {
    KZSCENE* scene = b.scene;
    std::vector<KZEFFECT*> effects;
    std::vector<const JSON_VALUE_NODE*> nodes;
    for (int32_t e = 0; e < scene->effect_count; ++e) {
        effects.push_back(&scene->effects[e]);
        nodes.push_back(effect_group->GetChild(e));
    }
    const KZEFFECT_LIST list{effects.data(), scene->effect_count, nodes.data()};
    return ReadGroup(group, b.heap, &scene->materials, &scene->material_count,
                     [&](KZSCENE_MATERIAL* material, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap) {
                         material->name_hash = node->key_hash;
                         // An effect the scene lacks leaves the binding empty.
                         if (!KZEffectBinding_InitFromDescription(&material->binding, node, heap, &list)) return 0;
                         material->effect_name_hash = material->binding.effect_name;
                         const KZEFFECT* effect = material->binding.effect;
                         if (effect->technique_count)
                             std::memcpy(&material->enable, material->binding.data + effect->technique_words_offset, 4);
                         return SceneDesc_ReadTextureBindings(&material->textures, node->FindChild(Key("Texture")), heap);
                     });
}

int ReadObjects(KZSCENE* scene, const JSON_VALUE_NODE* group, KZHEAPINTERFACE* heap) {
    if (!HasChildren(group)) return 1;
    int32_t markers = 0, texts = 0, others = 0;
    for (int32_t i = 0; i < group->GetChildCount(); ++i) {
        const uint32_t type = ReadType(group->GetChild(i));
        if (IsMarkerType(type)) ++markers;
        else if (type == KZSITETEXT::ClassId) ++texts;
        else ++others;
    }
    if ((markers && !(scene->markers = AllocateArray<KZSCENE_MARKER>(heap, markers))) ||
        (texts && !(scene->site_texts = NewCounted<KZSITETEXT>(heap, texts))) ||
        (others && !(scene->objects = AllocateArray<KZSCENE_PLACED_OBJECT>(heap, others))))
        return 0;
    for (int32_t i = 0; i < group->GetChildCount(); ++i) {
        const JSON_VALUE_NODE* child = group->GetChild(i);
        const uint32_t type = ReadType(child);
        int ok;
        if (IsMarkerType(type))
            ok = SceneDesc_ReadMarker(&scene->markers[scene->marker_count++], child, heap);
        else if (type == KZSITETEXT::ClassId)
            ok = SceneDesc_ReadSiteText(&scene->site_texts[scene->site_text_count++], child, heap);
        else
            ok = SceneDesc_ReadObject(&scene->objects[scene->object_count++], child, heap, scene);
        if (!ok) return 0;
    }
    return 1;
}

// The data block: the resource the first entry of its list names, copied whole.
int ReadDataBlock(const BUILD& b, const JSON_VALUE_NODE* list) {
    const JSON_VALUE_NODE* first = list ? list->GetChild(0) : nullptr;
    if (!first) return 1;
    b.scene->data_block =
        CopyNamedFile(first->GetStringByKey(0x8893CA65u, nullptr), b.files, b.heap, &b.scene->data_block_size);
    if (!b.scene->data_block) return 0;
    KZSceneDataBlock_Prepare(b.scene);
    return 1;
}

KZTEXTURE* FindTexture(const KZSCENE* scene, string_crc id) {
    for (int32_t t = 0; t < KZSceneResource_TextureCount(scene); ++t)
        if (scene->textures[t] && scene->textures[t]->name_hash == id) return scene->textures[t];
    return nullptr;
}

// The technique fonts draw with on devices below feature level 10.1.
constexpr string_crc kLowFeatureTechnique = 0xF7BAB319u;
constexpr uint32_t kFeatureLevel10_1 = 0xA100;
constexpr string_crc kNormalGlyphSet = 0xA5429C19u;
constexpr string_crc kAlternativeGlyphSet = 0x2C657F22u;
constexpr uint32_t kTextureAddressClamp = 3;

bool HasTechnique(const KZEFFECT_BINDING* binding, string_crc id) {
    for (int32_t t = 0; binding->effect && t < binding->effect->technique_count; ++t)
        if (binding->effect->techniques[t].name_hash == id) return true;
    return false;
}

// A font's material: found by its id, or none when the font names none.
bool ResolveFontMaterial(KZSCENE* scene, string_crc id, KZSCENE_MATERIAL** material) {
    *material = KZSceneMaterial_Find(scene->materials, scene->material_count, id);
    return !id || *material;
}

// 0 when the font names a material or page texture the scene lacks.
int BindFont(KZSCENE* scene, KZFONT* font) {
    KZSCENE_MATERIAL* normal;
    KZSCENE_MATERIAL* alternative;
    if (!ResolveFontMaterial(scene, font->normal_material_id, &normal) ||
        !ResolveFontMaterial(scene, font->alternative_material_id, &alternative))
        return 0;
    // Glyph materials are drawn from per-frame copies, never in place.
    for (KZSCENE_MATERIAL* material : {normal, alternative})
        if (material) material->binding.flags &= static_cast<uint8_t>(~KZEFFECT_BINDING_IN_PLACE);
    if (normal) font->normal_material = &normal->binding;
    if (alternative) font->alternative_material = &alternative->binding;
    if (normal && KZScreen_GetFeatureLevel() < kFeatureLevel10_1 && HasTechnique(&normal->binding, kLowFeatureTechnique))
        KZEffectBinding_SelectTechnique(&normal->binding, kLowFeatureTechnique);
    // The glyph quads come with the glyph-set models; the least model
    // carries none, so both sets stay empty until models hold geometry.
    (void)kNormalGlyphSet;
    (void)kAlternativeGlyphSet;
    for (uint32_t p = 0; font->pages && p < font->page_count; ++p) {
        KZTEXTURE* page = FindTexture(scene, font->page_ids[p]);
        if (!page) return 0;
        const_cast<KZTEXTURE**>(font->pages)[p] = page;
        // Glyphs stop at their cell's edge: no texel of the neighbour bleeds in.
        page->SetAddressMode(0, kTextureAddressClamp);
        page->SetAddressMode(1, kTextureAddressClamp);
    }
    return 1;
}

// 0 when a font cannot be bound.
int Finish(KZSCENE* scene, const JSON_VALUE_NODE* tree) {
    KZScene_Setup(scene);
    if (scene->data_block && scene->data_block_size &&
        !(static_cast<const uint8_t*>(scene->data_block)[0] & KZSCENE_DATA_BLOCK_NO_SETUP))
        KZSceneDataBlock_Setup(scene);
    for (int32_t f = 0; f < scene->font_count; ++f)
        if (!BindFont(scene, &scene->fonts[f])) return 0;
    scene->start_time = tree->GetFloatByKey(Key("StartTime"), 0);
    scene->end_time = tree->GetFloatByKey(Key("EndTime"), 0);
    scene->current_time = scene->start_time;
    KZSceneAnimation_SetTime(&scene->animation, scene->start_time, 0);
    return 1;
}

int BuildGroups(const BUILD& b, const JSON_VALUE_NODE* tree) {
    KZSCENE* scene = b.scene;
    KZHEAPINTERFACE* heap = b.heap;
    const JSON_VALUE_NODE* effects = tree->FindChild(Key("Effect"));
    if (!ReadTextures(b, tree->FindChild(Key("Texture"))) || !ReadEffects(b, effects) ||
        !ReadMaterials(b, tree->FindChild(Key("Material")), effects))
        return 0;
    if (!ReadCountedGroup(tree->FindChild(Key("Model")), heap, &scene->models, &scene->model_count,
                          [&](KZMODEL* model, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* h) {
                              return KZModel_Build(model, node, scene->materials, scene->material_count, h);
                          }))
        return 0;
    if (!ReadGroup(tree->FindChild(Key("Font")), heap, &scene->fonts, &scene->font_count,
                   [](KZFONT* font, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* h) {
                       KZFont_Init(font);
                       return KZFont_Build(font, node, h);
                   }))
        return 0;
    if (!ReadGroup(tree->FindChild(Key("Animation")), heap, &scene->animations, &scene->animation_count,
                   [&](KZSCENE_ANIMATION* animation, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* h) {
                       return SceneDesc_ReadAnimation(animation, node, h, b.files);
                   }))
        return 0;
    if (!ReadGroup(tree->FindChild(Key("Light")), heap, &scene->lights, &scene->light_count, SceneDesc_ReadLight) ||
        !ReadGroup(tree->FindChild(Key("Camera")), heap, &scene->cameras, &scene->camera_count, SceneDesc_ReadCamera) ||
        !ReadObjects(scene, tree->FindChild(Key("Object")), heap) ||
        !ReadDataBlock(b, tree->FindChild(0x67B10B06u)))
        return 0;
    const JSON_VALUE_NODE* attribute = tree->FindChild(Key("Attribute"));
    if (attribute && attribute->GetChildCount() > 0 && !(scene->attributes = SceneDesc_ReadAttributes(tree, heap)))
        return 0;
    return 1;
}

// Counts kept apart from the arrays: freeing goes by what was read.
template <class T>
void FreeObjects(T*& items, int32_t& count) {
    for (int32_t i = 0; items && i < count; ++i) SceneDesc_FreeObjectBase(&items[i]);
    FreeArray(items, count);
    items = nullptr;
    count = 0;
}

void FreeTextures(KZSCENE* scene) {
    const KZRESOURCE_OBJECT_FACTORY* factory = KZTextureResourceHandler_Get()->factory;
    for (int32_t t = scene->texture_count; t-- > 0;)
        if (scene->textures[t] && factory && factory->destroy) factory->destroy(scene->textures[t]);
    KZHeap_Free(scene->textures);
}

void FreeMaterials(KZSCENE* scene) {
    for (int32_t m = scene->material_count; m-- > 0;) {
        KZEffectBinding_Release(&scene->materials[m].binding);
        KZHeap_Free(scene->materials[m].textures.entries);
    }
    FreeArray(scene->materials, scene->material_count);
}

}  // namespace

KZSCENE_MATERIAL* KZSceneMaterial_Find(KZSCENE_MATERIAL* materials, int32_t count, string_crc id) {
    for (int32_t m = 0; materials && id && m < count; ++m)
        if (materials[m].name_hash == id) return &materials[m];
    return nullptr;
}

void SceneDesc_DestroyScene(KZSCENE* scene) {
    if (!scene) return;
    KZHeap_Free(scene->name);
    for (int32_t i = 0; scene->objects && i < scene->object_count; ++i) SceneDesc_FreeObject(&scene->objects[i]);
    FreeArray(scene->objects, scene->object_count);
    for (int32_t i = 0; scene->site_texts && i < scene->site_text_count; ++i)
        KZHeap_Free(const_cast<kzwchar*>(scene->site_texts[i].owned_text));
    KZSiteText_DeleteArray(scene->site_texts);
    for (int32_t i = 0; scene->markers && i < scene->marker_count; ++i) KZHeap_Free(scene->markers[i].text);
    FreeObjects(scene->markers, scene->marker_count);
    FreeObjects(scene->cameras, scene->camera_count);
    FreeObjects(scene->lights, scene->light_count);
    for (int32_t i = 0; scene->animations && i < scene->animation_count; ++i)
        KZHeap_Free(const_cast<void*>(scene->animations[i].Data()));
    FreeArray(scene->animations, scene->animation_count);
    for (int32_t i = 0; scene->fonts && i < scene->font_count; ++i) KZFont_FreeArrays(&scene->fonts[i]);
    FreeArray(scene->fonts, scene->font_count);
    KZModel_DeleteArray(scene->models);
    // Materials hold their effects' blocks: they go before the effects.
    FreeMaterials(scene);
    KZEffect_DeleteArray(scene->effects);
    FreeTextures(scene);
    KZHeap_Free(scene->data_block);
    SceneDesc_FreeAttributes(scene->attributes);
    FreeKeptFiles(scene);
    ResetScene(scene);
}

int SceneDesc_BuildScene(KZSCENE* scene, const JSON_VALUE_NODE* tree, KZHEAPINTERFACE* heap,
                         KZHEAPINTERFACE* second_heap, string_crc file_hash, int line, KZSCENE_RESOURCE* files) {
    if (!scene || !tree) return 0;
    ResetScene(scene);
    scene->flags = 16;
    scene->name = WideCopy(tree->key, heap);
    if (!scene->name) return 0;
    scene->name_hash = tree->key_hash;
    const BUILD build{scene, heap, second_heap ? second_heap : KZMovie_GetHeap(), file_hash, line, files};
    if (!BuildGroups(build, tree) || !Finish(scene, tree)) {
        SceneDesc_DestroyScene(scene);
        return 0;
    }
    return 1;
}

void SceneDesc_ApplyHashKeys(JSON_VALUE_NODE* tree) {
    if (!tree) return;
    const char* key = tree->key;
    if (key && key[0] == '0' && (key[1] == 'x' || key[1] == 'X') && std::strlen(key) == 10 &&
        std::strspn(key + 2, "0123456789abcdefABCDEF") == 8)
        tree->key_hash = static_cast<string_crc>(std::strtoul(key + 2, nullptr, 16));
    if (tree->GetType() == JSON_VALUE_NODE::OBJECT || tree->GetType() == JSON_VALUE_NODE::ARRAY)
        for (int32_t i = 0; i < tree->GetChildCount(); ++i) SceneDesc_ApplyHashKeys(tree->GetChild(i));
}
