#include "basketball/ai/mvs_scoring_counter.h"

#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/mvs_motion_data.h"
#include "basketball/ai/mvs_support.h"
#include "basketball/ai/player_queries.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/player.h"

namespace {

#define COUNTER_ROW(NAME, MIRROR, FACING, HEADING, MIN_FT, MAX_FT, MIN_ANGLE, MAX_ANGLE)                     \
    MVS_SCORING_COUNTER_ROW {                                                                                \
        KZStringCrcConst("ScoringCounter:" NAME ":Left"), KZStringCrcConst("ScoringCounter:" NAME ":Right"), \
            MIRROR, FACING, HEADING, MIN_FT, MAX_FT, MIN_ANGLE, MAX_ANGLE                                    \
    }
const MVS_SCORING_COUNTER_ROW counter_normal_rows[] = {
    COUNTER_ROW("Normal0", 1, 0, 0, 0, 40, -180, 180),    COUNTER_ROW("Normal1", 1, 0, 0, 0, 40, -180, 180),
    COUNTER_ROW("Normal2", 1, 0, 0, 0, 40, -180, 180),    COUNTER_ROW("Normal3", 1, 0, 0, 0, 40, -180, 180),
    COUNTER_ROW("Normal4", 0, 0, 180, 0, 40, -180, 180),  COUNTER_ROW("Normal5", 0, 0, 90, 0, 40, -180, 180),
    COUNTER_ROW("Normal6", 0, 0, -90, 0, 40, -180, 180),  COUNTER_ROW("Normal7", 0, 0, -90, 0, 40, -180, 180),
    COUNTER_ROW("Normal8", 0, 0, 90, 0, 40, -180, 180),   COUNTER_ROW("Normal9", 1, 0, 180, 8, 40, -180, 180),
    COUNTER_ROW("Normal10", 1, 0, 0, 6, 40, -180, 180),   COUNTER_ROW("Normal11", 1, 0, 0, 8, 40, -180, 180),
    COUNTER_ROW("Normal12", 1, 0, 180, 8, 40, -180, 180), COUNTER_ROW("Normal13", 1, 0, -90, 10, 40, -180, 180),
};
const MVS_SCORING_COUNTER_ROW counter_fast_rows[] = {
    COUNTER_ROW("Fast0", 1, 0, 0, 0, 40, -180, 180),   COUNTER_ROW("Fast1", 1, 0, 0, 0, 40, -180, 180),
    COUNTER_ROW("Fast2", 1, 0, 0, 0, 40, -180, 180),   COUNTER_ROW("Fast3", 0, 0, 180, 0, 40, -180, 180),
    COUNTER_ROW("Fast4", 0, 0, -90, 0, 40, -180, 180), COUNTER_ROW("Fast5", 0, 0, 90, 0, 40, -180, 180),
};
const MVS_SCORING_COUNTER_ROW counter_close_rows[] = {
    COUNTER_ROW("Close0", 1, -40, 0, 1, 5, -180, 0),
};
#undef COUNTER_ROW

struct COUNTER_TABLE {
    const MVS_SCORING_COUNTER_ROW* rows;
    int32_t count;
};
constexpr COUNTER_TABLE counter_tables[MVS_SCORING_COUNTER_TABLE_COUNT] = {
    {counter_normal_rows, 14},
    {counter_fast_rows, 6},
    {counter_close_rows, 1},
};
static_assert(sizeof(counter_normal_rows) / sizeof(counter_normal_rows[0]) == 14);
static_assert(sizeof(counter_fast_rows) / sizeof(counter_fast_rows[0]) == 6);

// Resolved forms of every row, filled by the load: [table][row][form].
const ANM_ANIMATION* counter_anims[MVS_SCORING_COUNTER_TABLE_COUNT][14][2] = {};

// A shooter this close to his take-off no longer holds the ball well.
constexpr int32_t COUNTER_ANGLE_WINDOW = 8192;
constexpr float COUNTER_BLEND = 0.25f;
constexpr float FEET_TO_CM = 30.48f;

int32_t counter_ball_reset_pending = 0;

int32_t CounterDegreesTo16(float degrees) { return static_cast<int32_t>(std::lround(degrees * 65536.0f / 360.0f)); }

int32_t CounterSigned16(int32_t angle) {
    return AI_AngleDifference(static_cast<uint32_t>(angle) & 0xffffu, 0u);
}

bool CounterRowResolved(int32_t table, int32_t row, int32_t mirror) {
    return counter_anims[table][row][mirror ? 1 : 0] != nullptr;
}

}  // namespace

int32_t Mvs_GetScoringCounterRowCount(int32_t table) {
    return table >= 0 && table < MVS_SCORING_COUNTER_TABLE_COUNT ? counter_tables[table].count : 0;
}

const MVS_SCORING_COUNTER_ROW* Mvs_GetScoringCounterRow(int32_t table, int32_t row) {
    if (row < 0 || row >= Mvs_GetScoringCounterRowCount(table)) return nullptr;
    return &counter_tables[table].rows[row];
}

