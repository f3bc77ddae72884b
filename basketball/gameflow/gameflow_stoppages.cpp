#include "basketball/gameflow/gameflow_stoppages.h"

#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/gameflow/gameflow_events.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"
#include "common/director/director_events.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr float kStoppageWhistleDelay = 0.7f;
constexpr float kStoppageSkipAfter = 2.5f;
constexpr float kStoppageTrainingResumeCap = 2.0f;
constexpr int32_t kStoppageDescriptionFlagLongStops = 8;
constexpr int32_t kStoppageDirectorSkipVariable = 9;
constexpr int32_t kStoppageDirectorResumeVariable = 10;
constexpr int32_t kStoppageDirectorRestartEvent = 182;
constexpr uint32_t kStoppageBallCountsFlag = 1u << 5;
constexpr int32_t kStoppageFreeThrowKind = 8;
constexpr int32_t kStoppageFreeThrowAttribute = 11;
constexpr int32_t kStoppageSetupPractice = 4;

GAME_FLOW_STATE& StoppageState() { return *GameFlow_GetState(); }

float StoppageNow() { return GameFlow_GetWorldNow(); }

bool StoppageIsShotInAir() {
    const AI_BALL* ball = AI_GetGameBall();
    return ball && ball->state == AIBALL_STATE_SHOT;
}

bool StoppageDescriptionAllowsLongStops() {
    const GAMETYPE_BASE* current = GameType_GetCurrent();
    return current && GameType_TestFlag(&current->description, kStoppageDescriptionFlagLongStops);
}

// A skip press (consumed) counts once the stoppage has lasted 2.5 s.
bool StoppageSkipTaken() {
    return AI_IsSkipPressed(true) && StoppageNow() >= StoppageState().stoppage_start + kStoppageSkipAfter;
}

int32_t StoppageMotionType(AI_QBL_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state ? state->GetStateType() : -1;
}

bool StoppageActorHoldsPlay(AI_QBL_ACTOR* actor) {
    switch (StoppageMotionType(actor)) {
        case 15: case 42: case 43: case 44: case 53: case 54:
            return true;
        default:
            return Mvs_IsInShotState(actor);
    }
}

AI_TEAM* StoppageTeamOf(AI_QBL_ACTOR* actor) { return actor ? actor->team : nullptr; }

}  // namespace

// ---- Stoppage core ---------------------------------------------------------

float GameFlow_GetWorldNow() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? static_cast<float>(clock->time) : 0.0f;
}

void GameFlow_BeginStoppage(GAMEFLOW_STOPPAGE_CONDITION condition, GAMEFLOW_STOPPAGE_ACTION action,
                            const STOPPAGE_RECORD* record) {
    GAME_FLOW_STATE& state = StoppageState();
    const float now = StoppageNow();
    if (!state.stoppage_condition) {
        state.stoppage_condition = condition;
        state.stoppage_action = action;
        if (record) {
            state.stoppage_record = *record;
        } else {
            state.stoppage_record.first_actor = nullptr;
            state.stoppage_record.second_actor = nullptr;
            state.stoppage_record.earliest_resume = 0.0f;
            state.stoppage_record.whistle_pending = 0;
        }
        state.stoppage_record.spare = 0;
        // Drills and quick game types never make the players wait long.
        if (Situation_IsRunning() || !StoppageDescriptionAllowsLongStops()) {
            const float cap = now + kStoppageTrainingResumeCap;
            if (state.stoppage_record.earliest_resume > cap) state.stoppage_record.earliest_resume = cap;
        }
    }
    state.stoppage_start = now;
    if (GameType_GetGameState() != 11 && GameMode_GetSetupMode() != kStoppageSetupPractice) {
        Bhv_StopPlay(state.stoppage_record.whistle_pending == 0);
    }
    Director_SetVariable(kStoppageDirectorResumeVariable, 0);
}

void GameFlow_CancelStoppage() {
    StoppageState().stoppage_condition = nullptr;
    StoppageState().stoppage_record.continuation = 0;
}

void GameFlow_UpdateStoppage() {
    GAME_FLOW_STATE& state = StoppageState();
    STOPPAGE_RECORD& record = state.stoppage_record;
    if (record.whistle_pending && StoppageNow() >= state.stoppage_start + kStoppageWhistleDelay &&
        !StoppageIsShotInAir()) {
        record.whistle_pending = 0;
        if (!Situation_IsRunning()) Bhv_StartWhistleReaction(16);
    }
    if (state.stoppage_condition && state.stoppage_condition() && state.stoppage_action) state.stoppage_action();
}

