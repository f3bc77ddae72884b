#include "kzlibrary/effect/kzeffectshader.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzvertexstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_glsl.h"

namespace rhi = plat::rhi;

namespace {

// Every slot number n written as NAME(n) in the code (spaces allowed).
uint64_t MacroSlots(std::string_view code, std::string_view name, uint32_t limit)
{
    uint64_t slots = 0;
    for (size_t at = code.find(name); at != std::string_view::npos; at = code.find(name, at + 1)) {
        size_t i = at + name.size();
        auto skip_spaces = [&] {
            while (i < code.size() && (code[i] == ' ' || code[i] == '\t')) ++i;
        };
        skip_spaces();
        if (i >= code.size() || code[i] != '(') continue;
        ++i;
        skip_spaces();
        uint32_t value = 0;
        size_t digits = 0;
        while (i < code.size() && std::isdigit(static_cast<unsigned char>(code[i])) && digits < 4) {
            value = value * 10 + uint32_t(code[i++] - '0');
            ++digits;
        }
        skip_spaces();
        if (digits && i < code.size() && code[i] == ')' && value < limit) slots |= uint64_t{1} << value;
    }
    return slots;
}

void ReadSlots(const KZEFFECT_SHADER* shader, KZEFFECT_SHADER_DEVICE* device)
{
    const std::string_view code(static_cast<const char*>(shader->code), size_t(shader->code_size));
    device->constant_slots = uint16_t(MacroSlots(code, "KZ_CBUFFER", rhi::kConstantBufferSlots));
    const uint64_t textures = MacroSlots(code, "KZ_TEXTURE", rhi::kGlslTextureSlotsPerStage);
    device->resource_slots = textures;
    device->sampler_slots = uint16_t(textures);
    if (device->constant_slots & (1u << KZEFFECTSHADER_CONSTANT_SLOT))
        device->flags |= KZEFFECTSHADER_READS_EFFECT_CONSTANTS;
}

void FreeLayouts(KZEFFECT_SHADER_DEVICE* device)
{
    if (device->layouts) KZHeap_Free(device->layouts);
    device->layouts = nullptr;
    device->layout_count = device->layout_capacity = 0;
}

// Objects of an older device went with it: forgotten, never released.
KZEFFECT_SHADER_DEVICE* DeviceSide(KZEFFECT_SHADER* shader)
{
    const unsigned generation = KZGraphics_GetDeviceGeneration();
    if (!shader->device) {
        void* memory = KZ_ALLOCATE_ALIGNED(sizeof(KZEFFECT_SHADER_DEVICE), alignof(KZEFFECT_SHADER_DEVICE));
        if (!memory) return nullptr;
        shader->device = static_cast<KZEFFECT_SHADER_DEVICE*>(std::memset(memory, 0, sizeof(KZEFFECT_SHADER_DEVICE)));
        shader->device->generation = ~generation;
    }
    KZEFFECT_SHADER_DEVICE* device = shader->device;
    if (device->generation != generation) {
        FreeLayouts(device);
        std::memset(static_cast<void*>(device), 0, sizeof *device);
        device->generation = generation;
    }
    return device;
}

// The format of an element from its component count and width: 32-bit
// components are floats, 16-bit ones half floats, 8-bit ones unsigned
// normalised; 0 for a shape the device has no format for.
uint32_t ElementFormat(const uint8_t* element)
{
    const uint32_t components = element[KZVERTEXELEMENT_FORMAT_OFFSET];
    const uint32_t bits = element[KZVERTEXELEMENT_FORMAT_OFFSET + 1];
    static const uint32_t kFloat32[5] = {0, 41, 16, 6, 2};
    static const uint32_t kFloat16[5] = {0, 54, 34, 0, 10};
    static const uint32_t kUnorm8[5] = {0, 61, 49, 0, 28};
    if (components < 1 || components > 4) return 0;
    switch (bits) {
        case 32: return kFloat32[components];
        case 16: return kFloat16[components];
        case 8: return kUnorm8[components];
        default: return 0;
    }
}

string_crc Crc(std::string_view text) { return KZString_CrcNarrow(std::string(text).c_str(), int(text.size())); }

// The shader input an element feeds: its name hash is the hash of the input
// ("TEXCOORD1"), or of the input's stem when the input's index is 0.
bool FindInput(const std::vector<std::string>& inputs, string_crc name, std::string_view* stem, uint32_t* index)
{
    for (const std::string& input : inputs) {
        size_t digits = input.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(input[digits - 1]))) --digits;
        const std::string_view whole(input);
        const std::string_view input_stem = whole.substr(0, digits);
        const uint32_t input_index = digits < input.size() ? uint32_t(std::stoul(input.substr(digits, 8))) : 0;
        if (Crc(whole) == name || (input_index == 0 && Crc(input_stem) == name)) {
            *stem = input_stem;
            *index = input_index;
            return true;
        }
    }
    return false;
}

