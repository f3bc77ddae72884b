#version 330 core
// The splash and the boot screens: screen-space quads with a vertex colour
// and one texture.
layout(std140) uniform Constants {
    mat4 WorldViewProjection;
    vec4 Diffuse;
};
layout(location = 0) in vec3 POSITION;
layout(location = 1) in vec4 COLOR;
layout(location = 2) in vec2 TEXCOORD;
out vec4 vColour;
out vec2 vTexcoord;
void main() {
    gl_Position = WorldViewProjection * vec4(POSITION, 1.0);
    vColour = COLOR;
    vTexcoord = TEXCOORD;
}
