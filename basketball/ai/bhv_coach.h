// The head coaches: each stands or sits in front of his bench, paces the
// sideline, walks back to his spot and reacts to the game with short
// animations. How excited a coach is (his temperament and his bench's
// mood) sets the chances that he stands, paces or reacts.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_TEAM;

constexpr int32_t COACH_REACTION_COUNT = 12;
// The reaction number of a coach walking back to his spot.
constexpr int32_t COACH_REACTION_BACK_TO_SPOT = 10;

class BHV_COACHOBSERVEGAME : public BHV_BASE {
    KZ_CLASS("BHV_COACHOBSERVEGAME", BHV_BASE)

    explicit BHV_COACHOBSERVEGAME(int32_t seated);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float next_decision_time = 0.0f;
    int32_t spare = 0;
    int32_t seated_flag = 0;
};

class BHV_COACHMOVETOPOINT : public BHV_BASE {
    KZ_CLASS("BHV_COACHMOVETOPOINT", BHV_BASE)

    BHV_COACHMOVETOPOINT(const KZVECTOR4& point, int32_t face_straight);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    // Forgets the whole locomotion request.
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 target{0, 0, 0, 1};
    int32_t arrived = 0;
    int32_t started = 0;
    int32_t face_straight = 0;
    int32_t move_style = 3;
    float start_time = 0.0f;
};

class BHV_COACHPACE : public BHV_BASE {
    KZ_CLASS("BHV_COACHPACE", BHV_BASE)

    BHV_COACHPACE();
    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t state_word = 0;
    AI_TEAM* offense_team = nullptr;
};

class BHV_COACHONESHOT : public BHV_BASE {
    KZ_CLASS("BHV_COACHONESHOT", BHV_BASE)

    BHV_COACHONESHOT(float start, int32_t code) : start_time(start), animation_code(code) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    // -1 once the animation runs.
    float start_time = 0.0f;
    int32_t animation_code = 0;
    int32_t spare = 0;
};

int32_t Coach_GetExcitement(AI_QBL_ACTOR* coach);
// The chance curves over the excitement.
float Coach_SitOrStandChance(float excitement);
float Coach_StandForReactionChance(float excitement);
float Coach_PaceOrStayChance(float excitement);
float Coach_StrongReactionChance(float excitement);
float Coach_MildReactionChance(float excitement);

void Coach_PushObserveGame(AI_QBL_ACTOR* coach, int32_t seated);
void Coach_PushMoveToPoint(AI_QBL_ACTOR* coach, const KZVECTOR4& point, int32_t face_straight);
void Coach_PushPace(AI_QBL_ACTOR* coach);
void Coach_PushOneShot(AI_QBL_ACTOR* coach, float start_time, int32_t code);
// Runs reaction n of the coach reaction table; 1 when it took effect (the
// number is then kept as the coach's reaction number).
int32_t Coach_React(AI_QBL_ACTOR* coach, int32_t n);
int32_t Coach_GetReactionNumber(const AI_QBL_ACTOR* coach);
void Coach_ResetReactionNumbers();
float Coach_GetReactionStartTime();
int32_t Coach_ChooseStanding(AI_QBL_ACTOR* coach);
int32_t Coach_ShouldStandForReaction(AI_QBL_ACTOR* coach);
KZVECTOR4 Coach_GetPacingPoint(AI_QBL_ACTOR* coach);
int32_t Coach_GetFacing(AI_QBL_ACTOR* coach, int32_t straight);

bool Bhv_IsCoachMoveToPoint(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsCoachOneShot(AI_REF_PTR<BHV_BASE> behaviour);
BHV_COACHONESHOT* Bhv_AsCoachOneShot(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsCoachPace(AI_REF_PTR<BHV_BASE> behaviour);
