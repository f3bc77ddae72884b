#include "kzlibrary/graphics/kzvertexstream.h"

#include <algorithm>
#include <cstring>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/heap/kzheap.h"
#include "platform/rhi/plat_rhi.h"

void KZDISPLAYLIST_COMMON::WriteStreamCommand(uint32_t slot, KZVERTEXSTREAM* stream, uint32_t byte_offset) {
    if (!stream || (stream->flags & KZVERTEXSTREAM_DISABLED)) return;
    if (stream->device_buffer || !stream->data || (stream->flags & KZVERTEXSTREAM_DEFERRED) ||
        byte_offset > stream->size) {
        uint8_t* command = WriteCommand(KZDL_OP_VERTEX_BUFFER, KZDL_SIZE_VERTEX_BUFFER, static_cast<uint8_t>(slot));
        if (!command) return;
        KZDisplayList_Put<uint32_t>(command, 4, byte_offset);
        KZDisplayList_PutPointer(command, 8, stream);
        return;
    }
    // Data held only in memory travels through the vertex ring.
    uint8_t* command = WriteCommand(KZDL_OP_VERTEX_DATA, KZDL_SIZE_VERTEX_DATA, static_cast<uint8_t>(slot));
    if (!command) return;
    KZDisplayList_Put<uint32_t>(command, 4, stream->stride);
    KZDisplayList_Put<uint32_t>(command, 8, stream->size - byte_offset);
    KZDisplayList_PutPointer(command, 16, stream->data + byte_offset);
}

void KZDISPLAYLIST_COMMON::WriteStreamSetCommands(KZVERTEXSTREAMSET* set) {
    if (set == current_streams) return;
    current_streams = set;
    stream_base = set ? set->streams : nullptr;
    stream_counter = 0;
    if (!set) return;
    for (uint32_t i = 0; i < set->stream_count; ++i) WriteStreamCommand(i, &set->streams[i], 0);
}

void KZDISPLAYLIST_COMMON::WriteIndexCommand(KZINDEXBUFFER* index_buffer) {
    if (index_buffer == current_index_buffer) return;
    current_index_buffer = index_buffer;
    if (!index_buffer) return;
    const uint8_t format = index_buffer->bits_per_index == 16 ? KZDL_INDEX_FORMAT_16 : KZDL_INDEX_FORMAT_32;
    const uint32_t bytes = index_buffer->index_count * (index_buffer->bits_per_index / 8u);
    if (index_buffer->device_buffer) {
        uint8_t* command = WriteCommand(KZDL_OP_INDEX_BUFFER, KZDL_SIZE_INDEX_BUFFER, format);
        if (!command) return;
        KZDisplayList_Put<uint32_t>(command, 8, bytes);
        KZDisplayList_PutPointer(command, 24, index_buffer->device_buffer);
        return;
    }
    uint8_t* command = WriteCommand(KZDL_OP_INDEX_DATA, KZDL_SIZE_INDEX_DATA, format);
    if (!command) return;
    KZDisplayList_Put<uint32_t>(command, 4, bytes);
    KZDisplayList_PutPointer(command, 8, index_buffer->indices);
}

// ---------------------------------------------------------------- declarations

namespace {

uint32_t Flags(const uint8_t* element) { return KZDisplayList_Get<uint32_t>(element, 8); }
uint32_t SizeBytes(const uint8_t* element) { return (KZVertexElement_GetSizeBits(element) + 7) / 8; }
uint32_t RoundUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// Largest (offset + size) of the stream's elements, rounded up to the largest
// alignment among them; also that alignment.
uint32_t StreamStride(const KZVERTEXDECLARATION* declaration, uint32_t stream, uint32_t* alignment_out,
                      uint32_t alignment_cap) {
    uint32_t end = 0, alignment = 1;
    for (uint32_t i = 0; i < declaration->element_count; ++i) {
        const uint8_t* element = declaration->elements + i * KZVERTEXELEMENT_SIZE;
        if (KZVertexElement_GetStream(element) != stream) continue;
        end = std::max(end, KZVertexElement_GetOffset(element) + SizeBytes(element));
        alignment = std::max(alignment, std::min(alignment_cap, std::max(1u, KZVertexElement_GetAlignment(element))));
    }
    if (alignment_out) *alignment_out = alignment;
    return RoundUp(end, alignment);
}

}  // namespace

void KZVertexElement_Init(uint8_t* element, string_crc name, uint32_t kind, uint32_t stream, uint32_t components,
                          uint32_t component_bits) {
    std::memset(element, 0, KZVERTEXELEMENT_SIZE);
    KZDisplayList_Put<uint32_t>(element, 0, name);
    KZDisplayList_Put<uint32_t>(element, 8, (kind & KZVERTEXELEMENT_KIND_MASK) | ((stream & 0xFFu) << KZVERTEXELEMENT_STREAM_SHIFT));
    element[KZVERTEXELEMENT_FORMAT_OFFSET] = static_cast<uint8_t>(components);
    element[KZVERTEXELEMENT_FORMAT_OFFSET + 1] = static_cast<uint8_t>(component_bits);
}

