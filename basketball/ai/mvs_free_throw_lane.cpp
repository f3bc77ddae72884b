// The lane pairs of a free throw: registered while the lane players take
// their spots, boxing out once the trip's last free throw is away; and the
// short wait that keeps the routine from starting again while the lane
// reactions play.
#include <cmath>
#include <cstdlib>

#include "basketball/ai/actor_queries.h"
#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/mvs_free_throw.h"
#include "basketball/ai/mvs_ambient_stand.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_clock.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/world_start.h"
#include "kzlibrary/system/kzrandom.h"

const uint32_t FREE_THROW_LANE_BOXOUT_IDS[8] = {0x7658B2B9u, 0xEF51E303u, 0x9856D395u, 0x06324636u,
                                                0x64FFDF40u, 0x66B96119u, 0x677B0B2Eu, 0x62341DABu};

namespace {

FREE_THROW_LANE_PAIR ft_lane_pairs[FREE_THROW_LANE_PAIR_COUNT];
float ft_lane_boxout_times[16] = {};

// The wait after a lane reaction.
struct FT_WAIT_RECORD {
    int32_t mode = 0;
    float start_time = 0.0f;
    int32_t guard = 0;
};
FT_WAIT_RECORD ft_wait;

constexpr float FT_WAIT_LENGTH = 6.0f;
// A user pushes the defender off the boxout with a full push pointing more
// than this far (16-bit units, about 150 degrees) from his partner.
constexpr float FT_LANE_LEAVE_PUSH = 1.0f;
constexpr int32_t FT_LANE_LEAVE_ANGLE = 27307;
constexpr uint32_t FT_LANE_OFFENSE_MARK = 0x10000000u;
constexpr int32_t FT_LANE_EMOTION = 9;

float FtLaneNow() {
    AI_CLOCK* clock = AI_GetGameClock();
    return clock ? static_cast<float>(clock->time) : 0.0f;
}

int32_t FtLaneRosterIndex(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? (qbl->actor_id & 15) : 0;
}

void FtLaneStamp(AI_ACTOR* actor) { ft_lane_boxout_times[FtLaneRosterIndex(actor)] = FtLaneNow(); }

bool FtLaneComplete(const FREE_THROW_LANE_PAIR& pair) { return pair.offense && pair.defense; }

FREE_THROW_LANE_PAIR* FtLaneFindPair(AI_ACTOR* actor) {
    for (FREE_THROW_LANE_PAIR& pair : ft_lane_pairs)
        if (actor && (pair.offense == actor || pair.defense == actor)) return &pair;
    return nullptr;
}

AI_QBL_ACTOR* FtLanePartner(AI_ACTOR* actor) {
    FREE_THROW_LANE_PAIR* pair = FtLaneFindPair(actor);
    if (!pair) return nullptr;
    return pair->offense == actor ? pair->defense : pair->offense;
}

// Live play goes on, the ball is not through the net and the partner still
// boxes out: the pair keeps at it.
bool FtLanePlayGoesOn(AI_ACTOR* actor) {
    AI_BALL* ball = AI_GetGameBall();
    if (GameType_GetGameState() != GAME_STATE_LIVE) return false;
    if (ball && ball->state == AIBALL_STATE_THROUGH_NET) return false;
    AI_QBL_ACTOR* partner = FtLanePartner(actor);
    return partner && FreeThrow_IsInLaneBoxout(partner);
}

void FtLaneToNullState(AI_ACTOR* actor) {
    MVS_QBL_NULL_STATE* state = AI_New<MVS_QBL_NULL_STATE>(actor);
    if (state) Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
}

int32_t FtLaneSigned16(int32_t angle) { return AI_AngleDifference(static_cast<uint32_t>(angle), 0u); }

}  // namespace

FREE_THROW_LANE_PAIR* FreeThrow_GetLanePair(int32_t entry) {
    return entry >= 0 && entry < FREE_THROW_LANE_PAIR_COUNT ? &ft_lane_pairs[entry] : nullptr;
}

float FreeThrow_GetLaneBoxoutTime(AI_ACTOR* actor) { return ft_lane_boxout_times[FtLaneRosterIndex(actor)]; }

