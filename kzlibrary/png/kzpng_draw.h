// Drawing an encoded picture straight into the frame being recorded: the
// picture is decoded and its rows drawn as runs of one colour.
#pragma once

#include <cstdint>

// Decodes the PNG and draws it with its top-left corner at (x, y) in the
// current list's view, scale times its size, at depth 1 (inside what 2-D
// views see). The drawing values are kept for the renderer and not read yet.
// False when nothing could be drawn (no list, an unreadable picture, or more
// than 4,096 runs of one colour).
bool KZPng_DrawData(const void* data, uint64_t size, float x, float y, float scale, uint32_t value0,
                    uint32_t value1);
