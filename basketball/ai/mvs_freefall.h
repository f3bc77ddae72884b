// Falls: when an actor leaves the floor in a way his move cannot finish, he
// plays one falling clip chosen so that its landing (token 34) meets the
// moment a ballistic body would hit the floor. The twelve fall rows, the ten
// fall kinds, the fall time, the start of the fall state with its ballistic
// motion, the air-contact test before kind 1 and the loose-ball test.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"
#include "kzlibrary/math/kzmath_types.h"

struct ANM_ANIMATION;

// One row entry; the two animation pointers, the earliest start and the turn
// are filled when the tables load.
struct FALL_ENTRY {
    uint32_t animation_id = 0;
    const ANM_ANIMATION* resolved = nullptr;
    int32_t is_group = 0;
    int32_t member_index = 0;
    uint32_t flags = 0;
    const ANM_ANIMATION* animation = nullptr;
    const ANM_ANIMATION* mirror = nullptr;
    float earliest_start = 0.0f;
    int32_t turn = 0;
};

constexpr int32_t FALL_ROW_COUNT = 12;
// The bits an entry's flags may carry (0..17); anything above is a bad row.
constexpr uint32_t FALL_FLAGS_KNOWN = 0x3ffffu;
constexpr float FALL_GRAVITY = -975.36f;
// The landing token and the token that marks a fall's earliest start.
constexpr int32_t FALL_LANDING_TOKEN = 34;
constexpr int32_t FALL_EARLIEST_START_TOKEN = 54;

// Installs a row (content or tests): the entries stay the caller's.
void Mvs_SetFallRow(int32_t row, FALL_ENTRY* entries, int32_t count);
const FALL_ENTRY* Mvs_GetFallRow(int32_t row, int32_t* count);
// Resolves every entry of rows 0-11 (row 9 only for game-type kind 1) and
// resets the style override. A row whose entries carry unknown flag bits is
// dropped (count 0); an entry whose animation does not resolve keeps null
// pointers and is never chosen. Answers the number of dropped rows.
int32_t Mvs_LoadFallTables();
void Mvs_RefreshSignatureFallRow();
void Mvs_SetFallStyleOverride(int32_t index);

// Mirroring an entry's flags swaps bits 0/1, 3/4, 7/8 and 10/11.
uint32_t Fall_MirrorFlags(uint32_t flags);
// The hands class from the heights of the reference bone and the two hands.
int32_t Fall_HandsClassFromHeights(float reference, float hand_17, float hand_13);
int32_t Mvs_GetFallHandsClass(AI_ACTOR* actor);
// The upward speed a fall may start with: the actor's vertical velocity,
// capped from 243.84 cm/s (root at or below 91.44 cm) to 60.96 cm/s (at or
// above 182.88 cm).
float Mvs_GetFallVerticalSpeed(AI_ACTOR* actor);
float Mvs_GetActorRootHeight(AI_ACTOR* actor);

// Seconds until the root sinks to its height at the animation's token 34
// under the gravity; 0 when there is none.
float Mvs_GetFallTime(AI_ACTOR* actor, const ANM_ANIMATION* animation, float vertical_velocity, float gravity);
using FALL_SCORE_FUNCTION = float (*)(const FALL_ENTRY* entry, int32_t mirrored, void* user);
// Best-scoring qualifying variant (plain, then mirrored); ties are an even
// random choice. 1 when an entry was picked.
int32_t Mvs_PickFallEntry(AI_ACTOR* actor, const FALL_ENTRY** out_entry, int32_t* out_mirrored,
                          const FALL_ENTRY* first, int32_t count, uint32_t mask, uint32_t value,
                          FALL_SCORE_FUNCTION score, void* user = nullptr);
void Mvs_AddMovementExclusions(uint32_t* mask, AI_ACTOR* actor);

// Timing of a candidate: start time and rate, 1 when it fits. Kinds 1 and 2
// start up to 0.65 of the fall early and play no faster than 1; the others
// need a rate within [low, high].
int32_t Fall_TimeContactFall(float landing_time, float earliest_start, float fall_time, float* start, float* rate);
int32_t Fall_TimeRowFall(float landing_time, float earliest_start, float fall_time, float low, float high,
                         float* start, float* rate);

int32_t Mvs_TryFreefall(int32_t kind, AI_ACTOR* actor, AI_ACTOR* other);
void Mvs_StartFreefall(int32_t kind, AI_ACTOR* actor, const FALL_ENTRY* entry, int32_t mirrored, float start_time,
                       float rate, int32_t direction, const KZVECTOR4& velocity, int32_t start_flag);
void Actor_SetBallisticMotion(AI_ACTOR* actor, const KZVECTOR4& velocity, float gravity);
int32_t Mvs_CanFallFromAirContact(AI_ACTOR* actor, AI_ACTOR* other);
// The pair's geometry for the air contact: within 76.2 cm on the floor and
// the other no more than a quarter turn off the actor's line to the basket.
int32_t Fall_AirContactGeometryFits(AI_ACTOR* actor, AI_ACTOR* other);
int32_t Ball_IsLooseOrFalling();

class MVS_FREEFALL_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_FREEFALL_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return ClassId; }
    int32_t GetStateType() const override { return 80; }

    int32_t start_flag = 0;
    int32_t kind = 0;
};
