// Clamped linear maps of tuning values: one segment, or two segments that
// meet at a middle point. Tuning tables store them as plain float records.
#pragma once

struct RANGE_MAP {
    float x0, y0;
    float x1, y1;
};

struct RANGE_MAP2 {
    float x0, y0;
    float xm, ym;
    float x1, y1;
};

// y0 + (y1 - y0)(x - x0)/(x1 - x0), held between the two end values.
float RangeMap_Evaluate(const RANGE_MAP& map, float x);
// Below xm the first segment, from xm on the second, each held between its
// own end values.
float RangeMap2_Evaluate(const RANGE_MAP2& map, float x);
