// Geometry on the court's floor plane (x across, z along; y is up) that the
// AI shares: segment crossings, convex areas, distances to lines, the
// ease-out range map and the stable score sorts.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_QBL_ACTOR;
class AI_ASSISTANT_COACH;

// 1 with the crossing point (y 0, w 1) when segments a1-a2 and b1-b2 meet;
// 0 for near-parallel segments (|denominator| < 0.01) or a miss.
int32_t Math_IntersectSegmentsXZ(KZVECTOR4* out, const KZVECTOR4& a1, const KZVECTOR4& a2, const KZVECTOR4& b1,
                                 const KZVECTOR4& b2);
// Whether the point lies on the inner side of every edge of a convex polygon.
bool Math_IsPointInConvexPolygonXZ(const KZVECTOR4& point, const KZVECTOR4* polygon, int32_t count);
// Signed distance of the point from the line through a and b.
float Math_SignedDistanceToLineXZ(const KZVECTOR4& point, const KZVECTOR4& a, const KZVECTOR4& b);
// The vector turned by a 16-bit heading (y kept).
KZVECTOR4 Math_RotateXZ(uint32_t heading, const KZVECTOR4& vector);
// y0 .. y1 along an ease-out curve over x0 .. x1, held at the ends.
float RangeMap_EvaluateEaseOut(float x0, float y0, float x1, float y1, float x);

struct SCORED_OBJECT {
    void* object;
    float score;
};
// Stable: equal scores keep their order.
void Sort_ScoredObjectsAscending(SCORED_OBJECT* records, int32_t count);
void Sort_ScoredObjectsDescending(SCORED_OBJECT* records, int32_t count);

// Horizontal speed above 259.08 cm/s.
bool Actor_IsMovingFast(const AI_ACTOR* actor);

AI_QBL_ACTOR* AI_GetFirstAssistantCoach(int32_t group);
AI_QBL_ACTOR* AI_GetFirstSideRep(int32_t group);
AI_QBL_ACTOR* AI_GetFirstCameraman(int32_t group);
// The side's assistant coach from the world's record, when its inactive bit
// equals the argument (0 active, 1 inactive).
AI_ASSISTANT_COACH* AI_GetHomeAssistantCoach(int32_t inactive);
AI_ASSISTANT_COACH* AI_GetAwayAssistantCoach(int32_t inactive);
