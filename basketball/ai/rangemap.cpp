#include "basketball/ai/rangemap.h"

#include <algorithm>

namespace {

float Segment(float x0, float y0, float x1, float y1, float x) {
    // A segment without width has nothing to interpolate: its start answers.
    float y = x1 == x0 ? y0 : y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    return std::clamp(y, std::min(y0, y1), std::max(y0, y1));
}

}  // namespace

float RangeMap_Evaluate(const RANGE_MAP& map, float x) { return Segment(map.x0, map.y0, map.x1, map.y1, x); }

float RangeMap2_Evaluate(const RANGE_MAP2& map, float x) {
    if (x < map.xm) return Segment(map.x0, map.y0, map.xm, map.ym, x);
    return Segment(map.xm, map.ym, map.x1, map.y1, x);
}
