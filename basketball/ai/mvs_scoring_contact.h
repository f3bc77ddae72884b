// Contact at the rim: a scorer attacking the basket at speed with a
// defender in his path may play a two-actor counter, finishing through the
// contact while the defender absorbs it. This decides whether a counter
// happens and finds its animation and the defender's place.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
struct ANM_MULTI_ANIMATION;

// A scorer at or below this speed (cm/s) never plays a counter.
constexpr float SCORING_CONTACT_MIN_SPEED = 228.6f;
// Nearer than this the counter needs no chance draw.
constexpr float SCORING_CONTACT_CERTAIN_DISTANCE = 76.2f;
constexpr int32_t SCORING_CONTACT_TYPE_COUNT = 3;

struct SCORING_CONTACT_ENTRY {
    const ANM_MULTI_ANIMATION* sides[2];
    uint32_t side_words[2];
    float heading_offset_degrees;
};

// The counter table of a type and its entry count.
const SCORING_CONTACT_ENTRY* ScoringCounter_GetTable(int32_t type, int32_t* count);
// Steps 1-5 of the try: everything but finding the animation.
bool ScoringCounter_IsEligible(AI_QBL_ACTOR* scorer, AI_QBL_ACTOR* defender);
int32_t MVS_TryScoringCounter(AI_QBL_ACTOR* scorer, AI_QBL_ACTOR* defender);
int32_t ScoringCounter_Find(AI_QBL_ACTOR* scorer, AI_QBL_ACTOR* defender, int32_t type, int32_t one_side,
                            int32_t heading, int32_t* entry, int32_t* mirrored, float placement[5]);
// The heading offset of an entry in 16-bit units, rounded half away from zero.
int32_t ScoringCounter_OffsetToAngle(float degrees);
// The scorer's team's counter frequency (0..1).
float Team_GetCounterFrequency(const AI_QBL_ACTOR* scorer);
void Team_SetCounterFrequency(float frequency);
