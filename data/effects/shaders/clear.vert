//kzglsl vertex
#version 450
// The clear triangle lies at the requested depth, so the depth test (always
// passing) writes that depth over the viewport.
layout(std140, binding = KZ_CBUFFER(12)) uniform Parameters { vec4 Depth; };
out gl_PerVertex { vec4 gl_Position; };
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(corner * 2.0 - 1.0, clamp(Depth.x, 0.0, 1.0), 1.0);
}
