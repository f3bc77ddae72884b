#include "basketball/ai/mvs_jumpball.h"

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/jumpball_services.h"
#include "basketball/ai/mvs_motion_data.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/ai/world_start.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

#define JUMPBALL_ROW(NAME, START, FLAGS)                                                                     \
    JUMPBALL_ENTRY {                                                                                         \
        KZStringCrcConst("JumpBall:" NAME), KZStringCrcConst("JumpBall:" NAME ":Mirror"), nullptr, nullptr, \
            START, FLAGS, JUMPBALL_DEFAULT_BODY_KIND                                                         \
    }

// The jumpers' entries for both side marks, watchers enough for eight (two
// of them reusable), one watch entry, one reaction and the continuations.
JUMPBALL_ENTRY jumpball_table[JUMPBALL_TABLE_SIZE] = {
    JUMPBALL_ROW("JumperA", 0.0f, 0x2 | 0x4),
    JUMPBALL_ROW("JumperB", 0.0f, 0x2 | 0x8),
    JUMPBALL_ROW("WatchLeft1", 0.0f, 0x4),
    JUMPBALL_ROW("WatchLeft2", 0.0f, 0x4),
    JUMPBALL_ROW("WatchLeft3", 0.0f, 0x4),
    JUMPBALL_ROW("WatchLeft4", 0.0f, 0x4 | 0x80),
    JUMPBALL_ROW("WatchRight1", 0.0f, 0x8),
    JUMPBALL_ROW("WatchRight2", 0.0f, 0x8),
    JUMPBALL_ROW("WatchRight3", 0.0f, 0x8),
    JUMPBALL_ROW("WatchRight4", 0.0f, 0x8 | 0x80),
    JUMPBALL_ROW("Crouch1", 0.0f, 0x4 | 0x100),
    JUMPBALL_ROW("Crouch2", 0.0f, 0x8 | 0x100),
    JUMPBALL_ROW("JumperSettle", 0.5f, 0x2 | 0x4 | 0x10 | 0x100),
    JUMPBALL_ROW("Reaction", 0.25f, 0x4 | 0x400),
    JUMPBALL_ROW("Continue1", 0.0f, 0x4 | 0x40),
    JUMPBALL_ROW("Continue2", 0.0f, 0x8 | 0x40),
    JUMPBALL_ROW("Stand1", 0.0f, 0x4),
    JUMPBALL_ROW("Stand2", 0.0f, 0x8),
    JUMPBALL_ROW("Stand3", 0.0f, 0x4),
    JUMPBALL_ROW("Stand4", 0.0f, 0x8),
    JUMPBALL_ROW("Lean1", 0.0f, 0x4),
    JUMPBALL_ROW("Lean2", 0.0f, 0x8),
    JUMPBALL_ROW("Lean3", 0.0f, 0x4),
    JUMPBALL_ROW("Lean4", 0.0f, 0x8),
    JUMPBALL_ROW("Clap1", 0.0f, 0x4),
    JUMPBALL_ROW("Clap2", 0.0f, 0x8),
    JUMPBALL_ROW("Point1", 0.0f, 0x4),
    JUMPBALL_ROW("Point2", 0.0f, 0x8),
    JUMPBALL_ROW("VariantJumperSettle", 0.5f, 0x2 | 0x4 | 0x10 | 0x100 | 0x200),
    JUMPBALL_ROW("Ready2", 0.0f, 0x8),
};
#undef JUMPBALL_ROW

int32_t jumpball_usage[JUMPBALL_TABLE_SIZE] = {};

struct JUMPBALL_SLOT {
    JUMPBALL_SELECTION selection;
    int32_t valid = 0;
};
JUMPBALL_SLOT jumpball_slots[JUMPBALL_SLOT_COUNT];
AI_QBL_ACTOR* jumpball_jumpers[2] = {nullptr, nullptr};
JUMPBALL_SETUP jumpball_setup;
JUMPBALL_PARTICIPANT_RECORD jumpball_records[JUMPBALL_MAX_PARTICIPANTS];

