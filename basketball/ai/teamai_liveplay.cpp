#include "basketball/ai/teamai_liveplay.h"

#include <cmath>
#include <cstdlib>

#include "basketball/ai/actor_queries.h"
#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_pickup.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/evt_game.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/gameflow_restart.h"
#include "basketball/ai/liveplay_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/possession_services.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kLivePlayState = 10;
constexpr int32_t kLivePlayHalfCourtRule = 5;
constexpr int32_t kLivePlayOneOnOneRule = 10;
constexpr int32_t kLivePlaySchemeRule = 15;
constexpr int32_t kLivePlayNoPassKind = 22;
constexpr uint32_t kLivePlayManIsSpecial = 0x400;
constexpr uint32_t kLivePlayPossessionClear = 0x3ccc;
constexpr uint32_t kLivePlayOnOffense = 0x4;
constexpr uint32_t kLivePlayPushesBall = 0x8;
constexpr float kLivePlayIdleStick = 0.9f;
constexpr int32_t kLivePlayAwaySwitched = 10923;
constexpr int32_t kLivePlayAwayPlain = 16384;
constexpr float kLivePlaySwitchReach = 365.76f;
constexpr float kLivePlaySwitchLead = 121.92f;
constexpr float kLivePlaySwitchClose = 152.4f;
constexpr float kLivePlaySwitchSlack = 91.44f;
constexpr float kLivePlayLateReachSquared = 92903.03f;
constexpr float kLivePlayDetourLimit = 0.6f;

constexpr MATH_POINT kLateReactionDelay[] = {{0.4f, 1.0f / 3.0f}, {0.7f, 1.0f / 6.0f}, {0.9f, 1.0f / 12.0f}};
constexpr MATH_POINT kLateReactionChance[] = {{-0.2f, 0.0f}, {0.0f, 0.5f}, {0.3f, 1.0f}};
constexpr MATH_POINT kPushesBallChance[] = {{0, 0}, {25, 0.05f}, {50, 0.1f}, {75, 0.3f}, {99, 1.0f}};

GAME_FLOW_STATE& LivePlayFlow() { return *GameFlow_GetState(); }

float LivePlayRandom() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

float LivePlayFrameStep() {
    const AI_WORLD_FULL* world = AI_GetGameWorld();
    return world ? world->last_scaled_step : 0.0f;
}

float LivePlayRating(AI_QBL_ACTOR* actor, int32_t attribute) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    return player ? AI_GetPlayerAttribute(player, attribute) : 0.0f;
}

bool LivePlayIsFreeBall(const AI_BALL* ball) {
    return ball && !ball->holder &&
           (ball->state == AIBALL_STATE_AT_REST || ball->state == AIBALL_STATE_ROLLING ||
            ball->state == AIBALL_STATE_LOOSE);
}

template <class VISIT>
void LivePlayForEachPlayer(AI_TEAM* team, VISIT visit) {
    for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate)
        visit(player);
}

AI_QBL_ACTOR* LivePlayAsPlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl && qbl->AsPlayer() ? qbl : nullptr;
}

void LivePlayUpdateTimers(float step) {
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
        if (record == nullptr) continue;
        record->possession_time = team == LivePlayFlow().offense ? record->possession_time + step : 0.0f;
        record->live_time += step;
    }
}

// The user defender's own pick-up of the ball handler: a nearly idle stick
// or one pointing away from his man, with the handler close enough.
bool LivePlayUserSwitchesToHandler(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man, AI_QBL_ACTOR* handler, bool switched) {
    const CON_CONTROLLER* controller = defender->controller;
    if (controller == nullptr) return false;
    const float slack = switched ? kLivePlaySwitchSlack : 0.0f;
    bool lets_go = controller->input.stickSpeed < kLivePlayIdleStick;
    if (!lets_go && man) {
        const int32_t away = std::abs(
            Defense_HeadingDifference(controller->input.stickDirection, Actor_GetHeadingToActor(defender, man)));
        lets_go = away > (switched ? kLivePlayAwaySwitched : kLivePlayAwayPlain);
    }
    if (!lets_go) return false;
    const float to_handler = Actor_GetDistanceToActor(defender, handler);
    if (to_handler > kLivePlaySwitchReach + slack) return false;
    const float to_man = man ? Actor_GetDistanceToActor(defender, man) : 3.4028235e38f;
    return to_man - to_handler > kLivePlaySwitchLead - slack || to_handler < kLivePlaySwitchClose + slack;
}

}  // namespace

// ---- the frame

