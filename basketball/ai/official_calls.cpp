#include "basketball/ai/official_calls.h"

#include <algorithm>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/gameflow_starts_services.h"
#include "basketball/ai/official_calls_services.h"
#include "basketball/gameflow/gameflow_stoppages.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

struct OFFICIAL_CALL_RING {
    OFFICIAL_CALL_RECORD records[OFFICIAL_CALL_RING_SIZE];
    int32_t next_slot;
    int32_t serial_counter;
};

OFFICIAL_CALL_RING g_official_calls{};

// How long after a decision another call of the kind against the team is
// the same decision; kind 0 never merges.
constexpr float kOfficialCallMergeWindow[OFFICIAL_CALL_KIND_COUNT] = {0.0f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f,
                                                                     0.2f, 0.2f, 0.2f, 0.2f, 0.2f};

bool OfficialCallHasGate(int32_t kind) { return kind >= 1 && kind <= 10 && kind != 7; }
bool OfficialCallHasPrecondition(int32_t kind) { return kind >= 8 && kind <= 10; }

bool OfficialCallMayJudge() {
    const int32_t mode = GameRules_GetValue(18);
    if (mode == 5 || mode == 6) return false;
    if (GameMode_IsFreePractice() || !GameType_IsActive()) return false;
    return GameType_GetGameState() == GAME_STATE_LIVE;
}

void OfficialCallRefresh(OFFICIAL_CALL_RECORD& record) {
    record.obviousness = OfficialCall_ObviousnessOf(record.chance, record.called != 0);
}

// The newest record of the kind (any kind for kind 0) against the team
// still inside the kind's merge window; null when there is none.
OFFICIAL_CALL_RECORD* OfficialCallFindRecent(int32_t kind, const AI_TEAM* team, float now) {
    const float window = kOfficialCallMergeWindow[kind];
    for (int32_t step = 1; step <= OFFICIAL_CALL_RING_SIZE; ++step) {
        const int32_t index = (g_official_calls.next_slot - step + OFFICIAL_CALL_RING_SIZE) % OFFICIAL_CALL_RING_SIZE;
        OFFICIAL_CALL_RECORD& record = g_official_calls.records[index];
        if ((kind == 0 || record.kind == kind) && record.team == team && now - record.time < window) return &record;
    }
    return nullptr;
}

}  // namespace

int32_t OfficialCall_ObviousnessOf(float chance, bool called) {
    const float decided = called ? chance : 1.0f - chance;
    if (decided >= 0.75f) return 2;
    return decided >= 0.35f ? 1 : 0;
}

bool AiOfficial_DecideCall(AI_QBL_ACTOR* judged, AI_QBL_ACTOR* other, int32_t kind, float chance) {
    if (!judged || kind < 0 || kind >= OFFICIAL_CALL_KIND_COUNT || !OfficialCallMayJudge()) return false;
    if (OfficialCallHasPrecondition(kind) && OfficialCall_Precondition(kind, judged, other, chance) <= 0) return false;
    if (OfficialCallHasGate(kind) && OfficialCall_Gate(kind, judged, other, chance) <= 0) return false;
    const float p = chance > 0.0f ? std::min(chance, 1.0f) : 0.0f;
    const float draw = KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
    const bool called = draw < p;
    const float now = GameFlow_GetWorldNow();
    if (OFFICIAL_CALL_RECORD* recent = OfficialCallFindRecent(kind, judged->team, now)) {
        recent->chance = recent->chance + (1.0f - recent->chance) * p;
        recent->time = now;
        recent->called = called ? 1 : 0;
        OfficialCallRefresh(*recent);
        return called;
    }
    OFFICIAL_CALL_RECORD& record = g_official_calls.records[g_official_calls.next_slot];
    record.kind = kind;
    record.team = judged->team;
    record.serial = g_official_calls.serial_counter++;
    record.chance = p;
    record.time = now;
    record.called = called ? 1 : 0;
    g_official_calls.next_slot = (g_official_calls.next_slot + 1) % OFFICIAL_CALL_RING_SIZE;
    OfficialCallRefresh(record);
    GameEvents_OnOfficialCall(&record, judged, other);
    return called;
}

const OFFICIAL_CALL_RECORD* OfficialCall_GetRecord(int32_t index) {
    if (index < 0 || index >= OFFICIAL_CALL_RING_SIZE) return nullptr;
    return &g_official_calls.records[index];
}

int32_t OfficialCall_GetNextSlot() { return g_official_calls.next_slot; }
int32_t OfficialCall_GetSerialCounter() { return g_official_calls.serial_counter; }
void OfficialCall_ClearRing() { g_official_calls = OFFICIAL_CALL_RING{}; }
