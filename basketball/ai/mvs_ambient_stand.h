// Standing ambients and one-shot emotions: a player who stands through a
// stoppage, or is told to celebrate, sulk or react to a call, plays one
// standing animation chosen for the situation from the emotion tables, in
// the ambient stand state.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state_catalogue.h"

class AI_ACTOR;

// One entry of the emotion sets; static data.
struct EMOTION_ENTRY {
    const void* animation = nullptr;
    const void* mirror = nullptr;
    uint64_t context_words[2] = {0, 0};
    uint16_t style_bits = 0;
    uint8_t mood_bits = 0;
    uint32_t badges = 0;
    int32_t value = 0;
    float weight = 1.0f;
    float start_time = 0.0f;
    // 0 or less: the stand lasts until something else ends it.
    float duration = 0.0f;
    uint64_t value64 = 0;
    int32_t facing_turn = 0;
    int32_t fit_value = 0;
};

struct EMOTION_SET {
    const EMOTION_ENTRY* entries = nullptr;
    int32_t count = 0;
};

// The situation's primary set and the secondary set tried after it.
struct EMOTION_SET_PAIR {
    EMOTION_SET primary;
    EMOTION_SET secondary;
};

// The result of a pick.
struct EMOTION_CHOICE {
    const void* animation = nullptr;
    uint64_t context_words[2] = {0, 0};
    uint16_t style_bits = 0;
    uint8_t mood_bits = 0;
    uint32_t badges = 0;
    int32_t entry_value = 0;
    float start_time = 0.0f;
    float duration = 0.0f;
    uint64_t value64 = 0;
    int32_t facing_error = 0;
    int32_t caller_value = 0;
    int32_t situation_class = 0;
    int32_t pick_mode = 0;
};

constexpr int32_t EMOTION_SITUATION_CLASSES = 11;
constexpr int32_t EMOTION_ROWS = 5;
// A missing facing target: outside every tolerance.
constexpr int32_t EMOTION_FACING_MISSING = 0x8000;
// The stand's length when the choice has none, seconds.
constexpr float AMBIENT_STAND_ENDLESS = 1000.0f;

// Answers of Mvs_TryAmbientStand.
enum AMBIENT_STAND_RESULT : int32_t {
    AMBIENT_STAND_LOCKED = 0,
    AMBIENT_STAND_BUSY = 1,
    AMBIENT_STAND_NOTHING_CHOSEN = 2,
    AMBIENT_STAND_STARTED = 3,
};

class MVS_AMBIENT_STAND_STATE : public MVS_BENCH_AMBIENT_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_AMBIENT_STAND_STATE, MVS_BENCH_AMBIENT_BASE_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Ambient Stand State"); }
    int32_t GetStateType() const override { return 1; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_AMBIENT_STAND_STATE>(actor); }
    int32_t emotion_index = 0;
    int32_t situation_class = 0;
    float duration = AMBIENT_STAND_ENDLESS;
    uint64_t value64 = 0;
    uint64_t context_words[2] = {0, 0};
    int32_t caller_value = 0;
};

// The emotion tables: a set pair per situation class and the emotion rows
// (row 0 is empty: it falls back to the situation sets). Tests and the
// content loader install them; nothing is installed at first.
void Emotion_SetSituationSets(int32_t situation_class, const EMOTION_SET_PAIR& pair);
void Emotion_SetRow(int32_t row, const EMOTION_SET& set);
void Emotion_ClearTables();

// 0-10: which situation set pair serves the actor now.
int32_t Mvs_GetEmotionSituationClass(AI_ACTOR* actor);
// Signed angle from the heading to the context words' facing target;
// EMOTION_FACING_MISSING without the target, 0 when no facing bit is set.
int32_t Mvs_GetContextFacingError(AI_ACTOR* actor, const uint64_t words[2], int32_t heading);

int32_t Mvs_PickEmotionEntry(AI_ACTOR* actor, const EMOTION_SET& set, int32_t value, int32_t multi, int32_t flag,
                             EMOTION_CHOICE* out);
int32_t Mvs_PickEmotionTwoTries(AI_ACTOR* actor, const EMOTION_SET& set, int32_t value, int32_t flag,
                                EMOTION_CHOICE* out);
int32_t Mvs_PickEmotionForSituation(AI_ACTOR* actor, int32_t situation_class, int32_t value, EMOTION_CHOICE* out);
int32_t Mvs_PickEmotionFromRow(AI_ACTOR* actor, int32_t emotion_index, EMOTION_CHOICE* out);

// AMBIENT_STAND_RESULT.
int32_t Mvs_TryAmbientStand(AI_ACTOR* actor, int32_t forced);
// 1 when the emotion was started.
int32_t Mvs_TryOneShotEmotion(AI_ACTOR* actor, int32_t emotion_index, int32_t forced);
void Mvs_StartAmbientStand(AI_ACTOR* actor, int32_t emotion_index, const EMOTION_CHOICE& choice);

// Whether the actor runs his locomotion, stands on a flagged motion node,
// or his locomotion is busy finishing a move.
int32_t MVS_IsActorInMotionState(AI_ACTOR* actor);
int32_t Mvs_IsInFlaggedMotionNode(AI_ACTOR* actor);
int32_t Mvs_IsLocomotionBusy(AI_ACTOR* actor);