void AI_UpdateLivePlay() {
    if (GameType_GetRuleFlag(kLivePlayOneOnOneRule)) {
        AI_UpdateOneOnOne();
        return;
    }
    LivePlayUpdateTimers(LivePlayFrameStep());
    const int32_t mode = GameSetup_GetMode();
    if (mode != 5 && mode != 6 && mode != 12) TeamAi_UpdatePlayCall(LivePlayFlow().offense);
    TeamAi_UpdateOffensePhase();
    AI_UpdateDefenseTeam();
    if (mode != 4) TeamAi_UpdateLooseBallChase();
}

void AI_UpdateDefenseTeam() {
    AI_TEAM* defense = LivePlayFlow().defense;
    AiTeam_UpdateDefensiveScheme(defense);
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(defense);
    if (record && record->phase != 0) {
        record->phase = 0;
        record->phase_time = Bhv_GetGameTime();
    }
    LivePlayForEachPlayer(defense, [](AI_PLAYER* player) { Bhv_RestartDefence(player, 0); });
}

void AI_UpdateOneOnOne() {
    GAME_FLOW_STATE& flow = LivePlayFlow();
    AI_BALL* ball = AI_GetGameBall();
    if (LivePlayAsPlayer(AI_GetGameBallHandler())) {
        LivePlayForEachPlayer(flow.defense, [](AI_PLAYER* player) { AI_ChaseBallOrDefend(player); });
        AiTeam_UpdateDefensiveScheme(flow.defense);
    } else if (LivePlayIsFreeBall(ball)) {
        LivePlayForEachPlayer(flow.offense, [ball](AI_PLAYER* player) { Bhv_PushPickUpBall(player, ball, 0); });
        LivePlayForEachPlayer(flow.defense, [ball](AI_PLAYER* player) { Bhv_PushPickUpBall(player, ball, 0); });
    } else {
        LivePlayForEachPlayer(flow.defense, [](AI_PLAYER* player) { AI_ChaseBallOrDefend(player); });
        LivePlayForEachPlayer(flow.offense, [](AI_PLAYER* player) { AI_ChaseBallOrDefend(player); });
    }
}

void AI_ChaseBallOrDefend(AI_QBL_ACTOR* player) {
    if (player == nullptr || GameType_GetGameState() != kLivePlayState) return;
    AI_BALL* ball = AI_GetGameBall();
    if (GameType_GetRuleFlag(kLivePlayHalfCourtRule) && ball && ball->state == AIBALL_STATE_PASS &&
        Ball_GetPassReceiver() == player)
        return;
    Bhv_RestartDefence(player, 0);
    if (LivePlayIsFreeBall(ball)) Bhv_PushPickUpBall(player, ball, 5);
}

// ---- the scheme and the men

int32_t AiTeam_GetDefensiveScheme(const AI_TEAM* team) {
    const AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    return record ? record->scheme : 0;
}

float AiTeam_GetPossessionTime(const AI_TEAM* team) {
    const AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    return record ? record->possession_time : 0.0f;
}

void AiTeam_UpdateDefensiveScheme(AI_TEAM* team) {
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    if (record == nullptr) return;
    if (!GameType_GetRuleFlag(kLivePlaySchemeRule)) record->scheme_words[0] = record->scheme_words[1] = 0;
    AiTeam_UpdateDefensiveState(team);
    TeamAi_RunSchemeStep(team, record->scheme);
    LivePlayForEachPlayer(team, [](AI_PLAYER* player) { AI_RefreshDefenderMan(player); });
}

void AiTeam_UpdateDefensiveState(AI_TEAM* team) {
    AiTeam_ReviewScreenSwitches(team);
    TeamAi_UpdateDefensiveRecords(team);
}

void AiTeam_ReviewScreenSwitches(AI_TEAM* team) {
    AI_QBL_ACTOR* handler = AI_GetBallPossessorPlayer();
    LivePlayForEachPlayer(team, [handler](AI_PLAYER* defender) {
        AI_QBL_ACTOR* man = LivePlayAsPlayer(AI_GetMatchupOpponent(defender));
        if (man == nullptr || man == handler) return;
        AI_QBL_ACTOR* screener = TeamAi_GetScreenerOn(defender);
        if (screener == nullptr || screener == handler) return;
        AI_QBL_ACTOR* screener_defender = LivePlayAsPlayer(AI_GetPlayerMatchedAgainst(screener));
        if (!screener_defender || Bhv_IsUserDriven(defender) || Bhv_IsUserDriven(screener_defender)) return;
        AI_TakeMatchup(defender, screener);
        AI_TakeMatchup(screener_defender, man);
    });
}

