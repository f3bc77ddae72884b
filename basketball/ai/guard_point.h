// The man-to-man guard point: each frame, the floor point a defender moves
// to while guarding his man, and a flags word telling the calling
// behaviour what kind of guarding the point stands for (tight, sagging,
// denying, fronting, recovering).
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
struct DEF_GUARD_CONTEXT;

constexpr uint32_t DEF_GUARD_BEATEN = 0x1;
constexpr uint32_t DEF_GUARD_HOLD_OR_DENY = 0x4;
constexpr uint32_t DEF_GUARD_DENIED = 0x10;
constexpr uint32_t DEF_GUARD_CLOSE_HOLD = 0x20;
constexpr uint32_t DEF_GUARD_HOLD = 0x40;
constexpr uint32_t DEF_GUARD_CLOSE_OUT = 0x80;
constexpr uint32_t DEF_GUARD_MAY_LEAVE = 0x100;
constexpr uint32_t DEF_GUARD_LEAN_OFF_POST = 0x1000;
constexpr uint32_t DEF_GUARD_DENY_POINT = 0x8000;

struct DEF_GUARD_TARGET {
    KZVECTOR4 point;
    uint32_t flags;
};

// The post record of a man's slot: word 0 (set elsewhere), posted, far,
// pressure (set elsewhere).
struct DEF_POST_RECORD {
    int32_t words[4];
};
DEF_POST_RECORD* Def_GetPostRecord(const AI_ACTOR* man);
// The defender's slot copy of his man's posted flag and his shade side.
int32_t Def_GetDefenderPostedCopy(const AI_ACTOR* defender);
int32_t* Def_GetShadeSideFlag(const AI_ACTOR* defender);
void Def_ResetGuardRecords();

void Def_RefreshPostFlags(const DEF_GUARD_CONTEXT* context);
bool Def_ShouldHoldPoint(const DEF_GUARD_CONTEXT* context, const DEF_GUARD_TARGET* target);
bool Def_IsManAloneOnSide(const AI_ACTOR* defender, const AI_ACTOR* man);

void Def_BuildGuardTarget(DEF_GUARD_TARGET* target, DEF_GUARD_CONTEXT* context);
void Def_BuildGuardTargetFor(DEF_GUARD_TARGET* target, AI_ACTOR* defender, AI_ACTOR* man);
int32_t Def_ComputeGuardPosition(KZVECTOR4* point, DEF_GUARD_CONTEXT* context);
int32_t Def_ComputeGuardPoint(KZVECTOR4* point, DEF_GUARD_CONTEXT* context);
int32_t Def_ComputePostFrontPoint(AI_ACTOR* defender, AI_ACTOR* man, KZVECTOR4* point);
