// What the guard point asks of the guarding behaviours, the motion states
// and the team AI's tables: post fronting, facing for a deny, the lane
// exit, the help step, the help class and its coverage, and the team-AI
// flag word.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_TEAM;
struct DEF_GUARD_CONTEXT;

bool Def_IsPostFrontAllowed(const AI_ACTOR* defender, const AI_ACTOR* man);
bool Def_CanFaceForDeny(const AI_ACTOR* defender, const AI_ACTOR* man, int32_t flag);
// Moves the point out of the lane; true when it did.
bool Def_ExitLane(AI_ACTOR* defender, AI_ACTOR* man, KZVECTOR4* point);
void GuardContext_AddHelpStep(KZVECTOR4* point, const DEF_GUARD_CONTEXT* context);
// The current help class and whether a help index lies in its coverage mask.
int32_t Def_GetHelpClass(const AI_TEAM* team);
bool Def_IsHelpZoneCovered(const AI_TEAM* team, int32_t help_index);
// The team-AI flag word (0x10 short range, 0x80 zone look).
uint32_t Def_GetTeamAiFlagWord(const AI_TEAM* team);
void Def_SetGuardServicesForTesting(uint32_t flag_word, uint32_t covered_mask, int32_t help_class);
