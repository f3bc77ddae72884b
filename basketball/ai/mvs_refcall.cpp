#include "basketball/ai/mvs_refcall.h"

#include <cmath>
#include <cstdio>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_referee.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/referee_services.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/gameflow/gameclock.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

// Entries per call type (type 13 has none); 72 in all.
constexpr int32_t kRefCallEntriesPerType[REFCALL_TYPE_COUNT] = {4, 4, 4, 4, 5, 4, 4, 2, 4, 1, 2, 4, 1, 0,
                                                                3, 2, 3, 4, 1, 1, 1, 1, 1, 2, 1, 3, 4, 2};
constexpr float kRefCallBlend = 1.0f / 3.0f;
constexpr int32_t kRefCallBallState = 8;
constexpr int32_t kRefCallFouledTeamState = 18;
constexpr int32_t kRefCallFouledTeamType = 14;

REFCALL_ENTRY refcall_table[REFCALL_TABLE_SIZE];
int32_t refcall_entry_index[REFCALL_TABLE_SIZE];
bool refcall_table_built = false;

// The authored flags of the k-th entry of a type: the first faces the
// scorer's table, the second comes round with a lead-in of kind 1, the
// third is not shown while someone shoots, the fifth only from the
// positive baseline side; the others carry no conditions.
uint32_t RefCallAuthoredFlags(int32_t k) {
    switch (k) {
        case 0:
            return REFCALL_FACES_TABLE;
        case 1:
            return 0x1;
        case 2:
            return 0x2000;
        case 4:
            return REFCALL_SIDE_BASELINE_PLUS;
        default:
            return 0;
    }
}

// Entries of even index within their type have a mirrored clip.
bool RefCallHasMirror(int32_t k) { return k % 2 == 0; }

void RefCallBuildTable() {
    int32_t index = 0;
    for (int32_t type = 0; type < REFCALL_TYPE_COUNT; ++type) {
        for (int32_t k = 0; k < kRefCallEntriesPerType[type]; ++k, ++index) {
            refcall_entry_index[index] = k;
            REFCALL_ENTRY& entry = refcall_table[index];
            char plain[64];
            char mirror[64];
            std::snprintf(plain, sizeof(plain), "referee_call_%02d_%d", type, k);
            std::snprintf(mirror, sizeof(mirror), "referee_call_%02d_%d_m", type, k);
            entry = REFCALL_ENTRY{KZString_CrcNarrow(plain, KZSTRING_WHOLE_TEXT),
                                  RefCallHasMirror(k) ? KZString_CrcNarrow(mirror, KZSTRING_WHOLE_TEXT) : 0u,
                                  nullptr,
                                  nullptr,
                                  type,
                                  RefCallAuthoredFlags(k)};
        }
    }
    refcall_table_built = true;
}

void RefCallEnsureTable() {
    if (!refcall_table_built) {
        RefCallBuildTable();
        RefCall_ResolveTable();
    }
}

int32_t RefCallWrap16(int32_t angle) { return static_cast<int16_t>(static_cast<uint16_t>(angle)); }

// The referee's side of the court as the entries' side bits name it.
uint32_t RefCallSideBit(AI_QBL_ACTOR* referee) {
    const int32_t direction = AI_GetOffenseDirection();
    if (Mvs_IsOfficialOnEndLine(referee))
        return static_cast<float>(direction) * referee->position.z > 0.0f ? REFCALL_SIDE_BASELINE_PLUS
                                                                          : REFCALL_SIDE_BASELINE_MINUS;
    return static_cast<float>(direction) * referee->position.x > 0.0f ? REFCALL_SIDE_SIDELINE_PLUS
                                                                      : REFCALL_SIDE_SIDELINE_MINUS;
}

bool RefCallPassesSide(AI_QBL_ACTOR* referee, uint32_t flags) {
    if (!(flags & REFCALL_SIDE_MASK)) return true;
    return (flags & RefCallSideBit(referee)) != 0;
}

}  // namespace

REFCALL_ENTRY* RefCall_GetTable() {
    if (!refcall_table_built) RefCallEnsureTable();
    return refcall_table;
}

