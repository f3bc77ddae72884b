// Deflate and inflate through streams and in one call.
//
// Four containers: raw deflate, zlib, gzip and the engine's 16-byte "ZLIB"
// header followed by a zlib stream. The decoder inflates on Read, the encoder
// deflates on Write. Memory paths give zlib a fixed arena instead of the heap;
// arena sizes come from the linked zlib, measured once, and are never below
// the sizes the engine was designed with.
//
// No result words: operations answer a byte count (0 on failure) or a boolean,
// and the reason stays in the object's status (zlib's codes, -1 for a bad
// header, a short write or a trailer mismatch, -4 for memory).
#pragma once

#include "kzlibrary/file/kzstream.h"

class KZHEAPINTERFACE;
struct z_stream_s;

constexpr int32_t KZZLIB_FORMAT_DETECT = 0;
constexpr int32_t KZZLIB_FORMAT_RAW = 1;
constexpr int32_t KZZLIB_FORMAT_ZLIB = 2;
constexpr int32_t KZZLIB_FORMAT_GZIP = 3;
constexpr int32_t KZZLIB_FORMAT_CONTAINER = 4;

// The "ZLIB" container header; every field big-endian.
struct KZZLIB_CONTAINER_HEADER {
    char magic[4];                 // "ZLIB"
    uint8_t uncompressed_size[4];
    uint8_t compressed_size[4];    // including these 16 bytes
    uint8_t in_place_margin[4];    // extra bytes an in-place inflate needs; 0 from stream mode
};
static_assert(sizeof(KZZLIB_CONTAINER_HEADER) == 16);

// Arena sizes for zlib's inflate allocations.
struct KZZLIB_ARENA_SIZES {
    uint64_t inflate_with_window;  // state and a 32 KiB window
    uint64_t inflate_one_call;     // state only: a single Z_FINISH call needs no window
};
const KZZLIB_ARENA_SIZES& KZZlib_GetArenaSizes();

// The arena of an inflate: a bump allocator over a fixed block.
struct KZZLIB_ARENA {
    unsigned char* next;
    unsigned char* end;
};

class KZZLIB_ENCODER : public KZSTREAM {
    KZ_CLASS("KZZLIB_ENCODER", KZSTREAM)

    // target null: memory mode (the output grows in a heap block).
    explicit KZZLIB_ENCODER(KZHEAPINTERFACE* heap = nullptr, KZSTREAM* target = nullptr);
    ~KZZLIB_ENCODER() override;
    KZZLIB_ENCODER(const KZZLIB_ENCODER&) = delete;
    KZZLIB_ENCODER& operator=(const KZZLIB_ENCODER&) = delete;

    void SetTarget(KZSTREAM* target_stream) { target = target_stream; }

    // Memory mode with *output_buffer null starts with a 1 MiB block and sets
    // both variables. A level outside 0..9 means 9; window bits 0 mean 15.
    bool Begin(void** output_buffer, uint64_t* output_size, int32_t level, int32_t format, int32_t window_bits);
    uint64_t Feed(const void* data, uint64_t length, bool finish);
    // The compressed length, 0 on failure (memory mode then frees the block).
    uint64_t Finish();
    uint64_t CompressAll(void** output_buffer, uint64_t* output_size, const void* data, uint64_t length,
                         int32_t level, int32_t format, int32_t window_bits);

    uint64_t Write(const void* data, uint64_t count) override { return Feed(data, count, false); }
    uint64_t Read(void*, uint64_t) override { return 0; }
    uint64_t Peek(void*, uint64_t) override { return 0; }
    uint64_t GetSize() override { return 0; }
    uint64_t GetPosition() override { return 0; }
    bool SetPosition(uint64_t) override { return false; }
    int32_t GetCharacterSizeCode() override { return 0; }

    int32_t status = 0;

private:
    bool Flush();
    bool PutBytes(const void* bytes, uint64_t count);
    bool WriteContainerHeader();
    void End();

    z_stream_s* stream_ = nullptr;
    KZHEAPINTERFACE* heap_;
    KZSTREAM* target;
    void** caller_buffer_ = nullptr;
    uint64_t* caller_size_ = nullptr;
    unsigned char* buffer_ = nullptr;
    uint64_t capacity_ = 0;
    uint64_t header_position_ = 0;
    uint32_t crc_ = 0;
    uint64_t total_in_ = 0;
    uint64_t total_out_ = 0;  // bytes already written to the target (stream mode)
    int32_t format_ = 0;
    int32_t window_bits_ = 15;
    bool owns_buffer_ = false;
};

