// Stand-ins until the arena and the highlights exist: each records its call.
#include "basketball/arena/arena_hooks.h"

#include "common/ai/ai_calltrace.h"
#include "qbl/roster/rosterrecords.h"

void Arena_AdvanceSceneAnimations(float step) { AiTrace_Record("Arena_AdvanceSceneAnimations", step); }
void Highlight_ResumeCapture(int32_t reason) { AiTrace_Record("Highlight_ResumeCapture", static_cast<float>(reason)); }
float TuneData_GetSideSlider(int32_t side) { return (void)side, 0.5f; }

// No arena scene layout is loaded yet: every sideline actor falls back to the
// built-in spots.
bool SceneLayout_GetActorSpot(int32_t, int32_t, KZVECTOR4*, int32_t*) { return false; }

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
