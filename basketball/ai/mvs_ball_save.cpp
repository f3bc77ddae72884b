#include "basketball/ai/mvs_ball_save.h"

#include <cmath>
#include <limits>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/ball_queries.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/mvs_foot_flags.h"
#include "basketball/ai/mvs_pickup_ball.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/anm_animation.h"

namespace {

constexpr int32_t kSaveGameStatePlay = 10;
constexpr float kSaveUntouchedTime = 0.2f;
constexpr float kSaveReach = 426.72f;
constexpr float kSaveCatchDistance = 45.72f;
constexpr float kSaveEarlyCatch = 0.5f;
constexpr float kSaveThrowSpeed = 548.64f;
constexpr float kSaveThrowLift = 365.76f;
constexpr float kSaveBallRadius = 11.92548f;
constexpr float kSaveLowBallHeight = 12.179479f;
constexpr float kAngleToRadians = 6.28318530718f / 65536.0f;

bool SaveBallIsLoose(const AI_BALL* ball) {
    const int32_t s = ball->state;
    return s == AIBALL_STATE_AT_REST || s == AIBALL_STATE_ROLLING || s == AIBALL_STATE_DEAD ||
           s == AIBALL_STATE_THROUGH_NET;
}

const AI_TEAM* SaveTeamOf(const AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? const_cast<AI_ACTOR*>(actor)->AsQblActor() : nullptr;
    return qbl ? qbl->team : nullptr;
}

bool SaveInLivePlay() { return GameType_IsActive() && GameType_GetGameState() == kSaveGameStatePlay; }

// The crossing time of one axis toward the line on the side it moves to.
float SaveAxisCrossing(float position, float velocity, float half) {
    if (velocity == 0.0f) return std::numeric_limits<float>::infinity();
    const float line = velocity > 0.0f ? half : -half;
    return (line - position) / velocity;
}

}  // namespace

MVS_BALL_SAVE_STATE* BallSave_GetData(MVS_ACTOR_DATA* data) {
    MVS_STATE* state = data ? data->current_state.Get() : nullptr;
    return state && state->IsKindOf(MVS_BALL_SAVE_STATE::ClassId) ? static_cast<MVS_BALL_SAVE_STATE*>(state) : nullptr;
}

void MVS_BALL_SAVE_STATE::Update() {
    if (GameType_GetGameState() != kSaveGameStatePlay) return;
    AI_BALL* ball = AI_GetGameBall();
    if (ball && SaveBallIsLoose(ball)) return;
    // The ball is no longer loose: the slide stops for good.
    record.approach_x = record.approach_z = 0.0f;
    record.approach_start = record.approach_end = 0.0f;
    record.approach_curve = 0;
}

void MVS_BALL_SAVE_STATE::End() {
    AI_QBL_ACTOR* qbl = owner->AsQblActor();
    if (qbl && qbl->collision) {
        qbl->collision->flags |= 1u << 3;
        qbl->collision->push_priorities[1] = 0;
    }
    MVS_QBL_STATE::End();
}

int32_t Ball_CanBeSaved(AI_BALL* ball) {
    if (!ball || !SaveInLivePlay()) return 0;
    if (GameType_GetRuleFlag(10) || GameType_IsThreePointShootout()) return 0;
    if (!SaveBallIsLoose(ball)) return 0;
    if (Mvs_GetGameClockTime() - ball->last_rim_contact_time < kSaveUntouchedTime && ball->rim_contact_count > 0) return 0;
    static const int32_t kBusyTypes[] = {18, 33};
    return !Mvs_IsOtherActorInStateTypes(nullptr, kBusyTypes, 2);
}

int32_t BallSave_CanStart(AI_ACTOR* actor) {
    const AI_ACTOR* toucher = Ball_GetLastToucher(AI_GetGameBall());
    if (toucher && SaveTeamOf(toucher) != SaveTeamOf(actor)) return 0;
    if (Mvs_IsFreshFromOtherStateType(actor)) return 0;
    static const int32_t kLooseBallTypes[] = {33, 19, 20, 18};
    return !Mvs_IsOtherActorInStateTypes(actor, kLooseBallTypes, 4);
}

