// Game events: what a whistle sets off once a rule decision has been made
// elsewhere (a motion state detecting contact, the team AI timing a
// violation, the ball leaving the court). This header holds what every event
// shares: the last-event record, the officials' call dispatch, the restart
// record and the standard whistle steps the events compose.
#pragma once

#include <cstdint>

#include "basketball/gameflow/gameflow_state.h"

class AI_BALL;
class AI_OFFICIAL;
class AI_QBL_ACTOR;
class AI_TEAM;

// The last game event and the last call. Readers treat the current kind as
// recent for two seconds of game-clock time.
struct GAME_EVENT_RECORD {
    int32_t current_kind;
    int32_t previous_kind;
    float current_time;
    float previous_time;
    AI_QBL_ACTOR* called_actor;
    float call_time;
    int32_t call_kind;
    // The principals of the last call and their partners (the next player of
    // the team's list, wrapping to the first).
    AI_QBL_ACTOR* principal;
    AI_QBL_ACTOR* principal_partner;
    AI_QBL_ACTOR* second;
    AI_QBL_ACTOR* second_partner;
    // An assist waiting on the next shot; fouls and goaltending clear it.
    AI_QBL_ACTOR* assist_passer;
    AI_QBL_ACTOR* assist_receiver;
    float assist_seconds;
};

// The kinds of call the officials make; the table in the dispatch gives the
// signal of each.
enum OFFICIAL_CALL_KIND : int32_t {
    OFFICIAL_CALL_OBSERVE = 1,
    OFFICIAL_CALL_OBSERVE_MODE1 = 2,
    OFFICIAL_CALL_JUMP_BALL = 3,
    OFFICIAL_CALL_FREE_THROWS = 4,
    OFFICIAL_CALL_INBOUND = 5,
    OFFICIAL_CALL_FOUL = 6,
    OFFICIAL_CALL_CONTACT_FOUL = 7,
    OFFICIAL_CALL_DOUBLE_DRIBBLE = 9,
    OFFICIAL_CALL_SHOOTING_FOUL = 10,
    OFFICIAL_CALL_BLOCKING_FOUL = 11,
    OFFICIAL_CALL_CHARGING_FOUL = 12,
    OFFICIAL_CALL_DEFENSIVE_GOALTEND = 13,
    OFFICIAL_CALL_ILLEGAL_PICK = 14,
    OFFICIAL_CALL_OFFENSIVE_GOALTEND = 15,
    OFFICIAL_CALL_BACKCOURT = 16,
    OFFICIAL_CALL_DEFENSIVE_THREE_SECONDS = 17,
    OFFICIAL_CALL_THREE_SECONDS = 18,
    OFFICIAL_CALL_OUT_OF_BOUNDS = 19,
    OFFICIAL_CALL_SHOT_CLOCK = 20,
    OFFICIAL_CALL_FIVE_SECONDS = 21,
    OFFICIAL_CALL_EIGHT_SECONDS = 22,
    OFFICIAL_CALL_LONG_SHOT_RELEASED = 23,
    OFFICIAL_CALL_OUTSIDE_SHOOTING_AREA = 24,
    OFFICIAL_CALL_LONG_SHOT_CREDITED = 25,
    OFFICIAL_CALL_LONG_SHOT_MISSED = 26,
    OFFICIAL_CALL_HELD_BALL = 27,
    OFFICIAL_CALL_TIMEOUT = 28,
    OFFICIAL_CALL_REVIEW = 29,
    OFFICIAL_CALL_REVIEW_OTHER = 30,
    OFFICIAL_CALL_TIMEOUT_ENDED = 31,
    OFFICIAL_CALL_KICKED_BALL = 32,
    OFFICIAL_CALL_FREE_THROW_VIOLATION = 33,
    OFFICIAL_CALL_EJECTION = 35,
};

// The restart the events hand to the game flow: the principals, the resume
// time, the armed word (always 1 from an event) and whether the ball was in
// flight when the whistle blew.
using GAMEFLOW_RESTART_RECORD = STOPPAGE_RECORD;

// The restart pairs (condition, action) the events schedule.
enum GAME_EVENT_RESTART : int32_t {
    GAME_EVENT_RESTART_DEAD_BALL,
    GAME_EVENT_RESTART_BALL_DOWN,
    GAME_EVENT_RESTART_FREE_THROWS,
    GAME_EVENT_RESTART_GOALTEND,
};

// The record and its lifetime.
GAME_EVENT_RECORD* GameEvents_GetRecord();
// Clears the record for a new game.
void GameEvents_Init();
// Game-clock seconds of the game world (0 without one).
float GameEvents_Now();
void GameEvents_RecordKind(int32_t kind);
void GameEvents_NoteCall(AI_QBL_ACTOR* actor);
// The current kind while less than 2 s have passed since it was recorded, else 0.
int32_t GameEvents_GetRecentKind();
bool GameEvents_IsRecentKind(int32_t kind);
// The next player of the actor's team list after him, wrapping to the first.
AI_QBL_ACTOR* GameEvents_GetPartner(AI_QBL_ACTOR* actor);
// Principal := a (and partner); second := b (and partner) when b is given.
void GameEvents_SetPrincipals(AI_QBL_ACTOR* a, AI_QBL_ACTOR* b);
void GameEvents_ClearPrincipals();
void GameEvents_ClearPendingAssist();

// Officials.
// The signal an official gives for a call kind (-1 for kinds without one).
int32_t Officials_GetSignalForCall(int32_t call_kind);
// Writes the kind into the record and hands it to the officials it concerns.
void Officials_MakeCall(int32_t call_kind);
// The active official nearest the ball on the floor (the earlier one on a
// tie); the side filter skips the side officials on the free-throw
// shooter's half. Gives him the call; null when nobody qualifies.
AI_OFFICIAL* Officials_FindNearestToBall(int32_t call_kind, int32_t side_filter);
void Officials_SetUpFreeThrows();
// The first active official in the list (walk with AI_NextInGroup).
AI_OFFICIAL* Officials_GetFirst();

// The standard steps the events compose, in the order each event gives.
void EvtGame_Log(const char* event_name, int32_t line);
void EvtGame_Whistle();
// Stops the period clock.
void EvtGame_StopClock();
void EvtGame_SetUpInbound(AI_TEAM* team, int32_t spot_kind, int32_t side);
// Schedules the restart after a delay and sets the dead-ball state.
void EvtGame_ScheduleRestart(GAME_EVENT_RESTART pair, AI_QBL_ACTOR* first, AI_QBL_ACTOR* second, float delay);
void EvtGame_WhistleFace(AI_QBL_ACTOR* actor);
void EvtGame_IdleFace(AI_QBL_ACTOR* actor);
void EvtGame_FouledFace(AI_QBL_ACTOR* victim);
// The actor's team reacts 14, the other 13.
void EvtGame_TeamReactions(AI_QBL_ACTOR* actor);
void EvtGame_CoachReaction(AI_TEAM* team, int32_t reaction);
AI_TEAM* EvtGame_GetOtherTeam(const AI_TEAM* team);

// The ejection test after a technical or flagrant foul.
void Player_CheckEjection(AI_QBL_ACTOR* player);
