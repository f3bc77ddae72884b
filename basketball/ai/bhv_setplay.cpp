#include "basketball/ai/bhv_setplay.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_screen.h"
#include "basketball/ai/bhv_setplay_positions.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/late_game.h"
#include "basketball/ai/offense_play_services.h"
#include "basketball/ai/playsteps.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kSetPlayPickCollisionType = 42;
constexpr float kSetPlayLargest = 3.4028235e38f;

float SetPlayDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

KZVECTOR4 SetPlayRouteEnd(const PLAY_ROUTE& route) {
    KZVECTOR4 end{0, 0, 0, 1};
    Play_GetRouteEndPoint(&end, route);
    return end;
}

bool SetPlayIsAIDriven(const AI_QBL_ACTOR* actor) {
    return actor && actor->controller && (actor->controller->slot == -1 || actor->controller->aiOverride != 0);
}

void SetPlayReleaseToRunner(AI_QBL_ACTOR* actor) { PlayRunner_ReleaseActor(actor ? actor->AsPlayer() : nullptr); }

}  // namespace

void Play_GetRouteEndPoint(KZVECTOR4* out, const PLAY_ROUTE& route) {
    if (out == nullptr) return;
    if (route.points == nullptr || route.point_count <= 0) {
        *out = KZVECTOR4{0, 0, 0, 1};
        return;
    }
    PlayPath_DecodePoint(out, route.points[route.point_count - 1], route.mirror_x, route.mirror_z);
}

// ---- classes

BHV_PLAYMOVE::BHV_PLAYMOVE(const PLAY_ROUTE* move_routes, int32_t count, int32_t a, int32_t b)
    : route_count(std::clamp(count, 0, PLAY_MAX_ROUTES)), option_a(a), option_b(b) {
    for (int32_t i = 0; i < route_count; ++i) routes[i] = move_routes[i];
    if (route_count > 0) target = SetPlayRouteEnd(routes[0]);
    chosen_route = route_count > 1 ? -1 : 0;
}

void BHV_PLAYMOVE::End(AI_QBL_ACTOR* actor) { SetPlayReleaseToRunner(actor); }

BHV_PLAYPASS::BHV_PLAYPASS(const PLAY_PASS_TARGET* targets, int32_t count, const PLAY_ROUTE* pass_routes,
                           int32_t routes_given, int32_t a, float b)
    : routine(BallHandlerRoutine_Make(1)),
      receiver_count(std::clamp(count, 0, PLAY_MAX_RECEIVERS)),
      route_count(std::clamp(routes_given, 0, PLAY_MAX_ROUTES)),
      start_time(Bhv_GetGameTime()),
      value_b(b),
      value_a(a) {
    for (int32_t i = 0; i < receiver_count; ++i) {
        points_a[i] = targets[i].point_a;
        points_b[i] = targets[i].point_b;
        kinds[i] = targets[i].kind;
        receivers[i] = targets[i].receiver;
        if (kinds[i] == PLAY_PASS_KIND_LOB)
            Bhv_SetStackFlags(Bhv_GetStack(receivers[i]), BHV_STACK_PLAY_LOB_RECEIVER);
    }
    for (int32_t i = 0; i < route_count; ++i) routes[i] = pass_routes[i];
}

void BHV_PLAYPASS::End(AI_QBL_ACTOR* actor) {
    (void)actor;
    for (int32_t i = 0; i < receiver_count; ++i)
        Bhv_ClearStackFlags(Bhv_GetStack(receivers[i]), BHV_STACK_PLAY_LOB_RECEIVER);
}

BHV_PLAYHANDOFF::BHV_PLAYHANDOFF(const PLAY_PASS_TARGET& target, const PLAY_ROUTE& route, int32_t a)
    : BHV_PLAYPASS(&target, 1, &route, 1, a, 0.0f) {}

BHV_PLAYSCREEN::BHV_PLAYSCREEN(AI_QBL_ACTOR* screener, AI_QBL_ACTOR* user, const PLAY_SCREEN_STEP& step)
    : screen_spot(SetPlayRouteEnd(step.route)),
      point_2(step.points[1]),
      route(step.route),
      screen_user(user),
      value_a(step.value_a),
      kind(step.kind),
      value_b(step.value_b),
      facing(step.facing & 0xFFFF),
      start_time(Bhv_GetGameTime()) {
    if (kind >= 2 && kind <= 5) point_1 = step.points[0];
    if (BHV_ACTOR_DATA* stack = Bhv_GetStack(screener)) stack->memory[BHV_MEMORY_SCREEN_FACING] = facing;
}

