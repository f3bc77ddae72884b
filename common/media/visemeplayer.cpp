#include "common/media/visemeplayer.h"

#include <cstring>

#include "kzlibrary/thread/kzticks.h"

namespace {

constexpr int32_t kTrackHeaderWords = 2;
constexpr int32_t kPhonemeWords = 4;
constexpr float kBlendWindowMs = 200.0f;

struct PHONEME {
    int32_t start, duration, code, glide;
};

int32_t PhonemeCount(const int32_t* track) { return track[0]; }
int32_t TrackDuration(const int32_t* track) { return track[1]; }
PHONEME PhonemeAt(const int32_t* track, int32_t index) {
    const int32_t* p = track + kTrackHeaderWords + index * kPhonemeWords;
    return PHONEME{p[0], p[1], p[2], p[3]};
}

int64_t MillisecondsToTicks(const VISEME_PLAYER* player, int64_t ms) { return ms * player->ticks_per_second / 1000; }

bool ClosesTheLips(int32_t code) {
    return code == 'b' || code == 'd' || code == 'f' || code == 'm' || code == 'p' || code == 'v';
}

void DropFirstTrack(VISEME_PLAYER* player) {
    for (int32_t i = 1; i < player->queue_count; ++i) player->queue[i - 1] = player->queue[i];
    --player->queue_count;
    player->phoneme_index = 0;
}

void SetTarget(VISEME_PLAYER* player, const float* shape) {
    if (shape) std::memcpy(player->target, shape, sizeof(float) * player->weight_count);
}

void BlendTarget(VISEME_PLAYER* player, const float* toward, float amount) {
    for (int32_t i = 0; i < player->weight_count; ++i) player->target[i] += (toward[i] - player->target[i]) * amount;
}

// The cubic Hermite curve from (weight, velocity) to (target, 0), at s.
void MoveWeights(VISEME_PLAYER* player) {
    const float s = player->step_smoothing;
    for (int32_t i = 0; i < player->weight_count; ++i) {
        const float w = player->current[i];
        const float v = player->velocity[i];
        const float d = player->target[i] - w;
        const float c = v - 2.0f * d;
        const float e = 3.0f * d - 2.0f * v;
        player->current[i] = ((c * s + e) * s + v) * s + w;
        player->velocity[i] = (3.0f * c * s + 2.0f * e) * s + v;
    }
}

struct FOUND_PHONEME {
    PHONEME current;
    float t;  // ms from the start of the track that holds it
    bool has_next;
    PHONEME next;
};

// The phoneme under t in the queue, starting at the remembered index of the
// first track and walking into later tracks.
FOUND_PHONEME FindPhoneme(VISEME_PLAYER* player, float t) {
    for (int32_t track_index = 0; track_index < player->queue_count; ++track_index) {
        const int32_t* track = player->queue[track_index];
        const int32_t count = PhonemeCount(track);
        for (int32_t i = track_index == 0 ? player->phoneme_index : 0; i < count; ++i) {
            const PHONEME phoneme = PhonemeAt(track, i);
            if (static_cast<float>(phoneme.start + phoneme.duration) < t) continue;
            if (track_index == 0) player->phoneme_index = i;
            FOUND_PHONEME found{phoneme, t, false, {}};
            if (i + 1 < count) {
                found.has_next = true;
                found.next = PhonemeAt(track, i + 1);
            } else if (track_index + 1 < player->queue_count && PhonemeCount(player->queue[track_index + 1]) > 0) {
                found.has_next = true;
                found.next = PhonemeAt(player->queue[track_index + 1], 0);
            }
            return found;
        }
        t -= static_cast<float>(TrackDuration(track));
    }
    // Past every phoneme: the last phoneme of the last track that has one.
    for (int32_t track_index = player->queue_count - 1; track_index >= 0; --track_index) {
        const int32_t* track = player->queue[track_index];
        if (PhonemeCount(track) > 0) {
            const PHONEME last = PhonemeAt(track, PhonemeCount(track) - 1);
            return FOUND_PHONEME{last, static_cast<float>(last.start + last.duration), false, {}};
        }
    }
    return FOUND_PHONEME{{0, 0, '_', 0}, 0.0f, false, {}};
}

}  // namespace

const VISEME_CODE kVisemeFaceCodes[49] = {
    {'_', 0},    {'a', 7},    {'b', 1},    {'d', 2},    {'e', 10},   {'f', 4},    {'g', 14},   {'h', 14},
    {'i', 12},   {'j', 6},    {'k', 14},   {'l', 3},    {'m', 1},    {'n', 15},   {'o', 5},    {'p', 1},
    {'r', 13},   {'s', 15},   {'t', 2},    {'u', 5},    {'v', 4},    {'w', 5},    {'z', 15},   {0x00E6, 8},
    {0x00F0, 3}, {0x014B, 14}, {0x0251, 7}, {0x0254, 7}, {0x0259, 7}, {0x025A, 13}, {0x025B, 10}, {0x025C, 7},
    {0x025D, 13}, {0x0261, 14}, {0x0266, 14}, {0x0268, 12}, {0x026A, 12}, {0x026B, 3}, {0x0279, 13}, {0x027B, 13},
    {0x027E, 2}, {0x0283, 2},  {0x028A, 5},  {0x028C, 9},  {0x0292, 2},  {0x02A3, 2},  {0x02A4, 2},  {0x02A7, 2},
    {0x03B8, 3},
};

