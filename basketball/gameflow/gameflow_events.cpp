#include "basketball/gameflow/gameflow_events.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_gameevents.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gameflow_stoppages.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"
#include "common/settings/settingsaccess.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr uint32_t kEventsBallCountsFlag = 0x20u;
constexpr uint32_t kEventsBallThreeFlag = 0x40u;
constexpr uint32_t kEventsActorPossessionFlags = 0x11u;
constexpr uint32_t kEventsSituationKeepsShotClock = 0x4000000u;
constexpr float kEventsInboundBehindLine = 105.0f;
constexpr float kEventsInboundSideOffset = 335.28f;
constexpr float kEventsInboundSidelineMargin = 91.44f;
constexpr float kEventsRestartBallHeight = 11.92548f;
constexpr float kEventsDefenderSlotSeconds = 6.0f;
constexpr int32_t kEventsRuleFlagHalfCourt = 5;
constexpr int32_t kEventsRuleFlagCatchHook = 10;
constexpr int32_t kEventsRuleValueThreeSpot = 21;
constexpr int32_t kEventsRuleValueSwitchAtHalf = 33;
constexpr int32_t kEventsWordBackcourt = 43;
constexpr int32_t kEventsWordPeriodPossession = 44;
constexpr int32_t kEventsWordOvertimeFouls = 77;
constexpr int32_t kEventsWordScorerKeeps = 27;
constexpr int32_t kEventsShootingFoulSlider = 12;

GAME_FLOW_STATE& EventsState() { return *GameFlow_GetState(); }


bool EventsClockInUse(const AI_CLOCK& clock) { return (clock.flags & AICLOCK_FLAG_IN_USE) != 0; }
void EventsPause(AI_CLOCK* clock) {
    if (EventsClockInUse(*clock)) AiClock_Pause(clock);
}
void EventsResume(AI_CLOCK* clock) {
    if (EventsClockInUse(*clock)) AiClock_Resume(clock);
}

void EventsSend(EVENT_FOR_AI_GAME_FLOW_EVENT_SUBSCRIBER* event) {
    AI_WORLD_FULL* world = AI_GetGameWorld();
    if (AI_GAME_FLOW_EVENT_MANAGER* manager = world ? world->GetGameFlowEventManager() : nullptr) {
        manager->SendEvent(event);
    }
}

bool EventsSituationKeepsShotClock() {
    return Situation_IsRunning() && Situation_HasRuleFlag2(kEventsSituationKeepsShotClock);
}

// The shot clock's full reset, telling the hooks, the history and the
// behaviours when it changes the clock.
void EventsResetShotClock() {
    GAME_FLOW_STATE& state = EventsState();
    const double before = state.shot_clock.time;
    GameClock_ResetShotClock();
    if (state.shot_clock.time != before) {
        AiHooks_OnShotClockReset();
        AiTrace_Record("History_RecordShotClockReset", std::floor(static_cast<float>(state.shot_clock.time)));
        Bhv_OnShotClockReset();
    }
}

void EventsSetBackcourtClock(bool resume) {
    AI_CLOCK& clock = EventsState().backcourt_clock;
    clock.time = GameFlow_GetBackcourtLength();
    if (resume) EventsResume(&clock);
}

// The defenders' third slot clocks start a six-second count, paused.
void EventsArmDefenderSlotClocks(AI_TEAM* defense) {
    if (!defense) return;
    for (AI_PLAYER* player = defense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; player; player = player->next_teammate) {
        const int32_t slot = player->position_slot - 1;
        if (slot < 0 || slot >= GAMEFLOW_SLOT_COUNT) continue;
        AI_CLOCK& clock = EventsState().third_clocks[slot];
        clock.time = kEventsDefenderSlotSeconds;
        EventsPause(&clock);
    }
}

