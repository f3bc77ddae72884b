// What the drive and alley-oop scorers ask of the coaching, the play runner
// and the motion states that are not part of the decision itself.
#pragma once

#include <cstdint>

class AI_TEAM;
class AI_QBL_ACTOR;

// The strength of the coach's current call (0 without one, up to 1).
float Offense_GetCallStrength(const AI_TEAM* team);
void Offense_SetCallStrength(float strength);
// The team plays its isolation set.
bool TeamAi_IsIsolationMode(const AI_TEAM* team);
void TeamAi_SetIsolationMode(bool on);
// The play runner holds its players (no pressure on a drive's lane).
bool PlayRun_IsHoldFlagSet();
void PlayRun_SetHoldFlag(bool on);
// A team-mate's motion lets him go up for a lob, and the pair has a lob
// animation between them.
bool Mvs_IsLobCapable(AI_QBL_ACTOR* receiver);
bool Mvs_HasLobForPair(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver);
void Mvs_SetLobAnswers(bool capable, bool pair);
// Seconds since the receiver's last lob call (large when none was made).
float Offense_GetSecondsSinceLobCall(const AI_QBL_ACTOR* receiver);
