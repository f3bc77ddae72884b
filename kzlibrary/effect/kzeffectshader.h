// The device side of an effect's shader records: the device shader of a pass
// stage and the input layouts of a vertex shader, made on first use on the
// render thread and kept for the device they were made on.
//
// Shader code is the device's own form (for the OpenGL device, GLSL with its
// "//kzglsl" header). The slots a stage reads are taken from the code's
// binding macros: KZ_CBUFFER(n) marks constant slot n, KZ_TEXTURE(n) marks
// shader-resource slot n and sampler slot n. A stage that declares constant
// slot 12 reads the effect binding's own constants.
#pragma once

#include <cstdint>

class KZEFFECT;
struct KZEFFECT_SHADER;
struct KZVERTEXDECLARATION;

constexpr uint32_t KZEFFECTSHADER_CONSTANT_SLOT = 12;
constexpr uint16_t KZEFFECTSHADER_READS_EFFECT_CONSTANTS = 0x1000;

struct KZEFFECTSHADER_LAYOUT
{
    uint32_t declaration_hash;
    uint32_t element_count;
    uint32_t layout;  // 0 when the device refused it (not asked again)
};

struct KZEFFECT_SHADER_DEVICE
{
    unsigned generation;      // the device generation the objects belong to
    uint32_t shader;          // 0 when there is none or it was refused
    uint8_t failed;           // refused: not asked again on this device
    uint16_t flags;           // KZEFFECTSHADER_READS_EFFECT_CONSTANTS
    uint16_t constant_slots;  // slots the code binds
    uint16_t sampler_slots;
    uint64_t resource_slots;
    KZEFFECTSHADER_LAYOUT* layouts;
    uint32_t layout_count;
    uint32_t layout_capacity;
};

// The device shader of a stage's record (stage numbered vertex 0 .. compute
// 5), made on first use; 0 without code, without a device or when the device
// refuses the code.
uint32_t KZEffectShader_Create(KZEFFECT_SHADER* shader, uint32_t stage);
// The device side of a record after KZEffectShader_Create; null before.
const KZEFFECT_SHADER_DEVICE* KZEffectShader_GetDevice(const KZEFFECT_SHADER* shader);
// The input layout that feeds the vertex shader from the declaration's
// elements, one per declaration; 0 without a declaration, when the code
// names no inputs, or when the device refuses it.
uint32_t KZEffectShader_GetInputLayout(KZEFFECT_SHADER* vertex_shader, const KZVERTEXDECLARATION* declaration);
// Releases the record's device objects (on the device that made them) and
// its device side.
void KZEffectShader_Release(KZEFFECT_SHADER* shader);

// Where the effect's constants lie in a binding's data block (the parameter
// area) and their size; 0 for an effect without parameters.
void KZEffect_GetConstantLayout(const KZEFFECT* effect, uint32_t* offset, uint32_t* size);
