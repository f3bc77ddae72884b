// The grade value table: one row of 76 values per player category (the
// position code 0-4, guards first). Events 0-37 and the credits that a later
// happening may void (15, 19, 41, 52, 53, 64) reward; the rest cost. Big men
// weigh a little more, as the grading of their fewer touches asks.
#include "basketball/ai/teammate_grade.h"

namespace {

const float kGradeEventValues[GRADE_CATEGORY_COUNT][GRADE_EVENT_COUNT] = {
    {
        1.0f, 1.5f, 2.0f, 0.5f, 1.0f, 1.5f, 2.0f, 0.5f, 1.0f, 1.5f,
        2.0f, 0.5f, 1.0f, 1.5f, 2.0f, 0.5f, 1.0f, 1.5f, 2.0f, 0.5f,
        1.0f, 1.5f, 2.0f, 0.5f, 1.0f, 1.5f, 2.0f, 0.5f, 1.0f, 1.5f,
        2.0f, 0.5f, 1.0f, 1.5f, 2.0f, 0.5f, 1.0f, 1.5f, -2.0f, -0.5f,
        -1.0f, 1.5f, -2.0f, -0.5f, -1.0f, -1.5f, -2.0f, -0.5f, -1.0f, -1.5f,
        -2.0f, -0.5f, 1.0f, 1.5f, -2.0f, -0.5f, -1.0f, -1.5f, -2.0f, -0.5f,
        -1.0f, -1.5f, -2.0f, -0.5f, 1.0f, -1.5f, -2.0f, -0.5f, -1.0f, -1.5f,
        -2.0f, -0.5f, -1.0f, -1.5f, -2.0f, -0.5f,
    },
    {
        1.0f, 1.5f, 2.0f, 0.5f, 1.0f, 1.5f, 2.0f, 0.5f, 1.0f, 1.5f,
        2.0f, 0.5f, 1.0f, 1.5f, 2.0f, 0.5f, 1.0f, 1.5f, 2.0f, 0.5f,
        1.0f, 1.5f, 2.0f, 0.5f, 1.0f, 1.5f, 2.0f, 0.5f, 1.0f, 1.5f,
        2.0f, 0.5f, 1.0f, 1.5f, 2.0f, 0.5f, 1.0f, 1.5f, -2.0f, -0.5f,
        -1.0f, 1.5f, -2.0f, -0.5f, -1.0f, -1.5f, -2.0f, -0.5f, -1.0f, -1.5f,
        -2.0f, -0.5f, 1.0f, 1.5f, -2.0f, -0.5f, -1.0f, -1.5f, -2.0f, -0.5f,
        -1.0f, -1.5f, -2.0f, -0.5f, 1.0f, -1.5f, -2.0f, -0.5f, -1.0f, -1.5f,
        -2.0f, -0.5f, -1.0f, -1.5f, -2.0f, -0.5f,
    },
    {
        1.1f, 1.65f, 2.2f, 0.55f, 1.1f, 1.65f, 2.2f, 0.55f, 1.1f, 1.65f,
        2.2f, 0.55f, 1.1f, 1.65f, 2.2f, 0.55f, 1.1f, 1.65f, 2.2f, 0.55f,
        1.1f, 1.65f, 2.2f, 0.55f, 1.1f, 1.65f, 2.2f, 0.55f, 1.1f, 1.65f,
        2.2f, 0.55f, 1.1f, 1.65f, 2.2f, 0.55f, 1.1f, 1.65f, -2.2f, -0.55f,
        -1.1f, 1.65f, -2.2f, -0.55f, -1.1f, -1.65f, -2.2f, -0.55f, -1.1f, -1.65f,
        -2.2f, -0.55f, 1.1f, 1.65f, -2.2f, -0.55f, -1.1f, -1.65f, -2.2f, -0.55f,
        -1.1f, -1.65f, -2.2f, -0.55f, 1.1f, -1.65f, -2.2f, -0.55f, -1.1f, -1.65f,
        -2.2f, -0.55f, -1.1f, -1.65f, -2.2f, -0.55f,
    },
    {
        1.2f, 1.8f, 2.4f, 0.6f, 1.2f, 1.8f, 2.4f, 0.6f, 1.2f, 1.8f,
        2.4f, 0.6f, 1.2f, 1.8f, 2.4f, 0.6f, 1.2f, 1.8f, 2.4f, 0.6f,
        1.2f, 1.8f, 2.4f, 0.6f, 1.2f, 1.8f, 2.4f, 0.6f, 1.2f, 1.8f,
        2.4f, 0.6f, 1.2f, 1.8f, 2.4f, 0.6f, 1.2f, 1.8f, -2.4f, -0.6f,
        -1.2f, 1.8f, -2.4f, -0.6f, -1.2f, -1.8f, -2.4f, -0.6f, -1.2f, -1.8f,
        -2.4f, -0.6f, 1.2f, 1.8f, -2.4f, -0.6f, -1.2f, -1.8f, -2.4f, -0.6f,
        -1.2f, -1.8f, -2.4f, -0.6f, 1.2f, -1.8f, -2.4f, -0.6f, -1.2f, -1.8f,
        -2.4f, -0.6f, -1.2f, -1.8f, -2.4f, -0.6f,
    },
    {
        1.2f, 1.8f, 2.4f, 0.6f, 1.2f, 1.8f, 2.4f, 0.6f, 1.2f, 1.8f,
        2.4f, 0.6f, 1.2f, 1.8f, 2.4f, 0.6f, 1.2f, 1.8f, 2.4f, 0.6f,
        1.2f, 1.8f, 2.4f, 0.6f, 1.2f, 1.8f, 2.4f, 0.6f, 1.2f, 1.8f,
        2.4f, 0.6f, 1.2f, 1.8f, 2.4f, 0.6f, 1.2f, 1.8f, -2.4f, -0.6f,
        -1.2f, 1.8f, -2.4f, -0.6f, -1.2f, -1.8f, -2.4f, -0.6f, -1.2f, -1.8f,
        -2.4f, -0.6f, 1.2f, 1.8f, -2.4f, -0.6f, -1.2f, -1.8f, -2.4f, -0.6f,
        -1.2f, -1.8f, -2.4f, -0.6f, 1.2f, -1.8f, -2.4f, -0.6f, -1.2f, -1.8f,
        -2.4f, -0.6f, -1.2f, -1.8f, -2.4f, -0.6f,
    },
};

}  // namespace

float TeammateGrade_GetEventValue(int32_t category, int32_t event) {
    if (category < 0 || category >= GRADE_CATEGORY_COUNT || event < 0 || event >= GRADE_EVENT_COUNT) return 0.0f;
    return kGradeEventValues[category][event];
}
