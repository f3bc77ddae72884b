#include "basketball/ai/bhv_ball_handler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/bhv_actor_queries.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_shoot.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/offense_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

// Behaviour memory word 10 keeps the game-clock time of the last shot fake.
constexpr int32_t kBallHandlerShotFakeTimeWord = 10;
constexpr float kBallHandlerSupportMargin = 121.92f;

float BallHandlerNow() { return Bhv_GetGameTime(); }

uint64_t BallHandlerDraw() { return KZRandom_Next(KZRandom_GetGlobal()); }

bool BallHandlerHasOnStack(const AI_QBL_ACTOR* actor, BHV_PREDICATE predicate) {
    return static_cast<bool>(Bhv_FindActorBehaviour(actor, predicate));
}

KZVECTOR4 BallHandlerClampInside(KZVECTOR4 point) {
    Court_ClampPointToBounds(&point, -kBallHandlerSupportMargin);
    return point;
}

// The topmost behaviour of the class on the actor's stack.
template <class T>
T* BallHandlerFindTopmost(const AI_QBL_ACTOR* actor) {
    AI_REF_PTR<BHV_BASE> found = Bhv_FindActorBehaviour(actor, Bhv_IsClass<T>);
    return found ? static_cast<T*>(found.Get()) : nullptr;
}

}  // namespace

// ---- construction ----

BHV_SHOTFAKE::BHV_SHOTFAKE(AI_QBL_ACTOR* actor, int32_t forced) : forced_flag(forced) {
    fake_count = forced ? 1 : 1 + static_cast<int32_t>(BallHandlerDraw() & 1u);
    const float now = BallHandlerNow();
    end_time = now + 1.5f;
    if (actor && actor->behaviour_data)
        std::memcpy(&actor->behaviour_data->memory[kBallHandlerShotFakeTimeWord], &now, sizeof(now));
}

BHV_SITTING::BHV_SITTING(float now)
    : end_time(now + 3.0f + 2.0f * KZRandom_ToUnitFloat(BallHandlerDraw())) {}

BHV_BALLSUPPORT::BHV_BALLSUPPORT(AI_QBL_ACTOR* actor) : BHV_BASE(BHV_FLAG_OFF_BALL) {
    support_spot = Offense_ComputeBallSupportSpot(actor, Offense_GetBallSupportKind(actor));
}

KZVECTOR4 Offense_ComputeBallSupportSpot(AI_QBL_ACTOR* actor, int32_t support_kind) {
    const AI_BALL* ball = AI_GetGameBall();
    KZVECTOR4 b = ball ? ball->body.position : actor->position;
    b.y = 0.0f;
    b.w = 1.0f;
    b = BallHandlerClampInside(b);
    const float s = b.x > 0.0f ? 1.0f : -1.0f;
    const float d = static_cast<float>(AI_GetActorAttackDirection(actor));
    const float half_width = CourtGeometry_Get()->HalfWidth;
    KZVECTOR4 spot = b;
    switch (support_kind) {
        case 0: {
            const float dx = b.x - actor->position.x, dz = b.z - actor->position.z;
            const float length = std::sqrt(dx * dx + dz * dz);
            if (length > 0.0f) {
                spot.x = b.x - 182.88f * dx / length;
                spot.z = b.z - 182.88f * dz / length;
            }
            break;
        }
        case 1:
            spot.x = b.x + 304.8f * s;
            spot.z = b.z + 335.28f * d;
            break;
        case 2:
            spot.x = b.x - 274.32f * s;
            spot.z = b.z + 396.24f * d;
            break;
        case 3:
            spot.x = (half_width - 213.36f) * s;
            spot.z = b.z + 426.72f * d;
            break;
        case 4:
            spot.x = (half_width - 609.6f) * s;
            spot.z = b.z + 121.92f * d;
            break;
        default:
            break;
    }
    return BallHandlerClampInside(spot);
}

