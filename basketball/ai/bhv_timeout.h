// Time-outs and the dead-ball stoppages that gather the teams: where every
// court actor goes (the huddle chairs, the bench, the coaches, officials,
// cheerleaders and mascot), which actor takes which spot, the loading of the
// cheerleader routine, the warp straight onto a spot, and the stoppage's
// small behaviours (keep running out the last input after the whistle, a
// locked do-nothing that holds an actor still during a sequence, the
// post-play stand and walk).
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/core/kztypes.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_TEAM;
class MVS_STATE;
struct ANM_ANIMATION;

// "NULL": a spot or list entry without an animation.
constexpr string_crc TIMEOUT_NULL_ANIMATION = 0x135E11FBu;
constexpr int32_t TIMEOUT_SIDE_NONE = 2;
constexpr int32_t TIMEOUT_MAX_ACTORS = 100;

struct TIMEOUT_ANIM_ENTRY {
    string_crc name = 0;
    int32_t reserved = 0;
    const ANM_ANIMATION* animation = nullptr;
};

// Decides whether the spot's animation may start for the actor.
using TIMEOUT_START_CONDITION = int32_t (*)(AI_QBL_ACTOR* actor);

// Animation reference kinds of a spot.
constexpr int32_t TIMEOUT_REF_ANIMATION = 0;
constexpr int32_t TIMEOUT_REF_CHEER_SINGLE = 1;
constexpr int32_t TIMEOUT_REF_CHEER_GROUP = 3;

struct TIMEOUT_LOCATION {
    KZVECTOR4 position{0, 0, 0, 1};
    int32_t facing = 0;
    int32_t side = 0;
    int32_t actor_kind = 0;
    int32_t facial_state = 0;
    const ANM_ANIMATION* animation = nullptr;
    int32_t reference_kind = TIMEOUT_REF_ANIMATION;
    string_crc animation_name = 0;
    int32_t reserved = 0;
    float group_start_time = 0.0f;
    TIMEOUT_ANIM_ENTRY* idle_list = nullptr;
    int32_t idle_count = 0;
    int32_t reserved2 = 0;
    const void* chooser = nullptr;
    TIMEOUT_START_CONDITION start_condition = nullptr;
    int32_t taken = 0;
};

struct TIMEOUT_LOCATION_TABLE {
    TIMEOUT_LOCATION* records;
    int32_t count;
};
constexpr int32_t TIMEOUT_TABLE_COUNT = 9;
// Table indices.
constexpr int32_t TIMEOUT_TABLE_HUDDLE_0 = 0;
constexpr int32_t TIMEOUT_TABLE_HUDDLE_1 = 1;
constexpr int32_t TIMEOUT_TABLE_ROUTINE_0 = 2;
constexpr int32_t TIMEOUT_TABLE_PRESENTATION_1 = 7;
constexpr int32_t TIMEOUT_TABLE_PRESENTATION_2 = 8;
TIMEOUT_LOCATION_TABLE* Timeout_GetTable(int32_t index);

// ---- the stoppage behaviours ----

// The stoppage's behaviour for one actor: a copy of his spot, when its
// animation may start next, whether he arrived and how long he waits
// before walking. Its per-frame update is the stoppage code's.
class BHV_GAMESTOPPAGE : public BHV_BASE {
    KZ_CLASS("BHV_GAMESTOPPAGE", BHV_BASE)
    BHV_GAMESTOPPAGE(const TIMEOUT_LOCATION& spot, float delay) : location(spot), start_delay(delay) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
    // The actor faces the spot heading within 15 degrees.
    bool IsFacingSpot(AI_QBL_ACTOR* actor) const;

    TIMEOUT_LOCATION location;
    float next_animation_time = 1.0e9f;
    int32_t arrived = 0;
    float start_delay = 0.0f;
    int32_t facing_done = 0;
    int32_t ambient_started = 0;
    int32_t animation_skip_count = 0;
    int32_t end_on_arrival = 0;
    int32_t turn_wanted = 1;
    KZVECTOR4 look_at{0, 0, 0, 1};
};

class BHV_KEEPPRESSING : public BHV_BASE {
    KZ_CLASS("BHV_KEEPPRESSING", BHV_BASE)
    BHV_KEEPPRESSING(AI_QBL_ACTOR* actor, float minimum_time, float maximum_time, int32_t go_to_location);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    // The throttle at a game-clock time.
    float ThrottleAt(float time) const;

    float decay_start = 0.0f;
    float decay_end = 0.0f;
    float start_throttle = 0.0f;
    float end_throttle = 0.0f;
    int32_t direction = 0;
    int32_t go_to_location = 0;
};

class BHV_DONOTHING : public BHV_BASE {
    KZ_CLASS("BHV_DONOTHING", BHV_BASE)
    explicit BHV_DONOTHING(AI_QBL_ACTOR* actor);
    ~BHV_DONOTHING() override;
    int32_t Update(AI_QBL_ACTOR* actor) override;

    AI_REF_PTR<MVS_STATE> held_state;
};

class BHV_POSTPLAYAMBIENTSTAND : public BHV_BASE {
    KZ_CLASS("BHV_POSTPLAYAMBIENTSTAND", BHV_BASE)
    explicit BHV_POSTPLAYAMBIENTSTAND(int32_t stand_mode) : mode(stand_mode) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t done = 0;
    // The group try: the court players take turns, one per frame.
    int32_t mode = 0;
    int32_t frame_counter = -1;
};

