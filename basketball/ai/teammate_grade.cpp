#include "basketball/ai/teammate_grade.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basketball/ai/actor_queries.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_timestamp.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/catch_receive_services.h"
#include "basketball/ai/courtspots.h"
#include "basketball/ai/grade_overlay_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"

namespace {

TEAMMATE_GRADE_STATE g_teammate_grade{};

constexpr float kGradeBandBounds[GRADE_BAND_COUNT] = {0, 1, 60, 63, 67, 70, 73, 77, 80, 83, 87, 90, 93, 97};
constexpr float kGradeTopScore = 100.0f;
constexpr float kGradeNeutralScore = 75.0f;
// Text ids of the grade events' notices: our own string table's grade
// block, one id per event and one per sub-kind of event 41.
constexpr uint32_t kGradeEventTextBase = 0x47524100u;
constexpr uint32_t kGradeSubKindTextBase = 0x47522900u;
constexpr int32_t kGradeSubKindEvent = 41;
constexpr int32_t kGradeSubKinds = 13;
constexpr float kGradeNoticeParameter = 28.4477f;
constexpr int32_t kGradeNoticeKind = 4;

bool GradeSlotActive(int32_t slot) { return slot >= 0 && slot < g_teammate_grade.slot_count; }

void GradeTakeBack(int32_t slot, int32_t event, uint32_t flags, float value) {
    if (!GradeSlotActive(slot)) return;
    // A take-back has no floor: a voided credit comes off in full.
    g_teammate_grade.running[slot] -= value;
    GRADE_TALLY& tally = g_teammate_grade.tallies[slot][event];
    tally.sum -= value;
    if (tally.count == 1) tally.seen = 0;
    tally.count -= 1;
    TeammateGrade_PushNotice(slot, event, flags, -value);
}

// The judgements weigh live play only.
bool GradeIsLivePlay() { return GameType_IsActive() && GameType_GetGameState() == 10; }

float GradeNearestOpponentDistance(AI_QBL_ACTOR* actor) {
    const AI_PLAYER* opponent = AI_GetNearestOpponent(actor, nullptr);
    return opponent ? Actor_GetDistanceToActor(actor, opponent) : 3.4028235e38f;
}

}  // namespace

TEAMMATE_GRADE_STATE* TeammateGrade_GetState() { return &g_teammate_grade; }

void TeammateGrade_ResetState() {
    std::memset(&g_teammate_grade, 0, sizeof(g_teammate_grade));
    g_teammate_grade.slot_count = GRADE_SLOT_COUNT;
}

void TeammateGrade_CreditEvent(int32_t slot, int32_t event, uint32_t flags, float value, int32_t reason) {
    if (!GradeSlotActive(slot) || event < 0 || event >= GRADE_EVENT_COUNT || value == 0.0f) return;
    float& running = g_teammate_grade.running[slot];
    running += value;
    GRADE_TALLY& tally = g_teammate_grade.tallies[slot][event];
    tally.sum += value;
    tally.count += 1;
    tally.seen = 1;
    running = std::max(running, GRADE_RUNNING_FLOOR);
    int32_t& start = g_teammate_grade.ring_start[slot];
    int32_t& count = g_teammate_grade.ring_count[slot];
    g_teammate_grade.ring[slot][(start + count) % GRADE_RING_SIZE] =
        GRADE_RING_ENTRY{event, value, reason, 0, AI_GetTimeStamp()};
    if (count < GRADE_RING_SIZE)
        ++count;
    else
        start = (start + 1) % GRADE_RING_SIZE;
    TeammateGrade_PushNotice(slot, event, flags, value);
}

uint32_t TeammateGrade_GetNoticeTextId(int32_t event, uint32_t flags) {
    if (event == kGradeSubKindEvent)
        for (int32_t kind = 0; kind < kGradeSubKinds; ++kind)
            if (flags & (0x2u << kind)) return kGradeSubKindTextBase + static_cast<uint32_t>(kind);
    return kGradeEventTextBase + static_cast<uint32_t>(event);
}

void TeammateGrade_PushNotice(int32_t slot, int32_t event, uint32_t flags, float value) {
    if (slot < 0 || slot >= GRADE_SLOT_COUNT) return;
    GRADE_NOTICE* queue = g_teammate_grade.notices[slot];
    GRADE_NOTICE* entry = nullptr;
    for (int32_t i = 0; i < GRADE_NOTICE_COUNT && !entry; ++i)
        if (queue[i].timer <= 0.0f) entry = &queue[i];
    if (!entry) {
        // All five run: the oldest gives way.
        std::memmove(&queue[0], &queue[1], sizeof(GRADE_NOTICE) * (GRADE_NOTICE_COUNT - 1));
        entry = &queue[GRADE_NOTICE_COUNT - 1];
    }
    *entry = GRADE_NOTICE{GRADE_NOTICE_SECONDS, event, flags, value};
    GRADE_NOTICE_RECORD record{};
    record.kind = kGradeNoticeKind;
    record.event = event;
    record.text_id = TeammateGrade_GetNoticeTextId(event, flags);
    record.event41_flag = event == kGradeSubKindEvent ? 1 : 0;
    record.event16_flag = event == 16 ? 1 : 0;
    record.display_parameter = kGradeNoticeParameter;
    Overlay_ShowGradeNotice(slot, record, g_teammate_grade.running[slot]);
}

