// Hand-made effects for tests and benchmarks of the executor: a vertex-colour
// and a textured pass in GLSL 4.50, applied by a Call command in a list
// (the engine itself draws through effect bindings). Every device receives
// the same code blocks; the recording device keeps them without looking
// inside. The device objects are made on first use, on the render thread.
#pragma once

#include <cstdint>

namespace plat::rhi {
struct InputElementDesc;
}

enum KZBUILTIN_EFFECT : uint32_t
{
    // Vertices of the coloured-textured declaration ("POSITION" three floats,
    // "COLOR" four bytes, "TEXCOORD" two floats; stride 24) placed by the 3x4
    // matrix at constant slot 13; each pixel takes the vertex colour.
    KZBUILTIN_EFFECT_VERTEX_COLOUR = 0,
    // The same vertices; each pixel takes the vertex colour times the texture
    // at pixel resource slot 0, read through the sampler at pixel slot 0.
    KZBUILTIN_EFFECT_TEXTURED = 1,
    KZBUILTIN_EFFECT_COUNT
};

// The shader code of an effect's stage (vertex 0, pixel 4), or null.
const char* KZBuiltinEffect_GetShaderCode(uint32_t effect, uint32_t stage, uint32_t* size);

// Render thread: the effect's shaders, input layout and the slots it reads go
// into the device-state cache, so the next draw uses them; false when there
// is no device or it refused the effect's objects (nothing is changed then).
bool KZBuiltinEffect_Apply(uint32_t effect);
// The same as the function of a Call command; the argument is the effect number.
void KZBuiltinEffect_ApplyCall(void* effect);
