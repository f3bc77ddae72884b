#include "basketball/ai/mvs_getup.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/mvs_foot_flags.h"
#include "basketball/ai/mvs_state_catalogue.h"
#include "basketball/ai/world_start.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

MVS_ANIM_REF* g_getup_table = nullptr;
MVS_INJURED_GETUP_ENTRY* g_injured_getup_table = nullptr;
MVS_ANIM_REF* g_idle_animation = nullptr;

constexpr float kGetUpPlayRate = 1.25f;
constexpr float kGetUpRestRate = 1.1f;
constexpr float kInjuryBlend = 0.25f;
constexpr float kIdleBlend = 1.0f / 3.0f;
constexpr int32_t kGameStatePlay = 10;
constexpr int32_t kGameStateInbound = 8;

void GetUpResolve(MVS_ANIM_REF* ref) {
    if (ref) ref->animation = ref->name ? Anm_ResolveAnimationRef(ref->name) : nullptr;
}

void GetUpLock(AI_ACTOR* actor) {
    if (actor && actor->motion_data) actor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
}

// Changes to a fresh state of the class unless the actor's motion data is
// locked; the state is answered so the caller can fill it.
template <class STATE>
STATE* GetUpChangeTo(AI_ACTOR* actor, bool clear_lock) {
    if (!actor || !actor->motion_data) return nullptr;
    if (clear_lock) actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    if (actor->motion_data->flags & MVS_FLAG_REQUEST_LOCK) return nullptr;
    STATE* state = AI_New<STATE>(actor);
    if (!state) return nullptr;
    AI_REF_PTR<MVS_STATE> held(state);
    Mvs_ChangeState(held, 1);
    return Mvs_GetCurrentState(actor) == state ? state : nullptr;
}

}  // namespace

void Mvs_SetGetUpTables(MVS_ANIM_REF* getups, MVS_INJURED_GETUP_ENTRY* injured_getups, MVS_ANIM_REF* idle) {
    g_getup_table = getups;
    g_injured_getup_table = injured_getups;
    g_idle_animation = idle;
}

void Mvs_PreloadFallAnimations() {
    for (int32_t i = 0; g_getup_table && i < MVS_GETUP_TABLE_SIZE; ++i) GetUpResolve(&g_getup_table[i]);
    GetUpResolve(g_idle_animation);
}

void Mvs_PreloadInjuryAnimations() {
    for (int32_t i = 0; g_injured_getup_table && i < MVS_INJURED_GETUP_TABLE_SIZE; ++i) {
        GetUpResolve(&g_injured_getup_table[i].plain);
        GetUpResolve(&g_injured_getup_table[i].mirrored);
    }
}

const ANM_ANIMATION* Mvs_GetIdleAnimation() { return g_idle_animation ? g_idle_animation->animation : nullptr; }

float Mvs_GetUpPlayRate() { return GameType_GetGameState() == kGameStatePlay ? kGetUpPlayRate : kGetUpRestRate; }

void MVS_GET_UP_STATE::Start() {
    const ANM_ANIMATION* animation =
        g_getup_table && index >= 0 && index < MVS_GETUP_TABLE_SIZE ? g_getup_table[index].animation : nullptr;
    // The clip starts in the body heading the actor already has.
    if (animation) AnimActor_BlendToAnimation(owner, animation, 0.0f, Mvs_GetUpPlayRate(), 0);
    GetUpLock(owner);
}

int32_t MVS_GET_UP_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    return MVS_QBL_STATE::AnimOver(event, request);
}

int32_t Mvs_TryTwoPlayerGetUp(AI_ACTOR* actor, int32_t fall_kind) {
    const int32_t game_state = GameType_GetGameState();
    if (!actor || game_state == kGameStateInbound || game_state == kGameStatePlay) return 0;
    if (fall_kind < 1 || fall_kind > 5) return 0;
    // No two-actor get-up content exists yet: the single get-up follows.
    return 0;
}

void Mvs_StartGetUpAfterFall(AI_ACTOR* actor, int32_t kind) {
    if (kind == 0 || !actor) return;
    if (Mvs_TryTwoPlayerGetUp(actor, kind)) return;
    MVS_GET_UP_STATE* state = AI_New<MVS_GET_UP_STATE>(actor);
    if (!state) return;
    AI_REF_PTR<MVS_STATE> held(state);
    if (!actor->motion_data || (actor->motion_data->flags & MVS_FLAG_REQUEST_LOCK)) return;
    state->index = kind;
    Mvs_ChangeState(held, 1);
}

void Mvs_StartGetUp(AI_ACTOR* actor, int32_t kind) { Mvs_StartGetUpAfterFall(actor, kind); }

