// Free throws staged as multi-actor line-ups: the players walk into their
// lane and perimeter spots together through shared animations laid down at
// the free-throw line, a short group animation plays after the shots, and
// the shooter plays a reaction. The line-up catalogue, its choice, the
// placement of the participants and the per-frame module live here.
#pragma once

#include <cstdint>

#include "basketball/ai/multi_actor_sequence.h"
#include "kzlibrary/core/kztypes.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
struct ANM_MULTI_ANIMATION;

constexpr int32_t FREE_THROW_LINEUP_MAX_PARTICIPANTS = 10;
// Categories of the catalogue.
constexpr int32_t FREE_THROW_CATEGORY_LINEUP = 0;
constexpr int32_t FREE_THROW_CATEGORY_AFTER_SHOTS = 1;
// Sides: 0 only for an offense attacking +z, 1 only for one attacking -z.
constexpr int32_t FREE_THROW_SIDE_EITHER = 2;
// Line-up positions are scaled with the animation rate of line-ups.
constexpr float FREE_THROW_LINEUP_RATE = 1.04f;
// The director event a line-up's end queues once.
constexpr int32_t FREE_THROW_LINEUP_END_EVENT = 136;
// A trip of this kind plays no line-up.
constexpr int32_t FREE_THROW_TRIP_KIND_NO_LINEUP = 8;

// One shared animation of a group.
struct FREE_THROW_LINEUP {
    string_crc animation_name = 0;
    ANM_MULTI_ANIMATION* animation = nullptr;  // resolved on first use
    // Ended by role 0.
    MULTI_ACTOR_PARTICIPANT participants[FREE_THROW_LINEUP_MAX_PARTICIPANTS + 1] = {};
    // cm along z from the basket distance to the last participant's spot.
    float anchor_offset = 0.0f;
    string_crc second_name = 0;
};

struct FREE_THROW_LINEUP_ENTRY {
    int32_t category = 0;
    int32_t sub_kind = 0;
    int32_t side = FREE_THROW_SIDE_EITHER;
    float probability = 1.0f;
    // Ended by a line-up without an animation name.
    FREE_THROW_LINEUP* group = nullptr;
    // Game-clock time of the last use; negative while never used.
    double last_used = -1.0;
};

// The shipped catalogue, or the one a caller installs (null restores the
// shipped one). The last-used times are reset either way.
FREE_THROW_LINEUP_ENTRY* FreeThrow_GetCatalogue(int32_t* count);
void FreeThrow_UseCatalogue(FREE_THROW_LINEUP_ENTRY* entries, int32_t count);
// The line-up animation names the shipped catalogue plays.
int32_t FreeThrow_GetCatalogueAnimationNames(string_crc* out, int32_t capacity);

// Where a participant of a line-up stands at a start time.
struct FREE_THROW_LINEUP_SPOT {
    KZVECTOR4 point{0, 0, 0, 1};
    int32_t facing = 0;
};
// 0 when the line-up's animation is missing or the index out of range.
int32_t FreeThrow_GetLineUpSpot(FREE_THROW_LINEUP* lineup, int32_t participant, float start_time,
                                FREE_THROW_LINEUP_SPOT* out);
// Floor distance from the shooter to where the participant would stand;
// infinity without a shooter or a spot.
float FreeThrow_DistanceOfParticipant(FREE_THROW_LINEUP* lineup, int32_t participant, float start_time);

// Matching catalogue entries of a category and sub-kind (side, draw and
// shooter slot checked); shooter_only keeps those with a flag-0x20
// participant.
int32_t FreeThrow_CollectLineUpEntries(FREE_THROW_LINEUP_ENTRY** out, int32_t capacity, int32_t category,
                                       int32_t sub_kind, int32_t shooter_only);

// Called when free throws are awarded.
int32_t FreeThrow_PrepareLineUp();
void FreeThrow_SelectLineUp(int32_t sub_kind);
void FreeThrow_StartGroupLineUp(FREE_THROW_LINEUP* lineup, float start_time);
void FreeThrow_StartLineUp();
// 1 when an after-shots group started; with no matching entry nothing
// starts and the request is cleared.
int32_t FreeThrow_StartAfterShots(int32_t sub_kind);
int32_t FreeThrow_StartCareerAfterShots();
void FreeThrow_UpdateModule();

// Requests of the module.
enum FREE_THROW_LINEUP_REQUEST : int32_t {
    FREE_THROW_REQUEST_IDLE = 0,
    FREE_THROW_REQUEST_LINEUP = 1,
    FREE_THROW_REQUEST_AFTER_SHOTS = 2,
    FREE_THROW_REQUEST_REACTION = 3,
};
void FreeThrow_RequestLineUpStep(int32_t request);
int32_t FreeThrow_GetLineUpRequest();
FREE_THROW_LINEUP* FreeThrow_GetChosenGroup();
int32_t FreeThrow_HasShooterParticipant();
int32_t FreeThrow_IsLineUpRunning();
int32_t FreeThrow_IsNoLineUpTrip();
void FreeThrowLineUp_Reset();

// The shooter's step from the end of his line-up into the free-throw
// routine (the routine's entry under the name the line-up calls).
int32_t FreeThrow_StartShooterSet(AI_QBL_ACTOR* actor);
bool AI_AnyActorHasMotionFlag39();
