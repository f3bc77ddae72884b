// The defending team's records of a frame, in their fixed order: the team
// help (threat, helper and rotators), the stop-ball, the double-team call
// and the traps, the switches, the matchup plan, which reads the matchups
// the earlier steps settled, and last the charge watch over a tracked shooter.
#include "basketball/ai/def_gambles.h"
#include "basketball/ai/double_team.h"
#include "basketball/ai/liveplay_services.h"
#include "basketball/ai/matchup_switch.h"
#include "basketball/ai/team_help.h"
#include "basketball/ai/teamai_state_services.h"

void TeamAi_UpdateDefensiveRecords(AI_TEAM* team) {
    if (!team) return;
    TeamAi_UpdateHelpDefense(team);
    TeamAi_UpdateStopBall(team);
    TeamAi_UpdateDoubleTeam(team);
    Trap_Update(team);
    TeamAi_UpdateSwitches(team);
    TeamAi_UpdateMatchupPlan(team);
    Def_UpdateChargeWatch();
}
