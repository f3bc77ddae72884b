#include "qbl/roster/bitstream.h"

#include <cstring>

namespace {

uint64_t LowBits(uint64_t value, int n) { return n >= 64 ? value : value & ((uint64_t{1} << n) - 1); }

bool IsWidthInFormat(int n) { return n >= 0 && n <= BITSTREAM_MAX_WIDTH; }

}  // namespace

void BITSTREAM::Reset(uint8_t* buffer, int capacity, int length) {
    m_Buffer = buffer;
    m_Capacity = capacity < 0 ? 0 : capacity;
    m_Length = length;
    m_WriteAccumulator = 0;
    m_PendingBits = 0;
    m_Flush = nullptr;
    m_FlushUser = 0;
    m_Reserved = 0;
    m_MsbFirst = 1;
    m_Overflow = false;
    m_ReadPosition = 0;
    m_ReadAccumulator = 0;
    m_AvailableBits = 0;
    m_Refill = nullptr;
    m_RefillUser = 0;
}

void BITSTREAM_WRITER::Init(uint8_t* buffer, int capacity) { Reset(buffer, capacity, 0); }

void BITSTREAM_WRITER::SetFlushCallback(BITSTREAM_FLUSH_CALLBACK callback, uint64_t user) {
    m_Flush = callback;
    m_FlushUser = user;
}

void BITSTREAM_WRITER::StoreByte(uint8_t byte) {
    if (m_Length >= m_Capacity) {
        int taken = m_Flush ? m_Flush(m_Buffer, m_Length, m_FlushUser) : 0;
        if (taken < 0) taken = 0;
        if (taken > m_Length) taken = m_Length;
        if (taken > 0 && taken < m_Length) memmove(m_Buffer, m_Buffer + taken, static_cast<size_t>(m_Length - taken));
        m_Length -= taken;
    }
    if (m_Length >= m_Capacity) {
        // Nobody took anything: the byte is dropped rather than written past the end.
        m_Overflow = true;
        return;
    }
    m_Buffer[m_Length++] = byte;
}

void BITSTREAM_WRITER::WriteBits(uint64_t value, int n) {
    if (!IsWidthInFormat(n)) {
        m_Overflow = true;
        return;
    }
    if (n == 0) return;
    uint64_t v = LowBits(value, n);
    if (m_MsbFirst)
        m_WriteAccumulator = (m_WriteAccumulator << n) | v;
    else
        m_WriteAccumulator = (m_WriteAccumulator >> n) | (v << (64 - n));
    m_PendingBits += n;
    while (m_PendingBits >= 8) {
        uint8_t byte = m_MsbFirst ? static_cast<uint8_t>(m_WriteAccumulator >> (m_PendingBits - 8))
                                  : static_cast<uint8_t>(m_WriteAccumulator >> (64 - m_PendingBits));
        StoreByte(byte);
        m_PendingBits -= 8;
    }
}

void BITSTREAM_WRITER::Finish() {
    if (m_PendingBits > 0) WriteBits(0, 8 - m_PendingBits);
}

void BITSTREAM_READER::Init(const uint8_t* buffer, int capacity, int valid_bytes) {
    Reset(nullptr, capacity, valid_bytes);
    m_ReadBuffer = buffer;
}

void BITSTREAM_READER::SetRefillCallback(BITSTREAM_REFILL_CALLBACK callback, uint64_t user, uint8_t* writable_buffer) {
    m_Refill = callback;
    m_RefillUser = user;
    m_Buffer = writable_buffer;
    m_ReadBuffer = writable_buffer;
}

uint8_t BITSTREAM_READER::TakeByte() {
    if (m_ReadPosition >= m_Capacity) {
        int delivered = (m_Refill && m_Buffer) ? m_Refill(m_Buffer, m_Capacity, m_RefillUser) : 0;
        if (delivered > m_Capacity) delivered = m_Capacity;
        if (delivered <= 0) {
            // Exhausted: zero bits from here on, nothing read outside the buffer.
            m_Overflow = true;
            return 0;
        }
        if (delivered < m_Capacity)
            memmove(m_Buffer + (m_Capacity - delivered), m_Buffer, static_cast<size_t>(delivered));
        m_ReadPosition = m_Capacity - delivered;
    }
    return m_ReadBuffer[m_ReadPosition++];
}

uint64_t BITSTREAM_READER::ReadBits(int n) {
    if (!IsWidthInFormat(n)) {
        m_Overflow = true;
        return 0;
    }
    if (n == 0) return 0;
    while (m_AvailableBits < n) {
        uint64_t byte = TakeByte();
        if (m_MsbFirst)
            m_ReadAccumulator = (m_ReadAccumulator << 8) | byte;
        else
            m_ReadAccumulator = (m_ReadAccumulator >> 8) | (byte << 56);
        m_AvailableBits += 8;
    }
    uint64_t result = m_MsbFirst ? m_ReadAccumulator >> (m_AvailableBits - n)
                                 : m_ReadAccumulator >> (64 - m_AvailableBits);
    m_AvailableBits -= n;
    return LowBits(result, n);
}
