#include "basketball/ai/bhv_help.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_difficulty.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/contact_history.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/bhv_freelance.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/rangemap.h"
#include "basketball/ai/teamai_defense.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kHelpRatingAttribute = 127;
constexpr float kHelpDifficultyOffsets[5] = {-15.0f, 0.0f, 5.0f, 10.0f, 15.0f};
constexpr float kHelpStopBallSeconds[5] = {4.0f, 5.0f, 4.0f, 3.0f, 2.0f};
constexpr float kHelpCommitSeconds = 0.75f;
constexpr float kHelpHedgeReactionScale = 0.25f;
constexpr int32_t kHelpGuardModeShow = 4;
constexpr int32_t kHelpGuardModeSwitch = 3;
constexpr int32_t kHelpPickCollisionType = 42;
constexpr int32_t kHelpSixtyDegrees = 10922;
constexpr int32_t kHelpSeventyFiveDegrees = 13653;
constexpr int32_t kHelpQuarterTurn = 16384;
constexpr int32_t kHelpFortyFiveDegrees = 8192;
constexpr float kHelpHedgeDistance = 137.16f;
constexpr float kHelpSwitchBasketReachSquared = 268489.75f;

float HelpRandom() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

KZVECTOR4 HelpBasket() { return AI_GetOffenseBasketPosition(); }

float HelpFloorLength(float x, float z) { return std::sqrt(x * x + z * z); }

float HelpDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return HelpFloorLength(a.x - b.x, a.z - b.z); }

uint32_t HelpHeading(const KZVECTOR4& from, const KZVECTOR4& to) { return Defense_HeadingOf(to.x - from.x, to.z - from.z); }

int32_t HelpSigned(int32_t angle) { return static_cast<int16_t>(static_cast<uint16_t>(angle & 0xFFFF)); }

int32_t HelpAngleGap(uint32_t a, uint32_t b) { return std::abs(Defense_HeadingDifference(a, b)); }

KZVECTOR4 HelpStep(const KZVECTOR4& point, uint32_t heading, float length) {
    const KZVECTOR4 unit = Defense_HeadingToUnit(heading);
    return KZVECTOR4{point.x + unit.x * length, point.y, point.z + unit.z * length, point.w};
}

CON_COMMAND* HelpCommandOf(AI_QBL_ACTOR* actor) {
    return actor && actor->controller ? &actor->controller->input : nullptr;
}

// Where the player is heading: his velocity, or his facing while he stands.
uint32_t HelpMovementHeading(AI_QBL_ACTOR* actor) {
    if (actor->velocity.x == 0.0f && actor->velocity.z == 0.0f) return Mvs_GetActorDirection(actor);
    return Defense_HeadingOf(actor->velocity.x, actor->velocity.z);
}

// A player's facing as the hedge reads it: where he moves while his command
// asks to face the move, else his facing.
uint32_t HelpFacing(AI_QBL_ACTOR* actor) {
    const CON_COMMAND* command = HelpCommandOf(actor);
    if (command && (command->inputFlags & 0x100u)) return HelpMovementHeading(actor);
    return Mvs_GetActorDirection(actor);
}

void HelpFillCommon(BHV_HELP_FIELDS* help, AI_QBL_ACTOR* target) {
    help->target = target;
    help->target_defender = target ? AI_GetPlayerMatchedAgainst(target) : nullptr;
}

void HelpPopTopIfUnlocked(AI_QBL_ACTOR* actor, bool (*is_top)(const AI_QBL_ACTOR*)) {
    const BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    if (stack && is_top(actor) && !(stack->stack_flags & BHV_STACK_TOP_LOCKED)) Bhv_PopTopBehaviour(actor);
}

void HelpEndCommon(AI_QBL_ACTOR* actor) {
    Bhv_MarkDefenseResumed(actor);
    Bhv_RestoreSavedCommand(actor);
    Bhv_ClearMotionFlags(actor, BHV_DEFENSE_STANCE_BIT | BHV_DEFENSE_HELP_BIT);
}

