// The incremental inflater and inflateBack streaming.
#include <algorithm>
#include <cstring>
#include <new>

#include "kzlibrary/zlib/kzzlib.h"
#include "kzlibrary/zlib/kzzlib_internal.h"

using namespace kzzlib;

static_assert(sizeof(z_stream) <= 128, "the stream storage must hold zlib's stream structure");

namespace {

z_stream* Stream(unsigned char* storage) { return std::launder(reinterpret_cast<z_stream*>(storage)); }
const z_stream* Stream(const unsigned char* storage) {
    return std::launder(reinterpret_cast<const z_stream*>(storage));
}

// Takes count bytes from what is buffered, asking the callback for more.
bool PullBytes(z_stream* stream, KZZLIB_INPUT_CALLBACK input, void* context, unsigned char* out, unsigned count) {
    while (count) {
        if (stream->avail_in == 0) {
            unsigned char* buffer = nullptr;
            stream->avail_in = input(context, &buffer);
            stream->next_in = buffer;
            if (stream->avail_in == 0 || !buffer) return false;
        }
        unsigned part = std::min(count, stream->avail_in);
        if (out) {
            std::memcpy(out, stream->next_in, part);
            out += part;
        }
        stream->next_in += part;
        stream->avail_in -= part;
        count -= part;
    }
    return true;
}

}  // namespace

// --- KZZLIB_INFLATER ----------------------------------------------------------

KZZLIB_INFLATER::KZZLIB_INFLATER() { new (stream_) z_stream{}; }

KZZLIB_INFLATER::~KZZLIB_INFLATER() {
    if (open_) inflateEnd(Stream(stream_));
}

bool KZZLIB_INFLATER::Init(const void* input, uint64_t input_length, void* output, uint64_t output_length,
                           int32_t window_bits) {
    z_stream* stream = Stream(stream_);
    if (open_) inflateEnd(stream);
    open_ = false;
    *stream = z_stream{};
    if (KZZlib_GetArenaSizes().inflate_with_window <= sizeof arena_memory_) {
        UseArena(stream, &arena_, arena_memory_, sizeof arena_memory_);
    } else {
        UseHeap(stream, nullptr);
    }
    status = inflateInit2(stream, window_bits);
    if (status != Z_OK) return false;
    open_ = true;
    SetInput(input, input_length);
    SetOutput(output, output_length);
    return true;
}

void KZZLIB_INFLATER::SetInput(const void* input, uint64_t length) {
    z_stream* stream = Stream(stream_);
    stream->next_in = static_cast<Bytef*>(const_cast<void*>(input));
    stream->avail_in = input ? static_cast<uInt>(std::min<uint64_t>(length, UINT32_MAX)) : 0;
}

void KZZLIB_INFLATER::SetOutput(void* output, uint64_t length) {
    z_stream* stream = Stream(stream_);
    stream->next_out = static_cast<Bytef*>(output);
    stream->avail_out = output ? static_cast<uInt>(std::min<uint64_t>(length, UINT32_MAX)) : 0;
}

bool KZZLIB_INFLATER::Step(bool no_flush) {
    if (!open_) return false;
    status = inflate(Stream(stream_), no_flush ? Z_NO_FLUSH : Z_SYNC_FLUSH);
    return status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR;
}

bool KZZLIB_INFLATER::End(bool flush) {
    if (!open_) return false;
    bool stepped = true;
    if (flush && GetInputLeft()) stepped = Step(true);
    open_ = false;
    return inflateEnd(Stream(stream_)) == Z_OK && stepped;
}

uint64_t KZZLIB_INFLATER::GetInputLeft() const { return Stream(stream_)->avail_in; }
uint64_t KZZLIB_INFLATER::GetOutputLeft() const { return Stream(stream_)->avail_out; }

// --- inflateBack --------------------------------------------------------------

bool KZZlib_InflateBackStream(KZZLIB_INFLATE_BACK_STATE* state, KZZLIB_OUTPUT_CALLBACK output,
                              void* output_context, KZZLIB_INPUT_CALLBACK input, void* input_context) {
    if (!state || !output || !input) return false;
    z_stream* stream = new (state->stream) z_stream{};
    unsigned char header[2];
    if (!PullBytes(stream, input, input_context, header, 2) || !KZZlib_IsZlibHeader(header, 2)) return false;
    const int window_bits = (header[0] >> 4) + 8;
    const uint64_t window_size = uint64_t{1} << window_bits;
    if (window_bits > 15) return false;
    // The window comes first in the arena; zlib's state takes what follows.
    KZZLIB_ARENA arena{};
    if (KZZlib_GetArenaSizes().inflate_one_call <= sizeof state->arena - window_size) {
        UseArena(stream, &arena, state->arena + window_size, sizeof state->arena - window_size);
    } else {
        UseHeap(stream, nullptr);
    }
    // inflateBack copies a distance reaching before the first byte it wrote
    // out of the window's unwritten end (plain inflate refuses such a
    // stream): a zeroed window keeps earlier memory out of the output.
    std::memset(state->arena, 0, window_size);
    if (inflateBackInit(stream, window_bits, state->arena) != Z_OK) return false;
    int code = inflateBack(stream, input, input_context, output, output_context);
    inflateBackEnd(stream);
    if (code != Z_STREAM_END) return false;
    // The check value follows the deflate data; it is taken, not checked.
    PullBytes(stream, input, input_context, nullptr, 4);
    return true;
}

int KZZlib_BoundedOutput(void* context, unsigned char* data, unsigned length) {
    auto* bounded = static_cast<KZZLIB_BOUNDED_OUTPUT*>(context);
    uint64_t room = static_cast<uint64_t>(bounded->end - bounded->next);
    uint64_t taken = std::min<uint64_t>(room, length);
    std::memcpy(bounded->next, data, taken);
    bounded->next += taken;
    return taken < length ? 1 : 0;
}
