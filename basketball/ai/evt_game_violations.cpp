#include "basketball/ai/evt_game_violations.h"

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/evt_game.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/gameflow/gameflow_events.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"
#include "common/settings/settingsaccess.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr float kViolationRestartDelay = 1.1f;
constexpr uint32_t kViolationBallLiveAttempt = 0x20u;
constexpr int32_t kViolationHistoryHolder = 36;
constexpr int32_t kViolationSettingEightSecondKind = 43;
constexpr int32_t kViolationRuleGoaltending = 17;
constexpr int32_t kViolationRuleFlagTeamSpot = 5;

AI_QBL_ACTOR* ViolationFirstPlayer(AI_TEAM* team) {
    if (!team) return nullptr;
    for (AI_PLAYER* player : team->slots) {
        if (player) return player;
    }
    return nullptr;
}

AI_QBL_ACTOR* ViolationBallHandler() {
    AI_ACTOR* handler = AI_GetGameBallHandler();
    return handler ? handler->AsQblActor() : nullptr;
}

void ViolationClearLiveAttempt() {
    if (AI_BALL* ball = AI_GetGameBall()) ball->flags &= ~kViolationBallLiveAttempt;
}

AI_TEAM* ViolationDefense() { return GameFlow_GetState()->defense; }
AI_TEAM* ViolationOffense() { return GameFlow_GetState()->offense; }

// The player of the newest ball-holder history event, when there is one.
AI_QBL_ACTOR* ViolationHistoryHolder() {
    AI_QBL_ACTOR* player = nullptr;
    float time = 0.0f;
    return GameHistory_GetNewestPlayEvent(kViolationHistoryHolder, &player, &time) ? player : nullptr;
}

// The backcourt violator: the ball handler, or the receiver of a pass the
// handler threw to a team-mate at the very moment of the violation.
AI_QBL_ACTOR* ViolationBackcourtViolator() {
    AI_QBL_ACTOR* handler = ViolationBallHandler();
    AI_QBL_ACTOR* player = nullptr;
    float time = 0.0f;
    if (!GameHistory_GetNewestPlayEvent(kViolationHistoryHolder, &player, &time)) return handler;
    const AI_BALL* ball = AI_GetGameBall();
    AI_QBL_ACTOR* receiver = Ball_GetPassReceiver();
    const bool same_time = time == GameEvents_Now();
    if (same_time && ball && ball->state == AIBALL_STATE_PASS && receiver && receiver->team == player->team) {
        return receiver;
    }
    return handler ? handler : player;
}

// The shot-clock violator: the last holder, the ball handler, the ball's
// holder or the offense's first player; never a defender.
AI_QBL_ACTOR* ViolationShotClockViolator() {
    AI_QBL_ACTOR* violator = ViolationHistoryHolder();
    if (!violator) violator = ViolationBallHandler();
    const AI_BALL* ball = AI_GetGameBall();
    AI_QBL_ACTOR* holder = ball && ball->holder ? ball->holder->AsQblActor() : nullptr;
    if (!violator) violator = holder;
    if (!violator) violator = ViolationFirstPlayer(ViolationOffense());
    if (!violator || violator->team != ViolationDefense()) return violator;
    if (holder && holder->team == ViolationOffense()) return holder;
    return ViolationFirstPlayer(ViolationOffense());
}

// The whistle tail every turnover violation shares.
void ViolationFinishTurnover(AI_QBL_ACTOR* violator) {
    GameEvents_SetPrincipals(violator, nullptr);
    EvtGame_WhistleFace(violator);
    EvtGame_TeamReactions(violator);
    EvtGame_CoachReaction(violator->team, 6);
}

}  // namespace