void EventsOnJumpBallCatch(AI_QBL_ACTOR* player) {
    GAME_FLOW_STATE& state = EventsState();
    AI_TEAM* team = player->team;
    AI_TEAM* other = GameFlow_GetOpponent(team);
    AI_TEAM* offense_before = state.offense;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        if (AI_PLAYER* in_play = actor->AsPlayer()) in_play->state_flags &= ~kEventsActorPossessionFlags;
    }
    GameType_SetGameState(GAME_STATE_LIVE);
    state.offense = team;
    state.defense = other;
    // Only the opening tip of the game announces the first period.
    if (state.current_period == 1 && static_cast<float>(state.period_clock.time) == state.period_length) {
        GameFlow_SendQuarterStarted(1);
    }
    if ((state.jump_kind != 0 || offense_before != team) && !EventsSituationKeepsShotClock()) EventsResetShotClock();
    state.backcourt_counts = 1;
    EventsSetBackcourtClock(true);
    GameClock_ResumePeriodClock();
    if (EventsClockInUse(state.shot_clock) && !AiClock_IsRunning(&state.shot_clock)) {
        AiClock_Resume(&state.shot_clock);
        AiTrace_Record("History_RecordShotClock", std::floor(static_cast<float>(state.shot_clock.time)));
    }
    AiTrace_Record("ActionSupport_OnPossessionGained");
    TeamAi_OnPossessionGained(team, other);
}

void EventsOnLivePlayCatch(AI_QBL_ACTOR* player) {
    GAME_FLOW_STATE& state = EventsState();
    GameClock_ResumePeriodClock();
    EventsResume(&state.shot_clock);
    if (player->team && player->team == state.defense) {
        const double time_left = GameClock_IsShotClockOn() ? state.shot_clock.time : state.period_clock.time;
        if (time_left > 0.0) {
            GameFlow_ChangePossession();
        } else {
            EVT_ShotClockViolation();
        }
    } else {
        AiTrace_Record("Bhv_DeliverShotClockResetNotice");
    }
    if (state.designated_catcher != player) state.designated_catcher = nullptr;
}

// The spot 105 cm behind the end line, toward the ball's side.
KZVECTOR4 EventsInboundSpotAfterBasket(const AI_BALL* ball, int32_t direction) {
    const COURT_GEOMETRY& court = *CourtGeometry_Get();
    const KZVECTOR4 at = ball ? ball->body.position : KZVECTOR4{0, 0, 0, 1};
    const float depth = court.HalfLength + kEventsInboundBehindLine;
    const float z = direction != 0 ? static_cast<float>(direction) * depth : (at.z <= 0.0f ? -depth : depth);
    float x = 0.0f;
    if (std::fabs(at.x) < kEventsInboundSideOffset) {
        x = at.x <= 0.0f ? -kEventsInboundSideOffset : kEventsInboundSideOffset;
    } else {
        const float limit = court.HalfWidth - kEventsInboundSidelineMargin;
        x = std::clamp(at.x, -limit, limit);
    }
    return {x, 0.0f, z, 1.0f};
}

void EventsStageInboundAfterBasket(AI_BALL* ball, int32_t direction) {
    GAME_FLOW_STATE& state = EventsState();
    AI_TEAM* team = state.defense;
    if (GameType_GetRuleFlag(kEventsRuleFlagHalfCourt) && GameRules_GetValue(kEventsWordScorerKeeps) != 0) {
        // The scorer keeps the ball: the possession goes round and back.
        team = state.offense;
        if (!EventsSituationKeepsShotClock()) EventsResetShotClock();
        GameFlow_ChangePossession();
        GameFlow_ChangePossession();
    }
    GameFlow_SetRestartSpot(team, EventsInboundSpotAfterBasket(ball, direction));
    state.keep_clear = 1;
    state.deep_restart = 1;
    Bhv_OnInboundStaged(1);
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
}

AI_TEAM* EventsPeriodInboundTeam(int32_t period) {
    GAME_FLOW_STATE& state = EventsState();
    AI_TEAM* home = AI_GetTeam(0);
    switch (GameRules_GetValue(kEventsWordPeriodPossession)) {
        case 0: {
            AI_TEAM* team = state.alternating_team ? state.alternating_team : home;
            state.alternating_team = GameFlow_GetOpponent(team);
            return team;
        }
        case 1: {
            AI_TEAM* opener = state.opening_jump_team ? state.opening_jump_team : home;
            return period == 2 || period == 3 ? GameFlow_GetOpponent(opener) : opener;
        }
        default:
            return home;
    }
}