// The scene: a number 1-7 (0 none), its mirror flags and its resource.
struct JUMPBALL_SCENE {
    int32_t number = 0;
    int32_t position_mirror = 0;
    int32_t animation_mirror = 0;
    int32_t running = 0;
    AI_QBL_ACTOR* participants[JUMPBALL_SLOT_COUNT] = {};
    const void* resource = nullptr;
};
JUMPBALL_SCENE jumpball_scene;
constexpr int32_t JUMPBALL_SCENE_COUNT = 7;
constexpr uint32_t jumpball_scene_names[JUMPBALL_SCENE_COUNT][2] = {
    {KZStringCrcConst("JumpBallScene1"), KZStringCrcConst("JumpBallScene1Mirror")},
    {KZStringCrcConst("JumpBallScene2"), KZStringCrcConst("JumpBallScene2Mirror")},
    {KZStringCrcConst("JumpBallScene3"), KZStringCrcConst("JumpBallScene3Mirror")},
    {KZStringCrcConst("JumpBallScene4"), KZStringCrcConst("JumpBallScene4Mirror")},
    {KZStringCrcConst("JumpBallScene5"), KZStringCrcConst("JumpBallScene5Mirror")},
    {KZStringCrcConst("JumpBallScene6"), KZStringCrcConst("JumpBallScene6Mirror")},
    {KZStringCrcConst("JumpBallScene7"), KZStringCrcConst("JumpBallScene7Mirror")},
};
constexpr int32_t jumpball_scene_positions[JUMPBALL_SLOT_COUNT] = {5, 10, 1, 2, 3, 4, 6, 7, 8, 9};

constexpr float JUMPBALL_RARE_CHANCE = 0.33f;
constexpr uint32_t JUMPBALL_VARIANT_ACTOR_FLAG = 0x10;
constexpr uint16_t JUMPBALL_CONTACT_PRIORITY = 2000;

float JumpBallUniform() { return KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandom())); }

uint32_t JumpBallMirrorFlags(uint32_t flags) {
    const uint32_t a = flags & JUMPBALL_FLAG_SIDE_A;
    const uint32_t b = flags & JUMPBALL_FLAG_SIDE_B;
    return (flags & ~(JUMPBALL_FLAG_SIDE_A | JUMPBALL_FLAG_SIDE_B)) | (a << 1) | (b >> 1);
}

// Both teams have an actor whose motion data carries flag 0x10.
bool JumpBallVariantInPlay() {
    bool team_has[2] = {false, false};
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        if (!actor->motion_data || !(actor->motion_data->flags & JUMPBALL_VARIANT_ACTOR_FLAG)) continue;
        for (int32_t side = 0; side < 2; ++side)
            if (actor->team && actor->team == AI_GetTeam(side)) team_has[side] = true;
    }
    return team_has[0] && team_has[1];
}

int32_t JumpBallSlotIndex(AI_QBL_ACTOR* actor) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    if (!player || !actor->team) return -1;
    int32_t position = player->position_slot < 1 ? 1 : (player->position_slot > 5 ? 5 : player->position_slot);
    return (actor->team == AI_GetTeam(1) ? 5 : 0) + position - 1;
}

// One reservoir choice over the candidates of a body kind.
bool JumpBallChooseByKind(uint32_t kind, uint32_t wanted, uint32_t mask, bool variant, JUMPBALL_SELECTION* out) {
    int32_t counted = 0;
    for (int32_t i = 0; i < JUMPBALL_TABLE_SIZE; ++i) {
        const JUMPBALL_ENTRY& entry = jumpball_table[i];
        if (entry.body_kind != kind) continue;
        const bool free = jumpball_usage[i] < 1;
        const bool reusable = (entry.flags & JUMPBALL_FLAG_REUSABLE) && (!variant || JumpBallUniform() < JUMPBALL_RARE_CHANCE);
        if (!free && !reusable) continue;
        const uint32_t forms[2] = {entry.flags, JumpBallMirrorFlags(entry.flags)};
        for (int32_t mirrored = 0; mirrored < 2; ++mirrored) {
            if ((forms[mirrored] & mask) != wanted) continue;
            ++counted;
            if (KZRandom_Next(AI_GetRandom()) % static_cast<uint64_t>(counted) == 0)
                *out = JUMPBALL_SELECTION{&entry, mirrored, i};
        }
    }
    return counted > 0;
}

int32_t JumpBallChoose(AI_QBL_ACTOR* actor, uint32_t wanted, uint32_t mask, bool variant, JUMPBALL_SELECTION* out) {
    const uint32_t kind = AI_GetBodyKindHash(actor);
    bool found = JumpBallChooseByKind(kind, wanted, mask, variant, out);
    if (!found && kind != JUMPBALL_DEFAULT_BODY_KIND)
        found = JumpBallChooseByKind(JUMPBALL_DEFAULT_BODY_KIND, wanted, mask, variant, out);
    if (!found) return 0;
    ++jumpball_usage[out->index];
    return 1;
}

