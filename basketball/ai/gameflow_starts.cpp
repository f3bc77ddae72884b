#include "basketball/ai/gameflow_starts.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/courtspots.h"
#include "basketball/ai/evt_game_violations.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/game_start_services.h"
#include "basketball/ai/gameflow_possession.h"
#include "basketball/ai/gameflow_possession_services.h"
#include "basketball/ai/gameflow_restart.h"
#include "basketball/ai/mvs_move_gate.h"
#include "basketball/ai/gameflow_starts_services.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/official_calls.h"
#include "basketball/ai/stats_module.h"
#include "basketball/ai/team_play_services.h"
#include "basketball/ai/teamai_states.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gameflow_stoppages.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_clock.h"
#include "common/camera/gamecamerasettings.h"
#include "common/conversation/gamestate.h"
#include "common/director/director_events.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr int32_t kStartsRuleSetupMode = 18;
constexpr int32_t kStartsRuleTargetScore = 23;
constexpr int32_t kStartsRuleWinningMargin = 24;
constexpr int32_t kStartsRuleOwnTeamRestart = 27;
constexpr int32_t kStartsRuleFirstPossession = 71;
constexpr int32_t kStartsRuleMadeBasketClock = 74;
constexpr int32_t kStartsFlagCheckBall = 5;
constexpr int32_t kStartsFlagNoRestrictedPlayer = 10;
constexpr int32_t kStartsFlagShooterRestarts = 16;
constexpr int32_t kStartsValueFiveSeconds = 4;
constexpr int32_t kStartsValueArcRule = 21;
constexpr int32_t kStartsDirectorVariable = 247;
constexpr float kStartsInboundSeconds = 6.0f;
constexpr float kStartsRestartSideStep = 105.0f;
constexpr float kStartsMadeBasketIdleLimit = 45.0f;
constexpr float kStartsClockStopFloor = 0.105f;
constexpr float kStartsLooseBallHeight = 11.92548f;
constexpr float kStartsLooseBallFirst = 304.8f;
constexpr float kStartsLooseBallStep = 152.4f;
constexpr int32_t kStartsBallStateSetAside = 7;
// The controller and collision flags a live start clears and sets.
constexpr uint32_t kStartsControllerClearBits = 0x202u;

GAME_FLOW_STATE& StartsFlow() { return *GameFlow_GetState(); }

AI_TEAM* StartsOtherTeam(const AI_TEAM* team) {
    if (team == AI_GetTeam(0)) return AI_GetTeam(1);
    return team == AI_GetTeam(1) ? AI_GetTeam(0) : nullptr;
}

bool StartsRandomBit() { return (KZRandom_Next(KZRandom_GetGlobal()) & 1u) != 0; }

// Score-target modes: half-court, street and the 21 games.
bool StartsIsScoreTargetMode() {
    const int32_t mode = GameRules_GetValue(kStartsRuleSetupMode);
    return mode == 5 || mode == 6 || mode == 12;
}

void StartsSetClock(AI_CLOCK* clock, double seconds, bool run) {
    clock->time = seconds;
    if (run) AiClock_Resume(clock);
    else AiClock_Pause(clock);
}

// The team that is to get the ball is stored as the defense so that the
// change of possession hands it the ball and runs its fan-out.
void StartsGiveBallTo(AI_TEAM* team) {
    GAME_FLOW_STATE& flow = StartsFlow();
    flow.defense = team;
    flow.offense = StartsOtherTeam(team);
    GameFlow_ChangePossession();
}

// The first-possession rule; answers false when the rule handed out free
// throws (or named nothing) and the caller has nothing more to do.
bool StartsApplyFirstPossessionRule(bool set_court_end) {
    OnlineRules_OnGameEvent(4);
    GameFlow_CancelStoppage();
    AI_TEAM* home = AI_GetTeam(0);
    AI_TEAM* away = AI_GetTeam(1);
    switch (GameRules_GetValue(kStartsRuleFirstPossession)) {
    case 0: StartsGiveBallTo(home); return true;
    case 1: StartsGiveBallTo(away); return true;
    case 3: StartsGiveBallTo(StartsRandomBit() ? away : home); return true;
    case 2: {
        AI_TEAM* shooters = StartsRandomBit() ? home : away;
        GameFlow_AwardTeamFreeThrows(shooters, 0);
        if (set_court_end) CameraGame_SetCourtEnd(shooters == home ? 1 : -1);
        return false;
    }
    default: return false;
    }
}

