//kzglsl geometry
#version 450
// Each cell becomes the 8 x 12 quad of its glyph, placed by the text's 3x4
// transform (constant slot 13) and seen through the list's view.
layout(points) in;
layout(triangle_strip, max_vertices = 4) out;
layout(location = 0) flat in ivec3 v_cell[];
layout(std140, binding = KZ_CBUFFER(13)) uniform Matrices { vec4 WorldRows[3]; };
layout(std140, binding = KZ_CBUFFER(12)) uniform Text {
    vec4 Foreground;
    vec4 Background;
    mat4 ViewProjection;
};
layout(location = 0) out vec2 g_uv;
in gl_PerVertex { vec4 gl_Position; } gl_in[];
out gl_PerVertex { vec4 gl_Position; };
void main() {
    const vec2 pen = vec2(v_cell[0].xy);
    const int code = v_cell[0].z;
    const vec2 glyph = vec2(float((code & 15) * 8), float((code >> 4) * 12));
    const vec2 corners[4] = vec2[](vec2(0.0, 0.0), vec2(8.0, 0.0), vec2(0.0, 12.0), vec2(8.0, 12.0));
    for (int i = 0; i < 4; ++i) {
        const vec4 local = vec4(pen + corners[i], 0.0, 1.0);
        const vec4 world =
            vec4(dot(WorldRows[0], local), dot(WorldRows[1], local), dot(WorldRows[2], local), 1.0);
        gl_Position = ViewProjection * world;
        g_uv = (glyph + corners[i]) / vec2(128.0, 192.0);
        EmitVertex();
    }
    EndPrimitive();
}