uint32_t JumpBallSideBit(AI_QBL_ACTOR* actor) { return AI_IsSideA(actor) ? JUMPBALL_FLAG_SIDE_A : JUMPBALL_FLAG_SIDE_B; }

void JumpBallReleaseSpot(JUMPBALL_PARTICIPANT_RECORD* record) {
    if (!record || record->spot < 0 || record->spot >= JUMPBALL_SLOT_COUNT) return;
    if (jumpball_setup.spot_counters[record->spot] > 0) --jumpball_setup.spot_counters[record->spot];
}

}  // namespace

JUMPBALL_ENTRY* JumpBall_GetTable() { return jumpball_table; }
int32_t JumpBall_GetUsage(int32_t index) {
    return index >= 0 && index < JUMPBALL_TABLE_SIZE ? jumpball_usage[index] : 0;
}

void JumpBall_PreloadAnimations() {
    for (JUMPBALL_ENTRY& entry : jumpball_table) {
        entry.plain = Anm_ResolveAnimationRef(entry.plain_id);
        entry.mirror = Anm_ResolveAnimationRef(entry.mirror_id);
    }
    for (JUMPBALL_SLOT& slot : jumpball_slots) slot = JUMPBALL_SLOT{};
    for (int32_t& usage : jumpball_usage) usage = 0;
}

void JumpBall_SetJumpers(AI_QBL_ACTOR* first, AI_QBL_ACTOR* second) {
    jumpball_jumpers[0] = first;
    jumpball_jumpers[1] = second;
    JumpBall_ResetTipCounter();
}

bool JumpBall_IsJumper(const AI_ACTOR* actor) {
    return actor && (actor == jumpball_jumpers[0] || actor == jumpball_jumpers[1]);
}

AI_QBL_ACTOR* JumpBall_GetJumper(int32_t index) { return index == 0 || index == 1 ? jumpball_jumpers[index] : nullptr; }

int32_t JumpBall_SelectAnimation(AI_QBL_ACTOR* actor, JUMPBALL_SELECTION* out, int32_t first_flag) {
    if (!actor || !out) return 0;
    const bool variant = JumpBallVariantInPlay();
    uint32_t wanted = JumpBall_IsJumper(actor) ? JUMPBALL_FLAG_JUMPER : 0;
    uint32_t mask = JUMPBALL_FLAG_JUMPER | JumpBallSideBit(actor) | JUMPBALL_FLAG_WATCH;
    if (variant) {
        wanted |= JUMPBALL_FLAG_VARIANT;
        mask |= JUMPBALL_FLAG_VARIANT;
    }
    if (first_flag) {
        mask |= JUMPBALL_FLAG_REACTION;
    } else {
        mask |= JUMPBALL_FLAG_REACTION | JUMPBALL_FLAG_CONTINUATION;
        MVS_JUMPBALL_STATE* current = Mvs_GetJumpBallRecord(actor->motion_data);
        if (current && current->entry_index >= 0 &&
            (jumpball_table[current->entry_index].flags & JUMPBALL_FLAG_WANTS_CONTINUATION))
            wanted |= JUMPBALL_FLAG_CONTINUATION;
    }
    return JumpBallChoose(actor, wanted, mask, variant, out);
}

int32_t JumpBall_SelectWatchAnimation(AI_QBL_ACTOR* actor, JUMPBALL_SELECTION* out, int32_t first_flag) {
    if (!actor || !out || JumpBall_IsSceneActor(actor)) return 0;
    const bool variant = JumpBallVariantInPlay();
    const bool jumper = JumpBall_IsJumper(actor);
    uint32_t wanted = jumper ? JUMPBALL_FLAG_JUMPER | JUMPBALL_FLAG_WATCH : 0;
    uint32_t mask = JUMPBALL_FLAG_JUMPER | JumpBallSideBit(actor) | (jumper ? JUMPBALL_FLAG_WATCH : 0);
    if (variant) {
        wanted |= JUMPBALL_FLAG_VARIANT;
        mask |= JUMPBALL_FLAG_VARIANT;
    }
    mask |= first_flag ? JUMPBALL_FLAG_REACTION : JUMPBALL_FLAG_REACTION | JUMPBALL_FLAG_CONTINUATION;
    return JumpBallChoose(actor, wanted, mask, variant, out);
}