void RefCall_ResolveTable() {
    if (!refcall_table_built) RefCallBuildTable();
    for (REFCALL_ENTRY& entry : refcall_table) {
        entry.plain = entry.plain_id ? Anm_ResolveAnimationRef(entry.plain_id) : nullptr;
        entry.mirror = entry.mirror_id ? Anm_ResolveAnimationRef(entry.mirror_id) : nullptr;
    }
}

void RefCall_GetEntryNames(int32_t index, char* plain, char* mirror, int32_t size) {
    RefCallEnsureTable();
    const REFCALL_ENTRY& entry = refcall_table[index];
    const int32_t k = refcall_entry_index[index];
    std::snprintf(plain, static_cast<size_t>(size), "referee_call_%02d_%d", entry.call_type, k);
    if (entry.mirror_id)
        std::snprintf(mirror, static_cast<size_t>(size), "referee_call_%02d_%d_m", entry.call_type, k);
    else if (size > 0)
        mirror[0] = '\0';
}

uint32_t RefCall_MirrorFlags(uint32_t flags) {
    constexpr uint32_t kUp = 0x40912u;
    constexpr uint32_t kDown = 0x81224u;
    return (flags & ~(kUp | kDown)) | ((flags & kUp) << 1) | ((flags & kDown) >> 1);
}

float RefCall_GetFacingCost(AI_QBL_ACTOR* referee, uint32_t flags, const ANM_ANIMATION* animation) {
    ANM_ROOT_MOTION root{};
    Anm_GetRootMotionDeltaLooped(&root, animation, 0.0f, animation->duration);
    const float scale = referee->animator ? Anm_GetSkeletonScaleFactor(referee->animator, animation) : 1.0f;
    const int32_t facing = referee->direction & 0xffff;
    KZVECTOR4 travel = Anm_TurnXZ(KZVECTOR4{root.displacement.x * scale, 0, root.displacement.z * scale, 0}, facing);
    const float end_x = referee->position.x + travel.x;
    const float end_z = referee->position.z + travel.z;
    const float target_x = (flags & REFCALL_FACES_TABLE) ? REFCALL_SCORER_TABLE_X : 0.0f;
    const int32_t heading = static_cast<int32_t>(AI_HeadingOf(target_x - end_x, 0.0f - end_z) & 0xffffu);
    const int32_t miss = RefCallWrap16(heading - facing - root.turn);
    const int32_t sum = RefCallWrap16(std::abs(miss) + std::abs(root.turn));
    return static_cast<float>(sum);
}

int32_t RefCall_ChooseAnimation(AI_QBL_ACTOR* referee, const KZVECTOR4& point, int32_t call_type, REFCALL_CHOICE* out) {
    (void)point;
    RefCallEnsureTable();
    *out = REFCALL_CHOICE{};
    const uint32_t situation = Referee_GetSituationWord(referee);
    float best_cost = 3.402823466e+38f;
    int32_t count = 0;
    for (const REFCALL_ENTRY& entry : refcall_table) {
        if (entry.call_type != call_type) continue;
        for (int32_t mirrored = 0; mirrored < 2; ++mirrored) {
            const ANM_ANIMATION* animation = mirrored ? entry.mirror : entry.plain;
            const uint32_t flags = mirrored ? RefCall_MirrorFlags(entry.flags) : entry.flags;
            if (!animation || (flags & situation)) continue;
            if (!RefCallPassesSide(referee, flags)) continue;
            if (flags & REFCALL_FACES_TABLE) {
                const float cost = RefCall_GetFacingCost(referee, flags, animation);
                // A plain clip that faces worse rules out its mirror too.
                if (!(cost < best_cost)) {
                    if (!mirrored) break;
                    continue;
                }
                best_cost = cost;
            }
            REFEREE_LEAD_IN lead_in{};
            if (!Referee_ChooseLeadIn(referee, static_cast<int32_t>(flags & REFCALL_LEAD_IN_MASK), &lead_in)) continue;
            ++count;
            if (KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())) * static_cast<float>(count) >= 1.0f) continue;
            out->lead_in = lead_in.animation;
            out->lead_in_angle = lead_in.angle;
            out->lead_in_token_time = lead_in.token_time;
            out->call = animation;
            out->call_angle = Mvs_GetRefereeSignalHeading(referee);
            out->call_token_time = -1.0f;
        }
    }
    return count > 0 ? 1 : 0;
}

