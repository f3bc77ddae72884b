#include "basketball/ai/bhv_contact.h"

#include <algorithm>
#include <cmath>

namespace {

struct SLOWDOWN_ENTRY {
    uint32_t animation;
    uint32_t mirrored;
    uint32_t selection;
};

const SLOWDOWN_ENTRY kSlowDownWalking[1] = {{0xF446F00Bu, 0x0E49CD68u, 8}};
const SLOWDOWN_ENTRY kSlowDownRunning[4] = {
    {0x18BBC6F4u, 0xA87DE658u, 4},
    {0xB454882Au, 0xF89F1D27u, 0},
    {0xB3394C33u, 0xFF96B5FBu, 0},
    {0x2A301D89u, 0xFDD00BA2u, 0},
};

constexpr int32_t kContactRunningGear = 4;
constexpr float kContactGravity = 980.0f;
constexpr int32_t kOffballChargeFacingMargin = 2731;
constexpr float kOffballChargeDelays[10] = {1.5f, 1.5f, 1.0f, 1.0f, 1.3f, 1.3f, 1.3f, 1.3f, 1.5f, 1.5f};

// Swaps the bits 0x1 and 0x2, and the bits 0x4 and 0x8.
uint32_t SlowDownMirror(uint32_t bits) {
    return ((bits & 0x1u) << 1) | ((bits & 0x2u) >> 1) | ((bits & 0x4u) << 1) | ((bits & 0x8u) >> 1);
}

}  // namespace

int32_t SlowDown_FindCandidates(int32_t gear, int32_t turn, int32_t side, bool has_ball, bool dribble_flag2,
                                SLOWDOWN_CANDIDATE out[SLOWDOWN_MAX_CANDIDATES]) {
    (void)turn;  // the rows of a group hold the same entries for every turn
    const uint32_t f = has_ball ? (dribble_flag2 ? 4u : 8u) : 0u;
    const uint32_t g = has_ball ? (static_cast<uint32_t>(side + 1) | f) : static_cast<uint32_t>(side + 13);
    const bool running = gear >= kContactRunningGear;
    const SLOWDOWN_ENTRY* entries = running ? kSlowDownRunning : kSlowDownWalking;
    const int32_t count = running ? 4 : 1;
    int32_t found = 0;
    for (int32_t i = 0; i < count; ++i) {
        const SLOWDOWN_ENTRY& entry = entries[i];
        if (f == (g & entry.selection) && found < SLOWDOWN_MAX_CANDIDATES)
            out[found++] = SLOWDOWN_CANDIDATE{entry.animation, 0};
        if (SlowDownMirror(f) == (SlowDownMirror(g) & entry.selection) && found < SLOWDOWN_MAX_CANDIDATES)
            out[found++] = SLOWDOWN_CANDIDATE{entry.mirrored, 1};
    }
    return found;
}

int32_t SlowDown_ChooseStartIndex(float speed, const float root_speeds[7]) {
    int32_t best = 0;
    for (int32_t i = 1; i < 7; ++i)
        if (std::fabs(root_speeds[i] - speed) < std::fabs(root_speeds[best] - speed)) best = i;
    return best;
}

float SlowDown_GetRunningRate(float speed, float root_speed) {
    if (!(root_speed > 0.0f)) return 1.0f;
    return std::clamp(speed / root_speed, 0.75f, 1.25f);
}

