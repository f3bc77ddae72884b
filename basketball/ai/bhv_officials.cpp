#include "basketball/ai/bhv_officials.h"

#include <cmath>

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_actor_queries.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/mvs_jumpball.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_refcall.h"
#include "basketball/ai/mvs_referee.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/referee_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gameflow_stoppages.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

int32_t officials_last_call_kind = 0;
int32_t officials_has_held_ball = 0;

constexpr int32_t kOfficialsStateJumpBall = 7;
constexpr int32_t kOfficialsStateLive = 10;
constexpr int32_t kOfficialsStateSpecialActor = 18;
constexpr int32_t kOfficialsBallTossed = 6;
constexpr int32_t kOfficialsBallInNet = 9;
constexpr float kOfficialsFollowUpWindow = 2.0f;
constexpr float kOfficialsCallFallbackTime = 1.0f;
constexpr float kOfficialsHysteresis = 91.44f;
constexpr float kOfficialsRunDistance = 457.2f;
constexpr float kOfficialsInboundWarpDelay = 30.0f;
constexpr uint64_t kOfficialsJumperSetFlag = 0x10;

float OfficialsNow() { return Bhv_GetGameTime(); }

const COURT_GEOMETRY* OfficialsCourt() { return CourtGeometry_Get(); }

AI_BALL* OfficialsBall() { return AI_GetGameBall(); }

int32_t OfficialsBallState() {
    const AI_BALL* ball = OfficialsBall();
    return ball ? ball->state : 0;
}

// The current motion-state type: what the motion layer reports, else the
// type of the state the actor runs.
int32_t OfficialsStateType(AI_QBL_ACTOR* actor) {
    const int32_t reported = Mvs_GetActorStateType(actor);
    if (reported != 0) return reported;
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state ? state->GetStateType() : 0;
}

float OfficialsFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float OfficialsSign(float value) { return value < 0.0f ? -1.0f : 1.0f; }

// The side factor of an official: -1 for position 2, +1 for position 3.
int32_t OfficialsSideFactor(AI_QBL_ACTOR* official) {
    const int32_t position = Ref_GetPositionIndex(official);
    return position == 2 ? -1 : (position == 3 ? 1 : 0);
}

template <class VISIT>
AI_QBL_ACTOR* OfficialsFind(VISIT accept) {
    for (AI_QBL_ACTOR* actor = AI_GetOfficialGroups()[0].next->actor; actor; actor = AI_NextInGroup(actor))
        if (accept(actor)) return actor;
    return nullptr;
}

template <class VISIT>
bool OfficialsAnyPlayer(VISIT accept) {
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next())
        if (actor->AsPlayer() && accept(actor)) return true;
    return false;
}

KZVECTOR4 OfficialsInboundSpot() {
    GAME_FLOW_STATE* state = GameFlow_GetState();
    return state ? state->restart_spot : KZVECTOR4{0, 0, 0, 1};
}

}  // namespace

// ---- classes ----

void BHV_OFFICIATE_FT::End(AI_QBL_ACTOR* actor) {
    if (actor->behaviour_data) Bhv_ClearStackFlags(actor->behaviour_data, 0x1);
}

BHV_OFFICIATEINBOUND::BHV_OFFICIATEINBOUND(AI_QBL_ACTOR* official, const KZVECTOR4& s) {
    const COURT_GEOMETRY* court = OfficialsCourt();
    KZVECTOR4 point = s;
    if (std::fabs(s.x) >= court->HalfWidth) {
        float z0 = s.z;
        if (std::fabs(z0) < 0.1f) z0 = 0.1f * OfficialsSign(official->position.z);
        point.z = official->position.z > z0 ? z0 + REF_INBOUND_STAND_OFF : z0 - REF_INBOUND_STAND_OFF;
        if (std::fabs(point.z) > 579.12f)
            point.z = official->position.z > 0.0f ? z0 - REF_INBOUND_STAND_OFF : z0 + REF_INBOUND_STAND_OFF;
        point.x = s.x + OfficialsSign(s.x) * 30.48f;
    } else {
        float x0 = s.x;
        if (std::fabs(x0) < 0.1f) x0 = 0.1f * OfficialsSign(official->position.x);
        point.z = s.z + (s.z >= 0.0f ? 91.44f : -91.44f);
        point.x = official->position.x >= x0 ? x0 + REF_INBOUND_STAND_OFF : x0 - REF_INBOUND_STAND_OFF;
    }
    const float max_x = court->HalfWidth + 60.96f;
    const float max_z = court->HalfLength + 91.44f;
    point.x = point.x > max_x ? max_x : (point.x < -max_x ? -max_x : point.x);
    point.z = point.z > max_z ? max_z : (point.z < -max_z ? -max_z : point.z);
    target = point;
    // Beyond a baseline the official looks up the court, else across it.
    const bool beyond_baseline = std::fabs(point.z) > court->HalfLength;
    const float look_x = beyond_baseline ? point.x : 0.0f;
    const float look_z = beyond_baseline ? 0.0f : point.z;
    heading = static_cast<int32_t>(AI_HeadingOf(look_x - point.x, look_z - point.z) & 0xffffu);
    warp_time = OfficialsNow() + kOfficialsInboundWarpDelay;
}

