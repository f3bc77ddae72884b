// Stand-ins until the arena and the highlights exist: each records its call.
#include "basketball/arena/arena_hooks.h"

#include <vector>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_replay_appliers.h"
#include "common/ai/ai_calltrace.h"
#include "qbl/roster/rosterrecords.h"

void Arena_AdvanceSceneAnimations(float step) { AiTrace_Record("Arena_AdvanceSceneAnimations", step); }
void Highlight_ResumeCapture(int32_t reason) { AiTrace_Record("Highlight_ResumeCapture", static_cast<float>(reason)); }
float TuneData_GetSideSlider(int32_t side) { return (void)side, 0.5f; }
float TuneData_GetSlider(int32_t index) { return (void)index, 0.5f; }
// Every slider sits at its neutral middle, which leaves a rating as it is.
float TuneData_ScaleRatingBySideSlider(int32_t side, float value) { return (void)side, value; }

// No arena scene layout is loaded yet: every sideline actor falls back to the
// built-in spots.
bool SceneLayout_GetActorSpot(int32_t, int32_t, KZVECTOR4*, int32_t*) { return false; }

// No scene, no marker groups.
int32_t Cheerleaders_GetCount() { return 0; }
bool Cheerleaders_GetPosition(int32_t, KZVECTOR4*) { return false; }
int32_t Cheerleaders_GetSecondGroupCount() { return 0; }
bool Cheerleaders_GetSecondGroupPosition(int32_t, KZVECTOR4*) { return false; }

// The arena record keeps its mascot count in its third byte until the arena
// system describes its own staging.
bool Arena_HasMascot(const STADIUMDATA* arena) { return arena && arena->Bytes002[0] != 0; }

namespace {
ARENA_PROP_SLOT g_prop_slots[ARENA_GENERIC_PROP_SLOTS] = {};
}  // namespace

ARENA_PROP_SLOT* Arena_GetPropSlot(int32_t slot) {
    return slot >= 0 && slot < ARENA_GENERIC_PROP_SLOTS ? &g_prop_slots[slot] : nullptr;
}

void Arena_SetPropTransform(int32_t slot, const float position[3], const float orientation[4]) {
    ARENA_PROP_SLOT* entry = Arena_GetPropSlot(slot);
    if (!entry) return;
    for (int i = 0; i < 3; ++i) entry->position[i] = position[i];
    for (int i = 0; i < 4; ++i) entry->orientation[i] = orientation[i];
    ++entry->placed_count;
}

void Arena_DrawGenericProp(int32_t slot, const float position[3], const float orientation[4]) {
    (void)position;
    (void)orientation;
    if (ARENA_PROP_SLOT* entry = Arena_GetPropSlot(slot)) ++entry->drawn_count;
}

void Arena_ResetPropSlots() {
    for (ARENA_PROP_SLOT& slot : g_prop_slots) slot = ARENA_PROP_SLOT{};
}

namespace {
constexpr int32_t kArenaDrawLogCapacity = 512;
ARENA_DRAW_ENTRY g_arena_draw_log[kArenaDrawLogCapacity] = {};
int32_t g_arena_draw_count = 0;

void ArenaDraw_Log(int32_t actor_id, int32_t slot, int32_t reduced) {
    if (g_arena_draw_count < kArenaDrawLogCapacity) g_arena_draw_log[g_arena_draw_count++] = {actor_id, slot, reduced};
}
}  // namespace

void Arena_DrawActorCharacter(const AI_QBL_ACTOR* actor, int32_t character_slot, int32_t reduced) {
    if (actor) ArenaDraw_Log(actor->actor_id, character_slot, reduced);
}

void Arena_DrawBall(const AI_BALL* ball) {
    if (ball) ArenaDraw_Log(-1, 0, 0);
}

int32_t Arena_GetDrawCount() { return g_arena_draw_count; }

const ARENA_DRAW_ENTRY* Arena_GetDrawEntry(int32_t index) {
    return index >= 0 && index < g_arena_draw_count ? &g_arena_draw_log[index] : nullptr;
}

void Arena_ClearDrawLog() { g_arena_draw_count = 0; }

namespace {
std::vector<AIREPLAY_CHARACTER_POSE>& ArenaReplay_Poses() {
    static std::vector<AIREPLAY_CHARACTER_POSE> poses;
    return poses;
}
}  // namespace

void Arena_ApplyReplayCharacter(const AIREPLAY_CHARACTER_POSE& pose) { ArenaReplay_Poses().push_back(pose); }
bool Arena_AreOfficialsShown() { return true; }
int32_t Arena_GetReplayPoseCount() { return static_cast<int32_t>(ArenaReplay_Poses().size()); }
const AIREPLAY_CHARACTER_POSE* Arena_GetReplayPose(int32_t index) {
    return index >= 0 && index < Arena_GetReplayPoseCount() ? &ArenaReplay_Poses()[index] : nullptr;
}
void Arena_ClearReplayPoses() { ArenaReplay_Poses().clear(); }

namespace {
constexpr int32_t kArenaUserSlots = 10;
bool g_arena_slot_hidden[kArenaUserSlots] = {};
bool g_arena_button_consumed[kArenaUserSlots] = {};
bool ArenaUserSlot_IsValid(int32_t slot) { return slot >= 0 && slot < kArenaUserSlots; }
}  // namespace

bool Arena_IsUserSlotHiddenInCinematic(int32_t slot) { return ArenaUserSlot_IsValid(slot) && g_arena_slot_hidden[slot]; }
void Arena_SetUserSlotHiddenInCinematic(int32_t slot, bool hidden) {
    if (ArenaUserSlot_IsValid(slot)) g_arena_slot_hidden[slot] = hidden;
}
void Arena_MarkUserButtonConsumed(int32_t slot) {
    if (ArenaUserSlot_IsValid(slot)) g_arena_button_consumed[slot] = true;
}
bool Arena_IsUserButtonConsumed(int32_t slot) { return ArenaUserSlot_IsValid(slot) && g_arena_button_consumed[slot]; }
void Arena_ResetUserSlotRecords() {
    for (int32_t slot = 0; slot < kArenaUserSlots; ++slot) g_arena_slot_hidden[slot] = g_arena_button_consumed[slot] = false;
}
