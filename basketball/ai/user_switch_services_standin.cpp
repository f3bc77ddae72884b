// Until the player choice rules are built, every choice is the player's
// next free teammate in team order, and nobody is picked to stop a drive.
#include "basketball/ai/user_switch_services.h"

#include "basketball/ai/con_slots.h"

AI_PLAYER* AI_PickFreeTeammate(const AI_TEAM*, AI_PLAYER* player) { return Con_FindNextSwitchTarget(player); }
AI_PLAYER* AI_PickDriveStopper(AI_PLAYER*) { return nullptr; }
AI_PLAYER* AI_PickSettledTeammate(AI_PLAYER* player) { return Con_FindNextSwitchTarget(player); }
