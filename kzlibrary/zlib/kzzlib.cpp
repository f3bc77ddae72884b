#include "kzlibrary/zlib/kzzlib.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "kzlibrary/file/kzfile_heap.h"
#include "kzlibrary/zlib/kzzlib_internal.h"

namespace {

using namespace kzzlib;

// Counts what zlib asks for (rounded as the arena rounds) while really
// allocating it.
struct ALLOCATION_COUNT {
    uint64_t bytes = 0;
};

voidpf CountingZalloc(voidpf opaque, uInt items, uInt size) {
    static_cast<ALLOCATION_COUNT*>(opaque)->bytes += (uint64_t{items} * size + 7) & ~uint64_t{7};
    return KZ_ALLOCATE(uint64_t{items} * size);
}

KZZLIB_ARENA_SIZES MeasureArenas() {
    unsigned char plain[256];
    for (size_t i = 0; i < sizeof plain; ++i) plain[i] = static_cast<unsigned char>(i * 7);
    unsigned char packed[512];
    uLongf packed_length = sizeof packed;
    compress2(packed, &packed_length, plain, sizeof plain, 9);

    ALLOCATION_COUNT count;
    z_stream stream{};
    stream.zalloc = CountingZalloc;
    stream.zfree = HeapZfree;
    stream.opaque = &count;
    KZZLIB_ARENA_SIZES sizes{KZZLIB_DECODER::kArenaSize, 10240};
    if (inflateInit2(&stream, 15) != Z_OK) return sizes;
    uint64_t state_only = count.bytes;
    // A partial output makes zlib take its window.
    unsigned char out[sizeof plain];
    stream.next_in = packed;
    stream.avail_in = static_cast<uInt>(packed_length);
    stream.next_out = out;
    stream.avail_out = 16;
    inflate(&stream, Z_NO_FLUSH);
    uint64_t with_window = count.bytes;
    inflateEnd(&stream);
    // Room for the arena's own start alignment.
    sizes.inflate_with_window = std::max<uint64_t>(sizes.inflate_with_window, with_window + 8);
    sizes.inflate_one_call = std::max<uint64_t>(sizes.inflate_one_call, state_only + 8);
    return sizes;
}

}  // namespace

using namespace kzzlib;

const KZZLIB_ARENA_SIZES& KZZlib_GetArenaSizes() {
    static const KZZLIB_ARENA_SIZES sizes = MeasureArenas();
    return sizes;
}

// --- Detection and container facts -------------------------------------------

bool KZZlib_IsZlibHeader(const void* data, uint64_t length) {
    if (!data || length < 2) return false;
    const auto* b = static_cast<const unsigned char*>(data);
    return (b[0] * 256u + b[1]) % 31 == 0 && !(b[1] & 0x20) && (b[0] & 0x0F) == 8;
}

int32_t KZZlib_DetectFormat(const void* data, uint64_t length, bool allow_zlib) {
    const auto* b = static_cast<const unsigned char*>(data);
    if (b && length >= 4 && std::memcmp(b, "ZLIB", 4) == 0) return KZZLIB_FORMAT_CONTAINER;
    if (b && length >= 2 && b[0] == 0x1F && b[1] == 0x8B) return KZZLIB_FORMAT_GZIP;
    if (allow_zlib && KZZlib_IsZlibHeader(data, length)) return KZZLIB_FORMAT_ZLIB;
    return KZZLIB_FORMAT_RAW;
}

int32_t KZZlib_DetectStreamFormat(KZSTREAM* stream, bool allow_zlib) {
    unsigned char head[4] = {};
    stream->SetPosition(0);
    uint64_t got = stream->Peek(head, 4);
    return KZZlib_DetectFormat(head, got, allow_zlib);
}