class KZZLIB_DECODER : public KZSTREAM {
    KZ_CLASS("KZZLIB_DECODER", KZSTREAM)

    static constexpr uint64_t kInputBufferSize = 43004;
    static constexpr uint64_t kArenaSize = 42880;

    explicit KZZLIB_DECODER(KZHEAPINTERFACE* heap = nullptr);
    ~KZZLIB_DECODER() override;
    KZZLIB_DECODER(const KZZLIB_DECODER&) = delete;
    KZZLIB_DECODER& operator=(const KZZLIB_DECODER&) = delete;

    // limit: the compressed bytes the decoder may take from the source
    // (UINT64_MAX: no limit). A memory stream source is inflated in place.
    bool Open(KZSTREAM* source, int32_t format, int32_t window_bits, uint64_t limit);
    bool OpenMemory(const void* data, uint64_t length, int32_t format, int32_t window_bits);
    uint64_t Read(void* buffer, uint64_t count) override;
    // The uncompressed length, 0 on failure (a gzip trailer mismatch too);
    // status 0 afterwards tells an empty success from a failure.
    uint64_t Finish();
    // *buffer null: a block from the decoder's heap sized from the container
    // or grown as needed. A caller's buffer is filled but never freed.
    // Answers the length; status 0 afterwards tells an empty success.
    uint64_t DecompressStream(void** buffer, uint64_t* size, KZSTREAM* source, int32_t format, int32_t window_bits,
                              uint64_t limit);
    uint64_t InflateBuffer(void** buffer, uint64_t* size, const void* data, uint64_t length, int32_t format,
                           int32_t window_bits);
    // The most bytes DecompressStream may make for a block of its own (data
    // from the network is capped by its callers); UINT64_MAX: no cap.
    void SetOutputLimit(uint64_t limit) { output_limit_ = limit; }

    uint64_t Write(const void*, uint64_t) override { return 0; }
    uint64_t Peek(void*, uint64_t) override { return 0; }
    uint64_t GetSize() override { return 0; }
    uint64_t GetPosition() override { return 0; }
    bool SetPosition(uint64_t) override { return false; }
    int32_t GetCharacterSizeCode() override { return 0; }

    int32_t status = 0;
    int32_t format = 0;

private:
    bool BeginInflate(int32_t window_bits);
    bool Refill();
    bool PullByte(uint8_t* byte);
    bool ParseGzipHeader();
    bool ParseContainerHeader();
    bool CheckGzipTrailer();
    // After a zlib stream end: a gzip member's trailer is checked and a
    // following member started, so that no member is silently dropped.
    void EndMember();
    bool StartsGzipMember();
    uint64_t InflateRound(unsigned char* out, uint64_t count);
    bool ContainerSizesFit() const;
    uint64_t DecompressInto(unsigned char* block, uint64_t capacity, void** buffer, uint64_t* size, bool owned,
                            KZSTREAM* source, int32_t new_format, int32_t window_bits, uint64_t limit);
    uint64_t DecompressGrowing(unsigned char* block, uint64_t capacity, void** buffer, uint64_t* size,
                               KZSTREAM* source, int32_t new_format, int32_t window_bits, uint64_t limit);
    void Drain();
    void End();

    z_stream_s* stream_ = nullptr;
    KZHEAPINTERFACE* heap_;
    KZSTREAM* source_ = nullptr;
    uint64_t limit_ = UINT64_MAX;
    uint64_t consumed_ = 0;  // compressed bytes taken from the source or the memory
    uint32_t crc_ = 0;
    uint64_t produced_ = 0;
    uint64_t member_produced_ = 0;  // output of the current gzip member
    uint64_t stated_size_ = UINT64_MAX;
    uint64_t stated_total_ = 0;     // "ZLIB": compressed size including the header
    uint64_t output_limit_ = UINT64_MAX;
    bool memory_mode_ = false;
    bool inflating_ = false;
    bool zlib_reads_gzip_ = false;
    KZZLIB_ARENA arena_{};
    alignas(16) unsigned char area_[kInputBufferSize + 1 > kArenaSize ? kInputBufferSize + 1 : kArenaSize];
};

