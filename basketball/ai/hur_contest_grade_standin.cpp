// Until the shot's own release terms are weighed: the grade is the contest
// sum plus the shot's five contest terms.
#include "basketball/ai/hur_shooting.h"
#include "basketball/ai/shot_probability.h"

float Hur_GetContestGrade(const SHOT_PARAMETERS& shot, float release_value, float contest_sum, bool post_family,
                          int32_t category) {
    (void)release_value, (void)post_family, (void)category;
    float grade = contest_sum;
    for (float term : shot.contest_terms) grade += term;
    return grade;
}
