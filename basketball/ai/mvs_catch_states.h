// The catch states: a receiver waits until the right moment, plays a catch
// row timed so that his hands meet the ball at the planned catch point when
// it arrives, takes the ball and hands control back. Every catch state
// carries a CatchPlan; one catch state handing over to another copies it.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"

class AI_BALL;
struct ANM_ANIMATION;
struct ContactAnimEntry;
struct ContactSearchResult;
struct ContactSearchLimits;
struct PassSetup;

constexpr int32_t MVS_STATE_TYPE_CATCH = 16;
constexpr uint32_t CATCH_UNSET_WORD = 0x4e4e4e4eu;

// Turn toward the basket while the animation time lies in the window.
struct AimWindow {
    float rate = 0.0f;  // 16-bit angle units a second
    float start = 0.0f;
    float end = 0.0f;
};

struct CatchPlan {
    ContactAnimEntry* row = nullptr;
    void* hand_controls[2] = {nullptr, nullptr};  // the left and right reach controls, when any
    uint64_t zero_words[3] = {};
    AI_BALL* ball = nullptr;
    uint32_t unset_a[2] = {CATCH_UNSET_WORD, CATCH_UNSET_WORD};
    KZVECTOR4 catch_point{};
    const ANM_ANIMATION* animation = nullptr;
    const ANM_ANIMATION* partner_animation = nullptr;
    AI_ACTOR* passer = nullptr;
    AI_ACTOR* partner = nullptr;
    uint32_t pass_flags = 0;
    int32_t ball_taken = 0;
    int32_t side = 0;  // 1: the ball comes from the positive side of the catch heading
    int32_t follow_up_done = 0;
    int32_t follow_up_allowed = 0;
    int32_t post_catch = 0;
    int32_t started = 0;
    int32_t no_hand_class = 0;
    int32_t may_turn = 0;
    int32_t live_play = 0;
    uint32_t catch_heading = 0;
    double arrival_time = 0.0;
    double catch_start_time = 0.0;
    float catch_floor_x = 0.0f;
    float catch_floor_z = 0.0f;
    float placement_x = 0.0f;
    float placement_z = 0.0f;
    AimWindow aim{};
    uint32_t unset_b[2] = {CATCH_UNSET_WORD, CATCH_UNSET_WORD};
    // The placement still to cover before the contact, and when it ends.
    float placement_left_x = 0.0f;
    float placement_left_z = 0.0f;
    double placement_end_time = 0.0;
};

class MVS_CATCH_BASE_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_CATCH_BASE_STATE, MVS_QBL_STATE)
public:
    int32_t GetStateType() const override { return MVS_STATE_TYPE_CATCH; }
    // Asked when the controller posts a request id: 0 refuses, a positive
    // answer queues it with that code.
    virtual int32_t AcceptRequest(MVS_REQUEST_ID request);
    CatchPlan plan;
};

class MVS_RECEIVER_WAIT_STATE : public MVS_CATCH_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_RECEIVER_WAIT_STATE, MVS_CATCH_BASE_STATE)
public:
    uint32_t GetStateNameHash() const override { return 0xb8117dd1u; }
    void Start() override;
    void Update() override;
    void End() override;
    int32_t AcceptRequest(MVS_REQUEST_ID request) override;
};

class MVS_RECEIVER_CATCH_STATE : public MVS_CATCH_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_RECEIVER_CATCH_STATE, MVS_CATCH_BASE_STATE)
public:
    uint32_t GetStateNameHash() const override { return 0x09f047e6u; }
    void Start() override;
    void Update() override;
    void End() override;
    int32_t HandleRequest(MVS_REQUEST_ID request, int32_t priority) override;
};

class MVS_FREE_THROW_CATCH_STATE : public MVS_CATCH_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_FREE_THROW_CATCH_STATE, MVS_CATCH_BASE_STATE)
public:
    uint32_t GetStateNameHash() const override { return 0x0d3f170fu; }
    void Start() override;
    void Update() override;
    void End() override;
};

class MVS_CATCH_BALL_STATE : public MVS_CATCH_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_CATCH_BALL_STATE, MVS_CATCH_BASE_STATE)
public:
    uint32_t GetStateNameHash() const override { return 0x9f79126au; }
    void Start() override;
    void Update() override;
    void End() override;
    int32_t HandleRequest(MVS_REQUEST_ID request, int32_t priority) override;
};

class MVS_OFFBALL_2P_CATCH_OFFENSE_STATE : public MVS_CATCH_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_OFFBALL_2P_CATCH_OFFENSE_STATE, MVS_CATCH_BASE_STATE)
public:
    uint32_t GetStateNameHash() const override { return 0x78ec80abu; }
    void Update() override;
    void End() override;
    int32_t AcceptRequest(MVS_REQUEST_ID request) override;
};

// The catch plan of the actor's current catch state, or null.
CatchPlan* Mvs_GetCatchPlan(AI_ACTOR* actor);
MVS_CATCH_BASE_STATE* Mvs_GetCatchState(AI_ACTOR* actor);

// Hands a pass to its receiver. Not forced: the receiver's catch behaviour
// takes over. Forced: a plan is built from the pass and the receiver waits
// in MVS_RECEIVER_WAIT_STATE (or the free-throw or two-player form).
void Mvs_StartPassCatch(AI_ACTOR* receiver, AI_BALL* ball, const PassSetup& setup, const ContactSearchResult& choice,
                        KZVECTOR4* out_target, int32_t force);
