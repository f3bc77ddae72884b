#include "basketball/ai/bhv_stoppage.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_bench.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_generic.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_sideline.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_subs.h"
#include "basketball/ai/bhv_timeout.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/courtzones.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/gameflow_restart.h"
#include "basketball/ai/gameflow_restart_services.h"
#include "basketball/ai/generic_props.h"
#include "basketball/ai/inbound_flow_services.h"
#include "basketball/ai/mvs_ambient_stand.h"
#include "basketball/ai/mvs_foot_flags.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/ai/stoppage_services.h"
#include "basketball/ai/subs_services.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "basketball/specialevents/specialevent_hooks.h"
#include "common/lockstep/lockstep.h"
#include "kzlibrary/math/kzmath.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr uint32_t kStoppageIgnoreSpeed = 0x10u;
constexpr int32_t kStoppageStandUpRequest = 178;
// Both ends of a networked game line up and release together.
constexpr int32_t kStoppageSyncPoint = 16;
constexpr uint32_t kStoppageHuddleMarks = 0x100u | 0x200u;
constexpr uint32_t kStoppageSteerAround = 0x4u;

struct STOPPAGE_LINEUP {
    int32_t active = 0;
    int32_t blocked = 0;
};
STOPPAGE_LINEUP g_stoppage_lineup;

float StoppageFrameTime() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->last_step : 0.0f;
}

float StoppageDraw() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

float StoppageFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

int32_t StoppagePosture(AI_QBL_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    return motion ? motion->motion_mode_type : 0;
}

bool StoppageIsSeated(int32_t posture) { return posture == 1 || posture == 2 || posture == 3 || posture == 8; }

bool StoppageIsBenchPerson(const AI_QBL_ACTOR* actor) {
    return actor->kind == AI_KIND_BENCH_PLAYER || actor->kind == AI_KIND_COACH ||
           actor->kind == AI_KIND_ASSISTANT_COACH;
}

template <class VISIT>
void StoppageForEachActor(VISIT visit) {
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) visit(actor);
}

int32_t StoppageRank(const int32_t* ranks, const AI_QBL_ACTOR* actor) {
    return actor->actor_id >= 0 && actor->actor_id < TIMEOUT_MAX_ACTORS ? ranks[actor->actor_id] : 0;
}

// Both teams' bench ranks by roster index (ascending: rank 0 nearest to the
// centre line; descending: rank 0 farthest from it).
void StoppageRankBenches(int32_t* ranks, int32_t order_kind) {
    std::fill(ranks, ranks + TIMEOUT_MAX_ACTORS, 0);
    int32_t team_ranks[TIMEOUT_MAX_ACTORS];
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        if (!team) continue;
        Timeout_OrderBenchPlayers(team_ranks, team, order_kind);
        StoppageForEachActor([&](AI_QBL_ACTOR* actor) {
            if (actor->team == team && actor->kind == AI_KIND_BENCH_PLAYER && actor->actor_id >= 0 &&
                actor->actor_id < TIMEOUT_MAX_ACTORS)
                ranks[actor->actor_id] = team_ranks[actor->actor_id];
        });
    }
}

// The reason a bench walk or wait carries.
int32_t StoppageWaitReason(BHV_BASE* behaviour) {
    if (auto* walk = KZ_Cast<BHV_BENCHMOVETOPOINT>(behaviour)) return walk->purpose;
    if (auto* stand = KZ_Cast<BHV_BENCHSTANDANDWAIT>(behaviour)) return stand->purpose;
    if (auto* squat = KZ_Cast<BHV_BENCHSQUATANDWAIT>(behaviour)) return squat->purpose;
    return 0;
}

