// What the set-play roles ask of the coaching: the partner and role
// mapping of a play, a play to call, the play's category, the team's
// user-control and automatic-play tests, the player of the ball role and
// the wing runners.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_TEAM;

AI_PLAYER* Coach_GetPlayPartner(AI_PLAYER* player, int32_t play_type);
// Fills out[role] with a 0-based position slot per role.
void Coach_MapPlayRoles(uint32_t reference, int32_t first_slot, int32_t second_slot, int32_t key_slot, int32_t out[5]);
uint32_t Coach_ChoosePlay(AI_TEAM* team);
int32_t Coach_GetPlayCategory(uint32_t reference);
bool Coach_IsUnderUserControl(const AI_TEAM* team, const AI_PLAYER* player);
bool Coach_IsAutomaticPlay(const AI_TEAM* team);
AI_PLAYER* Coach_GetBallRolePlayer(const AI_TEAM* team);
void Coach_PickWingRunners(AI_TEAM* team, AI_PLAYER** left, AI_PLAYER** right);
// The team's default speed kind for walking to spots.
int32_t Coach_GetDefaultMoveSpeedKind(const AI_TEAM* team);
// Whether the actor's top behaviour carries the flag.
bool Bhv_TopCarriesFlag(AI_PLAYER* player, uint32_t flag);
