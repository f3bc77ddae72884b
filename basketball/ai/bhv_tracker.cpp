#include "basketball/ai/bhv_tracker.h"

#include <cstring>

#include "basketball/ai/anm_resources.h"
#include "basketball/gametypes/gametype_base.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

CAREER_GAME_TRACKER tracker_state{};
int32_t tracker_inbounder_lookups = 0;

// The inbounder's waiting clips; the last two slots are kept free.
INBOUNDER_ANIMATION_ENTRY tracker_inbounder_table[INBOUNDER_ANIMATION_COUNT] = {
    {KZStringCrcConst("inbounder_wait_00"), nullptr},
    {KZStringCrcConst("inbounder_wait_01"), nullptr},
    {KZStringCrcConst("inbounder_wait_02"), nullptr},
    {KZStringCrcConst("inbounder_wait_03"), nullptr},
    {KZStringCrcConst("inbounder_wait_04"), nullptr},
    {KZStringCrcConst("inbounder_wait_05"), nullptr},
    {KZStringCrcConst("inbounder_wait_06"), nullptr},
    {KZStringCrcConst("inbounder_wait_07"), nullptr},
    {KZStringCrcConst("inbounder_wait_08"), nullptr},
    {KZStringCrcConst("inbounder_wait_09"), nullptr},
    {KZStringCrcConst("inbounder_wait_10"), nullptr},
    {KZStringCrcConst("inbounder_wait_11"), nullptr},
    {BHV_NONE_ANIMATION_ID, nullptr},
    {0u, nullptr},
};

uint32_t TrackerRemaining(const COPY_STREAM* stream) {
    const uint64_t used = static_cast<uint64_t>(stream->cursor - stream->begin);
    return used >= stream->capacity ? 0u : static_cast<uint32_t>(stream->capacity - used);
}

}  // namespace

CAREER_GAME_TRACKER* Tracker_Get() { return &tracker_state; }

void Tracker_Start() {
    tracker_state = CAREER_GAME_TRACKER{};
    tracker_state.block.limit = -3.4028235e38f;
    tracker_state.block.flag = 1;
    // No tracker resource is authored: its word stays 0.
    tracker_state.on = true;
}

void Tracker_Stop() { tracker_state.on = false; }

bool Tracker_Queue(const float values[TRACKER_VALUE_COUNT]) {
    if (tracker_state.count >= TRACKER_QUEUE_SIZE) return false;
    const int32_t slot = (tracker_state.head + tracker_state.count) % TRACKER_QUEUE_SIZE;
    std::memcpy(tracker_state.queue[slot], values, sizeof(tracker_state.queue[slot]));
    ++tracker_state.count;
    return true;
}

void Tracker_Update(float frame_time) {
    if (tracker_state.count <= 0) return;
    float* entry = tracker_state.queue[tracker_state.head];
    entry[TRACKER_TIME_VALUE] -= frame_time;
    if (entry[TRACKER_TIME_VALUE] > 0.0f) return;
    std::memcpy(tracker_state.current, entry, sizeof(tracker_state.current));
    --tracker_state.count;
    tracker_state.head = (tracker_state.head + 1) % TRACKER_QUEUE_SIZE;
}

bool Tracker_Serialize(COPY_STREAM* stream) {
    // The block and the 4-byte step after it must both fit: a short saved
    // stream must not leave the tracker half read.
    constexpr uint32_t kNeeded = sizeof(TRACKER_VALUE_BLOCK) + 4u;
    if (!stream || TrackerRemaining(stream) < kNeeded) return false;
    TRACKER_VALUE_BLOCK& block = tracker_state.block;
    CopyStream_Transfer(stream, block.pairs, sizeof(block.pairs));
    CopyStream_Transfer(stream, block.words, sizeof(block.words));
    CopyStream_Transfer(stream, &block.threshold, sizeof(block.threshold));
    CopyStream_Transfer(stream, block.record, sizeof(block.record));
    CopyStream_Transfer(stream, block.more_words, sizeof(block.more_words));
    CopyStream_Transfer(stream, &block.limit, sizeof(block.limit));
    CopyStream_Transfer(stream, &block.flag, sizeof(block.flag));
    stream->cursor += 4;
    return true;
}

INBOUNDER_ANIMATION_ENTRY* Bhv_GetInbounderAnimations() { return tracker_inbounder_table; }

void Bhv_ResolveInbounderAnimations() {
    for (INBOUNDER_ANIMATION_ENTRY& entry : tracker_inbounder_table) {
        entry.animation = nullptr;
        if (entry.name_hash == 0 || entry.name_hash == BHV_NONE_ANIMATION_ID) continue;
        ++tracker_inbounder_lookups;
        entry.animation = Anm_ResolveAnimationRef(entry.name_hash);
    }
}

int32_t Bhv_GetInbounderAnimationLookups() { return tracker_inbounder_lookups; }
