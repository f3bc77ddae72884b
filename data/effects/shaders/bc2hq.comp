//kzglsl compute
#version 450
#ifndef KZ_IMAGE
#define KZ_IMAGE(slot) (slot)
#endif
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;
layout(binding = KZ_TEXTURE(0)) uniform sampler2DArray SourceTexture;
vec4 block[16];
void LoadBlock(ivec3 at) {
    const ivec2 last = textureSize(SourceTexture, 0).xy - 1;
    for (int i = 0; i < 16; ++i)
        block[i] = texelFetch(SourceTexture, ivec3(min(at.xy * 4 + ivec2(i & 3, i >> 2), last), at.z), 0);
}
uint Pack565(vec3 c) {
    const uvec3 q = uvec3(round(clamp(c, 0.0, 1.0) * vec3(31.0, 63.0, 31.0)));
    return q.r << 11 | q.g << 5 | q.b;
}
vec3 Unpack565(uint v) { return vec3(float(v >> 11), float((v >> 5) & 63u), float(v & 31u)) / vec3(31.0, 63.0, 31.0); }
// Four-colour block: end points from the colour box (pulled in by a
// sixteenth in high quality), indices by nearest palette entry.
uvec2 ColourBlock(bool high_quality) {
    vec3 low = block[0].rgb, high = block[0].rgb;
    for (int i = 1; i < 16; ++i) { low = min(low, block[i].rgb); high = max(high, block[i].rgb); }
    if (high_quality) {
        const vec3 inset = (high - low) / 16.0;
        low += inset;
        high -= inset;
    }
    uint c0 = Pack565(high), c1 = Pack565(low);
    if (c0 < c1) { const uint t = c0; c0 = c1; c1 = t; }
    if (c0 == c1) return uvec2(c0 | c1 << 16, 0u);
    const vec3 e0 = Unpack565(c0), e1 = Unpack565(c1);
    const vec3 palette[4] = vec3[4](e0, e1, mix(e0, e1, 1.0 / 3.0), mix(e0, e1, 2.0 / 3.0));
    uint indices = 0u;
    for (int i = 0; i < 16; ++i) {
        uint best = 0u;
        float best_distance = 1e30;
        for (uint k = 0u; k < 4u; ++k) {
            const vec3 d = block[i].rgb - palette[k];
            const float distance = dot(d, d);
            if (distance < best_distance) { best_distance = distance; best = k; }
        }
        indices |= best << (2 * i);
    }
    return uvec2(c0 | c1 << 16, indices);
}
// Eight-value block of one channel (interpolated alpha form).
uvec2 ChannelBlock(int channel) {
    float low = block[0][channel], high = block[0][channel];
    for (int i = 1; i < 16; ++i) { low = min(low, block[i][channel]); high = max(high, block[i][channel]); }
    const uint a0 = uint(round(clamp(high, 0.0, 1.0) * 255.0)), a1 = uint(round(clamp(low, 0.0, 1.0) * 255.0));
    uvec2 bits = uvec2(a0 | a1 << 8, 0u);
    if (a0 == a1) return bits;
    for (int i = 0; i < 16; ++i) {
        // Position between the end points, 0 at a0 and 7 at a1, then the
        // index order of the format (0, 1 are the end points).
        const float t = (float(a0) - clamp(block[i][channel], 0.0, 1.0) * 255.0) / float(a0 - a1);
        const uint step = uint(clamp(round(t * 7.0), 0.0, 7.0));
        const uint index = step == 0u ? 0u : step == 7u ? 1u : step + 1u;
        const int bit = 16 + 3 * i;
        if (bit < 32) bits.x |= index << bit;
        if (bit + 3 > 32) bits.y |= index >> (32 - bit);
        if (bit >= 32) bits.y |= index << (bit - 32);
    }
    return bits;
}
// Explicit four-bit alpha.
uvec2 AlphaBits() {
    uvec2 bits = uvec2(0u);
    for (int i = 0; i < 16; ++i) {
        const uint a = uint(round(clamp(block[i].a, 0.0, 1.0) * 15.0));
        if (i < 8) bits.x |= a << (4 * i); else bits.y |= a << (4 * (i - 8));
    }
    return bits;
}
layout(rgba32ui, binding = KZ_IMAGE(0)) uniform writeonly uimage2DArray DestTexture;
void main() {
    const ivec3 at = ivec3(gl_GlobalInvocationID);
    const ivec2 blocks = (textureSize(SourceTexture, 0).xy + 3) / 4;
    if (any(greaterThanEqual(at.xy, blocks))) return;
    LoadBlock(at);
    imageStore(DestTexture, at, uvec4(AlphaBits(), ColourBlock(true)));
}
