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
// Each texel of the level is the mean of its 2x2x2 block of the level above.
layout(binding = KZ_TEXTURE(0)) uniform sampler3D SourceTexture;
layout(binding = KZ_IMAGE(0)) uniform writeonly image3D DestTexture;
void main() {
    const ivec3 at = ivec3(gl_GlobalInvocationID);
    const ivec3 source_size = textureSize(SourceTexture, 0);
    const ivec3 size = max(source_size / 2, ivec3(1));
    if (any(greaterThanEqual(at, size))) return;
    const ivec3 last = source_size - 1;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 8; ++i) {
        const ivec3 texel = min(at * 2 + ivec3(i & 1, (i >> 1) & 1, i >> 2), last);
        sum += texelFetch(SourceTexture, texel, 0);
    }
    imageStore(DestTexture, at, Encode(sum * 0.125));
}
