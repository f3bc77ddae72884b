#include "basketball/ai/bhv_freelance.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_screen.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/late_game.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/offense_play_services.h"
#include "basketball/ai/teamai_defense.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kFreelanceOpeningCommands[5] = {0, 8, 24, 99, 102};
constexpr uint64_t kFreelanceDribbleUsed = 0x80;
constexpr float kFreelanceShortCut = 182.88f;
constexpr float kFreelanceSpacingLimit = 182.88f;

FREELANCE_SLOT g_freelance_slots[FREELANCE_SLOT_COUNT] = {};
float g_freelance_all_clear_at = FREELANCE_NEVER;

uint64_t FreelanceDraw() { return KZRandom_Next(KZRandom_GetGlobal()); }

float FreelanceDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

uint32_t FreelanceHeading(const KZVECTOR4& from, const KZVECTOR4& to) {
    return Defense_HeadingOf(to.x - from.x, to.z - from.z);
}

int32_t FreelanceGap(uint32_t a, uint32_t b) { return std::abs(Defense_HeadingDifference(a, b)); }

KZVECTOR4 FreelanceAttackedBasket(const AI_QBL_ACTOR* actor) {
    const float direction = static_cast<float>(AiTeam_GetAttackDirection(actor ? actor->team : nullptr));
    return KZVECTOR4{0.0f, 0.0f, direction * CourtGeometry_Get()->BasketZ, 1.0f};
}

AI_PLAYER* FreelancePlayer(const AI_QBL_ACTOR* actor) {
    return actor ? const_cast<AI_QBL_ACTOR*>(actor)->AsPlayer() : nullptr;
}

bool FreelanceOnOffense(const AI_QBL_ACTOR* actor) { return AI_IsActorOnOffense(actor); }

bool FreelanceDribbleUsed(const AI_QBL_ACTOR* actor) { return (Bhv_GetMotionFlags(actor) & kFreelanceDribbleUsed) != 0; }

CON_COMMAND* FreelanceCommandOf(AI_QBL_ACTOR* actor) {
    return actor && actor->controller ? &actor->controller->input : nullptr;
}

void FreelanceSetTarget(AI_QBL_ACTOR* actor, const KZVECTOR4& point) {
    if (!FreelanceOnOffense(actor)) return;
    if (FREELANCE_SLOT* slot = Freelance_GetSlot(actor)) slot->target_point = point;
}

int32_t FreelanceKindAfter(AI_QBL_ACTOR* actor, int32_t taken, int32_t kind) {
    if (taken) Freelance_SetAssignment(actor, kind);
    return taken;
}

}  // namespace

BALL_HANDLER_ROUTINE BallHandlerRoutine_Make(int32_t mode) {
    BALL_HANDLER_ROUTINE routine;
    routine.mode = mode;
    routine.opening_command = kFreelanceOpeningCommands[FreelanceDraw() % 5u];
    return routine;
}

// ---- assignments

FREELANCE_SLOT* Freelance_GetSlotAt(int32_t position_slot) {
    return &g_freelance_slots[TeamAi_GetSlotEntryIndex(position_slot)];
}

FREELANCE_SLOT* Freelance_GetSlot(const AI_QBL_ACTOR* actor) {
    const AI_PLAYER* player = FreelancePlayer(actor);
    return player ? Freelance_GetSlotAt(player->position_slot) : nullptr;
}

float Freelance_GetAllClearAt() { return g_freelance_all_clear_at; }

void Freelance_SetAssignment(AI_QBL_ACTOR* actor, int32_t kind) {
    if (!FreelanceOnOffense(actor)) return;
    FREELANCE_SLOT* slot = Freelance_GetSlot(actor);
    if (slot == nullptr) return;
    slot->assignment = kind;
    g_freelance_all_clear_at = FREELANCE_NEVER;
}

int32_t Freelance_GetAssignment(const AI_QBL_ACTOR* actor) {
    const FREELANCE_SLOT* slot = Freelance_GetSlot(actor);
    return slot ? slot->assignment : 0;
}

