// Small geometric reads the team defence and the defensive behaviours take
// of the players in front of them: is a screen being run into right now,
// whom does a screener screen for, how well does a defender stand on a
// driver's line to the basket and how well has he cut a driver off. Every
// answer is a pure function of the present positions, velocities and
// facings, and of the defensive tuning block.
#pragma once

#include <cstdint>

#include "basketball/ai/rangemap.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;

// The screen test's numbers; index 0 is the normal variant, 1 the strict.
struct DEFENSE_SCREEN_TUNING {
    float minApproachSpeed;     // velocity component toward the screener, cm/s
    float catchRadius;          // cm
    float predictTime;          // s, for the screened player's defender
    float runningHeadingSpeed;  // above it the running heading replaces the facing
    int32_t headingTolerance;   // 16-bit units toward the screener
    float basketLineSpeed;      // defender's speed along the line to the basket
};

struct DEFENSE_TUNING {
    DEFENSE_SCREEN_TUNING screen[2];
    // Drive-line coverage across the line: levels 0-2, level 3, level 4.
    RANGE_MAP2 driveLateral[3];
    RANGE_MAP2 driveAhead;
    // Cut-off facing correction, degrees to degrees.
    RANGE_MAP2 cutoffFacing;
};

// The block with its compiled defaults.
DEFENSE_TUNING* Defense_GetTuning();
void Defense_ResetTuning();

bool ScreenDefense_IsScreenEngaged(AI_ACTOR* screener_defender, AI_ACTOR* screener, AI_ACTOR* screened,
                                   AI_ACTOR* screened_defender, int32_t strict);
AI_ACTOR* ScreenDefense_FindScreenedTeammate(AI_ACTOR* screener_defender, AI_ACTOR* screener, AI_ACTOR* preferred);
// Coverage 0..2 of the drive line, -1 when the defender is behind the driver.
float Defense_RateDriveLine(AI_ACTOR* defender, AI_ACTOR* driver, const KZVECTOR4& direction);
float Defense_RateCutoff(AI_ACTOR* defender, AI_ACTOR* driver, const RANGE_MAP2& lateral, const RANGE_MAP2& angle,
                         float look_ahead);
// The speed ratio of the cut-off: the driver's rating 31 over the
// defender's, 0.5..1.5 (1.5 when the defender's rating is 0).
float Defense_GetCutoffSpeedRatio(float driver_rating, float defender_rating);
AI_ACTOR* Defense_FindOpponentInCone(AI_ACTOR* player, uint32_t heading, int32_t half_angle);
