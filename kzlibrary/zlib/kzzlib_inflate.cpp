// Inflating: the decoder stream, in-place inflate and the one-call operations.
#include <algorithm>
#include <cstring>
#include <new>

#include "kzlibrary/zlib/kzzlib.h"
#include "kzlibrary/zlib/kzzlib_internal.h"

using namespace kzzlib;

namespace {

constexpr uint64_t kMinimumGrowStart = 4096;
constexpr uint64_t kMarginScratch = 8192;
// Stack room for an inflate arena; a linked zlib wanting more gets a heap block.
constexpr uint64_t kStackArena = 48 * 1024;

// An arena on the stack when the measured size fits, else one heap block.
class ARENA_BLOCK {
public:
    explicit ARENA_BLOCK(uint64_t size) : size_(size) {
        memory_ = size <= sizeof stack_ ? stack_ : static_cast<unsigned char*>(KZ_ALLOCATE(size));
    }
    ~ARENA_BLOCK() {
        if (memory_ != stack_) KZHeap_Free(memory_);
    }
    bool Attach(z_stream* stream) {
        if (!memory_) return false;
        UseArena(stream, &arena_, memory_, size_);
        return true;
    }

private:
    alignas(16) unsigned char stack_[kStackArena];
    unsigned char* memory_;
    uint64_t size_;
    KZZLIB_ARENA arena_{};
};

bool IsFailure(int code) { return code == Z_NEED_DICT || code == Z_DATA_ERROR || code == Z_MEM_ERROR || code == Z_STREAM_ERROR; }

}  // namespace

// --- Decoder ------------------------------------------------------------------

KZZLIB_DECODER::KZZLIB_DECODER(KZHEAPINTERFACE* heap) : heap_(heap) {}

KZZLIB_DECODER::~KZZLIB_DECODER() { Finish(); }

bool KZZLIB_DECODER::Open(KZSTREAM* source, int32_t new_format, int32_t window_bits, uint64_t limit) {
    Finish();
    if (!source) return false;
    if (source->IsKindOf(KZMEMORYSTREAM::ClassId)) {
        auto* memory = static_cast<KZMEMORYSTREAM*>(source);
        uint64_t available = memory->size > memory->position ? memory->size - memory->position : 0;
        uint64_t length = std::min(limit, available);
        const unsigned char* data = memory->buffer ? memory->buffer + memory->position : nullptr;
        memory->position += length;
        return OpenMemory(data, length, new_format, window_bits);
    }
    format = new_format == KZZLIB_FORMAT_DETECT ? KZZlib_DetectStreamFormat(source, true) : new_format;
    source_ = source;
    limit_ = limit;
    consumed_ = 0;
    memory_mode_ = false;
    stream_ = static_cast<z_stream*>(KZ_FILE_ALLOCATE(heap_, sizeof(z_stream)));
    if (!stream_) {
        status = Z_MEM_ERROR;
        return false;
    }
    std::memset(stream_, 0, sizeof(z_stream));
    UseHeap(stream_, heap_);
    stream_->next_in = area_;
    stream_->avail_in = 0;
    return BeginInflate(window_bits);
}

bool KZZLIB_DECODER::OpenMemory(const void* data, uint64_t length, int32_t new_format, int32_t window_bits) {
    Finish();
    if (!data) length = 0;
    format = new_format == KZZLIB_FORMAT_DETECT ? KZZlib_DetectFormat(data, length, true) : new_format;
    source_ = nullptr;
    memory_mode_ = true;
    // The stream structure and zlib's arena share the embedded area.
    stream_ = new (area_) z_stream{};
    uint64_t used = (sizeof(z_stream) + 15) & ~uint64_t{15};
    uint64_t arena_size = sizeof area_ - used;
    if (KZZlib_GetArenaSizes().inflate_with_window <= arena_size) {
        UseArena(stream_, &arena_, area_ + used, arena_size);
    } else {
        UseHeap(stream_, heap_);
    }
    stream_->next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream_->avail_in = static_cast<uInt>(std::min<uint64_t>(length, UINT32_MAX));
    consumed_ = 0;
    limit_ = UINT64_MAX;
    return BeginInflate(window_bits);
}

