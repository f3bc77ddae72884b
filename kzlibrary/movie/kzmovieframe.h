// Pieces of the movie decoder: bordered YUV 4:2:0 frames, their pixel
// layouts, and frame prediction by one motion vector per 16×16 block (vectors
// coded with Huffman streams and context-coded block masks).
#pragma once

#include <cstdint>

class KZHEAPINTERFACE;

struct MOVIE_FRAME {
    uint32_t width = 0;   // multiple of 16
    uint32_t height = 0;  // multiple of 16
    uint32_t border = 0;  // even
    uint32_t stride = 0;  // width + 2 border
    uint8_t* base = nullptr;
    uint8_t* y = nullptr;
    uint8_t* u = nullptr;
    uint8_t* v = nullptr;
    bool owns_base = false;
    KZHEAPINTERFACE* heap = nullptr;
};

uint64_t MovieFrame_BufferSize(uint32_t width, uint32_t height, uint32_t border);
// base null: the frame allocates (and later frees) its own block from its heap
// (null: the global heap). False for a shape that is not a multiple of 16, an
// odd border, or a failed allocation.
bool MovieFrame_Setup(MOVIE_FRAME* frame, uint32_t width, uint32_t height, uint32_t border, uint8_t* base);
void MovieFrame_Release(MOVIE_FRAME* frame);
void MovieFrame_ExtendBorder(MOVIE_FRAME* frame);

void MovieFrame_ToUYVY(const MOVIE_FRAME* frame, void* destination, uint64_t pitch);
void MovieFrame_ToYUY2(const MOVIE_FRAME* frame, void* destination, uint64_t pitch);
void MovieFrame_ToAVYU(const MOVIE_FRAME* frame, void* destination, uint64_t pitch);
void MovieFrame_ToRGB(const MOVIE_FRAME* frame, void* destination, uint64_t pitch);
void MovieFrame_ToNV12(const MOVIE_FRAME* frame, void* luma, void* chroma, uint64_t pitch);

struct MOVIE_VECTOR {
    int16_t x;  // half luma samples
    int16_t y;
};

struct MOTION_FIELD {
    KZHEAPINTERFACE* heap = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stride = 0;
    uint32_t border = 0;
    uint32_t blocks_x = 0;
    uint32_t blocks_y = 0;
    MOVIE_VECTOR* current = nullptr;
    MOVIE_VECTOR* previous = nullptr;
    MOVIE_FRAME* target = nullptr;
    MOVIE_FRAME* reference = nullptr;
};

bool MotionField_Setup(MOTION_FIELD* field, uint32_t width, uint32_t height, uint32_t border);
void MotionField_Clear(MOTION_FIELD* field);
void MotionField_SavePrevious(MOTION_FIELD* field);
void MotionField_Release(MOTION_FIELD* field);
// Decodes one frame's vectors from a stream of size bytes. False when the
// stream is damaged (the vectors are then unspecified but in range).
bool MotionField_Decode(MOTION_FIELD* field, const uint8_t* stream, uint64_t size, MOVIE_FRAME* target,
                        MOVIE_FRAME* reference, bool vertical_range);
// Builds the target's picture from the reference (whose border must be
// extended) and the vectors.
void MotionField_Compensate(MOTION_FIELD* field);

// Decodes one Huffman stream into output (capacity bytes). The decoded
// length, or -1 when the stream is damaged or longer than the output.
// *consumed (optional) receives the bytes read.
int64_t Huffman_Decode(uint8_t* output, uint64_t capacity, const uint8_t* stream, uint64_t size, uint64_t* consumed);
// One bit per block, row by row; mask holds blocks_x × blocks_y bytes (0/1).
bool BlockMask_Decode(const uint8_t* stream, uint64_t size, uint32_t blocks_x, uint32_t blocks_y, uint8_t* mask);

void MovieColour_InitTables();

struct MOVIE_DECODER_STATE {
    uint64_t buffer_sizes[5];
    void* streams[8];
    uint32_t flags;
};
void MovieDecoder_ResetState(MOVIE_DECODER_STATE* state);
void MovieDecoder_Shutdown(MOVIE_DECODER_STATE* state);
int32_t MovieDecoder_LiveCount();
