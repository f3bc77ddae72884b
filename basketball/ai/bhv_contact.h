// Body control and contact rulings: which slow-down animation a stopping
// player may play, the running stop's start and rate, the charge-or-block
// ruling of a contact between a defender and an attacker, the flop kind and
// the form in which a called charge is reported. The rulings take their
// facts in one record, gathered from the motion layer by the callers, so a
// ruling is the same wherever the contact comes from.
#pragma once

#include <cstdint>

// Result of a charge-or-block ruling.
constexpr int32_t CONTACT_NONE = 0;
constexpr int32_t CONTACT_NO_FOUL = 1;
constexpr int32_t CONTACT_NO_FOUL_HARD = 2;
constexpr int32_t CONTACT_BLOCKING_FOUL = 3;
constexpr int32_t CONTACT_OFFENSIVE_FOUL = 4;

constexpr int32_t SLOWDOWN_MAX_CANDIDATES = 8;

struct SLOWDOWN_CANDIDATE {
    uint32_t animation;
    int32_t mirrored;
};

// Candidates of a stop: running from movement gear 4 on; turn -1, 0 or +1;
// side 1 when the point lies on the facing's non-positive side; with the
// ball, dribble flag 2 chooses the 4 mask over 8. Answers the count.
int32_t SlowDown_FindCandidates(int32_t gear, int32_t turn, int32_t side, bool has_ball, bool dribble_flag2,
                                SLOWDOWN_CANDIDATE out[SLOWDOWN_MAX_CANDIDATES]);
// The start time (0, 0.05 ... 0.3 s) whose average root speed is nearest
// the player's speed along his body, from the seven sampled speeds.
int32_t SlowDown_ChooseStartIndex(float speed, const float root_speeds[7]);
// speed / root speed within 0.75..1.25 (1 for a root that does not move).
float SlowDown_GetRunningRate(float speed, float root_speed);

// The facts of one contact between defender D and attacker A.
struct CHARGE_RULING_FACTS {
    bool forced = false;
    // -1: no strength given.
    float strength = -1.0f;
    bool sector_contact = false;
    int32_t frames_in_contact = 0;
    bool ruled_recently = false;
    bool approach_off_line = false;
    // How long D has been set, less 0.03 s; negative while he moves.
    float set_time = 0.0f;
    bool attacker_has_ball = false;
    bool no_charge_on_holder_rule = false;
    bool defender_collision_flag = false;
    bool attacker_timed_contact = false;
    bool defender_moving = false;
    bool defender_sliding_with_attacker = false;
    float slide_minimum = 0.0f;
    bool attacker_just_caught = false;
    bool attacker_charge_flag = false;
    // The angle curve of the angle off the basket line between D and A.
    float angle_value = 1.0f;
    bool defender_in_set_stance = true;
    // The no-foul result of step 5 (1 or 2), as the attacker's motion gives it.
    int32_t no_foul_result = CONTACT_NO_FOUL;
    bool no_foul_clears_charge = false;
    // The offensive-foul curve of A's foul-draw rating, adjusted by D's ability.
    float offensive_curve = 0.0f;
    // The blocking curve of D's rating times the teammate factor.
    float blocking_curve = 0.0f;
    // The closing-speed curve of A's velocity along D to A.
    float closing_curve = 0.0f;
};

// The calls the ruling makes: a foul roll of a kind (1 offensive, 2
// blocking) with a chance, and a unit random draw.
struct CHARGE_RULING_ROLLS {
    bool (*foul_roll)(int32_t kind, float chance, void* context);
    float (*unit_draw)(void* context);
    void* context;
};

int32_t Contact_RuleChargeOrBlockFacts(const CHARGE_RULING_FACTS& facts, const CHARGE_RULING_ROLLS& rolls);

// Flop kind: 1 when forced or a hard contact against an opponent, else 2.
int32_t Flop_ChooseKind(bool forced, bool hard, bool against_opponent);
// Hard: an AI-driven defender's contact total above 0.2, or an attacker
// running (gear above 3) who is not deep in a shot.
bool Flop_IsHardContact(float contact_total, bool ai_driven, int32_t attacker_gear, bool attacker_long_shot_record);
// The off-ball charge animation among candidates scanned in table order:
// each gives the defender's floor distance to its spot and the difference
// between its facing and his body heading (16-bit units). An entry wins when
// both are smaller than the best so far, or when its facing is 15 degrees
// better still; -1 when none wins.
int32_t OffballCharge_ChooseEntry(const float* distances, const int32_t* facing_differences, int32_t count);
// The call delay of off-ball charge entry 0..9 (seconds; 0 outside the table).
float OffballCharge_GetCallDelay(int32_t entry);

// A tip jump's flight: launch speed for the jump height, and the time to
// reach the tip height on the way up (twice the rise time when the tip is
// out of reach).
struct TIP_JUMP_FLIGHT {
    float launch_speed;
    float flight_time;
};
TIP_JUMP_FLIGHT TipJump_ComputeFlight(float jump_height, float tip_height);
// The clip's rate from its own time to the tip over the flight time (1 when
// that is not a number).
float TipJump_GetRate(float clip_time, float flight_time);

// Whether a called charge stops play (true) or is the other form: stopping
// in ball states 1 and 5, and in 3 unless the attacker is the designated
// shooter.
bool Charge_IsStoppingForm(int32_t ball_state, bool attacker_is_designated_shooter);
