// A scene resource: the parts built from its description (fonts, placed
// texts, lights, cameras, markers, placed objects) and its attribute table.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"

struct KZFONT;
struct KZMODEL;
struct KZSCENE_MATERIAL;
class KZEFFECT;
class KZHEAPINTERFACE;
class KZSCENE_RESOURCE;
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

constexpr uint32_t KZSCENE_OBJECT_BILLBOARD = 0x20;
constexpr uint32_t KZSCENE_OBJECT_HAS_MODEL = 0x40;

struct KZSCENE_PLACED_OBJECT : KZSCENE_OBJECT {
    uint32_t flags;  // KZSCENE_OBJECT_*
    // The scene's material table, which the object's draws pick from.
    KZSCENE_MATERIAL* materials;
    int32_t material_count;
    // Bound to a model ("Target"): the model, its pose (one 4 x 4 matrix a
    // bone), one float a blend weight and one visibility bit a mesh.
    KZMODEL* model;
    float (*bone_matrices)[16];
    float* blend_weights;
    uint32_t* mesh_bits;
};

// One texture slot of a material or model.
struct KZSCENE_TEXTURE_BINDING {
    string_crc name_hash;  // the whole slot name
    string_crc base_hash;  // the name without its trailing digits
    uint32_t flags;        // KZSCENE_TEXTURE_BINDING_*; bits 7 and up: the slot's own value
    uint8_t value;
    uint8_t number;  // the name's trailing number
    uint8_t kind;
    float offset[4];
    float scale[4];
    float reciprocal_scale[4];  // 0 for a scale of 0
};
constexpr uint32_t KZSCENE_TEXTURE_BINDING_PRESENT = 0x1;
constexpr uint32_t KZSCENE_TEXTURE_BINDING_TRANSFORMED = 0x8;
constexpr int KZSCENE_TEXTURE_BINDING_VALUE_SHIFT = 7;

struct KZSCENE_TEXTURE_BINDINGS {
    int32_t count;
    KZSCENE_TEXTURE_BINDING* entries;  // sorted by name hash
};

// An animation record: its data (copied from the resource the description
// names), the two names it drives and its packed control word.
struct KZSCENE_ANIMATION {
    // Self-relative: the data lie this many bytes from this field (0: none).
    int64_t data_offset;
    uint64_t data_size;
    string_crc target;
    string_crc channel;
    // Bits 0-11 mask, 12-23 constant, 24-26 kind, 27-31 mode.
    uint32_t word;
    uint32_t prepared;

    const void* Data() const {
        return data_offset ? reinterpret_cast<const char*>(&data_offset) + data_offset : nullptr;
    }
};
constexpr uint32_t KZSCENE_ANIMATION_DEFAULT_MODE = 15;

// Where the scene's animation stands: its current time and how often it was
// set (the evaluation itself arrives with the animation system).
struct KZSCENE_ANIMATION_STATE {
    float time;
    int32_t set_count;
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
    int32_t effect_count = 0;
    KZEFFECT* effects = nullptr;  // a counted array
    int32_t material_count = 0;
    KZSCENE_MATERIAL* materials = nullptr;
    int32_t model_count = 0;
    KZMODEL* models = nullptr;  // a counted array
    int32_t animation_count = 0;
    KZSCENE_ANIMATION* animations = nullptr;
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
    // The scene data block: a copy of the resource the description names.
    void* data_block = nullptr;
    uint64_t data_block_size = 0;
    KZSCENE_ATTRIBUTES* attributes = nullptr;
    float start_time = 0;
    float end_time = 0;
    float current_time = 0;
    KZSCENE_ANIMATION_STATE animation{};
    // Steps of the finish, set as they run.
    uint8_t set_up = 0;
    uint8_t data_block_set_up = 0;
    // Files the scene's effects keep pointers into (shader code), copied out
    // of the resource so they outlive it: a chain of blocks.
    void* kept_files = nullptr;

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

    // The scene resource factory's create: the scene built from the
    // binary's description (records from dram), or null when the build fails.
    static KZSCENE* CreateFromBinary(KZSCENE_RESOURCE* binary, KZHEAPINTERFACE* dram, KZHEAPINTERFACE* vram,
                                     string_crc file_hash, int32_t line);
    // Releases what CreateFromBinary built, and the scene itself.
    static void Destroy(KZSCENE* scene);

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

// The set-up steps a scene build ends with. The scene, data-block and
// animation systems arrive later; until then these mark the steps as done.
void KZScene_Setup(KZSCENE* scene);
// The data block's flags byte is its first; bit 2 asks for no set-up.
constexpr uint8_t KZSCENE_DATA_BLOCK_NO_SETUP = 0x4;
void KZSceneDataBlock_Prepare(KZSCENE* scene);
void KZSceneDataBlock_Setup(KZSCENE* scene);
void KZSceneAnimation_Prepare(KZSCENE_ANIMATION* animation);
// Sets the time; flags bit 0 evaluates only when the time changed.
void KZSceneAnimation_SetTime(KZSCENE_ANIMATION_STATE* animation, float time, uint32_t flags);
