// The set-play screener: he walks his approach path, waits until the
// team-mate is ready for the screen, finds the man to screen, holds the
// screen until it is done and then releases by the screen's kind.
#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_freelance.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_screen.h"
#include "basketball/ai/bhv_setplay.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/offense_play_services.h"
#include "basketball/ai/setplay_step_services.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr int32_t kPlayScreenCollisionType = 42;
constexpr int32_t kPlayScreenQuickKind = 6;
constexpr uint32_t kPlayScreenStance = 0x100;
constexpr float kPlayScreenBehind = -60.96f;
constexpr float kPlayScreenCallWindow = 0.5f;
constexpr float kPlayScreenApproachNear = 457.2f;
constexpr float kPlayScreenSetLimit = 8.0f;
constexpr float kPlayScreenSearchWindow = 1.0f;
constexpr float kPlayScreenSearchBehindWindow = 4.0f;
constexpr float kPlayScreenDoneWait = 0.5f;
constexpr float kPlayScreenLongest = 4.0f;
constexpr float kPlayScreenRolledPast = 152.4f;
constexpr float kPlayScreenMateNear = 365.76f;
constexpr float kPlayScreenDefenderNear = 304.8f;
constexpr float kPlayScreenSpotReach = 106.68f;
constexpr float kPlayScreenDefenderGap = 45.72f;
constexpr float kPlayScreenHoldTimes[4] = {0.5f, 1.0f, 1.5f, 0.0f};

float PlayScreenDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(b.x - a.x, b.z - a.z); }

void PlayScreenSetStance(AI_QBL_ACTOR* actor, bool on) {
    if (!actor->controller) return;
    if (on)
        actor->controller->input.inputFlags |= kPlayScreenStance;
    else
        actor->controller->input.inputFlags &= ~kPlayScreenStance;
}

void PlayScreenClearMove(AI_QBL_ACTOR* actor) {
    if (!actor->controller) return;
    actor->controller->input.request = 0;
    actor->controller->input.stickSpeed = 0.0f;
}

}  // namespace

AI_QBL_ACTOR* Bhv_FindDefenderToScreen(AI_QBL_ACTOR* screener, AI_QBL_ACTOR* teammate) {
    if (!teammate) return nullptr;
    if (AI_ACTOR* guard = AI_GetPlayerMatchedAgainst(teammate)) return guard->AsQblActor();
    const AI_ACTOR* own_man = AI_GetPlayerMatchedAgainst(screener);
    AI_QBL_ACTOR* nearest = nullptr;
    float best = 0.0f;
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        if (!team || team == teammate->team) continue;
        for (AI_PLAYER* player = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; player;
             player = player->next_teammate) {
            if (player == own_man) continue;
            const float distance = PlayScreenDistance(player->position, teammate->position);
            if (nearest && distance >= best) continue;
            nearest = player;
            best = distance;
        }
    }
    return nearest;
}

KZVECTOR4 Bhv_ComputeScreenSpot(const BHV_PLAYSCREEN* screen, const KZVECTOR4& reference,
                                const AI_QBL_ACTOR* defender) {
    if (!defender) return screen->screen_spot;
    if (screen->further_flag && PlayScreenDistance(defender->position, reference) > kPlayScreenDefenderNear)
        return reference;
    const KZVECTOR4 facing = Defense_HeadingToUnit(static_cast<uint32_t>(screen->facing) & 0xFFFFu);
    if (screen->value_a == 1)
        return KZVECTOR4{defender->position.x - facing.x * kPlayScreenSpotReach, 0.0f,
                         defender->position.z - facing.z * kPlayScreenSpotReach, 1.0f};
    // Across the screen angle through the reference point, level with the
    // defender, but never on top of him.
    const float across_x = -facing.z, across_z = facing.x;
    const float dx = defender->position.x - reference.x, dz = defender->position.z - reference.z;
    const float along = std::clamp(dx * across_x + dz * across_z, -kPlayScreenSpotReach, kPlayScreenSpotReach);
    KZVECTOR4 spot{reference.x + across_x * along, 0.0f, reference.z + across_z * along, 1.0f};
    const float ahead = (defender->position.x - spot.x) * facing.x + (defender->position.z - spot.z) * facing.z;
    if (ahead < kPlayScreenDefenderGap && ahead > -kPlayScreenDefenderGap) {
        const float push = ahead >= 0.0f ? -(kPlayScreenDefenderGap - ahead) : kPlayScreenDefenderGap + ahead;
        spot.x += facing.x * push;
        spot.z += facing.z * push;
    }
    return spot;
}

KZVECTOR4 BHV_PLAYSCREEN::ReferencePoint(AI_QBL_ACTOR* actor) const {
    if (Mvs_GetActorStateType(actor) == kPlayScreenCollisionType) return actor->position;
    return point_1.w != 0.0f ? point_1 : screen_spot;
}

