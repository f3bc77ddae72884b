// What the pass start asks of the motion states, the action support and the
// team AI: who may pass to whom, the receiver search, the pass candidates,
// the animation searches, the trajectory and catch set-up and the
// receiver's notice. The pass start and launch call only these.
#pragma once

#include <cstdint>

#include "basketball/ai/ball_reach.h"
#include "basketball/ai/pass_setup.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_BALL;
class AI_QBL_ACTOR;
struct PASS_ANIMATION_CHOICE;
struct PassData;

// The catch the receiver is expected to make.
struct PASS_CATCH_PREDICTION {
    KZVECTOR4 point{0, 0, 0, 1};
    float time = 0.0f;
    int32_t moving_catch = 0;
    uint32_t flags = 0;
    ContactSearchResult row{};
};

// Who may pass to whom.
bool Mvs_CanPassTo(AI_ACTOR* passer, AI_ACTOR* receiver);
bool Mvs_IsTossPass(AI_ACTOR* passer, AI_ACTOR* receiver);
bool Mvs_IsDeepInboundPasser(AI_ACTOR* passer);
bool Mvs_CanReceivePass(AI_ACTOR* actor);
bool Mvs_MustFinishMove(AI_ACTOR* actor);
uint32_t Mvs_PassFlagsForSelector(int32_t selector);
bool Mvs_ShouldLeadPass(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_CHOICE_RECORD& choice);

// The alley-oop forms of a pass (none starts yet).
bool Mvs_CanFinishAlleyOop(AI_ACTOR* receiver);
bool Mvs_TrySelfAlleyOop(AI_ACTOR* actor);
bool MVS_TryAlleyOopPass(AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t flags);
// The court actor with the id, or null.
AI_ACTOR* Con_GetActorById(int32_t id);

// The stick the receiver search reads.
void Mvs_GetPassStick(AI_ACTOR* actor, float* magnitude, uint32_t* heading);
AI_ACTOR* Mvs_FindPassReceiver(AI_ACTOR* actor, int32_t selector, int32_t parameter, float magnitude,
                               uint32_t heading, int32_t flag_a, int32_t flag_b);

// The pass candidates (team AI).
float Pass_EvaluateChoice(PASS_CHOICE_RECORD* out, AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t flags);
void Pass_FillChoice(PASS_CHOICE_RECORD* choice, AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t flags);
float Offense_GetShootingRange(AI_ACTOR* player);

// The animation searches.
int32_t Pass_FindAnimation(PASS_ANIMATION_CHOICE* choice, AI_ACTOR* passer, AI_ACTOR* receiver,
                           PASS_CHOICE_RECORD* record, uint32_t heading, int32_t retry);
int32_t Pass_FindAnimationInGroup(PASS_ANIMATION_CHOICE* choice, AI_ACTOR* passer, AI_ACTOR* receiver,
                                  PASS_CHOICE_RECORD* record, uint32_t heading, uint32_t group, uint32_t node_flags);
void Pass_FindFallbackAnimation(PASS_ANIMATION_CHOICE* choice, AI_ACTOR* passer, AI_ACTOR* receiver,
                                PASS_CHOICE_RECORD* record, uint32_t heading, uint32_t group, int32_t option);
int32_t Pass_FindQuickInboundAnimation(PASS_ANIMATION_CHOICE* choice, AI_ACTOR* passer, AI_ACTOR* receiver,
                                       PASS_CHOICE_RECORD* record, uint32_t heading);
int32_t Pass_FindFakeAnimation(PASS_ANIMATION_CHOICE* choice, AI_ACTOR* passer, AI_ACTOR* receiver,
                               PASS_CHOICE_RECORD* record, uint32_t heading);
bool MVS_TryHandOff(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_CHOICE_RECORD* record, int32_t selector);

// Trajectory, catch and target.
void Pass_SetupTrajectory(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_CHOICE_RECORD* record, uint64_t node_flags);
void Pass_PredictCatch(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_CATCH_PREDICTION* out,
                       PASS_CHOICE_RECORD* record);
void Pass_AdjustTarget(PASS_CHOICE_RECORD* record, const PASS_CATCH_PREDICTION& prediction, AI_ACTOR* receiver,
                       int32_t flag);
bool Pass_IsLeadTarget(AI_ACTOR* receiver, const PASS_CHOICE_RECORD& record);
void Pass_PrepareCatch(AI_ACTOR* receiver, AI_BALL* ball, const PASS_CHOICE_RECORD& record,
                       const PASS_CATCH_PREDICTION& prediction, const KZVECTOR4& target, int32_t lead);
void Pass_NotifyReceiver(AI_ACTOR* receiver, const PassData& launch, float release_time, const KZVECTOR4& target,
                         float arrival_time, int32_t kind, int32_t node_flag, int32_t zero, int32_t flagged,
                         float speed_value);
void Pass_NoteTarget(AI_ACTOR* passer, const PassCandidate& chosen, const KZVECTOR4& target);
void MVS_CheckValidCatchTarget(AI_ACTOR* passer, PassData* launch, int32_t kind, KZVECTOR4* target, float* time);

// Inbounds.
bool Inbound_BeginPlay(AI_ACTOR* inbounder);
void Inbound_Complete(AI_ACTOR* inbounder, AI_ACTOR* receiver);
bool Pass_IsInboundAcceptable(AI_ACTOR* inbounder, AI_ACTOR* receiver);
bool GameFlow_IsLiveBall();

// The game-clock time of the last catch (long ago until a catch stamps it).
float Catch_GetLastCatchTime();
void Catch_StampLastCatchTime(float time);

// The receiver takes the ball at once (a pass shorter than a frame).
void Ball_TakePossession(AI_ACTOR* receiver, AI_BALL* ball, int32_t flag);

// Test settings of the stand-ins: the answers of the candidate evaluation
// (a plain and a bounce quality, the bounce choice's flag bit 0 and its
// target), the animation searches that fail (PASS_SEARCH_* bits), whether a
// move must finish and the inbound phase.
constexpr uint32_t PASS_SEARCH_MAIN = 0x1;
constexpr uint32_t PASS_SEARCH_RETRY = 0x2;
constexpr uint32_t PASS_SEARCH_FALLBACK = 0x4;
constexpr uint32_t PASS_SEARCH_QUICK_INBOUND = 0x8;
struct PassStartAnswers {
    int32_t evaluation_set = 0;
    float plain_quality = 0.5f;
    float bounce_quality = 0.5f;
    uint32_t bounce_flags = 0;
    KZVECTOR4 bounce_target{0, 0, 0, 1};
    uint32_t failing_searches = 0;
    int32_t must_finish_move = 0;
    int32_t inbound_phase = 3;
    int32_t live_ball = 1;
};
PassStartAnswers* PassStart_GetAnswers();
void PassStart_ResetAnswers();