class BHV_GETTOPOSTPLAYLOCATION : public BHV_BASE {
    KZ_CLASS("BHV_GETTOPOSTPLAYLOCATION", BHV_BASE)
    BHV_GETTOPOSTPLAYLOCATION(const KZVECTOR4& point, int32_t argument, float now, int32_t walk_flag)
        : target(point), location_argument(argument), push_time(now), walk(walk_flag) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 target{0, 0, 0, 1};
    int32_t location_argument = 0;
    int32_t reserved = 0;
    float push_time = 0.0f;
    int32_t reserved2[2] = {0, 0};
    // The group ambient toward the spot is still to be tried.
    int32_t walk = 0;
    int32_t started = 0;
    int32_t walk_started = 0;
};

void Bhv_PushKeepPressing(AI_QBL_ACTOR* actor, float minimum, float maximum, int32_t go_to_location);
int32_t Bhv_PushPostWhistleKeepPressing(AI_QBL_ACTOR* actor);
void Bhv_PushPostPlayAmbientStand(AI_QBL_ACTOR* actor, int32_t mode);
void Bhv_PushGetToPostPlayLocation(AI_QBL_ACTOR* actor, const KZVECTOR4& target, int32_t argument, int32_t walk);
void Bhv_PushDoNothingLocked(AI_QBL_ACTOR* actor);
void Bhv_ReleaseDoNothing(AI_QBL_ACTOR* actor);

bool Bhv_IsGameStoppage(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsGetToPostPlayLocation(AI_REF_PTR<BHV_BASE> behaviour);
BHV_GETTOPOSTPLAYLOCATION* Bhv_AsGetToPostPlayLocation(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsDoNothing(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_HasGameStoppage(AI_QBL_ACTOR* actor);
bool Bhv_IsTopDoNothing(AI_QBL_ACTOR* actor);
int32_t Bhv_GetPostPlayLocationTarget(AI_QBL_ACTOR* actor, KZVECTOR4* out);
// The topmost stoppage behaviour of the actor's stack, or null.
BHV_GAMESTOPPAGE* Bhv_FindGameStoppage(AI_QBL_ACTOR* actor);

// ---- spots ----

void Timeout_SelectLocationTables(TIMEOUT_LOCATION_TABLE** huddle, TIMEOUT_LOCATION_TABLE** routine);
int32_t Timeout_GetActorLocation(AI_QBL_ACTOR* actor, TIMEOUT_LOCATION* out, KZVECTOR4* centre,
                                 TIMEOUT_LOCATION* table, int32_t count);
int32_t Timeout_FindLocation(int32_t kind, int32_t side, TIMEOUT_LOCATION* table, int32_t count, KZVECTOR4* out);
void Timeout_AssignOnCourtPlayerLocations(TIMEOUT_LOCATION* table, int32_t count);
void Timeout_AssignBenchPlayerLocations(TIMEOUT_LOCATION* table, int32_t count);
// The spot the assignment holds for an actor (null: none).
TIMEOUT_LOCATION* Timeout_GetAssignedLocation(const AI_QBL_ACTOR* actor);
void Timeout_ClearAssignment();
void Timeout_ClearTakenFlags(TIMEOUT_LOCATION* table, int32_t count);
void Timeout_OrderBenchPlayers(int32_t* ranks, AI_TEAM* team, int32_t order_kind);
int32_t Timeout_GetBenchSideSign(AI_TEAM* team);

// ---- warps and player resets ----

int32_t Bhv_WarpTimeoutActorOnToCourt(AI_QBL_ACTOR* actor);
void Timeout_WarpEntertainersOnToCourt();
void Timeout_ReleasePlayerInput(uint32_t control_flags);
void Timeout_ResetStackMarkers();

// ---- delays and start conditions ----

float Timeout_GetStartDelay(AI_QBL_ACTOR* actor, int32_t rank, int32_t alternate);
float Timeout_GetBenchReactionDelay(AI_QBL_ACTOR* actor, int32_t rank);
int32_t Timeout_CoachMayStartHuddle(AI_QBL_ACTOR* actor);
int32_t Timeout_CanStartRoutine(AI_QBL_ACTOR* actor);

// ---- the routine loader ----

struct TIMEOUT_ROUTINE_LOADER {
    TIMEOUT_LOCATION_TABLE* table = nullptr;
    uint32_t last_frame = 0xffffffffu;
    int32_t loaded = 0;
    int32_t done = 0;
    int32_t waiting_for_sync = 0;
};
TIMEOUT_ROUTINE_LOADER* Timeout_GetLoader();
void TimeoutLoader_Start(TIMEOUT_ROUTINE_LOADER* loader, TIMEOUT_LOCATION_TABLE* table);
void TimeoutLoader_Update();
int32_t TimeoutLoader_IsDone();
void TimeoutLoader_Clear();
// A spot's animation: the resolved handle for kind 0, else the loaded
// cheerleader animation. In an online game the resolution waits for it to
// load, but a load that failed ends the wait: the spot plays nothing.
const ANM_ANIMATION* Timeout_ResolveAnimationRef(const TIMEOUT_LOCATION* spot);
void Timeout_ResolveAnimations();
void Timeout_StartRoutineLoad(int32_t kind);
void Timeout_EndRoutine();

// ---- the time-out state ----

void Timeout_ResetState();
void Timeout_SetActive(int32_t active);
int32_t Timeout_IsActive();
// Play resumes: the resume stamp is taken now.
void Timeout_MarkResumed();
int32_t Timeout_IsRecentResume();
int32_t Timeout_GetRoutineIndex();
int32_t Timeout_GetLayoutIndex();
void Timeout_SetFirstFoulPair(AI_QBL_ACTOR* actor);
void Timeout_SetSecondFoulPair(AI_QBL_ACTOR* actor);
int32_t Timeout_GetFoulReactionSide(AI_QBL_ACTOR* actor);