void TeammateGrade_TakeBackEvent15(int32_t slot, float value) { GradeTakeBack(slot, 15, 0, value); }
void TeammateGrade_TakeBackEvent64(int32_t slot, float value) { GradeTakeBack(slot, 64, 0, value); }
void TeammateGrade_TakeBackEvent41(int32_t slot, float value) { GradeTakeBack(slot, 41, 0x40, value); }
void TeammateGrade_TakeBackEvent52(int32_t slot, float value) { GradeTakeBack(slot, 52, 0, value); }
void TeammateGrade_TakeBackEvent53(int32_t slot, float value) { GradeTakeBack(slot, 53, 0, value); }
void TeammateGrade_TakeBackEvent19(int32_t slot, float value) { GradeTakeBack(slot, 19, 0, value); }

float Rhythm_ApplyDiminishingReturns(float running_value) {
    // The first 5 points count fully, the next 10 at 0.75, the next 65 at
    // 0.5 and the rest at 0.02.
    const float v = std::fabs(running_value);
    const float d = std::min(v, 5.0f) + 0.75f * std::clamp(v - 5.0f, 0.0f, 10.0f) +
                    0.5f * std::clamp(v - 15.0f, 0.0f, 65.0f) + 0.02f * std::max(v - 80.0f, 0.0f);
    return running_value < 0.0f ? kGradeNeutralScore - d : kGradeNeutralScore + d;
}

float TeammateGrade_GetFloorScore() { return Rhythm_ApplyDiminishingReturns(GRADE_RUNNING_FLOOR); }

float TeammateGrade_GetBandLowerBound(int32_t band) {
    return band >= 0 && band < GRADE_BAND_COUNT ? kGradeBandBounds[band] : 0.0f;
}

float TeammateGrade_GetBandScore(int32_t band, float fraction) {
    band = std::clamp(band, 0, GRADE_BAND_COUNT - 1);
    const float lo = std::max(kGradeBandBounds[band], TeammateGrade_GetFloorScore());
    const float hi = band == GRADE_BAND_COUNT - 1 ? kGradeTopScore : kGradeBandBounds[band + 1];
    const float score = lo + (hi - lo) * fraction;
    return std::clamp(score, std::min(lo, hi), std::max(lo, hi));
}

float TeammateGrade_GetBandFraction(float score) {
    float lo = kGradeBandBounds[GRADE_BAND_COUNT - 1];
    float hi = kGradeTopScore;
    for (int32_t band = 2; band < GRADE_BAND_COUNT; ++band) {
        if (kGradeBandBounds[band] > score) {
            hi = kGradeBandBounds[band];
            lo = kGradeBandBounds[band - 1];
            break;
        }
    }
    lo = std::max(lo, TeammateGrade_GetFloorScore());
    if (!(hi > lo)) return 0.0f;
    return std::clamp((score - lo) / (hi - lo), 0.0f, 1.0f);
}

float TeammateGrade_GetBadShotValue(float chance, int32_t points, float distance) {
    struct BAD_SHOT_ROW {
        float time_floor, full, zero;
    };
    static const BAD_SHOT_ROW kTwo{5.0f, 0.0f, 0.35f};
    static const BAD_SHOT_ROW kThree{6.0f, 0.0f, 0.2333f};
    if (points != 2 && points != 3) return 0.0f;
    const BAD_SHOT_ROW& row = points == 2 ? kTwo : kThree;
    float clock = GameClock_GetShotClockLength();
    if (GameClock_IsShotClockOn()) {
        const GAME_FLOW_STATE* flow = GameFlow_GetState();
        if (flow) clock = std::min(static_cast<float>(flow->shot_clock.time), clock);
    }
    if (clock < row.time_floor) {
        // Forced by the clock: only a holder who sat on the ball is to blame.
        const AI_BALL* ball = AI_GetGameBall();
        const float held = ball && ball->owner ? Bhv_GetGameTime() - ball->attach_time : 0.0f;
        if (held < row.time_floor) return 0.0f;
    }
    if (chance > row.zero || GameClock_GetPeriodTimeLeft() < row.time_floor || !GradeIsLivePlay()) return 0.0f;
    float weight = chance <= row.full ? 1.0f : 1.0f - (chance - row.full) / (row.zero - row.full);
    if (!(weight > 0.0f)) return 0.0f;
    if (!(distance > 198.12f)) return 0.0f;
    return std::min(weight, 1.0f);
}

bool TeammateGrade_IsOpenLook(AI_QBL_ACTOR* receiver) {
    if (!receiver || !AI_IsInsideCourtLines(receiver)) return false;
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    const bool inbounding =
        GameType_IsActive() && GameType_GetGameState() == 8 && flow && flow->inbound_phase == 3;
    if (!GradeIsLivePlay() && !inbounding) return false;
    const float to_basket = AI_GetDistanceToBasket(receiver);
    const float open = GradeNearestOpponentDistance(receiver);
    if (to_basket < 213.36f && open > 121.92f) return true;
    const bool at_arc = Court_IsActorBeyondArc(receiver) || Court_IsActorOnArc(receiver);
    return at_arc && AI_GetActorAttribute(receiver, 10) >= 0.7f && open > 243.84f && to_basket < 792.48f;
}
