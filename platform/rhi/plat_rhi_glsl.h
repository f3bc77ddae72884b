// The shader code the OpenGL backend accepts: GLSL 4.50 source text with a
// one-line header in front of it.
//
//     //kzglsl <stage> [<input> ...]
//     #version 450
//     ...
//
// <stage> is one of vertex, hull, domain, geometry, pixel, compute; a vertex
// shader lists its inputs as semantic name and index ("POSITION0",
// "TEXCOORD1"), the first at attribute location 0, the next at 1 and so on, so
// an input layout can be matched to the shader without compiling it. The
// header is a GLSL comment: the whole text compiles as it is.
//
// Bindings: the backend defines, right after the #version line,
//     KZ_CBUFFER(slot)  the uniform-block binding of the stage's constant slot
//     KZ_TEXTURE(slot)  the texture unit of the stage's shader-resource slot
//                       (and of the sampler slot with the same number)
//     KZ_IMAGE(slot)    the image unit of the stage's unordered slot (texture
//                       and typed-buffer views)
//     KZ_STORAGE(slot)  the storage-block binding of the unordered slot (raw
//                       and structured buffer views)
//     KZ_COUNTER(slot)  the atomic-counter binding of the unordered slot's
//                       counter (append and counter views), at offset 0
//     KZ_BUFFER(slot)   the storage-block binding of the stage's
//                       shader-resource slot for raw and structured buffers
//                       (slots 0-7 only: storage bindings are few)
// so shaders write layout(std140, binding = KZ_CBUFFER(0)) uniform ... and
// layout(binding = KZ_TEXTURE(0)) uniform sampler2D ...; each stage gets its
// own range of constant and texture bindings, as each stage has its own slots
// on the device. Unordered slots are the compute stage's own or the ones the
// draw stages share (set with the render targets), so compute takes one range
// and every other stage the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rhi/plat_rhi.h"

namespace plat::rhi {

// Binding ranges per stage.
constexpr uint32_t kGlslConstantSlotsPerStage = kConstantBufferSlots;
constexpr uint32_t kGlslTextureSlotsPerStage = 16;
constexpr uint32_t kGlslComputeUnorderedBase = kUnorderedAccessSlots;  // draw stages from 0
constexpr uint32_t kGlslReadBlockBase = 2 * kUnorderedAccessSlots;     // after both unordered ranges
constexpr uint32_t kGlslReadBlockSlotsPerStage = 8;

struct GlslShader {
    Stage stage = kStageVertex;
    std::vector<std::string> inputs;  // vertex inputs in location order
    std::string_view source;          // the whole text, header included
};

// Header and source as one code block for CreateShader.
std::string MakeGlslShaderCode(Stage stage, std::string_view source, const std::vector<std::string>& inputs = {});

// Reads a code block; false (with nothing read) when it does not start with a
// valid header or is not text.
bool ParseGlslShaderCode(const void* code, size_t size, GlslShader* out);

// The text to compile: the source with the binding macros of the stage put
// after its #version line; empty when there is no #version line.
std::string GlslSourceWithBindings(const GlslShader& shader);

}  // namespace plat::rhi
