// The offense's set-play driver: calling a play, laying it out, walking the
// players to its start spots, starting its steps once they are set, and
// breaking it off when it stalls or the clock says so. The late-game step
// lives here too: near the end of a game it breaks plays off for the
// offense and orders the defence to foul or to trap.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_TEAM;
struct TEAMAI_CONTROL_RECORD;

// Offence phases the driver moves through (the others belong to the
// phase step).
constexpr int32_t SETPLAY_PHASE_TRANSITION = 1;
constexpr int32_t SETPLAY_PHASE_CALLED = 3;
constexpr int32_t SETPLAY_PHASE_RUNNING = 4;
constexpr int32_t SETPLAY_PHASE_BROKEN_OFF = 6;

// Sub-phases of a called play.
constexpr int32_t SETPLAY_SUB_LAY_OUT = 0;
constexpr int32_t SETPLAY_SUB_SEND = 1;
constexpr int32_t SETPLAY_SUB_WAIT = 2;

// No play has been called (the play-call time).
constexpr float SETPLAY_NO_CALL_TIME = 3.4028235e38f;

// Makes the reference (0: the team's own choice) the offense's called play
// with its option; a nonzero reference that does not fit the game state (an
// inbound play outside an inbound, another play during one) is ignored.
void TeamAi_CallPlay(uint32_t reference, int32_t option);
// Whether the reference may be called in the current game state.
bool TeamAi_IsPlayValidForState(uint32_t reference);
// Breaks off the play of the player's team (phase 6) in live play.
void TeamAi_BreakOffPlay(const AI_PLAYER* player);
void TeamAi_BreakOffTeamPlay(AI_TEAM* team);
// Once a frame for the team on offense.
void TeamAi_UpdateSetPlay(AI_TEAM* team);
// Re-calls a stalled play (the offense's record).
void TeamAi_CheckStalledPlay(TEAMAI_CONTROL_RECORD* record);
// Ends the transition phase for both teams.
void TeamAi_ResetTransitionPhase();
// The late-game situations of both teams and the defence's foul or trap.
void TeamAi_UpdateLateGame();
