//kzglsl pixel
#version 450
// The source is the level above: one bilinear read in the middle of each
// 2x2 block averages it.
layout(binding = KZ_TEXTURE(0)) uniform sampler2D SourceTexture;
layout(location = 0) out vec4 target;
void main() {
    const vec2 source_size = vec2(textureSize(SourceTexture, 0));
    const vec2 target_size = max(floor(source_size * 0.5), vec2(1.0));
    target = textureLod(SourceTexture, gl_FragCoord.xy / target_size, 0.0);
}