int32_t RefCall_Start(AI_QBL_ACTOR* referee, const KZVECTOR4& point, int32_t call_type) {
    REFCALL_CHOICE choice{};
    if (call_type == REFCALL_TYPE_PLAIN || !RefCall_ChooseAnimation(referee, point, call_type, &choice)) {
        if (call_type >= 18 && call_type <= 21) return 0;
        if (!Referee_StartDefaultCall(referee, call_type)) return 0;
        Official_NoteCall(referee, call_type);
        return 1;
    }
    if (referee->motion_data && (referee->motion_data->flags & MVS_FLAG_REQUEST_LOCK)) return 0;
    MVS_REFEREE_MAKE_CALL_STATE* state = nullptr;
    MVS_STATE* current = Mvs_GetCurrentState(referee);
    const KZCLASSID wanted = call_type == REFCALL_TYPE_SUB_STATE ? MVS_REFEREE_MAKE_CALL_SUB_STATE::ClassId
                                                                 : MVS_REFEREE_MAKE_CALL_STATE::ClassId;
    KZCLASSID current_id = 0;
    if (current) current->GetClassId(&current_id);
    if (current && current_id == wanted) {
        state = static_cast<MVS_REFEREE_MAKE_CALL_STATE*>(current);
    } else {
        state = call_type == REFCALL_TYPE_SUB_STATE ? AI_New<MVS_REFEREE_MAKE_CALL_SUB_STATE>(referee)
                                                    : AI_New<MVS_REFEREE_MAKE_CALL_STATE>(referee);
        if (!state) return 0;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    }
    if (referee->motion_data) referee->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    if (AI_BALL* ball = AI_GetActorBall(referee)) ball->ChangeStateType(kRefCallBallState);
    const ANM_ANIMATION* first = choice.lead_in ? choice.lead_in : choice.call;
    const int32_t angle = choice.lead_in ? choice.lead_in_angle : choice.call_angle;
    AnimActor_PlayAnimation(referee, first, 0.0f, kRefCallBlend, 1.0f, RefCallWrap16(angle - referee->direction), true,
                            0, nullptr);
    state->lead_in = choice.lead_in;
    state->call = choice.call;
    state->lead_in_angle = choice.lead_in_angle;
    state->call_angle = choice.call_angle;
    state->lead_in_token_time = choice.lead_in_token_time;
    state->call_token_time = choice.call_token_time;
    state->call_playing = choice.lead_in ? 0 : 1;
    Official_NoteCall(referee, call_type);
    Actor_RequestEffort(referee, 0, 10);
    return 1;
}

void MVS_REFEREE_MAKE_CALL_STATE::End() {
    if (owner->motion_data) owner->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    MVS_QBL_STATE::End();
}

int32_t MVS_REFEREE_MAKE_CALL_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    if (!call_playing && call) {
        call_playing = 1;
        AnimActor_PlayAnimation(owner, call, 0.0f, kRefCallBlend, 1.0f, RefCallWrap16(call_angle - owner->direction),
                                true, 0, nullptr);
        return 1;
    }
    if (owner->motion_data) owner->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    return MVS_QBL_STATE::AnimOver(event, request);
}

void Referee_PlaceWithBall(AI_QBL_ACTOR* referee, const KZVECTOR4& point, int32_t direction) {
    AI_WarpActorTo(referee, point.x, point.z);
    Mvs_SetActorDirection(referee, static_cast<uint32_t>(direction) & 0xffffu);
    AI_BALL* ball = AI_GetActorBall(referee);
    if (!ball) return;
    // A quarter turn about the vertical axis combined with one about x.
    ball->body.SetOrientation(KZQUAT{0.5f, 0.5f, -0.5f, 0.5f});
}
