// The per-frame updates of the help behaviours: stepping up on the ball,
// committing to a driver, helping on a switch, rotating to an open man and
// trapping the ball with a second defender. Each checks first whether its
// help still makes sense and ends at once when it does not.
#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_doubleteam.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_help.h"
#include "basketball/ai/bhv_help_updates.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_guard.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/double_team.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/teamai_defense.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/core/kzcrc.h"

namespace {

constexpr int32_t kHelpUpdateLivePlay = 10;
constexpr float kHelpUpdateNearApproach = 152.4f;
constexpr float kHelpUpdateFarApproach = 274.32f;
constexpr float kHelpUpdateMinimumRadius = 1.0f;
constexpr uint32_t kHelpUpdateOnBall = 0x2000u;

bool HelpUpdateIsLive() { return GameType_GetGameState() == kHelpUpdateLivePlay; }

float HelpUpdateDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

CON_COMMAND* HelpUpdateCommand(AI_QBL_ACTOR* actor) {
    return actor && actor->controller ? &actor->controller->input : nullptr;
}

bool HelpUpdateIsAiDriven(const AI_QBL_ACTOR* actor) {
    return !actor->controller || actor->controller->slot < 0 || actor->controller->aiOverride != 0;
}

// Every help move marks the on-ball stance, and the active stance bit for
// a defender the AI drives.
void HelpUpdateMarkStance(AI_QBL_ACTOR* actor) {
    if (CON_COMMAND* command = HelpUpdateCommand(actor)) command->inputFlags |= kHelpUpdateOnBall;
    if (HelpUpdateIsAiDriven(actor)) Bhv_SetMotionFlags(actor, BHV_DEFENSE_STANCE_BIT);
}

void HelpUpdateSetTurbo(AI_QBL_ACTOR* actor, bool on) {
    CON_COMMAND* command = HelpUpdateCommand(actor);
    if (!command) return;
    if (on)
        command->inputFlags |= CON_COMMAND_SPRINT;
    else
        command->inputFlags &= ~CON_COMMAND_SPRINT;
}

KZVECTOR4 HelpUpdateDefendedBasket(AI_QBL_ACTOR* attacker) { return AI_GetTeamBasketPosition(attacker); }

// The approach of a stop-ball or a help commit: far (and with turbo) while
// the spot is beyond the threshold; once he has come near, the far flag is
// dropped and the longer threshold holds.
void HelpUpdateApproach(BHV_HELP_FIELDS* help, AI_QBL_ACTOR* actor, AI_GUARD_POSITION* guard) {
    const float threshold = help->near_flag ? kHelpUpdateNearApproach : kHelpUpdateFarApproach;
    const bool far = HelpUpdateDistance(actor->position, guard->spot) > threshold;
    AI_MoveToGuardPosition(actor, help->target, guard, &help->movement_memo, far ? 1 : 0);
    HelpUpdateMarkStance(actor);
    HelpUpdateSetTurbo(actor, far);
    if (!far) help->near_flag = 0;
}

}  // namespace

// ---- stop the ball

int32_t BHV_STOPBALL::Update(AI_QBL_ACTOR* actor) {
    AI_QBL_ACTOR* handler = target;
    if (!HelpUpdateIsLive() || !AI_IsActorOnDefense(actor) || !handler ||
        AI_GetBallPossessorPlayer() != handler->AsPlayer())
        return BHV_RESULT_FINISHED;
    if (Help_IsInPassingMotion(handler)) return BHV_RESULT_FINISHED;
    if (Bhv_GetGameTime() > deadline) return BHV_RESULT_FINISHED;
    AI_GUARD_POSITION guard;
    AI_ComputeGuardLinePosition(&guard, actor, handler, 0);
    Help_KeepSpotFromBasketSide(actor, &guard.spot, HelpUpdateDefendedBasket(handler));
    HelpUpdateApproach(this, actor, &guard);
    return 0;
}

// ---- help commit