BHV_REFEREEMAKECALL::BHV_REFEREEMAKECALL(const KZVECTOR4& spot, int32_t kind, int32_t second_kind, int32_t free_throws)
    : call_spot(spot),
      call_kind(kind),
      second_call_kind(second_kind),
      free_throws_flag(free_throws),
      start_time(OfficialsNow()) {}

int32_t BHV_REFEREEMAKECALL::Update(AI_QBL_ACTOR* actor) {
    int32_t kind = call_kind;
    if (actor->controller) actor->controller->input.stickSpeed = 0.0f;
    const float elapsed = OfficialsNow() - start_time;
    // A call that awards free throws waits up to 2 s for the ball to drop:
    // in the basket the follow-up kind is signalled at once; otherwise (a
    // miss included) the first kind once the 2 s are over.
    if (free_throws_flag && elapsed < kOfficialsFollowUpWindow) {
        if (OfficialsBallState() != kOfficialsBallInNet) return 0;
        kind = second_call_kind;
    }
    MVS_ACTOR_DATA* motion = actor->motion_data;
    const bool had_flag = motion && (motion->second_flags & 1u);
    if (motion) motion->second_flags &= ~1u;
    const int32_t started = RefCall_Start(actor, call_spot, kind);
    if (had_flag && !started) motion->second_flags |= 1u;
    const int32_t type = OfficialsStateType(actor);
    if (type == REF_MAKE_CALL_SUB_STATE_TYPE || type == REF_MAKE_CALL_STATE_TYPE) return BHV_RESULT_FINISHED;
    return elapsed > kOfficialsCallFallbackTime ? BHV_RESULT_FINISHED : 0;
}

// ---- pushes ----

void Ref_PushTossJumpBall(AI_QBL_ACTOR* official) {
    if (!official || Ref_HasTossJumpBall(official)) return;
    BHV_TOSSJUMPBALL* toss = AI_New<BHV_TOSSJUMPBALL>();
    if (!toss || !Bhv_PushActorBehaviour(official, toss)) return;
    const KZVECTOR4 spot = Mvs_GetJumpBallSpot();
    const KZVECTOR4 stand{spot.x - REF_JUMPBALL_STAND_OFF, 0.0f, spot.z, 1.0f};
    if (GameType_IsActive() && !GameType_GetRuleFlag(8)) {
        if (BHV_REFMOVETOPOINT* walk = AI_New<BHV_REFMOVETOPOINT>(stand)) Bhv_PushActorBehaviour(official, walk);
        return;
    }
    if (CON_CONTROLLER* controller = official->controller) {
        controller->input.inputFlags &= ~0x10u;
        controller->input.stickSpeed = 0.0f;
    }
    AI_ResetActorForWarp(official);
    Referee_PlaceWithBall(official, stand, REF_JUMPBALL_HEADING);
}

void Ref_PushOfficiateInbound(AI_QBL_ACTOR* official) {
    if (!official) return;
    if (BHV_OFFICIATEINBOUND* inbound = AI_New<BHV_OFFICIATEINBOUND>(official, OfficialsInboundSpot()))
        Bhv_PushActorBehaviour(official, inbound);
}

void Ref_PushMakeCall(AI_QBL_ACTOR* official, int32_t call_kind) {
    if (!official) return;
    if (BHV_REFEREEMAKECALL* call = AI_New<BHV_REFEREEMAKECALL>(Ref_GetCallSpot(), call_kind, 0, 0))
        Bhv_PushActorBehaviour(official, call);
}

void Ref_PushMakeCallWithFollowUp(AI_QBL_ACTOR* official, int32_t call_kind, int32_t second_kind) {
    if (!official) return;
    const int32_t free_throws = FreeThrowTrip_GetRemaining() > 0 ? 1 : 0;
    if (BHV_REFEREEMAKECALL* call = AI_New<BHV_REFEREEMAKECALL>(Ref_GetCallSpot(), call_kind, second_kind, free_throws))
        Bhv_PushActorBehaviour(official, call);
}

// ---- queries ----

