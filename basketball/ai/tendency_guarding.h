// How a team's defenders fare when they guard the ball handler, by class
// of matchup (the attacker's band and the defender's grade), recorded into
// a recording team's profile and read back by a team that plays from its
// profile to know when the recorded guard event is due; the shared
// predicates of the tendency code and the thin hooks that forward game
// events to the recorders.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_PLAYER;
class AI_QBL_ACTOR;
class AI_TEAM;

bool AI_IsPastFrontcourtLine(const AI_ACTOR* actor);
bool AI_IsMidRangeFromBasket(const AI_ACTOR* actor);

// A roster rating 0..100 of the player (the in-game fraction scaled when
// he has no roster record).
float TendencyRec_GetRosterRating(AI_PLAYER* player, int32_t attribute);
// Band of an attacker by rating 12: 0 at 80 or more, 2 below 60, else 1.
int32_t TendencyRec_GetAttackerBand(AI_PLAYER* attacker);
// Grade of a defender by a rating: 0 at 90 or more, 1 at 80, 2 at 70, 3 below.
int32_t TendencyRec_GradeForRating(float rating);
// band + 4 x grade of the defender (by his rating 23).
int32_t TendencyRec_GetMatchupClass(AI_PLAYER* defender, AI_PLAYER* attacker);
// An AI defender on the ball handler in the frontcourt, close enough to
// guard him, neither of them held by a motion flag.
bool TendencyRec_IsEligibleGuard(AI_PLAYER* defender);

void TendencyRec_AccumulateGuarding(AI_TEAM* defense, float frame_time);
void TendencyRec_CountGuardEvent(AI_PLAYER* defender);
void TeamPlay_AccumulateGuardClock(AI_TEAM* team);
void TeamPlay_AccumulateGuardClockBy(AI_TEAM* team, float frame_time);
bool TeamPlay_FindDueGuard(AI_TEAM* team, AI_PLAYER** out_defender, AI_PLAYER** out_attacker);
void TeamPlay_ResetGuardClock(AI_PLAYER* defender);
float TendencyRec_GetGradeAverage(AI_PLAYER* player, float fallback);
bool TendencyRec_IsRecordingUser(const AI_PLAYER* player);

// Event hooks.
void TendencyRec_CountUserEventA(AI_PLAYER* player);
void TendencyRec_CountUserEventB(AI_PLAYER* player);
void TendencyRec_CountUserEventByType(AI_PLAYER* player, int32_t type);
void TendencyRec_CountEvent13(AI_PLAYER* player, bool career_kind);
void TendencyRec_OnMatchupPair(AI_PLAYER* defender, AI_PLAYER* attacker);
void TendencyRec_OnCatchRecord(AI_PLAYER* player, bool held_ball);
void TendencyRec_OnBallHandlerStart(AI_PLAYER* player);
void TendencyRec_ForwardDefenderEvent(AI_PLAYER* player);
void TendencyRec_ForwardPairEvent(AI_PLAYER* player, int32_t index);
void TendencyRec_ForwardUserEvent(AI_PLAYER* player, int32_t type);
void TendencyRec_ForwardCatchPair(AI_PLAYER* passer, AI_PLAYER* receiver, int32_t type);
void TendencyRec_ForwardShotClass(AI_PLAYER* shooter);
void TendencyRec_ForwardPositionCount(AI_PLAYER* player);
void TendencyRec_ForwardEvent48(AI_PLAYER* player);
// The user-player events 50, 52, 53 and 54, and 19-21.
void TendencyRec_CountEvent50(AI_PLAYER* player);
void TendencyRec_CountEvent52(AI_PLAYER* player);
void TendencyRec_CountEvent53(AI_PLAYER* player);
void TendencyRec_CountEvent54(AI_PLAYER* player);
void TendencyRec_CountEvent20(AI_PLAYER* player);
void TendencyRec_CountEvents19And21(AI_PLAYER* player, bool flag);
