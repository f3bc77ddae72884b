// The player choice rules the switching asks for: the team's free teammate
// for a player, the defender best placed to stop a drive and the settled
// teammate to take on offence.
#pragma once

class AI_PLAYER;
class AI_TEAM;

AI_PLAYER* AI_PickFreeTeammate(const AI_TEAM* team, AI_PLAYER* player);
AI_PLAYER* AI_PickDriveStopper(AI_PLAYER* player);
AI_PLAYER* AI_PickSettledTeammate(AI_PLAYER* player);
