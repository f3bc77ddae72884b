#include "basketball/ai/bhv_coach.h"

#include <cmath>
#include <map>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bench_services.h"
#include "basketball/ai/bhv_actor_queries.h"
#include "basketball/ai/bhv_bench.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_ambient_stand.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/rangemap.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr RANGE_MAP2 kCoachSitOrStand{1, 0, 5, 0.4f, 10, 1};
constexpr RANGE_MAP2 kCoachStandForReaction{0, 1, 5, 0.6f, 9, 0.2f};
constexpr RANGE_MAP2 kCoachPaceOrStay{0, 0.15f, 5, 0.2f, 10, 0.4f};
constexpr RANGE_MAP2 kCoachStrongReaction{0, 0.1f, 4, 0.6f, 10, 1};
constexpr RANGE_MAP2 kCoachMildReaction{0, 0.1f, 5, 0.6f, 10, 1};
constexpr int32_t kCoachMoodAdjust[4] = {-2, 0, 2, 4};
constexpr float kCoachDeepBallDistance = 609.6f;

std::map<const AI_QBL_ACTOR*, int32_t>& CoachReactionNumbers() {
    static std::map<const AI_QBL_ACTOR*, int32_t> numbers;
    return numbers;
}

float CoachNow() { return Bhv_GetGameTime(); }
float CoachRandom() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }
bool CoachHappens(float chance) { return chance > CoachRandom(); }
float CoachExcitement(AI_QBL_ACTOR* coach) { return static_cast<float>(Coach_GetExcitement(coach)); }

void CoachObserve(AI_QBL_ACTOR* coach, int32_t seated) {
    Bhv_PopBehaviour(coach);
    Coach_PushObserveGame(coach, seated);
}

int32_t CoachSignOf(float value) { return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0); }

// ---- the reaction table ----

int32_t CoachReactObserveStanding(AI_QBL_ACTOR* coach) { return CoachObserve(coach, 0), 1; }
int32_t CoachReactObserveSeated(AI_QBL_ACTOR* coach) { return CoachObserve(coach, 1), 1; }
int32_t CoachReactClap(AI_QBL_ACTOR* coach) { return Coach_PushOneShot(coach, 0.0f, 6), 1; }

int32_t CoachReactMild(AI_QBL_ACTOR* coach, int32_t code) {
    if (!CoachHappens(Coach_MildReactionChance(CoachExcitement(coach)))) return 0;
    Coach_PushOneShot(coach, Coach_GetReactionStartTime(), code);
    return 1;
}
int32_t CoachReactMild3(AI_QBL_ACTOR* coach) { return CoachReactMild(coach, 3); }
int32_t CoachReactMild4(AI_QBL_ACTOR* coach) { return CoachReactMild(coach, 4); }

// Observe (standing or not, chosen before the pop), then a one-shot.
int32_t CoachReactWithOneShot(AI_QBL_ACTOR* coach, int32_t code) {
    const int32_t standing = Coach_ChooseStanding(coach);
    CoachObserve(coach, standing ? 0 : 1);
    Coach_PushOneShot(coach, Coach_GetReactionStartTime(), code);
    return 1;
}

int32_t CoachReactStrong(AI_QBL_ACTOR* coach) {
    if (!CoachHappens(Coach_StrongReactionChance(CoachExcitement(coach)))) return 0;
    return CoachReactWithOneShot(coach, 2);
}

int32_t CoachReactUrgeDefence(AI_QBL_ACTOR* coach) {
    if (Mvs_GetActorStateType(coach) == 63) return 0;
    if (std::fmin(GameClock_GetPeriodTimeLeft(), GameClock_GetShotClockOrLength()) < 10.0f) return 0;
    const AI_BALL* ball = AI_GetGameBall();
    if (ball) {
        const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
        const float dx = ball->body.position.x - basket.x;
        const float dz = ball->body.position.z - basket.z;
        if (std::sqrt(dx * dx + dz * dz) < kCoachDeepBallDistance) return 0;
    }
    const BHV_COACHONESHOT* top = Bhv_AsCoachOneShot(Bhv_GetTopBehaviour(coach->behaviour_data));
    if (top && top->animation_code == 7) return 0;
    return CoachReactWithOneShot(coach, 7);
}

int32_t CoachReact8(AI_QBL_ACTOR* coach) { return CoachReactWithOneShot(coach, 8); }

