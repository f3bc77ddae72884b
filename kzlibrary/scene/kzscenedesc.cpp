#include "kzlibrary/scene/kzscenedesc.h"

#include <cmath>
#include <cstring>
#include <new>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/math/kzmatrix.h"
#include "kzlibrary/scene/kzscene.h"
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

int SceneDesc_ReadObject(KZSCENE_PLACED_OBJECT* object, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap) {
    if (!SceneDesc_ReadObjectBase(object, node, heap)) return 0;
    object->flags = node->GetIntByKey(Key("Billboard"), 0) ? 0x20 : 0;
    // A "Target" names a model; models are not built here, so none is found
    // and the object stays unbound.
    return 1;
}

// ---------------------------------------------------------------------------
// The whole scene

namespace {

// Empty, linked to itself.
void ResetScene(KZSCENE* scene) {
    *scene = KZSCENE();
    scene->previous = scene->next = scene;
}

bool HasChildren(const JSON_VALUE_NODE* group) { return group && group->GetChild(0) != nullptr; }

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
        (texts && !(scene->site_texts = AllocateArray<KZSITETEXT>(heap, texts))) ||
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
            ok = SceneDesc_ReadObject(&scene->objects[scene->object_count++], child, heap);
        if (!ok) return 0;
    }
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

}  // namespace

void SceneDesc_DestroyScene(KZSCENE* scene) {
    if (!scene) return;
    KZHeap_Free(scene->name);
    FreeArray(scene->fonts, scene->font_count);
    FreeObjects(scene->lights, scene->light_count);
    FreeObjects(scene->cameras, scene->camera_count);
    for (int32_t i = 0; scene->markers && i < scene->marker_count; ++i) KZHeap_Free(scene->markers[i].text);
    FreeObjects(scene->markers, scene->marker_count);
    for (int32_t i = 0; scene->site_texts && i < scene->site_text_count; ++i)
        KZHeap_Free(const_cast<kzwchar*>(scene->site_texts[i].owned_text));
    FreeArray(scene->site_texts, scene->site_text_count);
    FreeObjects(scene->objects, scene->object_count);
    SceneDesc_FreeAttributes(scene->attributes);
    ResetScene(scene);
}

int SceneDesc_BuildScene(KZSCENE* scene, const JSON_VALUE_NODE* tree, KZHEAPINTERFACE* heap, KZHEAPINTERFACE*,
                         string_crc, int) {
    if (!scene || !tree) return 0;
    ResetScene(scene);
    scene->flags = 16;
    scene->name = WideCopy(tree->key, heap);
    if (!scene->name) return 0;
    scene->name_hash = tree->key_hash;

    const auto fail = [&] {
        SceneDesc_DestroyScene(scene);
        return 0;
    };
    // Fonts start empty at scale 1.0; their glyph data comes with the font binaries.
    if (!ReadGroup(tree->FindChild(Key("Font")), heap, &scene->fonts, &scene->font_count,
                   [](KZFONT* font, const JSON_VALUE_NODE*, KZHEAPINTERFACE*) {
                       KZFont_Init(font);
                       return 1;
                   }))
        return fail();
    if (!ReadGroup(tree->FindChild(Key("Light")), heap, &scene->lights, &scene->light_count, SceneDesc_ReadLight) ||
        !ReadGroup(tree->FindChild(Key("Camera")), heap, &scene->cameras, &scene->camera_count, SceneDesc_ReadCamera) ||
        !ReadObjects(scene, tree->FindChild(Key("Object")), heap))
        return fail();
    const JSON_VALUE_NODE* attribute = tree->FindChild(Key("Attribute"));
    if (attribute && attribute->GetChildCount() > 0 && !(scene->attributes = SceneDesc_ReadAttributes(tree, heap)))
        return fail();
    scene->start_time = tree->GetFloatByKey(Key("StartTime"), 0);
    scene->end_time = tree->GetFloatByKey(Key("EndTime"), 0);
    scene->current_time = scene->start_time;
    return 1;
}
