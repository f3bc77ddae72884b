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

// The element's format descriptor (from byte 12): 8-bit component count and
// 8-bit bits per component.
constexpr uint32_t KZVERTEXELEMENT_FORMAT_OFFSET = 12;
constexpr uint32_t KZVERTEXELEMENT_KIND_MASK = 0x7u;
constexpr uint32_t KZVERTEXELEMENT_OFFSET_SHIFT = 7;
constexpr uint32_t KZVERTEXELEMENT_OFFSET_MASK = 0x1FFu << KZVERTEXELEMENT_OFFSET_SHIFT;
constexpr uint32_t KZVERTEXELEMENT_STREAM_SHIFT = 16;
constexpr uint32_t KZVERTEXELEMENT_NO_STREAM = 255;

// Fills a 64-byte element: name hash, kind, stream, and a format of count
// components of the given bits (offset left to the declaration).
void KZVertexElement_Init(uint8_t* element, string_crc name, uint32_t kind, uint32_t stream, uint32_t components,
                          uint32_t component_bits);
// Size of the element's format in bits (0 without a format).
uint32_t KZVertexElement_GetSizeBits(const uint8_t* element);
// Alignment in bytes: (component bits + 3) / 8, at most 4.
uint32_t KZVertexElement_GetAlignment(const uint8_t* element);
uint32_t KZVertexElement_GetStream(const uint8_t* element);
uint32_t KZVertexElement_GetOffset(const uint8_t* element);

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

class KZHEAPINTERFACE;

void KZVertexDeclaration_Init(KZVERTEXDECLARATION* declaration, uint8_t* elements, uint32_t count,
                              int assign_offsets);
void KZVertexDeclaration_Finish(KZVERTEXDECLARATION* declaration);
// CRC-32 over the first 16 bytes of every kind-1 element, then their count.
uint32_t KZVertexDeclaration_Hash(const KZVERTEXDECLARATION* declaration);

// Records for each stream of the declaration; false when they could not be had.
bool KZVertexStreamSet_Init(KZVERTEXSTREAMSET* set, const KZVERTEXDECLARATION* declaration, KZHEAPINTERFACE* heap);
// Memory for each stream: instance count x stride for per-instance streams,
// vertex count x stride otherwise; false when any allocation failed.
bool KZVertexStreamSet_Allocate(KZVERTEXSTREAMSET* set, uint32_t vertex_count, uint32_t instance_count,
                                KZHEAPINTERFACE* static_heap, KZHEAPINTERFACE* heap);
// Frees the memory of streams that own it and the records.
void KZVertexStreamSet_Release(KZVERTEXSTREAMSET* set);

// The device buffer of a stream: made now (immutable, or dynamic with CPU
// write) unless the stream still changes and owns no memory, which waits for
// its first draw; nothing without data, when disabled or already made.
void KZVertexStream_CreateBuffer(KZVERTEXSTREAM* stream, int force);
void KZVertexStreamSet_CreateBuffers(KZVERTEXSTREAMSET* set);
// Zeroes the record, stores the values and makes the immutable device buffer.
void KZIndexBuffer_Init(KZINDEXBUFFER* index_buffer, uint16_t bits_per_index, uint32_t count, void* indices);
// Releases the record's device buffer.
void KZDevice_ReleaseBuffer(KZVERTEXSTREAM* stream);
void KZDevice_ReleaseBuffer(KZINDEXBUFFER* index_buffer);