bool BHV_PLAYSCREEN::IsReadyToScreen(AI_QBL_ACTOR* actor) {
    if (value_a == 1 || further_flag) return true;
    if (screen_user && AI_GetActorBall(screen_user) && value_a != 2) return true;
    if (screen_user && PlayScreenDistance(screen_user->position, ReferencePoint(actor)) <= kPlayScreenMateNear)
        return true;
    AI_QBL_ACTOR* defender = Bhv_FindDefenderToScreen(actor, screen_user);
    return defender && PlayScreenDistance(defender->position, actor->position) <= kPlayScreenDefenderNear;
}

bool BHV_PLAYSCREEN::IsScreenDone(AI_QBL_ACTOR* actor) {
    if (Mvs_GetActorStateType(actor) == kPlayScreenCollisionType) return true;
    const float in_phase = Bhv_GetGameTime() - start_time;
    if (in_phase > kPlayScreenDoneWait) {
        if (behind && (!second_actor || done)) return true;
        if (screen_user && AI_GetActorBall(screen_user)) {
            const KZVECTOR4 basket = AI_GetTeamBasketPosition(actor);
            if (PlayScreenDistance(actor->position, basket) >
                PlayScreenDistance(screen_user->position, basket) + kPlayScreenRolledPast)
                return true;
        }
    }
    if (kind == 6) return true;
    if (kind == 1 && in_phase > kPlayScreenHoldTimes[std::clamp(value_b, 0, 3)]) return true;
    if (in_phase > kPlayScreenLongest) return true;
    return done && !contact;
}

int32_t BHV_PLAYSCREEN::Update(AI_QBL_ACTOR* actor) {
    if (AI_GetActorBall(actor)) return BHV_RESULT_FINISHED;
    if (Bhv_RunOffenseDecision(actor, kPlayScreenQuickKind) == 2) return 2;
    if (!Play_IsScreenStillNeeded(this, actor)) return BHV_RESULT_FINISHED;
    const float now = Bhv_GetGameTime();
    const KZVECTOR4 reference = ReferencePoint(actor);
    if (screen_user) {
        const KZVECTOR4 unit = Defense_HeadingToUnit(static_cast<uint32_t>(facing) & 0xFFFFu);
        behind = (unit.x * (screen_user->position.x - reference.x) +
                  unit.z * (screen_user->position.z - reference.z)) < kPlayScreenBehind;
    }
    if (!approach_ready) {
        Play_InitRouteFollower(&approach, route, actor);
        approach_ready = 1;
    }
    switch (state) {
        case 0: {
            const int32_t at_end = Bhv_FollowPlayPath(actor, &approach, 1);
            if (!at_end && PlayScreenDistance(actor->position, screen_spot) >= kPlayScreenApproachNear) return 0;
            state = 1;
            start_time = now;
            return 0;
        }
        case 1:
            if (arrived)
                PlayScreenClearMove(actor);
            else
                arrived = Bhv_FollowPlayPath(actor, &approach, 1);
            if (now - start_time > kPlayScreenSetLimit || IsReadyToScreen(actor)) {
                PlayScreenClearMove(actor);
                state = 2;
                start_time = now;
            }
            return 0;
        case 2: {
            const float window = behind ? kPlayScreenSearchWindow : kPlayScreenSearchBehindWindow;
            if (now - start_time <= window) {
                if (!second_actor || value_a == 2) second_actor = Bhv_FindDefenderToScreen(actor, screen_user);
                screen_spot = Bhv_ComputeScreenSpot(this, reference, second_actor);
                if (second_actor)
                    Mvs_SetMotionMode(actor, 13, static_cast<int32_t>(facing));
                else
                    Mvs_SetMotionMode(actor, 14, 0);
            }
            const bool screening = Mvs_GetActorStateType(actor) == kPlayScreenCollisionType;
            if (Bhv_MoveToScreenSpot(actor, screen_spot, second_actor, further_flag) || screening) {
                start_time = now;
                state = 3;
                contact = screening ? 1 : 0;
            }
            return 0;
        }
        case 3:
            if (actor->controller) actor->controller->input.stickSpeed = 0.0f;
            PlayScreenSetStance(actor, true);
            Mvs_SetMotionMode(actor, 15, 0);
            if (second_actor && AI_GetPlayerMatchedAgainst(actor) == second_actor) second_actor = nullptr;
            if (kind != 6) {
                screen_spot = Bhv_ComputeScreenSpot(this, reference, second_actor);
                Bhv_MoveToScreenSpot(actor, screen_spot, second_actor, 1);
                if (actor->controller) actor->controller->input.stickSpeed = 0.0f;
            }
            if (IsScreenDone(actor)) {
                state = 4;
                start_time = now;
            }
            return 0;
        default:
            PlayScreenSetStance(actor, false);
            if (kind >= 2 && kind <= 5) Play_StartScreenRelease(actor, kind);
            return BHV_RESULT_FINISHED;
    }
}