uint64_t KZZlib_GetContainerHeaderSize(const void* data, uint64_t length, uint64_t* trailer_size) {
    if (trailer_size) *trailer_size = 0;
    const auto* b = static_cast<const unsigned char*>(data);
    switch (KZZlib_DetectFormat(data, length, true)) {
        case KZZLIB_FORMAT_CONTAINER: return 16;
        case KZZLIB_FORMAT_ZLIB: return 2;
        case KZZLIB_FORMAT_RAW: return 0;
        default: break;
    }
    if (length < 10) return 0;
    uint8_t flags = b[3];
    uint64_t size = 10;
    if (flags & 0x04) {
        if (length < size + 2) return 0;
        size += 2 + (b[size] | uint64_t{b[size + 1]} << 8);
    }
    for (uint8_t text_flag : {uint8_t{0x08}, uint8_t{0x10}}) {
        if (!(flags & text_flag)) continue;
        while (size < length && b[size]) ++size;
        ++size;  // the terminator
    }
    if (flags & 0x02) size += 2;
    if (size + 8 > length) return 0;
    if (trailer_size) *trailer_size = 8;
    return size;
}

uint64_t KZZlib_GetUncompressedSize(const void* data, uint64_t length, int32_t expected_format, int32_t* method) {
    if (method) *method = 0;
    int32_t format = KZZlib_DetectFormat(data, length, true);
    if (expected_format && expected_format != format) return 0;
    const auto* b = static_cast<const unsigned char*>(data);
    if (format == KZZLIB_FORMAT_GZIP && length >= 18) {
        if (method) *method = b[2];
        const unsigned char* tail = b + length - 4;
        return tail[0] | uint64_t{tail[1]} << 8 | uint64_t{tail[2]} << 16 | uint64_t{tail[3]} << 24;
    }
    if (format == KZZLIB_FORMAT_CONTAINER && length >= 16) {
        if (method) *method = 8;
        return ReadBigEndian32(b + 4);
    }
    return 0;
}

uint64_t KZZlib_GetStreamUncompressedSize(KZSTREAM* stream, int32_t expected_format, int32_t* method) {
    if (method) *method = 0;
    unsigned char head[16] = {};
    stream->SetPosition(0);
    uint64_t got = stream->Peek(head, sizeof head);
    int32_t format = KZZlib_DetectFormat(head, got, true);
    uint64_t result = 0;
    if (expected_format && expected_format != format) return 0;
    if (format == KZZLIB_FORMAT_CONTAINER && got == 16) {
        if (method) *method = 8;
        result = ReadBigEndian32(head + 4);
    } else if (format == KZZLIB_FORMAT_GZIP && got >= 3 && stream->GetSize() >= 18) {
        if (method) *method = head[2];
        unsigned char tail[4];
        stream->SetPosition(stream->GetSize() - 4);
        if (stream->Read(tail, 4) == 4) {
            result = tail[0] | uint64_t{tail[1]} << 8 | uint64_t{tail[2]} << 16 | uint64_t{tail[3]} << 24;
        }
    }
    stream->SetPosition(0);
    return result;
}

// --- Encoder ------------------------------------------------------------------

KZZLIB_ENCODER::KZZLIB_ENCODER(KZHEAPINTERFACE* heap, KZSTREAM* target_stream)
    : heap_(heap), target(target_stream) {}

KZZLIB_ENCODER::~KZZLIB_ENCODER() { Finish(); }

