// The free throw on court: the shooter's chain of states from his personal
// routine to the shot, the shared shot-control record through which a user
// or the computer decides when the shot goes, the chance that a release
// goes in, the release of the ball, and the boxout of the lane pairs that
// starts when the last free throw leaves the shooter's hands. The same
// states serve the shoot-for-ball contest (game state 15).
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state_catalogue.h"

struct CON_CONTROLLER;

// The shot-control record every free-throw state shares.
struct FREE_THROW_CONTROL {
    // The user's stick was seen at rest (magnitude at most 0.5) since the
    // set-up began: a full push counts only then.
    int32_t armed;
    int32_t released;
    int32_t shoot_requested;
    int32_t shot_by_button;
    int32_t user_slot;  // -1: the computer shoots
    int32_t reselect_slot;
    int32_t skip_enabled;
    // The shooter's free-throw skill for this attempt (the meter's target).
    float skill_window;
    // Seconds left to shoot.
    float countdown;
};
FREE_THROW_CONTROL* FreeThrow_GetControl();

// The part of the shot record the free-throw states use.
struct FREE_THROW_SHOT_FIELDS {
    int32_t shot_type = 0;
    KZVECTOR4 stand_position{0, 0, 0, 0};
    int32_t timing_kind = 0;
    float release_start_time = 0.0f;
    int32_t release_style = 0;
};

// The shot type the shoot state gives its record.
constexpr int32_t FREE_THROW_SHOT_TYPE = 27;
// Seconds a user has to shoot before the shot goes by itself.
constexpr float FREE_THROW_COUNTDOWN = 10.0f;
// The command the shooter behaviour leaves for a computer shooter.
constexpr int32_t FREE_THROW_SHOOT_COMMAND = 135;
// Director event of the end of a trip's first free throw.
constexpr int32_t FREE_THROW_FIRST_SHOT_EVENT = 145;

// A lane pair's slide of the offense actor into the spot its paired
// animation wants.
struct MVS_ALIGN_STEP {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float progress = 0.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
};
// Moves the actor by the progress the step gained over the frame.
void Mvs_ApplyAlignStep(AI_ACTOR* actor, MVS_ALIGN_STEP* step, float dt);

struct FREE_THROW_LANE_PAIR {
    AI_QBL_ACTOR* offense = nullptr;
    AI_QBL_ACTOR* defense = nullptr;
    MVS_ALIGN_STEP glide;
};
constexpr int32_t FREE_THROW_LANE_PAIR_COUNT = 2;
FREE_THROW_LANE_PAIR* FreeThrow_GetLanePair(int32_t entry);
// Game-clock time the actor (by his roster index) last boxed out in the lane.
float FreeThrow_GetLaneBoxoutTime(AI_ACTOR* actor);

// Ids of the shoot-for-ball waiting animations and the eight paired lane
// boxouts (entries 0-7).
constexpr uint32_t FREE_THROW_WAIT_LEFT_ID = 0x98A36FCDu;
constexpr uint32_t FREE_THROW_WAIT_RIGHT_ID = 0x62AC52AEu;
extern const uint32_t FREE_THROW_LANE_BOXOUT_IDS[8];

#define MVS_FREE_THROW_STATE_CLASS(NAME, BASE, TYPE, NAME_HASH)                 \
    MVS_STATE_IDENTITY(NAME, BASE)                                              \
    uint32_t GetStateNameHash() const override { return NAME_HASH; }            \
    int32_t GetStateType() const override { return TYPE; }

class MVS_FREE_THROW_ROUTINE_STATE : public MVS_QBL_STATE {
    MVS_FREE_THROW_STATE_CLASS(MVS_FREE_THROW_ROUTINE_STATE, MVS_QBL_STATE, 23, KZStringCrcConst("Free Throw Routine State"))
    void Start() override;
    void Update() override;
    void End() override;
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
};

class MVS_FREE_THROW_WAIT_FOR_PASS_STATE : public MVS_QBL_STATE {
    MVS_FREE_THROW_STATE_CLASS(MVS_FREE_THROW_WAIT_FOR_PASS_STATE, MVS_QBL_STATE, 1, KZStringCrcConst("Free Throw Wait For Pass State"))
    void Start() override;
    void Update() override;
    void End() override;
};

