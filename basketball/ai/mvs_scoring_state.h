// The base of every motion state in which a player tries to score: jump
// and post shots, layups and dunks, alley-oop finishes, free throws. It
// carries the shot record, the one place the rest of the game learns what
// the shooter is doing, and decides whether a contested dunk loses the ball
// before its release.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"

class AI_BALL;
class AI_PLAYER;
struct ANM_ANIMATION;

// The release timing of a timed shot (filled by ShotTiming_Init).
struct MVS_SHOT_TIMING {
    int32_t valid = 0;
    int32_t timing_class = 0;  // 0..3 from the shooter's release word
    float current_time = 0.0f;
    float shot_duration = 0.0f;
    float window_start = 0.0f;  // token 33 of the shot animation
    float ideal_release = 0.0f;
    float window_end = 0.0f;  // token 34 of the shot animation
    float layer_time = 0.0f;
    float layer_duration = 0.0f;
    float layer_window_start = 0.0f;
    float layer_ball_time = 0.0f;
    float layer_release_start = 0.0f;
};

// The hand-switching layups' working record.
struct MVS_SHOT_HAND_SWITCH {
    int32_t state = 0;
    float time = 0.0f;
    int32_t from_hand = 0;
    int32_t to_hand = 0;
};

// Shot record flag bits.
constexpr uint32_t MVS_SHOT_RELEASE_STAMP_SET = 1u << 0;
constexpr uint32_t MVS_SHOT_TIMED_LAYER = 1u << 1;
constexpr uint32_t MVS_SHOT_BUILT = 1u << 2;
constexpr uint32_t MVS_SHOT_NO_HANDLING_MODE = 1u << 3;
constexpr uint32_t MVS_SHOT_THROUGH_CONTACT = 1u << 4;
constexpr uint32_t MVS_SHOT_BANKED = 1u << 5;
constexpr uint32_t MVS_SHOT_ATTEMPT_NOTED = 1u << 9;
constexpr uint32_t MVS_SHOT_LAUNCHED = 1u << 10;
constexpr uint32_t MVS_SHOT_BALL_RELEASED = 1u << 11;
constexpr uint32_t MVS_SHOT_BUILT_TOO = 1u << 12;
constexpr uint32_t MVS_SHOT_NO_CONTACT_REACTION = 1u << 13;
constexpr uint32_t MVS_SHOT_LANDED_SLOW = 1u << 14;
constexpr uint32_t MVS_SHOT_MOVING_INTO = 1u << 16;

// Shot classes.
constexpr int32_t MVS_SHOT_CLASS_JUMP = 0;
constexpr int32_t MVS_SHOT_CLASS_LAYUP = 1;
constexpr int32_t MVS_SHOT_CLASS_DUNK = 2;

struct MVS_SHOT_RECORD {
    int32_t move_kind = 0;
    int32_t shot_class = 0;
    int32_t sub_kind = 0;
    int32_t phase = 0;
    int32_t spare_count = 9;
    int32_t no_latency = 0;
    KZVECTOR4 start_position{0, 0, 0, 1};
    KZVECTOR4 release_point{0, 0, 0, 1};
    AI_BALL* ball = nullptr;
    int32_t pending_request = 0;
    int32_t pending_argument = 0;
    int32_t start_request = 0;
    int32_t start_argument = 0;
    int32_t package_values[3] = {0, 0, 0};
    int32_t release_style = 0;
    float start_time = 0.0f;
    float shot_support = 0.0f;
    float release_difficulty = 0.0f;
    float release_quality = 0.0f;
    float release_factor = 0.5f;
    float release_stamp = 0.0f;
    uint32_t flags = 0;
    KZVECTOR4 extra_point{0, 0, 0, 1};
    int32_t pending_shot_request = 0;
    int32_t counters[5] = {0, 0, 0, 0, 0};
    int64_t spare_handle = -1;
    float stick_magnitude = 0.0f;
    int32_t stick_direction = 0;
    MVS_SHOT_TIMING timing;
    int32_t hand_event_kind = 0;
    float hand_event_time = 0.0f;
    uint32_t move_flags = 1;
    int64_t package_flags = 0;
    AI_ACTOR* contact_defender = nullptr;
    int32_t contact_count = 0;
    int32_t stick_mode = 1;
    int32_t stick_aim = 0;
    float button_release_time = -1.0f;
    float expected_release_time = -1.0f;
    int32_t timing_mode = 1;
    int32_t release_grade = 0;
    float release_error = 0.0f;
    // 1 while a user-timed launch is pending, 2 once launched.
    int32_t launch_word = 0;
    // The playback-rate ramp of the move: start rate, end rate, time spent
    // in it and its length (0: none).
    float rate_ramp[4] = {0, 0, 0, 0};
    MVS_SHOT_HAND_SWITCH hand_switch;
};

