// How a defensive behaviour ends its update: it picks a spot to stand on,
// wraps it in a guard-position record and hands it to the mover here, which
// turns it into the defender's speed, heading and sprint through the
// controller command. The mover approaches in bands (slower as the spot
// nears), closes harder on a driving man and mirrors a moving man's
// velocity once play has settled.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

// Guard-position bits.
constexpr uint32_t AI_GUARD_SPRINT_ALLOWED = 0x1;
constexpr uint32_t AI_GUARD_MAN_TO_MAN = 0x4;
constexpr uint32_t AI_GUARD_EXTRA_SAG = 0x8;
constexpr uint32_t AI_GUARD_LOOSE = 0x20;
constexpr uint32_t AI_GUARD_HURRIED = 0x40;
constexpr uint32_t AI_GUARD_TEAM_SPOT = 0x80;
constexpr uint32_t AI_GUARD_FAR_SAG = 0x100;
constexpr uint32_t AI_GUARD_LINE_SPOT = 0x200;
constexpr uint32_t AI_GUARD_NO_MIRROR = 0x1000;
constexpr uint32_t AI_GUARD_BETWEEN = 0x8000;

struct AI_GUARD_POSITION {
    KZVECTOR4 spot{0, 0, 0, 1};
    uint32_t flags = 0;
    AI_QBL_ACTOR* man = nullptr;
};

// Team defence's record of one defensive position slot (1-5) as the mover
// reads and writes it.
struct AI_DEFENDER_SLOT {
    KZVECTOR4 last_spot{0, 0, 0, 1};
    float last_spot_time = 0.0f;
    // Non-zero forbids the settled approach's boost.
    int32_t hold_value = 0;
    int32_t help_assignment = 0;
    // Seconds the defender has had his current man.
    float time_with_man = 0.0f;
    // Seconds left of his defensive three-second count.
    float three_second_left = 4.5f;
    // Seconds a user's defender has kept guarding a man other than his own.
    float follow_timer = 0.0f;
};
// Guard spots. On the man: where a defender guards him in the current
// scheme. On the line: the spot on the man's line to the basket at the
// separation angle, which a defender already between the man and the basket
// keeps.
void AI_ComputeGuardPositionOnMan(AI_GUARD_POSITION* out, AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man);
void AI_ComputeGuardLinePosition(AI_GUARD_POSITION* out, AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man,
                                 int32_t separation_angle);

// The threat (0..1) a man poses to the defence, as the guard context reads it.
float AI_GetGuardThreat(AI_QBL_ACTOR* man);
void AI_SetGuardThreatAnswer(const AI_QBL_ACTOR* man, float threat);

// The slot record of the defender (by team and position slot; slots below 1
// use entry 0, above 5 entry 4); null without a team.
AI_DEFENDER_SLOT* AI_GetDefenderSlot(const AI_QBL_ACTOR* defender);
void AI_ResetDefenderSlots();

// The approach band (five distances) of a guard position.
struct AI_GUARD_BAND {
    float arrive, slow, run, full_speed, sprint_margin;
};
AI_GUARD_BAND AI_GetGuardBand(uint32_t flags, int32_t urgent);

// The mover: writes the defender's command toward the spot. `distance`
// keeps the defender's distance to the spot from one frame to the next.
void AI_MoveToGuardPosition(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man, AI_GUARD_POSITION* guard, float* distance,
                            int32_t urgent);
// The locomotion request behind the mover.
void AI_SteerDefender(AI_QBL_ACTOR* defender, const KZVECTOR4& spot, float speed, float arrive_radius,
                      AI_QBL_ACTOR* man);
// A distance multiplier from the man's open lane and the defender's depth.
float AI_GetGuardUrgency(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man, int32_t man_to_man);
// 1 for an open straight path to the basket, less (even negative) as
// players stand in it; opponents of the man count fully, team-mates 0.3.
float AI_GetDriveLaneOpenness(AI_QBL_ACTOR* man);
bool AI_IsInHelpCommitRange(AI_QBL_ACTOR* helper, AI_QBL_ACTOR* ball_handler);
// The run factor of team defence's approach (0.65..1.5).
float AI_GetGuardRunFactor(AI_QBL_ACTOR* defender, const KZVECTOR4& spot);