void Freelance_ClearAssignment(AI_QBL_ACTOR* actor) {
    if (!FreelanceOnOffense(actor)) return;
    FREELANCE_SLOT* slot = Freelance_GetSlot(actor);
    if (slot == nullptr || slot->assignment == 0) return;
    slot->previous_assignment = slot->assignment;
    slot->assignment = 0;
    slot->cleared_at = Bhv_GetGameTime();
    for (const FREELANCE_SLOT& other : g_freelance_slots)
        if (other.assignment != 0) return;
    g_freelance_all_clear_at = slot->cleared_at;
}

void Freelance_ClearAssignmentOfKind(AI_QBL_ACTOR* actor, int32_t kind) {
    if (Freelance_GetAssignment(actor) == kind) Freelance_ClearAssignment(actor);
}

void Freelance_ResetSlots() {
    for (FREELANCE_SLOT& slot : g_freelance_slots) slot = FREELANCE_SLOT{{0, 0, 0, 1}, 0, 0, 0.0f, 0.0f, 0, 0, 0};
    g_freelance_all_clear_at = FREELANCE_NEVER;
}

// ---- classes

BHV_CUTTOBASKET::BHV_CUTTOBASKET(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target, int32_t cut_mode)
    : BHV_BASE(0x110),
      start_position(actor ? actor->position : KZVECTOR4{0, 0, 0, 1}),
      target_actor(target),
      start_time(Bhv_GetGameTime()),
      mode(cut_mode) {}

void BHV_CUTTOBASKET::End(AI_QBL_ACTOR* actor) { Freelance_ClearAssignmentOfKind(actor, FREELANCE_CUT_TO_BASKET); }

int32_t BHV_CUTTOBASKET::IsDefenderTrailing(AI_QBL_ACTOR* actor) const {
    if (Bhv_GetGameTime() - start_time < 1.5f || mode == 0 || FreelancePlayer(actor) == nullptr) return 0;
    const AI_ACTOR* defender = AI_GetPlayerMatchedAgainst(actor);
    if (defender == nullptr) return 0;
    return AI_GetAngleOffBasketLine(defender->position, actor->position) < 8192u ? 1 : 0;
}

BHV_FADE::BHV_FADE(const KZVECTOR4& fade_point) : BHV_BASE(0x10) { point = fade_point; }
void BHV_FADE::End(AI_QBL_ACTOR* actor) { Freelance_ClearAssignmentOfKind(actor, FREELANCE_FADE); }

BHV_FREELANCEGOTOPOINT::BHV_FREELANCEGOTOPOINT(const KZVECTOR4& goal, int32_t a, int32_t b) : BHV_BASE(0x10) {
    point = goal;
    option_a = a;
    option_b = b;
}
void BHV_FREELANCEGOTOPOINT::End(AI_QBL_ACTOR* actor) {
    Freelance_ClearAssignmentOfKind(actor, FREELANCE_GO_TO_POINT);
}

BHV_FREELANCECUTTOCORNER::BHV_FREELANCECUTTOCORNER(const KZVECTOR4& corner) : BHV_BASE(0x10) { point = corner; }
void BHV_FREELANCECUTTOCORNER::End(AI_QBL_ACTOR* actor) {
    Freelance_ClearAssignmentOfKind(actor, FREELANCE_GO_TO_POINT);
}

BHV_FREELANCECUTINSIDEBALL::BHV_FREELANCECUTINSIDEBALL(AI_QBL_ACTOR* actor, const KZVECTOR4& target, float cut_value)
    : target_point(target), value(cut_value) {
    const KZVECTOR4 basket{0.0f, 0.0f, static_cast<float>(AI_GetOffenseDirection()) * CourtGeometry_Get()->BasketZ,
                           1.0f};
    if (actor) {
        const uint32_t to_target = FreelanceHeading(actor->position, target);
        const uint32_t to_basket = FreelanceHeading(actor->position, basket);
        side = static_cast<int16_t>(static_cast<uint16_t>((to_target - to_basket) & 0xFFFFu)) < 1 ? 1 : -1;
    }
    const float lx = basket.x - target.x;
    const float lz = basket.z - target.z;
    cut_direction = side == 1 ? KZVECTOR4{-lz, 0.0f, lx, 0.0f} : KZVECTOR4{lz, 0.0f, -lx, 0.0f};
}