void EventsResetTeamsForPeriod(int32_t period) {
    TeamAi_ResetForPeriod(AI_GetTeam(0), period);
    TeamAi_ResetForPeriod(AI_GetTeam(1), period);
    Bhv_ResetForPeriod(period);
}

void EventsStartRegulationPeriod(int32_t period) {
    GAME_FLOW_STATE& state = EventsState();
    state.period_ended = 0;
    state.period_clock.time = state.period_length;
    AI_TEAM* team = EventsPeriodInboundTeam(period);
    if (period == 3 && GameType_GetRuleValue(kEventsRuleValueSwitchAtHalf) &&
        !GameType_GetRuleFlag(kEventsRuleFlagHalfCourt)) {
        for (int32_t side = 0; side < 2; ++side) {
            AI_TEAM* each = AI_GetTeam(side);
            if (each && each->game_record) each->game_record->attack_direction = -each->game_record->attack_direction;
        }
        AiTrace_Record("Presentation_ClearHalfWord");
    }
    EventsResetTeamsForPeriod(period);
    const float depth = CourtGeometry_Get()->HalfLength + kEventsInboundBehindLine;
    const KZVECTOR4 spot{-kEventsInboundSideOffset, 0.0f,
                         -static_cast<float>(AiTeam_GetAttackDirection(team)) * depth, 1.0f};
    GameFlow_SetRestartSpot(team, spot);
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
    AiTrace_Record("Bhv_DeliverHookNotice", 1.0f);
    AI_BALL* ball = AI_GetGameBall();
    if (ball && !ball->holder) {
        ball->body.position = {spot.x, kEventsRestartBallHeight, spot.z, 1.0f};
        ball->body.linear_velocity = {0, 0, 0, 0};
    }
}

bool EventsSetupCallsNoFouls() {
    const int32_t mode = GameMode_GetSetupMode();
    return mode == 5 || mode == 6 || mode == 12 || (mode == 4 && GameMode_GetSetupSubMode() == 3);
}

int32_t EventsTeamFoulsThisPeriod(const AI_TEAM* team) {
    const GAME_TEAM_STAT_BLOCK* block = GameStats_GetTeamBlock(team == AI_GetTeam(1) ? 1 : 0);
    const int32_t line = std::clamp(EventsState().current_period, 0, GAME_STAT_OVERTIME_RECORD);
    return block ? block->team_fouls[line] : 0;
}

bool EventsIsShootingMotion(const AI_QBL_ACTOR* actor) {
    return Mvs_IsInShotState(actor) && !Mvs_IsInPumpFakeState(actor);
}

// The kind and count of a foul away from a shot; false when none follow.
bool EventsNonShootingFoulShots(AI_QBL_ACTOR* fouled, AI_TEAM* fouling_team, int32_t* kind) {
    if (AiTeam_IsInPenalty(fouling_team)) {
        *kind = 4;
        return true;
    }
    if (EventsTeamFoulsThisPeriod(fouling_team) >= 5) {
        *kind = 3;
        return true;
    }
    const AI_BALL* ball = AI_GetGameBall();
    AI_ACTOR* handler = AI_GetGameBallHandler();
    AI_QBL_ACTOR* reference = handler ? handler->AsQblActor() : nullptr;
    if (!reference && ball && ball->previous_holder) reference = ball->previous_holder->AsQblActor();
    if (!reference || reference == fouled || reference->team != fouled->team || !ball) return false;
    const bool live_shot = ball->state == AIBALL_STATE_SHOT ||
                           (ball->state == AIBALL_STATE_HELD && EventsIsShootingMotion(reference));
    if (!live_shot) return false;
    *kind = 2;
    return true;
}

}  // namespace

AI_TEAM* GameFlow_GetOpponent(const AI_TEAM* team) {
    if (!team) return nullptr;
    if (team->opponent) return team->opponent;
    // Teams not bound to each other yet: the other side of the game.
    if (team == AI_GetTeam(0)) return AI_GetTeam(1);
    return team == AI_GetTeam(1) ? AI_GetTeam(0) : nullptr;
}

void GameFlow_SendQuarterStarted(int32_t period) {
    AI_GAME_FLOW_EVENT_SUBSCRIBER::QuarterStartedEvent event(period);
    EventsSend(&event);
}

