// What free offense asks of its neighbours: the spacing move and spots,
// ball-holding times, behaviour flags, the play-call hold thresholds, the
// play list choice and the screen spot table.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_TEAM;
struct SCREEN_ORDER_RECORD;

void Freelance_StartSpacingMove(AI_PLAYER* handler, int32_t spot);
// Whether the player stands farther than the limit from his spacing spot.
bool Freelance_IsOffSpacingSpot(AI_PLAYER* player, float limit);
float Mvs_GetBallHoldingTime(const AI_PLAYER* player);
// Seconds since the top behaviour began when it is the freelance ball
// handler's, else 0.
float Bhv_GetFreelanceHandlerTime(const AI_PLAYER* player);
bool Bhv_TopHasFlag(const AI_PLAYER* player, uint32_t flag);
bool Bhv_StackHasFlag(const AI_PLAYER* player, uint32_t flag);
// The play-call hold threshold for set-up word b (1: the first of the
// current pace level's pair).
float Coach_GetPlayCallHoldThreshold(int32_t setup_word);
// Calls a play from the current list (random: a random usable entry);
// false when none is usable.
bool Play_ChooseFromList(AI_TEAM* team, bool random);
// The screen spot for the teammate against his defender as seen from the
// screener (0: none).
int32_t Screen_ChooseSpot(AI_PLAYER* screener, AI_PLAYER* teammate, AI_PLAYER* defender);
// Gives the teammate the screen order (cut or use-screen with a move).
void Bhv_GiveScreenOrder(AI_PLAYER* teammate, AI_PLAYER* screener, const SCREEN_ORDER_RECORD& order);
// The nearest opponent in front of the player within reach, his own
// defender excepted (null when none).
AI_PLAYER* Player_FindScreenTarget(AI_PLAYER* player);
// Whether the player's running play step gives him a part.
bool PlayRun_HasPart(const AI_PLAYER* player);
// The break-off rating test of a ball possessor.
bool Player_PassesBreakOffTest(AI_PLAYER* possessor);

// The offense's ball-handler tracker (kept by its isolation logic): the
// frame's refresh for the handler and its state (3: isolation engaged).
void Offense_UpdateHandlerTracker(AI_PLAYER* handler);
int32_t Offense_GetHandlerTrackerState();
// The free-offense spacing of the handler's team begins.
void Coach_StartFreeOffenseSpacing(AI_PLAYER* handler, int32_t spot);
// A computer handler's permission to go into free offense, and the team's
// free-offense setting (0: the computer runs free offense).
bool Player_MayStartFreeOffense(const AI_PLAYER* player);
int32_t TeamAi_GetFreeOffenseSetting(const AI_TEAM* team);
// The motion data's readiness timer.
float Mvs_GetReadiness(const AI_PLAYER* player);
// Whether a teammate is free for team play: no scripted move and his
// availability test passes.
bool Player_IsFreeForTeamPlay(const AI_PLAYER* player);
// The receiver's order value, the order that makes him receive from the
// passer (true when accepted), his busy flag and the ball-side hook.
int32_t Player_GetOrderValue(const AI_PLAYER* receiver);
bool Bhv_OrderReceiveFrom(AI_PLAYER* receiver, AI_PLAYER* passer, int32_t receiver_value, int32_t order_value);
bool Player_IsBusyForPass(const AI_PLAYER* player);
void Offense_ForwardBallSideValue(int32_t extra);

// The running situation's type (0 when none runs).
int32_t Situation_GetCurrentType();

// The stand-ins' settable answers (tests).
struct FREE_OFFENSE_SERVICE_FACTS {
    float holding_time = 0.0f;
    float hold_threshold = 0.0f;
    bool off_spot = false;
    int32_t screen_spot = 0;
    AI_PLAYER* screen_target = nullptr;
    bool breaks_off = false;
    int32_t tracker_state = 0;
    float readiness = 1.0f;
    int32_t free_offense_setting = 0;
    bool order_accepted = true;
};
FREE_OFFENSE_SERVICE_FACTS* FreeOffenseServices_GetFacts();
void FreeOffenseServices_Reset();