bool GameFlow_IsStoppagePending() { return StoppageState().stoppage_condition != nullptr; }

bool GameFlow_IsHeldBallPending() {
    return StoppageState().stoppage_condition && StoppageState().stoppage_action == &GameFlow_StartHeldBallJump;
}

void GameFlow_StartDelayedRestart() {
    GameFlow_CancelStoppage();
    STOPPAGE_RECORD record{};
    record.earliest_resume = StoppageNow() + 1.0f;
    GameFlow_BeginStoppage(&GameFlow_CanRestartAfterDelay, &GameFlow_RestartToState14WithPhase, &record);
    GameType_SetGameState(GAME_STATE_DEAD_BALL);
}

void GameType_SetState14() { GameType_SetGameState(GAME_STATE_FREE_THROWS); }

AI_QBL_ACTOR* AI_GetSpecialActor() { return StoppageState().stoppage_record.first_actor; }
AI_QBL_ACTOR* AI_GetSpecialActor2() { return StoppageState().stoppage_record.second_actor; }

// ---- Conditions and actions ------------------------------------------------

bool GameFlow_IsPlaySettled() {
    const int32_t game_state = GameType_GetGameState();
    if (game_state == 16 || game_state == 17) return false;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        if (StoppageActorHoldsPlay(actor)) return false;
    }
    return true;
}

bool GameFlow_CanResumeAfterWhistle() {
    if (!GameFlow_IsPlaySettled()) return false;
    if (StoppageSkipTaken()) return !StoppageIsShotInAir();
    return StoppageNow() >= StoppageState().stoppage_record.earliest_resume && !StoppageIsShotInAir();
}

bool GameFlow_IsStoppageOver() {
    if (!GameFlow_IsPlaySettled()) return false;
    const bool skipped = StoppageSkipTaken();
    if (!(StoppageNow() > StoppageState().stoppage_record.earliest_resume || skipped)) return false;
    return !Bhv_IsStoppageReactionActive() || skipped;
}

bool GameFlow_CanResumePresentation() {
    return !Presentation_IsHeld() && GameFlow_IsPlaySettled() && !PresentationFlow_IsBusy();
}

bool GameFlow_CanResumeAfterCall() {
    if (!GameFlow_IsPlaySettled() || StoppageIsShotInAir() || ScoreOverlay_IsSlotBusy(6)) return false;
    if (Director_GetVariable(kStoppageDirectorSkipVariable)) {
        Director_SetVariable(kStoppageDirectorSkipVariable, 0);
    } else {
        const bool pressed = AI_IsSkipPressed(false);
        const bool director_resume = Director_GetVariable(kStoppageDirectorResumeVariable) != 0;
        const bool over = GameFlow_IsStoppageOver();
        const bool ambient_free = !Ambient_IsHoldTokenActive() && !Ambient_IsWithinThreeSeconds();
        if (!director_resume && !(over && (pressed || ambient_free))) return false;
        const bool timeout_asked = TeamAi_IsTimeoutRequested(AI_GetTeam(0)) || TeamAi_IsTimeoutRequested(AI_GetTeam(1));
        if (!timeout_asked && (pressed || director_resume)) {
            AI_SetAllActorsPhase(1);
            Referee_Signal(4);
            Announcer_TellRestart();
        }
    }
    Director_SetVariable(kStoppageDirectorResumeVariable, 0);
    return true;
}

bool GameFlow_CanRestartAfterDelay() {
    return !GameFlow_IsAnyActorShooting() && StoppageNow() >= StoppageState().stoppage_record.earliest_resume;
}

bool GameFlow_CanStartHeldBall() {
    if (Bhv_IsStoppageReactionActive()) return false;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        const int32_t type = StoppageMotionType(actor);
        if (type == 46 || type == 19 || type == 20) return false;
    }
    return true;
}

void GameFlow_StartHeldBallJump() {
    GAME_FLOW_STATE& state = StoppageState();
    if (AI_BALL* ball = AI_GetGameBall()) {
        if (ball->holder) ball->ChangeStateType(AIBALL_STATE_THROUGH_NET);
        const KZVECTOR4 spot = state.jump_spot;
        ball->body.position = {spot.x, spot.y, spot.z, 1.0f};
        ball->body.linear_velocity = {0, 0, 0, 0};
    }
    GameFlow_CancelStoppage();
    Announcer_TellRestart();
    GameType_SetGameState(GAME_STATE_JUMP_BALL);
}

