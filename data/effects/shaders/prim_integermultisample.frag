//kzglsl pixel
#version 450
layout(std140, binding = KZ_CBUFFER(12)) uniform Material {
    vec4 Diffuse;
    vec4 ColorOffset;
    mat4 ColorMatrix;      // four rows
    vec4 ColorMultiplier;
    vec4 Layer;            // x: array slice or cube face
};
layout(location = 0) in vec4 v_colour;
layout(location = 1) in vec2 v_uv;
layout(location = 0) out vec4 target;
layout(binding = KZ_TEXTURE(0)) uniform usampler2DMS Texture;
void main() {
    // The first sample: integer samples have no meaningful mean.
    const uvec4 value = texelFetch(Texture, ivec2(v_uv * vec2(textureSize(Texture))), 0);
    target = vec4(min(value, uvec4(255u))) / 255.0 * v_colour * Diffuse + ColorOffset;
}