int32_t BHV_HELPCOMMIT::Update(AI_QBL_ACTOR* actor) {
    const int32_t help_state = TeamAi_GetDoubleTeamState(actor->team);
    if (help_state == TEAMAI_DOUBLE_TEAM_RUNNING || help_state == TEAMAI_DOUBLE_TEAM_BREAKING) return BHV_RESULT_FINISHED;
    AI_QBL_ACTOR* handler = target;
    if (!HelpUpdateIsLive() || !handler || !AI_IsInHelpCommitRange(actor, handler)) return BHV_RESULT_FINISHED;
    if (Bhv_GetGameTime() > deadline) {
        // Past the grace: the commit holds only while the man is his to help
        // on and is not his own.
        if (AI_GetMatchupOpponent(actor) == handler) return BHV_RESULT_FINISHED;
        const KZVECTOR4 basket = HelpUpdateDefendedBasket(handler);
        const bool far_off = HelpUpdateDistance(actor->position, handler->position) > 243.84f ||
                             HelpUpdateDistance(handler->position, basket) > 609.6f;
        if (far_off && Help_GetSpeedAwayFromBasket(handler, basket) > 91.44f) return BHV_RESULT_FINISHED;
    }
    AI_GUARD_POSITION guard;
    AI_ComputeGuardLinePosition(&guard, actor, handler, BHV_HELP_ANGLE);
    HelpUpdateApproach(this, actor, &guard);
    return 0;
}

// ---- help on a switch

int32_t BHV_HELPONSWITCH::Update(AI_QBL_ACTOR* actor) {
    const int32_t help_state = TeamAi_GetDoubleTeamState(actor->team);
    if (!HelpUpdateIsLive() || help_state == TEAMAI_DOUBLE_TEAM_RUNNING || help_state == TEAMAI_DOUBLE_TEAM_BREAKING)
        return BHV_RESULT_FINISHED;
    const float now = Bhv_GetGameTime();
    if (now > deadline || !target) return BHV_RESULT_FINISHED;
    if (now > switch_end && !Defense_CanSwitchOnto(actor, target, second_player)) return BHV_RESULT_FINISHED;
    const AI_ACTOR* own_man = AI_GetMatchupOpponent(actor);
    if (own_man && own_man == AI_GetBallPossessorPlayer()) return BHV_RESULT_FINISHED;
    AI_GUARD_POSITION guard;
    if (AI_GetGameBallHoldingPlayer() == target->AsPlayer()) {
        AI_ComputeGuardLinePosition(&guard, actor, target, BHV_HELP_ANGLE);
    } else {
        AI_ComputeGuardPositionOnMan(&guard, actor, target);
        guard.flags = AI_GUARD_MAN_TO_MAN;
    }
    HelpUpdateMarkStance(actor);
    AI_MoveToGuardPosition(actor, target, &guard, &movement_memo, 0);
    return 0;
}

// ---- rotation

HELP_ROTATION_RATIOS Help_ComputeRotationRatios(const KZVECTOR4& rotator, const KZVECTOR4* own_man,
                                               const KZVECTOR4& target, const KZVECTOR4& helper,
                                               const KZVECTOR4& basket) {
    // A helper or a target standing on the basket would divide by zero: both
    // radii are floored at 1 cm.
    const float helper_radius = std::max(HelpUpdateDistance(helper, basket), kHelpUpdateMinimumRadius);
    const float target_radius = std::max(HelpUpdateDistance(target, basket), kHelpUpdateMinimumRadius);
    HELP_ROTATION_RATIOS ratios;
    ratios.rotator_to_helper = HelpUpdateDistance(rotator, basket) / helper_radius;
    ratios.target_to_helper = target_radius / helper_radius;
    ratios.own_man_to_target = own_man ? HelpUpdateDistance(*own_man, basket) / target_radius : 1000.0f;
    return ratios;
}

