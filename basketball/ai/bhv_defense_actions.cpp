#include "basketball/ai/bhv_defense_actions.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_actor_queries.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_shoot.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_guard.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/mvs_shot_readiness.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/world_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kDefenseActionLivePlay = 10;
constexpr float kDefenseActionStealWindow = 0.8f;
constexpr float kDefenseActionFoulWindow = 5.0f;
constexpr int32_t kDefenseActionStealRequest = 123;

float DefenseActionDraw() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

float DefenseActionAttribute(AI_QBL_ACTOR* actor, int32_t attribute) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    return player ? AI_GetPlayerAttribute(player, attribute) : 0.0f;
}

float DefenseActionLookup(float x, float x0, float y0, float x1, float y1, float x2, float y2) {
    const MATH_POINT points[] = {{x0, y0}, {x1, y1}, {x2, y2}};
    return Math_LookupPiecewiseLinear(x, points, 3);
}

float DefenseActionLerpBetween(float low, float high, float t) {
    return std::clamp(low + (high - low) * t, std::min(low, high), std::max(low, high));
}

float DefenseActionFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float DefenseActionSpeed(const AI_QBL_ACTOR* actor) {
    return std::sqrt(actor->velocity.x * actor->velocity.x + actor->velocity.z * actor->velocity.z);
}

// The time a block decision must be made in: the period, or the shot clock
// when it runs shorter.
float DefenseActionTimeLeft() {
    const float period_left = GameClock_GetPeriodTimeLeft();
    if (!GameType_GetRuleValue(0)) return period_left;
    const float shot_left = GameClock_IsShotClockOn() ? GameClock_GetShotClockOrLength() : GameClock_GetShotClockLength();
    return std::min(period_left, shot_left);
}

constexpr float kDefenseActionPersonnelFactor[5] = {1.0f, 0.5f, 1.0f, 1.5f, 2.0f};
constexpr float kDefenseActionAttemptFactor[4] = {1.0f, 0.5f, 0.25f, 0.05f};

CON_COMMAND* DefenseActionCommand(AI_QBL_ACTOR* actor) {
    return actor && actor->controller ? &actor->controller->input : nullptr;
}

}  // namespace

float AI_GetShooterSkillAtDistance(AI_QBL_ACTOR* shooter, float distance) {
    const float inside = AI_RatingCurveAtDistance(distance, DefenseActionAttribute(shooter, 6),
                                                  DefenseActionAttribute(shooter, 8), DefenseActionAttribute(shooter, 10));
    const float outside = AI_RatingCurveAtDistance(
        distance, DefenseActionAttribute(shooter, 74), DefenseActionAttribute(shooter, 75),
        std::max(DefenseActionAttribute(shooter, 76), DefenseActionAttribute(shooter, 79)));
    return (2.0f * inside + outside) / 3.0f;
}

int32_t AI_DecideBlockAttempt(AI_QBL_ACTOR* blocker, AI_QBL_ACTOR* shooter, int32_t attempt) {
    if (!blocker || !shooter) return 0;
    // At the buzzer anything goes.
    if (DefenseActionTimeLeft() < 1.5f) return 1;
    const float shot_distance = Bhv_GetDistanceToOwnBasket(shooter);
    if (shot_distance > 838.2f) return 0;
    if (attempt >= 4) return 0;
    const float f = DefenseActionAttribute(blocker, 27) * 0.75f + (1.0f - DefenseActionAttribute(blocker, 129)) * 0.25f;
    const float near_value = DefenseActionLookup(f, 0.25f, 0.4f, 0.75f, 0.25f, 0.99f, 0.15f);
    const float far_value = DefenseActionLookup(f, 0.25f, 1.0f, 0.75f, 0.35f, 0.99f, 0.15f);
    const float gap = DefenseActionFloorDistance(blocker->position, shooter->position);
    const float u = DefenseActionLerpBetween(near_value, far_value, (gap - 182.88f) / 182.88f);
    const float skill = DefenseActionLookup(AI_GetShooterSkillAtDistance(shooter, shot_distance), 0.05f, 0.0f, 0.7f, 0.5f,
                                            0.99f, 1.1f);
    const float w = u * skill;
    const float close_value = DefenseActionLookup(f, 0.25f, 0.5f, 0.75f, 0.25f, 0.99f, 0.1f);
    float p = DefenseActionLerpBetween(close_value, w, (shot_distance - 152.4f) / 152.4f);
    p *= kDefenseActionPersonnelFactor[std::clamp(AI_GetShooterPersonnelKind(shooter), 0, 4)];
    if (DefenseActionSpeed(blocker) > 274.32f && gap > 121.92f) p *= 2.0f;
    p *= kDefenseActionAttemptFactor[attempt];
    return DefenseActionDraw() < p ? 1 : 0;
}