uint32_t KZVertexElement_GetSizeBits(const uint8_t* element) {
    return uint32_t{element[KZVERTEXELEMENT_FORMAT_OFFSET]} * element[KZVERTEXELEMENT_FORMAT_OFFSET + 1];
}

uint32_t KZVertexElement_GetAlignment(const uint8_t* element) {
    return std::min(4u, (uint32_t{element[KZVERTEXELEMENT_FORMAT_OFFSET + 1]} + 3) / 8);
}

uint32_t KZVertexElement_GetStream(const uint8_t* element) { return (Flags(element) >> KZVERTEXELEMENT_STREAM_SHIFT) & 0xFFu; }
uint32_t KZVertexElement_GetOffset(const uint8_t* element) {
    return (Flags(element) & KZVERTEXELEMENT_OFFSET_MASK) >> KZVERTEXELEMENT_OFFSET_SHIFT;
}

void KZVertexDeclaration_Init(KZVERTEXDECLARATION* declaration, uint8_t* elements, uint32_t count,
                              int assign_offsets) {
    *declaration = {};
    declaration->elements = elements;
    declaration->element_count = count;
    if (assign_offsets) {
        uint32_t running[256] = {};
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t* element = elements + i * KZVERTEXELEMENT_SIZE;
            const uint32_t stream = KZVertexElement_GetStream(element);
            if (stream == KZVERTEXELEMENT_NO_STREAM) continue;
            const uint32_t offset = RoundUp(running[stream], std::max(1u, KZVertexElement_GetAlignment(element)));
            const uint32_t flags = (Flags(element) & ~KZVERTEXELEMENT_OFFSET_MASK) |
                                   ((offset << KZVERTEXELEMENT_OFFSET_SHIFT) & KZVERTEXELEMENT_OFFSET_MASK);
            KZDisplayList_Put<uint32_t>(element, 8, flags);
            running[stream] = offset + SizeBytes(element);
        }
    }
    KZVertexDeclaration_Finish(declaration);
}

void KZVertexDeclaration_Finish(KZVERTEXDECLARATION* declaration) {
    uint32_t streams = 0;
    for (uint32_t i = 0; i < declaration->element_count; ++i)
        streams = std::max(streams, KZVertexElement_GetStream(declaration->elements + i * KZVERTEXELEMENT_SIZE) + 1);
    declaration->stream_count = streams;
    declaration->stride = StreamStride(declaration, 0, nullptr, UINT32_MAX);
    declaration->hash = KZVertexDeclaration_Hash(declaration);
}

uint32_t KZVertexDeclaration_Hash(const KZVERTEXDECLARATION* declaration) {
    uint32_t crc = 0;
    uint32_t counted = 0;
    for (uint32_t i = 0; i < declaration->element_count; ++i) {
        const uint8_t* element = declaration->elements + i * KZVERTEXELEMENT_SIZE;
        if ((Flags(element) & KZVERTEXELEMENT_KIND_MASK) != 1) continue;
        crc = KZCrc32_Continue(crc, element, 16);
        ++counted;
    }
    return KZCrc32_Continue(crc, &counted, sizeof counted);
}

bool KZVertexStreamSet_Init(KZVERTEXSTREAMSET* set, const KZVERTEXDECLARATION* declaration, KZHEAPINTERFACE* heap) {
    *set = {};
    const uint32_t count = declaration->stream_count;
    if (count == 0) return true;
    void* storage = KZHeap_AllocateFrom(sizeof(KZVERTEXSTREAM) * uint64_t{count}, heap ? heap : KZHeap_GetGlobalHeap(),
                                        KZHEAP_FLAG_ZERO, KZ_FILE_HASH, __LINE__, alignof(KZVERTEXSTREAM), 0);
    if (!storage) return false;
    set->streams = static_cast<KZVERTEXSTREAM*>(storage);
    set->stream_count = count;
    for (uint32_t s = 0; s < count; ++s) {
        std::memset(&set->streams[s], 0, sizeof(KZVERTEXSTREAM));
        set->streams[s].stride = StreamStride(declaration, s, nullptr, 4);
        set->streams[s].flags = KZVERTEXSTREAM_OWNS_MEMORY;
    }
    return true;
}

