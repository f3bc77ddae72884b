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

// A level's draw entry (12 bytes): its first word carries the flags.
struct KZSCENE_DRAW_ENTRY {
    uint32_t flags;
    uint32_t words[2];
};
static_assert(sizeof(KZSCENE_DRAW_ENTRY) == 12);
constexpr uint32_t KZSCENE_DRAW_SELECTED = 0x4;

struct KZSCENE_LEVEL {
    int32_t draw_count;
    KZSCENE_DRAW_ENTRY* draws;
    uint8_t shares_buffer;  // the buffer belongs to another level
    KZTEXTURE* buffer;
};

// A selectable part: the node whose visibility it follows, the mask bits it
// needs in one mask word and the draw entry it marks in every level.
struct KZSCENE_PART {
    uint16_t node;
    uint16_t mask_word;
    uint32_t mask_bits;
    int32_t draw_entry;
};

struct KZSCENE_NODE {
    uint16_t matrix_index;
    uint16_t parent;
    uint32_t words[5];
};
static_assert(sizeof(KZSCENE_NODE) == 24);

// Scene flags of the device data.
constexpr uint32_t KZSCENE_DEVICE_DATA_SHARED = 0x2;
constexpr uint32_t KZSCENE_DEVICE_DATA_OWNED = 0x80;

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

    uint16_t level_count = 0;
    KZSCENE_LEVEL* levels = nullptr;
    uint16_t part_count = 0;
    KZSCENE_PART* parts = nullptr;
    int32_t node_count = 0;
    KZSCENE_NODE* nodes = nullptr;
    int32_t vector_count = 0;
    const float (*vectors)[4] = nullptr;
    int32_t texture_count = 0;
    KZTEXTURE** textures = nullptr;

    int32_t GetPartCount() const { return part_count; }
    // Null outside the table.
    KZSCENE_PART* GetPart(int32_t index) const;
    // Copies 16 bytes; zeros outside the table.
    void GetNodeVector(int32_t index, float out[4]) const;
    // Marks (bit 0x4) the draw entries of the parts that pass both filters in
    // every level, after clearing every mark; null filters pass everything.
    // node_visible: a byte per node (non-zero: visible); mask_words: the words
    // the parts' mask bits are tested in. Answers the parts that passed.
    int32_t SelectParts(const uint8_t* node_visible, const uint32_t* mask_words);
    // One more than the largest matrix index of the nodes; 0 without nodes.
    int32_t GetMatrixSlotCount() const;
    // Releases the textures' device objects and, unless the device data is
    // shared, destroys the buffer of every level that does not share it.
    void ReleaseDeviceData();
};