// Puts the record back to its defaults.
void ShotRecord_Init(MVS_SHOT_RECORD* record);

class MVS_SCORING_STATE : public MVS_QBL_STATE {
public:
    static constexpr KZCLASSID ClassId = KZStringCrcConst("MVS_SCORING_STATE");
    KZCLASSID* GetClassId(KZCLASSID* out) const override;
    KZBASECLASS* IsKindOf(KZCLASSID id) override;

    // Fills the record from the actor as the move begins: clock, waiting
    // request, held ball, stick readings.
    explicit MVS_SCORING_STATE(AI_ACTOR* owner);

    // Lets go of the actor's shooting marks: airborne, the hold on his
    // behaviours and the mode bit, then the base end.
    void End() override;

    // The ball token: in the air or past the release window the held ball
    // goes up as a shot; otherwise it is lost.
    void HandleBallToken(const ANIMATION_EVENT* event) override;

    // Asked every frame while a dunk holds the ball: whether the contest
    // knocks it out before the release.
    virtual bool ShouldLoseBallToContest();
    // How strongly defenders contest the shooter now (0 for nobody).
    virtual float GetContestLevel();

    float spare_values[2];
    MVS_SHOT_RECORD shot;
};

// The record of the actor's current scoring state; null when he is not
// shooting.
MVS_SHOT_RECORD* Mvs_GetShotRecord(AI_ACTOR* actor);

int32_t Mvs_GetShotSubKind(AI_ACTOR* actor);
bool Mvs_IsTimedShot(AI_ACTOR* actor);
bool Mvs_IsShotSubKind4Or5(AI_ACTOR* actor);
bool Mvs_IsShotSubKind7Or8(AI_ACTOR* actor);
// A collision callback: counts opponents the shooter runs into; no reaction.
int32_t Mvs_CountShotContact(AI_ACTOR* self, AI_ACTOR* other);
// Copies the post shot's predicted release point; leaves out alone otherwise.
void Mvs_GetPostShotReleasePoint(KZVECTOR4* out, AI_ACTOR* actor);
// The shooting move really begins: counters cleared, airborne, phase 1.
void Mvs_BeginShot(AI_ACTOR* actor);

// The contest a single defender adds: his angular weight (1 within 10923
// of the line to the basket, falling linearly to 0 at 20025) times his
// height weight, never below 0.
float Mvs_GetDefenderContest(int32_t angle_off_line, float defender_height, float shooter_height);

// Whether a shot of kind 0 (jump shot), 1 or 2 is banked off the board.
bool Mvs_DecideBankShot(AI_ACTOR* shooter, AI_BALL* ball, int32_t kind);
// The same from the ball's offset to the basket (v = basket - ball), the
// shooter's attack direction, stick mode and aim, and bank rating (0..99),
// with the random draw given.
bool Mvs_DecideBankShotFrom(const KZVECTOR4& basket_minus_ball, int32_t attack_direction, int32_t kind,
                            int32_t stick_mode, int32_t stick_aim, float bank_rating, float draw);

bool Mvs_IsDriveCrowded(AI_ACTOR* actor);
// In a shooting move past its release window (the finishing moves' query).
bool Mvs_IsPastShotReleaseOf(AI_ACTOR* actor);
bool Mvs_IsHeaveSituation(AI_ACTOR* actor, float possession_time_left);