bool KZZLIB_ENCODER::Begin(void** output_buffer, uint64_t* output_size, int32_t level, int32_t format,
                           int32_t window_bits) {
    if (stream_) Finish();
    status = 0;
    if (format < KZZLIB_FORMAT_RAW || format > KZZLIB_FORMAT_CONTAINER || (!target && !output_buffer)) {
        status = -1;
        if (output_size) *output_size = 0;
        return false;
    }
    if (level < 0 || level > 9) level = 9;
    int32_t bits = window_bits == 0 || format == KZZLIB_FORMAT_GZIP ? 15 : window_bits;
    if (format == KZZLIB_FORMAT_RAW || format == KZZLIB_FORMAT_GZIP) bits = -std::abs(bits);
    format_ = format;
    window_bits_ = bits;
    caller_buffer_ = output_buffer;
    caller_size_ = output_size;
    crc_ = crc32(0, nullptr, 0);
    total_in_ = 0;
    total_out_ = 0;

    stream_ = static_cast<z_stream*>(KZFileHeap_Allocate(heap_, sizeof(z_stream), KZHEAP_FLAG_ZERO, KZ_FILE_HASH,
                                                         __LINE__));
    if (!stream_) {
        status = Z_MEM_ERROR;
        return false;
    }
    std::memset(stream_, 0, sizeof(z_stream));
    UseHeap(stream_, heap_);
    int init = deflateInit2(stream_, level, Z_DEFLATED, bits, 8, Z_DEFAULT_STRATEGY);
    if (init != Z_OK) {
        KZHeap_Free(stream_);
        stream_ = nullptr;
        status = init;
        return false;
    }
    owns_buffer_ = false;
    if (target) {
        capacity_ = kChunkSize;
        buffer_ = static_cast<unsigned char*>(KZ_FILE_ALLOCATE(heap_, capacity_));
        owns_buffer_ = true;
    } else if (*output_buffer) {
        buffer_ = static_cast<unsigned char*>(*output_buffer);
        capacity_ = output_size ? *output_size : 0;
    } else {
        capacity_ = kMemoryStartSize;
        buffer_ = static_cast<unsigned char*>(KZ_FILE_ALLOCATE(heap_, capacity_));
        owns_buffer_ = true;
        *output_buffer = buffer_;
        if (output_size) *output_size = capacity_;
    }
    if (!buffer_) {
        status = Z_MEM_ERROR;
        return false;
    }
    stream_->next_out = buffer_;
    stream_->avail_out = static_cast<uInt>(std::min<uint64_t>(capacity_, UINT32_MAX));
    if (format == KZZLIB_FORMAT_GZIP) PutBytes(kGzipHeader, sizeof kGzipHeader);
    if (format == KZZLIB_FORMAT_CONTAINER) {
        if (target) {
            header_position_ = target->GetPosition();
            if (!target->SetPosition(header_position_)) status = -1;
        }
        const unsigned char placeholder[16] = {'Z', 'L', 'I', 'B'};
        if (status == 0) PutBytes(placeholder, sizeof placeholder);
    }
    return status == 0;
}

// Makes room in the output: a full chunk goes to the target; a full memory
// buffer doubles.
bool KZZLIB_ENCODER::Flush() {
    uint64_t produced = static_cast<uint64_t>(stream_->next_out - buffer_);
    if (target) {
        if (produced && target->Write(buffer_, produced) != produced) {
            status = -1;
            return false;
        }
        total_out_ += produced;
        stream_->next_out = buffer_;
        stream_->avail_out = static_cast<uInt>(capacity_);
        return true;
    }
    if (stream_->avail_out) return true;
    uint64_t grown = std::max<uint64_t>(capacity_ * 2, 4096);
    auto* block = static_cast<unsigned char*>(KZ_FILE_ALLOCATE(heap_, grown));
    if (!block) {
        status = Z_MEM_ERROR;
        return false;
    }
    std::memcpy(block, buffer_, produced);
    // A caller's buffer is theirs: it is left as it was, never freed.
    if (owns_buffer_) KZHeap_Free(buffer_);
    owns_buffer_ = true;
    buffer_ = block;
    capacity_ = grown;
    stream_->next_out = buffer_ + produced;
    stream_->avail_out = static_cast<uInt>(std::min<uint64_t>(grown - produced, UINT32_MAX));
    *caller_buffer_ = buffer_;
    if (caller_size_) *caller_size_ = capacity_;
    return true;
}

bool KZZLIB_ENCODER::PutBytes(const void* bytes, uint64_t count) {
    const auto* from = static_cast<const unsigned char*>(bytes);
    while (count) {
        if (stream_->avail_out == 0 && !Flush()) return false;
        uInt part = static_cast<uInt>(std::min<uint64_t>(count, stream_->avail_out));
        std::memcpy(stream_->next_out, from, part);
        stream_->next_out += part;
        stream_->avail_out -= part;
        from += part;
        count -= part;
    }
    return true;
}

uint64_t KZZLIB_ENCODER::Feed(const void* data, uint64_t length, bool finish) {
    if (!stream_ || (status != Z_OK && status != Z_BUF_ERROR)) return 0;
    uInt given = static_cast<uInt>(std::min<uint64_t>(length, UINT32_MAX));
    stream_->next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream_->avail_in = data ? given : 0;
    while (status == Z_OK || status == Z_BUF_ERROR) {
        if (stream_->avail_in == 0 && !finish) break;
        if (stream_->avail_out == 0 && !Flush()) break;
        uInt in_before = stream_->avail_in;
        uInt out_before = stream_->avail_out;
        status = deflate(stream_, finish ? Z_FINISH : Z_NO_FLUSH);
        bool progress = stream_->avail_in != in_before || stream_->avail_out != out_before;
        if (status == Z_STREAM_END || (status == Z_BUF_ERROR && !progress)) break;
    }
    uint64_t consumed = (data ? given : 0) - stream_->avail_in;
    if (format_ == KZZLIB_FORMAT_GZIP && consumed) crc_ = crc32(crc_, static_cast<const Bytef*>(data), consumed);
    total_in_ += consumed;
    return consumed;
}

