// Fuzzes the zlib stream wrappers in all four containers.
//
// The first input byte picks a container (raw, zlib, gzip, "ZLIB") and how the
// rest is inflated: from memory or through a plain stream, into a block of the
// decoder's choosing or a caller's buffer. Any bytes must be refused or
// inflated without a fault. Then the rest is deflated in that container and
// must inflate back to itself, from memory and through a stream.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "zlib_streams: %s\n", what);
    std::abort();
}

// A stream that is not a memory stream, so the decoder reads it in chunks.
class PLAIN_STREAM : public KZSTREAM {
public:
    PLAIN_STREAM(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}
    uint64_t Read(void* buffer, uint64_t count) override {
        uint64_t got = Peek(buffer, count);
        position_ += got;
        return got;
    }
    uint64_t Peek(void* buffer, uint64_t count) override {
        if (position_ >= size_) return 0;
        count = count < size_ - position_ ? count : size_ - position_;
        if (count) std::memcpy(buffer, data_ + position_, count);
        return count;
    }
    uint64_t Write(const void*, uint64_t) override { return 0; }
    uint64_t GetSize() override { return size_; }
    uint64_t GetPosition() override { return position_; }
    bool SetPosition(uint64_t at) override {
        position_ = at;
        return true;
    }
    int32_t GetCharacterSizeCode() override { return 0; }

private:
    const uint8_t* data_;
    uint64_t size_;
    uint64_t position_ = 0;
};

KZZLIB_DECODER* NewDecoder() { return new (KZ_ALLOCATE_ALIGNED(sizeof(KZZLIB_DECODER), 16)) KZZLIB_DECODER(); }

void DeleteDecoder(KZZLIB_DECODER* decoder) {
    decoder->~KZZLIB_DECODER();
    KZHeap_Free(decoder);
}

// Inflates; returns whether it succeeded and the bytes in out.
bool Inflate(const uint8_t* data, uint64_t size, int32_t format, bool through_stream, bool caller_buffer,
             std::vector<uint8_t>* out) {
    KZZLIB_DECODER* decoder = NewDecoder();
    std::vector<uint8_t> given(caller_buffer ? out->size() : 0);
    void* buffer = caller_buffer ? given.data() : nullptr;
    uint64_t length = given.size();
    uint64_t result = 0;
    if (through_stream) {
        PLAIN_STREAM source(data, size);
        result = decoder->DecompressStream(&buffer, &length, &source, format, 0, UINT64_MAX);
    } else {
        result = decoder->InflateBuffer(&buffer, &length, data, size, format, 0);
    }
    DeleteDecoder(decoder);
    if (caller_buffer) {
        if (buffer != given.data()) Fail("a caller's buffer was replaced");
        if (result) out->assign(given.begin(), given.begin() + static_cast<long>(result));
        return result != 0;
    }
    if (result && !buffer) Fail("success without a buffer");
    if (buffer) out->assign(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + length);
    KZHeap_Free(buffer);
    return result != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t choice = data[0];
    const int32_t format = choice % 5;
    const bool through_stream = choice & 0x08;
    const bool caller_buffer = choice & 0x10;
    const uint8_t* rest = data + 1;
    const uint64_t rest_size = size - 1;

    std::vector<uint8_t> out(4 * rest_size + 64);
    Inflate(rest, rest_size, format, through_stream, caller_buffer, &out);

    const int32_t container = format == 0 ? 1 + (choice >> 5) % 4 : format;
    void* packed = nullptr;
    uint64_t packed_size = 0;
    KZZLIB_ENCODER encoder;
    if (!encoder.CompressAll(&packed, &packed_size, rest, rest_size, (choice >> 5) + 1, container, 0)) {
        Fail("deflate failed");
    }
    for (bool stream : {false, true}) {
        std::vector<uint8_t> back;
        if (!Inflate(static_cast<uint8_t*>(packed), packed_size, container, stream, false, &back) && rest_size) {
            Fail("own output did not inflate");
        }
        if (back.size() != rest_size || (rest_size && std::memcmp(back.data(), rest, rest_size) != 0)) {
            Fail("round trip changed the bytes");
        }
    }
    KZHeap_Free(packed);
    return 0;
}
