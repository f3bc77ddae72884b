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
// Each texel of the level is the mean of its 2x2 block of the level above
// (clamped at the edge of odd sizes); z runs over the array slices.
layout(binding = KZ_TEXTURE(0)) uniform sampler2DArray SourceTexture;
layout(binding = KZ_IMAGE(0)) uniform writeonly image2DArray DestTexture;
void main() {
    const ivec3 at = ivec3(gl_GlobalInvocationID);
    const ivec3 source_size = textureSize(SourceTexture, 0);
    const ivec2 size = max(source_size.xy / 2, ivec2(1));
    if (any(greaterThanEqual(at.xy, size))) return;
    const ivec2 last = source_size.xy - 1;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 4; ++i) {
        const ivec2 texel = min(at.xy * 2 + ivec2(i & 1, i >> 1), last);
        sum += texelFetch(SourceTexture, ivec3(texel, at.z), 0);
    }
    imageStore(DestTexture, at, Encode(sum * 0.25));
}