void VisemePlayer_Init(VISEME_PLAYER* player, float* current, float* velocity, float* target, uint32_t buffer_bytes) {
    std::memset(static_cast<void*>(player), 0, sizeof(*player));
    player->current = current;
    player->velocity = velocity;
    player->target = target;
    player->weight_count = static_cast<int32_t>(buffer_bytes / 4);
    std::memset(current, 0, buffer_bytes);
    std::memset(velocity, 0, buffer_bytes);
    std::memset(target, 0, buffer_bytes);
    player->smoothing_base = 0.35f;
    player->step_smoothing = 0.35f;
    player->ticks_per_second = static_cast<int64_t>(KZSystem_GetTicksPerSecond());
}

void VisemePlayer_SetShapes(VISEME_PLAYER* player, int32_t shape_count, const float* weights) {
    player->shape_count = shape_count;
    player->shape_weights = weights;
}

void VisemePlayer_SetCodes(VISEME_PLAYER* player, int32_t code_count, const VISEME_CODE* codes) {
    player->code_count = code_count;
    player->codes = codes;
}

bool VisemePlayer_Queue(VISEME_PLAYER* player, const int32_t* track) {
    if (!track || player->queue_count >= VISEME_QUEUE_CAPACITY) return false;
    if (player->queue_count == 0) {
        player->elapsed_ticks = 0;
        player->phoneme_index = 0;
    }
    player->queue[player->queue_count++] = track;
    return true;
}

void VisemePlayer_Reset(VISEME_PLAYER* player) {
    player->elapsed_ticks = 0;
    player->accumulated_ticks = 0;
    player->queue_count = 0;
    player->phoneme_index = 0;
    std::memset(player->current, 0, sizeof(float) * player->weight_count);
}

const float* VisemePlayer_FindShape(const VISEME_PLAYER* player, uint32_t code) {
    int32_t low = 0;
    int32_t high = player->code_count - 1;
    while (low <= high) {
        const int32_t middle = (low + high) / 2;
        const uint32_t here = player->codes[middle].code;
        if (here == code) {
            const int32_t shape = player->codes[middle].shape;
            if (shape >= player->shape_count) return nullptr;
            return player->shape_weights + static_cast<int64_t>(shape) * player->weight_count;
        }
        if (here < code) low = middle + 1;
        else high = middle - 1;
    }
    return nullptr;
}

void VisemePlayer_Evaluate(VISEME_PLAYER* player) {
    player->step_smoothing = player->smoothing_base;
    float t = static_cast<float>(player->elapsed_ticks * 1000.0 / static_cast<double>(player->ticks_per_second));
    while (player->queue_count > 0 && static_cast<float>(TrackDuration(player->queue[0])) < t) {
        const int32_t duration = TrackDuration(player->queue[0]);
        player->elapsed_ticks -= MillisecondsToTicks(player, duration);
        t -= static_cast<float>(duration);
        DropFirstTrack(player);
    }
    if (player->queue_count == 0) {
        SetTarget(player, VisemePlayer_FindShape(player, '_'));
        return;
    }
    const FOUND_PHONEME found = FindPhoneme(player, t);
    const PHONEME& phoneme = found.current;
    const float since_start = found.t - static_cast<float>(phoneme.start);
    const float progress = phoneme.duration > 0 ? since_start / static_cast<float>(phoneme.duration) : 1.0f;

    const float* shape = VisemePlayer_FindShape(player, static_cast<uint32_t>(phoneme.code));
    if (!shape) return;
    SetTarget(player, shape);
    const float* glide = phoneme.glide ? VisemePlayer_FindShape(player, static_cast<uint32_t>(phoneme.glide)) : nullptr;
    if (glide) BlendTarget(player, glide, progress);

    const float remaining = static_cast<float>(phoneme.duration) - since_start;
    if (!found.has_next || remaining >= kBlendWindowMs) return;
    const float* next = VisemePlayer_FindShape(player, static_cast<uint32_t>(found.next.code));
    if (!next) return;
    const float q = phoneme.duration > kBlendWindowMs
                        ? (since_start - static_cast<float>(phoneme.duration) + kBlendWindowMs) * 0.005f
                        : progress;
    if (ClosesTheLips(found.next.code)) player->step_smoothing = (player->smoothing_base + 2.0f) * 0.3333f;
    BlendTarget(player, next, q * q);
}

void VisemePlayer_Advance(VISEME_PLAYER* player, int64_t ticks) {
    const int64_t step = player->ticks_per_second / 60;
    if (step <= 0) return;
    int64_t pending = player->accumulated_ticks + ticks;
    while (pending >= step) {
        VisemePlayer_Evaluate(player);
        MoveWeights(player);
        player->elapsed_ticks += step;
        pending -= step;
    }
    player->accumulated_ticks = pending;
}