bool KZZLIB_ENCODER::WriteContainerHeader() {
    uint64_t produced = static_cast<uint64_t>(stream_->next_out - buffer_);
    KZZLIB_CONTAINER_HEADER header;
    std::memcpy(header.magic, "ZLIB", 4);
    WriteBigEndian32(header.uncompressed_size, total_in_);
    WriteBigEndian32(header.compressed_size, total_out_ + produced);
    WriteBigEndian32(header.in_place_margin, 0);
    if (!target) {
        if (produced < 16) return false;
        WriteBigEndian32(header.in_place_margin,
                         KZZlib_ComputeInPlaceMargin(total_in_, buffer_ + 16, produced - 16, window_bits_));
        std::memcpy(buffer_, &header, 16);
        return true;
    }
    if (!Flush()) return false;
    uint64_t end = target->GetPosition();
    bool written = target->SetPosition(header_position_) && target->Write(&header, 16) == 16;
    target->SetPosition(end);
    return written;
}

uint64_t KZZLIB_ENCODER::Finish() {
    if (!stream_) return 0;
    Feed(nullptr, 0, true);
    if (status == Z_STREAM_END) {
        status = deflateEnd(stream_);
    } else {
        deflateEnd(stream_);
        if (status == Z_OK) status = Z_BUF_ERROR;
    }
    if (status == Z_OK && format_ == KZZLIB_FORMAT_GZIP) {
        uint8_t trailer[8];
        WriteLittleEndian32(trailer, crc_);
        WriteLittleEndian32(trailer + 4, total_in_);
        if (!PutBytes(trailer, sizeof trailer)) status = -1;
    }
    if (status == Z_OK && format_ == KZZLIB_FORMAT_CONTAINER && !WriteContainerHeader()) status = -1;
    if (status == Z_OK && target && !Flush()) status = -1;
    uint64_t result = 0;
    if (status == Z_OK) result = target ? total_out_ : static_cast<uint64_t>(stream_->next_out - buffer_);
    End();
    if (caller_size_) *caller_size_ = result;
    return result;
}

void KZZLIB_ENCODER::End() {
    uint64_t produced = stream_ ? static_cast<uint64_t>(stream_->next_out - buffer_) : 0;
    if (!target && caller_buffer_) {
        if (status != Z_OK) {
            if (owns_buffer_) KZHeap_Free(buffer_);
            *caller_buffer_ = owns_buffer_ ? nullptr : *caller_buffer_;
        } else if (owns_buffer_ && produced < capacity_) {
            // The block shrinks to the compressed length.
            auto* trimmed = static_cast<unsigned char*>(KZ_FILE_ALLOCATE(heap_, produced ? produced : 1));
            if (trimmed) {
                std::memcpy(trimmed, buffer_, produced);
                KZHeap_Free(buffer_);
                *caller_buffer_ = trimmed;
            }
        }
    } else if (owns_buffer_) {
        KZHeap_Free(buffer_);
    }
    KZHeap_Free(stream_);
    stream_ = nullptr;
    buffer_ = nullptr;
    capacity_ = 0;
}

uint64_t KZZLIB_ENCODER::CompressAll(void** output_buffer, uint64_t* output_size, const void* data,
                                     uint64_t length, int32_t level, int32_t format, int32_t window_bits) {
    if (!Begin(output_buffer, output_size, level, format, window_bits)) {
        return Finish();
    }
    const auto* from = static_cast<const unsigned char*>(data);
    while (length > UINT32_MAX && status == Z_OK) {
        uint64_t taken = Feed(from, UINT32_MAX, false);
        from += taken;
        length -= taken;
        if (!taken) break;
    }
    Feed(from, length, true);
    return Finish();
}