void GameFlow_SendQuarterEnded(int32_t period) {
    AI_GAME_FLOW_EVENT_SUBSCRIBER::QuarterEndedEvent event(period);
    EventsSend(&event);
}

void GameFlow_SendGameEnded(int32_t word) {
    AI_GAME_FLOW_EVENT_SUBSCRIBER::GameEndedEvent event(word);
    EventsSend(&event);
}

float GameFlow_GetBackcourtLength() { return GameRules_GetValue(kEventsWordBackcourt) == 1 ? 10.0f : 8.0f; }

void GameFlow_OnPossessionGained(AI_QBL_ACTOR* player, const void* object) {
    AI_BALL* ball = AI_GetGameBall();
    if (!player || Game_IsDunkContest() || !ball || object != ball) return;
    GAME_FLOW_STATE& state = EventsState();
    state.back_to_basket_clock.time = GameFlow_GetBackToBasketSeconds();
    EventsPause(&state.back_to_basket_clock);
    EventsArmDefenderSlotClocks(state.defense);
    ball->flags &= ~kEventsBallCountsFlag;
    const int32_t game_state = GameType_GetGameState();
    if (game_state == GAME_STATE_JUMP_BALL) {
        EventsOnJumpBallCatch(player);
    } else if (game_state == GAME_STATE_LIVE) {
        EventsOnLivePlayCatch(player);
    }
    if (GameType_GetRuleFlag(kEventsRuleFlagCatchHook)) AiTrace_Record("ActionSupport_OnCatch");
}

void GameFlow_OnBasketScored(AI_QBL_ACTOR* shooter, AI_BALL* ball, int32_t direction) {
    if (!ball) return;
    GAME_FLOW_STATE& state = EventsState();
    if (ball->flags & kEventsBallCountsFlag) {
        GameEvents_OnMadeShot(shooter, (ball->flags & kEventsBallThreeFlag) != 0);
        if (state.restart.kind == 9) {
            state.restart.kind = 10;
            state.restart.count = 2;
        }
        if (!GameFlow_IsStoppagePending() && GameType_GetGameState() != 11) {
            EventsStageInboundAfterBasket(ball, direction);
        }
    }
    state.made_basket = 1;
    ball->flags &= ~kEventsBallCountsFlag;
    state.period_started = 0;
    state.since_restart = 0.0f;
}

void GameFlow_StartPeriod() {
    GAME_FLOW_STATE& state = EventsState();
    const int32_t period = state.current_period;
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        AI_TEAM_GAME_RECORD* record = team ? team->game_record : nullptr;
        if (!record) continue;
        // Under the overtime-fouls rule the fourth period's fouls carry on.
        if (GameRules_GetValue(kEventsWordOvertimeFouls) != 1 || period < 5) record->period_fouls = 0;
        record->late_fouls = 0;
    }
    if (period == 1) return;
    AiTrace_Record("TeamAi_ResetRecentEventTimes", GameClock_GetElapsedGameTime());
    if (period > 4) {
        state.period_clock.time = static_cast<float>(GameFlow_GetOvertimeMinutes(state.period_length)) * 60.0f;
        state.period_ended = 0;
        EventsResetTeamsForPeriod(period);
        GameFlow_StartCentreJumpBall();
    } else {
        EventsStartRegulationPeriod(period);
    }
    state.period_clock_shown = static_cast<int32_t>(std::ceil(state.period_clock.time));
    GameClock_StopPeriodClock();
    EventsResetShotClock();
    state.shot_clock_shown = static_cast<int32_t>(std::ceil(state.shot_clock.time));
    state.deep_restart = 0;
    EventsSetBackcourtClock(false);
    GameFlow_SendQuarterStarted(period);
    state.since_restart = 0.0f;
    state.period_started = 1;
}

void GameFlow_OnInboundPassCaught(AI_QBL_ACTOR* receiver, AI_QBL_ACTOR* inbounder) {
    GAME_FLOW_STATE& state = EventsState();
    if (state.inbound_phase != 3) return;
    state.inbound_phase = 4;
    state.inbound_receiver = receiver;
    state.inbound_phase_timer = 0.0f;
    GameFlow_CompleteInbound(receiver, inbounder);
}