bool KZVertexStreamSet_Allocate(KZVERTEXSTREAMSET* set, uint32_t vertex_count, uint32_t instance_count,
                                KZHEAPINTERFACE* static_heap, KZHEAPINTERFACE* heap) {
    set->vertex_count = vertex_count;
    set->instance_count = instance_count;
    bool all = true;
    for (uint32_t s = 0; s < set->stream_count; ++s) {
        KZVERTEXSTREAM& stream = set->streams[s];
        const uint64_t count = (stream.flags & KZVERTEXSTREAM_PER_INSTANCE) ? instance_count : vertex_count;
        const uint64_t size = count * stream.stride;
        if (size > UINT32_MAX) {
            all = false;
            continue;
        }
        KZHEAPINTERFACE* source = (stream.flags & KZVERTEXSTREAM_STATIC) ? static_heap : heap;
        stream.size = static_cast<uint32_t>(size);
        if (size == 0) continue;
        stream.data = static_cast<uint8_t*>(KZHeap_AllocateFrom(size, source ? source : KZHeap_GetGlobalHeap(),
                                                                KZHEAP_FLAG_ZERO, KZ_FILE_HASH, __LINE__, 4, 0));
        if (!stream.data) all = false;
    }
    return all;
}

void KZVertexStreamSet_Release(KZVERTEXSTREAMSET* set) {
    for (uint32_t s = 0; s < set->stream_count; ++s) {
        KZVERTEXSTREAM& stream = set->streams[s];
        KZDevice_ReleaseBuffer(&stream);
        if (stream.flags & KZVERTEXSTREAM_OWNS_MEMORY) KZHeap_Free(stream.data);
        stream.data = nullptr;
    }
    KZHeap_Free(set->streams);
    *set = {};
}

// ---------------------------------------------------------------- device buffers

namespace {

namespace rhi = plat::rhi;

// A device buffer as the records keep it: the handle's number as a pointer.
void* MakeBuffer(uint32_t bytes, bool immutable, uint32_t bind, const void* data) {
    rhi::Device* device = KZGraphics_GetDevice();
    if (!device || bytes == 0) return nullptr;
    rhi::BufferDesc desc;
    desc.byte_width = bytes;
    desc.usage = immutable ? rhi::kUsageImmutable : rhi::kUsageDynamic;
    desc.bind_flags = bind;
    desc.cpu_access_flags = immutable ? 0u : rhi::kCpuAccessWrite;
    rhi::SubresourceData initial;
    initial.data = data;
    rhi::Resource buffer = rhi::Resource::kNull;
    if (device->CreateBuffer(desc, data ? &initial : nullptr, &buffer) != rhi::Status::kOk) return nullptr;
    return reinterpret_cast<void*>(static_cast<uintptr_t>(rhi::HandleValue(buffer)));
}

void ReleaseBuffer(void** buffer) {
    rhi::Device* device = KZGraphics_GetDevice();
    if (*buffer && device) device->Release(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(*buffer)));
    *buffer = nullptr;
}

}  // namespace

void KZVertexStream_CreateBuffer(KZVERTEXSTREAM* stream, int force) {
    if (stream->device_buffer || !stream->data || (stream->flags & KZVERTEXSTREAM_DISABLED)) return;
    const bool immutable = (stream->flags & KZVERTEXSTREAM_IMMUTABLE) != 0;
    if (!immutable && !(stream->flags & KZVERTEXSTREAM_OWNS_MEMORY) && !force) {
        stream->flags |= KZVERTEXSTREAM_DEFERRED;
        return;
    }
    stream->device_buffer = MakeBuffer(stream->size, immutable, rhi::kBindVertexBuffer, stream->data);
    if (!stream->device_buffer) return;
    stream->flags &= ~(KZVERTEXSTREAM_DEFERRED | KZVERTEXSTREAM_CHANGED);
    const uint32_t keeps_nothing = KZVERTEXSTREAM_STATIC | KZVERTEXSTREAM_IMMUTABLE | KZVERTEXSTREAM_OWNS_MEMORY;
    if ((stream->flags & keeps_nothing) == keeps_nothing) {
        KZHeap_Free(stream->data);
        stream->data = nullptr;
    }
}

void KZVertexStreamSet_CreateBuffers(KZVERTEXSTREAMSET* set) {
    for (uint32_t s = 0; s < set->stream_count; ++s) KZVertexStream_CreateBuffer(&set->streams[s], 0);
}

void KZIndexBuffer_Init(KZINDEXBUFFER* index_buffer, uint16_t bits_per_index, uint32_t count, void* indices) {
    *index_buffer = {};
    index_buffer->bits_per_index = bits_per_index;
    index_buffer->index_count = count;
    index_buffer->indices = indices;
    const uint64_t bytes = uint64_t{count} * bits_per_index / 8;
    if (bits_per_index == 0 || !indices || bytes > UINT32_MAX) return;
    index_buffer->device_buffer = MakeBuffer(static_cast<uint32_t>(bytes), true, rhi::kBindIndexBuffer, indices);
    index_buffer->flags &= static_cast<uint16_t>(~1u);
}

void KZDevice_ReleaseBuffer(KZVERTEXSTREAM* stream) { ReleaseBuffer(&stream->device_buffer); }
void KZDevice_ReleaseBuffer(KZINDEXBUFFER* index_buffer) { ReleaseBuffer(&index_buffer->device_buffer); }