void HelpClearEntryOfKind(AI_QBL_ACTOR* actor, int32_t kind) {
    if (actor == nullptr || !AI_IsActorOnDefense(actor)) return;
    TEAM_HELP_ENTRY* entry = TeamAi_GetHelpEntry(actor->team, TeamAi_GetActorPositionSlot(actor));
    if (entry && entry->kind == kind) *entry = TEAM_HELP_ENTRY{nullptr, 0, 0};
}

AI_QBL_ACTOR* HelpAsQbl(AI_ACTOR* actor) { return actor ? actor->AsQblActor() : nullptr; }

}  // namespace

// ---- reaction roll

float Help_GetReactionProbability(AI_QBL_ACTOR* actor) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    const float fraction = player ? AI_GetPlayerAttribute(player, kHelpRatingAttribute) : 0.0f;
    const float rating = std::clamp(std::round(fraction * 100.0f), 0.0f, 100.0f);
    const float value = std::trunc(rating + AI_EvaluateDifficultyCurve(kHelpDifficultyOffsets));
    return RangeMap2_Evaluate(RANGE_MAP2{0.0f, 0.05f, 50.0f, 0.5f, 99.0f, 1.0f}, value);
}

int32_t Help_RollReaction(AI_QBL_ACTOR* actor, float scale) {
    return HelpRandom() < Help_GetReactionProbability(actor) * scale ? 1 : 0;
}

// ---- classes

BHV_STOPBALL::BHV_STOPBALL(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* help_target) : BHV_BASE(BHV_FLAG_DEFENSIVE) {
    HelpFillCommon(this, help_target);
    const AI_ACTOR* opponent = actor ? AI_GetMatchupOpponent(actor) : nullptr;
    const int32_t level = opponent ? std::clamp(AI_GetDefensivePressureLevel(actor, opponent), 0, 4) : 1;
    deadline = Bhv_GetGameTime() + kHelpStopBallSeconds[level];
    flag_word = 1;
    Bhv_SetMotionFlags(actor, BHV_DEFENSE_HELP_BIT);
    reacts = Help_RollReaction(actor, 1.0f);
}

void BHV_STOPBALL::End(AI_QBL_ACTOR* actor) { HelpEndCommon(actor); }

BHV_HELPCOMMIT::BHV_HELPCOMMIT(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* help_target) : BHV_BASE(BHV_FLAG_DEFENSIVE) {
    HelpFillCommon(this, help_target);
    deadline = Bhv_GetGameTime() + kHelpCommitSeconds;
    help_angle = BHV_HELP_ANGLE;
    flag_word = 1;
    near_flag = 1;
    Bhv_SetMotionFlags(actor, BHV_DEFENSE_HELP_BIT);
    reacts = Help_RollReaction(actor, 1.0f);
}

void BHV_HELPCOMMIT::End(AI_QBL_ACTOR* actor) {
    HelpClearEntryOfKind(actor, TEAMAI_HELP_COMMIT);
    HelpEndCommon(actor);
}

BHV_HELPHEDGE::BHV_HELPHEDGE(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* help_target, AI_QBL_ACTOR* second,
                             int32_t hedge_flag)
    : BHV_BASE(BHV_FLAG_DEFENSIVE) {
    HelpFillCommon(this, help_target);
    second_player = second;
    help_angle = BHV_HELP_ANGLE;
    flag_word = hedge_flag;
    const int32_t roll = Help_RollReaction(actor, kHelpHedgeReactionScale);
    reacts = hedge_flag ? roll : 0;
    const AI_TEAM* team = actor ? actor->team : nullptr;
    team_word = TeamAi_GetHedgeWord(team);
    const bool guard_show = TeamAi_GetGuardMode(team, help_target) == kHelpGuardModeShow;
    int32_t directive_answer = 0;
    for (int32_t directive = 0; directive < 2 && directive_answer == 0; ++directive)
        directive_answer = TeamAi_GetDirectiveHedgeAnswer(team, directive, help_target);
    mode = guard_show || directive_answer == 1 ? BHV_HEDGE_MODE_SHOW : BHV_HEDGE_MODE_HEDGE;
    if (mode == BHV_HEDGE_MODE_SHOW) {
        if (int32_t* show = TeamAi_GetShowWord(team)) *show = 1;
    }
    guard_mode_4 = mode == BHV_HEDGE_MODE_SHOW && guard_show ? 1 : 0;
}