bool KZZLIB_DECODER::BeginInflate(int32_t window_bits) {
    status = 0;
    crc_ = crc32(0, nullptr, 0);
    produced_ = 0;
    member_produced_ = 0;
    stated_size_ = UINT64_MAX;
    stated_total_ = 0;
    int32_t bits = window_bits;
    if (format == KZZLIB_FORMAT_RAW) bits = -std::abs(window_bits ? window_bits : 15);
    if (format == KZZLIB_FORMAT_GZIP) bits = -15;
    if (format < KZZLIB_FORMAT_RAW || format > KZZLIB_FORMAT_CONTAINER) {
        status = -1;
        return false;
    }
    // The bytes before the inflate init would be taken by it; the headers are
    // read first, from the caller's input.
    int init = inflateInit2(stream_, bits);
    if (init != Z_OK) {
        status = init;
        stream_->state = nullptr;
        return false;
    }
    inflating_ = true;
    // Window bits above 15 let zlib read a gzip wrapper itself.
    zlib_reads_gzip_ = false;
    if (format == KZZLIB_FORMAT_ZLIB && window_bits > 15) {
        if (stream_->avail_in < 2) Refill();
        zlib_reads_gzip_ = StartsGzipMember();
    }
    if (format == KZZLIB_FORMAT_GZIP && !ParseGzipHeader()) status = -1;
    if (format == KZZLIB_FORMAT_CONTAINER && !ParseContainerHeader()) status = -1;
    return status == 0;
}

bool KZZLIB_DECODER::Refill() {
    if (memory_mode_ || !source_) return false;
    std::memmove(area_, stream_->next_in, stream_->avail_in);
    uint64_t room = kInputBufferSize - stream_->avail_in;
    room = std::min(room, limit_ > consumed_ ? limit_ - consumed_ : 0);
    uint64_t got = room ? source_->Read(area_ + stream_->avail_in, room) : 0;
    consumed_ += got;
    stream_->next_in = area_;
    stream_->avail_in += static_cast<uInt>(got);
    area_[stream_->avail_in] = 0;
    return got > 0;
}

bool KZZLIB_DECODER::PullByte(uint8_t* byte) {
    if (stream_->avail_in == 0 && !Refill()) return false;
    *byte = *stream_->next_in++;
    --stream_->avail_in;
    return true;
}

bool KZZLIB_DECODER::ParseGzipHeader() {
    uint8_t header[10];
    for (uint8_t& b : header) {
        if (!PullByte(&b)) return false;
    }
    if (header[0] != 0x1F || header[1] != 0x8B || header[2] != 8 || (header[3] & 0xE0)) return false;
    uint8_t flags = header[3];
    uLong header_crc = crc32(crc32(0, nullptr, 0), header, sizeof header);
    auto pull = [&](uint8_t* b) {
        if (!PullByte(b)) return false;
        header_crc = crc32(header_crc, b, 1);
        return true;
    };
    uint8_t b = 0;
    if (flags & 0x04) {
        uint8_t low, high;
        if (!pull(&low) || !pull(&high)) return false;
        for (uint32_t left = low | uint32_t{high} << 8; left; --left) {
            if (!pull(&b)) return false;
        }
    }
    for (uint8_t text_flag : {uint8_t{0x08}, uint8_t{0x10}}) {
        if (!(flags & text_flag)) continue;
        do {
            if (!pull(&b)) return false;
        } while (b);
    }
    if (flags & 0x02) {
        uint8_t low, high;
        if (!PullByte(&low) || !PullByte(&high)) return false;
        if ((low | uint32_t{high} << 8) != (header_crc & 0xFFFF)) return false;
    }
    crc_ = crc32(0, nullptr, 0);
    return true;
}

