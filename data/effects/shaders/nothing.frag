//kzglsl pixel
#version 450
// Depth and stencil come from the fixed stages; no colour is written.
void main() {}