// The scoring states of the free throw carry the fields of the shot record
// they use.
class MVS_FREE_THROW_SCORING_STATE : public MVS_SCORING_STATE {
    MVS_STATE_IDENTITY(MVS_FREE_THROW_SCORING_STATE, MVS_SCORING_STATE)
    FREE_THROW_SHOT_FIELDS shot;
};

class MVS_FREE_THROW_WAIT_STATE : public MVS_FREE_THROW_SCORING_STATE {
    MVS_FREE_THROW_STATE_CLASS(MVS_FREE_THROW_WAIT_STATE, MVS_FREE_THROW_SCORING_STATE, 24, KZStringCrcConst("Free Throw Wait State"))
    void Start() override;
    void Update() override;
};

class MVS_FREE_THROW_SETTING_UP_STATE : public MVS_FREE_THROW_SCORING_STATE {
    MVS_FREE_THROW_STATE_CLASS(MVS_FREE_THROW_SETTING_UP_STATE, MVS_FREE_THROW_SCORING_STATE, 24, 0x881070b0u)
    void Start() override;
    void Update() override;
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
};

class MVS_FREE_THROW_SET_STATE : public MVS_FREE_THROW_SCORING_STATE {
    MVS_FREE_THROW_STATE_CLASS(MVS_FREE_THROW_SET_STATE, MVS_FREE_THROW_SCORING_STATE, 25, 0xea552e19u)
    void Start() override;
    void Update() override;
    // Keeps the shooter on his spot and loops the set animation.
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
    const void* animation = nullptr;
};

class MVS_FREE_THROW_SHOOT_STATE : public MVS_FREE_THROW_SCORING_STATE {
    MVS_FREE_THROW_STATE_CLASS(MVS_FREE_THROW_SHOOT_STATE, MVS_FREE_THROW_SCORING_STATE, 26, 0x1abffcccu)
    void Start() override;
    void Update() override;
    void End() override;
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
    void HandleBallToken(const ANIMATION_EVENT* event) override;
};

class MVS_FREE_THROW_BOXOUT_BASE_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_FREE_THROW_BOXOUT_BASE_STATE, MVS_QBL_STATE)
    void End() override;
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
};

class MVS_FREE_THROW_BOXOUT_OFFENSE_STATE : public MVS_FREE_THROW_BOXOUT_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_FREE_THROW_BOXOUT_OFFENSE_STATE, MVS_FREE_THROW_BOXOUT_BASE_STATE)
    uint32_t GetStateNameHash() const override { return 0x74610355u; }
    int32_t GetStateType() const override { return 1; }
    void Update() override;
    int32_t HandleRequest(MVS_REQUEST_ID request, int32_t flag) override;
    // Only the rebound request (127) is taken while boxing out.
    static int32_t AcceptRequest(int32_t value) { return value == 127 ? 1 : 0; }
};

class MVS_FREE_THROW_BOXOUT_DEFENSE_STATE : public MVS_FREE_THROW_BOXOUT_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_FREE_THROW_BOXOUT_DEFENSE_STATE, MVS_FREE_THROW_BOXOUT_BASE_STATE)
    uint32_t GetStateNameHash() const override { return 0xe4366e06u; }
    int32_t GetStateType() const override { return 1; }
    void Update() override;
};

#undef MVS_FREE_THROW_STATE_CLASS