// ---- steal

int32_t BHV_STEAL::Update(AI_QBL_ACTOR* actor) {
    if (GameType_GetGameState() != kDefenseActionLivePlay) return BHV_RESULT_FINISHED;
    CON_COMMAND* command = DefenseActionCommand(actor);
    if (!command) return BHV_RESULT_FINISHED;
    const float now = Bhv_GetGameTime();
    if (start_time <= 0.0f) start_time = now;
    if ((test && test(actor)) || Mvs_GetActorStateType(actor) == 40) {
        started = 1;
        command->stickSpeed = 0.0f;
        return 0;
    }
    if (started) {
        // The reach is over: step back into the defence after a beat.
        command->stickSpeed = 0.0f;
        Bhv_PopTopBehaviourIfUnlocked(actor);
        Bhv_PushDefenseDelay(actor, 0.15f, 0.0f, BHV_DEFENSE_KEEP_DIRECTION);
        return BHV_RESULT_RUN_AGAIN;
    }
    if (now - start_time > kDefenseActionStealWindow) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    if (!target || AI_GetGameBallHoldingPlayer() != target) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    const float gap = DefenseActionFloorDistance(actor->position, target->position);
    if (gap >= 121.92f) {
        Bhv_MoveTowardPointSimple(actor, target->position, 1.0f, 121.92f, 0, 0.0f);
        return 0;
    }
    // Close enough: the reach goes out with its roll in the two low flag bits.
    const float rating = DefenseActionAttribute(actor, 23);
    const float chance = kind == 4 ? 0.0f : DefenseActionLerpBetween(0.3f, 0.0f, (rating - 0.25f) / 0.74f);
    if (steal_command == kDefenseActionStealRequest && last_test_result == 0) {
        command->request = kDefenseActionStealRequest;
        command->inputFlags = (command->inputFlags & ~0x3u) | (DefenseActionDraw() < chance ? 1u : 0u);
        last_test_result = 1;
    }
    command->stickSpeed = 0.0f;
    return 0;
}

// ---- intentional foul

namespace {

// Every defender is AI-driven and already behind a moving ball handler:
// nobody can catch him.
bool FoulNobodyCanCatch(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* handler) {
    if (DefenseActionSpeed(handler) <= 0.0f) return false;
    const float direction = static_cast<float>(AI_GetActorAttackDirection(handler));
    for (AI_PLAYER* mate = defender->team ? defender->team->player_lists[0] : nullptr; mate; mate = mate->next_teammate) {
        if (mate->controller && mate->controller->slot >= 0 && !mate->controller->aiOverride) return false;
        if (mate->position.z * direction >= handler->position.z * direction) return false;
    }
    return true;
}

}  // namespace

int32_t BHV_INTENTIONALFOUL::Update(AI_QBL_ACTOR* actor) {
    const float now = Bhv_GetGameTime();
    if (start_time <= 0.0f) start_time = now;
    if (now - start_time > kDefenseActionFoulWindow) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    AI_PLAYER* handler = AI_GetGameBallHoldingPlayer();
    if (GameType_GetGameState() != kDefenseActionLivePlay || !handler || handler->team == actor->team)
        return BHV_RESULT_FINISHED;
    if (FoulNobodyCanCatch(actor, handler)) return BHV_RESULT_FINISHED;
    const KZVECTOR4 ahead{handler->position.x + handler->velocity.x * 0.5f, 0,
                          handler->position.z + handler->velocity.z * 0.5f, 1};
    Bhv_MoveTowardPointSimple(actor, ahead, 1.0f, 0.0f, 0, 0.0f);
    if (CON_COMMAND* command = DefenseActionCommand(actor)) command->inputFlags |= CON_COMMAND_SPRINT;
    return 0;
}