// ---- updates that belong here ----

int32_t BHV_WAITWITHBALL::Update(AI_QBL_ACTOR* actor) {
    Bhv_IdleAIController(actor);
    return AI_GetActorBall(actor) ? 0 : BHV_RESULT_FINISHED;
}

int32_t BHV_FINISHUNINTERRUPTIBLESCORINGMOVE::Update(AI_QBL_ACTOR* actor) {
    return Mvs_IsInShotState(actor) && !Mvs_IsScoringMoveLocked(actor) ? 0 : BHV_RESULT_FINISHED;
}

void BHV_FINISHUNINTERRUPTIBLESCORINGMOVE::End(AI_QBL_ACTOR* actor) {
    if (actor && actor->motion_data) actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
}

// ---- pushes ----

void Bhv_PushCatchAndShoot(AI_QBL_ACTOR* actor, int32_t kind) {
    if (actor) Bhv_PushActorBehaviour(actor, AI_New<BHV_CATCHANDSHOOT>(kind));
}

int32_t Bhv_PushShotFake(AI_QBL_ACTOR* actor, int32_t forced) {
    return actor ? Bhv_PushActorBehaviour(actor, AI_New<BHV_SHOTFAKE>(actor, forced)) : 0;
}

int32_t Bhv_PushWaitWithBall(AI_QBL_ACTOR* actor) {
    if (!actor || !Bhv_PushActorBehaviour(actor, AI_New<BHV_WAITWITHBALL>())) return 0;
    Bhv_IdleAIController(actor);
    if (actor->controller) actor->controller->input.request = 0;
    return 1;
}

void Bhv_PushPostUpEngage(AI_QBL_ACTOR* actor) {
    if (actor) Bhv_PushActorBehaviour(actor, AI_New<BHV_POSTUPENGAGE>());
}

void Bhv_PushTrainingPostUpEngage(AI_QBL_ACTOR* actor) {
    if (actor) Bhv_PushActorBehaviour(actor, AI_New<BHV_TRAININGPOSTUPENGAGE>());
}

void Bhv_PushDiveForBall(AI_QBL_ACTOR* actor) {
    if (!actor) return;
    Bhv_IdleAIController(actor);
    Bhv_PushActorBehaviour(actor, AI_New<BHV_DIVEFORBALL>());
}

void Bhv_PushSittingSupport(AI_QBL_ACTOR* actor) {
    if (!actor || Bhv_IsActorTopBehaviour(actor, Bhv_IsSittingSupport)) return;
    Bhv_PushActorBehaviour(actor, AI_New<BHV_SITTINGSUPPORT>());
}

void Bhv_PushBallSupport(AI_QBL_ACTOR* actor) {
    if (!actor || Bhv_IsActorTopBehaviour(actor, Bhv_IsBallSupport)) return;
    Bhv_PushActorBehaviour(actor, AI_New<BHV_BALLSUPPORT>(actor));
}

void Bhv_PushComeGetBall(AI_QBL_ACTOR* actor) {
    if (!actor || BallHandlerHasOnStack(actor, Bhv_IsComeGetBall)) return;
    Bhv_PushActorBehaviour(actor, AI_New<BHV_COMEGETBALL>());
}

void Bhv_PushObserveTippedBall(AI_QBL_ACTOR* actor) {
    if (!actor || !actor->AsPlayer() || !AI_IsActorOnOffense(actor)) return;
    if (Bhv_IsPickingUpBall(actor) || BallHandlerHasOnStack(actor, Bhv_IsObserveTippedBall)) return;
    Bhv_PushActorBehaviour(actor, AI_New<BHV_OFFENSEOBSERVETIPPEDBALL>());
}

void Bhv_PushFinishScoringMove(AI_QBL_ACTOR* actor) {
    if (!actor || Bhv_IsActorTopBehaviour(actor, Bhv_IsFinishScoringMove)) return;
    Bhv_PushActorBehaviour(actor, AI_New<BHV_FINISHUNINTERRUPTIBLESCORINGMOVE>());
}