void GameFlow_RestartToState14() {
    GameFlow_CancelStoppage();
    GameType_SetGameState(GAME_STATE_FREE_THROWS);
    Ball_RunRestart(0);
}

void GameFlow_RestartToState14WithPhase() {
    AI_SetAllActorsPhase(1);
    GameFlow_RestartToState14();
    Announcer_TellRestart();
}

// ---- Jump balls and set pieces ---------------------------------------------

void GameFlow_SetJumpBall(const KZVECTOR4& spot, AI_QBL_ACTOR* jumper_a, AI_QBL_ACTOR* jumper_b, int32_t kind) {
    GAME_FLOW_STATE& state = StoppageState();
    state.jumpers[0] = jumper_a;
    state.jumpers[1] = jumper_b;
    state.jump_spot = spot;
    state.jump_kind = kind;
    Bhv_ResetJumpCounter();
    Mvs_StartJumpBallStates();
}

void GameFlow_SetupOpeningTip() {
    GameType_SetGameState(GAME_STATE_JUMP_BALL);
    AiTrace_Record("Camera_ResetRotations");
    AI_QBL_ACTOR* home = AiTeam_GetPlayerAtSlot(AI_GetTeam(0), 5);
    AI_QBL_ACTOR* away = AiTeam_GetPlayerAtSlot(AI_GetTeam(1), 5);
    GameFlow_SetJumpBall({0, 0, 0, 1.0f}, home, away, 1);
    if (AI_BALL* ball = AI_GetGameBall()) {
        if (ball->holder) ball->ChangeStateType(AIBALL_STATE_THROUGH_NET);
        if (AI_OFFICIAL* official = AI_GetFirstActorOfGroup(0)) ball->holder = official;
    }
}

void GameFlow_CallHeldBall(const KZVECTOR4* spot, AI_QBL_ACTOR* jumper_a, AI_QBL_ACTOR* jumper_b) {
    GAME_FLOW_STATE& state = StoppageState();
    KZVECTOR4 chosen{0, 0, 0, 0};
    if (spot) {
        chosen = *spot;
    } else {
        const float depth = CourtGeometry_Get()->FreeThrowLineZ;
        const KZVECTOR4 circles[3] = {{0, 0, depth, 1.0f}, {0, 0, -depth, 1.0f}, {0, 0, 0, 0.0f}};
        AI_QBL_ACTOR* measured = StoppageTeamOf(jumper_a) == state.offense ? jumper_a : jumper_b;
        float best = 0.0f;
        for (int32_t i = 0; i < 3; ++i) {
            const float distance = measured ? Actor_GetDistanceTo(measured, circles[i]) : 0.0f;
            if (i == 0 || distance < best) {
                best = distance;
                chosen = circles[i];
            }
        }
    }
    AiTrace_Record("AiHooks_NoteHeldBallTime", StoppageNow());
    GameFlow_BeginStoppage(&GameFlow_CanStartHeldBall, &GameFlow_StartHeldBallJump, nullptr);
    GameType_SetGameState(GAME_STATE_DEAD_BALL);
    GameFlow_SetJumpBall(chosen, jumper_a, jumper_b, 0);
    const float floor = state.shot_clock_floor_after_jump_ball;
    if (state.shot_clock.time < floor) {
        AiTrace_Record("History_RecordShotClockReset", std::floor(floor));
        state.shot_clock.time = floor;
        AiHooks_OnShotClockReset();
        state.shot_clock_shown = static_cast<int32_t>(std::ceil(floor));
    }
    if (state.period_clock.flags & AICLOCK_FLAG_IN_USE) AiClock_Pause(&state.period_clock);
    if (state.shot_clock.flags & AICLOCK_FLAG_IN_USE) AiClock_Pause(&state.shot_clock);
}

void GameFlow_PlaceOfficials(int32_t warp) {
    struct OFFICIAL_SPOT {
        float x_from_sideline;  // signed: negative the near sideline
        float z;
        uint32_t facing;
    };
    const float offset = CourtGeometry_Get()->HalfWidth + 60.96f;
    const OFFICIAL_SPOT spots[3] = {{-offset, 60.96f, 0x4000}, {offset, 121.92f, 0xC000}, {offset, 0.0f, 0xC000}};
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorOfGroup(0); actor; actor = AI_NextInGroup(actor)) {
        AI_OFFICIAL* official = actor->AsOfficial();
        if (!official || official->role < 1 || official->role > 3) continue;
        const OFFICIAL_SPOT& spot = spots[official->role - 1];
        if (warp) AI_WarpActorTo(official, spot.x_from_sideline, spot.z);
        Officials_StartStanding(official);
    }
}

