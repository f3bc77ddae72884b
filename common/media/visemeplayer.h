// Turns timed phoneme tracks into mouth-shape weights for a talking face.
// The owner gives the player its shape and code tables and three weight
// buffers, queues tracks, advances it with elapsed ticks and reads the
// current weights each frame. The clock steps in 1/60 s.
//
// A track is caller memory of 32-bit integers: phoneme count, duration in
// milliseconds, then per phoneme {start ms, duration ms, phoneme code, glide
// code (0 none: a second phoneme whose shape this one moves toward)}.
// Phoneme codes are code points of the phonetic alphabet; "_" is rest.
#pragma once

#include <cstdint>

struct VISEME_CODE {
    uint16_t code;
    uint16_t shape;
};

constexpr int32_t VISEME_QUEUE_CAPACITY = 8;

struct VISEME_PLAYER {
    int32_t shape_count;
    const float* shape_weights;  // shape_count x weight_count
    int32_t code_count;
    const VISEME_CODE* codes;  // sorted by code
    int32_t weight_count;
    float smoothing_base;
    float step_smoothing;
    float* current;
    float* velocity;
    float* target;
    int64_t elapsed_ticks;  // since the start of the first queued track
    int64_t accumulated_ticks;  // not yet stepped
    int64_t ticks_per_second;
    int32_t queue_count;
    const int32_t* queue[VISEME_QUEUE_CAPACITY];
    int32_t phoneme_index;  // of the current phoneme within the first track
};

// Clears the player, hands it the three buffers (weight count = buffer bytes / 4),
// zeroes them and sets the smoothing base 0.35; ticks are the system's.
void VisemePlayer_Init(VISEME_PLAYER* player, float* current, float* velocity, float* target, uint32_t buffer_bytes);
void VisemePlayer_SetShapes(VISEME_PLAYER* player, int32_t shape_count, const float* weights);
void VisemePlayer_SetCodes(VISEME_PLAYER* player, int32_t code_count, const VISEME_CODE* codes);
// False for a null track or a full queue. An empty queue restarts the clock.
bool VisemePlayer_Queue(VISEME_PLAYER* player, const int32_t* track);
void VisemePlayer_Reset(VISEME_PLAYER* player);
void VisemePlayer_Advance(VISEME_PLAYER* player, int64_t ticks);
const float* VisemePlayer_FindShape(const VISEME_PLAYER* player, uint32_t code);
// The target of the current moment into the target buffer, and the step's smoothing.
void VisemePlayer_Evaluate(VISEME_PLAYER* player);

// The face screen's table: 49 phonetic codes onto 16 shapes.
extern const VISEME_CODE kVisemeFaceCodes[49];