int32_t Help_RotationShouldEnd(int32_t mode, const HELP_ROTATION_RATIOS& ratios) {
    const float c = ratios.own_man_to_target;
    if (mode == 0) return 1;
    if (mode == BHV_HELPROTATE_PLAIN) return c <= 1.1f ? 1 : 0;
    return c <= 1.1f || ratios.rotator_to_helper >= 0.9f * c ? 1 : 0;
}

int32_t BHV_HELPROTATE::Update(AI_QBL_ACTOR* actor) {
    if (!HelpUpdateIsLive() || !target) return BHV_RESULT_FINISHED;
    AI_ACTOR* possessor = AI_GetBallPossessorPlayer();
    AI_ACTOR* own_man = AI_GetMatchupOpponent(actor);
    if (possessor && possessor == target && HelpUpdateIsAiDriven(actor)) {
        // The open man got the ball: he is ours now, for a while.
        AI_TakeMatchup(actor, target);
        AI_TakeMatchup(target, actor);
        if (AI_DEFENDER_SLOT* slot = AI_GetDefenderSlot(actor)) slot->time_with_man = 0.0f;
        return BHV_RESULT_FINISHED;
    }
    if (possessor && possessor == own_man) return BHV_RESULT_FINISHED;
    AI_QBL_ACTOR* helper = target_defender ? target_defender->AsQblActor() : nullptr;
    const bool in_grace = Bhv_GetGameTime() <= deadline;
    if (helper && helper != actor && !in_grace && !Defense_IsHelping(helper)) {
        const KZVECTOR4 basket = HelpUpdateDefendedBasket(target);
        const KZVECTOR4 own_spot = own_man ? own_man->position : KZVECTOR4{};
        const HELP_ROTATION_RATIOS ratios =
            Help_ComputeRotationRatios(actor->position, own_man ? &own_spot : nullptr, target->position, helper->position,
                                       basket);
        if (Help_RotationShouldEnd(mode, ratios)) return BHV_RESULT_FINISHED;
        if (ratios.rotator_to_helper < 0.9f && ratios.target_to_helper < 1.1f) {
            AI_TakeMatchup(actor, target);
            AI_TakeMatchup(target, actor);
        }
        return BHV_RESULT_FINISHED;
    }
    AI_GUARD_POSITION guard;
    AI_ComputeGuardPositionOnMan(&guard, actor, target);
    AI_MoveToGuardPosition(actor, target, &guard, &movement_memo, 0);
    if (mode == 0) return BHV_RESULT_FINISHED;
    HelpUpdateMarkStance(actor);
    if (AI_GetGameBallHoldingPlayer() == target->AsPlayer() || mode == BHV_HELPROTATE_POINT) HelpUpdateSetTurbo(actor, true);
    return 0;
}

// ---- double team

int32_t BHV_DOUBLETEAM::Update(AI_QBL_ACTOR* actor) {
    if (!HelpUpdateIsLive()) return BHV_RESULT_FINISHED;
    if (stop) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    AI_PLAYER* possessor = AI_GetBallPossessorPlayer();
    if (!handler || !possessor || !handler->team || handler->team != AI_GetOffenseTeam()) {
        stop = 1;
        return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    }
    CON_COMMAND* command = HelpUpdateCommand(actor);
    if (!engaged && Bhv_GetGameTime() <= start_time && actor->controller) {
        // The first moments belong to the AI: the trapper is taken over.
        actor->controller->aiOverride = (actor->controller->aiOverride & ~0x400u) | 0x40u;
        if (command) {
            command->stickSpeed = 0.0f;
            command->inputFlags = 0;
        }
        engaged = 1;
    }
    AI_QBL_ACTOR* partner = Defense_FindDoubleTeamPartner(actor, handler);
    if (!partner) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    if (!Help_IsTrapScheme(actor->team) && Help_IsTrapBeaten(actor, partner, handler))
        return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    KZVECTOR4 spot{};
    Defense_ComputeDoubleTeamPoint(actor, partner, handler, &spot);
    AI_GUARD_POSITION guard;
    guard.spot = spot;
    guard.man = handler;
    guard.flags = AI_GUARD_MAN_TO_MAN;
    if (HelpUpdateDistance(actor->position, handler->position) > (command && (command->inputFlags & CON_COMMAND_SPRINT) ? 182.88f : 274.32f))
        guard.flags |= AI_GUARD_SPRINT_ALLOWED;
    AI_MoveToGuardPosition(actor, handler, &guard, &distance_memo, 0);
    if (command) command->inputFlags |= kHelpUpdateOnBall;
    return 0;
}