void GameFlow_SetupFreeThrows(AI_QBL_ACTOR* shooter, AI_TEAM* team, int32_t count) {
    const bool chosen_here = shooter == nullptr;
    if (chosen_here && team) {
        float best = 0.0f;
        for (AI_PLAYER* player = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; player; player = player->next_teammate) {
            const float value = AI_GetPlayerAttribute(player, kStoppageFreeThrowAttribute);
            if (!shooter || value > best) {
                shooter = player;
                best = value;
            }
        }
    }
    GAME_FLOW_STATE& state = StoppageState();
    state.restart = {shooter, kStoppageFreeThrowKind, count, count, 0.0f};
    AiHooks_OnFreeThrowsSet(shooter, count);
    if (chosen_here) AiTrace_Record("Overlays_OfferFreeThrowPrompt");
}

void GameFlow_MarkShotCounts(const AI_ACTOR* shooter, AI_BALL* ball) {
    if (!ball) return;
    GAME_FLOW_STATE& state = StoppageState();
    bool counts = false;
    switch (GameType_GetGameState()) {
        case 10:
        case 16:
            if (Situation_IsRunning() && Situation_HasRuleFlag2(0x200000)) return;
            counts = state.period_clock.time > 0.0;
            break;
        case 13:
            return;
        case 14:
            counts = shooter && shooter == state.restart.actor;
            state.free_throw_flag = 1;
            break;
        case 18:
            counts = state.stoppage_record.continuation != 0;
            break;
        default:
            counts = false;
    }
    if (counts) {
        ball->flags |= kStoppageBallCountsFlag;
    } else {
        ball->flags &= ~kStoppageBallCountsFlag;
    }
}

bool GameFlow_IsAnyActorShooting() {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        if (Mvs_IsInShotState(actor) || AI_IsTimedFlagActive(actor)) return true;
    }
    return false;
}

// ---- Period-break, jump-ball and technical-foul restarts -------------------

void GameFlow_StartNextPeriodAction() {
    Behaviours_ApplyPendingRestart();
    GameFlow_CancelStoppage();
    GameFlow_StartPeriod();
    GameFlow_FireRestartEvent();
}

void GameFlow_SetupPeriodJumpBall() {
    GAME_FLOW_STATE& state = StoppageState();
    if (GameType_GetGameState() == GAME_STATE_JUMP_BALL) return;
    AiTrace_Record("GameFlow_ResetForPeriodJumpBall");
    AI_QBL_ACTOR* home = AiTeam_GetPlayerAtSlot(AI_GetTeam(0), 5);
    AI_QBL_ACTOR* away = AiTeam_GetPlayerAtSlot(AI_GetTeam(1), 5);
    GameFlow_SetJumpBall({0, 0, 0, 1.0f}, home, away, 1);
    if (!state.restart_event) {
        Behaviours_ArmPendingRestart(0, 1);
        Behaviours_ApplyPendingRestart();
        GameFlow_FireRestartEvent();
    }
    Director_QueueEvent(183);
    if (AI_BALL* ball = AI_GetGameBall()) {
        if (ball->holder) ball->ChangeStateType(AIBALL_STATE_THROUGH_NET);
        if (AI_OFFICIAL* official = AI_GetFirstActorOfGroup(0)) ball->holder = official;
    }
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        Bhv_PopBehaviour(actor);
        Bhv_GiveTipBehaviour(actor, actor == state.jumpers[0] || actor == state.jumpers[1]);
    }
    GameType_SetGameState(GAME_STATE_JUMP_BALL);
    Bhv_SetTipOffWord(1);
    Director_QueueEvent(206);
    Behaviours_ApplyPendingRestart();
    GameFlow_CancelStoppage();
    GameFlow_StartPeriod();
    GameFlow_FireRestartEvent();
}