// ---- predicates ----

bool Bhv_IsKeepPassing(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_KEEPPASSING::ClassId); }
bool Bhv_IsShotFake(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_SHOTFAKE::ClassId); }
bool Bhv_IsWaitForBall(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_WAITFORBALL::ClassId); }
bool Bhv_IsWaitWithBall(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_WAITWITHBALL::ClassId);
}
bool Bhv_IsGetOutOfKey(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_GETOUTOFKEY::ClassId); }
bool Bhv_IsWaitTime(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_WAITTIME::ClassId); }
bool Bhv_IsDiveForBall(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_DIVEFORBALL::ClassId); }
bool Bhv_IsSitting(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_SITTING::ClassId); }
bool Bhv_IsSittingSupport(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_SITTINGSUPPORT::ClassId);
}
bool Bhv_IsBallSupport(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_BALLSUPPORT::ClassId); }
bool Bhv_IsComeGetBall(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_COMEGETBALL::ClassId); }
bool Bhv_IsObserveTippedBall(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_OFFENSEOBSERVETIPPEDBALL::ClassId);
}
bool Bhv_IsFinishScoringMove(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_FINISHUNINTERRUPTIBLESCORINGMOVE::ClassId);
}
bool Bhv_IsShoot(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_SHOOT::ClassId); }
bool Bhv_IsLookBusy(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_LOOKBUSY::ClassId); }
bool Bhv_IsMoveToPoint(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_MOVETOPOINT::ClassId);
}
bool Bhv_IsOffBallPostUp(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, KZStringCrcConst("BHV_OFFBALLPOSTUP"));
}
bool Bhv_IsCrashBoards(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, KZStringCrcConst("BHV_CRASHBOARDS"));
}

// ---- stack queries ----

bool Bhv_IsTopKeepPassing(const AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsKeepPassing); }
bool Bhv_IsTopWaitWithBall(const AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsWaitWithBall); }
bool Bhv_IsTopSitting(const AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsSitting); }
bool Bhv_IsTopShoot(const AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsShoot); }
bool Bhv_IsTopLookBusy(const AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsLookBusy); }
bool Bhv_IsTopMoveToPoint(const AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsMoveToPoint); }
bool Bhv_IsTopCrashBoards(const AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsCrashBoards); }
bool Bhv_HasShoot(const AI_QBL_ACTOR* actor) { return actor && BallHandlerHasOnStack(actor, Bhv_IsShoot); }
bool Bhv_HasDiveForBall(const AI_QBL_ACTOR* actor) { return actor && BallHandlerHasOnStack(actor, Bhv_IsDiveForBall); }

bool Bhv_IsWaitingOrBusy(const AI_QBL_ACTOR* actor) {
    return Bhv_IsActorTopBehaviour(actor, Bhv_IsWaitTime) || Bhv_IsActorTopBehaviour(actor, Bhv_IsLookBusy);
}

bool Bhv_IsOnlyLookBusy(const AI_QBL_ACTOR* actor) {
    const BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    return stack && stack->depth == 1 && Bhv_IsLookBusy(stack->stack[0]);
}

bool Bhv_IsAiLeavingKey(const AI_QBL_ACTOR* actor) {
    return actor && !Bhv_IsUserDriven(actor) && BallHandlerHasOnStack(actor, Bhv_IsGetOutOfKey);
}

bool Bhv_HasOffBallMove(const AI_QBL_ACTOR* actor) {
    const BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    if (!stack) return false;
    for (int32_t i = 0; i < stack->depth; ++i)
        if (stack->stack[i] && (stack->stack[i]->flags & BHV_FLAG_OFF_BALL)) return true;
    return false;
}