bool KZZLIB_DECODER::ParseContainerHeader() {
    // Only the header is taken before its stated total is known, so that the
    // decoder never reads past the container in its source.
    uint64_t given_limit = limit_;
    limit_ = std::min<uint64_t>(limit_, consumed_ + 16 - std::min<uint64_t>(stream_->avail_in, 16));
    uint8_t header[16];
    for (uint8_t& b : header) {
        if (!PullByte(&b)) return false;
    }
    if (std::memcmp(header, "ZLIB", 4) != 0) return false;
    uint64_t total = ReadBigEndian32(header + 8);
    if (total < 16) return false;
    stated_size_ = ReadBigEndian32(header + 4);
    stated_total_ = total;
    limit_ = std::min(given_limit, total);
    // A container stating more compressed bytes than its source holds is cut
    // short or corrupt: refused before anything is inflated.
    if (memory_mode_) {
        if (stream_->avail_in < total - 16) return false;
        stream_->avail_in = static_cast<uInt>(total - 16);
    } else if (given_limit < total) {
        return false;
    } else if (uint64_t source_size = source_->GetSize()) {
        uint64_t position = source_->GetPosition();
        uint64_t left = source_size > position ? source_size - position : 0;
        if (left + stream_->avail_in < total - 16) return false;
    }
    return true;
}

// The zlib stream of a "ZLIB" container ends exactly at the stated total.
bool KZZLIB_DECODER::ContainerSizesFit() const {
    return stream_->total_in + 16 == stated_total_ && produced_ == stated_size_;
}

// One inflate call into out (count 0: input is taken without output).
uint64_t KZZLIB_DECODER::InflateRound(unsigned char* out, uint64_t count) {
    if (stream_->avail_in == 0) Refill();
    stream_->next_out = out;
    stream_->avail_out = static_cast<uInt>(std::min<uint64_t>(count, kMaxCall));
    status = inflate(stream_, Z_NO_FLUSH);
    uint64_t made = static_cast<uint64_t>(stream_->next_out - out);
    if (format == KZZLIB_FORMAT_GZIP && made) crc_ = crc32(crc_, out, static_cast<uInt>(made));
    member_produced_ += made;
    produced_ += made;
    if (status == Z_STREAM_END) EndMember();
    return made;
}

uint64_t KZZLIB_DECODER::Read(void* buffer, uint64_t count) {
    if (!stream_ || !inflating_ || !buffer) return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    uint64_t done = 0;
    while ((status == Z_OK || status == Z_BUF_ERROR) && done < count) {
        uint64_t made = InflateRound(out + done, count - done);
        done += made;
        // zlib answers Z_OK only when it moved on; a round without output
        // that still moved on (headers, or the next gzip member) goes on.
        if (made == 0 && status != Z_OK) break;
    }
    return done;
}

// gzip files may hold several members one after the other; each is checked
// against its own trailer and all of them are output, as gzip itself does.
// Anything after the last member that is not another member is refused.
void KZZLIB_DECODER::EndMember() {
    if (format != KZZLIB_FORMAT_GZIP && !zlib_reads_gzip_) return;
    if (format == KZZLIB_FORMAT_GZIP && !CheckGzipTrailer()) {
        status = -1;
        return;
    }
    if (stream_->avail_in == 0) Refill();
    if (stream_->avail_in == 0) return;
    bool next_member = format == KZZLIB_FORMAT_GZIP ? ParseGzipHeader() : StartsGzipMember();
    if (!next_member || inflateReset(stream_) != Z_OK) {
        status = -1;
        return;
    }
    member_produced_ = 0;
    status = Z_OK;
}

bool KZZLIB_DECODER::StartsGzipMember() {
    if (stream_->avail_in < 2) Refill();
    return stream_->avail_in >= 2 && stream_->next_in[0] == 0x1F && stream_->next_in[1] == 0x8B;
}

