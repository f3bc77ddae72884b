#version 330 core
// The picture times its vertex colour and the material's "Diffuse" (the
// splash fades by the alpha of "Diffuse").
layout(std140) uniform Constants {
    mat4 WorldViewProjection;
    vec4 Diffuse;
};
uniform sampler2D AlbedoTexture;
in vec4 vColour;
in vec2 vTexcoord;
out vec4 SV_Target0;
void main() {
    SV_Target0 = texture(AlbedoTexture, vTexcoord) * vColour * clamp(Diffuse, 0.0, 1.0);
}
