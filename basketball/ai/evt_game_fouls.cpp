#include "basketball/ai/evt_game_fouls.h"

#include <algorithm>
#include <array>
#include <map>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_injury_game.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/evt_game.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_events.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gamestats_counters.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"
#include "common/director/director_events.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr uint32_t kFoulsBallLiveAttempt = 0x20u;
constexpr uint32_t kFoulsBallLongShot = 0x40u;
constexpr int32_t kFoulsSlots = 6;
constexpr int32_t kFoulsRuleIllegalPicks = 18;
constexpr int32_t kFoulsRuleFlagConvertShootingFoul = 5;
constexpr int32_t kFoulsEjectionDirectorEvent = 102;
constexpr float kFoulsLatestWhistle = 0.105f;

struct FOULS_PLAYER_RECORD {
    std::array<std::array<int32_t, 3>, kFoulsSlots> counts{};
    bool ejected = false;
};

struct FOULS_GAME {
    std::map<const AI_QBL_ACTOR*, FOULS_PLAYER_RECORD> players;
    int32_t technical_ejection = 1;
    int32_t flagrant_ejection = 1;
};

FOULS_GAME& FoulsGame() {
    static FOULS_GAME game;
    return game;
}

int32_t FoulsPeriodSlot() {
    const int32_t period = GameClock_GetPeriod();
    return std::clamp(period, 1, kFoulsSlots - 1);
}

void FoulsCount(AI_QBL_ACTOR* player, PLAYER_FOUL_COUNTER counter) {
    if (!player || GameMode_GetSetupMode() == 4) return;
    FOULS_PLAYER_RECORD& record = FoulsGame().players[player];
    ++record.counts[0][counter];
    ++record.counts[FoulsPeriodSlot()][counter];
}

// The foul is not called on the player an injury stoppage is about.
bool FoulsInjuryAllows(const AI_QBL_ACTOR* actor) {
    const AI_INJURY_GAME_DATA* injury = AI_GetInjuryGameData();
    return !(injury && injury->active && injury->injured_actor == actor);
}

bool FoulsLive() { return GameType_GetGameState() == GAME_STATE_LIVE; }

bool FoulsBallInFlight() {
    const AI_BALL* ball = AI_GetGameBall();
    return ball && ball->state == AIBALL_STATE_SHOT;
}

void FoulsClearLiveAttempt() {
    if (AI_BALL* ball = AI_GetGameBall()) ball->flags &= ~kFoulsBallLiveAttempt;
}

AI_TEAM* FoulsDefense() { return GameFlow_GetState()->defense; }

// Free throws or, without them, the row's other restart.
void FoulsRestartAfterDecision(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled, int32_t shooting, GAME_EVENT_RESTART otherwise,
                               float delay) {
    int32_t assisted = 0;
    const bool free_throws = Fouls_AwardFreeThrows(fouled, fouler, shooting, &assisted, 0) != 0;
    EvtGame_ScheduleRestart(free_throws ? GAME_EVENT_RESTART_FREE_THROWS : otherwise, fouler, fouled, delay);
    if (!free_throws && !FoulsBallInFlight()) FoulsClearLiveAttempt();
}

// The personal foul's whistle: the signal, the fouled team's inbound, the
// team foul and the record, then free throws or the row's restart, faces and
// reactions.
void FoulsCallPersonalFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled, int32_t kind, int32_t stoppage_kind,
                           GAME_EVENT_RESTART otherwise, float delay) {
    EvtGame_Whistle();
    Officials_MakeCall(OFFICIAL_CALL_FOUL);
    EvtGame_SetUpInbound(fouled->team, 1, 0);
    GameEvents_RecordKind(kind);
    Team_AddFoul(fouler, 1);
    Game_RecordFoul(fouler, fouled, kind, 0);
    GamePresentation_RecordStoppage(stoppage_kind, fouler, fouled, 0, 0);
    FoulsRestartAfterDecision(fouler, fouled, 0, otherwise, delay);
    EvtGame_FouledFace(fouled);
    EvtGame_IdleFace(fouler);
    EvtGame_TeamReactions(fouler);
    EvtGame_CoachReaction(fouler->team, 6);
}

}  // namespace

