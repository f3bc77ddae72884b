// Two small pieces of the behaviour layer's shared state: the career game
// tracker (a queue of timed value sets the world's update plays out and a
// value block saved with the game) and the inbounder's waiting animations,
// resolved when the behaviour system starts.
#pragma once

#include <cstdint>

struct ANM_ANIMATION;
struct COPY_STREAM;

constexpr int32_t TRACKER_VALUE_COUNT = 6;
constexpr int32_t TRACKER_QUEUE_SIZE = 10;
// The queue entry's value that holds its remaining time.
constexpr int32_t TRACKER_TIME_VALUE = 4;
constexpr int32_t INBOUNDER_ANIMATION_COUNT = 14;
// The name hash that stands for "no animation".
constexpr uint32_t BHV_NONE_ANIMATION_ID = 0x135E11FBu;

// The values the overlay shows and the saved game keeps, in stream order.
struct TRACKER_VALUE_BLOCK {
    int32_t pairs[4];
    int32_t words[4];
    float threshold;
    uint8_t record[16];
    int32_t more_words[2];
    float limit;
    int32_t flag;
};
static_assert(sizeof(TRACKER_VALUE_BLOCK) == 68, "the saved block is a byte copy");

struct CAREER_GAME_TRACKER {
    bool on;
    bool display_on;
    float current[TRACKER_VALUE_COUNT];
    float queue[TRACKER_QUEUE_SIZE][TRACKER_VALUE_COUNT];
    int32_t head;
    int32_t count;
    TRACKER_VALUE_BLOCK block;
    uint32_t resource_word;
};

CAREER_GAME_TRACKER* Tracker_Get();
void Tracker_Start();
void Tracker_Stop();
// Plays out the head of the queue once its time has run down.
void Tracker_Update(float frame_time);
// Queues a value set (its fifth value the seconds before it applies); false
// when the queue is full.
bool Tracker_Queue(const float values[TRACKER_VALUE_COUNT]);
// Reads (direction 1) or writes (0) the value block and steps 4 bytes past
// it. A stream too short for the block fails (false) and changes nothing.
bool Tracker_Serialize(COPY_STREAM* stream);

struct INBOUNDER_ANIMATION_ENTRY {
    uint32_t name_hash;
    const ANM_ANIMATION* animation;
};
INBOUNDER_ANIMATION_ENTRY* Bhv_GetInbounderAnimations();
// Resolves each entry by name; the none id and 0 stay null without a lookup.
void Bhv_ResolveInbounderAnimations();
// How many lookups the resolution has made since the process started.
int32_t Bhv_GetInbounderAnimationLookups();
