//kzglsl pixel
#version 450
layout(std140, binding = KZ_CBUFFER(12)) uniform Parameters { vec4 Color; };
layout(location = 0) out vec4 target;
void main() { target = Color; }