int32_t PlayerStats_GetFoulCount(const AI_QBL_ACTOR* player, PLAYER_FOUL_COUNTER counter, int32_t slot) {
    const auto found = FoulsGame().players.find(player);
    if (found == FoulsGame().players.end() || slot < 0 || slot >= kFoulsSlots) return 0;
    return found->second.counts[slot][counter];
}

void PlayerStats_CountTechnicalFoul(AI_QBL_ACTOR* player) { FoulsCount(player, PLAYER_FOUL_TECHNICAL); }
void PlayerStats_CountFlagrant1Foul(AI_QBL_ACTOR* player) { FoulsCount(player, PLAYER_FOUL_FLAGRANT1); }

bool Player_IsEjected(const AI_QBL_ACTOR* player) {
    const auto found = FoulsGame().players.find(player);
    return found != FoulsGame().players.end() && found->second.ejected;
}

void Fouls_SetEjectionRules(int32_t technical, int32_t flagrant) {
    FoulsGame().technical_ejection = technical;
    FoulsGame().flagrant_ejection = flagrant;
}

void Fouls_ResetGame() {
    FoulsGame().players.clear();
    Fouls_SetEjectionRules(1, 1);
}

void Player_CheckEjection(AI_QBL_ACTOR* player) {
    if (!player) return;
    const int32_t setup_mode = GameMode_GetSetupMode();
    if (setup_mode == 5 || setup_mode == 6 || setup_mode == 12) return;
    const FOULS_GAME& game = FoulsGame();
    const bool technicals = game.technical_ejection && PlayerStats_GetFoulCount(player, PLAYER_FOUL_TECHNICAL, 0) >= 2;
    const bool flagrants = game.flagrant_ejection && (PlayerStats_GetFoulCount(player, PLAYER_FOUL_FLAGRANT1, 0) > 1 ||
                                                      PlayerStats_GetFoulCount(player, PLAYER_FOUL_FLAGRANT2, 0) > 0);
    FOULS_PLAYER_RECORD& record = FoulsGame().players[player];
    record.ejected = technicals || flagrants;
    if (!record.ejected) return;
    GameStats_CountEjection(player);
    Game_SetEjectedPlayer(player, GameEvents_Now());
    Officials_MakeCall(OFFICIAL_CALL_EJECTION);
    GameClock_ResetShotClockShort();
    Director_QueueEvent(kFoulsEjectionDirectorEvent);
}

void EVT_ShootingFoul(AI_QBL_ACTOR* a, AI_QBL_ACTOR* b, int32_t detail, int32_t after_release) {
    EvtGame_Log("EVT_ShootingFoul", __LINE__);
    if (!a || !b || a->team == b->team) return;
    if (GameFlow_GetState()->period_clock.time < kFoulsLatestWhistle) return;
    AI_QBL_ACTOR* defender = a->team == FoulsDefense() ? a : b;
    AI_QBL_ACTOR* shooter = defender == a ? b : a;
    if (!FoulsInjuryAllows(shooter) || !FoulsLive()) return;
    AI_BALL* ball = AI_GetGameBall();
    if (GameType_GetRuleFlag(kFoulsRuleFlagConvertShootingFoul) && ball && ball->holder == shooter) {
        AiTrace_Record("Game_ConvertShootingFoul");
        return;
    }
    GameEvents_ClearPendingAssist();
    GameEvents_RecordKind(5);
    EvtGame_Whistle();
    Team_AddFoul(defender, 1);
    Game_RecordFoul(defender, shooter, 5, 1);
    Player_ApplyFoulToShot(shooter);
    const int32_t shots = ball && (ball->flags & kFoulsBallLongShot) ? 3 : 2;
    GameFlow_GetState()->restart = RESTART_RECORD{shooter, 8, 1, shots, 0.0f};
    EvtGame_ScheduleRestart(GAME_EVENT_RESTART_FREE_THROWS, defender, shooter, 5.0f);
    GamePresentation_RecordStoppage(28, defender, shooter, detail, detail);
    Officials_MakeCall(OFFICIAL_CALL_SHOOTING_FOUL);
    EvtGame_FouledFace(shooter);
    EvtGame_IdleFace(defender);
    EvtGame_CoachReaction(defender->team, 4);
    EvtGame_CoachReaction(shooter->team, 6);
    EvtGame_TeamReactions(defender);
    if (Mvs_GetActorStateType(defender) != 27) GameEvents_SetPrincipals(defender, shooter);
    if (!after_release) AiTrace_Record("GameFlow_OnShootingFoulDuringShot");
}