void Mvs_ApplyAlignStep(AI_ACTOR* actor, MVS_ALIGN_STEP* step, float dt) {
    if (!actor || !step || step->duration <= 0.0f) return;
    step->elapsed += dt;
    const float t = step->elapsed >= step->duration ? 1.0f : step->elapsed / step->duration;
    const float eased = t * t * (3.0f - 2.0f * t);
    const float gained = eased - step->progress;
    step->progress = eased;
    actor->position.x += step->x * gained;
    actor->position.y += step->y * gained;
    actor->position.z += step->z * gained;
}

void FreeThrow_RegisterLanePair(AI_QBL_ACTOR* lane_player, AI_QBL_ACTOR* partner) {
    if (partner && partner == FreeThrowTrip_Get()->shooter) return;
    if (GameType_GetRuleFlag(10)) return;
    FREE_THROW_LANE_PAIR& entry = FtLaneComplete(ft_lane_pairs[0]) ? ft_lane_pairs[1] : ft_lane_pairs[0];
    entry.defense = lane_player;
    entry.offense = partner;
}

void FreeThrow_ClearLanePairs() {
    for (FREE_THROW_LANE_PAIR& pair : ft_lane_pairs) pair = FREE_THROW_LANE_PAIR{};
}

void FreeThrow_StartLaneBoxouts() {
    for (FREE_THROW_LANE_PAIR& pair : ft_lane_pairs)
        if (FtLaneComplete(pair)) FreeThrow_StartLaneBoxout(&pair);
}

void FreeThrow_StartLaneBoxout(FREE_THROW_LANE_PAIR* entry) {
    if (!entry || !FtLaneComplete(*entry)) return;
    const uint64_t draw = KZRandom_Next(AI_GetRandom());
    AI_QBL_ACTOR* defense = entry->defense;
    AI_QBL_ACTOR* offense = entry->offense;
    MVS_FREE_THROW_BOXOUT_DEFENSE_STATE* defense_state = AI_New<MVS_FREE_THROW_BOXOUT_DEFENSE_STATE>(defense);
    if (defense_state) Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(defense_state), 0);
    MVS_FREE_THROW_BOXOUT_OFFENSE_STATE* offense_state = AI_New<MVS_FREE_THROW_BOXOUT_OFFENSE_STATE>(offense);
    if (offense_state) Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(offense_state), 0);
    if (offense->motion_data) offense->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    if (defense->motion_data) defense->motion_data->flags &= ~FT_LANE_OFFENSE_MARK;
    if (offense->motion_data) offense->motion_data->flags |= FT_LANE_OFFENSE_MARK;
    FtLaneStamp(defense);
    FtLaneStamp(offense);
    if (defense->collision && offense->collision && !defense->collision->ring_next && !offense->collision->ring_next) {
        AI_QBL_ACTOR* ring[2] = {defense, offense};
        Col_LinkGroup(ring, 2);
    }
    // The animation by the side of the lane the defender stands on.
    const int32_t x = static_cast<int32_t>(defense->position.x);
    const int32_t direction = AI_GetOffenseDirection();
    const int32_t k = static_cast<int32_t>(draw % 4u);
    const bool near_side = (direction == 1 && x < 0) || (direction == -1 && x > 0);
    const int32_t animation = near_side ? k : k + 4;
    const int32_t c = FtLaneSigned16(static_cast<int32_t>(Actor_GetHeadingToActor(defense, offense)));
    const int32_t facing = (c > 0 ? 0x4000 : -0x4000) - c + (x <= 0 ? 0x4000 : -0x4000);
    MultiAnim_StartPairAnimation(defense, offense, FREE_THROW_LANE_BOXOUT_IDS[animation], facing);
    entry->glide = MVS_ALIGN_STEP{};
}

void FreeThrow_OnLaneReaction(AI_QBL_ACTOR* first_lane_player, AI_QBL_ACTOR* second_lane_player) {
    AI_QBL_ACTOR* lane_players[2] = {first_lane_player, second_lane_player};
    for (AI_QBL_ACTOR* actor : lane_players) {
        if (!actor || !Bhv_HasFtLane(actor)) continue;
        MVS_STATE* state = Mvs_GetCurrentState(actor);
        MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
        const bool forced = state && state->GetStateNameHash() == KZStringCrcConst("AmbientStand") && data &&
                            data->motion_mode_type == 0;
        Mvs_TryOneShotEmotion(actor, FT_LANE_EMOTION, forced ? 1 : 0);
    }
}