int32_t Contact_RuleChargeOrBlockFacts(const CHARGE_RULING_FACTS& facts, const CHARGE_RULING_ROLLS& rolls) {
    const bool strength_given = facts.strength != -1.0f;
    // 1. A real contact: the sectors touch and it lasted two of eight frames.
    if (!facts.forced && !strength_given && (!facts.sector_contact || facts.frames_in_contact < 2)) return CONTACT_NONE;
    // 2. Already ruled, or the attacker did not run into the defender.
    if (facts.ruled_recently || facts.approach_off_line) return CONTACT_NO_FOUL;
    // 3.-4. Who may be called.
    float s = facts.set_time;
    bool c = true;
    bool b = true;
    bool sliding = false;
    if (facts.attacker_has_ball && facts.no_charge_on_holder_rule && facts.defender_collision_flag) c = false;
    if (facts.attacker_timed_contact) {
        c = c && !facts.attacker_has_ball;
        s = std::min(s, -0.05f);
    } else if (s < 0.0f) {
        if (facts.defender_moving && facts.defender_sliding_with_attacker) {
            sliding = true;
            if (s <= facts.slide_minimum) {
                s = 0.05f;
                sliding = false;
            }
        } else {
            c = false;
        }
    }
    if (facts.attacker_just_caught && !facts.attacker_charge_flag) c = false;
    const float u = facts.angle_value;
    if (facts.attacker_has_ball && u <= 0.0f) c = false;
    b = !sliding;
    if (c && 5.0f * s > (facts.defender_in_set_stance ? 1.0f : 2.5f)) b = false;
    // 5. The no-foul result.
    const int32_t no_foul = facts.no_foul_result;
    if (facts.no_foul_clears_charge) c = false;
    // 6. Offensive foul.
    const float strength = strength_given ? facts.strength : 1.0f;
    const float set_share = std::min(5.0f * s, 1.1f);
    float charge_chance = 0.0f;
    float k = 1.0f;
    if (c) {
        charge_chance = std::clamp(facts.offensive_curve * strength * set_share * u, 0.0f, 1.0f);
        if (rolls.foul_roll && rolls.foul_roll(1, charge_chance, rolls.context)) return CONTACT_OFFENSIVE_FOUL;
        k = 1.0f - facts.offensive_curve * set_share;
    }
    // 7. Blocking foul.
    if (b) {
        const float block_chance = std::clamp(facts.blocking_curve * k * strength, 0.0f, 1.0f);
        if (rolls.foul_roll && rolls.foul_roll(2, block_chance, rolls.context)) return CONTACT_BLOCKING_FOUL;
        if (facts.forced) {
            if (charge_chance > block_chance) return CONTACT_OFFENSIVE_FOUL;
            if (charge_chance < block_chance) return CONTACT_BLOCKING_FOUL;
        }
    } else if (facts.forced) {
        // 8.
        if (charge_chance > 0.0f) return CONTACT_OFFENSIVE_FOUL;
        if (charge_chance < 0.0f) return CONTACT_BLOCKING_FOUL;
    }
    // 9. A hard contact without a foul may still count as a soft one.
    if (no_foul == CONTACT_NO_FOUL_HARD) {
        const float draw = rolls.unit_draw ? rolls.unit_draw(rolls.context) : 0.0f;
        return facts.closing_curve <= draw ? CONTACT_NO_FOUL : CONTACT_NO_FOUL_HARD;
    }
    return no_foul;
}

int32_t Flop_ChooseKind(bool forced, bool hard, bool against_opponent) {
    return forced || (hard && against_opponent) ? 1 : 2;
}

bool Flop_IsHardContact(float contact_total, bool ai_driven, int32_t attacker_gear, bool attacker_long_shot_record) {
    if (ai_driven && contact_total > 0.2f) return true;
    return attacker_gear > 3 && !attacker_long_shot_record;
}

int32_t OffballCharge_ChooseEntry(const float* distances, const int32_t* facing_differences, int32_t count) {
    int32_t chosen = -1;
    float best_distance = 3.4028235e38f;
    int32_t best_facing = 65536;
    for (int32_t i = 0; i < count; ++i) {
        const float d = distances[i];
        const int32_t u = facing_differences[i];
        const bool better_both = d < best_distance && u < best_facing;
        const bool much_better_facing = u + kOffballChargeFacingMargin < best_facing;
        if (!better_both && !much_better_facing) continue;
        chosen = i;
        best_distance = d;
        best_facing = u;
    }
    return chosen;
}

float OffballCharge_GetCallDelay(int32_t entry) { return entry >= 0 && entry < 10 ? kOffballChargeDelays[entry] : 0.0f; }

TIP_JUMP_FLIGHT TipJump_ComputeFlight(float jump_height, float tip_height) {
    const float rise = std::sqrt(2.0f * std::max(jump_height, 0.0f) / kContactGravity);
    const float speed = kContactGravity * rise;
    // speed t - g t^2 / 2 = tip height, on the way up.
    const float discriminant = speed * speed - 2.0f * kContactGravity * tip_height;
    const float time = discriminant >= 0.0f ? (speed - std::sqrt(discriminant)) / kContactGravity : 2.0f * rise;
    return TIP_JUMP_FLIGHT{speed, time};
}

float TipJump_GetRate(float clip_time, float flight_time) {
    const float rate = clip_time / flight_time;
    return std::isfinite(rate) ? rate : 1.0f;
}

bool Charge_IsStoppingForm(int32_t ball_state, bool attacker_is_designated_shooter) {
    if (ball_state == 1 || ball_state == 5) return true;
    return ball_state == 3 && !attacker_is_designated_shooter;
}
