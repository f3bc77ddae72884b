#include "basketball/gameflow/shotluck.h"

#include <cmath>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "common/history/history.h"
#include "common/history/historysearch.h"

namespace {

SHOTLUCK_RECORD g_ShotLuck{{}, 0.0f, -1.0f, 0, 0};

// The chance buckets: the first whose upper bound is above the chance.
struct SHOTLUCK_BUCKET {
    float upper_bound;
    float threshold;
};
constexpr SHOTLUCK_BUCKET kShotLuckBuckets[] = {{1.01f, 1.0f}};
constexpr int32_t kShotLuckBucketCount = sizeof(kShotLuckBuckets) / sizeof(kShotLuckBuckets[0]);
constexpr int32_t kShotLuckHistoryCancel = 9;
constexpr float kShotLuckHardShot = 0.65f;
constexpr float kShotLuckEasyShot = 0.25f;

int32_t ShotLuckBucketOf(float chance) {
    for (int32_t i = 0; i < kShotLuckBucketCount; ++i) {
        if (kShotLuckBuckets[i].upper_bound > chance) return i;
    }
    return -1;
}

int32_t ShotLuckTypeOf(int32_t shot_type) {
    if (shot_type == 1) return 0;
    return shot_type == 3 ? 2 : 1;
}

// Not above 0 (or not a number) gives 0; 1 or more gives 1.
float ShotLuckClamp(float chance) {
    if (!(chance > 0.0f)) return 0.0f;
    return chance >= 1.0f ? 1.0f : chance;
}

// Settles the pending shot: the balance moves by the delta unless the shot
// was called off in the history since it began.
float ShotLuckSettle(SHOTLUCK_RECORD* record, bool made) {
    if (!record || record->chance < 0.0f) return 0.0f;
    const HISTORY_EVENT* cancel = History_IsInitialized() ? History_FindLastEventOfType(kShotLuckHistoryCancel) : nullptr;
    if (cancel && cancel->time >= record->stamp) {
        record->chance = -1.0f;
        return 0.0f;
    }
    const int32_t bucket = ShotLuckBucketOf(record->chance);
    if (bucket < 0) return 0.0f;
    float& balance = record->balance[record->team * 3 + record->type + bucket];
    balance += made ? 1.0f - record->chance : -record->chance;
    record->chance = -1.0f;
    return balance;
}

}  // namespace

SHOTLUCK_RECORD* ShotLuck_Get() { return &g_ShotLuck; }

void ShotLuck_Reset(SHOTLUCK_RECORD* record) {
    if (!record) return;
    for (float& balance : record->balance) balance = 0.0f;
    record->chance = -1.0f;
}

void ShotLuck_BeginShot(SHOTLUCK_RECORD* record, const AI_ACTOR* shooter, int32_t shot_type, float chance) {
    if (!record) return;
    AI_QBL_ACTOR* actor = shooter ? const_cast<AI_ACTOR*>(shooter)->AsQblActor() : nullptr;
    record->stamp = History_IsInitialized() ? History_GetTime() : 0.0f;
    record->team = actor && actor->team && actor->team == AI_GetTeam(1) ? 1 : 0;
    record->chance = ShotLuckClamp(chance);
    record->type = ShotLuckTypeOf(shot_type);
}

void ShotLuck_SetChance(SHOTLUCK_RECORD* record, float chance) {
    if (record && record->chance >= 0.0f) record->chance = ShotLuckClamp(chance);
}

float ShotLuck_OnMade(SHOTLUCK_RECORD* record) { return ShotLuckSettle(record, true); }
float ShotLuck_OnMissed(SHOTLUCK_RECORD* record) { return ShotLuckSettle(record, false); }

int32_t ShotLuck_Decide(const SHOTLUCK_RECORD* record, int32_t team_index, int32_t shot_type, float chance) {
    const int32_t bucket = ShotLuckBucketOf(chance);
    if (!record || bucket < 0) return SHOTLUCK_ROLL;
    const float balance = record->balance[(team_index == 1 ? 3 : 0) + ShotLuckTypeOf(shot_type) + bucket];
    const float threshold = kShotLuckBuckets[bucket].threshold;
    if (balance > threshold && chance < kShotLuckHardShot) return SHOTLUCK_FORCE_MISS;
    if (balance < -threshold && chance > kShotLuckEasyShot) return SHOTLUCK_FORCE_MAKE;
    return SHOTLUCK_ROLL;
}