BHV_PLAYRUNOFFSCREEN::BHV_PLAYRUNOFFSCREEN(const PLAY_RUNOFF_ENTRY* step_entries, int32_t count, int32_t contact_wait_flag)
    : routine(BallHandlerRoutine_Make(2)),
      entry_count(std::clamp(count, 0, PLAY_MAX_RUNOFF_ENTRIES)),
      contact_wait(contact_wait_flag) {
    // Only the entries the step hands over exist: a one-entry step gives one.
    for (int32_t i = 0; i < entry_count && step_entries; ++i) entries[i] = step_entries[i];
}

void BHV_PLAYRUNOFFSCREEN::End(AI_QBL_ACTOR* actor) { SetPlayReleaseToRunner(actor); }

// ---- pushes

int32_t Play_PushMove(AI_QBL_ACTOR* actor, const PLAY_ROUTE* routes, int32_t route_count, int32_t option_a,
                      int32_t option_b) {
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_PLAYMOVE>(routes, route_count, option_a, option_b));
}

int32_t Play_PushMoveToPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point) {
    BHV_PLAYMOVE* move = AI_New<BHV_PLAYMOVE>(nullptr, 0, 0, 0);
    if (move) move->target = point;
    return Bhv_PushActorBehaviour(actor, move);
}

int32_t Play_PushPass(AI_QBL_ACTOR* actor, const PLAY_PASS_TARGET* targets, int32_t receiver_count,
                      const PLAY_ROUTE* routes, int32_t route_count, int32_t value_a, float value_b) {
    return Bhv_PushActorBehaviour(
        actor, AI_New<BHV_PLAYPASS>(targets, receiver_count, routes, route_count, value_a, value_b));
}

int32_t Play_PushHandOff(AI_QBL_ACTOR* actor, const PLAY_PASS_TARGET& target, const PLAY_ROUTE& route,
                         int32_t value_a) {
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_PLAYHANDOFF>(target, route, value_a));
}

int32_t Play_PushScreen(AI_QBL_ACTOR* screener, AI_QBL_ACTOR* user, const PLAY_SCREEN_STEP& step) {
    return Bhv_PushActorBehaviour(screener, AI_New<BHV_PLAYSCREEN>(screener, user, step));
}

int32_t Play_PushRunOffScreen(AI_QBL_ACTOR* actor, const PLAY_RUNOFF_ENTRY* entries, int32_t entry_count,
                              int32_t contact_wait) {
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_PLAYRUNOFFSCREEN>(entries, entry_count, contact_wait));
}

int32_t Play_PushSetUpGetBallToPointGuard(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* point_guard) {
    // The court-zone search is not built: the target is the point guard's
    // spot until it is.
    const KZVECTOR4 target = point_guard ? point_guard->position : KZVECTOR4{0, 0, 0, 1};
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_SETUPPLAYGETBALLTOPG>(target));
}

int32_t Play_PushSetUpReceiveBall(AI_QBL_ACTOR* actor) {
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_SETUPPLAYRECEIVEBALL>());
}

int32_t Play_PushSetUpPassOut(AI_QBL_ACTOR* actor) {
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_SETUPPLAYPASSOUT>());
}

// ---- queries

int32_t Bhv_GetPlayMoveTarget(KZVECTOR4* out, const AI_QBL_ACTOR* actor) {
    const BHV_PLAYMOVE* move = Bhv_GetTopAs<BHV_PLAYMOVE>(actor);
    if (move == nullptr || out == nullptr) return 0;
    *out = move->target;
    return 1;
}

void Bhv_SetPlayScreenKind(const AI_QBL_ACTOR* actor, int32_t kind) {
    if (BHV_PLAYSCREEN* screen = Bhv_FindAs<BHV_PLAYSCREEN>(actor)) screen->kind = kind;
}

void Bhv_SetRunOffScreenChoice(const AI_QBL_ACTOR* actor, int32_t entry) {
    BHV_PLAYRUNOFFSCREEN* run = Bhv_FindAs<BHV_PLAYRUNOFFSCREEN>(actor);
    if (run && entry >= 0 && entry < run->entry_count) run->chosen_entry = entry;
}

