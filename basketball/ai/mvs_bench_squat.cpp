#include "basketball/ai/mvs_bench_squat.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameclock.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

#define SQUAT_CLIPS(REQUEST, GROUP, ROW)                                                   \
    const uint32_t squat_##REQUEST##_##GROUP##_##ROW[BENCH_SQUAT_LIST_SIZE] = {            \
        KZStringCrcConst("BenchSquat:" #REQUEST ":" #GROUP ":" #ROW ":A"),                 \
        KZStringCrcConst("BenchSquat:" #REQUEST ":" #GROUP ":" #ROW ":B"),                 \
    };
SQUAT_CLIPS(181, 1, 0)
SQUAT_CLIPS(181, 1, 1)
SQUAT_CLIPS(181, 1, 2)
SQUAT_CLIPS(181, 2, 0)
SQUAT_CLIPS(181, 2, 1)
SQUAT_CLIPS(181, 2, 2)
SQUAT_CLIPS(182, 1, 0)
SQUAT_CLIPS(182, 1, 1)
SQUAT_CLIPS(182, 1, 2)
SQUAT_CLIPS(182, 2, 0)
SQUAT_CLIPS(182, 2, 1)
SQUAT_CLIPS(182, 2, 2)
#undef SQUAT_CLIPS

#define SQUAT_GROUP(REQUEST, GROUP)                                                                          \
    {                                                                                                        \
        {BENCH_SQUAT_LIST_SIZE, squat_##REQUEST##_##GROUP##_0}, {BENCH_SQUAT_LIST_SIZE, squat_##REQUEST##_##GROUP##_1}, \
            {BENCH_SQUAT_LIST_SIZE, squat_##REQUEST##_##GROUP##_2}                                          \
    }
const BENCH_SQUAT_TABLE squat_tables[2] = {
    {BENCH_SQUAT_LOW_REQUEST, 8, 3, 7, SQUAT_GROUP(181, 1), SQUAT_GROUP(181, 2)},
    {BENCH_SQUAT_HIGH_REQUEST, 8, 2, 7, SQUAT_GROUP(182, 1), SQUAT_GROUP(182, 2)},
};
#undef SQUAT_GROUP

// Stand-up (178) and the one-shots 179 and 180 are what a squatting bench
// player answers; the rest would pull him out of the squat mid-game.
constexpr MVS_REQUEST_ID SQUAT_FIRST_PASSING_REQUEST = 178;
constexpr MVS_REQUEST_ID SQUAT_LAST_PASSING_REQUEST = 180;
constexpr uint32_t SQUAT_COLLISION_END_FLAG = 0x20;

const BENCH_SQUAT_LIST* SquatList(MVS_REQUEST_ID request, int32_t row, int32_t group) {
    const BENCH_SQUAT_TABLE* table = BenchSquat_GetTable(request);
    if (!table || row < 0 || row >= BENCH_SQUAT_ROW_COUNT) return nullptr;
    return group == 1 ? &table->group1[row] : &table->group2[row];
}

bool SquatListHolds(const BENCH_SQUAT_LIST* list, const ANM_ANIMATION* animation) {
    if (!list || !animation) return false;
    for (int32_t i = 0; i < list->count; ++i)
        if (Anm_ResolveAnimationRef(list->animation_ids[i]) == animation) return true;
    return false;
}

}  // namespace

const BENCH_SQUAT_TABLE* BenchSquat_GetTable(MVS_REQUEST_ID request) {
    if (request == BENCH_SQUAT_LOW_REQUEST) return &squat_tables[0];
    if (request == BENCH_SQUAT_HIGH_REQUEST) return &squat_tables[1];
    return nullptr;
}

int32_t BenchSquat_GetSide(const AI_ACTOR* actor) { return actor && actor->position.z <= 0.0f ? 1 : 2; }

const ANM_ANIMATION* BenchSquat_PickAnimation(MVS_REQUEST_ID request, int32_t row, int32_t side) {
    if (side == 0 || side == 3) side = 1 + static_cast<int32_t>(KZRandom_Next(AI_GetRandom()) & 1u);
    const BENCH_SQUAT_LIST* list = SquatList(request, row, side);
    if (!list || list->count <= 0) return nullptr;
    const uint64_t pick = KZRandom_Next(AI_GetRandom()) % static_cast<uint64_t>(list->count);
    return Anm_ResolveAnimationRef(list->animation_ids[pick]);
}

int32_t BenchSquat_IsAnimationInRow(const ANM_ANIMATION* animation, MVS_REQUEST_ID request, int32_t row,
                                    int32_t which) {
    if ((which & 1) && SquatListHolds(SquatList(request, row, 1), animation)) return 1;
    if ((which & 2) && SquatListHolds(SquatList(request, row, 2), animation)) return 1;
    return 0;
}

bool BenchSquat_LetsRequestThrough(int32_t actor_kind, MVS_REQUEST_ID request) {
    if (actor_kind != AI_KIND_BENCH_PLAYER) return true;
    return request >= SQUAT_FIRST_PASSING_REQUEST && request <= SQUAT_LAST_PASSING_REQUEST;
}

void MVS_BENCH_SQUAT_STATE::Start() {
    MVS_ACTOR_DATA* data = owner->motion_data;
    const MVS_REQUEST_ID request = data && data->last_request_id == BENCH_SQUAT_LOW_REQUEST ? BENCH_SQUAT_LOW_REQUEST
                                                                                           : BENCH_SQUAT_HIGH_REQUEST;
    const int32_t side = owner->position.z <= 0.0f ? 1 : 2;
    if (const ANM_ANIMATION* animation = BenchSquat_PickAnimation(request, BENCH_SQUAT_START_ROW, side))
        AnimActor_PlayAnimation(owner, animation, 0.0f, BENCH_SQUAT_BLEND, 1.0f, 0, false, 1, nullptr);
    if (MVS_QBL_ACTOR_DATA* qbl = Mvs_GetQblData(owner)) qbl->motion_mode_type = BenchSquat_GetTable(request)->posture;
    if (data) data->flags |= MVS_FLAG_REQUEST_LOCK;
}

void MVS_BENCH_SQUAT_STATE::Update() {
    AI_QBL_ACTOR* actor = owner->AsQblActor();
    MVS_ACTOR_DATA* data = owner->motion_data;
    if (!actor || !data || !owner->controller) return;
    const MVS_REQUEST_ID request = owner->controller->input.request;
    if (!BenchSquat_LetsRequestThrough(actor->kind, request)) return;
    data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    // Still asked to squat: the squat goes on, and running the motion
    // update again from here would only come back to this Update.
    if (BenchSquat_GetTable(request)) return;
    // The new request replaces the squat in this same frame.
    Mvs_UpdateActor(owner, AI_GetWorldClockLastStep());
}

void MVS_BENCH_SQUAT_STATE::End() {
    if (AI_QBL_ACTOR* actor = owner->AsQblActor(); actor && actor->collision)
        actor->collision->flags |= SQUAT_COLLISION_END_FLAG;
    MVS_QBL_STATE::End();
}