int32_t CoachReactSeatedOneShot(AI_QBL_ACTOR* coach) {
    CoachObserve(coach, 1);
    Coach_PushOneShot(coach, Coach_GetReactionStartTime(), 9);
    return 1;
}

int32_t CoachReactBackToSpot(AI_QBL_ACTOR* coach) {
    if (Coach_GetReactionNumber(coach) == COACH_REACTION_BACK_TO_SPOT) return 0;
    int32_t heading = 0;
    const KZVECTOR4 spot = AI_GetBenchLinePoint(coach, Bench_GetSeat(coach, &heading), 0);
    CoachObserve(coach, 1);
    Coach_PushMoveToPoint(coach, spot, 1);
    return 1;
}

int32_t CoachReactMild10(AI_QBL_ACTOR* coach) {
    if (!CoachHappens(Coach_MildReactionChance(CoachExcitement(coach)))) return 0;
    return CoachReactWithOneShot(coach, 10);
}

using COACH_REACTION = int32_t (*)(AI_QBL_ACTOR*);
const COACH_REACTION kCoachReactionTable[COACH_REACTION_COUNT] = {
    nullptr,         CoachReactObserveStanding, CoachReactObserveSeated, CoachReactClap,
    CoachReactMild3, CoachReactMild4,           CoachReactStrong,        CoachReactUrgeDefence,
    CoachReact8,     CoachReactSeatedOneShot,   CoachReactBackToSpot,    CoachReactMild10,
};

}  // namespace

int32_t Coach_GetExcitement(AI_QBL_ACTOR* coach) {
    const int32_t mood = coach->team ? Team_GetBenchMood(coach->team) : 1;
    const int32_t level = Coach_GetTemperament(coach) + kCoachMoodAdjust[mood & 3];
    return level < 0 ? 0 : (level > 10 ? 10 : level);
}

float Coach_SitOrStandChance(float x) { return RangeMap2_Evaluate(kCoachSitOrStand, x); }
float Coach_StandForReactionChance(float x) { return RangeMap2_Evaluate(kCoachStandForReaction, x); }
float Coach_PaceOrStayChance(float x) { return RangeMap2_Evaluate(kCoachPaceOrStay, x); }
float Coach_StrongReactionChance(float x) { return RangeMap2_Evaluate(kCoachStrongReaction, x); }
float Coach_MildReactionChance(float x) { return RangeMap2_Evaluate(kCoachMildReaction, x); }

BHV_COACHOBSERVEGAME::BHV_COACHOBSERVEGAME(int32_t seated)
    : next_decision_time(CoachNow() + 8.0f + 7.0f * CoachRandom()), seated_flag(seated) {}

BHV_COACHMOVETOPOINT::BHV_COACHMOVETOPOINT(const KZVECTOR4& point, int32_t straight)
    : target(point), face_straight(straight), start_time(CoachNow() - 0.5f) {}

void BHV_COACHMOVETOPOINT::End(AI_QBL_ACTOR* actor) { Mvs_Motion_ClearLocomotionRequest(actor, 1); }

BHV_COACHPACE::BHV_COACHPACE() : offense_team(AI_GetOffenseTeam()) {}

int32_t BHV_COACHONESHOT::Update(AI_QBL_ACTOR* coach) {
    const int32_t h = coach->position.x < 0.0f ? 0x4000 : 0xC000;
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(coach)) Mvs_SetActionRequest(motion, 13, h);
    if (coach->controller) coach->controller->input.stickSpeed = 0.0f;
    if (Mvs_GetActorStateType(coach) == 59 || Mvs_IsInFlaggedMotionNode(coach)) return 0;
    const float now = CoachNow();
    if (start_time > 0.0f && start_time < now - 1.0f) return BHV_RESULT_FINISHED;
    if (start_time == -1.0f) return Mvs_IsCoachOneShotRunning(coach, animation_code) ? 0 : BHV_RESULT_FINISHED;
    if (now <= start_time || Mvs_IsChangingPosture(coach)) return 0;
    if (Mvs_StartCoachOneShot(coach, animation_code)) start_time = -1.0f;
    return 0;
}

void Coach_PushObserveGame(AI_QBL_ACTOR* coach, int32_t seated) {
    if (BHV_COACHOBSERVEGAME* observe = AI_New<BHV_COACHOBSERVEGAME>(seated)) Bhv_PushActorBehaviour(coach, observe);
}

