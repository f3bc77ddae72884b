// The behaviours of the players during free throws: the shooter, the lane
// players, those watching from behind the arc, a player who must leave the
// ball alone and the retriever of free-throw practice. Here are their
// records, ends, predicates and launchers, the warp that puts a player on
// his free-throw spot, and the free-throw flow's hold flag and AI phase
// word. The per-frame updates of the roles are stand-ins until the
// behaviour updates are built.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_BALL;

// Motion flag bits 11-13: the free-throw role marks.
constexpr uint64_t FT_ROLE_MOTION_FLAGS = 0x3800;

class BHV_FTSHOOTER : public BHV_BASE {
    KZ_CLASS("BHV_FTSHOOTER", BHV_BASE)
    BHV_FTSHOOTER() = default;
    explicit BHV_FTSHOOTER(AI_QBL_ACTOR* shooter);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    int32_t created = 1;
    KZVECTOR4 spot{0, 0, 0, 1};
    int32_t facing = 0;
    // Game-clock time of the computer's shot; 0 while not armed.
    float shoot_time = 0.0f;
    // Free throws left when this attempt's first possession was handled.
    int32_t counter = 0;
    // Set by the free-throw motion state when the shot is requested.
    int32_t shoot_now = 0;
};

// The shooter's walk to the line after handing the ball to the official.
class BHV_FTSHOOTERGETTOPOSITION : public BHV_BASE {
    KZ_CLASS("BHV_FTSHOOTERGETTOPOSITION", BHV_BASE)
    BHV_FTSHOOTERGETTOPOSITION(AI_QBL_ACTOR* shooter, float delay);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 spot{0, 0, 0, 1};
    int32_t facing = 0;
    int32_t at_line = 0;
    // Game-clock time the walk may begin.
    float start_time = 0.0f;
};

class BHV_FTLANE : public BHV_BASE {
    KZ_CLASS("BHV_FTLANE", BHV_BASE)
    BHV_FTLANE(AI_QBL_ACTOR* actor, int32_t lane_type, const KZVECTOR4& spot, int32_t facing);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    int32_t lane_type = 0;
    KZVECTOR4 spot{0, 0, 0, 1};
    KZVECTOR4 start_position{0, 0, 0, 1};
    int32_t facing = 0;
    // Game-clock time a stance change is due; 0 while not armed.
    float stance_timer = 0.0f;
    // Lane types 5 and 6 stand nearest the basket.
    int32_t inner = 0;
    // Lane types 1 and 5 take the first spot on their side.
    int32_t first_spot = 0;
};

class BHV_FTWATCHBEHIND : public BHV_BASE {
    KZ_CLASS("BHV_FTWATCHBEHIND", BHV_BASE)
    BHV_FTWATCHBEHIND(AI_QBL_ACTOR* actor, const KZVECTOR4& spot, int32_t facing);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    int32_t reserved = 0;
    KZVECTOR4 spot{0, 0, 0, 1};
    KZVECTOR4 start_position{0, 0, 0, 1};
    int32_t facing = 0;
    int32_t reserved2 = 0;
};

