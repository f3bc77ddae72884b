// No shot records its flight yet: the queries answer from a record a caller
// hands in (tests build one), none by default.
#include "basketball/ai/shot_flight.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_world.h"

namespace {
const SHOT_FLIGHT_RECORD* g_shot_flight_record = nullptr;

float ShotFlightNow() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? static_cast<float>(clock->time) : 0.0f;
}

float ShotFlightSampleTime(int32_t index) {
    return g_shot_flight_record->start_time + static_cast<float>(index) / SHOT_FLIGHT_RATE;
}
}  // namespace

void ShotFlight_SetRecord(const SHOT_FLIGHT_RECORD* record) { g_shot_flight_record = record; }

bool ShotFlight_Exists(const AI_BALL* ball) { return g_shot_flight_record && g_shot_flight_record->ball == ball; }
int32_t ShotFlight_GetContacts() { return g_shot_flight_record ? g_shot_flight_record->contacts : 0; }
float ShotFlight_GetFirstContactTime() {
    return g_shot_flight_record ? g_shot_flight_record->first_contact_time - ShotFlightNow() : 0.0f;
}
bool ShotFlight_IsMade() { return g_shot_flight_record && g_shot_flight_record->made; }

bool ShotFlight_GetTimeToFallThrough(float height, float* time) {
    if (!g_shot_flight_record) return false;
    for (int32_t i = 0; i < g_shot_flight_record->sample_count; ++i) {
        const PHYSICS_BODY_STATE& sample = g_shot_flight_record->samples[i];
        if (sample.linear_velocity.y <= 0.0f && sample.position.y <= height) {
            if (time) *time = ShotFlightSampleTime(i) - ShotFlightNow();
            return true;
        }
    }
    return false;
}

bool ShotFlight_SampleBody(float time, PHYSICS_BODY_STATE* out) {
    if (!g_shot_flight_record || time < 0.0f || !out) return false;
    const float offset = (ShotFlightNow() + time - g_shot_flight_record->start_time) * SHOT_FLIGHT_RATE;
    const int32_t last = g_shot_flight_record->sample_count - 1;
    if (offset < 0.0f || last < 0 || offset > static_cast<float>(last)) return false;
    const auto index = static_cast<int32_t>(std::floor(offset));
    const int32_t next = std::min(index + 1, last);
    const float f = std::clamp(offset - static_cast<float>(index), 0.0f, 1.0f);
    const PHYSICS_BODY_STATE& a = g_shot_flight_record->samples[index];
    const PHYSICS_BODY_STATE& b = g_shot_flight_record->samples[next];
    auto mix = [f](const KZVECTOR4& p, const KZVECTOR4& q) {
        return KZVECTOR4{p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.z + (q.z - p.z) * f, p.w + (q.w - p.w) * f};
    };
    *out = a;
    out->position = mix(a.position, b.position);
    out->linear_velocity = mix(a.linear_velocity, b.linear_velocity);
    return true;
}
