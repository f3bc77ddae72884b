//kzglsl pixel
#version 450
// The picture tinted by the material's "Diffuse".
layout(std140, binding = KZ_CBUFFER(12)) uniform Constants {
    mat4 WorldViewProjection;
    vec4 Diffuse;
};
layout(binding = KZ_TEXTURE(0)) uniform sampler2D AlbedoTexture;
layout(location = 0) in vec2 vTexcoord;
layout(location = 0) out vec4 SV_Target0;
void main() {
    SV_Target0 = texture(AlbedoTexture, vTexcoord) * Diffuse;
}
