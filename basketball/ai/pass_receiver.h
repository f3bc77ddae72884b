// Choosing a pass's receiver: the teammate with the best weighted score
// under the criteria list of the passer's situation when the stick is
// pushed, else the nearest open teammate. Also the validity test of a
// candidate and the fallback searches.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_PLAYER;

// Situation classes of the criteria lists.
constexpr int32_t PASS_CLASS_GENERAL = 0;
constexpr int32_t PASS_CLASS_BACKCOURT = 1;
constexpr int32_t PASS_CLASS_DESIGNATED_PLAY = 4;
constexpr int32_t PASS_CLASS_REQUEST_13 = 5;
constexpr int32_t PASS_CLASS_MID_RANGE_TURN = 6;
constexpr int32_t PASS_CLASS_DRIVING = 3;

struct PassCriteriaRecord {
    AI_ACTOR* passer = nullptr;
    int32_t long_pass = 0;  // request 11
    uint32_t stick_heading = 0;
};
using PASS_CRITERION = float (*)(const PassCriteriaRecord& record, AI_ACTOR* candidate);
struct PassCriterionWeight {
    PASS_CRITERION criterion;
    float weight;
};

float PassCrit_StickAim(const PassCriteriaRecord& record, AI_ACTOR* candidate);
float PassCrit_Distance(const PassCriteriaRecord& record, AI_ACTOR* candidate);
float PassCrit_Ahead(const PassCriteriaRecord& record, AI_ACTOR* candidate);
float PassCrit_OpenNearBasket(const PassCriteriaRecord& record, AI_ACTOR* candidate);
float PassCrit_AlleyOopFinisher(const PassCriteriaRecord& record, AI_ACTOR* candidate);

// The criteria list of a situation class (0-6) and its length.
const PassCriterionWeight* Pass_GetCriteriaList(int32_t situation, int32_t* count);
// Sum of weight x criterion, each criterion held in [-1, 1].
float Pass_ScoreCandidate(const PassCriteriaRecord& record, AI_ACTOR* candidate, int32_t situation);
int32_t Pass_ClassifySituation(AI_ACTOR* passer, int32_t request, uint32_t stick_heading);
// The stick strength from which the scores choose (0.25 in class 4, else 0.3).
float Pass_GetUtilityThreshold(int32_t situation);
AI_ACTOR* Pass_ChooseByUtility(AI_ACTOR* passer, int32_t request, float stick_strength, uint32_t stick_heading);
AI_ACTOR* Pass_ChooseReceiver(AI_ACTOR* passer, int32_t request, int32_t target_argument, float stick_strength,
                              uint32_t stick_heading, int32_t report);
bool Pass_IsValidTarget(AI_ACTOR* passer, AI_ACTOR* candidate, int32_t allow_backcourt);
AI_ACTOR* Pass_FindNearestOpenTeammate(AI_ACTOR* passer);
AI_ACTOR* Pass_FindTeammateNearestBasket(AI_ACTOR* passer);
bool Pass_CanPassTo(AI_ACTOR* passer, AI_ACTOR* target);
