// A bench player squatting at the end of the bench: he keeps squatting
// through anything asked of him except standing up or a one-shot reaction
// (requests 178-180); other sideline actors leave the squat at once.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"

struct ANM_ANIMATION;

constexpr MVS_REQUEST_ID BENCH_SQUAT_LOW_REQUEST = 181;
constexpr MVS_REQUEST_ID BENCH_SQUAT_HIGH_REQUEST = 182;
constexpr int32_t BENCH_SQUAT_ROW_COUNT = 3;
constexpr int32_t BENCH_SQUAT_LIST_SIZE = 2;
// Blend into the squat and the row its start plays from.
constexpr float BENCH_SQUAT_BLEND = 0.33333334f;
constexpr int32_t BENCH_SQUAT_START_ROW = 1;

struct BENCH_SQUAT_LIST {
    int32_t count;
    const uint32_t* animation_ids;
};
struct BENCH_SQUAT_TABLE {
    MVS_REQUEST_ID request;
    int32_t unknown_a;
    int32_t posture;
    int32_t unknown_b;
    BENCH_SQUAT_LIST group1[BENCH_SQUAT_ROW_COUNT];
    BENCH_SQUAT_LIST group2[BENCH_SQUAT_ROW_COUNT];
};
// The table of request 181 or 182; null for any other id.
const BENCH_SQUAT_TABLE* BenchSquat_GetTable(MVS_REQUEST_ID request);

// 1 when the actor stands on the half with z at most 0, else 2 (2 also
// without an actor).
int32_t BenchSquat_GetSide(const AI_ACTOR* actor);
// A random animation of list `row` of the side's group (sides 0 and 3 pick
// one of the groups at random); null for another request or an unresolved
// clip.
const ANM_ANIMATION* BenchSquat_PickAnimation(MVS_REQUEST_ID request, int32_t row, int32_t side);
// 1 when the clip is in list `row` of group 1 (which 1), group 2 (which 2)
// or either (which 3).
int32_t BenchSquat_IsAnimationInRow(const ANM_ANIMATION* animation, MVS_REQUEST_ID request, int32_t row,
                                    int32_t which);
// Whether a squatting actor of that kind gives way to the request.
bool BenchSquat_LetsRequestThrough(int32_t actor_kind, MVS_REQUEST_ID request);

class MVS_BENCH_SQUAT_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_BENCH_SQUAT_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return 0x8ede393cu; }
    int32_t GetStateType() const override { return 1; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_BENCH_SQUAT_STATE>(actor); }
    MVS_CREATE_FUNCTION GetCreateFunction() override { return &Create; }
    void Start() override;
    void Update() override;
    void End() override;
};
