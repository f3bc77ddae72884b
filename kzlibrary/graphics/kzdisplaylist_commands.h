// The display-list command format: the recorder writes it and the executor walks
// it. Each command begins with a 4-byte header: 16-bit size in bytes (header
// included; the next command starts at this one plus its size), 8-bit opcode,
// 8-bit argument. Payload fields sit at fixed offsets; pointers are 64-bit;
// unused bytes are zero.
#pragma once

#include <cstring>

#include "kzlibrary/core/kztypes.h"

enum KZDISPLAYLIST_OPCODE : uint8_t {
    KZDL_OP_END0 = 0,
    KZDL_OP_NOP = 1,
    KZDL_OP_JUMP = 2,
    KZDL_OP_REPEAT_BEGIN = 3,
    KZDL_OP_REPEAT_END = 4,
    KZDL_OP_PASS_MASK = 5,
    KZDL_OP_RESET_DEVICE = 6,
    KZDL_OP_END = 7,
    KZDL_OP_CALL = 8,
    KZDL_OP_CLEAR = 9,
    KZDL_OP_TARGETS = 10,
    KZDL_OP_VERTEX_BUFFER = 11,
    KZDL_OP_VERTEX_DATA = 12,
    KZDL_OP_INDEX_BUFFER = 13,
    KZDL_OP_INDEX_DATA = 14,
    KZDL_OP_STREAM_OUT_TARGETS = 15,
    KZDL_OP_MATRICES = 16,
    KZDL_OP_MATRIX = 17,
    KZDL_OP_VIEWPORT = 18,
    KZDL_OP_CONSTANT_BUFFER = 19,
    KZDL_OP_SAMPLER = 20,
    KZDL_OP_TEXTURE = 21,
    KZDL_OP_UNORDERED_VIEW = 22,
    KZDL_OP_UNORDERED_VIEW_RAW = 23,
    KZDL_OP_COPY_REGION = 24,
    KZDL_OP_EFFECT_PASS = 25,
    KZDL_OP_SET_GLOBAL = 26,
    KZDL_OP_DRAW = 27,
    KZDL_OP_DRAW_INDEXED = 28,
    KZDL_OP_DRAW_INDEXED_INSTANCED = 29,
    KZDL_OP_DRAW_INSTANCED = 30,
    KZDL_OP_DRAW_AUTO = 31,
    KZDL_OP_DISPATCH = 32,
    KZDL_OP_DISPATCH_INDIRECT = 33,
    KZDL_OP_DRAW_INDEXED_INSTANCED_INDIRECT = 34,
    KZDL_OP_DRAW_INSTANCED_INDIRECT = 35,
    KZDL_OP_COUNT = 36
};

// Sizes of the commands this engine writes.
constexpr uint16_t KZDL_SIZE_END = 4;
constexpr uint16_t KZDL_SIZE_JUMP = 16;
constexpr uint16_t KZDL_SIZE_RESET_DEVICE = 4;
constexpr uint16_t KZDL_SIZE_CALL = 24;
constexpr uint16_t KZDL_SIZE_CLEAR = 96;
constexpr uint16_t KZDL_SIZE_TARGETS = 192;
constexpr uint16_t KZDL_SIZE_VERTEX_BUFFER = 16;
constexpr uint16_t KZDL_SIZE_VERTEX_DATA = 24;
constexpr uint16_t KZDL_SIZE_INDEX_BUFFER = 32;
constexpr uint16_t KZDL_SIZE_INDEX_DATA = 16;
constexpr uint16_t KZDL_SIZE_MATRICES = 24;
constexpr uint16_t KZDL_SIZE_MATRIX = 52;
constexpr uint16_t KZDL_SIZE_VIEWPORT = 28;
constexpr uint16_t KZDL_SIZE_CONSTANT_BUFFER = 32;
constexpr uint16_t KZDL_SIZE_SAMPLER = 80;
constexpr uint16_t KZDL_SIZE_TEXTURE = 88;
constexpr uint16_t KZDL_SIZE_COPY_REGION = 16;
constexpr uint16_t KZDL_SIZE_EFFECT_PASS = 48;
constexpr uint16_t KZDL_SIZE_DRAW = 12;
constexpr uint16_t KZDL_SIZE_DRAW_INDEXED = 16;
constexpr uint16_t KZDL_SIZE_DRAW_INDEXED_INSTANCED = 24;
constexpr uint16_t KZDL_SIZE_DRAW_INSTANCED = 20;
constexpr uint16_t KZDL_SIZE_DISPATCH = 16;

// The tag of the calls the pool posts to the render thread.
constexpr uint32_t KZDL_CALL_TAG_RENDER_THREAD = 0x03E66F15u;

// Index formats of the index commands.
constexpr uint8_t KZDL_INDEX_FORMAT_16 = 57;
constexpr uint8_t KZDL_INDEX_FORMAT_32 = 42;

// Plain reads and writes at byte offsets, so the layout never depends on how a
// compiler would pad a structure.
template <class T>
inline void KZDisplayList_Put(uint8_t* command, uint32_t offset, T value) {
    std::memcpy(command + offset, &value, sizeof(T));
}
template <class T>
inline T KZDisplayList_Get(const uint8_t* command, uint32_t offset) {
    T value;
    std::memcpy(&value, command + offset, sizeof(T));
    return value;
}
inline void KZDisplayList_PutPointer(uint8_t* command, uint32_t offset, const void* pointer) {
    KZDisplayList_Put<uint64_t>(command, offset, reinterpret_cast<uintptr_t>(pointer));
}
template <class T>
inline T* KZDisplayList_GetPointer(const uint8_t* command, uint32_t offset) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(KZDisplayList_Get<uint64_t>(command, offset)));
}

inline uint16_t KZDisplayList_CommandSize(const uint8_t* command) { return KZDisplayList_Get<uint16_t>(command, 0); }
inline uint8_t KZDisplayList_CommandOpcode(const uint8_t* command) { return command[2]; }
inline uint8_t KZDisplayList_CommandArgument(const uint8_t* command) { return command[3]; }
