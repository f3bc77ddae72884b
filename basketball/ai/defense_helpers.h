// The team-defence block the defensive behaviours share (help records per
// position slot, the double team, the help line) and the helpers that read
// a defender's matchup record: spacing, the gate angle, lane-cut hysteresis,
// shading and the stance heading.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;

constexpr int32_t DEFENSE_SLOT_COUNT = 5;

struct DEFENSE_HELP_RECORD {
    KZVECTOR4 target;
    AI_ACTOR* help_target;
    float redecide_time;
    int32_t deep;          // beyond the free-throw line
    int32_t side;          // on the +x side of the middle
    int32_t spacing_flag;  // the slot's attacker stands too close to his spacing
    int32_t gate_flag;     // the gate angle took the far side
    int32_t lane_cut;
    int32_t lane_far;
    float close_out_time;
};

struct DEFENSE_TEAM_BLOCK {
    DEFENSE_HELP_RECORD help[DEFENSE_SLOT_COUNT];
    int32_t double_team_state;  // 0 idle, 1 started by help, 2 by rotation
    AI_ACTOR* double_team_target;
    AI_ACTOR* double_team_possessor;
    uint8_t double_team_bookkeeping[28];
    KZVECTOR4 help_line_point;
    float help_line_offset;
    float slot_times[DEFENSE_SLOT_COUNT];
    AI_ACTOR* pending;
    int32_t pending_flag;
};

// One defender D and the attacker A he guards, as the defence behaviours
// fill it before the helpers run.
struct DEFENSE_MATCHUP_RECORD {
    AI_ACTOR* defender;
    AI_ACTOR* attacker;
    int32_t defender_slot;  // slot indices 0-4
    int32_t attacker_slot;
    KZVECTOR4 point;      // where the stance is taken
    KZVECTOR4 direction;  // unit floor vector from A toward the attacked basket
    float basket_distance;    // A's distance from the attacked basket
    float end_line_distance;  // A's distance from the attacked end line
    float distance;           // D to A
    int32_t attacker_facing;
    float radii;  // the two players' radii
    int32_t press_mode;  // 0-3
    float weight;
    uint32_t angle;       // the gate's wanted angle
    uint32_t base_angle;  // and its base
    float lane_distance;
    int32_t lane_angle_gap;
    int32_t lane_cut;
    int32_t lane_far;
    float gap;
    float extra;
    float remaining;
    int32_t too_close;
};

DEFENSE_TEAM_BLOCK* Defense_GetTeamBlock();
// Zeroes the block and stamps the slot times with the game clock.
void Defense_Reset();
// Only from idle: the state takes the kind and the ball possessor is kept.
void Defense_StartDoubleTeam(int32_t kind);

// Spacing: how far A may stand from the basket (or end line) before D
// presses him; stores gap, extra and remaining distance and the flags.
void Defense_UpdateSpacing(DEFENSE_MATCHUP_RECORD* record);
// The lane-cut hysteresis of the record.
void Defense_UpdateLaneGate(DEFENSE_MATCHUP_RECORD* record);
// The record's angle, or a side of its base angle 40 degrees off, held
// with hysteresis in the defender's slot flag.
uint32_t Defense_GetGateAngle(DEFENSE_MATCHUP_RECORD* record);
void Defense_OffsetHelpPoint(KZVECTOR4* point, DEFENSE_MATCHUP_RECORD* record);
// Sideways shading toward A's facing, growing with his distance from the basket.
void Defense_GetShadeOffset(KZVECTOR4* out, const DEFENSE_MATCHUP_RECORD* record);
int32_t Defense_GetStanceHeading(const DEFENSE_MATCHUP_RECORD* record, int32_t mode);
// The player stands in the attacked paint (enlarged by 91.44 cm) and no
// teammate stands on the basket point. The squared distance is compared
// with 609.6 itself, so only a teammate within about 24.7 cm of the basket
// point counts as in the way; the behaviours are tuned to that.
int32_t Defense_IsPaintClear(const AI_ACTOR* player);