void BHV_DOUBLETEAM::End(AI_QBL_ACTOR* actor) {
    Bhv_RestoreSavedCommand(actor);
    if (actor && actor->controller) actor->controller->aiOverride &= ~0x400u;
    if (actor && TeamAi_GetDoubleTeamSecond(actor->team) == actor) TeamAi_SetDoubleTeam(actor->team, 0, nullptr);
    // A trapper who stops doubling ends the team's double team with him.
    DoubleTeam_EndFor(actor);
    Bhv_ClearMotionFlags(actor, BHV_DEFENSE_STANCE_BIT);
}

// ---- hedge share

float AI_GetHedgeShare(AI_QBL_ACTOR* hedger, AI_QBL_ACTOR* screener, AI_QBL_ACTOR* ball_handler, int32_t coverage,
                       int32_t variant) {
    (void)hedger;
    if (variant == 1 || (variant == 0 && coverage == 4)) return -1.0f;
    if (variant == 2) return 0.0f;
    if (variant == 3 || variant == 4) return 1.0f;
    if (variant != 0) return 0.5f;
    const float handler_threat = Help_GetThreat(ball_handler);
    const float screener_threat = Help_GetThreat(screener);
    if (handler_threat == screener_threat) return 0.5f;
    return handler_threat / (handler_threat + screener_threat);
}

float AI_GetCurrentHedgeShare(AI_QBL_ACTOR* actor) {
    BHV_HELPHEDGE* hedge = Bhv_FindAs<BHV_HELPHEDGE>(actor);
    if (!hedge) return 0.0f;
    const int32_t coverage = TeamAi_GetGuardMode(actor->team, hedge->target);
    const int32_t variant = coverage == 4 ? 1 : TeamAi_GetHedgeWord(actor->team);
    const float share = AI_GetHedgeShare(actor, hedge->second_player, hedge->target, coverage, variant);
    return share < 0.0f ? 0.0f : share;
}

// ---- shared readings

bool Help_IsInPassingMotion(const AI_QBL_ACTOR* actor) {
    switch (Mvs_GetActorStateType(actor)) {
        case 12: case 20: case 29: case 30: case 31:
            return true;
        default:
            return false;
    }
}

void Help_KeepSpotFromBasketSide(const AI_QBL_ACTOR* defender, KZVECTOR4* spot, const KZVECTOR4& basket) {
    const float ux = basket.x - defender->position.x, uz = basket.z - defender->position.z;
    const float length = std::sqrt(ux * ux + uz * uz);
    if (length <= 0.0f) return;
    const float along = ((spot->x - defender->position.x) * ux + (spot->z - defender->position.z) * uz) / length;
    if (along >= 0.0f) return;
    spot->x -= along * ux / length;
    spot->z -= along * uz / length;
}

float Help_GetSpeedAwayFromBasket(const AI_QBL_ACTOR* man, const KZVECTOR4& basket) {
    const float ux = man->position.x - basket.x, uz = man->position.z - basket.z;
    const float length = std::sqrt(ux * ux + uz * uz);
    return length > 0.0f ? (man->velocity.x * ux + man->velocity.z * uz) / length : 0.0f;
}

bool Help_IsTrapScheme(const AI_TEAM* team) {
    const int32_t scheme = AiTeam_GetTeamAiState(team);
    return scheme >= 14 && scheme <= 16;
}

