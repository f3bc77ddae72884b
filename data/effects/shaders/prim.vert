//kzglsl vertex POSITION0 COLOR0 TEXCOORD0
#version 450
// Immediate primitives: the coloured-textured vertices, placed by the 3x4
// matrix the primitive code uploads into constant slot 13.
layout(location = 0) in vec3 POSITION;
layout(location = 1) in vec4 COLOR;
layout(location = 2) in vec2 TEXCOORD;
layout(std140, binding = KZ_CBUFFER(13)) uniform Matrices { vec4 WorldRows[3]; };
layout(location = 0) out vec4 v_colour;
layout(location = 1) out vec2 v_uv;
out gl_PerVertex { vec4 gl_Position; };
void main() {
    const vec4 p = vec4(POSITION, 1.0);
    gl_Position = vec4(dot(WorldRows[0], p), dot(WorldRows[1], p), dot(WorldRows[2], p), 1.0);
    v_colour = COLOR;
    v_uv = TEXCOORD;
}
