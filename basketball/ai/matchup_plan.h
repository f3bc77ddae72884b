// The defence's matchup plan: which of its five defenders guards which of
// the five attackers when a scheme is set up (the two best attackers' men
// first in the key-player mode), and the rebalancing that re-pairs the man
// of the ball possessor and searches the most balanced assignment of the
// rest. The per-pair costs are written each frame by the defensive update.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_PLAYER;
class AI_TEAM;

constexpr int32_t MATCHUP_PLAN_SLOTS = 5;
constexpr int32_t MATCHUP_KIND_ORDINARY = 73;
constexpr int32_t MATCHUP_KIND_KEY_PLAYER = 72;
constexpr int32_t MATCHUP_KEY_PLAYER_MODE = 8;

struct MATCHUP_PAIR_ENTRY {
    float unused;
    float cost;
};

struct MATCHUP_DEFENDER_RECORD {
    MATCHUP_PAIR_ENTRY pairs[MATCHUP_PLAN_SLOTS];
    int32_t assignment_index;
    int32_t zeroed_block[8];
    float first_scale;
    float second_scale;
    int32_t mode;
    int32_t cleared_a;
    int32_t side;
    int32_t cleared_b;
    int32_t kind;
    AI_ACTOR* assigned_attacker;
    uint8_t active;
    float assignment_time;
    AI_ACTOR* cleared_actor;
    int32_t cleared_c;
    int32_t scheme_flag;
    // The zone rule's ellipse (centre and radii on the floor) and the
    // takeover the beaten-help step hands over; `active` holds the
    // MATCHUP_ACTIVE_* flags.
    float zone_centre_x = 0.0f;
    float zone_centre_z = 0.0f;
    float zone_radius_x = 0.0f;
    float zone_radius_z = 0.0f;
    AI_ACTOR* takeover_attacker = nullptr;
    int32_t takeover = 0;
};

struct MATCHUP_PLAN {
    MATCHUP_DEFENDER_RECORD records[MATCHUP_PLAN_SLOTS];
    int32_t index_map[MATCHUP_PLAN_SLOTS];
    AI_ACTOR* key_attackers[2];
    // When clear, a rebalance may re-pair a far defender to the possessor.
    int32_t proximity;
    int32_t mode_word;
    int32_t secondary_mode_word = 0;
    // The beaten test's last answer (its hysteresis).
    int32_t beaten = 0;
};

// Active flags of a defender record.
constexpr uint32_t MATCHUP_ACTIVE_ASSIGNED = 0x1;
constexpr uint32_t MATCHUP_ACTIVE_CHECK_ZONE = 0x2;
constexpr uint32_t MATCHUP_ACTIVE_MAY_HELP = 0x4;
constexpr uint32_t MATCHUP_ACTIVE_GUARD = 0x10;
constexpr uint32_t MATCHUP_ACTIVE_PICK_UP = 0x20;
constexpr uint32_t MATCHUP_ACTIVE_KEEP = 0x40;

MATCHUP_PLAN* Matchup_GetPlan();
// The scheme flags of the defensive scheme being set up (all of 0x35
// halves the two scales).
void Matchup_SetSchemeFlags(uint32_t flags);
void Matchup_ResetPlan(AI_TEAM* team, int32_t mode_word);
void Matchup_InitPlan(MATCHUP_PLAN* plan, AI_TEAM* team);
// The n best players of the team by overall rating, a guard counting 1.0 more.
void Matchup_RankKeyPlayers(AI_PLAYER** out, AI_TEAM* team, int32_t n);
void Matchup_Rebalance(MATCHUP_PLAN* plan);

// The search over open defenders and attackers.
struct MATCHUP_SEARCH_STATE {
    MATCHUP_PLAN* plan;
    int32_t defenders[MATCHUP_PLAN_SLOTS];  // defence slot indexes
    int32_t attackers[MATCHUP_PLAN_SLOTS];  // offense slot indexes
    AI_ACTOR* attacker_actors[MATCHUP_PLAN_SLOTS];
    float best_score;
    int32_t best[MATCHUP_PLAN_SLOTS];
};
// Scores one assignment (assignment[i] the index into the open attackers of
// open defender i) and keeps it when it beats the best.
void Matchup_ScoreAssignment(const int32_t* assignment, int32_t count, MATCHUP_SEARCH_STATE* state);