void EVT_ThreeSecondViolation(AI_QBL_ACTOR* violator) {
    EvtGame_Log("EVT_ThreeSecondViolation", __LINE__);
    if (!violator) return;
    GameEvents_NoteCall(violator);
    EvtGame_Whistle();
    Officials_MakeCall(OFFICIAL_CALL_THREE_SECONDS);
    EVT_Turnover(violator, 6);
    GamePresentation_RecordStoppage(2, violator, nullptr, 0, 0);
    EvtGame_StopClock();
    EvtGame_SetUpInbound(EvtGame_GetOtherTeam(violator->team), 2, 0);
    EvtGame_ScheduleRestart(GAME_EVENT_RESTART_DEAD_BALL, violator, nullptr, kViolationRestartDelay);
    GameEvents_SetPrincipals(violator, nullptr);
    EvtGame_WhistleFace(violator);
    EvtGame_TeamReactions(violator);
    EvtGame_CoachReaction(violator->team, 6);
}

void EVT_EightSecondViolation() {
    EvtGame_Log("EVT_EightSecondViolation", __LINE__);
    AI_QBL_ACTOR* violator = ViolationBallHandler();
    if (!violator) return;
    GameEvents_NoteCall(violator);
    EvtGame_Whistle();
    Officials_MakeCall(OFFICIAL_CALL_EIGHT_SECONDS);
    EvtGame_SetUpInbound(EvtGame_GetOtherTeam(violator->team), 5, 0);
    EvtGame_ScheduleRestart(GAME_EVENT_RESTART_DEAD_BALL, violator, nullptr, 2.3f);
    ViolationClearLiveAttempt();
    EVT_Turnover(violator, 10);
    GamePresentation_RecordStoppage(GameRules_GetValue(kViolationSettingEightSecondKind) == 1 ? 1 : 0, violator,
                                    nullptr, 0, 0);
    ViolationFinishTurnover(violator);
}

void EVT_BackcourtViolation() {
    EvtGame_Log("EVT_BackcourtViolation", __LINE__);
    AI_QBL_ACTOR* violator = ViolationBackcourtViolator();
    if (!violator) return;
    GameEvents_NoteCall(violator);
    EvtGame_Whistle();
    Officials_FindNearestToBall(OFFICIAL_CALL_BACKCOURT, 0);
    EvtGame_SetUpInbound(EvtGame_GetOtherTeam(violator->team), 5, 0);
    EvtGame_ScheduleRestart(GAME_EVENT_RESTART_DEAD_BALL, violator, nullptr, 5.0f);
    EVT_Turnover(violator, 5);
    GamePresentation_RecordStoppage(6, violator, nullptr, 0, 0);
    ViolationFinishTurnover(violator);
    Team_ResolveLastPossession(ViolationBallHandler(), 2);
}

void EVT_ShotClockViolation() {
    EvtGame_Log("EVT_ShotClockViolation", __LINE__);
    EvtGame_StopClock();
    ViolationClearLiveAttempt();
    GameFlow_ClearShotClockExpiry();
    AI_QBL_ACTOR* violator = ViolationShotClockViolator();
    if (!violator) {
        AiTrace_Record("Assert_ShotClockViolator");
        return;
    }
    GameEvents_NoteCall(violator);
    EvtGame_Whistle();
    Officials_MakeCall(OFFICIAL_CALL_SHOT_CLOCK);
    EVT_Turnover(violator, 13);
    GamePresentation_RecordStoppage(13, violator, nullptr, 0, 0);
    EvtGame_SetUpInbound(EvtGame_GetOtherTeam(violator->team), 1, 0);
    EvtGame_ScheduleRestart(GAME_EVENT_RESTART_DEAD_BALL, violator, nullptr, 5.0f);
    EvtGame_IdleFace(violator);
    GameEvents_SetPrincipals(violator, nullptr);
    EvtGame_CoachReaction(violator->team, 6);
    EvtGame_TeamReactions(violator);
    AiTrace_Record("GameFlow_OnShotClockViolation");
}