class BHV_FTSNOBPICKUP : public BHV_BASE {
    KZ_CLASS("BHV_FTSNOBPICKUP", BHV_BASE)
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

// The retriever of free-throw practice: stands under the attacked basket
// facing the court.
class BHV_FTPRACTICEGOPHER : public BHV_BASE {
    KZ_CLASS("BHV_FTPRACTICEGOPHER", BHV_BASE)
    explicit BHV_FTPRACTICEGOPHER(AI_QBL_ACTOR* actor);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 spot{0, 0, 0, 1};
    int32_t facing = 0;
    AI_BALL* game_ball = nullptr;
    int32_t at_spot = 0;
    int32_t move_requested = 0;
};

// The shooter's spot: 841.756 cm plus his routine's set-up offset from
// mid-court toward the basket his team attacks, and his facing there.
KZVECTOR4 FreeThrow_GetShooterSpot(AI_QBL_ACTOR* shooter);
int32_t FreeThrow_GetShooterFacing(AI_QBL_ACTOR* shooter);
// Walking speeds by distance: the approach to the line, and the line-up
// walk to a spot from the reference point (the crossing curve when the two
// lie in different halves).
float FreeThrow_GetApproachSpeed(AI_QBL_ACTOR* actor, const KZVECTOR4& spot);
float FreeThrow_GetLineupSpeed(AI_QBL_ACTOR* actor, const KZVECTOR4& spot, const KZVECTOR4& reference);
// Whether the actor (or one of his feet) stands in the attacked lane.
bool FreeThrow_IsInLane(AI_QBL_ACTOR* actor);
// Sets the shooter up: his shooter behaviour and, in a placement phase, his
// place on the spot (with the ball at once when no official is there).
void Bhv_PushFreeThrowShooter(AI_QBL_ACTOR* shooter);
// Throws the carried ball to the official nearest the actor; false when
// there is none.
bool AI_ThrowBallToNearestOfficial(AI_QBL_ACTOR* actor);

// The shoot-for-ball shooter and the others who watch him.
class BHV_SHOOTFORBALLSHOOTER : public BHV_BASE {
    KZ_CLASS("BHV_SHOOTFORBALLSHOOTER", BHV_BASE)
    BHV_SHOOTFORBALLSHOOTER() = default;
    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t in_place = 0;
    int32_t shot_started = 0;
    // Seconds before a computer shooter releases.
    float release_countdown = 1.5f;
};

class BHV_SHOOTFORBALLWATCHSHOOTER : public BHV_BASE {
    KZ_CLASS("BHV_SHOOTFORBALLWATCHSHOOTER", BHV_BASE)
    BHV_SHOOTFORBALLWATCHSHOOTER() = default;
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

// The first possession decided by a shot from behind the arc (game state
// 15): place set puts the shooter and the watchers on their spots.
void ShootForBall_Start(int32_t place);
void Bhv_PushShootForBallShooter(AI_QBL_ACTOR* actor, int32_t place);
void Bhv_PushShootForBallWatcher(AI_QBL_ACTOR* actor, int32_t place);
// The shooting spot: 60.96 behind the top of the arc of the attacked basket.
KZVECTOR4 ShootForBall_GetShooterSpot();

bool Bhv_IsFTShooter(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsFTShooterGetToPosition(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsFTLane(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsFTWatchBehind(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsFTSnobPickup(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsFTPracticeGopher(AI_REF_PTR<BHV_BASE> behaviour);
BHV_FTLANE* Bhv_AsFTLane(AI_REF_PTR<BHV_BASE> behaviour);
BHV_FTWATCHBEHIND* Bhv_AsFTWatchBehind(AI_REF_PTR<BHV_BASE> behaviour);

// Launchers: each pushes nothing when its class lies on the stack already.
void FreeThrow_PushWatchBehind(AI_QBL_ACTOR* actor, const KZVECTOR4& spot, int32_t facing);
void FreeThrow_PushLane(AI_QBL_ACTOR* actor, int32_t lane_type, const KZVECTOR4& spot, int32_t facing);
void FreeThrow_PushWatchBehindAndPlace(AI_QBL_ACTOR* actor, const KZVECTOR4& spot, int32_t facing);
void FreeThrow_PushPracticeGopher(AI_QBL_ACTOR* actor);
void FreeThrow_PushSnobPickup(AI_QBL_ACTOR* actor);

// The lane player launched for lane type 1, 2, 5 or 6 (null for others).
AI_QBL_ACTOR* FreeThrow_GetLaneSlot(int32_t lane_type);
// The lane player's value of the AI record the lane launch sets (1000).
constexpr int32_t FT_LANE_RECORD_VALUE = 1000;
int32_t FreeThrow_GetLaneRecordValue(const AI_QBL_ACTOR* actor);

// While the placement switch is on, players may be warped to their spots.
void FreeThrow_SetPlacementSwitch(int32_t on);
int32_t FreeThrow_GetPlacementSwitch();
// Warps the actor onto the spot facing the given way and marks him placed
// (motion flag bit 39); 0 while the switch is off or when he is placed.
int32_t FreeThrow_PlaceActor(AI_QBL_ACTOR* actor, const KZVECTOR4& spot, int32_t facing, int32_t reset);
// The placement of the current placement phase, as the officials call it.
int32_t Bhv_PlaceActorForPhase(AI_QBL_ACTOR* actor, const KZVECTOR4& spot, int32_t facing, int32_t reset);

// The hold flag the line-up waits on.
void FreeThrow_SetHold();
int32_t FreeThrow_IsHoldSet();
// The AI phase word the camera and the behaviour updates read.
int32_t AI_GetActorsPhase();
void AI_StoreActorsPhase(int32_t phase);

// Back to the world start: lane slots, placement switch, hold flag, phase.
void FreeThrowBehaviours_Reset();