void GameFlow_RestartAfterTechnicalFoul(AI_QBL_ACTOR* player, int32_t kind) {
    AI_TEAM* team = StoppageTeamOf(player);
    if (!team) return;
    if (team->game_record) {
        team->game_record->period_fouls += 1;
        team->game_record->counts[0] += 1;
    }
    GAME_FLOW_STATE& state = StoppageState();
    if (GameType_GetGameState() == GAME_STATE_FREE_THROWS && state.restart.kind != 0 && state.restart.count > 0) {
        state.saved_restart = state.restart;
    }
    if (kind != 0 && kind != 1) return;
    AI_TEAM* shooting_team = GameFlow_GetOpponent(team);
    AI_TEAM* restart_team = kind == 0 ? state.offense : shooting_team;
    if (Referee_GetCurrentSignal() != 35) Referee_Signal(34);
    KZVECTOR4 spot{};
    GameFlow_ComputeRestartSpot(&spot, 2, restart_team, 0);
    GameFlow_SetRestartSpot(restart_team, spot);
    GameFlow_SetupFreeThrows(nullptr, shooting_team, 1);
    STOPPAGE_RECORD record{};
    record.earliest_resume = StoppageNow() + 3.0f;
    record.whistle_pending = 1;
    GameFlow_BeginStoppage(&GameFlow_CanResumeAfterCall, &GameFlow_RestartAfterDeadBall, &record);
    GameType_SetGameState(GAME_STATE_DEAD_BALL);
}

// ---- Practice possession reset ---------------------------------------------

void GameFlow_ArmPossessionReset(float delay, int32_t force) {
    GAME_FLOW_STATE& state = StoppageState();
    if (!force && GameRules_GetValue(46) == 0 && GameRules_GetValue(47) == 0) return;
    if (state.reset_armed && state.reset_delay <= delay) return;
    state.reset_armed = 1;
    state.reset_delay = delay;
}

namespace {

bool PossessionResetStateAllows(int32_t game_state) {
    switch (game_state) {
        case 2: case 8: case 9: case 10: case 12: case 18:
            return true;
        default:
            return game_state >= 20;
    }
}

// The reset rules by kind; b is the ball state.
void PossessionResetByKind(int32_t kind, AI_TEAM* team, int32_t b) {
    AI_ACTOR* handler = AI_GetGameBallHandler();
    AI_QBL_ACTOR* handler_actor = handler ? handler->AsQblActor() : nullptr;
    AI_TEAM* handler_team = handler_actor ? handler_actor->team : nullptr;
    const bool handled_by_opponent = handler_team && handler_team != team;
    switch (kind) {
        case 2:
            if (handler_team == team && handler_team) GameFlow_ArmPossessionReset(1.0f, 0);
            return;
        case 3:
            if (b == 4) GameFlow_ArmPossessionReset(0.75f, 0);
            if (b == 9) GameFlow_ArmPossessionReset(0.5f, 0);
            break;
        case 4:
            if (b == 5 || b == 6) GameFlow_ArmPossessionReset(1.5f, 0);
            if (b != 1 && b != 5 && b != 6 && !(StoppageState().reset_armed && StoppageState().reset_delay <= 0.5f)) {
                GameFlow_ArmPossessionReset(0.5f, 0);
            }
            break;
        case 5:
            if (b == 9) GameFlow_ArmPossessionReset(0.25f, 0);
            if (handled_by_opponent) GameFlow_ArmPossessionReset(0.25f, 0);
            return;
        case 6:
            if (b == 4) GameFlow_ArmPossessionReset(0.75f, 0);
            if (b == 0 || b == 2 || b == 7 || b == 8 || b == 9) GameFlow_ArmPossessionReset(0.5f, 0);
            break;
        default:
            if (team != StoppageState().offense) GameFlow_ArmPossessionReset(1.0f, 0);
            return;
    }
    if (handled_by_opponent) GameFlow_ArmPossessionReset(0.5f, 0);
}

}  // namespace

void GameFlow_CheckPossessionReset(AI_TEAM* team) {
    if (!team || Game_IsDunkContest()) return;
    const int32_t kind = GameRules_GetValue(team == AI_GetTeam(0) ? 46 : 47);
    if (kind == 0) return;
    const int32_t game_state = GameType_GetGameState();
    if (!PossessionResetStateAllows(game_state)) return;
    if (game_state == GAME_STATE_NEW_POSSESSION) {
        if (StoppageState().inbound_phase == 0) GameFlow_ArmPossessionReset(1.0f, 0);
        return;
    }
    const AI_BALL* ball = AI_GetGameBall();
    PossessionResetByKind(kind, team, ball ? ball->state : AIBALL_STATE_AT_REST);
    if (game_state == GAME_STATE_DEAD_BALL) {
        GameFlow_CancelStoppage();
        GameFlow_ArmPossessionReset(0.5f, 0);
    }
}