bool Mvs_CanStartCatch(AI_ACTOR* actor);
bool Mvs_BusyAllowsNewState(AI_ACTOR* actor);

// The waiting animation by the angle between the ball's approach and the
// catch heading (signed 16-bit) and whether play is live.
constexpr string_crc CATCH_WAIT_POSITIVE = 0x297c708cu;
constexpr string_crc CATCH_WAIT_NEGATIVE = 0x99ba5020u;
constexpr string_crc CATCH_WAIT_MIDDLE_LIVE = 0x7431e613u;
constexpr string_crc CATCH_WAIT_MIDDLE_DEAD = 0x97aeeb2du;
string_crc Catch_ChooseWaitingAnimation(int32_t angle, bool live_play);
// The playback rate that brings the hands to the ball on time, clamped to
// [0.85, 1.2], and the catch's blend (at most 0.2 s, 0.3 s for two actors).
float Catch_GetCatchRate(float contact_time, float time_left);
float Catch_GetCatchBlend(float contact_time, float rate, bool two_actor);
// Plays the catch row of the actor's current catch state.
void Catch_StartCatchAnimation(AI_ACTOR* actor);
// At the ball's arrival: the receiver takes it when its path passes within
// 45.72 cm of his catching hands.
constexpr float CATCH_ARRIVAL_REACH_SQUARED = 2090.32f;
void Mvs_TakeBallOnArrival(AI_ACTOR* receiver);
bool Mvs_IsBallPathWithinReach(const KZVECTOR4& ball_position, const KZVECTOR4& ball_velocity,
                               const KZVECTOR4& hand, float reach_squared);
// Where the catch row's hands meet the ball, for the actor where he stands.
KZVECTOR4 Catch_GetHandPoint(AI_ACTOR* actor, const CatchPlan& plan);
// The ball-contact rule of a catch: 1 leaves the contact to physics.
int32_t Mvs_CatchBallContact(AI_ACTOR* actor, AI_BALL* ball, uint32_t contact_flags);
// What a catch answers for a request id outside the pass and shot ids.
int32_t Mvs_CatchRequestFilter(MVS_REQUEST_ID request, int32_t hold, int32_t answer);

// Catch request flags and the catch-row search.
struct CatchRequestInputs {
    int32_t pass_kind = 0;
    int32_t pass_style = 0;
    uint32_t option_flags = 0;  // word 1
    uint32_t pass_flags = 0;    // word 2
    float pass_distance = 0.0f;
    KZVECTOR4 target{};
    float time_to_catch = 0.0f;
    int32_t pass_class = 0;
};
void Catch_BuildRequestFlags(AI_ACTOR* receiver, const CatchRequestInputs& inputs, uint64_t* required,
                             uint64_t* optional);
struct CatchRowRequest {
    AI_ACTOR* receiver = nullptr;
    KZVECTOR4 ball_velocity{};
    uint64_t required = 0;
    uint64_t optional = 0;
    int32_t kind = 0;  // 3: a special catch
    int32_t index = 0;
    KZVECTOR4 target{};
    float time = 0.0f;
};
// Fills the search limits the request asks for.
void Catch_SetUpSearchLimits(ContactSearchLimits* limits, const CatchRowRequest& request);
void Catch_FindCatchRow(ContactSearchResult* out, const CatchRowRequest& request, ContactSearchLimits* limits);

// The catch technique: approach side bits, allowed turn, the relaxed masks
// of a late catch and a few measures of the receiver's motion.
int32_t Mvs_GetCatchSideBits(uint32_t body_heading, const KZVECTOR4& velocity, uint64_t* out_bits);
int32_t Mvs_GetCatchTurnLimit(float time_to_catch, uint32_t heading, uint32_t heading_to_basket, int32_t limited,
                              int32_t alternative);
void Mvs_RelaxCatchMasks(uint64_t* care, uint64_t* required);
float Mvs_GetFacingWeightedSpeed(const AI_ACTOR* receiver);
float Mvs_GetBallTimeToPoint(const KZVECTOR4& ball_position, const KZVECTOR4& ball_velocity, float extra,
                             const KZVECTOR4& point);

// Queries on an actor in a catch: each answers false outside one.
bool Mvs_IsCatchFlag40000000(AI_ACTOR* actor);
bool Mvs_IsCatchFlag20000000(AI_ACTOR* actor);
bool Mvs_IsCatchFlagBit50(AI_ACTOR* actor);
bool Mvs_IsCatchFlag800(AI_ACTOR* actor);
// True without a row, or for a row with neither 0x40000000 nor 0x80000000.
bool Mvs_IsCatchEntryPlain(AI_ACTOR* actor);
// A request may cut the catch short once the ball is in the hands: a shot
// at once unless the row holds the ball with its hand classes, anything
// else once the animation passed its exit token (10).
bool Mvs_CanCatchBeInterrupted(AI_ACTOR* actor, MVS_REQUEST_ID request);

// Gives the ball to the actor (held in both hands when asked).
void Actor_TakeBall(AI_ACTOR* actor, AI_BALL* ball, int32_t two_handed);
// The receiver's catch behaviour (pushed on the usual road of a pass).
void Bhv_PushCatch(AI_ACTOR* receiver, AI_BALL* ball, const PassSetup& setup, const KZVECTOR4& target);