bool Bhv_IsTopUnflagged20(const AI_QBL_ACTOR* actor) {
    AI_REF_PTR<BHV_BASE> top = Bhv_GetTopBehaviour(Bhv_GetStack(actor));
    return !top || !(top->flags & BHV_FLAG_BALL_ACTION);
}

bool Bhv_GetMoveToPointTarget(const AI_QBL_ACTOR* actor, KZVECTOR4* out) {
    AI_REF_PTR<BHV_BASE> top = Bhv_GetTopBehaviour(Bhv_GetStack(actor));
    if (!Bhv_IsMoveToPoint(top)) return false;
    *out = static_cast<BHV_MOVETOPOINT*>(top.Get())->target;
    return true;
}

bool Bhv_GetSittingSupportPoint(const AI_QBL_ACTOR* actor, KZVECTOR4* out) {
    const BHV_SITTINGSUPPORT* support = BallHandlerFindTopmost<BHV_SITTINGSUPPORT>(actor);
    if (!support) return false;
    *out = support->support_point;
    return true;
}

void Bhv_CountShotFake(const AI_QBL_ACTOR* actor) {
    if (BHV_SHOTFAKE* fake = BallHandlerFindTopmost<BHV_SHOTFAKE>(actor)) ++fake->fake_counter;
}

// ---- shared offensive operations ----

bool Offense_IsCornerThreeSpot(const KZVECTOR4& point, int32_t attack_direction) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    float corner_x = 670.56f;
    float corner_depth = 1005.84f;
    if (GameSettings_GetCourtVariant() == 1) {
        corner_x = 660.0f;
        corner_depth = court->BasketZ - 141.51f;
    }
    const float x = std::fabs(point.x);
    const float depth = static_cast<float>(attack_direction) * point.z;
    return x > corner_x && x < court->HalfWidth && depth > corner_depth && depth < court->HalfLength;
}

bool Offense_IsTwoForOneWindow() {
    int32_t period = 0;
    float time_left = 0.0f;
    GameClock_GetPeriodAndTimeLeft(&period, &time_left);
    if (time_left < 28.0f || time_left > 35.0f) return false;
    if (period > 3) {
        if (GameStats_GetOffenseScoreMargin() > 0) return false;
    }
    return true;
}

float Offense_GetSpeedFactor(int32_t index, int32_t flag) {
    (void)flag;
    static const float kFactors[5] = {1.0f, 1.0f, 0.751f, 0.65f, 0.41f};
    return kFactors[std::clamp(index, 0, 4)];
}

float Offense_DoubleIfRuleFlag15(float value) {
    return GameType_GetRuleFlag(15) && value > 0.0f ? value * 2.0f : value;
}

uint32_t Offense_GetDribbleEscapeHeading(AI_QBL_ACTOR* actor, int32_t kind, int32_t mirror) {
    const uint32_t to_basket = Actor_GetHeadingTo(actor, AI_GetTeamBasketPosition(actor));
    const uint32_t quarter = mirror ? 0xC000u : 0x4000u;
    switch (kind) {
        case 0:
            return (to_basket + quarter) & 0xFFFFu;
        case 1:
            return (to_basket - quarter) & 0xFFFFu;
        case 2:
            return (to_basket + 0x8000u) & 0xFFFFu;
        case 3:
            return to_basket & 0xFFFFu;
        default:
            return 0;
    }
}

bool Offense_IsPointAcrossNearBaseline(AI_QBL_ACTOR* actor, const KZVECTOR4& point) {
    if (!actor || AI_GetActorBall(actor)) return false;
    if (!(std::fabs(point.z) > CourtGeometry_Get()->HalfLength - 243.84f)) return false;
    const uint32_t heading = Actor_GetHeadingTo(actor, point);
    const auto within = [heading](uint32_t across) {
        const int16_t difference = static_cast<int16_t>(static_cast<uint16_t>(heading - across));
        return std::abs(static_cast<int32_t>(difference)) <= 10923;
    };
    return within(0x4000u) || within(0xC000u);
}