// A mascot outside the court first faces it, walks in from beyond the end
// line on his seat's side, then to a point inside it, then to his spot.
void StoppagePushMascotWalkIn(AI_QBL_ACTOR* mascot, const KZVECTOR4& spot) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float outside =
        std::min(court->HalfWidth - std::fabs(mascot->position.x), court->HalfLength - std::fabs(mascot->position.z));
    if (outside >= 0.0f) return;
    KZVECTOR4 seat = mascot->position;
    int32_t seat_heading = 0;
    AI_GetActorHomeSpot(mascot, &seat, &seat_heading);
    const float end_side = seat.z >= 0.0f ? 1.0f : -1.0f;
    const float s = seat.x > 0.0f ? -243.84f : 243.84f;
    const KZVECTOR4 inner{(spot.x + s) / 2.0f, 0.0f, end_side * (court->HalfLength - 457.2f), 1.0f};
    const KZVECTOR4 outer{std::copysign(243.84f, seat.x), 0.0f, end_side * (court->HalfLength + 182.88f), 1.0f};
    Bhv_PushActorBehaviour(mascot, AI_New<BHV_MASCOTMOVETOPOINT>(inner, 0, 1.0f, 0, 0, 0, 0));
    Bhv_PushActorBehaviour(mascot, AI_New<BHV_MASCOTMOVETOPOINT>(outer, 0, 1.0f, 0, 0, 0, 0));
    const int32_t toward_court = end_side > 0.0f ? 32768 : 0;
    Bhv_PushActorBehaviour(mascot, AI_New<BHV_MASCOTFACECOURT>(toward_court, 1));
}

// The spot's animation: a random one of its alternatives, else the one its
// name names, else its single animation (none when absent).
const ANM_ANIMATION* StoppageChooseSpotAnimation(const TIMEOUT_LOCATION& spot) {
    if (spot.idle_list && spot.idle_count > 0) {
        const uint64_t draw = KZRandom_Next(KZRandom_GetGlobal());
        return spot.idle_list[draw % static_cast<uint64_t>(spot.idle_count)].animation;
    }
    if (spot.reference_kind == TIMEOUT_REF_CHEER_SINGLE || spot.reference_kind == TIMEOUT_REF_CHEER_GROUP)
        return spot.animation_name ? Timeout_ResolveAnimationRef(&spot) : nullptr;
    return spot.animation;
}

// A warped actor starts the spot's animation where the spot is.
void StoppagePlaySpotAnimation(AI_QBL_ACTOR* actor, const TIMEOUT_LOCATION& spot) {
    const ANM_ANIMATION* animation = StoppageChooseSpotAnimation(spot);
    if (!animation) return;
    AnimActor_SetAnimation(actor, animation, 0.0f, 1.0f);
    const KZVECTOR4 shift{spot.position.x - actor->position.x, 0.0f, spot.position.z - actor->position.z, 0.0f};
    AnimActor_MoveBy(actor, shift, 0);
    AnimActor_BuildWorldMatrices(actor);
}

}  // namespace

// ---- BHV_GAMESTOPPAGE ----

void Bhv_PushGameStoppage(AI_QBL_ACTOR* actor, const TIMEOUT_LOCATION& spot, int32_t end_on_arrival, int32_t warp,
                          const KZVECTOR4& look_at, int32_t delay_kind) {
    if (!actor) return;
    const bool cheerleader = actor->kind == AI_KIND_CHEERLEADER;
    const float delay = cheerleader || StoppagePosture(actor) != 0 ? 0.0f : Timeout_GetStartDelay(actor, delay_kind, 0);
    BHV_GAMESTOPPAGE* stoppage = AI_New<BHV_GAMESTOPPAGE>(spot, delay);
    if (!stoppage) return;
    stoppage->next_animation_time = 0.0f;
    stoppage->end_on_arrival = end_on_arrival;
    stoppage->look_at = look_at;
    if (cheerleader) stoppage->animation_skip_count = static_cast<int32_t>(KZRandom_Next(KZRandom_GetGlobal()) & 3u);
    if (warp) {
        if (!cheerleader) StoppagePlaySpotAnimation(actor, spot);
        AnimActor_PlaceAt(actor, spot.position, spot.facing);
        AI_WarpActorTo(actor, spot.position.x, spot.position.z);
        Mvs_SetActorDirection(actor, static_cast<uint32_t>(spot.facing) & 0xffffu);
        if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) motion->motion_mode_type = 0;
        AI_ResetActorForWarp(actor);
        stoppage->arrived = 1;
        stoppage->facing_done = 1;
    }
    Bhv_PushActorBehaviour(actor, stoppage);
}