void BHV_HELPHEDGE::End(AI_QBL_ACTOR* actor) {
    HelpClearEntryOfKind(actor, TEAMAI_HELP_HEDGE);
    Bhv_MarkDefenseResumed(actor);
    Bhv_RestoreSavedCommand(actor);
    Bhv_ClearMotionFlags(actor, BHV_DEFENSE_STANCE_BIT);
    if (int32_t* show = TeamAi_GetShowWord(actor ? actor->team : nullptr)) *show = 0;
}

int32_t BHV_HELPHEDGE::IsSteeringWithTarget(AI_QBL_ACTOR* actor) {
    CON_COMMAND* command = HelpCommandOf(actor);
    if (command == nullptr || target == nullptr) return 0;
    if (!(command->stickSpeed > 0.0f) || !(Bhv_GetMotionSpeed(actor) > 0.0f) || mode != 4) return 0;
    if (HelpAngleGap(command->stickDirection, HelpMovementHeading(target)) < kHelpFortyFiveDegrees) return 1;
    if (command->stickSpeed < 0.625f) command->stickSpeed = 0.0f;
    return 0;
}

// ---- gates and cancellers

int32_t Bhv_CanStartHelp(const AI_QBL_ACTOR* actor) {
    if (Bhv_FindActorBehaviour(actor, Bhv_IsHelpCommit) || Bhv_IsTopStealPass(actor)) return 0;
    if (Bhv_HasBlock(actor) || AI_IsActorOnOffense(actor)) return 0;
    return 1;
}

int32_t Bhv_CanStartHelpRotate(const AI_QBL_ACTOR* actor) {
    if (!Bhv_CanStartHelp(actor)) return 0;
    if (Bhv_FindActorBehaviour(actor, Bhv_IsHelpRotate) || Bhv_FindActorBehaviour(actor, Bhv_IsHelpHedge)) return 0;
    return 1;
}

void Bhv_CancelStopBall(AI_QBL_ACTOR* actor) { HelpPopTopIfUnlocked(actor, Bhv_IsTopStopBall); }
void Bhv_CancelHelpCommit(AI_QBL_ACTOR* actor) { HelpPopTopIfUnlocked(actor, Bhv_IsTopHelpCommit); }
void Bhv_CancelFlaggedHedge(AI_QBL_ACTOR* actor) { HelpPopTopIfUnlocked(actor, Bhv_IsTopFlaggedHelpHedge); }

int32_t Defense_IsHelpBusy(const AI_QBL_ACTOR* actor) {
    if (actor == nullptr) return 0;
    if (Defense_IsHelping(actor)) return 1;
    if (actor == AiTeam_GetPairActorA(actor->team) || actor == AiTeam_GetPairActorB(actor->team)) return 1;
    if (actor == TeamAi_GetDoubleTeamSecond(actor->team)) return 1;
    if (AI_GetMatchupOpponent(actor) == nullptr) return 0;
    const TEAM_DEFENSE_SLOT* slot = TeamAi_GetDefenseSlot(actor->team, TeamAi_GetActorPositionSlot(actor));
    return slot && Bhv_GetGameTime() <= slot->help_until ? 1 : 0;
}

int32_t Defense_IsLeftOpenByRotation(const AI_TEAM* team, const AI_QBL_ACTOR* player) {
    if (team == nullptr || player == nullptr) return 0;
    for (AI_PLAYER* mate = team->player_lists[0]; mate; mate = mate->next_teammate)
        if (Bhv_GetHelpRotateTarget(mate) == player) return 0;
    AI_QBL_ACTOR* defender = HelpAsQbl(AI_GetPlayerMatchedAgainst(player));
    return defender && Bhv_IsTopHelpRotate(defender) ? 1 : 0;
}

