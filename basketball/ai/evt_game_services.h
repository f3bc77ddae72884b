// What the game events ask of the officials' behaviours, the motion states,
// the team AI, the reactions and the presentation. Until those subsystems
// exist the answers come from stand-ins that record each call in the AI call
// trace; the motion-state type of an actor is whatever a test sets.
#pragma once

#include <cstdint>

class AI_OFFICIAL;
class AI_QBL_ACTOR;
class AI_TEAM;
struct KZVECTOR4;

// Officials' behaviours.
void Official_PushMakeCall(AI_OFFICIAL* official, int32_t signal);
void Official_PushMakeCallPair(AI_OFFICIAL* official, int32_t first_signal, int32_t second_signal);
void Official_EndTopBehaviour(AI_OFFICIAL* official);
void Official_PushObserveGame(AI_OFFICIAL* official, int32_t mode);
void Official_PushTossJumpBall(AI_OFFICIAL* official);
void Official_PushOfficiateInbound(AI_OFFICIAL* official);
void Official_PushReviewPlay(AI_OFFICIAL* official);
void Official_PushOfficiateFreeThrows(AI_OFFICIAL* official);
void Official_EndOfficiateFreeThrows(AI_OFFICIAL* official);
bool Official_IsOfficiatingInbound(const AI_OFFICIAL* official);
bool Official_IsOfficiatingFreeThrows(const AI_OFFICIAL* official);

// Motion-state type of an actor (0 for none).
int32_t Mvs_GetActorStateType(const AI_QBL_ACTOR* actor);
void MvsStateTypes_Set(const AI_QBL_ACTOR* actor, int32_t type);
void MvsStateTypes_Clear();

// Team AI: the inbound set-up at a spot kind (0 sideline, 1 sideline level
// with the ball, 2, 5 and 6 other spots) and side sign, or at a given spot.
void Team_SetUpInbound(AI_TEAM* team, int32_t spot_kind, int32_t side);
void Team_SetUpInboundAt(AI_TEAM* team, const KZVECTOR4& spot);
void Team_ResolveLastPossession(AI_QBL_ACTOR* player, int32_t kind);
void Game_SetUpHeldBall(AI_QBL_ACTOR* player, AI_QBL_ACTOR* other);

// Faces, reactions and the turnover fan-out.
void Facial_RequestState(AI_QBL_ACTOR* actor, int32_t state);
void Facial_RequestRandomIdleState(AI_QBL_ACTOR* actor);
void Team_RequestReaction(AI_TEAM* team, int32_t reaction);
void Coach_RequestSidelineReaction(AI_TEAM* team, int32_t reaction);
void EVT_Turnover(AI_QBL_ACTOR* player, int32_t turnover_kind);

// Presentation.
void GamePresentation_RecordStoppage(int32_t stoppage_kind, AI_QBL_ACTOR* a, AI_QBL_ACTOR* b, int32_t detail,
                                     int32_t value);

// The newest play-history event of a type (its player and history time;
// false when none) and the receiver a pass in flight is thrown to.
bool GameHistory_GetNewestPlayEvent(int32_t type, AI_QBL_ACTOR** player, float* time);
void GameHistory_SetNewestPlayEvent(int32_t type, AI_QBL_ACTOR* player, float time);
AI_QBL_ACTOR* Ball_GetPassReceiver();
void Ball_SetPassReceiver(AI_QBL_ACTOR* receiver);
// Resets the settable answers above (tests).
void EvtGameServices_Reset();

// Fouls: the team foul, the foul's record (story, counters, career,
// presentation, coaching), its effect on a shot in the air, the technical
// award of a coach and the pending ejected player.
void Team_AddFoul(AI_QBL_ACTOR* fouler, int32_t count);
void Game_RecordFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled, int32_t kind, int32_t free_throw_flag);
void Player_ApplyFoulToShot(AI_QBL_ACTOR* player);
void Team_AwardTechnical(AI_QBL_ACTOR* coach, int32_t detail);
void Game_SetEjectedPlayer(AI_QBL_ACTOR* player, float time);