bool Help_IsTrapBeaten(const AI_QBL_ACTOR* first, const AI_QBL_ACTOR* second, const AI_QBL_ACTOR* man) {
    const auto ahead = [](const AI_QBL_ACTOR* actor) {
        return KZVECTOR4{actor->position.x + actor->velocity.x * 0.2f, 0, actor->position.z + actor->velocity.z * 0.2f, 1};
    };
    const KZVECTOR4 from = ahead(man);
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(const_cast<AI_QBL_ACTOR*>(man));
    return Math_FloorDistanceToSegment(ahead(first), from, basket) > 121.92f &&
           Math_FloorDistanceToSegment(ahead(second), from, basket) > 121.92f;
}

float Help_GetThreat(AI_QBL_ACTOR* attacker) { return AI_GetGuardThreat(attacker); }

// ---- hedge

namespace {

constexpr int32_t kHedgePhaseStayHome = 1;
constexpr int32_t kHedgePhaseRecover = 2;
constexpr int32_t kHedgePhaseRecoverWatching = 4;
constexpr int32_t kHedgePhaseTrap = 6;

bool HedgeScreenerScreening(AI_QBL_ACTOR* screener) {
    return screener && Bhv_IsOfClass(Bhv_GetTopBehaviour(Bhv_GetStack(screener)), KZStringCrcConst("BHV_BALLSCREEN"));
}

float HedgeShareFor(BHV_HELPHEDGE* hedge, AI_QBL_ACTOR* hedger) {
    const int32_t coverage = TeamAi_GetGuardMode(hedger->team, hedge->target);
    const int32_t variant = coverage == 4 ? 1 : TeamAi_GetHedgeWord(hedger->team);
    return AI_GetHedgeShare(hedger, hedge->second_player, hedge->target, coverage, variant);
}

void HedgeMoveTo(BHV_HELPHEDGE* hedge, AI_QBL_ACTOR* hedger, AI_QBL_ACTOR* man, KZVECTOR4 spot) {
    Court_ClampPointToBounds(&spot, 30.48f);
    AI_GUARD_POSITION guard;
    guard.spot = spot;
    guard.man = man;
    guard.flags = AI_GUARD_MAN_TO_MAN;
    AI_MoveToGuardPosition(hedger, man, &guard, &hedge->movement_memo, 0);
}

// The heading of the screener's line to the basket turned a quarter toward
// the side he faces: the side of the screen the ball handler comes round.
uint32_t HedgeScreenSide(AI_QBL_ACTOR* screener) {
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(screener);
    const uint32_t line = Defense_HeadingOf(basket.x - screener->position.x, basket.z - screener->position.z);
    const int32_t toward = Defense_HeadingDifference(Mvs_GetActorDirection(screener), line) >= 0 ? 16384 : -16384;
    return static_cast<uint32_t>(static_cast<int32_t>(line) + toward) & 0xFFFFu;
}

float HedgePhaseEnd(float share) { return Bhv_GetGameTime() + 2.0f * share + 0.5f * (1.0f - share); }

int32_t HedgeUpdateHedging(BHV_HELPHEDGE* hedge, AI_QBL_ACTOR* hedger) {
    AI_QBL_ACTOR* screener = hedge->second_player;
    const float share = HedgeShareFor(hedge, hedger);
    KZVECTOR4 spot{};
    const bool screen_side = HelpHedge_ComputeHedgePoint(hedger, screener, hedge->help_angle, &spot) != 0;
    HedgeMoveTo(hedge, hedger, screener, spot);
    const bool in_window = screen_side && HelpHedge_IsInHedgeWindow(hedger, screener, hedge->target,
                                                                    static_cast<int32_t>(HedgeScreenSide(screener)));
    const bool trap = hedge->team_word != 0;
    if (HedgeScreenerScreening(screener)) {
        if (in_window) {
            hedge->mode = kHedgePhaseRecoverWatching;
            hedge->deadline = HedgePhaseEnd(share);
            return BHV_RESULT_RUN_AGAIN;
        }
        if (hedge->help_angle == BHV_HELP_ANGLE && share > 0.0f) {
            hedge->help_angle += static_cast<int32_t>(share * 10922.0f);
            if (trap) hedge->deadline = Bhv_GetGameTime() + 2.0f;
        }
        if (screen_side && trap && hedge->help_angle != BHV_HELP_ANGLE && Bhv_GetGameTime() > hedge->deadline) {
            hedge->mode = kHedgePhaseRecover;
            return BHV_RESULT_RUN_AGAIN;
        }
        return 0;
    }
    if (in_window) {
        hedge->mode = trap ? kHedgePhaseRecover : kHedgePhaseRecoverWatching;
        hedge->deadline = HedgePhaseEnd(share);
        return BHV_RESULT_RUN_AGAIN;
    }
    return BHV_RESULT_FINISHED;
}

int32_t HedgeUpdateRecovering(BHV_HELPHEDGE* hedge, AI_QBL_ACTOR* hedger) {
    if (hedge->team_word != 0) {
        // The team traps off the hedge: the hedger and the ball handler's
        // defender double him.
        hedge->mode = kHedgePhaseTrap;
        AI_StartDoubleTeam(hedger, hedge->target, hedge->target_defender ? hedge->target_defender->AsQblActor() : nullptr);
        return 0;
    }
    if (Bhv_GetGameTime() > hedge->deadline) return BHV_RESULT_FINISHED;
    const float share = HedgeShareFor(hedge, hedger);
    if (share < 1.0f && hedge->second_player) {
        const float leash = std::sqrt((1.0f - share) * 121.92f * 121.92f + share * 243.84f * 243.84f);
        if (HelpUpdateDistance(hedge->second_player->position, hedger->position) > leash) return BHV_RESULT_FINISHED;
    }
    AI_GUARD_POSITION guard;
    AI_ComputeGuardPositionOnMan(&guard, hedger, hedge->target);
    AI_MoveToGuardPosition(hedger, hedge->target, &guard, &hedge->movement_memo, 0);
    if (hedge->mode == kHedgePhaseRecoverWatching && hedge->IsSteeringWithTarget(hedger)) hedge->mode = kHedgePhaseRecover;
    return 0;
}

}  // namespace

