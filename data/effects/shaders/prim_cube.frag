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
layout(binding = KZ_TEXTURE(0)) uniform samplerCube Texture;
vec3 FaceDirection(int face, vec2 uv) {
    const vec2 p = uv * 2.0 - 1.0;
    switch (face) {
        case 0: return vec3(1.0, -p.y, -p.x);
        case 1: return vec3(-1.0, -p.y, p.x);
        case 2: return vec3(p.x, 1.0, p.y);
        case 3: return vec3(p.x, -1.0, -p.y);
        case 4: return vec3(p.x, -p.y, 1.0);
        default: return vec3(-p.x, -p.y, -1.0);
    }
}
void main() {
    target = texture(Texture, FaceDirection(int(Layer.x), v_uv)) * Diffuse + ColorOffset;
}
