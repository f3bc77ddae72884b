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
    uint32_t game_type_flags = 0;
    float walk_speed = 0.0f;
    int32_t stage_word = 0;
    const AI_TEAM* career_team = nullptr;
    bool hero_on = false;
    bool has_media_points = false;
    KZVECTOR4 media_points[2] = {};
    int32_t plan_slot_value = 0;
    int32_t plan_mode = 0;
    bool possession_kind1 = false;
    KZVECTOR4 inbound_spot{0, 0, 0, 1};
    uint32_t inbound_flags = 0;
    float inbound_side_x = 1.0f;
    int32_t inbound_direction = 1;
    int32_t setup_mode = 0;
    bool setup_mode_flag = false;
};

struct SequenceBuzzerFacts {
    const AI_QBL_ACTOR* actor;
    int32_t facts[3];
};
SequenceBuzzerFacts g_sequence_buzzer[16] = {};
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

int32_t GameSetup_GetStageWord() { return g_sequence_answers.stage_word; }
void GameSetup_SetStageWord(int32_t word) { g_sequence_answers.stage_word = word; }
bool Career_IsCareerTeam(const AI_TEAM* team) { return team && team == g_sequence_answers.career_team; }
void Career_SetCareerTeam(const AI_TEAM* team) { g_sequence_answers.career_team = team; }

void EndGame_GetBuzzerFacts(const AI_QBL_ACTOR* actor, int32_t facts[3]) {
    facts[0] = facts[1] = facts[2] = 0;
    for (const SequenceBuzzerFacts& entry : g_sequence_buzzer)
        if (actor && entry.actor == actor)
            for (int32_t i = 0; i < 3; ++i) facts[i] = entry.facts[i];
}
void EndGame_SetBuzzerFacts(const AI_QBL_ACTOR* actor, int32_t first, int32_t second, int32_t third) {
    for (SequenceBuzzerFacts& entry : g_sequence_buzzer)
        if (!entry.actor || entry.actor == actor) {
            entry = {actor, {first, second, third}};
            return;
        }
}
bool GameMode_IsEndGameHeroOn() { return g_sequence_answers.hero_on; }
void GameMode_SetEndGameHeroOn(bool on) { g_sequence_answers.hero_on = on; }

bool Media_GetInterviewPoints(KZVECTOR4* first, KZVECTOR4* second) {
    if (!g_sequence_answers.has_media_points) return false;
    *first = g_sequence_answers.media_points[0];
    *second = g_sequence_answers.media_points[1];
    return true;
}
void Media_SetInterviewPoints(const KZVECTOR4* first, const KZVECTOR4* second) {
    g_sequence_answers.has_media_points = first && second;
    if (first && second) {
        g_sequence_answers.media_points[0] = *first;
        g_sequence_answers.media_points[1] = *second;
    }
}
int32_t MultiAmbient_TryStart(AI_QBL_ACTOR* actor) { return (void)actor, 0; }
void Arena_DestroyGenericProp(int32_t prop) { AiTrace_Record("Arena_DestroyGenericProp", static_cast<float>(prop)); }

int32_t TransitionPlan_GetSlotValue(const AI_TEAM* team, int32_t position_slot) {
    (void)team, (void)position_slot;
    return g_sequence_answers.plan_slot_value;
}
int32_t TransitionPlan_GetMode(const AI_TEAM* team) { return (void)team, g_sequence_answers.plan_mode; }
void TransitionPlan_Set(int32_t slot_value, int32_t mode) {
    g_sequence_answers.plan_slot_value = slot_value;
    g_sequence_answers.plan_mode = mode;
}
bool AiTeam_IsOffensePossessionKind1() { return g_sequence_answers.possession_kind1; }
void AiTeam_SetOffensePossessionKind1(bool kind1) { g_sequence_answers.possession_kind1 = kind1; }
uint32_t AI_GetTuningFlags() { return 0; }

KZVECTOR4 GameFlow_GetInboundSpot() { return g_sequence_answers.inbound_spot; }
uint32_t GameFlow_GetInboundFlags() { return g_sequence_answers.inbound_flags; }
float GameFlow_GetInboundSideX() { return g_sequence_answers.inbound_side_x; }
int32_t GameFlow_GetInboundDirection() { return g_sequence_answers.inbound_direction; }
void GameFlow_SetInbound(const KZVECTOR4& spot, uint32_t flags, float side_x, int32_t direction) {
    g_sequence_answers.inbound_spot = spot;
    g_sequence_answers.inbound_flags = flags;
    g_sequence_answers.inbound_side_x = side_x;
    g_sequence_answers.inbound_direction = direction;
}
int32_t GameSetup_GetMode() { return g_sequence_answers.setup_mode; }
bool GameSetup_IsModeFlagSet() { return g_sequence_answers.setup_mode_flag; }
void GameSetup_SetMode(int32_t mode, bool flag) {
    g_sequence_answers.setup_mode = mode;
    g_sequence_answers.setup_mode_flag = flag;
}

void SequenceServices_Reset() {
    g_sequence_answers = SequenceServiceAnswers{};
    for (SequenceBuzzerFacts& entry : g_sequence_buzzer) entry = {};
}
