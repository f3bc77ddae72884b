// A team that plays from its tendency profile: its per-team play state
// (filled at game start), the learned plan record, the frame update of the
// offense and the defense in that mode, the learned pass decision and the
// hooks by which the profile decides the triple threat after a catch, the
// frontcourt catch, the inbound and whom the team watches.
#pragma once

#include <cstdint>

#include "basketball/ai/team_tendency_tables.h"

class AI_ACTOR;
class AI_PLAYER;
class AI_TEAM;
struct KZVECTOR4;

// One step of a learned plan (the set plays' PLAY_STEP is another record).
struct LEARNED_PLAY_STEP {
    AI_PLAYER* actor;
    float time_limit;
    float aux;
    int32_t kind;
    uint8_t margin;
    uint32_t flags;
    int32_t count;
    int32_t skip_arrival_wait;
    TENDENCY_POINT spot;
    float fraction;
    int32_t play_id;
    int32_t triggered;
    uint8_t record[12];
};

struct LEARNED_PLAY_PLAN {
    int32_t active;
    int32_t word;
    LEARNED_PLAY_STEP steps[5];
    int32_t current_step;
    int32_t last_step;
    float step_timer;
    int32_t final_step;
};

constexpr int32_t TEAM_PLAY_HANDOVER_LEARNED = 0;
constexpr int32_t TEAM_PLAY_HANDOVER_ASKED = 1;
constexpr int32_t TEAM_PLAY_HANDOVER_DONE = 2;

// The per-play part of the state, cleared by every restart and every frame
// of defence.
struct TEAM_PLAY_BLOCK {
    int32_t play_state;
    int32_t sub_state;
    LEARNED_PLAY_PLAN plan;
    float wait_timer;
    int32_t entry_flag;
    int32_t handover_state;
};

struct TEAM_PLAY_STATE {
    // On-ball then per-slot off-ball shares of the profile's defence time.
    float defence_shares[7];
    AI_PLAYER* watched_player;
    int32_t bucket_entries[3];
    // [bucket][class A, B, C]
    int32_t pass_counts[3][3];
    int32_t current_bucket;
    float hold_rates[7];
    float cluster_rates[7][6];
    float shot_pick[7][6][12];
    float post_count_averages[7];
    float post_distance_averages[7];
    // Per-position pass rates by the ball handler's side of the arc.
    float pass_rates_beyond_arc[7];
    float pass_rates_inside[7];
    // [defender grade][attacker band] seconds since the class's last event.
    float guard_clock[4][4];
    TEAM_PLAY_BLOCK block;
    TENDENCY_SPOT_ENTRY saved_inbound;
    TENDENCY_SPOT_ENTRY saved_drive;
};

// The team's state (home 0, other 1); null without a team.
TEAM_PLAY_STATE* TeamPlay_GetState(const AI_TEAM* team);

// Frame updates of a team in playing mode.
void TeamPlay_UpdateOffense(AI_TEAM* team);
void TeamPlay_ResetDefense(AI_TEAM* team);

// The learned pass decision: request C near the basket when a draw is
// below the pass rate, B for type 1, else A (with a timing call when a
// draw falls below the quick-pass rate).
void PlayStep_DecidePass(AI_PLAYER* passer, AI_PLAYER* receiver, int32_t type);
float TeamTendency_GetPassRate(const AI_TEAM* team, int32_t bucket, bool use_position);

// Game start: profiles checked, recording blocks loaded, both teams'
// tables rebuilt (home first) and then their play states filled.
void TeamPlay_StartGame();
void TeamPlay_FillState(AI_TEAM* team, const TEAM_TENDENCY_PROFILE* profile, TEAM_PLAY_STATE* state);

// The triple threat after a catch.
bool TeamPlay_PickTripleThreatMove(AI_PLAYER* player, int32_t* out_move);
// The pick from explicit counts and draws (one draw per move with a
// positive running sum).
int32_t TeamPlay_PickMoveFromCounts(const uint16_t counts[5], float (*draw)());
void TeamPlay_StartTripleThreat(AI_PLAYER* player, float seconds);
// The profile's triple-threat counts of a position.
void TeamPlay_GetTripleThreatCounts(const TEAM_TENDENCY_PROFILE* profile, int32_t position, uint16_t out[5]);

void TeamPlay_OnFrontcourtCatch(AI_PLAYER* player);
bool TeamPlay_PickRecordedAction(const TEAM_TENDENCY_PROFILE* profile, int32_t position, int32_t kind,
                                 bool use_cluster_point, const SPOT_CLUSTER* cluster, AI_PLAYER* player,
                                 uint8_t out_record[12], TENDENCY_POINT* out_spot);
bool TeamPlay_WriteActionStep(AI_PLAYER* player, const TEAM_TENDENCY_PROFILE* profile, const SPOT_CLUSTER* cluster,
                              const ZONE_STATS* zone, int32_t action_kind, bool use_cluster_point, LEARNED_PLAY_PLAN* plan);
bool TeamPlay_GetPlanPassTarget(AI_PLAYER* passer, AI_PLAYER* receiver, KZVECTOR4* out_point);

// The receiver's own position when he stands near his nearest shot
// cluster, else the cluster's world point.
void TeamPlay_GetClusterPassPoint(AI_PLAYER* receiver, KZVECTOR4* out_point);
// In the post-up offense state, slow or moving toward his basket, and not
// in a motion entry flagged 0x20000000; never for a player excluded from
// recording.
bool AI_IsPostingUpTowardBasket(AI_PLAYER* player);

// Inbound and restart hooks.
void TeamPlay_ChooseInboundEntry(AI_PLAYER* player);
void TeamPlay_ChooseDriveEntry(AI_PLAYER* player, bool flag);
bool TeamPlay_GetInboundReceiverSpot(AI_PLAYER* receiver, KZVECTOR4* out_point);
bool TeamPlay_GetInboundTarget(AI_PLAYER* inbounder, AI_PLAYER** out_player);
void TeamPlay_OnPossessionRestart(AI_TEAM* team);

// Catch and watch hooks.
// catch_kind 2 marks a set-up catch.
void TeamPlay_WatchAfterCatch(AI_PLAYER* player, int32_t catch_kind);
void TeamPlay_UpdateWatchedPlayer(AI_TEAM* team);
void TeamPlay_CountPass(AI_PLAYER* passer, AI_PLAYER* receiver, bool class_b, bool receiver_cuts, const KZVECTOR4& target);
