// What the officials' behaviours and call animations ask of the motion
// layer, the game types and the presentation: the referee's situation word,
// his lead-in turn before a call, the plain call signal, the official's
// record of calls, effort requests and the holds that keep free throws
// waiting. Most answer plainly until their owners are built.
#pragma once

#include <cstdint>

struct ANM_ANIMATION;
class AI_QBL_ACTOR;

// The lead-in a referee plays to come round before a call.
struct REFEREE_LEAD_IN {
    const ANM_ANIMATION* animation = nullptr;
    int32_t angle = 0;
    float token_time = -1.0f;
};

// Bits of the referee's situation (side of the court, the ball, shooting,
// free throws, gear, current ball-hold animation) that call entries exclude.
uint32_t Referee_GetSituationWord(AI_QBL_ACTOR* referee);
// Whether the referee can play a lead-in of the kind (0: none wanted).
int32_t Referee_ChooseLeadIn(AI_QBL_ACTOR* referee, int32_t kind, REFEREE_LEAD_IN* out);
// The plain signal without a call animation; 1 when it started.
int32_t Referee_StartDefaultCall(AI_QBL_ACTOR* referee, int32_t call_type);
// Tells the official's record of a call.
void Official_NoteCall(AI_QBL_ACTOR* referee, int32_t call_type);
void Actor_RequestEffort(AI_QBL_ACTOR* actor, int32_t kind, int32_t intensity);
// The holds the free-throw official waits out.
bool Ft_IsRecentEventHoldActive();
bool AI_IsInGameStoryRunning();
bool Mvs_IsInAnimationHoldWindow(AI_QBL_ACTOR* actor);
// Test hooks of the answers above.
void RefereeServices_SetSituationWord(uint32_t word);
void RefereeServices_SetLeadInAnswer(int32_t answer);
void RefereeServices_SetDefaultCallAnswer(int32_t answer);
void RefereeServices_SetHolds(bool recent_event, bool story);