float BallSave_JumpScale(float ball_height, float reach_height, float root_height) {
    const float span = reach_height - root_height;
    if (span == 0.0f) return 1.0f;
    const float scale = (ball_height - root_height) / span;
    if (!(scale >= 0.8f)) return 0.8f;
    return scale > 1.2f ? 1.2f : scale;
}

void BallSave_OnJumpToken(float token_time, const ANM_ANIMATION* animation, AI_ACTOR* actor) {
    MVS_BALL_SAVE_STATE* save = BallSave_GetData(actor ? actor->motion_data : nullptr);
    if (!save) return;
    save->possession_change = SaveInLivePlay() && !AI_IsTimedFlagActive(actor->motion_data);
    AI_SetTimedFlag(actor->motion_data);
    if (!animation || !Anm_FindToken(animation, 34)) return;
    const float landing = Anm_GetTokenTime(animation, 34);
    if (!(token_time < save->catch_time && save->catch_time < landing)) return;
    const float root = actor->world_matrices ? actor->world_matrices[0].m[3][1] : actor->position.y;
    const float scale = BallSave_JumpScale(save->ball_height, save->reach_height, root);
    actor->controls.height_scale = scale;
    actor->controls.height_offset = root * (1.0f - scale);
}

void BallSave_OnCatchToken(AI_ACTOR* actor, const KZVECTOR4& catch_point) {
    MVS_BALL_SAVE_STATE* save = BallSave_GetData(actor ? actor->motion_data : nullptr);
    AI_BALL* ball = Mvs_GetPickupTargetBall(actor);
    if (!save || !ball || ball->owner) return;
    const KZVECTOR4& b = ball->body.position;
    const float dx = b.x - catch_point.x, dy = b.y - catch_point.y, dz = b.z - catch_point.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > kSaveCatchDistance) return;
    save->caught = 1;
    LooseBall_GiveToActor(ball, actor);
}

bool Mvs_CanSaveBall(AI_ACTOR* player, AI_BALL* ball) {
    if (!player || !ball) return false;
    const KZVECTOR4& position = ball->body.position;
    if (LooseBall_FloorDistance(player->position, position) > kSaveReach) return false;
    if (!SaveInLivePlay() || !GameType_GetRuleFlag(1)) return false;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float w = court->HalfWidth, l = court->HalfLength;
    KZVECTOR4 later = position, velocity = ball->body.linear_velocity;
    Ball_PredictStateAfter(&later, &velocity, ball->body, 3.0f);
    if (std::fmin(w - std::fabs(later.x), l - std::fabs(later.z)) >= 0.0f) return false;
    KZVECTOR4 target = position;
    velocity = ball->body.linear_velocity;
    Ball_PredictStateAfter(&target, &velocity, ball->body, 0.6f);
    if (std::fabs(target.x) > w + 91.44f || std::fabs(target.z) > l + 91.44f) return false;
    const float ux = target.x - player->position.x, uz = target.z - player->position.z;
    const float across = ux != 0.0f ? std::fabs(((ux > 0 ? w : -w) - player->position.x) / ux) : 1e30f;
    const float along = uz != 0.0f ? std::fabs(((uz > 0 ? l : -l) - player->position.z) / uz) : 1e30f;
    const float length = std::sqrt(ux * ux + uz * uz);
    if (across * length > kSaveReach && along * length > kSaveReach) return false;
    const uint32_t to_target = AI_HeadingOf(ux, uz);
    const float reach_squared = ux * ux + uz * uz + 14864.486f;
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (other == player) continue;
        const float ox = other->position.x - player->position.x, oz = other->position.z - player->position.z;
        if (ox * ox + oz * oz > reach_squared) continue;
        if (std::abs(AI_AngleDifference(AI_HeadingOf(ox, oz), to_target)) <= 5461) return false;
    }
    return true;
}

