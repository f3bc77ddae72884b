//kzglsl vertex
#version 450
// One triangle that covers the viewport; the pixel shaders work from
// gl_FragCoord, so no vertex data is needed.
out gl_PerVertex { vec4 gl_Position; };
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
