//kzglsl pixel
#version 450
// The picture times its vertex colour and the material's "Diffuse" (the
// splash fades by the alpha of "Diffuse").
layout(std140, binding = KZ_CBUFFER(12)) uniform Constants {
    mat4 WorldViewProjection;
    vec4 Diffuse;
};
layout(binding = KZ_TEXTURE(0)) uniform sampler2D AlbedoTexture;
layout(location = 0) in vec4 vColour;
layout(location = 1) in vec2 vTexcoord;
layout(location = 0) out vec4 SV_Target0;
void main() {
    SV_Target0 = texture(AlbedoTexture, vTexcoord) * vColour * clamp(Diffuse, 0.0, 1.0);
}
