//kzglsl pixel
#version 450
// The glyph's coverage picks between the background and the text colour.
layout(std140, binding = KZ_CBUFFER(12)) uniform Text {
    vec4 Foreground;
    vec4 Background;
    mat4 ViewProjection;
};
layout(location = 0) in vec2 g_uv;
layout(location = 0) out vec4 target;
layout(binding = KZ_TEXTURE(0)) uniform sampler2D Font;
void main() {
    target = mix(Background, Foreground, texture(Font, g_uv).r);
}