BHV_POSTUPOFFBALL::BHV_POSTUPOFFBALL(const KZVECTOR4& post_point, int32_t post_option, const void* step)
    : point(post_point), play_step(step), start_time(Bhv_GetGameTime()), option(post_option), no_step(step ? 0 : 1) {}

void BHV_POSTUPOFFBALL::End(AI_QBL_ACTOR* actor) {
    Freelance_ClearAssignmentOfKind(actor, FREELANCE_POST_UP_OFF_BALL);
    if (BHV_ACTOR_DATA* stack = Bhv_GetStack(actor)) {
        if (actor->controller) stack->saved_command = actor->controller->input;
    }
}

BHV_ENTRYPASS::BHV_ENTRYPASS(AI_QBL_ACTOR* pass_receiver, int32_t pass_option)
    : receiver(pass_receiver), start_time(Bhv_GetGameTime()), option(pass_option), routine(BallHandlerRoutine_Make(1)) {}

BHV_FREELANCEBALLHANDLER::BHV_FREELANCEBALLHANDLER()
    : BHV_BASE(BHV_FLAG_TRANSIENT), routine(BallHandlerRoutine_Make(0)), start_time(Bhv_GetGameTime()) {}

void BHV_FREELANCEBALLHANDLER::Start(AI_QBL_ACTOR* actor, const KZVECTOR4& point, float speed) {
    moving = 1;
    target_point = point;
    direction = KZVECTOR4{0, 0, 0, 0};
    if (actor) {
        const float dx = point.x - actor->position.x;
        const float dz = point.z - actor->position.z;
        const float length = std::hypot(dx, dz);
        if (length > 0.0f) direction = KZVECTOR4{dx / length, 0.0f, dz / length, 0.0f};
    }
    speed_value = speed;
}

BHV_FINDPASSOUTLET::BHV_FINDPASSOUTLET() : routine(BallHandlerRoutine_Make(1)) {}

// ---- pushes

int32_t Freelance_PushCutToBasket(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target, int32_t mode) {
    const int32_t taken = Bhv_PushActorBehaviour(actor, AI_New<BHV_CUTTOBASKET>(actor, target, mode));
    return FreelanceKindAfter(actor, taken, FREELANCE_CUT_TO_BASKET);
}

int32_t Freelance_PushFade(AI_QBL_ACTOR* actor, const KZVECTOR4& point) {
    const int32_t taken = Bhv_PushActorBehaviour(actor, AI_New<BHV_FADE>(point));
    // The fade takes its assignment whether or not the push was taken.
    Freelance_SetAssignment(actor, FREELANCE_FADE);
    return taken;
}

int32_t Freelance_PushGoToPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t option_a, int32_t option_b) {
    const int32_t taken = Bhv_PushActorBehaviour(actor, AI_New<BHV_FREELANCEGOTOPOINT>(point, option_a, option_b));
    if (taken) FreelanceSetTarget(actor, point);
    return FreelanceKindAfter(actor, taken, FREELANCE_GO_TO_POINT);
}

int32_t Freelance_PushCutToCorner(AI_QBL_ACTOR* actor, const KZVECTOR4& point) {
    const int32_t taken = Bhv_PushActorBehaviour(actor, AI_New<BHV_FREELANCECUTTOCORNER>(point));
    if (taken) FreelanceSetTarget(actor, point);
    return FreelanceKindAfter(actor, taken, FREELANCE_GO_TO_POINT);
}

int32_t Freelance_PushCutInsideBall(AI_QBL_ACTOR* actor, const KZVECTOR4& point, float value) {
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_FREELANCECUTINSIDEBALL>(actor, point, value));
}

int32_t Freelance_PushSpacePerimeter(AI_QBL_ACTOR* actor) {
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_SPACEPERIMETER>());
}

int32_t Freelance_PushPostUpOffBall(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t option, const void* step) {
    const int32_t taken = Bhv_PushActorBehaviour(actor, AI_New<BHV_POSTUPOFFBALL>(point, option, step));
    return FreelanceKindAfter(actor, taken, FREELANCE_POST_UP_OFF_BALL);
}

