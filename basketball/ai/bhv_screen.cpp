#include "basketball/ai/bhv_screen.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_ambient_stand.h"
#include "basketball/ai/offense_play_services.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kScreenPickCollisionType = 42;
constexpr float kScreenSpotInside = -243.84f;
constexpr float kScreenRouteInside = -91.44f;

float ScreenDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

uint32_t ScreenHeading(const KZVECTOR4& from, const KZVECTOR4& to) {
    return Defense_HeadingOf(to.x - from.x, to.z - from.z);
}

KZVECTOR4 ScreenStep(const KZVECTOR4& point, uint32_t heading, float length) {
    const KZVECTOR4 unit = Defense_HeadingToUnit(heading & 0xFFFFu);
    return KZVECTOR4{point.x + unit.x * length, point.y, point.z + unit.z * length, 1.0f};
}

float ScreenDirection(const AI_QBL_ACTOR* actor) {
    return static_cast<float>(AiTeam_GetAttackDirection(actor ? actor->team : nullptr));
}

KZVECTOR4 ScreenAttackedBasket(const AI_QBL_ACTOR* actor) {
    return KZVECTOR4{0.0f, 0.0f, ScreenDirection(actor) * CourtGeometry_Get()->BasketZ, 1.0f};
}

// Pushes the point's depth out to at least `depth` past midcourt.
void ScreenKeepDepth(KZVECTOR4* point, float direction, float depth) {
    if (direction * point->z < depth) point->z = direction * depth;
}

AI_QBL_ACTOR* ScreenDefenderOf(AI_QBL_ACTOR* handler) {
    AI_ACTOR* defender = AI_GetPlayerMatchedAgainst(handler);
    if (AI_IsScriptedMatchupActive()) {
        if (AI_ACTOR* scripted = AI_GetScriptedMatchup(handler)) defender = scripted;
    }
    return defender ? defender->AsQblActor() : nullptr;
}

// The ball handler's top use-ball-screen coming off this screener.
BHV_USEBALLSCREEN* ScreenHandlerComingOff(AI_QBL_ACTOR* screener, AI_QBL_ACTOR** handler_out) {
    AI_ACTOR* holder = AI_GetGameBallHandler();
    AI_QBL_ACTOR* handler = holder ? holder->AsQblActor() : nullptr;
    BHV_USEBALLSCREEN* use = Bhv_GetTopAs<BHV_USEBALLSCREEN>(handler);
    if (use == nullptr || use->state != 2 || use->screener != screener) return nullptr;
    *handler_out = handler;
    return use;
}

}  // namespace

// ---- ball screen

int32_t Screen_GetOffsetAngle(int32_t v) { return std::clamp(15474 + (13256881 - 3641 * v) / 1820, 11833, 15474); }

BHV_BALLSCREEN::BHV_BALLSCREEN(AI_QBL_ACTOR* ball_handler, AI_QBL_ACTOR* screened_defender, int32_t screen_side,
                               int32_t b, int32_t type, int32_t d)
    : BHV_BASE(0x10),
      handler_start(ball_handler ? ball_handler->position : KZVECTOR4{0, 0, 0, 1}),
      handler(ball_handler),
      defender(screened_defender),
      finish_type(type),
      option_b(b),
      option_d(d),
      side(screen_side) {
    PlaceScreen();
}

void BHV_BALLSCREEN::End(AI_QBL_ACTOR* actor) {
    if (actor && actor->controller) actor->controller->input.inputFlags &= ~0x100u;
    Freelance_ClearAssignmentOfKind(actor, FREELANCE_BALL_SCREEN);
}

