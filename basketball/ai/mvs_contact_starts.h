// The actor side of body control and contact: a stopping player's
// slow-down, the charge-or-block ruling of a real contact (its facts read
// from both actors), the defender's flop and the two-player off-ball charge.
// The rulings themselves live in bhv_contact.h; this file gathers what they
// need from the motion layer and carries out their answers.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_contact.h"
#include "basketball/ai/mvs_state_catalogue.h"

class AI_QBL_ACTOR;

// The contact tuning: masks, frame counts, angle limits and the rating
// curves (straight lines over a 0..1 rating here; any data with the same
// roles serves).
struct CHARGE_RULING_TUNING {
    uint32_t candidate_mask = 0xfffffc9fu;
    uint32_t sector_mask = 0xfffddfffu;
    // Frames of eight in which a team-mate counts as touched.
    int32_t contact_frames = 2;
    // Largest difference (16-bit units) between the attacker's travel and
    // his line to the defender, and between the defender's slide and it.
    int32_t approach_limit = 10923;
    int32_t slide_limit = 8192;
    // A set time not above this while sliding counts as fully set.
    float slide_minimum = -0.25f;
    float offensive_base = 0.15f;
    float offensive_per_rating = 0.6f;
    float blocking_base = 0.1f;
    float blocking_per_rating = 0.5f;
    // Closing speed (cm/s) where the hard-contact chance starts and where it
    // reaches 1.
    float closing_low = 100.0f;
    float closing_high = 500.0f;
    // Factor by the number of the defender's team the attacker touched.
    float teammate_factor[6] = {1.0f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
};
const CHARGE_RULING_TUNING& Contact_GetChargeTuning();

// The in-game attributes the ruling reads: the attacker's foul-drawing
// post game and the defender's blocking.
constexpr int32_t CONTACT_CHARGE_DRAW_ATTRIBUTE = 14;
constexpr int32_t CONTACT_BLOCKING_ATTRIBUTE = 27;

// The facts of a contact between defender D and attacker A as the two
// actors show them now.
CHARGE_RULING_FACTS Contact_GatherChargeFacts(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* attacker, float strength,
                                              int32_t forced);
// 0 no contact, 1 and 2 no foul (2 the harder), 3 blocking foul on D, 4
// offensive foul on A. strength -1: none given.
int32_t Contact_RuleChargeOrBlock(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* attacker, float strength, int32_t forced);

// The offensive-foul event: the stopping form (the ball changes hands) and
// the other form, a personal foul of the attacker.
void Foul_CallOffensiveStopping(AI_QBL_ACTOR* fouled, AI_QBL_ACTOR* fouler);
void Foul_CallOffensiveOther(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* fouled);
// Calls a charge of the attacker in the form the ball state asks.
void Contact_CallCharge(AI_QBL_ACTOR* fouled, AI_QBL_ACTOR* fouler);

// Starts the defender's flop or stumble and, with call, rules a charge;
// 0 when the motion layer could not start it.
int32_t Flop_TryStart(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* attacker, int32_t forced, int32_t call);

// The off-ball charge animation whose spot for the defender suits him
// best; 1 with out_entry set, 0 when none.
int32_t OffballCharge_ChooseAnimation(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* attacker, int32_t* out_entry);
// A defender stepping in front of a cutter; 1 when both entered the state.
int32_t OffballCharge_Start(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* attacker, int32_t kind);
// The name hash of off-ball charge entry 0..9 (0 outside the table).
uint32_t OffballCharge_GetAnimationName(int32_t entry);

class MVS_2P_OFFBALL_CHARGE_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_2P_OFFBALL_CHARGE_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return 0xec327a22u; }
    int32_t GetStateType() const override { return 50; }
    // The attacker's copy counts the call delay down and, at 0, plays the
    // collision reaction against his partner once.
    void Update() override;
    void End() override;

    AI_ACTOR* partner = nullptr;
    // The attacker's copy: 1; the defender's: 0.
    int32_t leader = 0;
    int32_t result_kind = 0;
    float call_delay = 0.0f;
    int32_t called = 0;
    int32_t entry = -1;
};