void EVT_ChargingFoul(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* charger) {
    EvtGame_Log("EVT_ChargingFoul", __LINE__);
    if (!defender || !charger || defender->team == charger->team) return;
    if (!FoulsLive() || !FoulsInjuryAllows(defender)) return;
    const AI_BALL* ball = AI_GetGameBall();
    if (!ball || (ball->holder != defender && ball->holder != charger)) {
        // Nobody with the ball: the contact is the charger's off-ball foul.
        EVT_DefensiveOffballFoul(charger, defender);
        return;
    }
    GameEvents_NoteCall(charger);
    FoulsClearLiveAttempt();
    EvtGame_Whistle();
    Team_AddFoul(charger, 1);
    Game_RecordFoul(charger, defender, 1, 0);
    EVT_Turnover(charger, 3);
    GamePresentation_RecordStoppage(17, charger, defender, 0, 0);
    Player_ApplyFoulToShot(charger);
    EvtGame_SetUpInbound(defender->team, 1, 0);
    GameEvents_RecordKind(1);
    EvtGame_ScheduleRestart(GAME_EVENT_RESTART_BALL_DOWN, charger, defender, 6.0f);
    Officials_MakeCall(OFFICIAL_CALL_CHARGING_FOUL);
    EvtGame_IdleFace(charger);
    EvtGame_FouledFace(defender);
    EvtGame_TeamReactions(charger);
    EvtGame_CoachReaction(charger->team, 6);
    if (Mvs_GetActorStateType(charger) != 27) GameEvents_SetPrincipals(charger, defender);
}

void EVT_DefensiveOffballFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled) {
    EvtGame_Log("EVT_DefensiveOffballFoul", __LINE__);
    if (!fouler || !fouled || !FoulsLive() || !FoulsInjuryAllows(fouled)) return;
    GameEvents_SetPrincipals(fouler, fouled);
    FoulsCallPersonalFoul(fouler, fouled, 15, 23, GAME_EVENT_RESTART_DEAD_BALL, 5.0f);
}

int32_t EVT_IllegalPick(AI_QBL_ACTOR* screener, AI_QBL_ACTOR* fouled) {
    EvtGame_Log("EVT_IllegalPick", __LINE__);
    if (!screener || !GameType_GetRuleValue(kFoulsRuleIllegalPicks) || !FoulsInjuryAllows(fouled)) return 0;
    GameEvents_NoteCall(screener);
    EvtGame_Whistle();
    // An illegal pick is an offensive foul that never counts as a team foul.
    Game_RecordFoul(screener, fouled, 14, 0);
    EVT_Turnover(screener, 11);
    GamePresentation_RecordStoppage(24, screener, fouled, 0, 0);
    AiTrace_Record("Player_OnIllegalPick");
    EvtGame_StopClock();
    EvtGame_SetUpInbound(EvtGame_GetOtherTeam(screener->team), 2, 0);
    GameEvents_RecordKind(14);
    EvtGame_ScheduleRestart(GAME_EVENT_RESTART_DEAD_BALL, screener, fouled, 1.1f);
    if (!FoulsBallInFlight()) FoulsClearLiveAttempt();
    Officials_MakeCall(OFFICIAL_CALL_ILLEGAL_PICK);
    GameEvents_SetPrincipals(screener, nullptr);
    EvtGame_IdleFace(screener);
    EvtGame_TeamReactions(screener);
    EvtGame_CoachReaction(screener->team, 6);
    return 1;
}