void StartsRestartAtOwnCheckSpot(AI_TEAM* team, AI_QBL_ACTOR* player) {
    GAME_FLOW_STATE& flow = StartsFlow();
    flow.restart_team = team;
    if (team) GameFlow_SetRestartSpot(team, GameFlow_GetCheckSpot(team));
    flow.restart.actor = player;
}

int32_t StartsCountPlayers(const AI_TEAM* team) {
    int32_t count = 0;
    for (AI_PLAYER* player = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; player;
         player = player->next_teammate)
        ++count;
    return count;
}

bool StartsIsComputerControlled(const AI_QBL_ACTOR* actor) {
    return !actor || !actor->controller || actor->controller->slot < 0;
}

void StartsSetAllStackFlags() {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->behaviour_data) Bhv_SetStackFlagOne(actor->behaviour_data, 1);
}

// Whether the made basket stops the clock under the rule (0: the last
// minute of periods 1-3 and the last two of period 4 on; 1: only the
// latter; anything else never).
bool StartsMadeBasketStopsClock(int32_t rule, int32_t period, double seconds_left) {
    const bool late_game = period >= 4 && seconds_left < 120.0;
    if (rule == 0) return late_game || (period <= 3 && seconds_left < 60.0);
    if (rule == 1) return late_game;
    return false;
}

// Step 4 of the made-basket routine, by the made-basket state word.
void StartsAdvanceMadeBasket(GAME_FLOW_STATE& flow) {
    switch (flow.made_basket_state) {
    case MADE_BASKET_IDLE:
        flow.made_basket_timer = 0.0f;
        flow.made_basket_state = MADE_BASKET_CELEBRATE;
        StartsSetClock(&flow.inbound_clock, kStartsInboundSeconds, false);
        flow.made_basket_waiting = 0;
        return;
    case MADE_BASKET_CELEBRATE: {
        GAMETYPE_BASE* type = GameType_GetCurrent();
        const bool idled = type && type->GetStateTime() > kStartsMadeBasketIdleLimit;
        if ((!flow.made_basket_waiting && Input_AnyUserPressedSkip(nullptr, true)) || idled)
            GameFlow_OnMadeBasketCall();
        StartsSetClock(&flow.inbound_clock, kStartsInboundSeconds, false);
        return;
    }
    case MADE_BASKET_HOLD: StartsSetClock(&flow.inbound_clock, kStartsInboundSeconds, false); return;
    case MADE_BASKET_AWAIT_INBOUND:
        if (AI_IsInboundUnderWay()) {
            StartsSetClock(&flow.inbound_clock, kStartsInboundSeconds, false);
        } else if (!AiClock_IsRunning(&flow.inbound_clock) && flow.inbound_clock.time > 0.0) {
            if (CameraGame_IsReadyForInbound()) GameFlow_StartInbound();
        } else if (flow.inbound_clock.time <= 0.0) {
            AI_QBL_ACTOR* handler = AI_GetGameBallHoldingPlayer();
            if (!GameType_GetRuleFlag(kStartsFlagCheckBall) && !AI_IsHalfCourtBallInFrontcourt() &&
                GameType_GetRuleValue(kStartsValueFiveSeconds)) {
                if (handler) {
                    if (!Camera_IsCinematicActive()) Camera_ResetActiveView();
                    EVT_FiveSecondViolation(handler);
                }
            } else if (AI_QBL_ACTOR* inbounder = AI_GetInbounder(); inbounder && handler && inbounder->controller) {
                inbounder->controller->flags |= 2u;
                inbounder->controller->command = 0;
                inbounder->controller->actionBits = 0;
            }
        }
        return;
    default: return;
    }
}

}  // namespace

void GameFlow_StartGameFromRule(bool check, int32_t direction) {
    if (!StartsApplyFirstPossessionRule(false)) return;
    GAME_FLOW_STATE& flow = StartsFlow();
    for (int32_t side = 0; side < 2; ++side)
        if (AI_TEAM* team = AI_GetTeam(side); team && team->game_record) team->game_record->attack_direction = direction;
    StartsRestartAtOwnCheckSpot(flow.offense, nullptr);
    if (check) GameFlow_SetUpCheckBall(nullptr);
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
    flow.alternating_team = flow.defense;
}

void GameFlow_StartFirstPossession(bool place, bool check) {
    if (!StartsApplyFirstPossessionRule(true)) return;
    GameFlow_StartPossession(place, check);
    StartsFlow().alternating_team = StartsFlow().defense;
    GameFlow_SetPlacedStart(place ? 1 : 0);
}