float Freelance_PushOffBallCut(AI_QBL_ACTOR* actor, int32_t heading) {
    if (actor == nullptr) return 0.0f;
    const KZVECTOR4 unit = Defense_HeadingToUnit(static_cast<uint32_t>(heading) & 0xFFFFu);
    KZVECTOR4 point{actor->position.x + unit.x * 365.76f, 0.0f, actor->position.z + unit.z * 365.76f, 1.0f};
    Court_ClampPointToBounds(&point, -91.44f);
    const float dx = point.x - actor->position.x;
    const float dz = point.z - actor->position.z;
    const float squared = dx * dx + dz * dz;
    if (squared < kFreelanceShortCut * kFreelanceShortCut) return squared;
    Bhv_PushActorBehaviour(actor, AI_New<BHV_OFFBALLCUT>(point));
    Freelance_ReactToCue(actor, point);
    return 0.0f;
}

int32_t Freelance_PushEntryPass(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* receiver, int32_t option) {
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_ENTRYPASS>(receiver, option));
}

int32_t Freelance_PushFindPassOutlet(AI_QBL_ACTOR* actor) {
    if (actor == nullptr || FreelanceDribbleUsed(actor)) return 0;
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_FINDPASSOUTLET>());
}

// ---- the ball handler

int32_t Freelance_GetBallHandlerMode(AI_QBL_ACTOR* actor) {
    if (actor == nullptr) return 0;
    if (Mvs_IsInShotState(actor)) return 5;
    const FREELANCE_SLOT* slot = Freelance_GetSlot(actor);
    const bool live_dribble = !FreelanceDribbleUsed(actor);
    const bool flag_a = slot && slot->late_clock_flag_a;
    const bool flag_b = slot && slot->late_clock_flag_b;
    const int32_t kind7_answer = 1 + (flag_b && live_dribble ? 1 : 0);
    switch (LateGame_GetOffenseKind(actor->team)) {
        case 2:
            return 0;
        case 5:
        case 6: {
            const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
            if (motion && motion->idle_with_ball_time > 0.5f) return 3;
            return 3 + (flag_a && live_dribble ? 1 : 0);
        }
        case 7:
            return kind7_answer;
        case 0:
        case 1:
        case 3:
        case 4:
            return GameClock_GetPossessionTimeLeft() > 8.0f ? 0 : kind7_answer;
        default:
            return 0;
    }
}

int32_t Freelance_TryUseBallScreen(AI_QBL_ACTOR* actor) {
    if (actor == nullptr || actor->team == nullptr) return 0;
    const AI_ACTOR* defender_actor = AI_GetPlayerMatchedAgainst(actor);
    if (defender_actor == nullptr) return 0;
    const uint32_t to_basket = AI_GetHeadingToBasket(actor);
    for (AI_PLAYER* mate = actor->team->player_lists[0]; mate; mate = mate->next_teammate) {
        if (mate == actor) continue;
        KZVECTOR4 screen{};
        uint32_t facing = 0;
        if (!Mvs_GetScreenPosition(mate, &screen, &facing)) continue;
        if (FreelanceDistance(screen, defender_actor->position) > 243.84f) continue;
        if (FreelanceGap(facing, FreelanceHeading(screen, defender_actor->position)) >= 10923) continue;
        const BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
        if (stack == nullptr || (stack->stack_flags & BHV_STACK_TOP_LOCKED)) return 0;
        Bhv_PopTopBehaviour(actor);
        const int32_t side = ((facing - to_basket) & 0x8000u) ? 1 : 0;
        Screen_PushUseBallScreen(actor, mate, side);
        return 1;
    }
    return 0;
}

