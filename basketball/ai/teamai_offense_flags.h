// The two flags of a team's offence record that a ball handler's behaviour
// reads and sets when it gives up its own decision: the running play is
// broken, and an action was taken out of it.
#pragma once

class AI_TEAM;

bool TeamAi_IsPlayBroken(const AI_TEAM* team);
void TeamAi_SetPlayBroken(const AI_TEAM* team, bool broken);
bool TeamAi_IsActionTaken(const AI_TEAM* team);
void TeamAi_MarkActionTaken(const AI_TEAM* team);
void TeamAi_ClearOffenseFlags();
