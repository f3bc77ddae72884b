// Small cost rules that pick one player of a team: the free teammate a
// user's control may switch to, the settled teammate, the teammate who can
// stop a drive, whether a receiver is worth a pass ahead or finishes well,
// and the watch for a teammate coming to screen for the ball possessor.
#pragma once

class AI_PLAYER;
class AI_TEAM;

AI_PLAYER* AI_PickFreeTeammate(const AI_TEAM* team, AI_PLAYER* excluded);
AI_PLAYER* AI_PickSettledTeammate(AI_PLAYER* player);
AI_PLAYER* AI_PickDriveStopper(AI_PLAYER* player);
// The cost part of the free-teammate rule for a predicted distance d to
// the basket, before the rating and behaviour terms.
float AI_FreeTeammateDistanceCost(float distance, bool beyond_basket);

bool Pass_IsAheadTarget(AI_PLAYER* receiver, float distance);
bool Pass_IsGoodFinisher(AI_PLAYER* player);
float Pass_GetFinishingScore(AI_PLAYER* player);

void BallScreen_Update();
bool BallScreen_FindScreener(AI_PLAYER* possessor);
bool BallScreen_IsWatching();
AI_PLAYER* BallScreen_GetScreener();
void BallScreen_Reset();
