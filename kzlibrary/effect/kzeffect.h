// Effects: a shader program with its texture slots, parameters, techniques
// and passes, built from a JSON description, and the bindings that give an
// effect its values (materials).
//
// A binding owns one parameter block laid out by the effect: the owner
// pointer, an enable word per technique, a pass area per pass, a sampler slot
// per texture slot, the parameter area and a link per ordinary parameter.
#pragma once

#include <cstddef>

#include "kzlibrary/core/kzbaseclass.h"

class KZHEAPINTERFACE;
struct JSON_VALUE_NODE;
struct KZEFFECT_SHADER_DEVICE;

constexpr int KZEFFECT_STAGE_COUNT = 6;           // VS, HS, DS, GS, PS, CS
constexpr int KZEFFECT_SAMPLER_STATE_COUNT = 16;
constexpr int KZEFFECT_RENDER_STATE_COUNT = 107;
constexpr uint8_t KZEFFECT_GEOMETRY_UNSET = 65;
constexpr string_crc KZEFFECT_EXPRESSION_USAGE = 0xAE56FF95u;
constexpr uint32_t KZEFFECT_PARAMETER_EXPRESSION_DRIVEN = 0x80;

// Where an effect finds the files its description names (compiled shaders,
// expression programs): the archive it came in.
class KZEFFECT_FILES {
public:
    virtual ~KZEFFECT_FILES() = default;
    // The file's bytes and size, or null when the archive has no such file.
    virtual const void* GetFile(const char* name, uint64_t* size) = 0;
};

struct KZEFFECT_TEXTURE_SLOT {
    string_crc name_hash;
    string_crc texture_hash;
    string_crc result_type_hash;
    // Bit 0 and bit 6: flags; bits 1-5 dimension; bits 7-15 sample count.
    uint32_t packed;
    uint16_t state_mask;
    uint16_t automatic_mask;
    // Offset of the slot's sampler slot in the parameter block.
    uint32_t block_offset;
    // The next sampler naming the same texture (a ring; itself when alone).
    KZEFFECT_TEXTURE_SLOT* ring_next;
};

struct KZEFFECT_PARAMETER {
    string_crc name_hash;
    string_crc type_hash;
    string_crc base_type_hash;
    string_crc usage_hash;
    uint32_t usage_index;
    uint32_t element_size;  // 0: unknown type
    uint8_t rows;           // N
    uint8_t columns;        // M
    uint8_t log2_element_size;
    uint8_t row_major;
    int32_t step_rate;
    uint32_t flags;
    int32_t array_count;
    // In the parameter block once the block is laid out.
    uint32_t offset;
    uint32_t array_stride;
    // Offset of the parameter's link; 0 for expression parameters.
    uint32_t binding_offset;
    // What a named reference of the parameter resolves to (a class id) and
    // the reference used when its link names none.
    string_crc resolver_type_hash;
    string_crc default_reference_hash;
    // Set on expression parameters: the program that computes it.
    void* program;
};

struct KZEFFECT_BINDING_ENTRY {
    uint16_t kind;
    uint16_t shader_register;
    // The texture slot while loading, then the offset of its sampler block.
    uint32_t slot;
};

struct KZEFFECT_SHADER {
    string_crc binary_hash;
    const void* code;
    uint64_t code_size;
    uint8_t shader_model;  // major in bits 4-7, minor in bits 0-3
    uint32_t list_masks[4];  // "Sampler", "Texture", "Cbuffer", "Uav"
    int32_t input_count;
    int32_t output_count;
    int32_t skinning_weight_count;
    uint32_t render_target_mask;
    // The device shader and input layouts, made on the render thread on first
    // use (kzeffectshader.h); null until then.
    KZEFFECT_SHADER_DEVICE* device;
};

struct KZEFFECT_PASS {
    string_crc name_hash;
    uint8_t stage_mask;
    uint8_t geometry_type;
    uint16_t binding_count;
    KZEFFECT_SHADER stages[KZEFFECT_STAGE_COUNT];
    KZEFFECT_BINDING_ENTRY* bindings;
    // Hashes while loading, then block offsets of those parameters (0: none).
    uint32_t instance_parameters[2];
    uint32_t state_offset;
};

// One element of the vertex input an effect expects.
struct KZEFFECT_VERTEX_ELEMENT {
    string_crc name_hash;
    uint32_t format;  // DXGI number
    uint32_t offset;
    uint32_t flags;
    float scale[4];
};

struct KZEFFECT_TECHNIQUE {
    string_crc name_hash;
    int32_t pass_count;
    KZEFFECT_PASS* passes;
    // Offset of the technique's enable word in the parameter block.
    uint32_t enable_offset;
};

// Pieces of the parameter block (a binding's data block). The render thread
// reads them from the block a draw command carries, so their layout is fixed.
class KZTEXTURE;
struct KZEFFECT_BINDING;
struct KZVERTEXDECLARATION;