void Screen_PushBallScreen(AI_QBL_ACTOR* screener, AI_QBL_ACTOR* handler, int32_t side, int32_t option_b,
                           int32_t finish_type, int32_t option_d) {
    if (screener == nullptr || handler == nullptr) return;
    AI_QBL_ACTOR* defender = ScreenDefenderOf(handler);
    if (defender == nullptr) return;
    BHV_BALLSCREEN* screen = AI_New<BHV_BALLSCREEN>(handler, defender, side, option_b, finish_type, option_d);
    if (screen == nullptr) return;
    if (BHV_ACTOR_DATA* stack = Bhv_GetStack(screener)) stack->memory[BHV_MEMORY_SCREEN_FACING] = screen->screen_facing;
    Bhv_ReplaceOrPushBehaviour(Bhv_GetStack(screener), screen, Bhv_IsBallScreen);
    Freelance_SetAssignment(screener, FREELANCE_BALL_SCREEN);
}

void Screen_SetFinishType(AI_QBL_ACTOR* screener, int32_t finish_type) {
    BHV_BALLSCREEN* screen = Bhv_FindAs<BHV_BALLSCREEN>(screener);
    if (screen == nullptr) return;
    screen->finish_type = finish_type;
    screen->finish_kind = Screen_ChooseFinishKind(screener, finish_type);
    if (finish_type == 3) screen->type3_flag = 1;
}

int32_t Screen_ChooseFinishKind(AI_QBL_ACTOR* screener, int32_t type) {
    switch (type) {
        case 0:
        case 3: {
            float weights[3] = {0, 0, 0};
            Player_GetScreenTendencies(screener, weights);
            float r = KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())) * (weights[0] + weights[1] + weights[2]);
            static const int32_t kKinds[3] = {3, 2, 1};
            int32_t index = 0;
            while (index < 2 && r >= weights[index]) r -= weights[index++];
            return kKinds[index];
        }
        case 1:
            return 1;
        case 2: {
            AI_PLAYER* player = screener ? screener->AsPlayer() : nullptr;
            if (player == nullptr) return 2;
            return AI_GetPlayerAttribute(player, 75) < AI_GetPlayerAttribute(player, 76) ? 3 : 2;
        }
        default:
            return 0;
    }
}

// ---- use of a ball screen

BHV_USEBALLSCREEN::BHV_USEBALLSCREEN(AI_QBL_ACTOR* screen_setter)
    : screener(screen_setter), routine(BallHandlerRoutine_Make(2)) {}

int32_t Screen_PushUseBallScreen(AI_QBL_ACTOR* handler, AI_QBL_ACTOR* screener, int32_t side) {
    BHV_USEBALLSCREEN* use = AI_New<BHV_USEBALLSCREEN>(screener);
    if (use) use->side = side;
    return Bhv_PushActorBehaviour(handler, use);
}

int32_t Screen_PushUseBallScreenAt(AI_QBL_ACTOR* handler, AI_QBL_ACTOR* screener, const KZVECTOR4& point_b,
                                   int32_t side, int32_t wait_flag, int32_t option) {
    BHV_USEBALLSCREEN* use = AI_New<BHV_USEBALLSCREEN>(screener);
    if (use) {
        use->point_b = KZVECTOR4{point_b.x, point_b.y, point_b.z, 1.0f};
        use->side = side;
        use->wait_flag = wait_flag;
        use->option = option;
    }
    return Bhv_PushActorBehaviour(handler, use);
}

int32_t Screen_PushUseBallScreenRoute(AI_QBL_ACTOR* handler, AI_QBL_ACTOR* screener, const KZVECTOR4& point_a,
                                      const KZVECTOR4& point_b, int32_t side, int32_t option) {
    BHV_USEBALLSCREEN* use = AI_New<BHV_USEBALLSCREEN>(screener);
    if (use) {
        use->point_a = point_a;
        ScreenKeepDepth(&use->point_a, ScreenDirection(handler), 182.88f);
        use->point_b = KZVECTOR4{point_b.x, point_b.y, point_b.z, 1.0f};
        use->state = 1;
        use->side = side;
        use->option = option;
        use->two_point_flags[0] = 1;
        use->wait_flag = 0;
    }
    return Bhv_PushActorBehaviour(handler, use);
}