int32_t BHV_HELPHEDGE::Update(AI_QBL_ACTOR* actor) {
    if (!HelpUpdateIsLive() || !target || !target_defender) return BHV_RESULT_FINISHED;
    if (flag_word && AI_GetGameBallHoldingPlayer() != target->AsPlayer()) return BHV_RESULT_FINISHED;
    AI_QBL_ACTOR* on_ball = target_defender->AsQblActor();
    if (second_player && HelpHedge_ShouldSwitch(target, second_player, on_ball)) {
        // The screen is switched: the ball handler's defender takes the
        // screener, and the hedge is over.
        AI_TakeMatchup(on_ball, second_player);
        AI_TakeMatchup(second_player, on_ball);
        return BHV_RESULT_FINISHED;
    }
    HelpUpdateMarkStance(actor);
    switch (mode) {
        case BHV_HEDGE_MODE_HEDGE:
            return second_player ? HedgeUpdateHedging(this, actor) : BHV_RESULT_FINISHED;
        case kHedgePhaseStayHome: {
            KZVECTOR4 spot{};
            HelpHedge_ComputeShowPoint(this, second_player, target, &spot, guard_mode_4);
            HedgeMoveTo(this, actor, second_player, spot);
            return HedgeScreenerScreening(second_player) ? 0 : BHV_RESULT_FINISHED;
        }
        case 2: case 3: case 4: case 5:
            return HedgeUpdateRecovering(this, actor);
        default:
            return BHV_RESULT_FINISHED;
    }
}
