// The arena's and the highlight packages' parts of the full world's frame.
#pragma once

#include <cstdint>

void Arena_AdvanceSceneAnimations(float step);
void Highlight_ResumeCapture(int32_t reason);
// The side's tuning slider of the fatigue rate (0..1, 0.5 the default).
float TuneData_GetSideSlider(int32_t side);

struct KZVECTOR4;
// The scene layout's spot for the sideline actor of a kind and index; false
// when the arena gives none.
bool SceneLayout_GetActorSpot(int32_t kind, int32_t index, KZVECTOR4* position, int32_t* direction);

struct STADIUMDATA;
// Whether the arena stages a mascot (none without an arena).
bool Arena_HasMascot(const STADIUMDATA* arena);

// The arena's generic-prop scenes: 53 slots, each loaded (active) or not,
// with the transform the scene is drawn at.
constexpr int32_t ARENA_GENERIC_PROP_SLOTS = 53;
struct ARENA_PROP_SLOT {
    int32_t active;
    int32_t not_recorded;
    float position[3];
    float orientation[4];
    int32_t placed_count;
    int32_t drawn_count;
};
// Null outside 0..52.
ARENA_PROP_SLOT* Arena_GetPropSlot(int32_t slot);
void Arena_SetPropTransform(int32_t slot, const float position[3], const float orientation[4]);
void Arena_DrawGenericProp(int32_t slot, const float position[3], const float orientation[4]);
void Arena_ResetPropSlots();