bool Screen_IsScreenerSet(const AI_QBL_ACTOR* actor) {
    if (actor == nullptr) return false;
    if (Mvs_GetActorStateType(actor) == kScreenPickCollisionType) return true;
    return Mvs_IsInFlaggedMotionNode(const_cast<AI_QBL_ACTOR*>(actor)) && Mvs_IsFreeMovingOrScreening(actor, 0);
}

void Screen_StepToScreenLine(AI_QBL_ACTOR* screener, const KZVECTOR4& point, int32_t heading) {
    CON_COMMAND* command = screener && screener->controller ? &screener->controller->input : nullptr;
    if (command == nullptr) return;
    command->inputFlags &= ~CON_COMMAND_SPRINT;
    command->stickSpeed = 0.0f;
    const uint32_t h = static_cast<uint32_t>(heading) & 0xFFFFu;
    if (std::abs(Defense_HeadingDifference(Mvs_GetActorDirection(screener), h)) > 5461) return;
    if (!Mvs_IsFreeMovingOrScreening(screener, 0)) return;
    const KZVECTOR4 u = Defense_HeadingToUnit(h);
    const float dx = point.x - screener->position.x;
    const float dz = point.z - screener->position.z;
    if (dx * u.x + dz * u.z < 0.0f) return;
    // The side axis (-cos h, sin h) in (x, z).
    const float side_x = -u.z;
    const float side_z = u.x;
    const float s = dx * side_x + dz * side_z;
    if (std::fabs(s) <= 45.72f) return;
    command->stickSpeed = 1.0f;
    command->stickDirection = Defense_HeadingOf(s * side_x, s * side_z);
    Mvs_Motion_ClearLocomotionRequest(screener, 0);
}

bool Screen_IsHandlerOnScreenSide(const BHV_BALLSCREEN* screen, const AI_QBL_ACTOR* handler) {
    if (screen == nullptr || screen->defender == nullptr || handler == nullptr) return false;
    const uint32_t to_handler = ScreenHeading(screen->defender->position, handler->position);
    const int32_t d = Defense_HeadingDifference(to_handler, AI_GetHeadingToBasket(screen->defender));
    if (std::abs(d) < 5461 || std::abs(d) > 24576) return false;
    return (d > 0) != (screen->side != 0);
}

bool Screen_IsReady(const BHV_USEBALLSCREEN* use) {
    return use && (use->wait_flag == 0 || Mvs_IsFreeMovingOrScreening(use->screener, 0));
}

float Screen_GetApproachSpeed(const BHV_USEBALLSCREEN* use, const AI_QBL_ACTOR* handler) {
    static const MATH_POINT kApproach[4] = {{-182.88f, 1.0f}, {-60.96f, 0.635f}, {304.8f, 0.635f}, {609.6f, 0.25f}};
    if (use == nullptr || handler == nullptr || use->screener == nullptr) return 1.0f;
    if (use->two_point_flags[0] != 1 || use->two_point_flags[1] != 0) return 1.0f;
    const AI_QBL_ACTOR* screener = use->screener;
    if (ScreenDistance(screener->position, ScreenAttackedBasket(screener)) < 853.44f) return 1.0f;
    if (Mvs_IsFreeMovingOrScreening(screener, 0) || Mvs_GetActorStateType(screener) == kScreenPickCollisionType)
        return 1.0f;
    const float ahead = (handler->position.z - screener->position.z) * ScreenDirection(handler);
    return Math_LookupPiecewiseLinear(ahead, kApproach, 4);
}