// One sampler's slot: its place in the bound texture's list of user slots (or
// in the list of slots waiting for the device), the sampler it serves, the
// texture and the sampler states the draw uses.
struct KZEFFECT_SAMPLER_SLOT {
    KZEFFECT_SAMPLER_SLOT* next;
    KZEFFECT_SAMPLER_SLOT* previous;
    const KZEFFECT_TEXTURE_SLOT* sampler;
    string_crc texture_hash;  // kept when the slot is initialised again
    KZTEXTURE* texture;
    uint32_t states[KZEFFECT_SAMPLER_STATE_COUNT];
};

// Device state objects made from a pass's render states (raw handles, 0 =
// not made yet); dropped whenever a render state of the pass changes.
enum : uint32_t {
    KZEFFECT_DEVICE_STATE_BLEND = 0,
    KZEFFECT_DEVICE_STATE_DEPTH_STENCIL = 1,
    KZEFFECT_DEVICE_STATE_RASTERIZER = 2,
    KZEFFECT_DEVICE_STATE_SPARE = 3,
    KZEFFECT_DEVICE_STATE_COUNT = 4,
};

// One pass's area: its switches, its link in the binding's active-pass list
// and its render states by id. Areas lie in pass order, one after another, so
// that an area's position names its pass.
struct alignas(16) KZEFFECT_PASS_DATA {
    int32_t pass_mask;
    int32_t technique_enable;  // copy of the technique's enable word
    KZEFFECT_PASS_DATA* next;
    uint32_t states[KZEFFECT_RENDER_STATE_COUNT];
    uint32_t device_states[KZEFFECT_DEVICE_STATE_COUNT];
};
static_assert(sizeof(KZEFFECT_PASS_DATA) % 16 == 0);

// Where an ordinary parameter may take its value from: a shared list (next,
// previous non-null; source is then the owning binding), an external source,
// or named references resolved later.
struct KZEFFECT_PARAMETER_LINK {
    KZEFFECT_PARAMETER_LINK* next;
    KZEFFECT_PARAMETER_LINK* previous;
    const KZEFFECT_PARAMETER* parameter;
    string_crc references[2];
    void* source;
};

// The effect-pass display-list command (opcode 25, 48 bytes). Commands lie
// on 4-byte boundaries only: read and write the fields at these offsets with
// the display list's byte accessors, never through a pointer to the struct.
struct KZEFFECT_PASS_COMMAND {
    uint16_t size;
    uint8_t opcode;
    uint8_t unused[5];
    KZEFFECT_BINDING* binding;
    const KZEFFECT_PASS* pass;
    const unsigned char* data;  // the block the draw reads (snapshot or the binding's own)
    KZVERTEXDECLARATION* declaration;
    uint32_t uploaded;  // 1 when the data are new this frame
    uint32_t unused_tail;
};
static_assert(sizeof(KZEFFECT_PASS_COMMAND) == 48 && offsetof(KZEFFECT_PASS_COMMAND, binding) == 8 &&
              offsetof(KZEFFECT_PASS_COMMAND, pass) == 16 && offsetof(KZEFFECT_PASS_COMMAND, data) == 24 &&
              offsetof(KZEFFECT_PASS_COMMAND, declaration) == 32 && offsetof(KZEFFECT_PASS_COMMAND, uploaded) == 40);
constexpr uint8_t KZEFFECT_PASS_COMMAND_OPCODE = 25;

struct KZEFFECT_DEFAULT_STATES {
    uint32_t sampler[KZEFFECT_SAMPLER_STATE_COUNT];
    uint32_t render[KZEFFECT_RENDER_STATE_COUNT];
};
const KZEFFECT_DEFAULT_STATES& KZEffect_GetDefaultStates();

class KZEFFECT : public KZBASECLASS {
    KZ_CLASS("KZEFFECT", KZBASECLASS)

    KZEFFECT() = default;
    ~KZEFFECT() override { Destroy(); }
    KZEFFECT(const KZEFFECT&) = delete;
    KZEFFECT& operator=(const KZEFFECT&) = delete;

    // 1 when everything was built; 0 when anything failed (what could be
    // read is kept). Null heaps take the global heap.
    int Create(const JSON_VALUE_NODE* node, KZEFFECT_FILES* files, KZHEAPINTERFACE* record_heap,
               KZHEAPINTERFACE* device_heap);
    void Destroy();

    KZEFFECT_PARAMETER* FindParameter(string_crc parameter_hash) const;
    int32_t GetOrdinaryParameterCount() const { return parameter_count - expression_count; }

    string_crc name_hash = 0;
    int32_t slot_count = 0;
    int32_t parameter_count = 0;
    int32_t technique_count = 0;
    int32_t pass_count = 0;
    int32_t expression_count = 0;
    KZEFFECT_TEXTURE_SLOT* slots = nullptr;
    KZEFFECT_PARAMETER* parameters = nullptr;
    KZEFFECT_TECHNIQUE* techniques = nullptr;
    KZEFFECT_PASS* passes = nullptr;
    void* script = nullptr;
    KZEFFECT_VERTEX_ELEMENT* vertex_elements = nullptr;
    int32_t vertex_element_count = 0;
    uint32_t block_size = 0;
    uint32_t technique_words_offset = 0;
    uint32_t pass_data_offset = 0;  // the first pass's area
    uint32_t parameter_area_offset = 0;
    // Stamp of the last frame in which a binding of the effect was committed.
    int32_t last_frame_stamp = 0;
    KZHEAPINTERFACE* heap = nullptr;

private:
    bool LoadExpressions(const JSON_VALUE_NODE* node, KZEFFECT_FILES* files);
    void LayOutBlock();
    void ResolvePassOffsets();
    void LinkTextureRings();
};