float Freelance_GetEntryPassSpot(KZVECTOR4* out, AI_QBL_ACTOR* actor, AI_QBL_ACTOR* receiver, int32_t around_arc) {
    if (out == nullptr || actor == nullptr) return 0.0f;
    *out = actor->position;
    KZVECTOR4 goal{};
    float step_limit = 304.8f;
    if (around_arc) {
        const KZVECTOR4 basket = FreelanceAttackedBasket(actor);
        const float radius = std::max(FreelanceDistance(actor->position, basket), 815.34f);
        uint32_t angle = FreelanceHeading(actor->position, basket) + 25486u;
        const bool positive_team = AiTeam_GetAttackDirection(actor->team) > 0;
        if (positive_team != (actor->position.x <= 0.0f)) angle += 14564u;
        const KZVECTOR4 unit = Defense_HeadingToUnit(angle & 0xFFFFu);
        const float limit = CourtGeometry_Get()->HalfWidth - 45.72f;
        goal = KZVECTOR4{std::clamp(basket.x + unit.x * radius, -limit, limit), 0.0f, basket.z + unit.z * radius, 1.0f};
        step_limit = 243.84f;
    } else {
        if (receiver == nullptr) return 0.0f;
        goal = receiver->position;
    }
    const float length = FreelanceDistance(actor->position, goal);
    if (length < 152.4f) return length;
    const float step = std::min(step_limit, length - 152.4f);
    out->x += (goal.x - actor->position.x) / length * step;
    out->z += (goal.z - actor->position.z) / length * step;
    return 0.0f;
}

int32_t Freelance_GetSpacingMove(BHV_SPACEPERIMETER* behaviour, AI_QBL_ACTOR* actor, const KZVECTOR4& spot,
                                 float squared_distance, int32_t* facing) {
    static const float kShooterRadius[3] = {259.08f, 243.84f, 251.46f};
    static const float kShooterRadiusRequested[3] = {320.04f, 304.8f, 312.42f};
    if (facing) *facing = 0;
    int32_t default_code = 4;
    if (const FREELANCE_SLOT* slot = Freelance_GetSlot(actor))
        default_code = slot->spacing_distance <= kFreelanceSpacingLimit ? 4 : 1;
    if (behaviour && behaviour->shooter_flag == 0) behaviour->shooter_flag = Player_IsPerimeterShooter(actor) ? 1 : 0;
    const bool shooter = behaviour && behaviour->shooter_flag != 0;
    if (Offense_IsCornerThreeSpot(spot)) {
        if (squared_distance < 457.2f * 457.2f) {
            if (facing) *facing = spot.x <= 0.0f ? 16384 : -16384;
            return 13;
        }
    } else {
        float radius = 304.8f;
        if (shooter) {
            const int32_t row = std::clamp(behaviour->spacing_row, 0, 2);
            const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
            const bool requested = motion && motion->action_request_kind == default_code;
            radius = requested ? kShooterRadiusRequested[row] : kShooterRadius[row];
        }
        if (squared_distance < radius * radius) return default_code;
    }
    AI_ACTOR* handler = AI_GetGameBallHandler();
    if (!shooter || handler == nullptr || actor == nullptr) return 3;
    const uint32_t to_handler = FreelanceHeading(actor->position, handler->position);
    return FreelanceGap(to_handler, FreelanceHeading(actor->position, spot)) < 16384 ? default_code : 3;
}

// ---- predicates

bool Bhv_IsCutToBasket(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_CUTTOBASKET>(behaviour); }
bool Bhv_IsSpacePerimeter(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_SPACEPERIMETER>(behaviour); }
bool Bhv_IsPostUpOffBall(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_POSTUPOFFBALL>(behaviour); }
bool Bhv_IsFindPassOutlet(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsClass<BHV_FINDPASSOUTLET>(behaviour); }
bool Bhv_IsFtShooterGetToPosition(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, KZStringCrcConst("BHV_FTSHOOTERGETTOPOSITION"));
}
bool Bhv_IsTopFindPassOutlet(const AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsFindPassOutlet); }

bool Bhv_IsNearPostUpSpot(const AI_QBL_ACTOR* actor, float radius) {
    const BHV_POSTUPOFFBALL* post = Bhv_GetTopAs<BHV_POSTUPOFFBALL>(actor);
    return post && FreelanceDistance(actor->position, post->point) < radius;
}

