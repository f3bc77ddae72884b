// The current court's dimensions, in centimetres. The court's long axis is z
// with centre court at the origin; the attacked basket stands at
// x = 0, z = attack direction x BasketZ. Set once when the arena loads,
// before a full world starts, and read everywhere the simulation needs a line
// of the court.
#pragma once

#include "kzlibrary/math/kzmath_types.h"

enum COURT_KIND : int { COURT_KIND_STANDARD = 0, COURT_KIND_SHORT = 2 };

struct COURT_GEOMETRY {
    float Width;
    float Length;
    float HalfWidth;
    float HalfLength;
    // Half extents of the area actors may use, out of bounds included.
    float PlayAreaHalfX;
    float PlayAreaHalfZ;
    float ThreePointDistance;
    float LaneHalfWidth;
    float RimHeight;
    // Distances from centre court along z.
    float BoardFrontZ;
    float BoardBackZ;
    float BoardMiddleZ;
    float BasketZ;
    float FreeThrowLineZ;
    // The z span of the ring, where a touch of the ball is interference.
    float InterferenceMinZ;
    float InterferenceMaxZ;
    // Added to set-play start spots: zero on the full court; on the short
    // court it moves centre court so that its baseline lies on the full
    // court's.
    KZVECTOR4 PlayOrigin;
};

// The record the world reads.
COURT_GEOMETRY* CourtGeometry_Get();
// Fills the record for court kind 0 (standard) or 2 (short); any other kind
// is built as the standard court. The play-area width follows the arena
// kind (settings word 18) and the three-point distance the short-distance
// setting (settings word 73).
void CourtGeometry_Set(COURT_GEOMETRY* geometry, int court_kind);
// Clamps a floor point's x and z into the court rectangle enlarged by the
// margin on every side.
void Court_ClampPointToBounds(KZVECTOR4* point, float margin);