// ---- take a charge

namespace {

constexpr int32_t kChargeBodyUpType = 4;
constexpr int32_t kChargePostDefenseType = 35;
constexpr int32_t kChargeOffLineLimit = 15474;  // 85 degrees
constexpr uint32_t kChargeInput = 0x800u;

// The defender's projection on the driver's segment to his basket.
KZVECTOR4 ChargeSpotOnDrive(const AI_QBL_ACTOR* defender, const AI_QBL_ACTOR* driver, const KZVECTOR4& basket) {
    const float sx = basket.x - driver->position.x, sz = basket.z - driver->position.z;
    const float length_squared = sx * sx + sz * sz;
    float t = length_squared > 0.0f
                  ? ((defender->position.x - driver->position.x) * sx + (defender->position.z - driver->position.z) * sz) /
                        length_squared
                  : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return KZVECTOR4{driver->position.x + sx * t, 0, driver->position.z + sz * t, 1};
}

}  // namespace

int32_t BHV_TAKECHARGE::Update(AI_QBL_ACTOR* actor) {
    if (!target || AI_GetGameBallHoldingPlayer() != target->AsPlayer()) return BHV_RESULT_FINISHED;
    if (Bhv_GetGameTime() > deadline) return BHV_RESULT_FINISHED;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(target);
    const uint32_t drive_line = Defense_HeadingOf(basket.x - target->position.x, basket.z - target->position.z);
    const uint32_t to_defender =
        Defense_HeadingOf(actor->position.x - target->position.x, actor->position.z - target->position.z);
    if (std::abs(Defense_HeadingDifference(drive_line, to_defender)) > kChargeOffLineLimit) return BHV_RESULT_FINISHED;
    const int32_t type = Mvs_GetActorStateType(actor);
    if (kind == 1 && type != kChargeBodyUpType) return BHV_RESULT_FINISHED;
    if (type != kChargeBodyUpType && type != kChargePostDefenseType && !spare_word) {
        const KZVECTOR4 spot = ChargeSpotOnDrive(actor, target, basket);
        distance_memo = DefenseActionFloorDistance(actor->position, spot);
        Bhv_MoveTowardPointSimple(actor, spot, 1.0f, 0.0f, 0, 0.0f);
        if (distance_memo >= 106.68f) return 0;
        spare_word = 1;  // arrived: plant and wait for the contact
    }
    if (CON_COMMAND* command = DefenseActionCommand(actor)) command->inputFlags |= kChargeInput;
    return 0;
}

// ---- safety against the break

int32_t BHV_GUARDBREAK::Update(AI_QBL_ACTOR* actor) {
    AI_PLAYER* possessor = AI_GetBallPossessorPlayer();
    if (possessor && possessor->team == actor->team) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    const AI_BALL* ball = AI_GetGameBall();
    const float speed = ball && ball->state == AIBALL_STATE_SHOT ? 0.725f : 1.0f;
    bool turbo = false;
    // Run with any opponent who sprints on the safety's side.
    const AI_TEAM* team = actor->team;
    const AI_TEAM* opponents = team ? team->opponent : nullptr;
    for (AI_PLAYER* opponent = opponents ? opponents->player_lists[0] : nullptr; opponent; opponent = opponent->next_teammate) {
        const bool same_side = (opponent->position.x >= 0.0f) == (point.x >= 0.0f);
        if (same_side && opponent->controller && (opponent->controller->input.inputFlags & CON_COMMAND_SPRINT)) turbo = true;
    }
    Bhv_MoveTowardPointSimple(actor, point, speed, 0.0f, 0, 0.0f);
    if (CON_COMMAND* command = DefenseActionCommand(actor)) {
        if (turbo)
            command->inputFlags |= CON_COMMAND_SPRINT;
        else
            command->inputFlags &= ~CON_COMMAND_SPRINT;
    }
    return 0;
}

// ---- contests