KZVECTOR4 Ref_GetCallSpot() {
    if (GameType_GetGameState() == kOfficialsStateSpecialActor && GameType_IsActive()) {
        if (AI_QBL_ACTOR* special = AI_GetSpecialActor()) return special->position;
    }
    AI_BALL* ball = OfficialsBall();
    if (!ball) return KZVECTOR4{0, 0, 0, 1};
    AI_QBL_ACTOR* holder = ball->holder ? ball->holder->AsQblActor() : nullptr;
    if (holder && holder->kind == AI_KIND_COURT_PLAYER) return holder->position;
    AI_QBL_ACTOR* last = ball->previous_holder ? ball->previous_holder->AsQblActor() : nullptr;
    if (last && last->kind == AI_KIND_COURT_PLAYER) return last->AsPlayer() ? last->position : ball->body.position;
    return ball->body.position;
}

AI_QBL_ACTOR* Ref_ChooseCallingOfficial(int32_t call_kind, int32_t free_throw_flag) {
    const KZVECTOR4 spot = Ref_GetCallSpot();
    const FREE_THROW_TRIP* trip = FreeThrowTrip_Get();
    const int32_t shooter_direction = trip && trip->shooter ? AI_GetActorAttackDirection(trip->shooter) : 1;
    const bool skip_beyond_baseline = call_kind == 16 || call_kind == 20 || call_kind == 28;
    AI_QBL_ACTOR* best = nullptr;
    float best_distance = 0.0f;
    for (AI_QBL_ACTOR* official = AI_GetOfficialGroups()[0].next->actor; official;
         official = AI_NextInGroup(official)) {
        if (free_throw_flag && shooter_direction * OfficialsSideFactor(official) > 0) continue;
        if (skip_beyond_baseline && std::fabs(official->position.z) > OfficialsCourt()->HalfLength) continue;
        const float distance = OfficialsFloorDistance(official->position, spot);
        if (!best || distance < best_distance) {
            best = official;
            best_distance = distance;
        }
    }
    return best;
}

KZVECTOR4 Ref_GetFreeThrowSpot(AI_QBL_ACTOR* official) {
    const float direction = AI_GetOffenseDirection() < 0 ? -1.0f : 1.0f;
    const float half_length = OfficialsCourt()->HalfLength;
    float e = direction * official->position.z;
    float x = official->position.x;
    if (AI_GetActorBall(official)) {
        x = x < -60.96f ? -60.96f : (x > 60.96f ? 60.96f : x);
        e = e < half_length ? half_length : (e > half_length + 30.48f ? half_length + 30.48f : e);
    } else {
        if (Ref_GetPositionIndex(official) == 1) {
            if (x > -243.84f) x = -243.84f;
        } else if (x < 243.84f) {
            x = 243.84f;
        }
        if (e < half_length + 30.48f) e = half_length + 30.48f;
    }
    return KZVECTOR4{x, 0.0f, direction * e, 1.0f};
}

bool Ref_IsObservePaused() {
    const bool tip_in_the_air = GameType_IsActive() && GameType_GetGameState() == kOfficialsStateJumpBall &&
                                OfficialsBallState() == kOfficialsBallTossed &&
                                OfficialsAnyPlayer([](AI_QBL_ACTOR* player) { return Mvs_IsInJumpBall(player); });
    return !tip_in_the_air;
}

bool Ref_AreJumpersSet() {
    bool home = false;
    bool away = false;
    AI_TEAM* home_team = AI_GetTeam(0);
    OfficialsAnyPlayer([&](AI_QBL_ACTOR* player) {
        const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(player);
        if (!motion || !(motion->qbl_flags & kOfficialsJumperSetFlag) || !player->team) return false;
        (player->team == home_team ? home : away) = true;
        return false;
    });
    return home && away;
}

bool Ref_IsAnyPlayerBusy() {
    return OfficialsAnyPlayer([](AI_QBL_ACTOR* player) { return AI_HasMotionCountdown(player); });
}

bool Ref_IsFreeThrowBlocked() {
    if (Ft_IsRecentEventHoldActive() || AI_IsInGameStoryRunning()) return true;
    return OfficialsAnyPlayer([](AI_QBL_ACTOR* player) {
        const int32_t type = OfficialsStateType(player);
        return type == 62 || type == 63 || Mvs_IsInAnimationHoldWindow(player);
    });
}

float Ref_GetObserveThrottle(const BHV_REFEREEOBSERVEGAME* observe, AI_QBL_ACTOR* official, float distance) {
    if (observe && observe->flag_word != 0) return REF_RUN_THROTTLE;
    const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(official);
    const bool walking = !motion || motion->anim_speed_class < 4;
    const float e = walking ? distance - kOfficialsHysteresis : distance + kOfficialsHysteresis;
    if (GameType_GetGameState() == kOfficialsStateLive) {
        if (Court_IsActorInBounds(official, -182.88f)) return REF_RUN_THROTTLE;
        return e > kOfficialsRunDistance ? REF_RUN_THROTTLE : REF_WALK_THROTTLE;
    }
    const bool moving_long = motion && motion->moving_time > 1.0f;
    return moving_long && e > kOfficialsRunDistance ? REF_RUN_THROTTLE : REF_WALK_THROTTLE;
}