AI_QBL_ACTOR* AI_GetDefenderMan(AI_QBL_ACTOR* defender) {
    if (defender == nullptr || defender->team == nullptr || defender->team != LivePlayFlow().defense) return nullptr;
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(defender->team);
    const int32_t index = AI_GetMatchupPositionIndex(defender);
    const bool user = Bhv_IsUserDriven(defender);
    AI_QBL_ACTOR* handler = AI_GetBallPossessorPlayer();
    AI_QBL_ACTOR* man = user ? nullptr : LivePlayAsPlayer(AI_GetAssignedMatchup(defender));
    if (man == nullptr) {
        man = LivePlayAsPlayer(AI_GetMatchupOpponent(defender));
        if (!user && Bhv_IsTopStopBall(defender)) man = handler;
    }
    const bool switched = record && index >= 0 && record->switched[index] != 0;
    if (user && handler && man != handler && AI_GetActorBall(handler) &&
        LivePlayUserSwitchesToHandler(defender, man, handler, switched))
        man = handler;
    if (record && index >= 0) record->switched[index] = man != nullptr && man == handler ? 1 : 0;
    return man;
}

void AI_RefreshDefenderMan(AI_QBL_ACTOR* defender) {
    BHV_ACTOR_DATA* stack = Bhv_GetStack(defender);
    if (stack == nullptr) return;
    stack->assigned_opponent = AI_GetDefenderMan(defender);
    // No scheme assigns a special man yet: the mark stays clear.
    stack->stack_flags &= ~kLivePlayManIsSpecial;
}

// ---- late reaction to a pass

int32_t AI_ShouldDelayDefenderOnPass(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* receiver, int32_t pass_kind) {
    if (defender == nullptr || receiver == nullptr) return 0;
    const float x = pass_kind == kLivePlayNoPassKind ? 0.0f : LivePlayRating(receiver, 12);
    if (x <= 0.0f) return 0;
    if (Actor_GetDistanceSquaredTo(defender, receiver->position) > kLivePlayLateReachSquared) return 0;
    if (AI_GetDetourMeasure(defender, receiver) > kLivePlayDetourLimit) return 0;
    const float chance = Math_LookupPiecewiseLinear(x - LivePlayRating(defender, 25), kLateReactionChance, 3);
    return LivePlayRandom() < chance ? 1 : 0;
}

void AI_DelayDefenderOnPass(AI_QBL_ACTOR* receiver, int32_t pass_kind) {
    AI_QBL_ACTOR* defender = receiver ? LivePlayAsPlayer(AI_GetPlayerMatchedAgainst(receiver)) : nullptr;
    if (defender == nullptr || !AI_ShouldDelayDefenderOnPass(defender, receiver, pass_kind)) return;
    const float longest = Math_LookupPiecewiseLinear(LivePlayRating(defender, 25), kLateReactionDelay, 3);
    const float delay = 1.0f / 60.0f + LivePlayRandom() * (longest - 1.0f / 60.0f);
    const int32_t heading = defender->controller ? static_cast<int32_t>(defender->controller->input.stickDirection)
                                                 : BHV_DEFENSE_KEEP_DIRECTION;
    Bhv_PushActorBehaviour(defender, AI_New<BHV_DEFENSEDELAY>(delay, 3.4028235e38f, heading));
}

void AiTeam_AssignMenOnPossession(AI_TEAM* team) {
    for (int32_t side = 0; side < 2; ++side) {
        LivePlayForEachPlayer(AI_GetTeam(side), [team](AI_PLAYER* player) {
            BHV_ACTOR_DATA* stack = Bhv_GetStack(player);
            if (stack == nullptr) return;
            stack->stack_flags &= ~kLivePlayPossessionClear;
            if (player->team != team) return;
            stack->stack_flags |= kLivePlayOnOffense;
            const float raw = LivePlayRating(player, 65) * 100.0f;
            if (LivePlayRandom() < Math_LookupPiecewiseLinear(raw, kPushesBallChance, 5))
                stack->stack_flags |= kLivePlayPushesBall;
        });
    }
    for (int32_t side = 0; side < 2; ++side)
        LivePlayForEachPlayer(AI_GetTeam(side), [](AI_PLAYER* player) { AI_RefreshDefenderMan(player); });
}

void AiTeam_RaiseViolationEvents(AI_TEAM* team) {
    AiTeam_RaiseTeamEvent(team, 14);
    AiTeam_RaiseTeamEvent(team ? EvtGame_GetOtherTeam(team) : nullptr, 13);
}