namespace {

constexpr int32_t kBlockStateType = 13;
constexpr int32_t kBlockPumpFakeType = 45;
constexpr int32_t kBlockDunkType = 21;
constexpr int32_t kBlockCatchReleaseType = 29;
constexpr int32_t kBlockRequest = 125;

float BlockFrameTime() { return AI_GetWorldClockLastStep(); }

bool BlockContestValid(AI_QBL_ACTOR* blocker, AI_QBL_ACTOR* shooter) {
    if (!shooter || !AI_IsActorOnDefense(blocker)) return false;
    const AI_BALL* ball = AI_GetGameBall();
    if (ball && ball->state == AIBALL_STATE_LOOSE) return false;
    const int32_t state = GameType_GetGameState();
    return state == kDefenseActionLivePlay || state == 18;
}

bool BlockShooterShooting(AI_QBL_ACTOR* shooter) {
    return Mvs_IsInShotState(shooter) && Mvs_GetActorStateType(shooter) != kBlockPumpFakeType;
}

int32_t BlockJump(BHV_BLOCK* block, AI_QBL_ACTOR* blocker) {
    if (Mvs_GetActorStateType(blocker) == kBlockStateType) return BHV_RESULT_FINISHED;
    if (CON_COMMAND* command = DefenseActionCommand(blocker)) command->request = kBlockRequest;
    block->jumped = 1;
    return 0;
}

}  // namespace

BHV_BLOCK::BHV_BLOCK(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* shot_taker, int32_t help_kind, int32_t help_argument,
                     int32_t attempt)
    : BHV_BASE(BHV_FLAG_DEFENSIVE), shooter(shot_taker), help_block_kind(help_kind), help_block_argument(help_argument) {
    bite = actor && shot_taker ? AI_DecideBlockAttempt(actor, shot_taker, attempt) : 0;
    late = shot_taker && Mvs_GetShotProgress(shot_taker) >= 1.0f ? 1 : 0;
    Bhv_SetMotionFlags(actor, BHV_DEFENSE_HELP_BIT);
}

void BHV_BLOCK::End(AI_QBL_ACTOR* actor) {
    Bhv_RestoreSavedCommand(actor);
    Bhv_ClearMotionFlags(actor, BHV_DEFENSE_STANCE_BIT | BHV_DEFENSE_HELP_BIT);
}

BHV_GATHERTOBLOCK::BHV_GATHERTOBLOCK(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* shot_taker, float delay)
    : BHV_BLOCK(actor, shot_taker, 0, -1, 0) {
    jump_delay = delay;
    bite = 0;
    late = 1;
}

void Bhv_UpdateBlockApproach(BHV_BLOCK* behaviour, AI_QBL_ACTOR* blocker, AI_QBL_ACTOR* shooter) {
    AI_GUARD_POSITION guard;
    AI_ComputeGuardPositionOnMan(&guard, blocker, shooter);
    if (Mvs_GetActorStateType(shooter) == kBlockDunkType &&
        Bhv_GetDistanceToOwnBasket(shooter) > DefenseActionFloorDistance(blocker->position, AI_GetTeamBasketPosition(shooter))) {
        guard.flags = AI_GUARD_MAN_TO_MAN;
    }
    if (DefenseActionSpeed(shooter) <= 0.0f) guard.flags |= 0x400u;
    AI_MoveToGuardPosition(blocker, shooter, &guard, &behaviour->distance_memo, 0);
}

