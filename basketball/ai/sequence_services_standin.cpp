// The least of the services the multi-actor sequences call: recorded calls
// and settable answers (documented in sequence_services.h).
#include "basketball/ai/sequence_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

struct SequenceServiceAnswers {
    int32_t ball_flag = 0;
    int32_t timeout_pending[2] = {0, 0};
    bool pause_check = false;
    float variant_chance = 0.0f;
};
SequenceServiceAnswers g_sequence_answers;

constexpr float kSequenceCareerStageOutside = 30.0f;

}  // namespace

void GameFlow_RunEventStep(int32_t step) { AiTrace_Record("GameFlow_RunEventStep", static_cast<float>(step)); }
int32_t GameFlow_GetBallFlag() { return g_sequence_answers.ball_flag; }
void GameFlow_SetBallFlag(int32_t flag) { g_sequence_answers.ball_flag = flag; }
int32_t GameFlow_IsTimeoutPending(int32_t team) {
    return team >= 0 && team < 2 ? g_sequence_answers.timeout_pending[team] : 0;
}
void GameFlow_SetTimeoutPending(int32_t team, int32_t pending) {
    if (team >= 0 && team < 2) g_sequence_answers.timeout_pending[team] = pending;
}
bool AI_IsPauseCheckSet() { return g_sequence_answers.pause_check; }
void AI_SetPauseCheck(bool set) { g_sequence_answers.pause_check = set; }

void Camera_RequestCut() { AiTrace_Record("Camera_RequestCut"); }
void PA_FireEvent(int32_t event) { AiTrace_Record("PA_FireEvent", static_cast<float>(event)); }

AI_QBL_ACTOR* Ref_FindFreeThrowOfficial() {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->kind == AI_KIND_OFFICIAL && actor->IsActive()) return actor;
    return nullptr;
}

void Bench_KeepWalkersSeated() { AiTrace_Record("Bench_KeepWalkersSeated"); }
bool Mvs_StateKeepsBall(AI_ACTOR* actor) { return (void)actor, false; }

int32_t FreeThrow_ChooseVariant(int32_t preferred) {
    const float draw = KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
    return g_sequence_answers.variant_chance > draw ? preferred : 1;
}
void FreeThrow_SetVariantChance(float chance) { g_sequence_answers.variant_chance = chance; }

float Career_GetFreeThrowStageValue() { return kSequenceCareerStageOutside; }
float Career_GetFreeThrowAfterShotsChance(float stage_value) { return (void)stage_value, 0.0f; }

AI_QBL_ACTOR* Career_GetCareerPlayerActor() { return nullptr; }

void SequenceServices_Reset() { g_sequence_answers = SequenceServiceAnswers{}; }