float Bhv_GetFreelanceBallHandlerAge(const AI_QBL_ACTOR* actor) {
    const BHV_FREELANCEBALLHANDLER* handler = Bhv_GetTopAs<BHV_FREELANCEBALLHANDLER>(actor);
    return handler ? Bhv_GetGameTime() - handler->start_time : 0.0f;
}

// ---- offense tests

bool Offense_IsWingRunnerCandidate(AI_QBL_ACTOR* actor) {
    AI_PLAYER* player = FreelancePlayer(actor);
    if (player == nullptr) return false;
    if (player->position_slot >= 1 && player->position_slot <= 3) return true;
    if (AI_GetPlayerAttribute(player, 12) >= 0.8f) return true;
    return FreelanceDistance(actor->position, FreelanceAttackedBasket(actor)) <= 1066.8f;
}

bool Offense_IsCloserToBasket(const AI_QBL_ACTOR* other, const AI_QBL_ACTOR* actor) {
    if (other == nullptr || actor == nullptr) return false;
    const KZVECTOR4 basket = FreelanceAttackedBasket(actor);
    const float depth = static_cast<float>(AiTeam_GetAttackDirection(actor->team)) * actor->position.z;
    return FreelanceDistance(actor->position, basket) <= FreelanceDistance(other->position, basket) && depth >= 0.0f;
}

float Offense_GetShootingRange(const AI_QBL_ACTOR* actor) { return AI_GetShootingRange(actor); }

bool Offense_IsSpotInRange(AI_QBL_ACTOR* actor, const KZVECTOR4& spot) {
    if (actor == nullptr) return false;
    const KZVECTOR4 basket = FreelanceAttackedBasket(actor);
    const float d = FreelanceDistance(spot, basket);
    if (d > Offense_GetShootingRange(actor)) return false;
    if (d < 365.76f) return true;
    if (FreelanceDistance(actor->position, spot) <= 121.92f) return false;
    return FreelanceGap(FreelanceHeading(actor->position, spot), FreelanceHeading(actor->position, basket)) < 6373;
}

bool Offense_IsFacedBy(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* other) {
    if (actor == nullptr || other == nullptr) return false;
    if (std::hypot(other->velocity.x, other->velocity.z) < 121.92f) return true;
    return FreelanceGap(FreelanceHeading(other->position, actor->position), Mvs_GetActorDirection(other)) < 12744;
}

bool Offense_IsBehindHeading(const AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* other, int32_t heading) {
    if (actor == nullptr || other == nullptr) return false;
    const KZVECTOR4 unit = Defense_HeadingToUnit(static_cast<uint32_t>(heading) & 0xFFFFu);
    const float dot = unit.x * (other->position.x - actor->position.x) + unit.z * (other->position.z - actor->position.z);
    return dot < 0.0f;
}

void Offense_SetFacingCommand(AI_QBL_ACTOR* actor, int32_t kind, const KZVECTOR4& target) {
    CON_COMMAND* command = FreelanceCommandOf(actor);
    if (command == nullptr) return;
    if (kind == 5) kind = (FreelanceDraw() & 1u) == 0 ? 3 : 2;
    const uint32_t to_basket = AI_GetHeadingToBasket(actor);
    switch (kind) {
        case 2:
        case 3: {
            uint32_t direction = to_basket;
            if (kind == 3) {
                const int32_t turn = Defense_HeadingDifference(FreelanceHeading(actor->position, target), to_basket);
                direction += turn <= 0 ? 16384u : 49152u;
            }
            command->stickDirection = direction & 0xFFFFu;
            command->inputFlags |= CON_COMMAND_SPRINT;
            command->stickSpeed = 1.0f;
            break;
        }
        case 0:
        case 1:
        case 4:
        case 6:
            command->inputFlags &= ~0x100u;
            break;
        default:
            break;
    }
}

bool Offense_HasArrived(const KZVECTOR4& position, const KZVECTOR4& target, const KZVECTOR4& direction, float radius,
                        float allowance) {
    if (direction.x != 0.0f || direction.z != 0.0f) {
        const float dot = direction.x * (position.x - target.x) + direction.z * (position.z - target.z);
        if (dot < -allowance) return false;
    }
    return FreelanceDistance(position, target) < radius;
}
