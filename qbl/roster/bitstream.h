// Bit streams: records packed field by field with no alignment between
// fields. One stream record serves either direction; writers and readers must
// agree bit for bit, so the layout of the bits is fixed here (most significant
// bit first for every stream the game writes).
#pragma once

#include <cstdint>

// (buffer, bytes stored, user value) -> bytes taken from the front.
using BITSTREAM_FLUSH_CALLBACK = int (*)(uint8_t* buffer, int length, uint64_t user);
// (buffer, capacity, user value) -> new bytes placed at the front.
using BITSTREAM_REFILL_CALLBACK = int (*)(uint8_t* buffer, int capacity, uint64_t user);

// Widest field one call moves exactly: the accumulator keeps at most seven
// bits over from the previous call.
constexpr int BITSTREAM_MAX_WIDTH = 57;

class BITSTREAM {
public:
    // Set when a writer had nowhere to put a byte, a reader ran out of data or
    // a width outside 0..57 was asked for. The stream never touches memory
    // outside its buffer; the flagged operation stores nothing or reads zeros.
    bool HasOverflowed() const { return m_Overflow; }
    int GetLength() const { return m_Length; }
    int GetCapacity() const { return m_Capacity; }

protected:
    void Reset(uint8_t* buffer, int capacity, int length);

    uint8_t* m_Buffer = nullptr;
    int32_t m_Capacity = 0;
    int32_t m_Length = 0;
    uint64_t m_WriteAccumulator = 0;
    int32_t m_PendingBits = 0;
    BITSTREAM_FLUSH_CALLBACK m_Flush = nullptr;
    uint64_t m_FlushUser = 0;
    uint8_t m_Reserved = 0;
    uint8_t m_MsbFirst = 1;
    bool m_Overflow = false;
    int32_t m_ReadPosition = 0;
    uint64_t m_ReadAccumulator = 0;
    int32_t m_AvailableBits = 0;
    BITSTREAM_REFILL_CALLBACK m_Refill = nullptr;
    uint64_t m_RefillUser = 0;
};

class BITSTREAM_WRITER : public BITSTREAM {
public:
    BITSTREAM_WRITER() = default;
    BITSTREAM_WRITER(uint8_t* buffer, int capacity) { Init(buffer, capacity); }
    void Init(uint8_t* buffer, int capacity);
    void SetFlushCallback(BITSTREAM_FLUSH_CALLBACK callback, uint64_t user);
    // 1 most significant bit first (every stream of the game), 0 the mirror form.
    void SetOrder(int msb_first) { m_MsbFirst = msb_first ? 1 : 0; }
    // Appends the low n bits of value.
    void WriteBits(uint64_t value, int n);
    // Pads the last byte with zero bits; afterwards the length is the stream's size.
    void Finish();

private:
    void StoreByte(uint8_t byte);
};

class BITSTREAM_READER : public BITSTREAM {
public:
    BITSTREAM_READER() = default;
    BITSTREAM_READER(const uint8_t* buffer, int capacity) { Init(buffer, capacity, capacity); }
    void Init(const uint8_t* buffer, int capacity, int valid_bytes);
    // A refill callback writes into the buffer, which must then be writable.
    void SetRefillCallback(BITSTREAM_REFILL_CALLBACK callback, uint64_t user, uint8_t* writable_buffer);
    void SetOrder(int msb_first) { m_MsbFirst = msb_first ? 1 : 0; }
    // The next n bits, zero-extended.
    uint64_t ReadBits(int n);

private:
    uint8_t TakeByte();
    const uint8_t* m_ReadBuffer = nullptr;
};

// Bytes a stream of that many bits takes once finished.
constexpr int BitStream_BytesForBits(int64_t bits) { return static_cast<int>((bits + 7) / 8); }
