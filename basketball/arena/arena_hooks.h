// The arena's and the highlight packages' parts of the full world's frame.
#pragma once

#include <cstdint>

void Arena_AdvanceSceneAnimations(float step);
void Highlight_ResumeCapture(int32_t reason);
// The side's tuning slider of the fatigue rate (0..1, 0.5 the default).
float TuneData_GetSideSlider(int32_t side);
// Tuning slider n (0..1) of the side the tuning data has selected.
float TuneData_GetSlider(int32_t index);
// A rating value as the side's gameplay slider scales it.
float TuneData_ScaleRatingBySideSlider(int32_t side, float value);

struct KZVECTOR4;
// The scene layout's spot for the sideline actor of a kind and index; false
// when the arena gives none.
bool SceneLayout_GetActorSpot(int32_t kind, int32_t index, KZVECTOR4* position, int32_t* direction);

// The scene's two sideline marker groups (at most 14 points each, w = 1):
// the first by the home bench, the second by the away bench. A position
// answers false when there is none.
int32_t Cheerleaders_GetCount();
bool Cheerleaders_GetPosition(int32_t index, KZVECTOR4* out);
int32_t Cheerleaders_GetSecondGroupCount();
bool Cheerleaders_GetSecondGroupPosition(int32_t index, KZVECTOR4* out);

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

// The characters that draw the people of a game: each drawn frame an actor's
// pose goes to the character of its kind and slot (coaches 0/1 by side,
// assistant coaches 2/3, others their index); reduced leaves the character
// description out. The balls are drawn by the arena's ball model.
class AI_QBL_ACTOR;
class AI_BALL;
void Arena_DrawActorCharacter(const AI_QBL_ACTOR* actor, int32_t character_slot, int32_t reduced);
void Arena_DrawBall(const AI_BALL* ball);
// What was handed over since the last clear, in order: actor ids, and -1
// for each ball (tests and the frame capture).
struct ARENA_DRAW_ENTRY {
    int32_t actor_id;
    int32_t character_slot;
    int32_t reduced;
};
int32_t Arena_GetDrawCount();
const ARENA_DRAW_ENTRY* Arena_GetDrawEntry(int32_t index);
void Arena_ClearDrawLog();

// The arena's characters in a replay: coaches, assistant coaches, referees,
// the mascot, cameramen and mop boys take their played poses; officials are
// posed only while the arena shows them.
struct AIREPLAY_CHARACTER_POSE;
void Arena_ApplyReplayCharacter(const AIREPLAY_CHARACTER_POSE& pose);
bool Arena_AreOfficialsShown();
int32_t Arena_GetReplayPoseCount();
const AIREPLAY_CHARACTER_POSE* Arena_GetReplayPose(int32_t index);
void Arena_ClearReplayPoses();

// The arena's per-slot user records: a slot whose buttons are left out of
// the skip test while the cinematic camera runs, and the button-consumed
// flag the skip sets (slot -1 does nothing).
bool Arena_IsUserSlotHiddenInCinematic(int32_t slot);
void Arena_SetUserSlotHiddenInCinematic(int32_t slot, bool hidden);
void Arena_MarkUserButtonConsumed(int32_t slot);
bool Arena_IsUserButtonConsumed(int32_t slot);
void Arena_ResetUserSlotRecords();
