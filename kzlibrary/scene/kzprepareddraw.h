// A draw prepared ahead of time: geometry already bound in the list (its
// vertex and index buffers), described only by its counts, so it can be drawn
// again every frame through any effect without touching its vertices.
#pragma once

#include <cstdint>

struct KZPREPARED_DRAW {
    uint8_t kind = 0;  // the primitive topology
    uint32_t vertex_count = 0;
    uint32_t first_vertex = 0;
    uint32_t index_count = 0;  // 0: a draw of the vertices without indices
    uint32_t first_index = 0;
    int32_t base_vertex = 0;
    uint32_t instance_count = 1;
};