int32_t Bhv_IsPlayScreenDone(const AI_QBL_ACTOR* actor) {
    const BHV_PLAYSCREEN* screen = Bhv_GetTopAs<BHV_PLAYSCREEN>(actor);
    return screen ? screen->done : 0;
}

bool Bhv_IsPlayScreenUser(const AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* other) {
    if (!SetPlayIsAIDriven(actor)) return false;
    if (const BHV_PLAYSCREEN* screen = Bhv_GetTopAs<BHV_PLAYSCREEN>(actor)) return screen->screen_user == other;
    if (const BHV_OFFBALLSCREEN* screen = Bhv_GetTopAs<BHV_OFFBALLSCREEN>(actor)) return screen->screen_target == other;
    return false;
}

int32_t Play_IsScreenStillNeeded(const BHV_PLAYSCREEN* screen, const AI_QBL_ACTOR* actor) {
    if (screen == nullptr || actor == nullptr) return 0;
    if (SetPlayDistance(actor->position, screen->screen_spot) > 182.88f) return 0;
    if (screen->further_flag) return 1;
    if (screen->screen_user) {
        const KZVECTOR4 unit = Defense_HeadingToUnit(static_cast<uint32_t>(screen->facing) & 0xFFFFu);
        const float past = (screen->screen_user->position.x - screen->screen_spot.x) * unit.x +
                           (screen->screen_user->position.z - screen->screen_spot.z) * unit.z;
        if (past < 152.4f) return 1;
    }
    if (screen->second_actor == nullptr) return 1;
    return SetPlayDistance(screen->second_actor->position, actor->position) >= 182.88f ? 0 : 1;
}

int32_t Play_MayRunOffScreen(const BHV_PLAYRUNOFFSCREEN* behaviour, AI_QBL_ACTOR* runner, int32_t entry) {
    if (behaviour == nullptr || runner == nullptr || entry < 0 || entry >= PLAY_MAX_RUNOFF_ENTRIES) return 1;
    const PLAY_RUNOFF_ENTRY& chosen = behaviour->entries[entry];
    AI_QBL_ACTOR* screener = chosen.screener;
    if (screener == nullptr) return 1;
    KZVECTOR4 aim = chosen.aim_point;
    if (const BHV_PLAYSCREEN* screen = Bhv_GetTopAs<BHV_PLAYSCREEN>(screener)) aim = screen->screen_spot;
    if (Mvs_GetActorStateType(screener) == kSetPlayPickCollisionType) return 1;
    if (Mvs_IsFreeMovingOrScreening(screener, 0)) return 1;
    const int32_t stage = PlayRunner_GetStepStage(screener);
    if (stage != 5 && stage != 6) return 1;
    const bool holds_ball = AI_GetActorBall(runner) != nullptr;
    if (chosen.wait_flag == 1 && holds_ball) return 0;
    const float h = SetPlayDistance(screener->position, aim);
    if (Bhv_IsPlayScreenDone(screener) || h <= 50.0f) return 1;
    const float o = SetPlayDistance(runner->position, aim);
    if (!holds_ball) return 1.1f * h > o - 150.0f ? 0 : 1;
    return h > o ? 0 : 1;
}

void Play_GetSetUpGridPoint(KZVECTOR4* out, const KZVECTOR4& base, int32_t cell, int32_t grid_kind) {
    if (out == nullptr) return;
    const float d = static_cast<float>(AI_GetOffenseDirection());
    switch (grid_kind) {
        case 0:
            *out = KZVECTOR4{static_cast<float>(cell % 9 - 4) * 182.88f + base.x, 0.0f,
                             static_cast<float>(cell / 9 - 4) * 182.88f + base.z, 1.0f};
            return;
        case 1:
            *out = KZVECTOR4{640.08f - static_cast<float>(cell % 8) * 182.88f, 0.0f,
                             d * static_cast<float>(cell / 8 + 1) * 182.88f + base.z, 1.0f};
            return;
        default: {
            const float half = CourtGeometry_Get()->HalfLength * 0.5f;
            const AI_PLAYER* reference = AI_GetBallPossessorPlayer();
            const bool frontcourt = reference && d * reference->position.z > 0.0f;
            const float r = frontcourt ? half : std::max(-half, d * base.z);
            *out = KZVECTOR4{static_cast<float>(cell % 7 - 3) * 175.26f, 0.0f,
                             static_cast<float>(cell / 7 - 3) * 175.26f + r * d, 1.0f};
            return;
        }
    }
}

