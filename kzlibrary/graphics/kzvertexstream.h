// Geometry as display lists bind it: vertex declarations (which elements, in
// which stream, at which offset), vertex-stream sets (one memory block and one
// device buffer per stream) and index buffers.
#pragma once

#include "kzlibrary/core/kztypes.h"

// Vertex element records are 64 bytes: name hash at 0, flags at 8 (bits 0-2
// kind, bit 3 constant value, bits 7-15 offset, bits 16-23 stream), constant
// value floats from 16.
constexpr uint32_t KZVERTEXELEMENT_SIZE = 64;
constexpr uint32_t KZVERTEXELEMENT_FLAG_CONSTANT = 0x8u;

struct KZVERTEXDECLARATION {
    uint32_t stride;
    uint32_t stream_count;
    uint32_t element_count;
    const uint8_t* elements;
    uint32_t hash;
};

// Stream flags.
constexpr uint32_t KZVERTEXSTREAM_CHANGED = 0x01u;
constexpr uint32_t KZVERTEXSTREAM_IMMUTABLE = 0x02u;
constexpr uint32_t KZVERTEXSTREAM_DISABLED = 0x08u;
constexpr uint32_t KZVERTEXSTREAM_STATIC = 0x10u;
constexpr uint32_t KZVERTEXSTREAM_PER_INSTANCE = 0x20u;
constexpr uint32_t KZVERTEXSTREAM_OWNS_MEMORY = 0x40u;
constexpr uint32_t KZVERTEXSTREAM_DEFERRED = 0x80u;

struct KZVERTEXSTREAM {
    uint32_t flags;
    uint32_t reserved;
    uint32_t stride;
    uint32_t size;
    uint8_t* data;
    void* device_buffer;
};
static_assert(sizeof(KZVERTEXSTREAM) == 32);

struct KZVERTEXSTREAMSET {
    uint32_t vertex_count;
    uint32_t instance_count;
    uint32_t stream_count;
    KZVERTEXSTREAM* streams;
};

struct KZINDEXBUFFER {
    uint16_t flags;
    uint16_t bits_per_index;
    uint32_t index_count;
    void* indices;
    void* device_buffer;
};
