//kzglsl pixel
#version 450
// Offset: x, y the source corner; z, w the destination corner (the viewport's).
layout(std140, binding = KZ_CBUFFER(12)) uniform Parameters { vec4 Offset; vec4 Layer; };
ivec2 SourceTexel() { return ivec2(gl_FragCoord.xy - Offset.zw + Offset.xy); }

// Runs per sample: each sample of the target takes the same sample of the source.
layout(binding = KZ_TEXTURE(0)) uniform sampler2DMS SourceTexture;
layout(location = 0) out vec4 target;
void main() { target = texelFetch(SourceTexture, SourceTexel(), gl_SampleID); }