AI_QBL_ACTOR* Defense_FindRotationChainEnd(const AI_TEAM* team) {
    if (team == nullptr) return nullptr;
    for (AI_PLAYER* start = team->player_lists[0]; start; start = start->next_teammate) {
        uint32_t visited = 0;
        AI_QBL_ACTOR* current = start;
        AI_QBL_ACTOR* last_target = nullptr;
        while (AI_QBL_ACTOR* target = Bhv_GetHelpRotateTarget(current)) {
            const uint32_t bit = 1u << (static_cast<uint32_t>(TeamAi_GetActorPositionSlot(target)) % 32u);
            if (visited & bit) break;
            visited |= bit;
            last_target = target;
            AI_QBL_ACTOR* defender = HelpAsQbl(AI_GetPlayerMatchedAgainst(target));
            if (defender == nullptr) return target;
            current = defender;
        }
        if (last_target) return last_target;
    }
    return nullptr;
}

// ---- pushers

int32_t Bhv_PushStopBall(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target) {
    if (actor == nullptr || !Bhv_CanStartHelp(actor)) return 0;
    return Bhv_PushActorBehaviour(actor, AI_New<BHV_STOPBALL>(actor, target));
}

int32_t Bhv_PushHelpCommit(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target) {
    if (actor == nullptr || !Bhv_CanStartHelp(actor)) return 0;
    const int32_t taken = Bhv_PushActorBehaviour(actor, AI_New<BHV_HELPCOMMIT>(actor, target));
    if (taken) TeamAi_SetHelpAssignment(TEAMAI_HELP_COMMIT, actor, target);
    return taken;
}

int32_t Bhv_PushHelpHedge(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target, AI_QBL_ACTOR* second, int32_t hedge_flag) {
    if (actor == nullptr || !Defense_CanRotate(actor)) return 0;
    const int32_t taken = Bhv_PushActorBehaviour(actor, AI_New<BHV_HELPHEDGE>(actor, target, second, hedge_flag));
    if (taken) TeamAi_SetHelpAssignment(TEAMAI_HELP_HEDGE, actor, target);
    return taken;
}

int32_t Bhv_PushHelpRotate(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target, const KZVECTOR4* point, int32_t kind_word) {
    if (actor == nullptr || !Bhv_CanStartHelpRotate(actor)) return 0;
    const int32_t taken = Bhv_PushActorBehaviour(actor, AI_New<BHV_HELPROTATE>(target, point, kind_word));
    if (taken) TeamAi_SetHelpAssignment(TEAMAI_HELP_ROTATE, actor, target);
    return taken;
}

int32_t Bhv_PushHelpOnSwitch(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* attacker, AI_QBL_ACTOR* screen_actor, float duration) {
    if (actor == nullptr || attacker == nullptr) return 0;
    if (Bhv_FindActorBehaviour(actor, Bhv_IsHelpOnSwitch) || Bhv_IsTopStealPass(actor)) return 0;
    if (attacker->team == actor->team) return 0;
    if (!(duration > 0.0f) && !Defense_CanSwitchOnto(actor, attacker, screen_actor)) return 0;
    const int32_t taken =
        Bhv_PushActorBehaviour(actor, AI_New<BHV_HELPONSWITCH>(attacker, screen_actor, duration));
    if (taken) TeamAi_SetHelpAssignment(TEAMAI_HELP_ROTATE, actor, attacker);
    return taken;
}

// ---- geometry