bool KZZLIB_DECODER::CheckGzipTrailer() {
    uint8_t trailer[8];
    for (uint8_t& b : trailer) {
        if (!PullByte(&b)) return false;
    }
    uint32_t crc = trailer[0] | uint32_t{trailer[1]} << 8 | uint32_t{trailer[2]} << 16 | uint32_t{trailer[3]} << 24;
    uint32_t length =
        trailer[4] | uint32_t{trailer[5]} << 8 | uint32_t{trailer[6]} << 16 | uint32_t{trailer[7]} << 24;
    return crc == crc_ && length == static_cast<uint32_t>(member_produced_);
}

uint64_t KZZLIB_DECODER::Finish() {
    if (!stream_) return 0;
    if (inflating_) {
        Drain();
        // A container that inflates to another size than it states, or
        // whose stream ends before or after its stated total, is corrupt.
        if (status == Z_STREAM_END && format == KZZLIB_FORMAT_CONTAINER && !ContainerSizesFit()) status = -1;
        if (status == Z_STREAM_END) {
            status = inflateEnd(stream_);
        } else {
            inflateEnd(stream_);
            if (status == Z_OK) status = Z_BUF_ERROR;
        }
    }
    End();
    return status == Z_OK ? produced_ : 0;
}

// A reader that took exactly the uncompressed size may leave the end of the
// last block and the check value unread: they are consumed without output.
void KZZLIB_DECODER::Drain() {
    unsigned char none = 0;
    while (status == Z_OK || status == Z_BUF_ERROR) {
        if (stream_->avail_in == 0) Refill();
        uInt before = stream_->avail_in;
        InflateRound(&none, 0);
        if (stream_->avail_in == before && status != Z_OK) break;
    }
}

void KZZLIB_DECODER::End() {
    if (!memory_mode_) KZHeap_Free(stream_);
    stream_ = nullptr;
    inflating_ = false;
    source_ = nullptr;
}

uint64_t KZZLIB_DECODER::DecompressStream(void** buffer, uint64_t* size, KZSTREAM* source, int32_t new_format,
                                          int32_t window_bits, uint64_t limit) {
    status = -1;
    if (!buffer || !size || !source) return 0;
    unsigned char* block = static_cast<unsigned char*>(*buffer);
    if (block) return DecompressInto(block, *size, buffer, size, false, source, new_format, window_bits, limit);

    int32_t method = 0;
    uint64_t source_size = source->GetSize();
    uint64_t stated = KZZlib_GetStreamUncompressedSize(source, new_format, &method);
    if (stated && source_size && stated / kMaxDeflateRatio > source_size) return *size = 0;
    if (stated > output_limit_) return *size = 0;
    // A gzip trailer states the size of the last member only: a file of
    // several members grows past it.
    bool gzip = KZZlib_DetectStreamFormat(source, true) == KZZLIB_FORMAT_GZIP;
    if (stated && !gzip) {
        block = static_cast<unsigned char*>(KZ_FILE_ALLOCATE(heap_, stated));
        if (!block) return *size = 0;
        return DecompressInto(block, stated, buffer, size, true, source, new_format, window_bits, limit);
    }
    uint64_t capacity = stated;
    if (!capacity) {
        capacity = limit;
        if (source_size && source_size <= capacity) capacity = source_size;
        if (capacity == UINT64_MAX) capacity = kMemoryStartSize;
    }
    capacity = std::min(std::max(capacity, kMinimumGrowStart), std::max<uint64_t>(output_limit_, 1));
    block = static_cast<unsigned char*>(KZ_FILE_ALLOCATE(heap_, capacity));
    if (!block) return *size = 0;
    return DecompressGrowing(block, capacity, buffer, size, source, new_format, window_bits, limit);
}

// Exactly capacity bytes: success only when the data makes that many and no more.
uint64_t KZZLIB_DECODER::DecompressInto(unsigned char* block, uint64_t capacity, void** buffer, uint64_t* size,
                                        bool owned, KZSTREAM* source, int32_t new_format, int32_t window_bits,
                                        uint64_t limit) {
    uint64_t got = Open(source, new_format, window_bits, limit) ? Read(block, capacity) : 0;
    uint64_t result = Finish();
    if (status != Z_OK || got != capacity || result != capacity) {
        if (status == Z_OK) status = -1;
        // Only a block made here is freed: a caller's buffer stays theirs.
        if (owned) {
            KZHeap_Free(block);
            *buffer = nullptr;
        }
        return *size = 0;
    }
    *buffer = block;
    return *size = result;
}