void BHV_GAMESTOPPAGE::End(AI_QBL_ACTOR* actor) {
    if (CON_CONTROLLER* controller = actor->controller) {
        if (controller->input.inputFlags & kStoppageIgnoreSpeed) {
            controller->input.stickSpeed = 0.0f;
            controller->input.inputFlags &= ~kStoppageIgnoreSpeed;
        }
    }
    if (actor->kind == AI_KIND_COURT_PLAYER || StoppageIsBenchPerson(actor)) {
        HeadTracking_SetDefaultMode(actor);
        HeadTracking_SetLookAtActor(actor, nullptr);
    }
    if (actor->kind == AI_KIND_CHEERLEADER) AI_SignalAmbientEvent(actor, nullptr);
    Facial_RefreshForGameState(actor, 1);
    if (BHV_ACTOR_DATA* stack = actor->behaviour_data) {
        if (actor->controller) stack->saved_command = actor->controller->input;
        Bhv_ClearStackFlags(stack, kStoppageHuddleMarks);
    }
}

bool BHV_GAMESTOPPAGE::IsFacingSpot(AI_QBL_ACTOR* actor) const {
    return std::abs(AI_AngleDifference(Mvs_GetActorDirection(actor),
                                       static_cast<uint32_t>(location.facing) & 0xffffu)) <= 2730;
}

// ---- BHV_GAMESTOPPAGESTANDUP ----

BHV_GAMESTOPPAGESTANDUP::BHV_GAMESTOPPAGESTANDUP(AI_QBL_ACTOR* actor, int32_t delay_kind, int32_t delay_flag) {
    const int32_t posture = StoppagePosture(actor);
    if (posture != 0 && posture != 7) start_delay = Timeout_GetStartDelay(actor, delay_kind, delay_flag) + 0.5f;
    HeadTracking_SetDefaultMode(actor);
    AI_QBL_ACTOR* coach = actor->team ? actor->team->head_coach : nullptr;
    if (coach && coach != actor) HeadTracking_SetLookAtActor(actor, coach);
    if (StoppageIsBenchPerson(actor))
        near_home = StoppageFloorDistance(actor->position, Bench_GetHomePoint(actor, 1)) < 91.44f ? 1 : 0;
}

int32_t BHV_GAMESTOPPAGESTANDUP::Update(AI_QBL_ACTOR* actor) {
    if (actor->controller) actor->controller->input.stickSpeed = 0.0f;
    Actor_SetBaseSteeringFlag(actor, kStoppageSteerAround, false);
    start_delay = std::max(0.0f, start_delay - StoppageFrameTime());
    if (start_delay > 0.0f) return 0;
    const int32_t posture = StoppagePosture(actor);
    if (StoppageIsSeated(posture)) {
        if (actor->controller) actor->controller->input.request = kStoppageStandUpRequest;
        return 0;
    }
    if (posture != 0) return 0;
    if (!near_home) return BHV_RESULT_FINISHED;
    const KZVECTOR4 stand = Bench_GetHomePoint(actor, 0);
    const KZVECTOR4 home = Bench_GetHomePoint(actor, 1);
    if (StoppageFloorDistance(actor->position, home) > StoppageFloorDistance(stand, home)) return BHV_RESULT_FINISHED;
    return Bhv_MoveTowardPointSimple(actor, stand, 0.41f, 0.0f, BHV_MOVE_ARRIVED, 0.0f) == BHV_MOVE_ARRIVED
               ? (BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN)
               : 0;
}

void BHV_GAMESTOPPAGESTANDUP::End(AI_QBL_ACTOR* actor) { Actor_SetBaseSteeringFlag(actor, kStoppageSteerAround, true); }

void Bhv_PushGameStoppageStandUp(AI_QBL_ACTOR* actor, int32_t delay_kind, const KZVECTOR4* point, int32_t delay_flag) {
    (void)point;
    if (actor) Bhv_PushActorBehaviour(actor, AI_New<BHV_GAMESTOPPAGESTANDUP>(actor, delay_kind, delay_flag));
}

bool Bhv_IsGameStoppageStandUp(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_GAMESTOPPAGESTANDUP::ClassId);
}

// ---- the post-play behaviours ----

