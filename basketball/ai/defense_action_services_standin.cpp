#include "basketball/ai/defense_action_services.h"

#include "common/ai/ai_calltrace.h"

namespace {

constexpr int32_t kDefenseServiceBodyUpSlots = 32;

bool g_defense_live_ball_phase = false;
bool g_defense_post_moves_practice = false;
float g_defense_ball_exposure = 0.0f;
bool g_defense_immediate_rebound = false;
bool g_defense_past_half = false;
struct DEFENSE_SERVICE_PAIR {
    const AI_QBL_ACTOR* actor;
    AI_QBL_ACTOR* partner;
};
DEFENSE_SERVICE_PAIR g_defense_body_up[kDefenseServiceBodyUpSlots] = {};

}  // namespace

bool GameFlow_IsLiveBallPhase() { return g_defense_live_ball_phase; }
void GameFlow_SetLiveBallPhase(bool live) { g_defense_live_ball_phase = live; }
bool GameSetup_IsPostMovesPractice() { return g_defense_post_moves_practice; }
void GameSetup_SetPostMovesPractice(bool on) { g_defense_post_moves_practice = on; }
float Mvs_GetBallExposure(const AI_QBL_ACTOR* actor) { return actor ? g_defense_ball_exposure : 0.0f; }
void Mvs_SetBallExposure(float exposure) { g_defense_ball_exposure = exposure; }

AI_QBL_ACTOR* AI_GetBodyUpPartner(const AI_QBL_ACTOR* actor) {
    for (const DEFENSE_SERVICE_PAIR& pair : g_defense_body_up)
        if (actor && pair.actor == actor) return pair.partner;
    return nullptr;
}

void AI_SetBodyUpPartner(const AI_QBL_ACTOR* actor, AI_QBL_ACTOR* partner) {
    DEFENSE_SERVICE_PAIR* free_pair = nullptr;
    for (DEFENSE_SERVICE_PAIR& pair : g_defense_body_up) {
        if (pair.actor == actor) {
            pair.partner = partner;
            if (partner == nullptr) pair.actor = nullptr;
            return;
        }
        if (pair.actor == nullptr && free_pair == nullptr) free_pair = &pair;
    }
    if (free_pair && partner) *free_pair = DEFENSE_SERVICE_PAIR{actor, partner};
}

bool Ball_HasImmediateReboundFlag(const AI_BALL* ball) { return ball && g_defense_immediate_rebound; }
void Ball_SetImmediateReboundFlag(bool on) { g_defense_immediate_rebound = on; }
bool Anim_IsBoxOutBattleLocked(const AI_QBL_ACTOR* actor) { return (void)actor, false; }
int32_t Bhv_GetTopCrashBoardsWord(const AI_QBL_ACTOR* actor) { return (void)actor, 0; }
void Bhv_ClearTopCrashBoardsWord(AI_QBL_ACTOR* actor) { (void)actor; }
bool Mvs_IsPastHalfOfAnimation(const AI_QBL_ACTOR* actor) { return actor && g_defense_past_half; }
void Mvs_SetPastHalfOfAnimation(bool past) { g_defense_past_half = past; }

int32_t Mvs_Motion_RequestMoveToPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t a, int32_t b,
                                      int32_t c, int32_t d, float reach, int32_t e) {
    (void)actor, (void)c, (void)d, (void)reach, (void)e;
    AiTrace_Record("Mvs_Motion_RequestMoveToPoint", point.x, point.z);
    AiTrace_Record("Mvs_Motion_RequestMoveToPoint.args", static_cast<float>(a), static_cast<float>(b));
    return 1;
}

bool Mvs_BallHandlerModeHasFlags(const AI_QBL_ACTOR* actor, uint32_t flags) { return (void)actor, (void)flags, false; }
void Mvs_PostupDefenseSteer(AI_QBL_ACTOR* defender) { (void)defender, AiTrace_Record("Mvs_PostupDefenseSteer"); }
AI_QBL_ACTOR* Col_GetCollisionPartner(const AI_QBL_ACTOR* actor) { return (void)actor, nullptr; }
void OffballPostup_Advance(AI_QBL_ACTOR* actor) { (void)actor, AiTrace_Record("OffballPostup_Advance"); }
void Mvs_BreakDenyPairing(AI_QBL_ACTOR* actor) { (void)actor, AiTrace_Record("Mvs_BreakDenyPairing"); }
