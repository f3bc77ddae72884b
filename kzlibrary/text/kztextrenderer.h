// What text drawing asks of the graphics side: material parameters and
// states, the text bindings of the current display list, glyph draws and
// icon quads. Text code measures and lays out on its own and hands every
// drawing step to the renderer installed here, so that layout is tested
// without a device and the display-list layer plugs in behind one seam.
#pragma once

#include <cstdint>

class KZTEXTURE;
struct KZFONT_GLYPH_SET;

// Material parameters (name hashes) and render states the text code sets.
namespace KZTEXT_MATERIAL {
constexpr uint32_t MaterialPair = 0x4DE430A9u;
constexpr uint32_t MaterialVector = 0xAC4725D5u;
constexpr uint32_t StyleMetrics = 0x3D75DE3Du;
constexpr uint32_t Softness = 0x55113F7Bu;
constexpr uint32_t Colour = 0x611CEFEDu;
constexpr uint32_t IconTexture = 0x4DDB34EEu;
constexpr uint32_t IconTechnique = 0x26296DD2u;
constexpr uint32_t StateDepthFunction = 92;
constexpr uint32_t StateStencilEnable = 93;
constexpr uint32_t StateStencilReadMask = 95;
constexpr uint32_t StateStencilWriteMask = 96;
constexpr uint32_t StateStencilReference = 97;
constexpr uint32_t StateStencilPass = 100;
constexpr uint32_t StateStencilFunction = 101;
}  // namespace KZTEXT_MATERIAL

// One vertex of an icon quad.
struct KZTEXT_ICON_VERTEX {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

class KZTEXT_RENDERER {
public:
    virtual ~KZTEXT_RENDERER() = default;

    // The flags of the current render target's texture; false when the
    // current list has no known target.
    virtual bool GetTargetFlags(uint32_t* flags) = 0;
    // Width and height of a texture in texels; false when unknown.
    virtual bool GetTextureSize(KZTEXTURE* texture, float* width, float* height) = 0;

    virtual void SetMaterialState(void* material, uint32_t state, uint32_t value) = 0;
    virtual void SetMaterialFloats(void* material, uint32_t parameter, const float* values, int count) = 0;
    virtual void SetMaterialColour(void* material, uint32_t parameter, const uint8_t colour[4]) = 0;
    virtual void SetMaterialTexture(void* material, uint32_t parameter, KZTEXTURE* texture) = 0;
    virtual void SetMaterialTechnique(void* material, uint32_t technique) = 0;
    // The text-effect set-up (four values and the text's 4 x 4 transform), or
    // the default set-up when values is null.
    virtual void SetupTextEffect(void* material, const float* values, const float transform[16]) = 0;

    // Binds the material, the glyph set and the matrix block of text drawing.
    virtual void BindText(void* material, const KZFONT_GLYPH_SET* glyph_set) = 0;
    // Texture and sampler of stage 0.
    virtual void BindTexture(KZTEXTURE* texture) = 0;
    // Writes the glyph matrix (three axes, then the translation) and one draw
    // command of the glyph set's vertices.
    virtual void DrawGlyph(const float matrix[12], uint8_t topology, uint32_t vertex_count, uint32_t first_vertex) = 0;
    virtual void ClearTextBindings() = 0;

    // One immediate quad of four vertices with the built-in icon material,
    // placed by the 4 x 4 transform.
    virtual void DrawIconQuad(void* material, const float transform[16], const KZTEXT_ICON_VERTEX vertices[4]) = 0;
    // The built-in icon material.
    virtual void* GetIconMaterial() = 0;
};

// The renderer text drawing goes to; null draws nothing (measuring still works).
void KZText_SetRenderer(KZTEXT_RENDERER* renderer);
KZTEXT_RENDERER* KZText_GetRenderer();