void BHV_PLAYSCREEN::End(AI_QBL_ACTOR* actor) {
    PlayScreenSetStance(actor, false);
    if (const BHV_ACTOR_DATA* stack = Bhv_GetStack(actor)) {
        if (actor->controller) actor->controller->input = stack->saved_command;
    }
    if (actor->AsPlayer()) PlayRun_ReportScreenEnd(actor);
}

// ---- the cutter off a set-play screen

namespace {

constexpr float kRunOffWindow = 2.0f;
constexpr float kRunOffPredict = 0.1f;
constexpr float kRunOffBeyond = 91.44f;
constexpr float kRunOffBasketReachSq = 664779.25f;  // 815.34 cm
constexpr float kRunOffBasketReach = 815.34f;
constexpr float kRunOffCourtMargin = -60.96f;
constexpr int32_t kRunOffFacingWindow = 1819;
constexpr float kRunOffFullSpeed = 243.84f;

bool RunOffScreenerReached(const AI_QBL_ACTOR* screener) {
    return Mvs_GetActorStateType(screener) == kPlayScreenCollisionType || Mvs_IsFreeMovingOrScreening(screener, 0);
}

}  // namespace

int32_t Bhv_RunOffScreen(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* defender) {
    if (!defender) return BHV_RESULT_FINISHED;
    const KZVECTOR4 predicted{defender->position.x + defender->velocity.x * kRunOffPredict, 0.0f,
                              defender->position.z + defender->velocity.z * kRunOffPredict, 1.0f};
    const float dx = actor->position.x - predicted.x, dz = actor->position.z - predicted.z;
    const float length = std::hypot(dx, dz);
    KZVECTOR4 target = actor->position;
    if (length > 0.0f) {
        target.x += dx / length * kRunOffBeyond;
        target.z += dz / length * kRunOffBeyond;
    }
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(actor);
    const float bx = target.x - basket.x, bz = target.z - basket.z;
    if (bx * bx + bz * bz > kRunOffBasketReachSq) {
        const float reach = std::hypot(bx, bz);
        target.x = basket.x + bx / reach * kRunOffBasketReach;
        target.z = basket.z + bz / reach * kRunOffBasketReach;
    }
    Court_ClampPointToBounds(&target, kRunOffCourtMargin);
    const uint32_t heading = Defense_HeadingOf(target.x - actor->position.x, target.z - actor->position.z);
    if (std::abs(Defense_HeadingDifference(heading, Mvs_GetActorDirection(actor))) <= kRunOffFacingWindow) {
        AI_EndTeamPlayForAction(actor);
        Bhv_PopTopBehaviourIfUnlocked(actor);
        Bhv_PushOffBallCut(actor, static_cast<int32_t>(heading));
        return 0;
    }
    const float speed = PlayScreenDistance(actor->position, target) > kRunOffFullSpeed ? 1.0f : 0.625f;
    Bhv_CommandMoveTowardPoint(actor, target, speed, 0, 0.0f, BHV_MOVE_STEERED);
    Mvs_SetMotionMode(actor, 0, 0);
    return 0;
}

int32_t BHV_PLAYRUNOFFSCREEN::Update(AI_QBL_ACTOR* actor) {
    if (Bhv_RunOffenseDecision(actor, 512) == 2) return 2;
    return Step(actor);
}

int32_t BHV_PLAYRUNOFFSCREEN::Step(AI_QBL_ACTOR* actor) {
    const float now = Bhv_GetGameTime();
    if (!entries_passed) {
        entries_passed = 1;
        if (chosen_entry < 0 && entry_count > 0) {
            PLAY_ROUTE routes[PLAY_MAX_RUNOFF_ENTRIES];
            const int32_t count = std::clamp(entry_count, 0, PLAY_MAX_RUNOFF_ENTRIES);
            for (int32_t i = 0; i < count; ++i) routes[i] = entries[i].route;
            chosen_entry = std::max(Bhv_ChoosePlayPath(actor, routes, count), 0);
            PlayRun_RecordPathChoice(actor, chosen_entry);
        }
    }
    if (chosen_entry < 0 || chosen_entry >= PLAY_MAX_RUNOFF_ENTRIES) return BHV_RESULT_FINISHED;
    const PLAY_RUNOFF_ENTRY& chosen = entries[chosen_entry];
    if (chosen.screener && !contact && RunOffScreenerReached(chosen.screener)) {
        contact = 1;
        contact_time = now;
    }
    AI_ACTOR* guard = AI_GetPlayerMatchedAgainst(actor);
    AI_QBL_ACTOR* defender = guard ? guard->AsQblActor() : nullptr;
    if (contact && defender) {
        if (now - contact_time <= kRunOffWindow) return Bhv_RunOffScreen(actor, defender);
        return BHV_RESULT_FINISHED;
    }
    if (Play_IsEndConditionMet(actor)) {
        AI_EndTeamPlayForAction(actor);
        return BHV_RESULT_FINISHED;
    }
    if (!path_ready) {
        Play_InitRouteFollower(&path, chosen.route, actor);
        path_ready = 1;
    }
    return Bhv_FollowPlayPath(actor, &path, 0);
}