// The size is unknown: the block doubles until the data ends, then shrinks to
// the result. Empty data succeeds with a block of its own and size 0.
uint64_t KZZLIB_DECODER::DecompressGrowing(unsigned char* block, uint64_t capacity, void** buffer, uint64_t* size,
                                           KZSTREAM* source, int32_t new_format, int32_t window_bits,
                                           uint64_t limit) {
    uint64_t filled = 0;
    if (Open(source, new_format, window_bits, limit)) {
        for (;;) {
            if (filled == capacity) {
                // A full block grows only when there is more to come.
                unsigned char next_byte;
                if (Read(&next_byte, 1) == 0) break;
                if (capacity >= output_limit_) {
                    // More output than the caller allows: refused, not cut short.
                    status = -1;
                    break;
                }
                uint64_t grown_capacity = std::min(capacity * 2, output_limit_);
                auto* grown = static_cast<unsigned char*>(KZ_FILE_ALLOCATE(heap_, grown_capacity));
                if (!grown) {
                    status = Z_MEM_ERROR;
                    break;
                }
                std::memcpy(grown, block, filled);
                KZHeap_Free(block);
                block = grown;
                capacity = grown_capacity;
                block[filled++] = next_byte;
            }
            uint64_t got = Read(block + filled, capacity - filled);
            filled += got;
            if (got == 0) break;
        }
    }
    uint64_t result = Finish();
    if (status != Z_OK || result != filled) {
        if (status == Z_OK) status = -1;
        KZHeap_Free(block);
        *buffer = nullptr;
        return *size = 0;
    }
    if (result < capacity) {
        auto* trimmed = static_cast<unsigned char*>(KZ_FILE_ALLOCATE(heap_, result ? result : 1));
        if (trimmed) {
            std::memcpy(trimmed, block, result);
            KZHeap_Free(block);
            block = trimmed;
        }
    }
    *buffer = block;
    return *size = result;
}

uint64_t KZZLIB_DECODER::InflateBuffer(void** buffer, uint64_t* size, const void* data, uint64_t length,
                                       int32_t new_format, int32_t window_bits) {
    KZMEMORYSTREAM memory;
    memory.Attach(const_cast<void*>(data), length, 0, false, true, 1, false);
    return DecompressStream(buffer, size, &memory, new_format, window_bits, UINT64_MAX);
}

// --- One call -----------------------------------------------------------------

bool KZZlib_DeflateBuffer(void** output_buffer, uint64_t* output_size, const void* data, uint64_t length,
                          int32_t level, KZHEAPINTERFACE* heap, int32_t window_bits) {
    KZZLIB_ENCODER encoder(heap);
    return encoder.CompressAll(output_buffer, output_size, data, length, level, KZZLIB_FORMAT_ZLIB,
                               window_bits) != 0;
}

bool KZZlib_InflateBuffer(void** output_buffer, uint64_t* output_size, const void* data, uint64_t length,
                          KZHEAPINTERFACE* heap, int32_t window_bits) {
    auto* decoder = static_cast<KZZLIB_DECODER*>(KZ_ALLOCATE_ALIGNED(sizeof(KZZLIB_DECODER), 16));
    if (!decoder) return false;
    new (decoder) KZZLIB_DECODER(heap);
    // An empty stream is a success with no bytes: the status tells it from a failure.
    decoder->InflateBuffer(output_buffer, output_size, data, length, KZZLIB_FORMAT_ZLIB, window_bits);
    bool done = decoder->status == Z_OK;
    decoder->~KZZLIB_DECODER();
    KZHeap_Free(decoder);
    return done;
}