int32_t Mvs_ChooseScoringCounterTable(float speed, uint32_t handling_bits) {
    return speed > MVS_SCORING_COUNTER_FAST_SPEED && !(handling_bits & MVS_SCORING_COUNTER_HANDLING_BIT) ? 1 : 0;
}

MVS_SCORING_COUNTER_STATE* Mvs_AsScoringCounterState(MVS_STATE* state) {
    return state && state->IsKindOf(MVS_SCORING_COUNTER_STATE::ClassId) ? static_cast<MVS_SCORING_COUNTER_STATE*>(state)
                                                                        : nullptr;
}

bool Mvs_ScoringCounterRowFits(const MVS_SCORING_COUNTER_ROW& row, float scaled_distance,
                               int32_t basket_heading_from_attack, int32_t actor_direction, int32_t heading,
                               int32_t mirror) {
    if (scaled_distance < row.min_distance_ft * FEET_TO_CM || scaled_distance > row.max_distance_ft * FEET_TO_CM)
        return false;
    const int32_t side = mirror ? -1 : 1;
    const int32_t basket_angle = side * CounterSigned16(basket_heading_from_attack);
    if (basket_angle < CounterDegreesTo16(row.min_angle) || basket_angle > CounterDegreesTo16(row.max_angle))
        return false;
    const int32_t facing_miss =
        CounterSigned16(actor_direction - heading - side * CounterDegreesTo16(row.facing_offset));
    return facing_miss >= -COUNTER_ANGLE_WINDOW && facing_miss <= COUNTER_ANGLE_WINDOW;
}

bool Mvs_IsScoringCounterRowValid(AI_ACTOR* actor, int32_t heading, const MVS_SCORING_COUNTER_ROW& row,
                                  int32_t mirror) {
    const ANM_ANIMATION* playing = actor->animator ? actor->animator->primary.animation : nullptr;
    const float scale = playing ? Anm_GetSkeletonScaleFactor(actor->animator, playing) : 1.0f;
    const float distance = AI_GetDistanceToBasket(actor) * scale;
    const int32_t to_basket = static_cast<int32_t>(AI_GetHeadingToBasket(actor));
    const bool attacks_up = AI_GetActorAttackDirection(static_cast<AI_QBL_ACTOR*>(actor)) > 0;
    const int32_t from_attack = attacks_up ? to_basket : to_basket - 0x8000;
    return Mvs_ScoringCounterRowFits(row, distance, from_attack, actor->direction, heading, mirror);
}

bool Mvs_ScoringCounterHeadingFits(const MVS_SCORING_COUNTER_ROW& row, int32_t travel_direction,
                                   int32_t actor_direction, int32_t mirror) {
    const int32_t side = mirror ? -1 : 1;
    const int32_t miss = CounterSigned16(travel_direction - side * CounterDegreesTo16(row.heading_offset) - actor_direction);
    return miss >= -COUNTER_ANGLE_WINDOW && miss <= COUNTER_ANGLE_WINDOW;
}

bool Mvs_TryScoringCounter(AI_ACTOR* actor) {
    if (!actor || !actor->motion_data) return false;
    const float speed = std::hypot(actor->velocity.x, actor->velocity.z);
    const int32_t table = Mvs_ChooseScoringCounterTable(speed, actor->motion_data->state_flags);
    const PLAYERDATA* player = AI_GetActorPlayerData(actor);
    const int32_t mirror = player && !Player_IsLeftHanded(player) ? 1 : 0;
    const int32_t travel = static_cast<int32_t>(AI_HeadingOf(actor->velocity.x, actor->velocity.z));
    int32_t chosen = -1;
    int32_t passing = 0;
    for (int32_t i = 0; i < Mvs_GetScoringCounterRowCount(table); ++i) {
        const MVS_SCORING_COUNTER_ROW& row = *Mvs_GetScoringCounterRow(table, i);
        if (!CounterRowResolved(table, i, mirror)) continue;
        if (!Mvs_IsScoringCounterRowValid(actor, actor->direction, row, mirror)) continue;
        if (!Mvs_ScoringCounterHeadingFits(row, travel, actor->direction, mirror)) continue;
        ++passing;
        if (KZRandom_Next(AI_GetRandom()) % static_cast<uint64_t>(passing) == 0) chosen = i;
    }
    if (chosen < 0) return false;
    Mvs_StartScoringCounter(table, actor, chosen, mirror, 0);
    return true;
}

void Mvs_StartScoringCounter(int32_t table, AI_ACTOR* actor, int32_t row, int32_t mirror, int32_t turn) {
    const MVS_SCORING_COUNTER_ROW* entry = Mvs_GetScoringCounterRow(table, row);
    if (!entry || !actor->motion_data) return;
    MVS_SCORING_COUNTER_STATE* state = AI_New<MVS_SCORING_COUNTER_STATE>(actor);
    // Without room for the state the actor keeps what he is doing.
    if (!state) return;
    state->table = table;
    actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    actor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    // The mirrored form of a row is authored as its own clip.
    const uint32_t id = mirror ? entry->right_id : entry->left_id;
    const ANM_ANIMATION* animation =
        entry->mirror ? Anm_ResolveAnimationRef(id ^ KZStringCrcConst(":Mirror")) : nullptr;
    if (!animation) animation = counter_anims[table][row][mirror ? 1 : 0];
    if (animation) AnimActor_PlayAnimation(actor, animation, 0.0f, COUNTER_BLEND, 1.0f, turn, turn != 0, 0, nullptr);
}

