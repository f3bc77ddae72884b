//kzglsl compute
#version 450
#ifndef KZ_IMAGE
#define KZ_IMAGE(slot) (slot)
#endif
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;
layout(std140, binding = KZ_CBUFFER(12)) uniform Parameters {
    int IsSrgb;
    ivec4 SourceOffset;
    ivec4 DestOffset;
    int NumSamples;
};

// Writable views cannot be sRGB: the encoding is done here when asked.
vec4 Encode(vec4 c) {
    if (IsSrgb == 0) return c;
    const vec3 low = c.rgb * 12.92;
    const vec3 high = 1.055 * pow(max(c.rgb, vec3(0.0)), vec3(1.0 / 2.4)) - 0.055;
    return vec4(mix(high, low, lessThanEqual(c.rgb, vec3(0.0031308))), c.a);
}
// The samples of a multisampled source are averaged into one texel.
layout(binding = KZ_TEXTURE(0)) uniform sampler2DMS SourceTexture;
layout(binding = KZ_IMAGE(0)) uniform writeonly image2D DestTexture;
void main() {
    const ivec2 at = ivec2(gl_GlobalInvocationID.xy);
    const ivec2 src = at + SourceOffset.xy;
    if (!all(lessThan(src, textureSize(SourceTexture)))) return;
    const int count = clamp(NumSamples, 1, textureSamples(SourceTexture));
    vec4 sum = vec4(0.0);
    for (int s = 0; s < count; ++s) sum += texelFetch(SourceTexture, src, s);
    imageStore(DestTexture, at + DestOffset.xy, Encode(sum / float(count)));
}
