// Until the freelance spacing, the motion data's holding times, the
// coaching thresholds and the screen table exist: the calls are recorded,
// the answers are what a test sets, and a play chosen from the list is the
// first half-court play of the current play data, called at once (the
// team on offense calls it).
#include "basketball/ai/free_offense_services.h"

#include "basketball/ai/free_offense.h"
#include "basketball/ai/playdata.h"
#include "basketball/ai/teamai_setplay.h"
#include "common/ai/ai_calltrace.h"

namespace {
FREE_OFFENSE_SERVICE_FACTS g_free_offense_facts;
}  // namespace

FREE_OFFENSE_SERVICE_FACTS* FreeOffenseServices_GetFacts() { return &g_free_offense_facts; }
void FreeOffenseServices_Reset() { g_free_offense_facts = FREE_OFFENSE_SERVICE_FACTS{}; }

void Freelance_StartSpacingMove(AI_PLAYER* /*handler*/, int32_t spot) {
    AiTrace_Record("Freelance_StartSpacingMove", static_cast<float>(spot));
}
bool Freelance_IsOffSpacingSpot(AI_PLAYER* /*player*/, float /*limit*/) { return g_free_offense_facts.off_spot; }
float Mvs_GetBallHoldingTime(const AI_PLAYER* /*player*/) { return g_free_offense_facts.holding_time; }
float Bhv_GetFreelanceHandlerTime(const AI_PLAYER* /*player*/) { return 0.0f; }
bool Bhv_TopHasFlag(const AI_PLAYER* /*player*/, uint32_t /*flag*/) { return false; }
bool Bhv_StackHasFlag(const AI_PLAYER* /*player*/, uint32_t /*flag*/) { return false; }
float Coach_GetPlayCallHoldThreshold(int32_t /*setup_word*/) { return g_free_offense_facts.hold_threshold; }

bool Play_ChooseFromList(AI_TEAM* /*team*/, bool random) {
    AiTrace_Record("Play_ChooseFromList", random ? 1.0f : 0.0f);
    const PLAY_RECORD* records = nullptr;
    int count = 0;
    PlayData_GetFirstList(&records, &count);
    for (int i = 0; i < count; ++i) {
        const uint32_t reference = PlayRef_Make(1, static_cast<uint32_t>(i));
        if (PlayData_IsInboundPlay(PlayData_GetPlay(reference))) continue;
        TeamAi_CallPlay(reference, 0);
        return true;
    }
    return false;
}

int32_t Screen_ChooseSpot(AI_PLAYER* /*screener*/, AI_PLAYER* /*teammate*/, AI_PLAYER* /*defender*/) {
    return g_free_offense_facts.screen_spot;
}
void Bhv_GiveScreenOrder(AI_PLAYER* /*teammate*/, AI_PLAYER* /*screener*/, const SCREEN_ORDER_RECORD& order) {
    AiTrace_Record(order.cut ? "Bhv_GiveScreenOrder.cut" : "Bhv_GiveScreenOrder.use", static_cast<float>(order.spot));
}
AI_PLAYER* Player_FindScreenTarget(AI_PLAYER* /*player*/) { return g_free_offense_facts.screen_target; }
bool PlayRun_HasPart(const AI_PLAYER* /*player*/) { return false; }
bool Player_PassesBreakOffTest(AI_PLAYER* /*possessor*/) { return g_free_offense_facts.breaks_off; }

void Offense_UpdateHandlerTracker(AI_PLAYER* /*handler*/) {}
int32_t Offense_GetHandlerTrackerState() { return g_free_offense_facts.tracker_state; }
void Coach_StartFreeOffenseSpacing(AI_PLAYER* /*handler*/, int32_t spot) {
    AiTrace_Record("Coach_StartFreeOffenseSpacing", static_cast<float>(spot));
}
bool Player_MayStartFreeOffense(const AI_PLAYER* /*player*/) { return true; }
int32_t TeamAi_GetFreeOffenseSetting(const AI_TEAM* /*team*/) { return g_free_offense_facts.free_offense_setting; }
float Mvs_GetReadiness(const AI_PLAYER* /*player*/) { return g_free_offense_facts.readiness; }
bool Player_IsFreeForTeamPlay(const AI_PLAYER* /*player*/) { return true; }
int32_t Player_GetOrderValue(const AI_PLAYER* /*receiver*/) { return 0; }
bool Bhv_OrderReceiveFrom(AI_PLAYER* /*receiver*/, AI_PLAYER* /*passer*/, int32_t /*receiver_value*/,
                          int32_t order_value) {
    AiTrace_Record("Bhv_OrderReceiveFrom", static_cast<float>(order_value));
    return g_free_offense_facts.order_accepted;
}
bool Player_IsBusyForPass(const AI_PLAYER* /*player*/) { return false; }
void Offense_ForwardBallSideValue(int32_t extra) {
    AiTrace_Record("Offense_ForwardBallSideValue", static_cast<float>(extra));
}
int32_t Situation_GetCurrentType() { return 0; }