int32_t JumpBall_SelectSceneAnimation(AI_QBL_ACTOR* actor, JUMPBALL_SELECTION* out) {
    if (!actor || !out || JumpBall_IsSceneActor(actor)) return 0;
    const bool variant = JumpBallVariantInPlay();
    const bool jumper = JumpBall_IsJumper(actor);
    uint32_t wanted = (jumper ? JUMPBALL_FLAG_JUMPER : 0) | JUMPBALL_FLAG_REACTION;
    uint32_t mask = JUMPBALL_FLAG_JUMPER | JumpBallSideBit(actor) | JUMPBALL_FLAG_REACTION | JUMPBALL_FLAG_CONTINUATION;
    if (variant) {
        wanted |= JUMPBALL_FLAG_VARIANT;
        mask |= JUMPBALL_FLAG_VARIANT;
    }
    if (jumper) {
        wanted |= JUMPBALL_FLAG_WATCH;
        mask |= JUMPBALL_FLAG_WATCH;
    }
    return JumpBallChoose(actor, wanted, mask, variant, out);
}

const ANM_ANIMATION* JumpBall_GetSelectionAnimation(const JUMPBALL_SELECTION& selection) {
    if (!selection.entry) return nullptr;
    return selection.mirrored ? selection.entry->mirror : selection.entry->plain;
}

const JUMPBALL_ENTRY* JumpBall_PlayAnimation(AI_QBL_ACTOR* actor, const JUMPBALL_SELECTION& selection,
                                             int32_t first_flag, int32_t blend_flag) {
    if (!actor || !selection.entry) return nullptr;
    const JUMPBALL_ENTRY* entry = selection.entry;
    if (const ANM_ANIMATION* animation = JumpBall_GetSelectionAnimation(selection)) {
        // The pose-matched start lets the animator choose the blend; a short
        // fixed blend stands for it.
        const bool plain_start = first_flag || blend_flag || (entry->flags & JUMPBALL_FLAG_WATCH);
        const float blend = plain_start ? (blend_flag ? 0.5f : 0.0f) : 0.2f;
        AnimActor_PlayAnimation(actor, animation, entry->start_time, blend, 1.0f, 0, false, 0, nullptr);
    }
    MVS_JUMPBALL_STATE* state = Mvs_GetJumpBallRecord(actor->motion_data);
    if (state) {
        JumpBall_ReleaseEntry(actor, state->entry_index);
    } else {
        state = AI_New<MVS_JUMPBALL_STATE>(actor);
        if (!state) return nullptr;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    }
    state->entry_flags = entry->flags;
    state->entry_index = selection.index;
    state->scene_flag = 0;
    return entry;
}

int32_t JumpBall_StartAnimation(AI_QBL_ACTOR* actor, int32_t first_flag) {
    JUMPBALL_SELECTION selection;
    if (!JumpBall_SelectAnimation(actor, &selection, first_flag)) return 0;
    return JumpBall_PlayAnimation(actor, selection, first_flag, 0) ? 1 : 0;
}

void JumpBall_ReleaseEntry(AI_ACTOR* actor, int32_t entry_index) {
    if (entry_index < 0 || entry_index >= JUMPBALL_TABLE_SIZE) return;
    if (jumpball_usage[entry_index] > 0) --jumpball_usage[entry_index];
    const int32_t slot = JumpBallSlotIndex(actor ? actor->AsQblActor() : nullptr);
    if (slot >= 0 && jumpball_slots[slot].valid && jumpball_slots[slot].selection.index == entry_index)
        jumpball_slots[slot] = JUMPBALL_SLOT{};
}

void JumpBall_StoreSlotSelection(AI_QBL_ACTOR* actor, const JUMPBALL_SELECTION& selection) {
    const int32_t slot = JumpBallSlotIndex(actor);
    if (slot < 0) return;
    jumpball_slots[slot].selection = selection;
    jumpball_slots[slot].valid = 1;
}

int32_t JumpBall_LoadSlotSelection(AI_QBL_ACTOR* actor, JUMPBALL_SELECTION* out) {
    const int32_t slot = JumpBallSlotIndex(actor);
    if (slot < 0 || !jumpball_slots[slot].valid || !out) return 0;
    *out = jumpball_slots[slot].selection;
    return 1;
}

