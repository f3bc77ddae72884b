// The pass states: a pass is a motion state of the passer that carries its
// PassData from the start to the release token, turns the passer by its aim
// window and keeps a moving passer's steering. This header also holds the
// timing of a pass (when the ball leaves the hands, how long it flies) and
// the re-aim at release.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_catch_states.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"
#include "basketball/ai/pass_setup.h"

struct PASS_ANIM_CHOICE;
struct ContactSearchResult;

constexpr int32_t MVS_STATE_TYPE_PASS = 30;
constexpr uint32_t PASS_UNSET_WORD = 0x4e4e4e4eu;
// The longest re-aim of a pass at its release and the time it may take.
constexpr int32_t PASS_REAIM_LIMIT = 5461;
constexpr float PASS_REAIM_TIME = 0.3f;
// A moving passer steers at least this share of his top speed.
constexpr float PASS_MOVING_STEER_MIN = 0.625f;

struct PassData {
    KZVECTOR4 ball_start{};
    KZVECTOR4 target{};
    AimWindow aim{};
    AI_ACTOR* receiver = nullptr;
    int32_t style = 0;
    uint8_t lead_class = 0;
    double release_time = 0.0;  // game clock
    double arrival_time = 0.0;
    uint32_t flags = 0;
    uint64_t entry_flags = 0;
    uint64_t selection_flags = 0;
    uint32_t zero = 0;
    int32_t keep_in_bounds = 0;
    int32_t moving_pass = 0;
    int32_t valid = 0;
    // The caller's launch tag (an alley-oop pass that must not be re-timed).
    int32_t tag = 0;
    PassSetup setup{};
    // The request's pass selector (15: no predicted catch for a user).
    int32_t selector = 0;
};
// The launch record as the pass start names it.
using PASS_LAUNCH_RECORD = PassData;

class MVS_PASS_BASE_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_PASS_BASE_STATE, MVS_QBL_STATE)
public:
    int32_t GetStateType() const override { return MVS_STATE_TYPE_PASS; }
    void Update() override;
    void End() override;
    // Whether the pass counts as a regular pass for the loose-ball test.
    virtual int32_t IsRegularPass() const { return 1; }
    uint32_t unset[2] = {PASS_UNSET_WORD, PASS_UNSET_WORD};
    PassData pass{};
};

class MVS_PASS_STATE : public MVS_PASS_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_PASS_STATE, MVS_PASS_BASE_STATE)
public:
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Pass"); }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_PASS_STATE>(actor); }
    MVS_CREATE_FUNCTION GetCreateFunction() override { return &Create; }
    // Turns the controller's pass request into a pass (or a wait for the
    // current move to allow one).
    void Start() override;
};

// A pass asked for during a move that must finish first: the move plays
// on (faster), and the pass starts when it allows one.
class MVS_PASS_WAIT_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_PASS_WAIT_STATE, MVS_QBL_STATE)
public:
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Pass Wait"); }
    int32_t GetStateType() const override { return 1; }
    void Update() override;
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
    int32_t selector = 0;
    AI_ACTOR* receiver = nullptr;
    int32_t parameter = 0;
    uint32_t request_flags = 0;
    float stick_magnitude = 0.0f;
    uint32_t stick_heading = 0;
};

class MVS_PASS_WITH_ANIM_STATE : public MVS_PASS_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_PASS_WITH_ANIM_STATE, MVS_PASS_BASE_STATE)
public:
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Pass With Anim"); }
};

class MVS_WALK_THE_DOG_PASS_STATE : public MVS_PASS_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_WALK_THE_DOG_PASS_STATE, MVS_PASS_BASE_STATE)
public:
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Walk The Dog Pass"); }
};

class MVS_QUICK_INBOUNDS_PASS_STATE : public MVS_PASS_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_QUICK_INBOUNDS_PASS_STATE, MVS_PASS_BASE_STATE)
public:
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Quick Inbounds Pass"); }
};

class MVS_FAKE_PASS_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_FAKE_PASS_STATE, MVS_QBL_STATE)
public:
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Fake Pass"); }
    int32_t GetStateType() const override { return 28; }
    uint32_t unset[2] = {0, 0};
    KZVECTOR4 release_point{};
    KZVECTOR4 target_point{};
    AI_ACTOR* receiver = nullptr;
    int32_t pass_kind = 0;
    uint32_t turn = 0;
    float release_time = 0.0f;
    uint32_t choice_flags = 0;
    int32_t flagged_animation = 0;
};

class MVS_THROW_STATE : public MVS_PASS_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_THROW_STATE, MVS_PASS_BASE_STATE)
public:
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Throw"); }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_THROW_STATE>(actor); }
    MVS_CREATE_FUNCTION GetCreateFunction() override { return &Create; }
    void Start() override;
    void Update() override;
};

class MVS_ALLEY_OOP_PASS_STATE : public MVS_PASS_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_ALLEY_OOP_PASS_STATE, MVS_PASS_BASE_STATE)
public:
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Alley Oop Pass"); }
    int32_t GetStateType() const override { return 12; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_ALLEY_OOP_PASS_STATE>(actor); }
    MVS_CREATE_FUNCTION GetCreateFunction() override { return &Create; }
    int32_t value = 0;
    uint32_t unset_words[3] = {PASS_UNSET_WORD, PASS_UNSET_WORD, PASS_UNSET_WORD};
};

// The PassData of the actor's current pass state, or null.
PassData* Mvs_GetPassData(AI_ACTOR* actor);
// The receiver of a pass under way, or null.
AI_ACTOR* Pass_GetReceiver(AI_ACTOR* actor);

// Turns the actor at the window's rate while his animation time lies in it.
void Mvs_ApplyAimWindow(AI_ACTOR* actor, const AimWindow& window);
// The aim window of a pass: from the release to the clip's end less 1/6 s,
// turning by what the clip's own turn leaves to do.
void Pass_ComputeAimWindow(float release_time, float duration, int32_t turn_value, uint32_t facing,
                           uint32_t pass_heading, AimWindow* out);
// The flight time of a pass over the distance at the speed, with the floor
// of its style (0.4 s for a lob, 0.3 s for a bounce pass).
float Pass_GetFlightTime(float distance, float speed, int32_t style);
// Writes the set-up's rate, release and arrival (seconds after the start).
void PassSetup_SetTiming(PassSetup* setup, float flight, float release, float contact_time, float rate);
// The timing of a pass: release at the entry's release token (less the
// shift), arrival after the flight but never before the catch row's contact.
void Pass_ComputeTiming(AI_ACTOR* receiver, PassSetup* setup, float release_time, float release_shift,
                        float speed, const ContactSearchResult* catch_row, const KZVECTOR4& ball_start);
// The pass-kind bits a request gives the pass execution.
uint32_t Pass_KindBitsForRequest(int32_t request);
// The steering share of his top speed a moving passer keeps.
float Pass_GetMovingSteerRatio(float speed, float top_speed);
// At release, when the target moved and the pass had no aim window, the
// passer turns toward the new target by at most 5461 over at most 0.3 s.
void Pass_ComputeReaimWindow(PassData* data, float animation_time, float duration, uint32_t old_heading,
                             uint32_t new_heading);
// A lob never flies faster than its distance's limit.
float Pass_ClampLobFlightTime(AI_ACTOR* receiver, const KZVECTOR4& ball_point, const KZVECTOR4& target,
                              float flight_time);
bool Pass_IsBehindReceiver(const KZVECTOR4& ball_start, const KZVECTOR4& receiver_position,
                           const KZVECTOR4& catch_point, uint32_t receiver_facing);