int32_t BHV_POSTPLAYAMBIENTSTAND::Update(AI_QBL_ACTOR* actor) {
    ++frame_counter;
    if (actor->controller) {
        actor->controller->input.stickSpeed = 0.0f;
        actor->controller->input.inputFlags &= ~CON_COMMAND_SPRINT;
    }
    const AI_PLAYER* player = actor->AsPlayer();
    const bool court_player = player && actor->kind == AI_KIND_COURT_PLAYER;
    const bool my_turn = mode && (!court_player || player->position_slot == (frame_counter % 5) + 1);
    if (AI_IsBusyWithRestart(actor)) {
        done = 1;
        if (my_turn && Bhv_TryGroupAmbientHere(actor)) {
            mode = 0;
            return BHV_RESULT_RUN_AGAIN;
        }
        return 0;
    }
    if (done) return BHV_RESULT_FINISHED;
    if (my_turn && Bhv_TryGroupAmbientHere(actor)) {
        done = 1;
        mode = 0;
        return BHV_RESULT_RUN_AGAIN;
    }
    const int32_t started_stand = Bhv_StartSituationAmbientStand(actor);
    if (started_stand == 2 || started_stand == 3) done = 1;
    return 0;
}

float Bhv_GetPostPlayWalkSpeed(float distance) {
    float speed = 0.9f;
    if (distance <= 762.0f)
        speed = 0.401f;
    else if (distance <= 1219.2f)
        speed = 0.401f + (0.625f - 0.401f) * (distance - 762.0f) / (1219.2f - 762.0f);
    else if (distance <= 2133.6f)
        speed = 0.625f + (0.9f - 0.625f) * (distance - 1219.2f) / (2133.6f - 1219.2f);
    return GameFlow_IsSlowRestart() ? std::min(speed, 0.401f) : speed;
}

int32_t BHV_GETTOPOSTPLAYLOCATION::Update(AI_QBL_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    if (motion) Mvs_SetActionRequest(motion, 3, 0);
    if (!started) {
        if (actor->controller) actor->controller->input.stickSpeed = 0.0f;
        if (motion && motion->gait_band != 1 && Mvs_GetActorStateType(actor) != 48) return 0;
        if (AI_ActorHasBall(actor)) SlowDown_Start(actor, 0, actor->position);
        if (walk && Bhv_TryGroupAmbientHere(actor)) {
            walk_started = 1;
            walk = 0;
        } else {
            walk_started = AI_TryAmbientMoveToPoint(actor, target, 0, 1) ? 1 : 0;
        }
        started = 1;
    }
    if (Mvs_GetActorStateType(actor) == 62) {
        walk_started = 1;
        walk = 0;
    }
    if (walk && Bhv_TryGroupAmbientHere(actor)) walk = 0;
    const float speed = Bhv_GetPostPlayWalkSpeed(StoppageFloorDistance(actor->position, target));
    const int32_t moved = Bhv_MoveTowardPointSimple(actor, target, speed, 60.96f, BHV_MOVE_STEERED, 0.0f);
    if (actor->controller) actor->controller->input.inputFlags &= ~CON_COMMAND_SPRINT;
    // Standing near the right way round, he turns on the spot to face it.
    if (Mvs_GetActorStateType(actor) == 1 &&
        std::abs(AI_AngleDifference(Mvs_GetActorDirection(actor),
                                    static_cast<uint32_t>(location_argument) & 0xffffu)) <= 8192 &&
        AI_MayTurnTowardPoint(actor, target))
        Mvs_StartStopTurn(actor, target, location_argument);
    return moved == BHV_MOVE_ARRIVED ? (BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN) : 0;
}

// ---- shared tests ----

bool AI_IsWayToPointBlocked(AI_QBL_ACTOR* actor, const KZVECTOR4& point) {
    const float reach = StoppageFloorDistance(actor->position, point);
    const uint32_t way = static_cast<uint32_t>(static_cast<int32_t>(
                             KZMath_Atan2Angle16(point.x - actor->position.x, point.z - actor->position.z))) &
                         0xffffu;
    bool blocked = false;
    StoppageForEachActor([&](AI_QBL_ACTOR* other) {
        if (blocked || other == actor || other->kind != AI_KIND_COURT_PLAYER) return;
        if (StoppageFloorDistance(actor->position, other->position) >= reach) return;
        const uint32_t toward = static_cast<uint32_t>(static_cast<int32_t>(KZMath_Atan2Angle16(
                                    other->position.x - actor->position.x, other->position.z - actor->position.z))) &
                                0xffffu;
        if (std::abs(AI_AngleDifference(way, toward)) <= 5461) blocked = true;
    });
    return blocked;
}

bool AI_MayTurnTowardPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point) {
    const int32_t type = Mvs_GetActorStateType(actor);
    if (type == 59 || type == 43) return false;
    if (Mvs_IsInFlaggedMotionNode(actor) || AI_IsTimedFlagActive(static_cast<const AI_QBL_ACTOR*>(actor))) return false;
    return !AI_IsWayToPointBlocked(actor, point);
}