bool Ref_IsNearWatchPoint(AI_QBL_ACTOR* official, float distance) {
    BHV_REFEREEOBSERVEGAME* observe =
        Bhv_AsRefereeObserveGame(Bhv_FindActorBehaviour(official, Bhv_IsRefereeObserveGame));
    if (!observe) return false;
    const int32_t across = OfficialsSideFactor(official) * AI_GetOffenseDirection();
    const float gap =
        across < 1 ? observe->watch_point.x - official->position.x : observe->watch_point.z - official->position.z;
    return std::fabs(gap) < distance;
}

bool Ref_IsInboundAreaBlocked() {
    const COURT_GEOMETRY* court = OfficialsCourt();
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        if (actor->kind == AI_KIND_COURT_PLAYER || actor->kind == AI_KIND_OFFICIAL) continue;
        const float x = std::fabs(actor->position.x);
        const float z = std::fabs(actor->position.z);
        if (x < court->HalfWidth - 91.44f && z < court->HalfLength - 91.44f) return true;
        if (actor->kind == AI_KIND_CHEERLEADER && x < court->HalfWidth - 91.44f && z < 243.84f) return true;
        if (actor->kind == AI_KIND_BENCH_PLAYER && actor->team) {
            const float bench_x = actor->team->sideline_point.x;
            if (actor->position.x * bench_x < 0.0f || x < court->HalfWidth - 60.96f) return true;
        }
    }
    return false;
}

AI_QBL_ACTOR* Ref_FindReviewingOfficial() {
    return OfficialsFind([](AI_QBL_ACTOR* official) {
        return static_cast<bool>(
            Bhv_FindActorBehaviour(official, Bhv_IsClassId<KZStringCrcConst("BHV_REFEREEREVIEWPLAY")>));
    });
}

AI_QBL_ACTOR* Ref_FindFreeThrowOfficial() {
    return OfficialsFind([](AI_QBL_ACTOR* official) { return Ref_HasOfficiateFt(official); });
}

bool Ref_IsAnyOfficialMakingCall() {
    if (officials_last_call_kind >= 23 && officials_last_call_kind <= 26) return false;
    return OfficialsFind([](AI_QBL_ACTOR* official) {
               return OfficialsStateType(official) == REF_MAKE_CALL_STATE_TYPE;
           }) != nullptr;
}

bool Ref_HasTossJumpBall(AI_QBL_ACTOR* actor) {
    return actor && static_cast<bool>(Bhv_FindActorBehaviour(actor, Bhv_IsTossJumpBall));
}

bool Ref_HasOfficiateFt(AI_QBL_ACTOR* actor) {
    return actor && static_cast<bool>(Bhv_FindActorBehaviour(actor, Bhv_IsOfficiateFt));
}

int32_t Ref_GetObserveFlag(AI_QBL_ACTOR* actor) {
    if (!actor) return 0;
    if (Bhv_FindActorBehaviour(actor, Bhv_IsOfficiateInbound)) return 1;
    BHV_REFEREEOBSERVEGAME* observe = Bhv_AsRefereeObserveGame(Bhv_FindActorBehaviour(actor, Bhv_IsRefereeObserveGame));
    return observe ? observe->flag_word : 0;
}

void Ref_ResetCalls() {
    officials_last_call_kind = 0;
    officials_has_held_ball = 0;
}
void Ref_SetOfficialHasHeldBall(int32_t held) { officials_has_held_ball = held; }
int32_t Ref_GetOfficialHasHeldBall() { return officials_has_held_ball; }

int32_t Ref_GetLastCallKind() { return officials_last_call_kind; }
void Ref_SetLastCallKind(int32_t call_kind) { officials_last_call_kind = call_kind; }

int32_t Ref_GetPositionIndex(AI_QBL_ACTOR* actor) {
    AI_OFFICIAL* official = actor ? actor->AsOfficial() : nullptr;
    return official ? official->role : 0;
}

BHV_REFEREEOBSERVEGAME* Bhv_AsRefereeObserveGame(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsRefereeObserveGame(behaviour) ? static_cast<BHV_REFEREEOBSERVEGAME*>(behaviour.Get()) : nullptr;
}
bool Bhv_IsRefereeObserveGame(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_REFEREEOBSERVEGAME::ClassId);
}
bool Bhv_IsTossJumpBall(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_TOSSJUMPBALL::ClassId); }
bool Bhv_IsOfficiateFt(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_OFFICIATE_FT::ClassId); }
bool Bhv_IsOfficiateInbound(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_OFFICIATEINBOUND::ClassId);
}