KZEFFECT_PARAMETER* KZEffect_FindParameter(string_crc parameter_hash, int32_t count, KZEFFECT_PARAMETER* parameters);

// Reads the members under "VertexFormat" (key: element name; "Format" by
// format name, "Offset", "Scale", "Flags") into the effect's element array.
// 1 when there is no such list or it was read; 0 on an element whose format
// names no format, or without memory.
int KZEffect_BuildVertexInput(KZEFFECT* effect, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap);

// Element (row, column, array element) of a parameter: its byte offset from
// the parameter's start; false outside the parameter.
bool KZEffect_GetElementOffset(const KZEFFECT_PARAMETER* parameter, uint32_t row, uint32_t column,
                               uint32_t array_element, uint32_t* offset);

// Writes one element at its place in a block as the parameter's element type
// (floats as single precision, integers rounded); true when the bytes changed.
bool KZEffect_WriteElement(const KZEFFECT_PARAMETER* parameter, unsigned char* at, double value);
// Reads one element stored as the parameter's element type.
double KZEffect_ReadElement(const KZEFFECT_PARAMETER* parameter, const unsigned char* at);

// Binding flags.
enum : uint8_t {
    KZEFFECT_BINDING_IN_PLACE = 0x01,
    KZEFFECT_BINDING_SCENE_FLAG = 0x04,
    KZEFFECT_BINDING_HAS_EXTERNAL_SOURCES = 0x08,
    KZEFFECT_BINDING_EXPRESSIONS_DIRTY = 0x10,
    KZEFFECT_BINDING_SOURCES_DRIVE_EXPRESSIONS = 0x20,
    KZEFFECT_BINDING_CREATION_FLAG = 0x40,
    KZEFFECT_BINDING_BORROWED_STORAGE = 0x80,
};

// Annotations: a count, then 48-byte entries. Kind 3 entries hold a text
// allocated for the table.
struct KZEFFECT_ANNOTATION {
    union {
        uint8_t bytes[32];
        float floats[8];
        int32_t ints[8];
        char* text;
    } value;
    uint32_t kind;
    string_crc name_hash;
    uint8_t reserved[8];
};
static_assert(sizeof(KZEFFECT_ANNOTATION) == 48);
constexpr uint32_t KZEFFECT_ANNOTATION_TEXT = 3;
struct KZEFFECT_ANNOTATIONS {
    int32_t count;
    int32_t reserved[3];
    KZEFFECT_ANNOTATION entries[1];  // count entries
};

// An effect binding (a material): the effect and this user's data block with
// its values, sampler slots, technique and pass switches and render states,
// and what changed since the binding was last committed to a display list.
struct KZEFFECT_BINDING {
    string_crc id;
    uint32_t reserved_word;
    KZEFFECT_PASS_DATA* active_passes;
    string_crc effect_name;
    uint8_t flags;
    uint8_t low_technique;
    uint8_t high_technique;
    uint8_t samplers_changed;
    uint8_t states_changed;
    uint8_t values_changed;
    int32_t technique_mask;
    int32_t frame_stamp;
    uint32_t snapshot_offset;
    KZEFFECT* effect;
    unsigned char* data;
    void* device_object;
    KZEFFECT_ANNOTATIONS* annotations;
    // Where the data block came from (null: the global heap).
    KZHEAPINTERFACE* heap;
};

// The effects a material may name.
struct KZEFFECT_LIST {
    KZEFFECT** effects;
    int32_t count;
    // The effects' nodes, in the same order (the first may be the material).
    const JSON_VALUE_NODE** nodes;
};

// 1 on success; 0 when the material names no known effect or the block
// cannot be allocated.
int KZEffectBinding_InitFromDescription(KZEFFECT_BINDING* binding, const JSON_VALUE_NODE* material,
                                        KZHEAPINTERFACE* heap, const KZEFFECT_LIST* effects);
void KZEffectBinding_ApplyParameterValues(KZEFFECT_BINDING* binding, const JSON_VALUE_NODE* node);
void KZEffectBinding_ApplySamplerStates(KZEFFECT_BINDING* binding, const JSON_VALUE_NODE* node);
void KZEffectBinding_ApplyTechniqueStates(KZEFFECT_BINDING* binding, const JSON_VALUE_NODE* node);
KZEFFECT_PASS_DATA* KZEffectBinding_GetPassStates(KZEFFECT_BINDING* binding, const KZEFFECT_PASS* pass);
KZEFFECT_SAMPLER_SLOT* KZEffectBinding_GetSamplerBlock(KZEFFECT_BINDING* binding, int32_t slot);
// Runs every expression program of the effect against the binding's block;
// true when a stored value changed.
bool KZEffectBinding_EvaluateExpressions(KZEFFECT_BINDING* binding);
