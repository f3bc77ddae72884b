// Stand-ins for the coaching layer's satisfaction records and the motion
// layer's behaviour locomotion request, until those are built.
#include <unordered_map>

#include "basketball/ai/bhv_stack.h"

namespace {

std::unordered_map<const AI_QBL_ACTOR*, uint32_t*>& SatisfactionStandinWords() {
    static std::unordered_map<const AI_QBL_ACTOR*, uint32_t*> words;
    return words;
}

}  // namespace

uint32_t* CoachSatisfaction_GetActorWord(const AI_QBL_ACTOR* actor) {
    auto& words = SatisfactionStandinWords();
    auto found = words.find(actor);
    return found == words.end() ? nullptr : found->second;
}

void CoachSatisfaction_SetActorWord(const AI_QBL_ACTOR* actor, uint32_t* word) {
    if (word) {
        SatisfactionStandinWords()[actor] = word;
    } else {
        SatisfactionStandinWords().erase(actor);
    }
}

void Mvs_Motion_ClearLocomotionRequest(AI_QBL_ACTOR* actor, int32_t full) { (void)actor, (void)full; }