bool GameFlow_IsPossessionResetArmed() { return StoppageState().reset_armed != 0; }
void GameFlow_SetPossessionResetArmed(int32_t armed) { StoppageState().reset_armed = armed; }

// ---- Deferred action and flags ---------------------------------------------

bool GameFlow_QueueDeferredAction(GAMEFLOW_DEFERRED_REQUEST* request, int32_t value) {
    GAME_FLOW_STATE& state = StoppageState();
    const int32_t mode = GameMode_GetSetupMode();
    if (!request || mode == 5 || mode == 6 || mode == 12 || state.deferred_pending) return false;
    if (!request->AcceptsValue(value)) {
        if (!request->TargetPlayer()) return false;
        if (value == 1) value = 0;
    }
    state.deferred_request = request;
    state.deferred_value = value;
    state.deferred_pending = 1;
    return true;
}

void GameFlow_RunDeferredAction() {
    GAME_FLOW_STATE& state = StoppageState();
    if (!state.deferred_pending) return;
    const int32_t game_state = GameType_GetGameState();
    if (game_state != 8 && game_state != 10 && game_state != 14) return;
    if (StoppageIsShotInAir() || state.restart.kind == kStoppageFreeThrowKind) return;
    GameEvents_RunDeferredAction(state.deferred_request, state.deferred_value);
    state.deferred_pending = 0;
    state.deferred_request = nullptr;
}

void GameFlow_FireRestartEvent() {
    Director_TriggerEvent(kStoppageDirectorRestartEvent);
    StoppageState().restart_event = 1;
}

bool GameFlow_IsRestartEventWindow() {
    const int32_t game_state = GameType_GetGameState();
    return StoppageState().restart_event && (game_state == 8 || game_state == 14 || game_state == 18) &&
           StoppageState().inbound_phase == 1;
}

void GameFlow_OpenStoppageFlag() {
    StoppageState().stoppage = 1;
    StoppageState().stoppage_timer = 0.0f;
}

void GameFlow_CloseStoppageFlag() {
    StoppageState().stoppage = 0;
    StoppageState().stoppage_timer = 0.0f;
}

void GameFlow_StartInjuryStop() {
    GameType_SetGameState(13);
    Presentation_SetStoppageFlag(1);
    Bhv_StartWhistleReaction(16);
    Bhv_StopPlayersMovement();
    Referee_Signal(29);
    Director_QueueEvent(346);
}

void GameFlow_EndInjuryStop() {
    Presentation_SetStoppageFlag(0);
    GameType_SetGameState(GAME_STATE_LIVE);
    Ball_RunLivePlayRestart(0);
}

bool GameFlow_TryResetInboundChoice() {
    GAME_FLOW_STATE& state = StoppageState();
    if (state.inbound_choice_latch) return true;
    const GAMETYPE_BASE* current = GameType_GetCurrent();
    if (!current) return false;
    const int32_t previous = current->PreviousEntry().state;
    const float lasted = current->GetStateTime();
    bool ripe = false;
    if (previous == 10) {
        AI_QBL_ACTOR* inbounder = AI_GetInbounder();
        ripe = lasted >= 8.0f && (!inbounder || !inbounder->GetBall() ||
                                  Actor_GetDistanceTo(inbounder, state.restart_spot) >= 609.6f);
    } else if (previous == 12 || previous == 16 || previous == 17 || previous == 18) {
        ripe = !AiClock_IsRunning(&state.period_clock) || lasted >= 8.0f;
    }
    const bool timeout_asked = TeamAi_IsTimeoutRequested(AI_GetTeam(0)) || TeamAi_IsTimeoutRequested(AI_GetTeam(1));
    if (ripe && lasted > 0.5f && GameMode_GetSetupMode() != 12 && !timeout_asked) {
        TeamAi_ResetInboundChoice();
        state.inbound_choice_latch = 1;
        return true;
    }
    return state.inbound_choice_latch != 0;
}

void GameFlow_StopOverlaysAtPeriodBreak() {
    if (GameType_GetGameState() != GAME_STATE_PERIOD_END) return;
    Overlays_StopFromPriority(50);
    if (!Situation_IsRunning()) Commentary_ReleasePeriodBreak();
    Director_QueueEvent(28);
}
