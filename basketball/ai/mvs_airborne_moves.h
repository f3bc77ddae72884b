// Airborne moves: while a player is in the air or leaving the floor, his move
// can be replaced by another airborne clip from one of four lists, provided
// its key moment (hand and ball at the key time) lands at a sensible point of
// the court and its take-off matches the player's velocity.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
struct ANM_ANIMATION;

struct AIRBORNE_MOVE_RECORD {
    uint32_t flags = 0;  // catch-style flags: 1, 2, 4 size class, 8 and 16 stick side
    const ANM_ANIMATION* animation = nullptr;
    const ANM_ANIMATION* mirrored_animation = nullptr;
    float start_time = 0.0f;
    float takeoff_speed = 0.0f;
    int32_t ball_hand = 2;  // 0, 1 or 2 (either)
    int32_t side_kind = 2;  // 0, 1 or 2
    float key_time = 0.0f;
    KZVECTOR4 shape_offsets[5] = {};
    KZVECTOR4 base_offset{};
    KZVECTOR4 constant_offset{};
    int32_t turn = 0;
    int32_t key_heading = 0;
    float end_time = 0.0f;
};

struct AIRBORNE_MOVE_CHOICE {
    const ANM_ANIMATION* animation = nullptr;
    float start_time = 0.0f;
    float rate = 1.0f;
    uint32_t facing = 0;
    float blend_time = 0.1f;
};

// Why records failed the fit, counted by kind.
struct AIRBORNE_FIT_COUNTERS {
    int32_t heading = 0;
    int32_t speed = 0;
    int32_t rate = 0;
    int32_t token = 0;
};

constexpr int32_t AIRBORNE_LIST_COUNT = 4;
// Installs a list (content or tests; it stays the caller's) after checking
// it: more records than the list holds, a hand or side kind outside 0..2, a
// key or end time not after the start refuse the list (answer 0). Records
// whose clip did not resolve stay in and are never chosen.
int32_t Mvs_SetAirborneMoveList(int32_t list, const AIRBORNE_MOVE_RECORD* records, int32_t count);
int32_t Mvs_GetAirborneListCapacity(int32_t list);

void Mvs_PredictAirborneKeyPoint(AI_ACTOR* actor, const AIRBORNE_MOVE_RECORD* record, int32_t mirrored, float rate,
                                 float velocity_scale, KZVECTOR4* out_point, int32_t* out_heading);
int32_t Mvs_IsAirborneKeyPointValid(const KZVECTOR4& point);
int32_t Mvs_DoesAirborneMoveFit(AIRBORNE_FIT_COUNTERS* counters, int32_t list, const ANM_ANIMATION* animation,
                                float start_time, float rate, const KZVECTOR4& velocity, uint32_t facing);
// The search with the given catch-style flags; Mvs_FindAirborneMove asks
// none of them until the catch technique supplies the stick's.
int32_t Mvs_FindAirborneMoveWithFlags(int32_t list, AI_ACTOR* actor, uint32_t catch_flags,
                                      AIRBORNE_MOVE_CHOICE* choice, KZVECTOR4* out_key_point);
int32_t Mvs_FindAirborneMove(int32_t list, AI_ACTOR* actor, AIRBORNE_MOVE_CHOICE* choice, KZVECTOR4* out_key_point);
int32_t Mvs_StartAirborneMove(int32_t list, AI_ACTOR* actor, KZVECTOR4* out_key_point);