void GameFlow_StartAwayPossessionLive() {
    OnlineRules_OnGameEvent(4);
    StartsGiveBallTo(AI_GetTeam(1));
    StartsFlow().alternating_team = AI_GetTeam(0);
    GameFlow_CancelStoppage();
    GameType_SetGameState(GAME_STATE_LIVE);
}

void GameFlow_StartHalfCourtGame() {
    if (GameType_GetRuleFlag(kStartsFlagCheckBall)) GameFlow_StartGameFromRule(true, -1);
    else GameFlow_StartFirstPossession(true, false);
}

void GameFlow_StartHalfCourtGameWithDirector() {
    Director_SetVariable(kStartsDirectorVariable, 0);
    GameFlow_StartHalfCourtGame();
}

void Scrimmage_Start() {
    const bool situation = GameMode_IsSituationMode();
    if (situation) Situation_NotifyStart(0);
    GameFlow_CancelStoppage();
    StartsSetAllStackFlags();
    const int32_t rule = GameRules_GetValue(kStartsRuleFirstPossession);
    const bool home_ball = rule == 0 || (rule == 3 && StartsRandomBit());
    StartsGiveBallTo(AI_GetTeam(home_ball ? 0 : 1));
    GAME_FLOW_STATE& flow = StartsFlow();
    if (situation) {
        GameFlow_SetUpTeamsOnCourt();
    } else {
        // A short-handed scrimmage has too few players for an inbound set.
        if (StartsCountPlayers(AI_GetTeam(0)) < 4 || StartsCountPlayers(AI_GetTeam(1)) < 4) {
            StartsRestartAtOwnCheckSpot(flow.offense, nullptr);
            GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
        } else {
            GameFlow_StartPossession(false, false);
        }
        GameFlow_SetPlacedStart(1);
    }
    flow.alternating_team = flow.defense;
    Scrimmage_NotifyStart();
    Ball_ClearStoppage();
    if (situation) Situation_NotifyStart(1);
}

void GameFlow_RestartAfterPlay(AI_QBL_ACTOR* player, bool change) {
    if (!player) return;
    GAME_FLOW_STATE& flow = StartsFlow();
    GameFlow_CancelStoppage();
    GameFlow_GetFreeThrowSetup()->attempts = 0;
    AI_TEAM* team = player->team;
    if (!change) {
        StartsRestartAtOwnCheckSpot(team, player);
    } else if (GameRules_GetValue(kStartsRuleOwnTeamRestart) == 0) {
        flow.offense = StartsOtherTeam(team);
        flow.defense = team;
        TeamAi_OnPossessionChange(flow.offense, flow.defense);
        GameClock_ResetShotClock();
        if (GameType_GetRuleFlag(kStartsFlagCheckBall)) {
            AI_PLAYER* first = flow.offense ? flow.offense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr;
            GameFlow_RestartAtCheckSpot(flow.offense, first);
        } else {
            GameFlow_StartPossession(false, false);
            TeamAi_ResetState(flow.defense);
        }
    } else {
        GameFlow_RestartAtCheckSpot(team, player);
    }
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
}

void GameFlow_OnRestartTimer() {
    GAME_FLOW_STATE& flow = StartsFlow();
    FREE_THROW_SETUP* free_throws = GameFlow_GetFreeThrowSetup();
    GameFlow_CancelStoppage();
    if (GameType_GetRuleFlag(kStartsFlagShooterRestarts)) {
        AI_QBL_ACTOR* shooter = free_throws->shooter;
        if (!shooter) return;
        free_throws->attempts = 0;
        if (shooter->team) StartsRestartAtOwnCheckSpot(shooter->team, shooter);
        GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
        return;
    }
    if (GameMode_IsFreePractice()) {
        GameType_SetGameState(GAME_STATE_LIVE);
        return;
    }
    if (StartsIsScoreTargetMode()) {
        flow.stoppage = 1;
        flow.stoppage_timer = 0.0f;
        const bool keep_with_offense = GameType_GetRuleFlag(kStartsFlagCheckBall) && GameSettings_GetRestartSetting();
        AI_TEAM* team = free_throws->attempts == 1 && !keep_with_offense ? flow.defense : flow.offense;
        const COURT_GEOMETRY* court = CourtGeometry_Get();
        const AI_BALL* ball = AI_GetGameBall();
        const float ball_x = ball ? ball->body.position.x : 0.0f;
        const float ball_z = ball ? ball->body.position.z : 0.0f;
        const float x = ball_x > 0.0f ? court->HalfWidth + kStartsRestartSideStep : -(court->HalfWidth + kStartsRestartSideStep);
        const float z = std::clamp(ball_z, -court->FreeThrowLineZ, court->FreeThrowLineZ);
        GameFlow_SetRestartSpot(team, KZVECTOR4{x, 0.0f, z, 0.0f});
        GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
        return;
    }
    GameType_SetGameState(GAME_STATE_FREE_THROWS);
    if (free_throws->shooter && free_throws->shooter->team != flow.offense) GameFlow_ChangePossession();
    const int32_t v = free_throws->attempts;
    const bool more_follow = free_throws->kind != FREE_THROW_KIND_SHOOTER_ONLY && v > 0 &&
                             (free_throws->count == 1 || v < free_throws->count);
    flow.stoppage = more_follow ? 1 : 0;
    flow.stoppage_timer = 0.0f;
    if (!AI_HasQueuedActors()) AI_SetAllActorsPhase(1);
    Ball_OnRestartTimer();
    GameFlowSubscribers_OnRestart();
}