void EVT_TechnicalFoul(AI_QBL_ACTOR* object, int32_t detail) {
    if (!object) return;
    if (object->kind == AI_KIND_COACH || object->kind == AI_KIND_ASSISTANT_COACH) {
        EVT_CoachTechnicalFoul(object, detail);
    } else {
        EVT_PlayerTechnicalFoul(object, detail);
    }
}

void EVT_CoachTechnicalFoul(AI_QBL_ACTOR* coach, int32_t detail) {
    EvtGame_Log("EVT_CoachTechnicalFoul", __LINE__);
    Team_AwardTechnical(coach, detail);
    GamePresentation_RecordStoppage(26, coach, nullptr, detail, 0);
}

void EVT_PlayerTechnicalFoul(AI_QBL_ACTOR* player, int32_t detail) {
    EvtGame_Log("EVT_PlayerTechnicalFoul", __LINE__);
    PlayerStats_CountTechnicalFoul(player);
    Player_CheckEjection(player);
    GAME_FLOW_STATE& state = *GameFlow_GetState();
    // Free throws under way come back once the technical's are shot.
    if (GameType_GetGameState() == GAME_STATE_FREE_THROWS && state.restart.count > 0) state.saved_restart = state.restart;
    GameFlow_AwardDeadBall(1, player, nullptr);
    GamePresentation_RecordStoppage(26, player, nullptr, detail, 0);
}

void EVT_BlockingFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled, int32_t detail) {
    EvtGame_Log("EVT_BlockingFoul", __LINE__);
    if (AI_BALL* ball = AI_GetGameBall()) ball->flags &= ~kFoulsBallLongShot;
    if (!fouler || !fouled || !FoulsLive() || !FoulsInjuryAllows(fouler)) return;
    EvtGame_Whistle();
    Player_ApplyFoulToShot(fouled);
    GameEvents_RecordKind(2);
    EvtGame_SetUpInbound(fouled->team, 1, 0);
    Team_AddFoul(fouler, 1);
    FoulsRestartAfterDecision(fouler, fouled, detail, GAME_EVENT_RESTART_BALL_DOWN, 6.0f);
    Game_RecordFoul(fouler, fouled, 2, 0);
    GamePresentation_RecordStoppage(19, fouler, fouled, detail, 0);
    EvtGame_FouledFace(fouled);
    EvtGame_IdleFace(fouler);
    EvtGame_TeamReactions(fouler);
    EvtGame_CoachReaction(fouler->team, 6);
    Officials_MakeCall(OFFICIAL_CALL_BLOCKING_FOUL);
}

void EVT_ReachingFoul(AI_QBL_ACTOR* fouled, AI_QBL_ACTOR* fouler) {
    EvtGame_Log("EVT_ReachingFoul", __LINE__);
    if (!fouler || !fouled || !FoulsInjuryAllows(fouled) || !FoulsLive()) return;
    FoulsCallPersonalFoul(fouler, fouled, 6, 18, GAME_EVENT_RESTART_BALL_DOWN, 0.5f);
}

void EVT_IntentionalFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled, int32_t detail) {
    EvtGame_Log("EVT_IntentionalFoul", __LINE__);
    if (!fouler || !fouled) return;
    EvtGame_Whistle();
    Officials_MakeCall(OFFICIAL_CALL_FOUL);
    if (fouler->team == GameFlow_GetState()->offense) FoulsClearLiveAttempt();
    GameEvents_RecordKind(7);
    EvtGame_SetUpInbound(fouled->team, 1, 0);
    Team_AddFoul(fouler, 1);
    int32_t assisted = 0;
    const bool free_throws = Fouls_AwardFreeThrows(fouled, fouler, 1, &assisted, detail) != 0;
    EvtGame_ScheduleRestart(free_throws ? GAME_EVENT_RESTART_FREE_THROWS : GAME_EVENT_RESTART_DEAD_BALL, fouler, fouled,
                            0.5f);
    Game_RecordFoul(fouler, fouled, 7, assisted);
    GamePresentation_RecordStoppage(21, fouler, fouled, detail, 0);
}