bool KZZlib_InflateMemory(void* destination, uint64_t* capacity, const void* source, uint64_t source_length,
                          int32_t window_bits) {
    if (!destination || !capacity || !source || source_length > UINT32_MAX || *capacity > UINT32_MAX) return false;
    auto* out = static_cast<unsigned char*>(destination);
    const auto* in = static_cast<const unsigned char*>(source);
    unsigned char* out_end = out + *capacity;
    bool overlap = in < out_end && out < in + source_length;
    // In place only with the source at the end: output written before the
    // source would overwrite input not yet read.
    if (overlap && in < out) return false;
    z_stream stream{};
    ARENA_BLOCK arena(overlap ? KZZlib_GetArenaSizes().inflate_with_window
                              : KZZlib_GetArenaSizes().inflate_one_call);
    if (!arena.Attach(&stream) || inflateInit2(&stream, window_bits) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(source_length);
    stream.next_out = out;
    int code = Z_OK;
    if (!overlap) {
        stream.avail_out = static_cast<uInt>(*capacity);
        code = inflate(&stream, Z_FINISH);
    } else {
        bool retried = false;
        while (code != Z_STREAM_END && !IsFailure(code)) {
            uint64_t room = static_cast<uint64_t>(out_end - stream.next_out);
            if (stream.next_in >= stream.next_out && stream.next_in < out_end) {
                room = std::min<uint64_t>(room, static_cast<uint64_t>(stream.next_in - stream.next_out));
            }
            stream.avail_out = static_cast<uInt>(room);
            const Bytef* in_before = stream.next_in;
            const Bytef* out_before = stream.next_out;
            code = inflate(&stream, stream.avail_in && !retried ? Z_NO_FLUSH : Z_SYNC_FLUSH);
            bool progress = stream.next_in != in_before || stream.next_out != out_before;
            if (progress) {
                retried = false;
            } else if (!retried) {
                retried = true;
            } else {
                break;
            }
        }
    }
    uint64_t produced = stream.total_out;
    bool clean = inflateEnd(&stream) == Z_OK;
    if (code != Z_STREAM_END || !clean) return false;
    *capacity = produced;
    return true;
}

uint64_t KZZlib_ComputeInPlaceMargin(uint64_t uncompressed_size, const void* data, uint64_t length,
                                     int32_t window_bits) {
    if (!data || length > UINT32_MAX) return 0;
    z_stream stream{};
    ARENA_BLOCK arena(KZZlib_GetArenaSizes().inflate_with_window);
    if (!arena.Attach(&stream) || inflateInit2(&stream, window_bits) != Z_OK) return 0;
    unsigned char scratch[kMarginScratch];
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream.avail_in = static_cast<uInt>(length);
    // Positions relative to the stream's start; the output begins where it
    // would with no margin and moves back one byte per stalled round.
    int64_t output = static_cast<int64_t>(length) - static_cast<int64_t>(uncompressed_size);
    uint64_t margin = 0;
    const uint64_t most = uncompressed_size + length + 0x10000;
    while (stream.total_out < uncompressed_size && margin <= most) {
        int64_t gap = static_cast<int64_t>(stream.total_in) - output;
        stream.next_out = scratch;
        stream.avail_out = static_cast<uInt>(std::clamp<int64_t>(gap, 0, kMarginScratch));
        uLong in_before = stream.total_in;
        uLong out_before = stream.total_out;
        int code = inflate(&stream, stream.avail_in ? Z_NO_FLUSH : Z_SYNC_FLUSH);
        output += static_cast<int64_t>(stream.total_out - out_before);
        if (code == Z_STREAM_END || IsFailure(code)) break;
        if (stream.total_in == in_before && stream.total_out == out_before) {
            --output;
            ++margin;
        }
    }
    inflateEnd(&stream);
    // The buffer must hold the stream itself too: data that does not shrink
    // would otherwise get a margin that puts the stream's start before the buffer.
    if (length > uncompressed_size + margin) margin = length - uncompressed_size;
    return margin;
}