bool Mvs_IsJumpBallState(AI_REF_PTR<MVS_STATE> state) {
    return state && state->IsKindOf(MVS_JUMPBALL_STATE::ClassId) != nullptr;
}

bool Mvs_IsInJumpBall(AI_ACTOR* actor) { return Mvs_IsJumpBallState(AI_REF_PTR<MVS_STATE>(Mvs_GetCurrentState(actor))); }

MVS_JUMPBALL_STATE* Mvs_GetJumpBallRecord(MVS_ACTOR_DATA* data) {
    if (!data || !data->current_state) return nullptr;
    MVS_STATE* state = data->current_state.Get();
    return state->IsKindOf(MVS_JUMPBALL_STATE::ClassId) ? static_cast<MVS_JUMPBALL_STATE*>(state) : nullptr;
}

void Mvs_LeaveJumpBallInState10(AI_ACTOR* actor) {
    if (GameType_GetGameState() != GAME_STATE_LIVE) return;
    Mvs_SwitchToEmptyState(actor);
}

// --- the state --------------------------------------------------------------

void MVS_JUMPBALL_STATE::Update() {
    AI_ACTOR* actor = owner;
    CON_CONTROLLER* controller = actor->controller;
    MVS_ACTOR_DATA* data = actor->motion_data;
    if (controller && data && controller->input.request == JUMPBALL_TIP_REQUEST) {
        // The tip takes over in this same frame.
        data->flags &= ~MVS_FLAG_REQUEST_LOCK;
        data->last_request_id = -1;
        Mvs_UpdateActor(actor, 0.0f);
        JumpBall_ResetTipCounter();
        return;
    }
    if (GameType_GetGameState() == GAME_STATE_LIVE) {
        Mvs_SwitchToEmptyState(actor);
        return;
    }
    if (controller) controller->input.stickSpeed = 0.0f;
}

void MVS_JUMPBALL_STATE::End() {
    if (!scene_flag) JumpBall_ReleaseEntry(owner, entry_index);
    entry_index = -1;
    if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(owner)) data->qbl_flags &= ~MVS_QBL_JUMPBALL_PARTICIPANT;
    MVS_QBL_STATE::End();
    AI_QBL_ACTOR* actor = owner->AsQblActor();
    if (actor && actor->collision) actor->collision->push_priorities[0] = 0;
}

int32_t MVS_JUMPBALL_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    if (pending_exit) {
        jumpball_setup.pending_kind = 0;
        if (record && JumpBall_IsJumper(owner)) record->flags |= 0x80u;
    } else {
        JumpBallReleaseSpot(record);
    }
    if (record) record->spot = -1;
    pending_exit = 0;
    AI_QBL_ACTOR* actor = owner->AsQblActor();
    if (actor && JumpBall_PlanExit(actor)) {
        JumpBall_StartExit(actor);
        return 1;
    }
    return MVS_QBL_STATE::AnimOver(event, request);
}

// --- the scene -----------------------------------------------------------------

void JumpBall_PickScene() {
    jumpball_scene = JUMPBALL_SCENE{};
    int32_t chosen = 0;
    for (int32_t number = 1; number <= JUMPBALL_SCENE_COUNT; ++number)
        if (KZRandom_Next(AI_GetRandom()) % static_cast<uint64_t>(number) == 0) chosen = number;
    const int32_t mirror = static_cast<int32_t>(KZRandom_Next(AI_GetRandom()) & 1u);
    jumpball_scene.number = chosen;
    jumpball_scene.position_mirror = mirror;
    jumpball_scene.animation_mirror = mirror;
}

void JumpBall_SetSceneNumber(int32_t number, int32_t mirror) {
    jumpball_scene = JUMPBALL_SCENE{};
    jumpball_scene.number = number;
    jumpball_scene.position_mirror = jumpball_scene.animation_mirror = mirror;
}

AI_QBL_ACTOR* JumpBall_FindPlayerAtPosition(int32_t position) {
    if (position < 1 || position > 10) return nullptr;
    AI_TEAM* team = AI_GetTeam(position <= 5 ? 0 : 1);
    const int32_t wanted = position <= 5 ? position : position - 5;
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        AI_PLAYER* player = actor->AsPlayer();
        if (!player || actor->team != team) continue;
        const int32_t slot = player->position_slot < 1 ? 1 : (player->position_slot > 5 ? 5 : player->position_slot);
        if (slot == wanted) return actor;
    }
    return nullptr;
}

