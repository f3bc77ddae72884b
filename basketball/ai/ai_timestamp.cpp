#include "basketball/ai/ai_timestamp.h"

#include <cmath>

#include "common/ai/ai_report.h"

namespace {

uint32_t g_stamp = 0;
int32_t g_enabled = 0;
AI_COUNTDOWN_TIMER g_timers[AI_TIMER_COUNT] = {};
AI_COUNTDOWN_TIMER* g_used = nullptr;
AI_COUNTDOWN_TIMER* g_free = nullptr;
int32_t g_pool_ready = 0;

constexpr uint32_t kCountMask = 0x3fffffffu;

uint32_t CountOf(uint32_t stamp) { return stamp >> 2; }

uint32_t CurrentStamp() { return g_enabled ? g_stamp : 0u; }

void Check(AI_COUNTDOWN_TIMER* timer, uint32_t now) {
    if (timer->expired) return;
    const uint32_t expiry = timer->expiry;
    bool expired;
    if ((expiry & AI_TIMESTAMP_VALID) != (now & AI_TIMESTAMP_VALID)) {
        expired = (expiry & AI_TIMESTAMP_VALID) == 0;
    } else if (!(expiry & AI_TIMESTAMP_VALID)) {
        expired = expiry == now;
    } else if ((expiry & AI_TIMESTAMP_PARITY) == (now & AI_TIMESTAMP_PARITY)) {
        expired = CountOf(expiry) <= CountOf(now);
    } else {
        // One of the two wrapped since the other was taken: only an expiry in
        // the upper half of the range that the stamp wrapped past is reached.
        expired = (expiry & 0x80000000u) && !(now & 0x80000000u);
    }
    if (expired) {
        timer->expired = 1;
        timer->remaining = 0.0f;
        return;
    }
    const uint32_t units = (CountOf(expiry) - CountOf(now)) & kCountMask;
    timer->remaining = static_cast<float>(units) * (1.0f / 262144.0f);
}

}  // namespace

void AI_StartTimeStamp() {
    if (g_enabled) return;
    g_enabled = 1;
    g_stamp = AI_TIMESTAMP_VALID;
}

void AI_StopTimeStamp() {
    if (!g_enabled) return;
    g_stamp = 0;
    g_enabled = 0;
}

uint32_t AI_GetTimeStamp() { return CurrentStamp(); }

void AI_SetTimeStamp(uint32_t stamp) {
    if (g_enabled) g_stamp = stamp;
}

void AI_AdvanceTimeStamp(float step) {
    if (!g_enabled || !(step >= 0.0f)) return;
    uint32_t duration = 0;
    AI_MakeDurationStamp(&duration, step);
    AI_AddTimeStamps(g_stamp, &g_stamp, duration);
}

void AI_MakeDurationStamp(uint32_t* out, float seconds) {
    if (!(seconds > 0.0f)) {
        *out = 0;
        return;
    }
    if (seconds > AI_TIMESTAMP_MAX_SECONDS) {
        AI_Report(u"A duration beyond the time stamp's range was shortened to its largest");
        seconds = AI_TIMESTAMP_MAX_SECONDS;
    }
    const uint32_t units = static_cast<uint32_t>(std::trunc(static_cast<double>(seconds) * 262144.0));
    *out = (units << 2) | AI_TIMESTAMP_VALID;
}

void AI_AddTimeStamps(uint32_t a, uint32_t* out, uint32_t b) {
    uint32_t low_bits = (a & 3u) | (b & AI_TIMESTAMP_VALID);
    const uint32_t sum = CountOf(a) + CountOf(b);
    if (sum & 0x40000000u) low_bits ^= AI_TIMESTAMP_PARITY;
    *out = ((sum & kCountMask) << 2) | low_bits;
}

bool AI_IsTimeStampBefore(uint32_t a, uint32_t b) {
    if ((a & AI_TIMESTAMP_VALID) != (b & AI_TIMESTAMP_VALID)) return (a & AI_TIMESTAMP_VALID) == 0;
    if (!(a & AI_TIMESTAMP_VALID)) return false;
    if ((a & AI_TIMESTAMP_PARITY) != (b & AI_TIMESTAMP_PARITY)) return (a & 0x80000000u) && !(b & 0x80000000u);
    return CountOf(a) < CountOf(b);
}

bool AI_AreTimeStampsEqual(uint32_t a, uint32_t b) { return a == b; }
void AI_ClearTimeStamp(uint32_t* out) { *out = 0; }

void AI_InitTimerPool() {
    g_used = nullptr;
    g_free = nullptr;
    for (int32_t i = AI_TIMER_COUNT - 1; i >= 0; --i) {
        g_timers[i] = AI_COUNTDOWN_TIMER{g_free, 0, 0.0f, 0, 0};
        g_free = &g_timers[i];
    }
    g_pool_ready = 1;
}

void AI_ReleaseTimerPool() { g_pool_ready = 0; }

AI_COUNTDOWN_TIMER* AI_AllocTimer() {
    AI_COUNTDOWN_TIMER* timer = g_free;
    if (!timer) return nullptr;
    g_free = timer->next;
    timer->next = g_used;
    g_used = timer;
    timer->in_use = 1;
    AI_ArmTimer(timer, 0.0f);
    return timer;
}

void AI_FreeTimer(AI_COUNTDOWN_TIMER* timer) {
    if (!timer || !timer->in_use) return;
    for (AI_COUNTDOWN_TIMER** link = &g_used; *link; link = &(*link)->next) {
        if (*link != timer) continue;
        *link = timer->next;
        break;
    }
    timer->next = g_free;
    g_free = timer;
    timer->in_use = 0;
}

void AI_ArmTimer(AI_COUNTDOWN_TIMER* timer, float seconds) {
    if (!timer || !timer->in_use) return;
    const uint32_t now = CurrentStamp();
    uint32_t duration = 0;
    AI_MakeDurationStamp(&duration, seconds);
    AI_AddTimeStamps(now, &timer->expiry, duration);
    timer->expired = 0;
    Check(timer, now);
}

int32_t AI_IsTimerExpired(const AI_COUNTDOWN_TIMER* timer) {
    if (!timer || !timer->in_use) return 1;
    return timer->expired;
}

void AI_UpdateCountdownTimers() {
    const uint32_t now = CurrentStamp();
    for (AI_COUNTDOWN_TIMER* timer = g_used; timer; timer = timer->next) Check(timer, now);
}
