// The team AI's per-team control record and what keeps it: the phase word
// of the offense (0 set-up, 1 transition, 2 set play, 3 and 6 further
// phases) and its entries, the resets at the start of a game, the
// offensive roles after a change of possession or a shot, pending
// substitutions and the computer coach's time-outs.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_PLAYER;
class AI_QBL_ACTOR;
class AI_TEAM;

constexpr int32_t TEAMAI_PENDING_SUBSTITUTIONS = 15;

// A substitution waiting for a dead ball: the player leaving and the one
// coming on.
struct TEAMAI_PENDING_SUBSTITUTION {
    AI_QBL_ACTOR* leaving;
    AI_QBL_ACTOR* coming;
};

// One lineup change: the slot the player goes to (0: the bench), the
// player and the index of the leaving-entering pair it belongs to (-1 none).
struct TEAMAI_LINEUP_CHANGE {
    int32_t target_slot;
    AI_PLAYER* player;
    int32_t pair;
};
constexpr int32_t TEAMAI_LINEUP_SLOTS = 5;
constexpr int32_t TEAMAI_LINEUP_CHANGES = 2 * TEAMAI_LINEUP_SLOTS;

struct TEAMAI_CONTROL_RECORD {
    // Bit 0: a user controls a player of the team; bit 1: the situation's flag.
    uint32_t control_bits;
    int32_t phase;
    float phase_time;
    int32_t phase_counter;
    int32_t phase6_flag;
    int32_t play_running;
    int32_t first_option_word;
    int32_t timeout_counter;
    float play_value;
    float seconds_since_timeout;
    int32_t pressing;
    int32_t pressing_reason;
    int32_t delayed_timeout_reason;
    float rebound_setting;
    uint32_t seed;
    TEAMAI_PENDING_SUBSTITUTION pending[TEAMAI_PENDING_SUBSTITUTIONS];
    int32_t pending_dirty;
    // The set-play driver's words: the called play's sub-phase (0 lay out,
    // 1 send to spots, 2 wait), its reference and option, the re-call flag,
    // the play time, whether the play may start without everybody set, the
    // walk-to-spots flag, whether a called or running play was broken off,
    // whether a play object is current, when its steps began and when a
    // player last broke a play off.
    int32_t play_sub_phase;
    uint32_t called_play;
    int32_t play_option;
    int32_t recall_flag;
    float play_time;
    int32_t ready_flag;
    int32_t spot_walk;
    int32_t broken_off;
    int32_t play_object;
    float step_start_time;
    float break_off_time;
    // The defence's decision of the frame (cleared by the late-game step).
    int32_t decision_value;
    // Substitutions by on-court slot (null: keep), their count, the flag
    // that rebuilds the whole lineup, and the changes resolved from them.
    AI_PLAYER* pending_lineup[TEAMAI_LINEUP_SLOTS];
    int32_t pending_lineup_count;
    int32_t full_change;
    TEAMAI_LINEUP_CHANGE changes[TEAMAI_LINEUP_CHANGES];
};

// The record of team 0 or 1 (null for any other team).
TEAMAI_CONTROL_RECORD* TeamAi_GetControlRecord(const AI_TEAM* team);
uint32_t TeamAi_GetControlBits(const AI_TEAM* team);

void TeamAi_ChangePhase(TEAMAI_CONTROL_RECORD* record, int32_t old_phase, int32_t new_phase);
void TeamAi_SetPhase(AI_TEAM* team, int32_t phase);
int32_t TeamAi_GetTeamPhase(const AI_TEAM* team);

void TeamAi_ResetForGame();
void TeamAi_ResetTeams(int32_t mode);
void TeamAi_ResetTeam(AI_TEAM* team);
void TeamAi_UpdateControlBits();
// 3 ft plus a share of how far the defender is from his target past 10
// ft, at most 10 ft.
float TeamAi_GetTargetCushion(AI_ACTOR* actor);
float TeamAi_CushionForDistance(float distance);

// The offensive role table, per position slot: the first role (1 default,
// 3 or 4 the chosen rebounder), the second role (1-5), the role-set word
// (1 set; 2 and 3 the trailers) and an order number.
struct TEAMAI_ROLE_ENTRY {
    int32_t first_role;
    int32_t second_role;
    int32_t role_set;
    int32_t order;
};
struct TEAMAI_ROLE_TABLE {
    TEAMAI_ROLE_ENTRY slots[5];
    int32_t assignment_done;
    int32_t transition_type;
    float last_early_break;
    int32_t ordered_count;
    int32_t flag;
};
TEAMAI_ROLE_TABLE* Roles_GetTable();
void Roles_Clear();
// The player who brings the ball up.
AI_PLAYER* Roles_PickBallCarrier(AI_TEAM* team);
void Roles_AssignTransition(AI_TEAM* team);
void Roles_AssignAfterShot(AI_TEAM* team, AI_QBL_ACTOR* shooter);

// Substitutions.
bool Subs_Queue(AI_TEAM* team, AI_QBL_ACTOR* leaving, AI_QBL_ACTOR* coming);
bool Subs_ApplyPending(AI_TEAM* team);
bool Subs_ApplyAll();

// The computer coach's time-out of the team on offense.
void Coach_ConsiderTimeout();
// The last time-out the coach called: reason, game clock and period.
struct TEAMAI_TIMEOUT_RECORD {
    int32_t reason;
    float clock;
    int32_t period;
};
const TEAMAI_TIMEOUT_RECORD* Coach_GetLastTimeout();