// ---- the line-up ----

bool GameFlow_IsLineUpActive() { return g_stoppage_lineup.active != 0; }
void GameFlow_SetLineUpBlocked(bool blocked) { g_stoppage_lineup.blocked = blocked ? 1 : 0; }
void Stoppage_ResetLineUp() {
    g_stoppage_lineup = STOPPAGE_LINEUP{};
    Stoppage_ResetPerformerSets();
}

void Bhv_SendToStoppageSpot(AI_QBL_ACTOR* actor, TIMEOUT_LOCATION* table, int32_t count, int32_t warp,
                            int32_t delay_kind) {
    TIMEOUT_LOCATION spot;
    KZVECTOR4 look_at{0, 0, 0, 1};
    if (!actor || !Timeout_GetActorLocation(actor, &spot, &look_at, table, count)) return;
    Bhv_PopTopBehaviour(actor);
    Bhv_PushGameStoppage(actor, spot, 0, warp, look_at, delay_kind);
    if (warp) {
        if (actor->kind == AI_KIND_CHEERLEADER) Cheer_StartSpotRoutine(actor);
        if (actor->kind == AI_KIND_MASCOT) Mascot_SetState(actor, 0);
        return;
    }
    if (actor->kind == AI_KIND_COURT_PLAYER) {
        if (AI_ActorHasBall(actor)) Bhv_PushSlowDown(actor, spot.position);
        const AI_BALL* ball = AI_GetGameBall();
        if (GameFlow_GetState()->period_clock.time <= 0.0 && ((ball && ball->holder == actor) || StoppageDraw() < 0.5f))
            Bhv_PushPostPlayAmbientStand(actor, 0);
        const bool quick = Mvs_GetQblData(actor) && Mvs_GetQblData(actor)->gait_band == 1;
        if (StoppagePosture(actor) != 0)
            Bhv_PushMoveToStandingPosture(actor);
        else
            Bhv_PushKeepPressing(actor, quick ? 0.1f : 0.25f, quick ? 0.2f : 0.65f, 1);
        return;
    }
    if (StoppageIsBenchPerson(actor)) {
        Bhv_PushGameStoppageStandUp(actor, delay_kind, &look_at, 0);
        const int32_t posture = StoppagePosture(actor);
        if (posture == BENCH_POSTURE_STANDING_UP || posture == BENCH_POSTURE_SITTING_DOWN)
            Bench_PushFinishSitOrStand(actor);
        return;
    }
    if (actor->kind == AI_KIND_MASCOT) {
        Mascot_SetState(actor, 0);
        StoppagePushMascotWalkIn(actor, spot.position);
        Bhv_PushGameStoppageStandUp(actor, delay_kind, nullptr, 0);
    }
}

