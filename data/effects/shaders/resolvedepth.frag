//kzglsl pixel
#version 450
// Offset: x, y the source corner; z, w the destination corner (the viewport's).
layout(std140, binding = KZ_CBUFFER(12)) uniform Parameters { vec4 Offset; vec4 Layer; };
ivec2 SourceTexel() { return ivec2(gl_FragCoord.xy - Offset.zw + Offset.xy); }

// Depth cannot be averaged meaningfully: the nearest sample is kept.
layout(binding = KZ_TEXTURE(0)) uniform sampler2DMS SourceTexture;
void main() {
    const int count = textureSamples(SourceTexture);
    const ivec2 texel = SourceTexel();
    float nearest = 1.0;
    for (int s = 0; s < count; ++s) nearest = min(nearest, texelFetch(SourceTexture, texel, s).r);
    gl_FragDepth = nearest;
}
