// The per-defender defensive context: six targets (0 the defender, 1 the
// ball, 2 the defended spot, 3 the assignment, 4 a second point or player, 5
// spare), the guard points computed from them and the current directive.
#pragma once

#include <cstdint>
#include <memory>

#include "basketball/ai/defense_target.h"

class AI_DEFENSE_DIRECTIVE;

constexpr int DEFENSE_TARGET_SLOTS = 6;
enum DEFENSE_SLOT : int {
    DEFENSE_SLOT_DEFENDER = 0,
    DEFENSE_SLOT_BALL = 1,
    DEFENSE_SLOT_SPOT = 2,
    DEFENSE_SLOT_ASSIGNMENT = 3,
    DEFENSE_SLOT_SECOND = 4,
    DEFENSE_SLOT_SPARE = 5,
};

// Guard points are kept this far inside the sidelines and baselines.
constexpr float DEFENSE_COURT_CLAMP_MARGIN = 45.72f;
// Sag distance from a target toward the spot: loose (tightness 0) to tight
// (tightness 1).
constexpr float DEFENSE_SAG_LOOSE = 182.88f;
constexpr float DEFENSE_SAG_TIGHT = 60.96f;
constexpr float DEFENSE_LANE_MARGIN = 30.48f;
constexpr float DEFENSE_LANE_MARGIN_HELD = 106.68f;
// The help offset moves the guard point this share of the way toward the
// ball, at most DEFENSE_HELP_MAX.
constexpr float DEFENSE_HELP_SHARE = 0.3f;
constexpr float DEFENSE_HELP_MAX = 182.88f;

// Distances the selection graph's tuner node gives, in feet.
struct DEFENSE_QUERY_ANSWER {
    float NearFeet;
    float FarFeet;
};

// Situation word bits.
constexpr uint32_t DEFENSE_SITUATION_ASSIGNMENT_BAND = 0x3;  // bits 0-1: defender to assignment
constexpr uint32_t DEFENSE_SITUATION_BALL_BAND = 0xC;        // bits 2-3: assignment to ball
constexpr uint32_t DEFENSE_SITUATION_HAS_BALL = 0x10;
constexpr uint32_t DEFENSE_SITUATION_IN_PAINT = 0x20;
constexpr uint32_t DEFENSE_SITUATION_FAST = 0x40;
constexpr int DEFENSE_SITUATION_DEFENDER_SHIFT = 8;

class AI_DEFENSE_INFO {
public:
    AI_DEFENSE_INFO();
    ~AI_DEFENSE_INFO();
    AI_DEFENSE_INFO(const AI_DEFENSE_INFO&) = delete;
    AI_DEFENSE_INFO& operator=(const AI_DEFENSE_INFO&) = delete;

    AI_DEFENSE_TARGET* GetTarget(int slot) const;
    AI_ACTOR* GetDefender() const;
    // Keeps a slot that already targets the actor, else replaces it (null
    // empties it).
    void SetActorTarget(int slot, AI_ACTOR* actor);
    void SetPropTarget(int slot, AI_PROP* prop);
    // Moves a location target in place, else replaces the slot's target.
    void SetLocationTarget(int slot, const KZVECTOR4& point);

    // The point between the slot's target and the defended spot at the sag
    // distance of the defender's tightness, court clamped; the target's
    // position without a defender.
    KZVECTOR4 ComputeSagPoint(int slot) const;
    // The target's position while it is in the offense paint (margin 30.48,
    // 106.68 cm while flagged), else where its way to the spot first enters
    // the lane; the spot when the way never does.
    KZVECTOR4 ComputeLaneEntryPoint(int slot) const;
    // Toward the ball from the slot's sag point, on the ball side; zero
    // without a relation to the ball or without a ball target.
    KZVECTOR4 ComputeHelpOffset(int slot) const;
    // The defender's position against his targets: distance bands (against
    // the tuner's feet), the assignment's ball, paint and speed bits, and the
    // defender's own bits from bit 8 on.
    uint32_t ComputeSituationWord(const DEFENSE_QUERY_ANSWER& answer, uint32_t defender_bits) const;
    // The two flag words of the final selection query: the situation word
    // with the assignment's target flags, and the defender bits with the
    // ball target's flags.
    void ComputeQueryFlags(const DEFENSE_QUERY_ANSWER& answer, uint32_t situation, uint32_t defender_bits,
                           uint32_t out[2]) const;

    // 0 loose .. 1 tight.
    float tightness = 0.5f;
    float reactionDelay = 0.0f;
    float reevaluationTimer = 0.0f;
    float secondsInDirective = 0.0f;
    KZVECTOR4 sagPoint = {0, 0, 0, 1};
    KZVECTOR4 guardPoint = {0, 0, 0, 1};
    KZVECTOR4 helpOffset = {0, 0, 0, 0};
    AI_DEFENSE_DIRECTIVE* currentDirective = nullptr;

private:
    std::unique_ptr<AI_DEFENSE_TARGET> targets_[DEFENSE_TARGET_SLOTS];
};

// x into +-(half width - 45.72), z into +-(half length - 45.72).
void Defense_CourtClamp(KZVECTOR4* point);
