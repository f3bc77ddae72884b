//kzglsl vertex POSITION0
#version 450
// Debug text: one vertex per character cell, its two 16-bit words read as four
// unsigned bytes. The x word is (pen x / 4) << 4 | low code nibble, the y word
// (pen y / 4) << 4 | high code nibble; the geometry stage makes the cell's quad.
layout(location = 0) in vec4 POSITION;
layout(location = 0) flat out ivec3 v_cell;  // pen x, pen y, character code
out gl_PerVertex { vec4 gl_Position; };
void main() {
    const ivec4 bytes = ivec4(round(POSITION * 255.0));
    // Pen positions may be negative: the words are signed.
    const int x_word = ((bytes.x | (bytes.y << 8)) << 16) >> 16;
    const int y_word = ((bytes.z | (bytes.w << 8)) << 16) >> 16;
    v_cell = ivec3((x_word >> 4) * 4, (y_word >> 4) * 4, (x_word & 15) | ((y_word & 15) << 4));
    gl_Position = vec4(0.0);
}