int32_t EVT_Goaltend(AI_QBL_ACTOR* player, AI_BALL* ball) {
    EvtGame_Log("EVT_Goaltend", __LINE__);
    if (!player || !ball) return 0;
    AI_QBL_ACTOR* shooter = ball->previous_holder ? ball->previous_holder->AsQblActor() : nullptr;
    const int32_t game_state = GameType_GetGameState();
    if (!GameType_GetRuleValue(kViolationRuleGoaltending) || player == shooter ||
        (game_state != GAME_STATE_LIVE && game_state != GAME_STATE_DEAD_BALL)) {
        return 0;
    }
    GameEvents_ClearPendingAssist();
    // The dead ball after a shooting foul is handled by the free-throw
    // flow; here only live play is called.
    if (game_state != GAME_STATE_LIVE) return 0;
    const bool offensive = player->team == ViolationOffense();
    GameEvents_RecordKind(3);
    EvtGame_Whistle();
    if (offensive) {
        GamePresentation_RecordStoppage(12, player, shooter, 0, 0);
        GameEvents_NoteCall(player);
        EvtGame_SetUpInbound(ViolationDefense(), 2, 0);
        Officials_MakeCall(OFFICIAL_CALL_OFFENSIVE_GOALTEND);
    } else {
        GamePresentation_RecordStoppage(11, player, shooter, 0, 0);
        EvtGame_FouledFace(shooter);
        AiTrace_Record("Game_AwardGoaltendedBasket");
        const bool team_spot = GameType_GetRuleFlag(kViolationRuleFlagTeamSpot) != 0;
        EvtGame_SetUpInbound(team_spot ? ViolationOffense() : ViolationDefense(), 6, 0);
        Officials_FindNearestToBall(OFFICIAL_CALL_DEFENSIVE_GOALTEND, 0);
    }
    ViolationClearLiveAttempt();
    EvtGame_StopClock();
    EvtGame_ScheduleRestart(GAME_EVENT_RESTART_GOALTEND, player, shooter, 5.0f);
    GameEvents_SetPrincipals(player, offensive ? nullptr : shooter);
    EvtGame_IdleFace(player);
    EvtGame_CoachReaction(player->team, 6);
    EvtGame_TeamReactions(player);
    return 1;
}

namespace {

constexpr int32_t kViolationRuleDoubleDribble = 20;
constexpr int32_t kViolationRuleKickedBall = 16;
constexpr uint32_t kViolationBallKicked = 0x20000u;

// Practice drills call these violations only in their scrimmage sub-modes.
bool ViolationPracticeAllows() {
    if (GameMode_GetSetupMode() != 4) return true;
    const int32_t sub_mode = GameMode_GetSetupSubMode();
    return sub_mode == 2 || sub_mode == 3 || sub_mode == 5;
}

}  // namespace

void EVT_FiveSecondViolation(AI_QBL_ACTOR* violator) {
    EvtGame_Log("EVT_FiveSecondViolation", __LINE__);
    if (!violator) return;
    GameEvents_NoteCall(violator);
    GameEvents_RecordKind(9);
    EvtGame_Whistle();
    Officials_MakeCall(OFFICIAL_CALL_FIVE_SECONDS);
    EVT_Turnover(violator, 7);
    GamePresentation_RecordStoppage(8, violator, nullptr, 0, 0);
    EvtGame_StopClock();
    EvtGame_SetUpInbound(EvtGame_GetOtherTeam(violator->team), 2, 0);
    EvtGame_ScheduleRestart(GAME_EVENT_RESTART_DEAD_BALL, violator, nullptr, kViolationRestartDelay);
    ViolationFinishTurnover(violator);
}

void EVT_DefensiveThreeSecondViolation(AI_QBL_ACTOR* violator) {
    EvtGame_Log("EVT_DefensiveThreeSecondViolation", __LINE__);
    if (!violator) return;
    EvtGame_Whistle();
    GamePresentation_RecordStoppage(3, violator, nullptr, 0, 0);
    GameClock_ResetShotClockShort();
    GameFlow_AwardDeadBall(0, violator, nullptr);
    GameEvents_SetPrincipals(violator, nullptr);
    EvtGame_TeamReactions(violator);
    EvtGame_CoachReaction(violator->team, 6);
    Officials_MakeCall(OFFICIAL_CALL_DEFENSIVE_THREE_SECONDS);
}

