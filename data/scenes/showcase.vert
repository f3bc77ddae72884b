//kzglsl vertex POSITION0 TEXCOORD0
#version 450
// Showcase scene objects: positions through the view, one texture.
layout(std140, binding = KZ_CBUFFER(12)) uniform Constants {
    mat4 WorldViewProjection;
    vec4 Diffuse;
};
layout(location = 0) in vec3 POSITION;
layout(location = 1) in vec2 TEXCOORD;
layout(location = 0) out vec2 vTexcoord;
out gl_PerVertex { vec4 gl_Position; };
void main() {
    gl_Position = WorldViewProjection * vec4(POSITION, 1.0);
    vTexcoord = TEXCOORD;
}