int32_t GameFlow_AwardFoulShots(AI_QBL_ACTOR* fouled, AI_QBL_ACTOR* fouler, int32_t shooting,
                                int32_t* out_free_throws_follow, int32_t forced) {
    if (out_free_throws_follow) *out_free_throws_follow = 0;
    if (!fouled || EventsSetupCallsNoFouls()) return 0;
    AI_TEAM* fouling_team = fouler ? fouler->team : nullptr;
    const bool shooting_foul = forced || (shooting && GameRules_GetTeamSliderValue(fouling_team, kEventsShootingFoulSlider) > 0.01f &&
                                          EventsIsShootingMotion(fouled));
    int32_t kind = 0;
    int32_t count = 2;
    if (shooting_foul) {
        kind = 1;
        const AI_BALL* ball = AI_GetGameBall();
        const AI_ACTOR* handler = AI_GetGameBallHandler();
        bool three = false;
        if (handler == fouled) {
            three = GameType_GetRuleValue(kEventsRuleValueThreeSpot) && TeamAi_IsThreePointSpot(fouled);
        } else {
            three = ball && (ball->flags & kEventsBallThreeFlag);
        }
        count = three ? 3 : 2;
        if (out_free_throws_follow) *out_free_throws_follow = 1;
    } else if (!EventsNonShootingFoulShots(fouled, fouling_team, &kind)) {
        return 0;
    }
    EventsState().restart = {fouled, kind, count, count, 0.0f};
    AiHooks_OnFreeThrowsSet(fouled, count);
    return 1;
}

void GameFlow_StartDeadBallRestart(int32_t kind, AI_QBL_ACTOR* offender, AI_QBL_ACTOR* other) {
    struct DEAD_BALL_ROW {
        int32_t signal;
        bool to_offense;  // else the offender's opponent restarts
        int32_t spot_kind;
        int32_t free_throws;
        bool other_shoots;
    };
    constexpr DEAD_BALL_ROW kRows[5] = {
        {6, true, 2, 1, false}, {34, true, 2, 1, false}, {34, false, 2, 1, false},
        {6, false, 1, 2, true}, {6, false, 2, 2, true},
    };
    if (kind < 0 || kind > 4) return;
    const DEAD_BALL_ROW& row = kRows[kind];
    GAME_FLOW_STATE& state = EventsState();
    AI_TEAM* opponent = GameFlow_GetOpponent(offender ? offender->team : nullptr);
    AI_TEAM* restart_team = row.to_offense ? state.offense : opponent;
    if (Referee_GetCurrentSignal() != 35) Referee_Signal(row.signal);
    KZVECTOR4 spot{};
    GameFlow_ComputeRestartSpot(&spot, row.spot_kind, restart_team, 0);
    GameFlow_SetRestartSpot(restart_team, spot);
    if (other && GameType_GetRuleFlag(kEventsRuleFlagCatchHook)) AiTrace_Record("Bhv_NoteRestartPlayer");
    GameFlow_SetupFreeThrows(row.other_shoots ? other : nullptr, opponent, row.free_throws);
    GameFlow_StartStoppage(kind, offender, other);
}

void GameFlow_StartStoppage(int32_t kind, AI_QBL_ACTOR* offender, AI_QBL_ACTOR* other) {
    AI_QBL_ACTOR* player = offender && offender->AsPlayer() ? offender : nullptr;
    STOPPAGE_RECORD record{};
    float delay = 0.0f;
    switch (kind) {
        case 0:
            record.first_actor = player;
            delay = 5.0f;
            break;
        case 1:
        case 2:
            delay = 3.0f;
            break;
        case 3:
            record.first_actor = player;
            record.second_actor = other;
            delay = 0.5f;
            break;
        case 4:
            record.first_actor = player;
            record.second_actor = other;
            delay = 3.0f;
            break;
        default:
            break;
    }
    record.earliest_resume = GameFlow_GetWorldNow() + delay;
    record.whistle_pending = 1;
    GameFlow_BeginStoppage(&GameFlow_CanResumeAfterCall, &GameFlow_RestartAfterDeadBall, &record);
    GameType_SetGameState(GAME_STATE_DEAD_BALL);
}