int32_t FreeThrow_IsInLaneBoxout(AI_ACTOR* actor) {
    MVS_STATE* state = actor ? Mvs_GetCurrentState(actor) : nullptr;
    return state && state->IsKindOf(MVS_FREE_THROW_BOXOUT_BASE_STATE::ClassId) ? 1 : 0;
}

void MVS_FREE_THROW_BOXOUT_BASE_STATE::End() {
    AI_QBL_ACTOR* actor = owner->AsQblActor();
    if (actor && actor->collision && actor->collision->ring_next) Col_UnlinkGroup(actor->collision);
    if (owner->motion_data) owner->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    if (actor && actor->collision) actor->collision->flags |= 8u;
    MVS_QBL_STATE::End();
    AI_UpdateActorSpeedLimit(owner);
}

int32_t MVS_FREE_THROW_BOXOUT_BASE_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    AI_QBL_ACTOR* partner = FtLanePartner(owner);
    if (partner) {
        FREE_THROW_LANE_PAIR* pair = FtLaneFindPair(owner);
        if (Boxout_TryStartBattle(pair->defense, pair->offense)) return 1;
    }
    return MVS_QBL_STATE::AnimOver(event, request);
}

void MVS_FREE_THROW_BOXOUT_OFFENSE_STATE::Update() {
    FtLaneStamp(owner);
    if (FtLanePlayGoesOn(owner)) {
        FREE_THROW_LANE_PAIR* pair = FtLaneFindPair(owner);
        if (!pair) return;
        MVS_ALIGN_STEP& glide = pair->glide;
        if (pair->offense && (glide.x != 0.0f || glide.z != 0.0f) && glide.elapsed < glide.duration)
            Mvs_ApplyAlignStep(pair->offense, &glide, AI_GetWorldClockLastStep());
        return;
    }
    if (owner->controller && AI_ProcessPendingCommands(owner, owner->controller)) return;
    FtLaneToNullState(owner);
}

int32_t MVS_FREE_THROW_BOXOUT_OFFENSE_STATE::HandleRequest(MVS_REQUEST_ID request, int32_t flag) {
    (void)flag;
    return request == 127 ? 6 : 1;
}

void MVS_FREE_THROW_BOXOUT_DEFENSE_STATE::Update() {
    bool keeps = FtLanePlayGoesOn(owner);
    const CON_CONTROLLER* controller = owner->controller;
    if (keeps && controller && controller->slot >= 0 && controller->input.stickSpeed >= FT_LANE_LEAVE_PUSH) {
        AI_QBL_ACTOR* partner = FtLanePartner(owner);
        const int32_t heading = static_cast<int32_t>(Actor_GetHeadingToActor(owner, partner));
        const int32_t off = std::abs(FtLaneSigned16(static_cast<int32_t>(controller->input.stickDirection) - heading));
        if (off > FT_LANE_LEAVE_ANGLE) keeps = false;
    }
    if (!keeps) FtLaneToNullState(owner);
}

// --- the wait after a lane reaction ------------------------------------------

void FreeThrow_BeginWait() {
    if (ft_wait.guard) return;
    ft_wait.mode = 2;
    ft_wait.start_time = FtLaneNow();
}

int32_t FreeThrow_IsWaiting() {
    if (Mvs_AnyActorHasFlag39()) return 0;
    if (ft_wait.mode == 0) return 0;
    if (FtLaneNow() - ft_wait.start_time >= FT_WAIT_LENGTH) {
        ft_wait.mode = 0;
        return 0;
    }
    return 1;
}

void FreeThrow_OnTeamEvent(int32_t team) {
    AI_TEAM* offense = AI_GetOffenseTeam();
    if (!offense || AI_GetTeam(team) != offense) return;
    ft_wait.mode = ft_wait.mode == 2 ? 3 : 0;
}

void FreeThrow_CancelWait() { ft_wait.mode = 0; }
int32_t FreeThrow_GetWaitMode() { return ft_wait.mode; }

bool Mvs_AnyActorHasFlag39() {
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
        if (data && (data->qbl_flags & MVS_QBL_FLAG_39)) return true;
    }
    return false;
}