void Coach_PushMoveToPoint(AI_QBL_ACTOR* coach, const KZVECTOR4& point, int32_t face_straight) {
    Bhv_PushReplacingTop(coach, AI_New<BHV_COACHMOVETOPOINT>(point, face_straight), Bhv_IsClass<BHV_COACHMOVETOPOINT>);
}

void Coach_PushPace(AI_QBL_ACTOR* coach) {
    Bhv_PushReplacingTop(coach, AI_New<BHV_COACHPACE>(), Bhv_IsClass<BHV_COACHPACE>);
}

void Coach_PushOneShot(AI_QBL_ACTOR* coach, float start_time, int32_t code) {
    Bhv_PushReplacingTop(coach, AI_New<BHV_COACHONESHOT>(start_time, code), Bhv_IsClass<BHV_COACHONESHOT>);
}

int32_t Coach_React(AI_QBL_ACTOR* coach, int32_t n) {
    if (!coach || n <= 0 || n >= COACH_REACTION_COUNT || !kCoachReactionTable[n]) return 0;
    if (!kCoachReactionTable[n](coach)) return 0;
    CoachReactionNumbers()[coach] = n;
    return 1;
}

int32_t Coach_GetReactionNumber(const AI_QBL_ACTOR* coach) {
    const auto found = CoachReactionNumbers().find(coach);
    return found == CoachReactionNumbers().end() ? 0 : found->second;
}

void Coach_ResetReactionNumbers() { CoachReactionNumbers().clear(); }

float Coach_GetReactionStartTime() { return CoachNow() + 0.1f + 0.15f * CoachRandom(); }

int32_t Coach_ChooseStanding(AI_QBL_ACTOR* coach) {
    const int32_t period = GameClock_GetPeriod();
    if (period == 1 || period == 3 || GameClock_GetPeriodTimeLeft() >= 90.0f)
        return CoachHappens(Coach_SitOrStandChance(CoachExcitement(coach))) ? 1 : 0;
    return 1;
}

int32_t Coach_ShouldStandForReaction(AI_QBL_ACTOR* coach) {
    if (Mvs_IsInMovingMotionMode(coach) || Mvs_GetUnseatedTime(coach) < 10.0f) return 0;
    return CoachHappens(Coach_StandForReactionChance(CoachExcitement(coach))) ? 1 : 0;
}

KZVECTOR4 Coach_GetPacingPoint(AI_QBL_ACTOR* coach) {
    int32_t heading = 0;
    KZVECTOR4 point = AI_GetBenchLinePoint(coach, Bench_GetSeat(coach, &heading), 0);
    const int32_t state = GameType_GetGameState();
    if (state == 3 || state == 7 || state == 8) return point;
    const int32_t direction = AI_GetOffenseDirection();
    const bool defended_half = (direction == -1 && point.z >= 0.0f) || (direction == 1 && point.z < 0.0f);
    if (defended_half) point.z = point.z > 0.0f ? 609.6f : -609.6f;
    return point;
}

int32_t Coach_GetFacing(AI_QBL_ACTOR* coach, int32_t straight) {
    const int32_t f = coach->position.x >= 0.0f ? 0xC000 : 0x4000;
    if (straight) return f;
    const AI_BALL* ball = AI_GetGameBall();
    const KZVECTOR4 ball_point = ball ? ball->body.position : KZVECTOR4{0, 0, 0, 1};
    if (CoachSignOf(ball_point.z) == CoachSignOf(coach->position.z)) return f;
    if (GameType_GetGameState() == 7) return f;
    const int32_t h = static_cast<int32_t>(Actor_GetHeadingTo(coach, ball_point) & 0xffffu);
    const bool left = ((h - (coach->direction & 0xffff)) & 0x8000) != 0;
    return (left ? f - 5461 : f + 5461) & 0xffff;
}

bool Bhv_IsCoachMoveToPoint(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_COACHMOVETOPOINT::ClassId);
}
bool Bhv_IsCoachOneShot(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_COACHONESHOT::ClassId); }
BHV_COACHONESHOT* Bhv_AsCoachOneShot(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsCoachOneShot(behaviour) ? static_cast<BHV_COACHONESHOT*>(behaviour.Get()) : nullptr;
}
bool Bhv_IsCoachPace(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_COACHPACE::ClassId); }