int32_t Defense_CanSwitchOnto(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* attacker, AI_QBL_ACTOR* screen_actor) {
    if (actor == nullptr || attacker == nullptr || screen_actor == nullptr) return 0;
    if (attacker->team == actor->team) return 0;
    const KZVECTOR4 basket = HelpBasket();
    const float attacker_distance = HelpDistance(attacker->position, basket);
    if (const AI_ACTOR* opponent = AI_GetMatchupOpponent(actor)) {
        if (attacker_distance - HelpDistance(opponent->position, basket) > 30.48f) return 0;
    }
    const AI_BALL* ball = AI_GetGameBall();
    const int32_t state = ball ? ball->state : -1;
    if (state != 1 && state != 5 && state != 6) return 0;
    const float dx = basket.x - attacker->position.x;
    const float dz = basket.z - attacker->position.z;
    if (dx * dx + dz * dz > kHelpSwitchBasketReachSquared) return 0;
    const float length = HelpFloorLength(dx, dz);
    if (length > 0.0f && (attacker->velocity.x * dx + attacker->velocity.z * dz) / length < -60.96f) return 0;
    const uint32_t screen_line = HelpHeading(screen_actor->position, attacker->position);
    const uint32_t basket_line = HelpHeading(attacker->position, basket);
    return HelpAngleGap(screen_line, basket_line) > kHelpSixtyDegrees ? 1 : 0;
}

int32_t HelpHedge_ShouldSwitch(AI_QBL_ACTOR* target, AI_QBL_ACTOR* second, AI_QBL_ACTOR* target_defender) {
    if (target_defender == nullptr || second == nullptr) return 0;
    if (TeamAi_GetGuardMode(target_defender->team, target) != kHelpGuardModeSwitch) return 0;
    if (AI_GetMatchupOpponent(target_defender) == second || Contact_WasInRingA(second, target_defender, 4)) return 1;
    return Mvs_GetActorStateType(second) == kHelpPickCollisionType ? 1 : 0;
}

int32_t HelpHedge_ComputeHedgePoint(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* second, int32_t angle, KZVECTOR4* out) {
    if (actor == nullptr || second == nullptr || out == nullptr) return 0;
    const uint32_t facing = HelpFacing(second);
    const uint32_t h = HelpHeading(second->position, HelpBasket());
    uint32_t direction = 0;
    int32_t result = 0;
    if (std::abs(HelpAngleGap(facing, h) - kHelpQuarterTurn) > kHelpSixtyDegrees) {
        direction = facing + 32768u;
    } else {
        const int32_t side = HelpSigned(static_cast<int32_t>(facing - h)) <= 0 ? 1 : 0;
        direction = side ? h + static_cast<uint32_t>(angle) : h - static_cast<uint32_t>(angle);
        const uint32_t a = HelpHeading(second->position, actor->position);
        const int32_t gap = HelpSigned(static_cast<int32_t>(a) - side * 32768 - static_cast<int32_t>(h) + 16384);
        result = std::abs(gap) < kHelpSeventyFiveDegrees ? 1 : 0;
    }
    *out = HelpStep(second->position, direction & 0xFFFFu, kHelpHedgeDistance);
    return result;
}

void HelpHedge_ComputeShowPoint(BHV_HELPHEDGE* hedge, AI_QBL_ACTOR* second, AI_QBL_ACTOR* target, KZVECTOR4* out,
                                int32_t follow_target) {
    (void)hedge;
    AI_QBL_ACTOR* followed = follow_target ? target : second;
    if (followed == nullptr || second == nullptr || out == nullptr) return;
    KZVECTOR4 point = followed->position;
    const CON_COMMAND* command = HelpCommandOf(followed);
    if (command && Bhv_GetMovementGear(followed) > 3 && command->stickSpeed > 0.4f)
        point = HelpStep(point, command->stickDirection, command->stickSpeed * 91.44f);
    const KZVECTOR4 basket = HelpBasket();
    const float dx = basket.x - followed->position.x;
    const float dz = basket.z - followed->position.z;
    const float g = HelpFloorLength(dx, dz);
    const float extra = follow_target ? std::max(0.0f, g - HelpDistance(second->position, basket)) : 0.0f;
    if (g > 0.0f) {
        const float step = std::min(g / 2.0f, 182.88f) + extra;
        point.x += dx / g * step;
        point.z += dz / g * step;
    }
    if (!follow_target) {
        const uint32_t t = Defense_HeadingOf(dx, dz);
        const uint32_t facing = HelpFacing(second);
        const bool bit15 = ((facing - t) & 0x8000u) != 0;
        point = HelpStep(point, bit15 ? t + 16384u : t - 16384u, 91.44f);
    }
    *out = point;
}

