//kzglsl pixel
#version 450
// Offset: x, y the source corner; z, w the destination corner (the viewport's).
layout(std140, binding = KZ_CBUFFER(12)) uniform Parameters { vec4 Offset; vec4 Layer; };
ivec2 SourceTexel() { return ivec2(gl_FragCoord.xy - Offset.zw + Offset.xy); }

// The mean of the samples. An sRGB source is decoded by its view, so the mean
// is taken in linear light either way; the "Srgb" technique encodes on write.
layout(binding = KZ_TEXTURE(0)) uniform sampler2DMS SourceTexture;
layout(location = 0) out vec4 target;
void main() {
    const int count = textureSamples(SourceTexture);
    const ivec2 texel = SourceTexel();
    vec4 sum = vec4(0.0);
    for (int s = 0; s < count; ++s) sum += texelFetch(SourceTexture, texel, s);
    target = sum / float(max(count, 1));
}