void EVT_DoubleDribble(AI_QBL_ACTOR* violator) {
    if (!violator) return;
    GameEvents_SetPrincipals(violator, nullptr);
    if (!ViolationPracticeAllows() || !GameType_GetRuleValue(kViolationRuleDoubleDribble) ||
        GameType_GetGameState() != GAME_STATE_LIVE) {
        return;
    }
    EvtGame_Log("EVT_DoubleDribble", __LINE__);
    EvtGame_Whistle();
    Officials_MakeCall(OFFICIAL_CALL_DOUBLE_DRIBBLE);
    GameEvents_NoteCall(violator);
    GameEvents_RecordKind(11);
    EvtGame_SetUpInbound(EvtGame_GetOtherTeam(violator->team), 1, 0);
    EvtGame_ScheduleRestart(GAME_EVENT_RESTART_DEAD_BALL, violator, nullptr, 5.0f);
    EVT_Turnover(violator, 2);
    GamePresentation_RecordStoppage(5, violator, nullptr, 0, 0);
    EvtGame_IdleFace(violator);
    EvtGame_CoachReaction(violator->team, 6);
    EvtGame_TeamReactions(violator);
}

void EVT_FreeThrowViolation(AI_QBL_ACTOR* shooter) {
    EvtGame_Log("EVT_FreeThrowViolation", __LINE__);
    if (!shooter || !ViolationPracticeAllows() || GameType_GetGameState() != GAME_STATE_LIVE) return;
    EvtGame_Whistle();
    Officials_MakeCall(OFFICIAL_CALL_FREE_THROW_VIOLATION);
    GameEvents_RecordKind(16);
    EvtGame_SetUpInbound(EvtGame_GetOtherTeam(shooter->team), 2, 0);
    EvtGame_ScheduleRestart(GAME_EVENT_RESTART_DEAD_BALL, shooter, nullptr, 5.0f);
    GamePresentation_RecordStoppage(30, shooter, nullptr, 0, 0);
    GameEvents_SetPrincipals(shooter, nullptr);
    EvtGame_IdleFace(shooter);
    EvtGame_CoachReaction(shooter->team, 6);
    EvtGame_TeamReactions(shooter);
}

void EVT_KickedBallViolation(AI_QBL_ACTOR* player, AI_BALL* ball) {
    EvtGame_Log("EVT_KickedBallViolation", __LINE__);
    if (!player || !player->AsPlayer() || !ball || !ViolationPracticeAllows() ||
        GameType_GetGameState() != GAME_STATE_LIVE || !GameType_GetRuleValue(kViolationRuleKickedBall) ||
        player->team != ViolationDefense()) {
        return;
    }
    EvtGame_Whistle();
    Officials_MakeCall(OFFICIAL_CALL_KICKED_BALL);
    GameEvents_RecordKind(13);
    GamePresentation_RecordStoppage(16, player, nullptr, 0, 0);
    ball->flags |= kViolationBallKicked;
    EvtGame_SetUpInbound(ViolationOffense(), 1, 0);
    GameClock_ResetShotClockShort();
    EvtGame_ScheduleRestart(GAME_EVENT_RESTART_DEAD_BALL, player, nullptr, 3.0f);
}

void EVT_HeldBall(AI_QBL_ACTOR* player, AI_QBL_ACTOR* other) {
    EvtGame_Log("EVT_HeldBall", __LINE__);
    EvtGame_Whistle();
    GamePresentation_RecordStoppage(15, player, other, 0, 0);
    Officials_MakeCall(OFFICIAL_CALL_HELD_BALL);
    Game_SetUpHeldBall(player, other);
}