bool Play_IsSetUpGridPointValid(const KZVECTOR4& point, int32_t grid_kind) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (court->HalfWidth - std::fabs(point.x) < 53.34f || court->HalfLength - std::fabs(point.z) < 53.34f)
        return false;
    const float d = static_cast<float>(AI_GetOffenseDirection());
    const AI_PLAYER* handler = AI_GetBallPossessorPlayer();
    if (grid_kind == 0 && d * point.z < 53.34f) return false;
    if (grid_kind == 2 && handler && d * handler->position.z >= 0.0f && d * point.z < 53.34f) return false;
    if (grid_kind == 2 || handler == nullptr) return true;
    if (!(Bhv_GetMotionFlags(handler) & 0x80)) return true;
    return SetPlayDistance(point, handler->position) <= 426.72f;
}

void Play_GetGridPoint(KZVECTOR4* out, int32_t column, int32_t row, float x_step, float z_step) {
    if (out) *out = KZVECTOR4{static_cast<float>(column) * x_step, 0.0f, static_cast<float>(row) * z_step, 1.0f};
}

bool Play_RollScoreChance(AI_QBL_ACTOR* actor) {
    static const MATH_POINT kChance[3] = {{0.0f, 0.0f}, {50.0f, 0.5f}, {99.0f, 1.0f}};
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    if (player == nullptr) return false;
    const float rating = AI_GetPlayerAttribute(player, 106) * 100.0f * Coach_GetPositionFactor(actor);
    const float chance = Math_LookupPiecewiseLinear(rating, kChance, 3);
    return chance > KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
}

bool Play_IsSetUpReceiver(AI_QBL_ACTOR* actor) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    if (player == nullptr) return false;
    const COACH_TEAM_RECORD* record = Coach_GetTeamRecord(actor->team);
    if (record && record->possession_word == 3 && PlayRunner_GetCurrentPlayer() == actor) return true;
    const bool guard_like = player->position_slot == 1 || player->position_slot == 2 ||
                            AI_GetPlayerAttribute(player, 12) * 100.0f > 68.0f;
    const int32_t kind = LateGame_GetOffenseKind(actor->team);
    if (record == nullptr || kind == 0 || kind == 1) return guard_like;
    const float depth = static_cast<float>(AiTeam_GetAttackDirection(actor->team)) * actor->position.z;
    return guard_like && depth <= 0.0f;
}

bool Play_IsAtSpot(AI_QBL_ACTOR* actor) {
    if (actor == nullptr) return false;
    KZVECTOR4 spot{};
    Play_GetActorSpot(&spot, actor);
    const float direction = static_cast<float>(AiTeam_GetAttackDirection(actor->team));
    const KZVECTOR4 basket{0.0f, 0.0f, direction * CourtGeometry_Get()->BasketZ, 1.0f};
    const float distance = SetPlayDistance(actor->position, spot);
    if (SetPlayDistance(spot, basket) < 274.0f) return distance < 185.0f;
    if (distance < 243.84f) return true;
    const BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    return SetPlayIsAIDriven(actor) && stack && stack->depth == 1 &&
           Bhv_IsActorTopBehaviour(actor, Bhv_IsClass<BHV_LOOKBUSY>);
}

bool Bhv_IsPlayMove(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_PLAYMOVE>(behaviour); }
bool Bhv_IsPlayPass(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_PLAYPASS>(behaviour); }
bool Bhv_IsPlayScreen(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_PLAYSCREEN>(behaviour); }
bool Bhv_IsPlayRunOffScreen(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_PLAYRUNOFFSCREEN>(behaviour); }
bool Bhv_IsSetUpPlayReceiveBall(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsClass<BHV_SETUPPLAYRECEIVEBALL>(behaviour);
}
bool Bhv_IsSetUpPlayPassOut(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_SETUPPLAYPASSOUT>(behaviour); }
bool Bhv_IsTopPlayPass(const AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsPlayPass); }
bool Bhv_IsTopPlayScreen(const AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsPlayScreen); }
bool Bhv_IsTopPlayRunOffScreen(const AI_QBL_ACTOR* actor) {
    return Bhv_IsActorTopBehaviour(actor, Bhv_IsPlayRunOffScreen);
}