bool GameFlow_IsRestartTimerPending() {
    const GAME_FLOW_STATE& flow = StartsFlow();
    return flow.stoppage_condition && flow.stoppage_action == &GameFlow_OnRestartTimer;
}

void GameFlow_StartLivePlay(AI_QBL_ACTOR* player, AI_QBL_ACTOR* other) {
    GAME_FLOW_STATE& flow = StartsFlow();
    StartsSetClock(&flow.inbound_clock, kStartsInboundSeconds, false);
    GameFlow_ResetLaneClocks();
    const bool spot_in_backhalf =
        flow.offense && flow.restart_spot.z * static_cast<float>(AiTeam_GetAttackDirection(flow.offense)) < 0.0f;
    const bool late_game = flow.current_period >= 4 && flow.period_clock.time < 120.0;
    flow.backcourt = (!flow.frontcourt_restart || spot_in_backhalf || late_game) ? 1 : 0;
    if (player && other && player->AsPlayer() && other->AsPlayer() && player->team != other->team &&
        !GameType_GetRuleFlag(kStartsFlagNoRestrictedPlayer) && GameType_GetPlayersPerSide() > 1 &&
        GameRules_GetValue(kStartsRuleSetupMode) == 12)
        flow.restricted_player = other;
    if (player && StartsIsComputerControlled(player)) {
        // Without the other player nobody is known to have shot for a user.
        int32_t user = -1;
        if (other && !StartsIsComputerControlled(other)) user = 1;
        Stats_SetShooterUser(user);
    }
    GameType_SetGameState(GAME_STATE_LIVE);
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->controller) actor->controller->flags &= ~kStartsControllerClearBits;
    StartsSetAllStackFlags();
    AiTeam_StartLivePlay(flow.offense, player, other);
    const int32_t made_basket = flow.made_basket_state;
    flow.made_basket_state = MADE_BASKET_IDLE;
    if (made_basket != MADE_BASKET_IDLE) flow.made_basket_timer = 0.0f;
}

void GameFlow_ResetActorsAfterRestart() {
    GAME_FLOW_STATE& flow = StartsFlow();
    if (!flow.restart_team || flow.restart_team == flow.offense) return;
    GameFlow_ChangePossession();
    AiTeam_SetRestartHandOver(flow.restart_team, 1);
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        AI_RefreshActorControl(actor);
}

void GameFlow_OnWorldStart() {
    GAME_FLOW_STATE& flow = StartsFlow();
    GameFlow_ResetLaneClocks();
    OfficialCall_ClearRing();
    if (GameRules_GetValue(kStartsRuleSetupMode) == 4) {
        StartsSetClock(&flow.period_clock, flow.period_length, false);
        return;
    }
    GameFlow_PlaceOfficials(1);
}

void GameFlow_OnWorldEnd() {
    TendencyRec_OnWorldEnd();
    GameEvents_ResetDetectors();
}

