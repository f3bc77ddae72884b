#include "kzlibrary/graphics/kzvertexstream.h"

#include "kzlibrary/graphics/kzdisplaylist.h"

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