uint32_t BallSave_SideBits(AI_ACTOR* player, const AI_BALL* ball) {
    AI_QBL_ACTOR* qbl = player->AsQblActor();
    if (!qbl || !qbl->team) return 0x2000u;
    const float bx = ball->body.position.x - player->position.x, bz = ball->body.position.z - player->position.z;
    int32_t left = 0;
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (other == qbl || other->team != qbl->team || !other->AsPlayer()) continue;
        const float mx = other->position.x - player->position.x, mz = other->position.z - player->position.z;
        if (bx * mz - bz * mx > 0.0f) ++left;
    }
    if (left < 2) return 0x2000u;
    return left > 2 ? 0x1000u : 0u;
}

float BallSave_TimeToBoundary(const KZVECTOR4& position, const KZVECTOR4& velocity, int32_t* crosses_x_first) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float tx = SaveAxisCrossing(position.x, velocity.x, court->HalfWidth);
    const float tz = SaveAxisCrossing(position.z, velocity.z, court->HalfLength);
    if (crosses_x_first) *crosses_x_first = tx < tz;
    return std::fmin(tx, tz);
}

int32_t BallSave_CatchIsLateEnough(const KZVECTOR4& position, const KZVECTOR4& velocity, float time_to_contact) {
    if (velocity.x == 0.0f && velocity.z == 0.0f) return 0;
    return BallSave_TimeToBoundary(position, velocity, nullptr) - time_to_contact <= kSaveEarlyCatch;
}

uint32_t BallSave_ThrowHeading(AI_ACTOR* player, uint32_t flags) {
    const uint32_t facing = Mvs_GetActorDirection(player);
    const uint32_t spread = (flags & 0x800u) ? 6372u : 26396u;
    uint32_t aim = facing;
    if (flags & 0x1000u) aim += spread;
    if (flags & 0x2000u) aim -= spread;
    aim &= 0xffffu;
    AI_QBL_ACTOR* qbl = player->AsQblActor();
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const AI_QBL_ACTOR* nearest = nullptr;
    float nearest_distance = std::numeric_limits<float>::max();
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); qbl && other; other = AI_NextInList(other)) {
        if (other == qbl || !qbl->team || other->team != qbl->team || !other->AsPlayer()) continue;
        if (std::fabs(other->position.x) > court->HalfWidth - 121.92f ||
            std::fabs(other->position.z) > court->HalfLength - 121.92f)
            continue;
        if (std::abs(AI_AngleDifference(Actor_GetHeadingTo(player, other->position), aim)) > 21845) continue;
        const float distance = LooseBall_FloorDistance(player->position, other->position);
        if (distance < nearest_distance) {
            nearest_distance = distance;
            nearest = other;
        }
    }
    if (!nearest) return aim;
    int32_t off = AI_AngleDifference(Actor_GetHeadingTo(player, nearest->position), aim);
    if (off > 5461) off = 5461;
    if (off < -5461) off = -5461;
    return (aim + static_cast<uint32_t>(off)) & 0xffffu;
}

void Mvs_ThrowSavedBall(AI_ACTOR* player, AI_BALL* ball) {
    MVS_BALL_SAVE_STATE* save = BallSave_GetData(player ? player->motion_data : nullptr);
    if (!ball || !player) return;
    const uint32_t heading = BallSave_ThrowHeading(player, save ? save->record.flags : 0u);
    const float a = static_cast<float>(heading) * kAngleToRadians;
    PHYSICS_BODY_STATE body = ball->body.GetState();
    if (body.position.y < kSaveBallRadius) body.position.y = kSaveLowBallHeight;
    body.linear_velocity = KZVECTOR4{kSaveThrowSpeed * std::sin(a), kSaveThrowLift, kSaveThrowSpeed * std::cos(a), 0};
    if (ball->owner) ball->DetachPropFromActor();
    PhysicsBody_SetState(&ball->body, body);
    ball->SetStateWithMotion(AIBALL_STATE_DEAD);
}