int32_t BHV_BLOCK::Update(AI_QBL_ACTOR* actor) {
    if (!BlockContestValid(actor, shooter)) return BHV_RESULT_FINISHED;
    if (jumped) {
        air_time += BlockFrameTime();
        if (air_time > 1.0f) return BHV_RESULT_FINISHED;
        if (CON_COMMAND* command = DefenseActionCommand(actor)) command->request = kBlockRequest;
        return 0;
    }
    const int32_t shooter_type = Mvs_GetActorStateType(shooter);
    const bool has_ball = AI_GetGameBallHoldingPlayer() == shooter->AsPlayer();
    if (!has_ball) {
        const AI_BALL* ball = AI_GetGameBall();
        if (!(ball && ball->state == AIBALL_STATE_SHOT) && shooter_type != kBlockCatchReleaseType) return BHV_RESULT_FINISHED;
    } else if (shooter_type != kBlockPumpFakeType && !BlockShooterShooting(shooter) &&
               shooter_type != kBlockCatchReleaseType) {
        return BHV_RESULT_FINISHED;
    }
    Bhv_UpdateBlockApproach(this, actor, shooter);
    if (CON_COMMAND* command = DefenseActionCommand(actor)) command->inputFlags |= 0x2000u;
    Bhv_SetMotionFlags(actor, BHV_DEFENSE_STANCE_BIT);
    jump_delay -= BlockFrameTime();
    const bool ready = jump_delay <= 0.0f;
    if (shooter_type == kBlockPumpFakeType) return bite ? BlockJump(this, actor) : BHV_RESULT_FINISHED;
    if (BlockShooterShooting(shooter) && ready && Mvs_GetShotProgress(shooter) >= 1.0f) return BlockJump(this, actor);
    return 0;
}

int32_t BHV_GATHERTOBLOCK::Update(AI_QBL_ACTOR* actor) {
    if (!BlockContestValid(actor, shooter)) return BHV_RESULT_FINISHED;
    if (jumped) {
        if (Mvs_GetActorStateType(actor) == kBlockStateType) return BHV_RESULT_FINISHED;
        if (CON_COMMAND* command = DefenseActionCommand(actor)) command->request = kBlockRequest;
        return 0;
    }
    if (BlockShooterShooting(shooter)) {
        Bhv_UpdateBlockApproach(this, actor, shooter);
        jump_delay -= BlockFrameTime();
        if (jump_delay > 0.0f) return 0;
    }
    return BlockJump(this, actor);
}

// ---- jumping a passing lane

namespace {

constexpr int32_t kStealPassCatchType = 16;
constexpr float kStealPassReach = 304.8f;

bool StealPassIsPassing(const AI_QBL_ACTOR* handler) {
    switch (Mvs_GetActorStateType(handler)) {
        case 12: case 20: case 29: case 30: case 31:
            return true;
        default:
            return false;
    }
}

// The pass is still there to be jumped: in the air, or loose while its
// receiver is still catching it.
bool StealPassIsLive(const AI_BALL* ball) {
    if (!ball) return false;
    if (ball->state == AIBALL_STATE_PASS) return true;
    AI_PLAYER* receiver = AI_GetBallPossessorPlayer();
    return ball->state == AIBALL_STATE_LOOSE && receiver && Mvs_GetActorStateType(receiver) == kStealPassCatchType;
}

}  // namespace

int32_t BHV_STEALPASS::Update(AI_QBL_ACTOR* actor) {
    const AI_BALL* ball = AI_GetGameBall();
    const bool live = StealPassIsLive(ball);
    if (!AI_IsActorOnDefense(actor) || !(live || (passer && StealPassIsPassing(passer)))) return BHV_RESULT_FINISHED;
    CON_COMMAND* command = DefenseActionCommand(actor);
    if (!command) return BHV_RESULT_FINISHED;
    const bool in_motion = (test && test(actor)) || Mvs_GetActorStateType(actor) == 39;
    if (in_motion || spare_word) {
        // In the jump (or just out of it) he keeps running through the lane.
        spare_word = 1;
        command->stickSpeed = 1.0f;
        return in_motion ? 0 : (BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN);
    }
    AI_GUARD_POSITION guard;
    guard.spot = point;
    guard.flags = DefenseActionFloorDistance(actor->position, point) > 121.92f ? AI_GUARD_SPRINT_ALLOWED : 0u;
    AI_MoveToGuardPosition(actor, nullptr, &guard, &distance_memo, 0);
    if (live && ball) {
        const float ball_gap = DefenseActionFloorDistance(actor->position, ball->body.position);
        AI_PLAYER* receiver = AI_GetBallPossessorPlayer();
        const bool receiver_near = receiver && DefenseActionFloorDistance(actor->position, receiver->position) <= kStealPassReach;
        if (ball_gap <= kStealPassReach && receiver_near) {
            command->request = steal_command;
            command->inputFlags &= ~0x3u;
        }
    }
    return 0;
}
