// Who contests a shot: the defenders are ranked by how soon they can reach
// the release, the best one (and a second when he is the better contester)
// goes after the shooter, else the shooter's own defender when he is close
// and in the way. Starting a contest also arms the charge watch.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

// Starts one contester's contest (the kind-7 flag, whether an earlier
// contester was already started); true when it started. Defense_React
// unless a test puts its own in.
using DEF_CONTEST_STARTER = bool (*)(AI_QBL_ACTOR* contester, AI_QBL_ACTOR* shooter, int32_t shot_kind, bool kind7,
                                     bool already_started);
void Def_SetContestStarterForTesting(DEF_CONTEST_STARTER starter);

// Fills the best and second-best contester (either may be null) and the
// release point; true when there is a best one.
bool Def_FindShotContesters(AI_QBL_ACTOR* shooter, int32_t shot_kind, AI_QBL_ACTOR** first, AI_QBL_ACTOR** second,
                            KZVECTOR4* release_point);
void Def_ContestShot(AI_QBL_ACTOR* shooter, int32_t shot_kind);
// Hands the contest on to the best contester other than `excluded`.
void Def_ContestShotExcept(AI_QBL_ACTOR* excluded, AI_QBL_ACTOR* shooter, int32_t keep_flag, int32_t shot_kind);
