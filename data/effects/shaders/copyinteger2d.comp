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
layout(binding = KZ_TEXTURE(0)) uniform usampler2D SourceTexture;
layout(binding = KZ_IMAGE(0)) uniform writeonly uimage2D DestTexture;
void main() {
    const ivec2 at = ivec2(gl_GlobalInvocationID.xy);
    const ivec2 src = at + SourceOffset.xy;
    if (!(all(lessThan(src, textureSize(SourceTexture, 0).xy)))) return;
    imageStore(DestTexture, at + DestOffset.xy, texelFetch(SourceTexture, src, 0));
}