void Mvs_FinishGetUp(AI_ACTOR* actor) {
    if (!actor) return;
    AnimActor_ResetControls(actor);
    if (MVS_STATE* state = Mvs_GetCurrentState(actor); state && state->IsKindOf(MVS_GET_UP_STATE::ClassId))
        static_cast<MVS_GET_UP_STATE*>(state)->end_word = 0;
    Mvs_ClearActorTimedFlag(actor);
}

uint32_t Mvs_InjuryGetUpFlags(int32_t injury_kind, int32_t side) {
    if (injury_kind <= 0 || injury_kind > 3 || side < 0 || side > 1) return 0;
    const uint32_t kind_flag = injury_kind == 1 ? MVS_INJURY_KIND_1 : MVS_INJURY_KIND_2_3;
    return kind_flag | (side == 0 ? MVS_INJURY_SIDE_0 : MVS_INJURY_SIDE_1);
}

uint32_t Mvs_MirrorInjuryFlags(uint32_t flags) {
    return (flags & ~(0x2540u | 0x4a80u)) | ((flags & 0x2540u) << 1) | ((flags & 0x4a80u) >> 1);
}

const ANM_ANIMATION* Mvs_ChooseInjuredGetUp(uint32_t wanted, int32_t* out_mirrored) {
    const ANM_ANIMATION* chosen = nullptr;
    uint32_t count = 0;
    for (int32_t i = 0; g_injured_getup_table && i < MVS_INJURED_GETUP_TABLE_SIZE; ++i) {
        const MVS_INJURED_GETUP_ENTRY& entry = g_injured_getup_table[i];
        for (int32_t mirrored = 0; mirrored < 2; ++mirrored) {
            const uint32_t flags = mirrored ? Mvs_MirrorInjuryFlags(entry.flags) : entry.flags;
            const ANM_ANIMATION* animation = mirrored ? entry.mirrored.animation : entry.plain.animation;
            if ((flags & wanted) != wanted || !animation) continue;
            ++count;
            if (static_cast<uint32_t>(KZRandom_Next(AI_GetRandom())) % count != 0) continue;
            chosen = animation;
            if (out_mirrored) *out_mirrored = mirrored;
        }
    }
    return chosen;
}

void Mvs_StartInjury(AI_ACTOR* actor, const ANM_ANIMATION* animation, int32_t injury_kind, int32_t side) {
    MVS_INJURED_STATE* state = AI_New<MVS_INJURED_STATE>(actor);
    if (!state || !actor->motion_data) return;
    state->injury_kind = injury_kind;
    state->side = side;
    AI_REF_PTR<MVS_STATE> held(state);
    Mvs_ChangeState(held, 1);
    GetUpLock(actor);
    AnimActor_ResetControls(actor);
    if (animation) AnimActor_PlayAnimation(actor, animation, 0.0f, kInjuryBlend, 1.0f, 0, injury_kind != 0, 0, nullptr);
}

int32_t MVS_INJURED_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    const uint32_t wanted = Mvs_InjuryGetUpFlags(injury_kind, side);
    const ANM_ANIMATION* animation = wanted ? Mvs_ChooseInjuredGetUp(wanted, nullptr) : nullptr;
    if (!animation) return MVS_QBL_STATE::AnimOver(event, request);
    AI_ACTOR* actor = owner;
    if (!GetUpChangeTo<MVS_INJURED_GET_UP_STATE>(actor, true)) return MVS_QBL_STATE::AnimOver(event, request);
    GetUpLock(actor);
    AnimActor_PlayAnimation(actor, animation, 0.0f, kInjuryBlend, 1.0f, 0, true, 0, nullptr);
    return 1;
}

void MVS_INJURED_STATE::End() { MVS_QBL_STATE::End(); }

void MVS_IDLE_STATE::Start() {
    if (const ANM_ANIMATION* idle = Mvs_GetIdleAnimation())
        AnimActor_PlayAnimation(owner, idle, 0.0f, kIdleBlend, 1.0f, 0, true, 3, nullptr);
    GetUpLock(owner);
}

int32_t MVS_IDLE_STATE::AnimOver(const ANIMATION_EVENT*, MVS_REQUEST_ID) {
    if (const ANM_ANIMATION* idle = Mvs_GetIdleAnimation())
        AnimActor_PlayAnimation(owner, idle, 0.0f, kIdleBlend, 1.0f, 0, true, 3, nullptr);
    return 1;
}

void MVS_IDLE_STATE::End() {
    if (owner->motion_data) owner->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    MVS_QBL_STATE::End();
}