// One-call operations.
bool KZZlib_DeflateBuffer(void** output_buffer, uint64_t* output_size, const void* data, uint64_t length,
                          int32_t level, KZHEAPINTERFACE* heap, int32_t window_bits);
bool KZZlib_InflateBuffer(void** output_buffer, uint64_t* output_size, const void* data, uint64_t length,
                          KZHEAPINTERFACE* heap, int32_t window_bits);
// Inflates a zlib stream into the destination without the heap. The source may
// lie inside the destination (at its end): then output never overtakes input.
// On success *capacity receives the uncompressed length.
bool KZZlib_InflateMemory(void* destination, uint64_t* capacity, const void* source, uint64_t source_length,
                          int32_t window_bits);
int32_t KZZlib_DetectFormat(const void* data, uint64_t length, bool allow_zlib);
int32_t KZZlib_DetectStreamFormat(KZSTREAM* stream, bool allow_zlib);
// The container header length (0 when the data cannot hold it); *trailer_size
// receives 8 for gzip, 0 otherwise.
uint64_t KZZlib_GetContainerHeaderSize(const void* data, uint64_t length, uint64_t* trailer_size);
uint64_t KZZlib_GetUncompressedSize(const void* data, uint64_t length, int32_t expected_format, int32_t* method);
uint64_t KZZlib_GetStreamUncompressedSize(KZSTREAM* stream, int32_t expected_format, int32_t* method);
// The extra bytes an in-place inflate of the zlib stream needs when the stream
// sits at the end of a buffer of uncompressed size + margin bytes.
uint64_t KZZlib_ComputeInPlaceMargin(uint64_t uncompressed_size, const void* stream, uint64_t length,
                                     int32_t window_bits);
bool KZZlib_IsZlibHeader(const void* data, uint64_t length);

// A plain incremental inflater over caller buffers with its own arena.
class KZZLIB_INFLATER {
public:
    static constexpr uint64_t kArenaSize = 49152;

    KZZLIB_INFLATER();
    ~KZZLIB_INFLATER();
    KZZLIB_INFLATER(const KZZLIB_INFLATER&) = delete;
    KZZLIB_INFLATER& operator=(const KZZLIB_INFLATER&) = delete;

    bool Init(const void* input, uint64_t input_length, void* output, uint64_t output_length, int32_t window_bits);
    void SetInput(const void* input, uint64_t length);
    void SetOutput(void* output, uint64_t length);
    // One inflate call: without flushing when asked, else with a sync flush.
    // False on an error; status keeps zlib's answer.
    bool Step(bool no_flush);
    // With flush, one more step when input is left; then ends the stream.
    bool End(bool flush);
    uint64_t GetInputLeft() const;
    uint64_t GetOutputLeft() const;
    bool IsFinished() const { return status == 1; }

    int32_t status = 0;

private:
    alignas(16) unsigned char stream_[128];
    KZZLIB_ARENA arena_{};
    bool open_ = false;
    alignas(16) unsigned char arena_memory_[kArenaSize];
};

// inflateBack streaming: the caller's state holds the stream and the window.
struct KZZLIB_INFLATE_BACK_STATE {
    alignas(16) unsigned char stream[128];
    alignas(16) unsigned char arena[KZZLIB_INFLATER::kArenaSize];
};

using KZZLIB_INPUT_CALLBACK = unsigned (*)(void* context, unsigned char** buffer);
using KZZLIB_OUTPUT_CALLBACK = int (*)(void* context, unsigned char* data, unsigned length);

// Inflates a zlib stream pulled through the input callback into the output
// callback. The 2 header bytes must pass the zlib header test; the check value
// after the deflate data is taken but not checked. True at the stream's end.
bool KZZlib_InflateBackStream(KZZLIB_INFLATE_BACK_STATE* state, KZZLIB_OUTPUT_CALLBACK output,
                              void* output_context, KZZLIB_INPUT_CALLBACK input, void* input_context);

// An output callback into a bounded buffer: copies what fits and stops the
// inflate when the data did not fit.
struct KZZLIB_BOUNDED_OUTPUT {
    unsigned char* next;
    unsigned char* end;
};
int KZZlib_BoundedOutput(void* context, unsigned char* data, unsigned length);
