#include "kzlibrary/graphics/kzbuiltineffect.h"

#include <cstring>
#include <string>

#include "kzlibrary/graphics/kzdevicestate.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylistexec.h"
#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "platform/rhi/plat_rhi.h"

namespace rhi = plat::rhi;

namespace {

// Each code block is the device's GLSL form: a header line naming the stage
// (and, for vertex shaders, the inputs in location order), then the source.
constexpr char kVertexColourVertexShader[] = R"(//kzglsl vertex POSITION0 COLOR0 TEXCOORD0
#version 450
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 uv;
layout(std140, binding = KZ_CBUFFER(13)) uniform Matrices { vec4 world_rows[3]; };
layout(location = 0) out vec4 v_colour;
layout(location = 1) out vec2 v_uv;
out gl_PerVertex { vec4 gl_Position; };
void main() {
    vec4 p = vec4(position, 1.0);
    gl_Position = vec4(dot(world_rows[0], p), dot(world_rows[1], p), dot(world_rows[2], p), 1.0);
    v_colour = colour;
    v_uv = uv;
}
)";

constexpr char kVertexColourPixelShader[] = R"(//kzglsl pixel
#version 450
layout(location = 0) in vec4 v_colour;
layout(location = 1) in vec2 v_uv;
layout(location = 0) out vec4 target;
void main() { target = v_colour; }
)";

constexpr char kTexturedPixelShader[] = R"(//kzglsl pixel
#version 450
layout(binding = KZ_TEXTURE(0)) uniform sampler2D source;
layout(location = 0) in vec4 v_colour;
layout(location = 1) in vec2 v_uv;
layout(location = 0) out vec4 target;
void main() { target = v_colour * texture(source, v_uv); }
)";

const rhi::InputElementDesc kColouredTexturedElements[] = {
    {"POSITION", 0, 6, 0, 0, 0, 0},   // three floats
    {"COLOR", 0, 28, 0, 12, 0, 0},    // four bytes, red first
    {"TEXCOORD", 0, 16, 0, 16, 0, 0}, // two floats
};

struct EffectSource {
    const char* vertex;
    const char* pixel;
    const rhi::InputElementDesc* elements;
    uint32_t element_count;
    uint16_t vertex_constant_slots;
    uint16_t pixel_sampler_slots;
    uint64_t pixel_resource_slots;
};
const EffectSource kEffects[KZBUILTIN_EFFECT_COUNT] = {
    {kVertexColourVertexShader, kVertexColourPixelShader, kColouredTexturedElements, 3,
     uint16_t(1u << KZDEVICESTATE_MATRIX_SLOT), 0, 0},
    {kVertexColourVertexShader, kTexturedPixelShader, kColouredTexturedElements, 3,
     uint16_t(1u << KZDEVICESTATE_MATRIX_SLOT), 1, 1},
};

// The device objects of one effect, for the device of one generation.
struct EffectObjects {
    unsigned generation = ~0u;
    bool failed = false;
    uint32_t vertex_shader = 0;
    uint32_t pixel_shader = 0;
    uint32_t layout = 0;
};
EffectObjects g_objects[KZBUILTIN_EFFECT_COUNT];

bool MakeObjects(rhi::Device& device, const EffectSource& source, EffectObjects* objects) {
    rhi::Shader vertex = rhi::Shader::kNull, pixel = rhi::Shader::kNull;
    rhi::InputLayout layout = rhi::InputLayout::kNull;
    const size_t vertex_size = std::strlen(source.vertex);
    const bool made =
        device.CreateShader(rhi::kStageVertex, source.vertex, vertex_size, &vertex) == rhi::Status::kOk &&
        device.CreateShader(rhi::kStagePixel, source.pixel, std::strlen(source.pixel), &pixel) == rhi::Status::kOk &&
        device.CreateInputLayout(source.elements, source.element_count, source.vertex, vertex_size, &layout) ==
            rhi::Status::kOk;
    if (!made) {
        if (vertex != rhi::Shader::kNull) device.Release(vertex);
        if (pixel != rhi::Shader::kNull) device.Release(pixel);
        return false;
    }
    objects->vertex_shader = rhi::HandleValue(vertex);
    objects->pixel_shader = rhi::HandleValue(pixel);
    objects->layout = rhi::HandleValue(layout);
    return true;
}

}  // namespace

const char* KZBuiltinEffect_GetShaderCode(uint32_t effect, uint32_t stage, uint32_t* size)
{
    const char* code = nullptr;
    if (effect < KZBUILTIN_EFFECT_COUNT && stage == rhi::kStageVertex) code = kEffects[effect].vertex;
    if (effect < KZBUILTIN_EFFECT_COUNT && stage == rhi::kStagePixel) code = kEffects[effect].pixel;
    if (size) *size = code ? uint32_t(std::strlen(code)) : 0;
    return code;
}

bool KZBuiltinEffect_Apply(uint32_t effect)
{
    rhi::Device* device = KZGraphics_GetDevice();
    if (!device || effect >= KZBUILTIN_EFFECT_COUNT) return false;
    EffectObjects& objects = g_objects[effect];
    const unsigned generation = KZGraphics_GetDeviceGeneration();
    if (objects.generation != generation) {
        // Objects of an older device went with it.
        objects = EffectObjects{};
        objects.generation = generation;
        // A refused effect is not asked for again on this device.
        objects.failed = !MakeObjects(*device, kEffects[effect], &objects);
    }
    if (objects.failed) return false;
    KZDISPLAYLIST_PASS pass{};
    pass.shaders[rhi::kStageVertex] = objects.vertex_shader;
    pass.shaders[rhi::kStagePixel] = objects.pixel_shader;
    pass.input_layout = objects.layout;
    pass.pixel_output_count = 1;
    pass.slots.constant_buffers[rhi::kStageVertex] = kEffects[effect].vertex_constant_slots;
    pass.slots.samplers[rhi::kStagePixel] = kEffects[effect].pixel_sampler_slots;
    pass.slots.shader_resources[rhi::kStagePixel] = kEffects[effect].pixel_resource_slots;
    pass.slots.stages = uint8_t(1u << rhi::kStageVertex | 1u << rhi::kStagePixel);
    KZDisplayList_ApplyPass(&pass);
    return true;
}

void KZBuiltinEffect_ApplyCall(void* effect)
{
    KZBuiltinEffect_Apply(uint32_t(reinterpret_cast<uintptr_t>(effect)));
}
