// What the offence's phase step asks of the team AI and the coaching layer:
// the record refresh, the break clock, the operations of the later phases,
// the offensive directive and the free-ball saver (the lane assignment and
// the outlet receiver are the possession reactions' services).
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_QBL_ACTOR;
class AI_TEAM;

// The coaching layer's offensive directive (kind: 0 none; 2 and 3 hold the
// ball; 7 push the pace; tempo: 0 no break, 1 a limited break).
struct OFFENSIVE_DIRECTIVE_RECORD {
    int32_t kind = 0;
    int32_t tempo = 2;
};

OFFENSIVE_DIRECTIVE_RECORD* AiTeam_GetOffensiveDirective(const AI_TEAM* team);
void AiTeam_SetOffensiveDirectiveForTest(const AI_TEAM* team, const OFFENSIVE_DIRECTIVE_RECORD* directive);

void TeamAi_RefreshRecord(AI_TEAM* team);
bool TeamAi_IsPhaseChangeBlocked(AI_TEAM* team);
void TeamAi_SetPhaseChangeBlockedForTest(bool blocked);
// Crossed 0, deadline now + 4.2 s, and the defence's transition set-up.
void TeamAi_StartBreakClock(AI_TEAM* team);
// Phase 3 without a play.
void TeamAi_StartSetOffense(AI_TEAM* team);
void TeamAi_NoteTransitionEnd(AI_TEAM* team);
void TeamAi_ResetPlayCall(AI_TEAM* team);
// Non-zero when the check started or changed the offence this frame.
int32_t TeamAi_CheckPlayCall();
// The team AI's operation of phases 2 to 7.
void TeamAi_RunPhaseOperation(AI_TEAM* team, int32_t phase);
bool TeamAi_ShouldStopReboundBreak(AI_TEAM* team, float tendency, int32_t advantage_class);
void TeamAi_SetStopReboundBreakForTest(bool stop);
void TeamAi_OnBreakCrossing(AI_TEAM* team, int32_t advantage_class);
// Posts a coaching event to the player's event list; false when the pool of
// event records is empty.
bool AI_PostPlayerEvent(AI_PLAYER* player, int32_t event);
// The roster's status flag 0x40000: the player takes over the designated
// handler's role when the ball reaches him in transition.
bool Player_HasTransitionHandlerStatus(const AI_PLAYER* player);
void Player_SetTransitionHandlerStatusForTest(const AI_PLAYER* player, bool on);
