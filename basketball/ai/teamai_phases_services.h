// What the team-AI phases, resets, roles and time-outs ask of the
// behaviours, the learned plays, the set plays, the help graph and the
// coaching.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_TEAM;

// Whether the behaviours hold the phase where it is.
bool Bhv_ArePhaseChangesHeld();
void SetPlay_EnterPhase(AI_TEAM* team);
void SetPlay_ClearCurrent();
void Transition_OpenWindow();
// Whether the player's record carries the ball-handler designation.
bool Player_IsDesignatedBallHandler(const AI_PLAYER* player);
// The situation's team flag (control bit 1).
bool Situation_GetTeamFlag(const AI_TEAM* team);
// The coaching's reason for a time-out now (0 none; 9 must call, 1, 5-8
// the other rules).
int32_t Coach_GetTimeoutReason(const AI_TEAM* team);
void Coach_SetTimeoutReasonForTests(int32_t reason);
