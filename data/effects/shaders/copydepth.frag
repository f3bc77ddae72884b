//kzglsl pixel
#version 450
// Offset: x, y the source corner; z, w the destination corner (the viewport's).
layout(std140, binding = KZ_CBUFFER(12)) uniform Parameters { vec4 Offset; vec4 Layer; };
ivec2 SourceTexel() { return ivec2(gl_FragCoord.xy - Offset.zw + Offset.xy); }

layout(binding = KZ_TEXTURE(0)) uniform sampler2D SourceTexture;
void main() { gl_FragDepth = texelFetch(SourceTexture, SourceTexel(), 0).r; }
