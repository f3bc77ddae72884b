#include "basketball/ai/floor_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "basketball/ai/sideline_actors.h"

namespace {

constexpr float kParallelLimit = 0.01f;
constexpr float kFastSpeed = 259.08f;
constexpr float kAngleUnitsToRadians = 6.28318530718f / 65536.0f;

float CrossXZ(const KZVECTOR4& origin, const KZVECTOR4& a, const KZVECTOR4& b) {
    return (a.x - origin.x) * (b.z - origin.z) - (a.z - origin.z) * (b.x - origin.x);
}

template <class BEFORE>
void BubbleSort(SCORED_OBJECT* records, int32_t count, BEFORE before) {
    for (int32_t pass = 0; pass + 1 < count; ++pass) {
        for (int32_t i = 0; i + 1 < count; ++i) {
            if (before(records[i + 1], records[i])) std::swap(records[i], records[i + 1]);
        }
    }
}

AI_ASSISTANT_COACH* SideAssistant(AI_ASSISTANT_COACH* coach, int32_t inactive) {
    if (!coach) return nullptr;
    return (coach->IsActive() ? 0 : 1) == inactive ? coach : nullptr;
}

}  // namespace

int32_t Math_IntersectSegmentsXZ(KZVECTOR4* out, const KZVECTOR4& a1, const KZVECTOR4& a2, const KZVECTOR4& b1,
                                 const KZVECTOR4& b2) {
    const float rx = a2.x - a1.x, rz = a2.z - a1.z;
    const float sx = b2.x - b1.x, sz = b2.z - b1.z;
    const float denominator = rx * sz - rz * sx;
    if (std::fabs(denominator) < kParallelLimit) return 0;
    const float qx = b1.x - a1.x, qz = b1.z - a1.z;
    const float t = (qx * sz - qz * sx) / denominator;
    const float u = (qx * rz - qz * rx) / denominator;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return 0;
    *out = {a1.x + t * rx, 0.0f, a1.z + t * rz, 1.0f};
    return 1;
}

bool Math_IsPointInConvexPolygonXZ(const KZVECTOR4& point, const KZVECTOR4* polygon, int32_t count) {
    if (count < 3) return false;
    const bool turn = CrossXZ(polygon[0], polygon[1], polygon[2]) > 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const KZVECTOR4& a = polygon[i];
        const KZVECTOR4& b = polygon[(i + 1) % count];
        if ((CrossXZ(a, b, point) > 0.0f) != turn) return false;
    }
    return true;
}

float Math_SignedDistanceToLineXZ(const KZVECTOR4& point, const KZVECTOR4& a, const KZVECTOR4& b) {
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    return length > 0.0f ? CrossXZ(a, b, point) / length : 0.0f;
}

KZVECTOR4 Math_RotateXZ(uint32_t heading, const KZVECTOR4& vector) {
    const float angle = static_cast<float>(heading & 0xffffu) * kAngleUnitsToRadians;
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // Heading 0 looks along +z and 16384 along +x: +z turns toward +x.
    return {vector.x * c + vector.z * s, vector.y, -vector.x * s + vector.z * c, vector.w};
}

float RangeMap_EvaluateEaseOut(float x0, float y0, float x1, float y1, float x) {
    const float f = x1 != x0 ? std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f) : 1.0f;
    const float y = y0 + (y1 - y0) * (1.0f - (f - 1.0f) * (f - 1.0f));
    return std::clamp(y, std::min(y0, y1), std::max(y0, y1));
}

void Sort_ScoredObjectsAscending(SCORED_OBJECT* records, int32_t count) {
    BubbleSort(records, count, [](const SCORED_OBJECT& a, const SCORED_OBJECT& b) { return a.score < b.score; });
}

void Sort_ScoredObjectsDescending(SCORED_OBJECT* records, int32_t count) {
    BubbleSort(records, count, [](const SCORED_OBJECT& a, const SCORED_OBJECT& b) { return a.score > b.score; });
}

bool Actor_IsMovingFast(const AI_ACTOR* actor) {
    return std::hypot(actor->velocity.x, actor->velocity.z) > kFastSpeed;
}

AI_QBL_ACTOR* AI_GetFirstAssistantCoach(int32_t group) { return AI_GetFirstOfKind(AI_KIND_ASSISTANT_COACH, group); }
AI_QBL_ACTOR* AI_GetFirstSideRep(int32_t group) { return AI_GetFirstOfKind(AI_KIND_SIDEREP, group); }
AI_QBL_ACTOR* AI_GetFirstCameraman(int32_t group) { return AI_GetFirstOfKind(AI_KIND_CAMERAMAN, group); }

AI_ASSISTANT_COACH* AI_GetHomeAssistantCoach(int32_t inactive) {
    const AI_ASSISTANT_COACH_DATA* data = AI_GetAssistantCoachData();
    return data ? SideAssistant(data->first_home, inactive) : nullptr;
}

AI_ASSISTANT_COACH* AI_GetAwayAssistantCoach(int32_t inactive) {
    const AI_ASSISTANT_COACH_DATA* data = AI_GetAssistantCoachData();
    return data ? SideAssistant(data->first_away, inactive) : nullptr;
}