uint32_t MakeInputLayout(rhi::Device& device, const KZEFFECT_SHADER* shader, const KZVERTEXDECLARATION* declaration)
{
    rhi::GlslShader glsl;
    if (!rhi::ParseGlslShaderCode(shader->code, size_t(shader->code_size), &glsl) || glsl.stage != rhi::kStageVertex)
        return 0;
    std::vector<rhi::InputElementDesc> elements;
    std::vector<std::string> names;  // the semantic texts the descriptions point at
    names.reserve(declaration->element_count);
    for (uint32_t i = 0; i < declaration->element_count && declaration->elements; ++i) {
        const uint8_t* element = declaration->elements + i * KZVERTEXELEMENT_SIZE;
        uint32_t flags;
        std::memcpy(&flags, element + 8, sizeof flags);
        const uint32_t stream = KZVertexElement_GetStream(element);
        if ((flags & KZVERTEXELEMENT_KIND_MASK) != 1 || (flags & KZVERTEXELEMENT_FLAG_CONSTANT) ||
            stream >= rhi::kVertexBufferSlots)
            continue;
        string_crc name;
        std::memcpy(&name, element, sizeof name);
        std::string_view stem;
        uint32_t index = 0;
        const uint32_t format = ElementFormat(element);
        // Elements the shader does not read are left out.
        if (!format || !FindInput(glsl.inputs, name, &stem, &index)) continue;
        names.emplace_back(stem);
        rhi::InputElementDesc desc;
        desc.semantic_index = index;
        desc.format = format;
        desc.input_slot = stream;
        desc.aligned_byte_offset = KZVertexElement_GetOffset(element);
        elements.push_back(desc);
    }
    for (size_t i = 0; i < elements.size(); ++i) elements[i].semantic_name = names[i].c_str();
    rhi::InputLayout layout = rhi::InputLayout::kNull;
    device.CreateInputLayout(elements.data(), uint32_t(elements.size()), shader->code, size_t(shader->code_size),
                             &layout);
    return rhi::HandleValue(layout);
}

bool AddLayout(KZEFFECT_SHADER_DEVICE* device, const KZEFFECTSHADER_LAYOUT& entry)
{
    if (device->layout_count == device->layout_capacity) {
        const uint32_t capacity = device->layout_capacity ? device->layout_capacity * 2 : 4;
        auto* grown = static_cast<KZEFFECTSHADER_LAYOUT*>(KZ_ALLOCATE(sizeof(KZEFFECTSHADER_LAYOUT) * capacity));
        if (!grown) return false;
        if (device->layouts) {
            std::memcpy(grown, device->layouts, sizeof(KZEFFECTSHADER_LAYOUT) * device->layout_count);
            KZHeap_Free(device->layouts);
        }
        device->layouts = grown;
        device->layout_capacity = capacity;
    }
    device->layouts[device->layout_count++] = entry;
    return true;
}

}  // namespace

uint32_t KZEffectShader_Create(KZEFFECT_SHADER* shader, uint32_t stage)
{
    rhi::Device* device = KZGraphics_GetDevice();
    if (!shader || !shader->code || !shader->code_size || stage >= rhi::kStageCount || !device) return 0;
    KZEFFECT_SHADER_DEVICE* side = DeviceSide(shader);
    if (!side) return 0;
    if (side->shader || side->failed) return side->shader;
    ReadSlots(shader, side);
    rhi::Shader made = rhi::Shader::kNull;
    if (device->CreateShader(static_cast<rhi::Stage>(stage), shader->code, size_t(shader->code_size), &made) !=
        rhi::Status::kOk)
        made = rhi::Shader::kNull;
    side->shader = rhi::HandleValue(made);
    side->failed = side->shader == 0;
    return side->shader;
}

const KZEFFECT_SHADER_DEVICE* KZEffectShader_GetDevice(const KZEFFECT_SHADER* shader)
{
    return shader && shader->device && shader->device->generation == KZGraphics_GetDeviceGeneration()
               ? shader->device
               : nullptr;
}

uint32_t KZEffectShader_GetInputLayout(KZEFFECT_SHADER* vertex_shader, const KZVERTEXDECLARATION* declaration)
{
    rhi::Device* device = KZGraphics_GetDevice();
    if (!vertex_shader || !declaration || !device || !vertex_shader->code) return 0;
    KZEFFECT_SHADER_DEVICE* side = DeviceSide(vertex_shader);
    if (!side) return 0;
    const uint32_t hash = declaration->hash ? declaration->hash : KZVertexDeclaration_Hash(declaration);
    for (uint32_t i = 0; i < side->layout_count; ++i)
        if (side->layouts[i].declaration_hash == hash && side->layouts[i].element_count == declaration->element_count)
            return side->layouts[i].layout;
    const KZEFFECTSHADER_LAYOUT entry{hash, declaration->element_count,
                                      MakeInputLayout(*device, vertex_shader, declaration)};
    if (!AddLayout(side, entry) && entry.layout) {
        // Not kept, so not leaked: the caller draws without a layout.
        device->Release(entry.layout);
        return 0;
    }
    return entry.layout;
}

void KZEffectShader_Release(KZEFFECT_SHADER* shader)
{
    if (!shader || !shader->device) return;
    KZEFFECT_SHADER_DEVICE* side = shader->device;
    rhi::Device* device = KZGraphics_GetDevice();
    if (device && side->generation == KZGraphics_GetDeviceGeneration()) {
        if (side->shader) device->Release(side->shader);
        for (uint32_t i = 0; i < side->layout_count; ++i)
            if (side->layouts[i].layout) device->Release(side->layouts[i].layout);
    }
    FreeLayouts(side);
    KZHeap_Free(side);
    shader->device = nullptr;
}

void KZEffect_GetConstantLayout(const KZEFFECT* effect, uint32_t* offset, uint32_t* size)
{
    *offset = effect ? effect->parameter_area_offset : 0;
    *size = 0;
    if (!effect) return;
    uint64_t end = *offset;
    for (int32_t p = 0; p < effect->parameter_count; ++p) {
        const KZEFFECT_PARAMETER& parameter = effect->parameters[p];
        end = std::max<uint64_t>(end, uint64_t{parameter.offset} +
                                          uint64_t(std::max(parameter.array_count, 0)) * parameter.array_stride);
    }
    // The area never reaches past the block.
    end = std::min<uint64_t>(end, effect->block_size);
    *size = end > *offset ? uint32_t(end - *offset) : 0;
}