int32_t HelpHedge_IsInHedgeWindow(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* second, AI_QBL_ACTOR* target, int32_t heading) {
    if (actor == nullptr || second == nullptr || target == nullptr) return 0;
    const uint32_t a = HelpHeading(second->position, actor->position);
    const uint32_t b = HelpHeading(second->position, target->position);
    const int32_t limit = Mvs_GetActorStateType(second) == kHelpPickCollisionType ? kHelpQuarterTurn
                                                                                   : kHelpSeventyFiveDegrees;
    const uint32_t h = static_cast<uint32_t>(heading);
    return HelpAngleGap(a, h) < kHelpQuarterTurn && HelpAngleGap(b, h) < limit ? 1 : 0;
}

void Defense_KeepPointAheadOfMatchup(AI_QBL_ACTOR* actor, KZVECTOR4* point, const AI_ACTOR* excluded, int32_t flag) {
    if (actor == nullptr || point == nullptr) return;
    const AI_ACTOR* man = AI_GetMatchupOpponent(actor);
    if (man == nullptr || man == excluded) return;
    const KZVECTOR4 basket = HelpBasket();
    const float dx = basket.x - man->position.x;
    const float dz = basket.z - man->position.z;
    const float b = HelpFloorLength(dx, dz);
    if (b == 0.0f) return;
    const float point_distance = HelpDistance(*point, basket);
    const float limit = point_distance + (flag ? 91.44f : 0.0f);
    if (b > limit) return;
    const float u = (man->velocity.x * dx + man->velocity.z * dz) / b;
    const float v = std::min(u / 152.4f, flag ? 1.5f : 1.0f);
    if (v <= 0.0f) return;
    const float wanted = b - u * 0.3f * v;
    if (wanted >= limit || point_distance == 0.0f) return;
    const float share = wanted / point_distance;
    point->x = basket.x + (point->x - basket.x) * share;
    point->z = basket.z + (point->z - basket.z) * share;
    Court_ClampPointToBounds(point, -91.44f);
}

float Defense_GetClosingSpeed(AI_QBL_ACTOR* actor, const AI_ACTOR* other) {
    if (other == nullptr) return std::numeric_limits<float>::infinity();
    if (actor == nullptr) return 0.0f;
    auto unit_to = [actor](const KZVECTOR4& to) {
        const float dx = to.x - actor->position.x;
        const float dz = to.z - actor->position.z;
        const float length = HelpFloorLength(dx, dz);
        return length > 0.0f ? KZVECTOR4{dx / length, 0.0f, dz / length, 0.0f} : KZVECTOR4{0, 0, 0, 0};
    };
    const KZVECTOR4 a = unit_to(HelpBasket());
    const KZVECTOR4 b = unit_to(other->position);
    return (a.x + b.x) * actor->velocity.x + (a.z + b.z) * actor->velocity.z;
}

int32_t Defense_IsHeadingToBasket(AI_QBL_ACTOR* actor) {
    if (actor == nullptr) return 0;
    if (Bhv_IsActorTopBehaviour(actor, Bhv_IsCutToBasket)) return 1;
    const CON_COMMAND* command = HelpCommandOf(actor);
    if (command == nullptr) return 0;
    const KZVECTOR4 unit = Defense_HeadingToUnit(command->stickDirection);
    const KZVECTOR4 basket = HelpBasket();
    const float along = unit.x * (basket.x - actor->position.x) + unit.z * (basket.z - actor->position.z);
    return along * command->stickSpeed > 0.5f ? 1 : 0;
}
