// Small yes-or-no tests the pass set-up, its options and the pass motion
// states consult: whether a pass leads its receiver, whether an open
// frontcourt pass or a risky pass is on, whether the receiver is a
// post-entry target or beating his man, the passer's passing skill, and the
// starting state of a pass record.
#pragma once

#include <cstdint>

class AI_ACTOR;
struct KZRANDOM;
struct PASS_RECORD;

bool Hur_ShouldLeadReceiver(const PASS_RECORD* record, AI_ACTOR* receiver);
bool Hur_IsOpenFrontcourtPass(AI_ACTOR* passer, AI_ACTOR* receiver);
bool Hur_IsArcCatchCandidate(AI_ACTOR* player, bool enabled, KZRANDOM* random);
bool Hur_IsReceiverOutOfBounds(AI_ACTOR* receiver, bool enabled);
bool Hur_IsRiskyPassContext(AI_ACTOR* passer, AI_ACTOR* receiver);
bool Hur_IsPassAroundPressure(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_RECORD* record, KZRANDOM* random);
bool Hur_IsPostEntryReceiver(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_RECORD* record);
bool Hur_IsInbounderOutOfBounds(AI_ACTOR* actor);
void Hur_InitPassRecord(PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t set_up_flags);
float Hur_GetPassingSkill(AI_ACTOR* player);
bool Hur_IsBeatingDefender(AI_ACTOR* player);
// The set-up flags copied into flag word A (shared with the lob record).
uint32_t Hur_MapSetUpFlagsToPassFlags(uint32_t set_up_flags);