void GameFlow_LineUpForStoppage(int32_t coach_flag, int32_t warp) {
    if (g_stoppage_lineup.blocked) return;
    g_stoppage_lineup.active = 1;
    GameFlow_SetStoppageReferencePoints();
    Bhv_FreezeCourtPlayers(16);
    TIMEOUT_LOCATION_TABLE* huddle = nullptr;
    TIMEOUT_LOCATION_TABLE* sideline = nullptr;
    Timeout_SelectLocationTables(&huddle, &sideline);
    Lockstep_MarkSyncPointReached(kStoppageSyncPoint);
    if (huddle) Timeout_ClearTakenFlags(huddle->records, huddle->count);
    if (sideline) Timeout_ClearTakenFlags(sideline->records, sideline->count);
    Timeout_ClearAssignment();
    if (huddle && (!warp || huddle == Timeout_GetTable(TIMEOUT_TABLE_HUDDLE_1))) {
        if (huddle != Timeout_GetTable(TIMEOUT_TABLE_HUDDLE_1))
            Timeout_AssignOnCourtPlayerLocations(huddle->records, huddle->count);
        Timeout_AssignBenchPlayerLocations(huddle->records, huddle->count);
    }
    Bhv_ResetAmbientTimes();
    int32_t ranks[TIMEOUT_MAX_ACTORS];
    StoppageRankBenches(ranks, 0);
    int32_t cheer_order[10];
    bool cheer_ordered = false;
    int32_t cheer_index = 0;
    StoppageForEachActor([&](AI_QBL_ACTOR* actor) {
        switch (actor->kind) {
            case AI_KIND_CHEERLEADER: {
                if (!sideline) break;
                if (!cheer_ordered) cheer_ordered = Bhv_OrderCheerleadersBySpotDistance(cheer_order) != 0;
                const int32_t index = cheer_index++;
                const int32_t delay_kind = index < 10 ? cheer_order[index] : -1;
                Bhv_SendToStoppageSpot(actor, sideline->records, sideline->count, warp, delay_kind);
                break;
            }
            case AI_KIND_MASCOT:
                if (Mascot_IsOnPathSide(actor)) break;
                [[fallthrough]];
            case AI_KIND_OFFICIAL:
                if (sideline) Bhv_SendToStoppageSpot(actor, sideline->records, sideline->count, warp, -1);
                break;
            case AI_KIND_COURT_PLAYER:
            case AI_KIND_BENCH_PLAYER:
            case AI_KIND_COACH:
            case AI_KIND_ASSISTANT_COACH:
                if (huddle)
                    Bhv_SendToStoppageSpot(actor, huddle->records, huddle->count, warp, StoppageRank(ranks, actor));
                break;
            default:
                break;
        }
    });
    AI_TEAM* offense = GameFlow_GetState()->offense;
    if (coach_flag && offense && offense->head_coach) Coach_RunCommand(offense->head_coach, 3);
    const int32_t state = GameType_GetGameState();
    if (state != 1 && (state < 3 || state > 7) && state != 13) MopBoys_RunCommand(2);
    GameFlow_ClearRestartRecord();
    Mvs_NoteStoppageLineUp(warp ? 0 : 1);
}

void GameFlow_EnsureStoppageLineUp() {
    if (!g_stoppage_lineup.active) GameFlow_LineUpForStoppage(0, 0);
}

void GameFlow_GetReleasePause(AI_QBL_ACTOR* actor, int32_t rank, float* lo, float* hi) {
    static const float kBenchPause[8] = {0.0f, 2.0f, 0.0f, 3.0f, 1.0f, 1.0f, 3.0f, 1.5f};
    const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    *lo = 0.5f;
    *hi = 0.9f;
    if (motion && motion->pending_time > 0.0f) return;
    switch (actor->kind) {
        case AI_KIND_BENCH_PLAYER:
            *lo = *hi = rank >= 0 && rank < 8 ? kBenchPause[rank] : 0.0f;
            break;
        case AI_KIND_COACH:
            *lo = *hi = 2.8f;
            break;
        case AI_KIND_ASSISTANT_COACH:
            *lo = *hi = 0.0f;
            break;
        default:
            break;
    }
}

int32_t GameFlow_EndStoppageLineUp() {
    if (!g_stoppage_lineup.active) return 0;
    g_stoppage_lineup.active = 0;
    GameFlow_ResetCourtReferencePoints();
    Bhv_ResetAmbientTimes();
    Lockstep_MarkSyncPointReached(kStoppageSyncPoint);
    // Generic prop 2, shown while play stood still, is put away again.
    if (AI_GetGenericPropUseCount() > 0)
        if (AI_GENERIC_PROP* board = AI_GetGenericProp(2)) AI_SetGenericPropIsHidden(board, 1);
    GameFlow_EndStoppageMarks();
    GameFlow_StampRestartTime(Bhv_GetGameTime());
    Cheerleaders_RunCommand(2);
    Mascots_RunCommand(2);
    for (int32_t side = 0; side < 2; ++side)
        if (AI_TEAM* team = AI_GetTeam(side))
            if (team->head_coach) Coach_RunCommand(team->head_coach, 1);
    const bool game_over = GameFlow_GetState()->game_over != 0;
    StoppageForEachActor([&](AI_QBL_ACTOR* actor) {
        if (actor->kind != AI_KIND_BENCH_PLAYER || game_over || Bhv_FindActorBehaviour(actor, Bhv_IsBenchObserveGame))
            return;
        Bench_LeaveScorerTableQueue(actor);
        Bench_RunLayoutHandler(actor);
    });
    GameFlow_RefreshOfficialsForRestart();
    StoppageForEachActor([](AI_QBL_ACTOR* actor) {
        if (actor->kind == AI_KIND_OFFICIAL) Bhv_PushPauseOrdered(actor, 3.0f);
    });
    int32_t ranks[TIMEOUT_MAX_ACTORS];
    StoppageRankBenches(ranks, 1);
    StoppageForEachActor([&](AI_QBL_ACTOR* actor) {
        float lo = 0.0f;
        float hi = 0.0f;
        GameFlow_GetReleasePause(actor, StoppageRank(ranks, actor), &lo, &hi);
        if (StoppageIsBenchPerson(actor)) {
            const int32_t posture = StoppagePosture(actor);
            if (posture == BENCH_POSTURE_STANDING_UP || posture == BENCH_POSTURE_SITTING_DOWN) {
                Bench_PushFinishSitOrStand(actor);
                return;
            }
            if (hi > 0.0f) Bhv_PushBehaviourOrdered(actor, AI_New<BHV_BENCHPAUSE>(lo + StoppageDraw() * (hi - lo)));
            return;
        }
        if (actor->kind == AI_KIND_OFFICIAL) return;
        Bhv_PushBehaviourOrdered(actor, AI_New<BHV_KEEPPRESSING>(actor, lo, hi, 0));
        if (actor->kind == AI_KIND_COURT_PLAYER && StoppagePosture(actor) != 0) Bhv_PushMoveToStandingPosture(actor);
    });
    Mvs_EndStoppage();
    return 1;
}