void JumpBall_PrepareScene() {
    if (jumpball_scene.number < 1 || jumpball_scene.number > JUMPBALL_SCENE_COUNT) return;
    JumpBall_SetJumpers(JumpBall_FindPlayerAtPosition(5), JumpBall_FindPlayerAtPosition(10));
    for (int32_t i = 0; i < JUMPBALL_SLOT_COUNT; ++i) {
        int32_t position = jumpball_scene_positions[i];
        if (jumpball_scene.position_mirror) position = position <= 5 ? position + 5 : position - 5;
        jumpball_scene.participants[i] = JumpBall_FindPlayerAtPosition(position);
    }
    const uint32_t name = jumpball_scene_names[jumpball_scene.number - 1][jumpball_scene.animation_mirror ? 1 : 0];
    jumpball_scene.resource = KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM, string_crc{0}, name,
                                                                   JUMPBALL_SCENE_TYPE, nullptr, nullptr);
    // Without the scene's resource the jump ball falls back to freely
    // chosen animations.
    if (jumpball_scene.resource)
        jumpball_scene.running = 1;
    else
        jumpball_scene.number = 0;
}

int32_t JumpBall_GetSceneNumber() { return jumpball_scene.number; }
bool JumpBall_IsSceneIdle() { return jumpball_scene.number == 0 || !jumpball_scene.running; }

bool JumpBall_IsSceneActor(const AI_ACTOR* actor) {
    if (JumpBall_IsSceneIdle() || !actor) return false;
    for (AI_QBL_ACTOR* participant : jumpball_scene.participants)
        if (participant == actor) return true;
    return false;
}

void JumpBall_ClearScene() { jumpball_scene = JUMPBALL_SCENE{}; }

// --- the opening tip ------------------------------------------------------------

JUMPBALL_SETUP* JumpBall_GetSetup() { return &jumpball_setup; }

void JumpBall_Start() {
    JUMPBALL_SETUP& setup = jumpball_setup;
    if (!setup.enabled || setup.started || setup.pending_kind == 0) return;
    setup.started = 1;
    AI_QBL_ACTOR* participants[JUMPBALL_MAX_PARTICIPANTS] = {};
    int32_t count = 0;
    for (AI_QBL_ACTOR* actor : setup.participants)
        if (actor) participants[count++] = actor;
    // Nobody listed: nothing to place, and no first participant to link
    // the animation's constraints to.
    if (count == 0) return;
    const int32_t facing = setup.side ? 0x8000 : 0;
    for (int32_t j = 0; j < count; ++j) {
        AI_QBL_ACTOR* actor = participants[j];
        MVS_JUMPBALL_STATE* state = AI_New<MVS_JUMPBALL_STATE>(actor);
        if (!state) continue;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
        if (actor->motion_data) actor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
        if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor)) data->qbl_flags |= MVS_QBL_JUMPBALL_PARTICIPANT;
        // Placed around centre court; the group's offsets come with the
        // multi-participant animation, so without one everybody keeps his
        // spot relative to the centre.
        AI_WarpActorTo(actor, actor->position.x, actor->position.z);
        if (actor->collision) actor->collision->push_priorities[0] = JUMPBALL_CONTACT_PRIORITY;
        jumpball_records[j] = JUMPBALL_PARTICIPANT_RECORD{};
        state->record = &jumpball_records[j];
        state->pending_exit = 1;
        state->position = actor->position;
        state->heading = facing;
        state->participant_index = j;
        state->next_participant = participants[(j + 1) % count];
    }
    GameFlow_SignalJumpBall();
    if (Presentation_WantsJumpBallReset()) JumpBall_Reset();
}

void JumpBall_Reset() {
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        if (MVS_JUMPBALL_STATE* state = Mvs_GetJumpBallRecord(actor->motion_data)) {
            JumpBallReleaseSpot(state->record);
            if (state->record) state->record->spot = -1;
        }
    }
    for (JUMPBALL_SLOT& slot : jumpball_slots) slot = JUMPBALL_SLOT{};
    for (int32_t& counter : jumpball_setup.spot_counters) counter = 0;
}