int32_t Mvs_LoadScoringCounterAnims() {
    int32_t resolved = 0;
    for (int32_t table = 0; table < MVS_SCORING_COUNTER_TABLE_COUNT; ++table) {
        for (int32_t i = 0; i < counter_tables[table].count; ++i) {
            const MVS_SCORING_COUNTER_ROW& row = counter_tables[table].rows[i];
            counter_anims[table][i][0] = Anm_ResolveAnimationRef(row.left_id);
            counter_anims[table][i][1] = Anm_ResolveAnimationRef(row.right_id);
            resolved += (counter_anims[table][i][0] != nullptr) + (counter_anims[table][i][1] != nullptr);
        }
    }
    return resolved;
}

void MVS_SCORING_COUNTER_STATE::Update() {
    // The game-time warp the starters fill: spread its offset and turn
    // over its duration.
    const float duration = warp[4];
    if (duration <= 0.0f || warp[2] >= 1.0f) return;
    const float dt = AI_GetWorldClockLastStep();
    warp[3] += dt;
    const float progress = std::fmin(warp[3] / duration, 1.0f);
    const float step = progress - warp[2];
    warp[2] = progress;
    const float turn = warp[1] * step;
    // The x offset runs across the actor's facing.
    const float radians = static_cast<float>(owner->direction) * (6.2831853f / 65536.0f);
    const KZVECTOR4 move{warp[0] * step * std::cos(radians), 0.0f, -warp[0] * step * std::sin(radians), 0.0f};
    AnimActor_MoveBy(owner, move, static_cast<int32_t>(turn));
}

void MVS_SCORING_COUNTER_STATE::HandleBallToken(const ANIMATION_EVENT* event) {
    // A counter that still holds the ball at its release lets it go loose.
    if (!AI_GetActorBall(owner)) return;
    MVS_QBL_STATE::HandleBallToken(event);
}

void MVS_SCORING_COUNTER_STATE::End() {
    Mvs_ResetActorControls(owner);
    MVS_QBL_STATE::End();
}

int32_t MVS_SIDELINE_STOP_STATE::HandleRequest(MVS_REQUEST_ID request, int32_t flag) {
    (void)flag;
    return request == 1 ? 3 : 0;
}

bool Mvs_SidelineStopAllowed(const MVS_SIDELINE_STOP_FACTS& facts) {
    constexpr float kInsideBand = 45.72f;
    constexpr float kMinimumSpeed = 60.96f;
    constexpr int32_t kAwayFromBasket = 0x6000;
    constexpr float kCornerPush = 0.9f;
    constexpr int32_t kCornerPushAway = 24577;
    constexpr float kSteering = 0.3f;
    if (!(facts.outside_arc > -kInsideBand && facts.outside_arc < 0.0f)) return false;
    if (!(facts.speed > kMinimumSpeed) || std::abs(facts.travel_gap) <= kAwayFromBasket) return false;
    if (facts.corner) return facts.stick > kCornerPush && std::abs(facts.stick_gap) >= kCornerPushAway;
    return facts.stick < kSteering;
}

float Mvs_SidelineStopEndDistance(float distance_to_basket, float outside_arc) {
    constexpr float kBeyondLine = 50.8f;
    return distance_to_basket - outside_arc + kBeyondLine;
}

float Mvs_SlowDownRate(float start_rate, float duration, float time) {
    if (!(time < duration)) return 1.0f;
    const float u = time / duration;
    const float rate = start_rate - (3.0f - 2.0f * u) * u * u * (start_rate - 1.0f);
    return std::isfinite(rate) ? rate : 1.0f;
}

bool Mvs_SlowDownShouldEnd(int32_t game_state, bool any_contact, int32_t dead_ball_phase) {
    if (game_state == GAME_STATE_LIVE || any_contact) return true;
    return game_state == GAME_STATE_NEW_POSSESSION && dead_ball_phase > 0;
}

void MVS_SLOW_DOWN_STATE::Update() {
    if (!ended) {
        AI_QBL_ACTOR* actor = static_cast<AI_QBL_ACTOR*>(owner);
        const bool touched = actor->collision && Col_CountContactFramesWithPlayers(actor, 1);
        // The game flow keeps no dead-ball phase of its own yet: only live
        // play and contact end the slow-down early.
        if (Mvs_SlowDownShouldEnd(GameType_GetGameState(), touched, 0)) {
            ended = 1;
            Mvs_SwitchToEmptyState(owner);
            return;
        }
    }
    if (owner->animator) owner->animator->primary.rate = Mvs_SlowDownRate(start_rate, duration, owner->animator->primary.time);
}


void Mvs_SetBallResetPending(int32_t value) { counter_ball_reset_pending = value; }
int32_t Mvs_IsBallResetPending() { return counter_ball_reset_pending; }
float Mvs_GetJumpShotDistance() { return 304.8f; }
