// What the controller upkeep asks of the controllers' owners, the camera,
// the team display and the game types.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_TEAM;
struct CON_CONTROLLER;

// The kind of the running game type (1: a kind without ball-state bits).
int32_t GameType_GetKind();
// A user's controller time-out: whether it has passed, and its refresh.
bool Con_HasTimeoutPassed(const CON_CONTROLLER* controller);
void Con_RefreshTimeout(CON_CONTROLLER* controller);
// The controller's own frame with the seconds since the possession began.
void Con_UpdateController(CON_CONTROLLER* controller, float possession_seconds);
// Whether the user's input is blocked this frame.
bool Con_IsInputBlocked(const CON_CONTROLLER* controller);
// Resets the controller's state (state 0, or a state 6 that no longer
// applies) and re-initialises it after a restored input block.
bool Con_IsStateStale(const CON_CONTROLLER* controller);
void Con_ResetState(CON_CONTROLLER* controller);
void Con_Reinitialise(CON_CONTROLLER* controller);
// The request-201 hook of the player.
void Player_RunRequestHook(AI_PLAYER* player, int32_t request);
// The team display record's flag (users on both teams, three or more).
void TeamDisplay_SetBothTeamsFlag(bool on);
bool TeamDisplay_GetBothTeamsFlag();
// The team's half-court flag (mirrored into controller flag 0x20000).
bool AiTeam_IsHalfCourtTeam(const AI_TEAM* team);
// The two-sided notice of the game set-up and whether a career game runs.
bool Notice_IsTwoSidedPending();
void Notice_ClearTwoSided();
void Notice_SetTwoSidedForTests(bool pending);
bool Career_IsGameActive();
// The seconds since the possession began.
float GameClock_GetPossessionElapsed();