void GameFlow_UpdateTimeOutEnd() {
    if (!GameFlow_IsTimeoutResumeSet() || Presentation_IsHoldingPlay()) return;
    GameFlow_EndStoppageLineUp();
    GameFlow_RunRestartPresentation();
    if (FreeThrow_GetRemaining() <= 0) {
        GameType_SetGameState(GAMEFLOW_STATE_INBOUND_WAIT);
        return;
    }
    GameType_SetGameState(GAMEFLOW_STATE_FREE_THROWS);
    StoppageForEachActor([](AI_QBL_ACTOR* actor) {
        if (actor->kind != AI_KIND_COURT_PLAYER) return;
        Bhv_PopTopBehaviour(actor);
        FreeThrow_PlaceOnLane(actor);
        if (CON_CONTROLLER* controller = actor->controller) {
            controller->aiOverride |= 0x8u;
            controller->input.inputFlags = 0;
            controller->input.stickSpeed = 0.0f;
        }
    });
}

// The game flow's name for the handler of the time-out state.
void GameFlow_UpdateTimeout() { GameFlow_UpdateTimeOutEnd(); }

// ---- the walk to the scorer's table ----

void Bench_SendToScorersTable(AI_QBL_ACTOR* bench_player) {
    if (!bench_player) return;
    StoppageForEachActor([&](AI_QBL_ACTOR* mate) {
        if (mate == bench_player || mate->team != bench_player->team || mate->kind != AI_KIND_BENCH_PLAYER) return;
        AI_REF_PTR<BHV_BASE> wait = Bhv_FindActorBehaviour(mate, Bhv_IsClass<BHV_BENCHMOVETO_BASE>);
        if (wait && StoppageWaitReason(wait.Get()) == BENCH_EVENT_TO_SCORER_TABLE)
            Bench_UpdateReasonStatus(mate, BENCH_EVENT_TO_SCORER_TABLE);
    });
    Bhv_PopTopBehaviour(bench_player);
    const int32_t slot = Bench_JoinScorerTableQueue(bench_player);
    const int32_t index = slot < 0 ? 0 : slot % 5;
    int32_t seat_heading = 0;
    KZVECTOR4 spot = Bench_GetQueueSlotSpot(index, Bench_GetSeat(bench_player, &seat_heading));
    Bench_WalkToSpotAndWait(bench_player, &spot, 0);
    Bhv_PushBehaviourOrdered(bench_player, AI_New<BHV_STANDUP_TOWARDS_SCORER_TABLE>());
    float pause = 0.05f + 1.15f * static_cast<float>(index) + 0.35f * StoppageDraw();
    if (StoppagePosture(bench_player) != BENCH_POSTURE_SEATED) pause += 1.5f;
    Bhv_PushBehaviourOrdered(bench_player, AI_New<BHV_BENCHPAUSE>(pause));
    if (bench_player->team && bench_player->team->head_coach) Coach_RunCommand(bench_player->team->head_coach, 9);
}