void EVT_OverTheBackFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled) {
    EvtGame_Log("EVT_OverTheBackFoul", __LINE__);
    if (!fouler || !fouled) return;
    const RESTART_RECORD& free_throws = GameFlow_GetState()->restart;
    if (free_throws.sub_kind == 3 && free_throws.count > 0) return;
    GameEvents_SetPrincipals(fouler, fouled);
    if (!FoulsLive() || !FoulsInjuryAllows(fouled)) return;
    FoulsCallPersonalFoul(fouler, fouled, 8, 22, GAME_EVENT_RESTART_DEAD_BALL, 5.0f);
}

void EVT_CollisionFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled) {
    EvtGame_Log("EVT_CollisionFoul", __LINE__);
    if (!fouler || !fouled || fouler->team == fouled->team || !FoulsLive() || !FoulsInjuryAllows(fouled)) return;
    EvtGame_Whistle();
    Officials_MakeCall(OFFICIAL_CALL_FOUL);
    GameEvents_SetPrincipals(fouler, fouled);
    // An offensive player's collision is neither a team foul nor worth free throws.
    const bool defensive = fouler->team != GameFlow_GetState()->offense;
    if (defensive) Team_AddFoul(fouler, 1);
    Game_RecordFoul(fouler, fouled, 12, 0);
    EvtGame_SetUpInbound(fouled->team, 1, 0);
    GamePresentation_RecordStoppage(20, fouler, fouled, 0, 0);
    GameEvents_RecordKind(12);
    int32_t assisted = 0;
    const bool free_throws = defensive && Fouls_AwardFreeThrows(fouled, fouler, 0, &assisted, 0) != 0;
    EvtGame_ScheduleRestart(free_throws ? GAME_EVENT_RESTART_FREE_THROWS : GAME_EVENT_RESTART_DEAD_BALL, fouler, fouled,
                            5.0f);
    EvtGame_TeamReactions(fouler);
    EvtGame_CoachReaction(fouler->team, 6);
}

void EVT_ContactFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled) {
    EvtGame_Log("EVT_ContactFoul", __LINE__);
    if (!fouler || !fouled || !FoulsLive() || !FoulsInjuryAllows(fouler)) return;
    EvtGame_Whistle();
    GameEvents_RecordKind(17);
    EvtGame_SetUpInbound(fouled->team, 1, 0);
    Team_AddFoul(fouler, 1);
    FoulsRestartAfterDecision(fouler, fouled, 0, GAME_EVENT_RESTART_BALL_DOWN, 6.0f);
    Game_RecordFoul(fouler, fouled, 17, 0);
    GamePresentation_RecordStoppage(25, fouler, fouled, 0, 0);
    EvtGame_FouledFace(fouled);
    EvtGame_IdleFace(fouler);
    EvtGame_TeamReactions(fouler);
    EvtGame_CoachReaction(fouler->team, 6);
    Officials_MakeCall(OFFICIAL_CALL_CONTACT_FOUL);
}

void EVT_Flagrant1Foul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled, int32_t detail) {
    EvtGame_Log("EVT_Flagrant1Foul", __LINE__);
    if (!fouler || !FoulsGame().flagrant_ejection || !FoulsInjuryAllows(fouler)) return;
    PlayerStats_CountFlagrant1Foul(fouler);
    Player_CheckEjection(fouler);
    GameEvents_RecordKind(18);
    GameClock_ResetShotClock();
    GameFlow_AwardDeadBall(4, fouler, fouled);
    Game_RecordFoul(fouler, fouled, 18, detail);
    GamePresentation_RecordStoppage(26, fouler, fouled, detail, 1);
}
