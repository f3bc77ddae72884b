//kzglsl vertex POSITION0 COLOR0 TEXCOORD0
#version 450
// Immediate primitives: the coloured-textured vertices, placed in the world by
// the 3x4 matrix the primitive code uploads into constant slot 13, then seen
// through the list's scene view: its view-projection is the effect parameter
// "ViewProjection" (the identity for lists drawn in clip space).
layout(location = 0) in vec3 POSITION;
layout(location = 1) in vec4 COLOR;
layout(location = 2) in vec2 TEXCOORD;
layout(std140, binding = KZ_CBUFFER(13)) uniform Matrices { vec4 WorldRows[3]; };
// The material's block, of which this stage reads only the view.
layout(std140, binding = KZ_CBUFFER(12)) uniform PrimitiveView { layout(offset = 128) mat4 ViewProjection; };
layout(location = 0) out vec4 v_colour;
layout(location = 1) out vec2 v_uv;
out gl_PerVertex { vec4 gl_Position; };
void main() {
    const vec4 p = vec4(POSITION, 1.0);
    const vec4 world = vec4(dot(WorldRows[0], p), dot(WorldRows[1], p), dot(WorldRows[2], p), 1.0);
    gl_Position = ViewProjection * world;  // row-major rows as columns: the row-vector product
    v_colour = COLOR;
    v_uv = TEXCOORD;
}
