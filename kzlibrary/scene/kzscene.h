// A scene resource: the parts built from its description (fonts, placed
// texts, lights, cameras, markers, placed objects) and its attribute table.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"

struct KZFONT;
class KZSITETEXT;
class KZTEXTURE;

// One attribute: up to 16 bytes of value (a string is an owned copy whose
// pointer sits in the first 8 bytes), its kind and its key.
struct KZSCENE_ATTRIBUTE {
    enum KIND : uint32_t { INTEGER = 0, FLOAT = 1, VECTOR = 2, STRING = 3 };
    alignas(8) uint8_t value[16];
    uint32_t kind;
    string_crc key;
};

struct KZSCENE_ATTRIBUTES {
    int32_t count;
    KZSCENE_ATTRIBUTE* entries;
};

// The first part of lights, cameras, markers and placed objects.
struct KZSCENE_OBJECT {
    float local[16];
    float rest[16];
    kzwchar* name;
    string_crc name_hash;
    string_crc type;
    KZSCENE_ATTRIBUTES* attributes;
};

struct KZSCENE_MARKER : KZSCENE_OBJECT {
    char* text;
    uint32_t colour;
    float scale;
    float translation[3];
    float angles16[3];
};

struct KZSCENE_LIGHT : KZSCENE_OBJECT {
    float intensity;
    uint32_t colour;
    uint32_t kind;
};

struct KZSCENE_CAMERA : KZSCENE_OBJECT {
    float focal_length;
    float second_lens_value;
};

struct KZSCENE_PLACED_OBJECT : KZSCENE_OBJECT {
    uint32_t flags;  // 0x20 billboard, 0x40 bound to a model
};

struct KZSCENE {
    uint32_t flags = 0;
    KZSCENE* previous = this;
    KZSCENE* next = this;
    kzwchar* name = nullptr;
    string_crc name_hash = 0;
    int32_t font_count = 0;
    KZFONT* fonts = nullptr;
    int32_t light_count = 0;
    KZSCENE_LIGHT* lights = nullptr;
    int32_t camera_count = 0;
    KZSCENE_CAMERA* cameras = nullptr;
    int32_t marker_count = 0;
    KZSCENE_MARKER* markers = nullptr;
    int32_t site_text_count = 0;
    KZSITETEXT* site_texts = nullptr;
    int32_t object_count = 0;
    KZSCENE_PLACED_OBJECT* objects = nullptr;
    KZSCENE_ATTRIBUTES* attributes = nullptr;
    float start_time = 0;
    float end_time = 0;
    float current_time = 0;

    int32_t texture_count = 0;
    KZTEXTURE** textures = nullptr;
};
