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
    int32_t huddle_layout = -1;
    int32_t routine = -1;
    bool on_break = false;
    bool mirrored_benches = false;
    int32_t cheer_status = CHEER_ANIMATION_LOADED;
    int32_t slow_down_answer = 1;
    uint32_t game_type_flags = 0;
    float walk_speed = 0.0f;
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

int32_t Director_GetHuddleLayout() { return g_sequence_answers.huddle_layout; }
void Director_SetHuddleLayout(int32_t layout) { g_sequence_answers.huddle_layout = layout; }
int32_t Director_GetRoutine() { return g_sequence_answers.routine; }
void Director_SetRoutine(int32_t routine) { g_sequence_answers.routine = routine; }
bool GameFlow_IsBreak() { return g_sequence_answers.on_break; }
void GameFlow_SetBreak(bool on_break) { g_sequence_answers.on_break = on_break; }
bool Arena_HasMirroredBenches() { return g_sequence_answers.mirrored_benches; }
void Arena_SetMirroredBenches(bool mirrored) { g_sequence_answers.mirrored_benches = mirrored; }

void CheerAnimations_Request(string_crc name, int32_t group) {
    AiTrace_Record("CheerAnimations_Request", static_cast<float>(name & 0xffffu), static_cast<float>(group));
}
int32_t CheerAnimations_GetStatus(string_crc name, int32_t group) {
    (void)name, (void)group;
    return g_sequence_answers.cheer_status;
}
void CheerAnimations_SetStatus(int32_t status) { g_sequence_answers.cheer_status = status; }

int32_t SlowDown_Start(AI_QBL_ACTOR* actor, int32_t side, const KZVECTOR4& position) {
    (void)actor, (void)position;
    AiTrace_Record("SlowDown_Start", static_cast<float>(side));
    return g_sequence_answers.slow_down_answer;
}
void SlowDown_SetStartAnswer(int32_t answer) { g_sequence_answers.slow_down_answer = answer; }
void Coach_ResetTimeoutRecord() { AiTrace_Record("Coach_ResetTimeoutRecord"); }

bool GameType_HasFlagBit(int32_t bit) {
    return bit >= 0 && bit < 32 && (g_sequence_answers.game_type_flags & (1u << bit)) != 0;
}
void GameType_SetFlagBit(int32_t bit, bool set) {
    if (bit < 0 || bit >= 32) return;
    if (set)
        g_sequence_answers.game_type_flags |= 1u << bit;
    else
        g_sequence_answers.game_type_flags &= ~(1u << bit);
}
float MotionInterface_GetSpeedForThrottle(AI_QBL_ACTOR* actor, float throttle) {
    (void)actor, (void)throttle;
    return g_sequence_answers.walk_speed;
}
void MotionInterface_SetWalkSpeed(float speed) { g_sequence_answers.walk_speed = speed; }

void SequenceServices_Reset() { g_sequence_answers = SequenceServiceAnswers{}; }
