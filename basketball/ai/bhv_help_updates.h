// What the help behaviours' updates share and expose: the hedge share of a
// hedger, the distance ratios that decide a rotation's end, and the small
// readings of the ball handler the helpers take.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_TEAM;

// How much of the hedge falls to the hedger (0 stays home, 1 all of it,
// -1 no hedge at all) for a coverage and a hedge variant.
float AI_GetHedgeShare(AI_QBL_ACTOR* hedger, AI_QBL_ACTOR* screener, AI_QBL_ACTOR* ball_handler, int32_t coverage,
                       int32_t variant);
// The share of the hedge nearest the top of the actor's stack; 0 without
// one or when it is negative.
float AI_GetCurrentHedgeShare(AI_QBL_ACTOR* actor);

// A rotation's distance ratios to the basket: the rotator against the
// helper (d), the target against the helper (e), the rotator's own man
// against the target (c; 1000 without a man).
struct HELP_ROTATION_RATIOS {
    float rotator_to_helper = 0.0f;
    float target_to_helper = 0.0f;
    float own_man_to_target = 1000.0f;
};
HELP_ROTATION_RATIOS Help_ComputeRotationRatios(const KZVECTOR4& rotator, const KZVECTOR4* own_man,
                                               const KZVECTOR4& target, const KZVECTOR4& helper,
                                               const KZVECTOR4& basket);
// 1 when a rotation in the mode has done its work by the ratios.
int32_t Help_RotationShouldEnd(int32_t mode, const HELP_ROTATION_RATIOS& ratios);

bool Help_IsInPassingMotion(const AI_QBL_ACTOR* actor);
// Removes the part of the spot that lies farther from the basket than the
// defender along his line to it: a helper never steps away from the basket.
void Help_KeepSpotFromBasketSide(const AI_QBL_ACTOR* defender, KZVECTOR4* spot, const KZVECTOR4& basket);
// The man's speed (cm/s) away from the basket; negative toward it.
float Help_GetSpeedAwayFromBasket(const AI_QBL_ACTOR* man, const KZVECTOR4& basket);
// Schemes 14 to 16 trap by design.
bool Help_IsTrapScheme(const AI_TEAM* team);
// Both trappers, 0.2 s ahead, are more than 121.92 cm off the man's path to
// the basket.
bool Help_IsTrapBeaten(const AI_QBL_ACTOR* first, const AI_QBL_ACTOR* second, const AI_QBL_ACTOR* man);
float Help_GetThreat(AI_QBL_ACTOR* attacker);