// The whole module back to its start: control record, lane pairs, meter.
void FreeThrow_InitModule();
void FreeThrow_RequestSlotReselect();
// The routine from the walk to the line (wait for the pass at once in
// practice sub-mode 4); 1 when the state changed.
int32_t FreeThrow_StartRoutine(AI_QBL_ACTOR* actor);
MVS_STATE* FreeThrow_StartWaitForPass(AI_QBL_ACTOR* actor);
// The shooter's step, once a frame while he holds the ball.
void FreeThrow_UpdateShooter(AI_QBL_ACTOR* actor);
// 1 when it asked for the set-up or set state (taken or not), 0 while the
// free throw may not begin.
int32_t FreeThrow_TryBeginSetUp(AI_QBL_ACTOR* actor);
int32_t FreeThrow_IsComputerControlled(const CON_CONTROLLER* controller);
int32_t FreeThrow_SelectUserSlot(const CON_CONTROLLER* controller);
// The right stick's magnitude of the slot, each axis rounded to two decimals.
float FreeThrow_GetStickMagnitude(int32_t slot);
// The chance that a release with the meter's timing error goes in, for the
// current skill window.
float FreeThrow_GetMakeChance(float timing_error);
inline float FreeThrow_GetQuality(float meter_value) { return FreeThrow_GetMakeChance(meter_value); }
int32_t FreeThrow_IsIdle();
int32_t FreeThrow_ShooterContactCallback(AI_ACTOR* actor);
// The ball leaves the shooter's hands at the shooting animation's ball token.
void FreeThrow_ReleaseBall(AI_QBL_ACTOR* actor);
// The quality of the last release and its grade (for the shot result).
float FreeThrow_GetLastReleaseQuality();
int32_t FreeThrow_GetLastReleaseGrade();
// The trip's last free throw is away: the lane pairs box out.
void FreeThrow_EndSequence();

void FreeThrow_RegisterLanePair(AI_QBL_ACTOR* lane_player, AI_QBL_ACTOR* partner);
void FreeThrow_ClearLanePairs();
void FreeThrow_OnLaneReaction(AI_QBL_ACTOR* first_lane_player, AI_QBL_ACTOR* second_lane_player);
void FreeThrow_StartLaneBoxouts();
void FreeThrow_StartLaneBoxout(FREE_THROW_LANE_PAIR* entry);
int32_t FreeThrow_IsInLaneBoxout(AI_ACTOR* actor);

bool Mvs_IsFreeThrowSetState(AI_REF_PTR<MVS_STATE> state);
bool Mvs_IsFreeThrowShootState(AI_REF_PTR<MVS_STATE> state);
bool Mvs_IsFreeThrowSettingUpState(AI_REF_PTR<MVS_STATE> state);
bool Mvs_IsFreeThrowWaitState(AI_REF_PTR<MVS_STATE> state);
bool Mvs_IsFreeThrowRoutineState(AI_REF_PTR<MVS_STATE> state);
int32_t FreeThrow_IsActorInSetState(AI_ACTOR* actor);

// The short wait that keeps the routine from starting again while the lane
// reactions still play: 2 after a miss, 3 after the offense team's event.
void FreeThrow_BeginWait();
int32_t FreeThrow_IsWaiting();
void FreeThrow_OnTeamEvent(int32_t team);
void FreeThrow_CancelWait();
int32_t FreeThrow_GetWaitMode();
bool Mvs_AnyActorHasFlag39();
constexpr uint64_t MVS_QBL_FLAG_39 = 1ull << 39;

// The line-up players of a free throw, held only while the game stays in
// its free-throw states (14 or 18).
class MVS_MULTI_FREE_THROW_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_MULTI_FREE_THROW_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Multi Free Throw State"); }
    int32_t GetStateType() const override { return 63; }
    void Update() override;
    // The shooter goes on to his free-throw set; the others finish their
    // animation. The first to finish queues the line-up's end event.
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
    void End() override;
};

// One lane player's reaction to an attempt; hands him to the wait for the
// pass when it ends.
class MVS_FREE_THROW_REACTION_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_FREE_THROW_REACTION_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Free Throw Reaction State"); }
    int32_t GetStateType() const override { return 23; }
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
};
bool MvsState_IsFreeThrowReactionState(AI_REF_PTR<MVS_STATE> state);
bool Mvs_IsInFreeThrowReactionState(AI_ACTOR* actor);
// The given value when a reaction is drawn for the shooter's mood, else 1.
float FreeThrow_ReactionChance(float value);
// The chance itself, for the shooter's rating, the period index and his
// team's margin.
float FreeThrow_ComputeReactionChance(float rating, int32_t period_index, int32_t special_mode, int32_t margin);