void GameFlow_CheckGameEnd() {
    GAME_FLOW_STATE& flow = StartsFlow();
    const int margin = GameStats_GetScoreMargin(0);
    const bool score_target = StartsIsScoreTargetMode();
    if (flow.game_over && (score_target || margin != 0)) return;
    if (flow.period_ended) return;
    if (flow.current_period >= 1 && flow.current_period <= 3) {
        flow.game_over = 0;
        return;
    }
    if (Situation_IsRunning() && Situation_HasRuleFlag2(4)) return;
    AI_TEAM* winner = nullptr;
    if (score_target) {
        if (!Situation_IsEndReached()) {
            if (!Situation_IsUnrestrictedMode() || Situation_HasRuleFlag(0x10000)) {
                const int home = GameStats_GetHomeScore();
                const int away = GameStats_GetAwayScore();
                if (std::max(home, away) < GameRules_GetValue(kStartsRuleTargetScore) ||
                    std::abs(margin) < GameRules_GetValue(kStartsRuleWinningMargin) ||
                    Situation_HasRuleFlag2(0x10000000)) {
                    flow.game_over = 0;
                    return;
                }
                winner = AI_GetTeam(home > away ? 0 : 1);
            } else {
                const int32_t phase = Ball_GetPrePlayPhase();
                if (flow.period_clock.time > 0.0 || phase == 3 || phase == 4 || phase == 9) return;
                winner = AI_GetTeam(1);
            }
        }
    } else {
        if (flow.period_clock.time > 0.0 || std::abs(margin) < 1 || !GameFlow_CanEndPeriod()) {
            flow.game_over = 0;
            return;
        }
        winner = AI_GetTeam(margin > 0 ? 0 : 1);
    }
    if (winner) {
        flow.winning_team = winner;
        Game_SetWinner(winner == AI_GetTeam(0) ? Game_GetHomeTeam() : Game_GetAwayTeam(), nullptr);
    }
    if (!flow.game_over) {
        flow.period_clock.time = 0.0;
        flow.game_over = 1;
        Ball_OnGameOver();
    }
}

void GameType_OnMadeBasket() {
    GAME_FLOW_STATE& flow = StartsFlow();
    flow.made_basket_timer += AI_GetWorldClockLastStep();
    if (flow.keep_clear && AiClock_IsRunning(&flow.period_clock) &&
        StartsMadeBasketStopsClock(GameRules_GetValue(kStartsRuleMadeBasketClock), flow.current_period,
                                   flow.period_clock.time) &&
        !(Situation_IsRunning() && Situation_IsClockHeld())) {
        AiClock_Pause(&flow.period_clock);
        flow.period_clock.time = std::max(flow.period_clock.time, static_cast<double>(kStartsClockStopFloor));
    }
    flow.timeout_length = 0.0f;
    flow.made_basket = 1;
    if (AI_IsMadeBasketHookActive()) AI_OnMadeBasket();
    if (GameType_GetRuleFlag(kStartsFlagCheckBall)) flow.clear_the_ball_player = nullptr;
    GameFlow_ResetLaneClocks();
    AiClock_Pause(&flow.shot_clock);
    AiClock_Pause(&flow.backcourt_clock);
    StartsAdvanceMadeBasket(flow);
}

void GameFlow_DistributeBalls() {
    GAME_FLOW_STATE& flow = StartsFlow();
    const int32_t count = AI_GetBallCount();
    for (int32_t index = 0; index < count; ++index) {
        AI_BALL* ball = AI_GetBall(index);
        if (ball && ball->holder && StartsIsComputerControlled(ball->holder->AsQblActor()))
            ball->SetState(kStartsBallStateSetAside);
    }
    AI_QBL_ACTOR* receiver = AI_GetFirstActorInList(0);
    AI_TEAM* first_team = nullptr;
    for (int32_t index = 0; index < count; ++index) {
        AI_BALL* ball = AI_GetBall(index);
        if (!ball || ball->holder) continue;
        while (receiver && (!receiver->AsPlayer() || receiver->kind != AI_KIND_COURT_PLAYER ||
                            StartsIsComputerControlled(receiver) || AI_GetActorBall(receiver)))
            receiver = AI_NextInList(receiver);
        if (!receiver) break;
        ball->AttachToPlayer(receiver);
        if (!first_team) first_team = receiver->team;
        receiver = AI_NextInList(receiver);
    }
    if (first_team) {
        flow.defense = first_team;
        flow.offense = StartsOtherTeam(first_team);
        GameFlow_ChangePossession();
    }
    const float direction = static_cast<float>(AiTeam_GetAttackDirection(flow.offense));
    const float side_line = CourtGeometry_Get()->HalfWidth;
    int32_t left_over = 0;
    for (int32_t index = 0; index < count; ++index) {
        AI_BALL* ball = AI_GetBall(index);
        if (!ball || ball->holder) continue;
        const float along = kStartsLooseBallFirst + kStartsLooseBallStep * static_cast<float>(left_over++);
        ball->body.position = KZVECTOR4{side_line, kStartsLooseBallHeight, direction * along, 1.0f};
    }
}

bool AI_IsBeyondArcUnderRule21(const AI_QBL_ACTOR* player) {
    return player && GameType_GetRuleValue(kStartsValueArcRule) != 0 && Court_IsActorBeyondArc(player);
}