void Screen_UpdateApproach(BHV_USEBALLSCREEN* use, const AI_QBL_ACTOR* handler) {
    if (use == nullptr || handler == nullptr || use->screener == nullptr) return;
    const AI_QBL_ACTOR* screener = use->screener;
    const KZVECTOR4 t{screener->position.x, 0.0f, screener->position.z, 1.0f};
    const bool screening = Mvs_IsFreeMovingOrScreening(screener, 0);
    if (use->tracked_screener.w != 1.0f) {
        use->tracked_screener = t;
    } else if (use->tracking_hold && !screening) {
        // Held where it was.
    } else if (screening || use->point_b.w != 1.0f) {
        use->tracked_screener = t;
    } else if (ScreenDistance(t, use->point_b) <= ScreenDistance(use->tracked_screener, use->point_b)) {
        use->tracked_screener = t;
    }
    const float direction = ScreenDirection(handler);
    KZVECTOR4 s = use->tracked_screener;
    ScreenKeepDepth(&s, direction, 365.76f);
    const uint32_t e = use->side ? 16384u : static_cast<uint32_t>(-16384);
    const KZVECTOR4 g = ScreenStep(s, ScreenHeading(handler->position, s) + e, 60.96f);
    use->exit_point = ScreenStep(g, ScreenHeading(handler->position, g), 304.8f);
    Court_ClampPointToBounds(&use->exit_point, kScreenRouteInside);
    ScreenKeepDepth(&use->exit_point, direction, 182.88f);
    const KZVECTOR4 basket = ScreenAttackedBasket(handler);
    use->turn_point = ScreenStep(s, ScreenHeading(s, basket) + e, 30.48f);
    Court_ClampPointToBounds(&use->turn_point, kScreenRouteInside);
    const float lx = basket.x - use->turn_point.x;
    const float lz = basket.z - use->turn_point.z;
    use->exit_vector = use->side ? KZVECTOR4{lz, 0.0f, -lx, 0.0f} : KZVECTOR4{-lz, 0.0f, lx, 0.0f};
}

bool Offense_IsShortOfPoint(const AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t heading) {
    if (actor == nullptr) return false;
    const KZVECTOR4 u = Defense_HeadingToUnit(static_cast<uint32_t>(heading) & 0xFFFFu);
    return (actor->position.x - point.x) * u.x + (actor->position.z - point.z) * u.z < -60.96f;
}

void Screen_ReleaseHandler(AI_QBL_ACTOR* screener) {
    AI_QBL_ACTOR* handler = nullptr;
    if (ScreenHandlerComingOff(screener, &handler) == nullptr) return;
    const BHV_ACTOR_DATA* stack = Bhv_GetStack(handler);
    if (stack && !(stack->stack_flags & BHV_STACK_TOP_LOCKED)) Bhv_PopTopBehaviour(handler);
}

void Screen_StopWaiting(AI_QBL_ACTOR* screener) {
    AI_QBL_ACTOR* handler = nullptr;
    if (BHV_USEBALLSCREEN* use = ScreenHandlerComingOff(screener, &handler)) use->wait_flag = 0;
}

int32_t Bhv_GetBallScreenOptionD(const AI_QBL_ACTOR* actor) {
    const BHV_BALLSCREEN* screen = Bhv_FindAs<BHV_BALLSCREEN>(actor);
    return screen ? screen->option_d : 0;
}

bool Bhv_IsBallScreenStillOn(const AI_QBL_ACTOR* actor) {
    const BHV_BALLSCREEN* screen = Bhv_FindAs<BHV_BALLSCREEN>(actor);
    return screen && screen->option_d != 0 && screen->count < 4;
}

// ---- off-ball screens

void BHV_USESCREEN::End(AI_QBL_ACTOR* actor) {
    if (actor && actor->AsPlayer()) {
        if (FREELANCE_SLOT* slot = Freelance_GetSlot(actor)) slot->screen_use_flag = 0;
        Freelance_ClearAssignmentOfKind(actor, FREELANCE_USE_SCREEN);
    }
    Mvs_ReleaseFromScreen(actor);
}

bool Bhv_IsBallScreen(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_BALLSCREEN>(behaviour); }
bool Bhv_IsUseBallScreen(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_USEBALLSCREEN>(behaviour); }
bool Bhv_IsUseScreen(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_USESCREEN>(behaviour); }
bool Bhv_IsOffBallScreen(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_OFFBALLSCREEN>(behaviour); }
