// A team's tendency tables: its recorded tendency profile turned, at every
// game start, into shares, counts, rates and spot clusters that the learned
// play reads with cheap lookups and weighted draws. Block 0 belongs to the
// home team, block 1 to the other team.
#pragma once

#include <cstdint>

#include "basketball/ai/spot_cluster_engine.h"

class AI_ACTOR;
class AI_PLAYER;
class AI_TEAM;
struct TEAM_TENDENCY_PROFILE;

constexpr int32_t TENDENCY_BUCKETS = 3;
constexpr int32_t TENDENCY_POSITIONS = 7;
constexpr int32_t TENDENCY_KINDS = 6;

// Seven statistics of the actions made inside one cluster: standard
// deviations then means, each the value times 100 truncated toward zero.
struct ZONE_STATS {
    int16_t deviations[7];
    int16_t means[7];
};

// The clusters of one (position, action kind) and their statistics. State
// word: bits 0-3 0 not started, 1 running, 2 done; bits 4-7 cluster count.
struct SPOT_BLOCK {
    SPOT_CLUSTER clusters[CLUSTER_MAX_CLUSTERS];
    ZONE_STATS zones[CLUSTER_MAX_CLUSTERS];
    uint32_t state;
};

struct TENDENCY_SHARE {
    float share;
    int32_t kind;
};

struct TENDENCY_CANDIDATE {
    TENDENCY_SHARE kinds[TENDENCY_KINDS];
    float total;
    AI_PLAYER* player;
};

// Averages of the pass list whose receiver ended in the paint, for one
// value of the open-receiver flag.
struct TENDENCY_CLASS_C_STATS {
    float counts[TENDENCY_BUCKETS];
    float second_percentages[TENDENCY_BUCKETS];
    float third_percentages[TENDENCY_BUCKETS];
    float first_percentages[TENDENCY_BUCKETS];
    float position_counts[TENDENCY_POSITIONS];
    float possession_rates[TENDENCY_BUCKETS];
};

constexpr uint32_t SPOT_BLOCK_NOT_STARTED = 0;
constexpr uint32_t SPOT_BLOCK_RUNNING = 1;
constexpr uint32_t SPOT_BLOCK_DONE = 2;

struct TEAM_TENDENCY_TABLES {
    TENDENCY_SHARE play_kinds[TENDENCY_BUCKETS][TENDENCY_KINDS];
    TENDENCY_SHARE action_counts[TENDENCY_BUCKETS][TENDENCY_POSITIONS][TENDENCY_KINDS];
    float action_totals[TENDENCY_BUCKETS][TENDENCY_POSITIONS];
    SPOT_BLOCK spot_blocks[TENDENCY_POSITIONS][TENDENCY_KINDS];
    TENDENCY_CANDIDATE candidates[6];
    int32_t spot_list_cluster_count;
    SPOT_CLUSTER spot_list_clusters[5];
    SPOT_CLUSTER shot_clusters[CLUSTER_MAX_CLUSTERS];
    ZONE_STATS shot_zone_stats[CLUSTER_MAX_CLUSTERS];
    uint32_t shot_cluster_state;
    float transitions[CLUSTER_MAX_CLUSTERS][CLUSTER_MAX_CLUSTERS];
    float quick_pass_rates[TENDENCY_BUCKETS];
    float unit_rates[TENDENCY_BUCKETS];
    float moving_passer_rates[TENDENCY_BUCKETS];
    float class_b_field_averages[TENDENCY_BUCKETS];
    float class_b_second_averages[TENDENCY_BUCKETS];
    float class_b_rates[TENDENCY_BUCKETS];
    TENDENCY_CLASS_C_STATS class_c[2];
    float class_a_byte_averages[TENDENCY_BUCKETS];
    float class_a_shares[TENDENCY_BUCKETS];
    float profile_ratios[3];
    int32_t clustering_done;
    int32_t cursor_position;
    int32_t cursor_kind;
    int32_t cursor_outer;
    // Engine runs of the job in hand, so that one that never converges is
    // finished with the clusters it has instead of stalling every later one.
    int32_t job_runs;
};

// The possession-time bucket: 0 up to 8 s left, 1 up to 16 s, 2 beyond.
int32_t TeamTendency_GetBucket(float time_left);
// The bucket of the current possession.
int32_t TeamTendency_GetCurrentBucket();
// The team's block (home 0, other 1); null without a team.
TEAM_TENDENCY_TABLES* TeamTendency_GetTables(const AI_TEAM* team);
// The team's profile when it plays from it (mode 2), else null.
TEAM_TENDENCY_PROFILE* TeamTendency_GetPlayingProfile(const AI_TEAM* team);
// One uniform draw in [0, 1) from the engine's generator.
float TeamTendency_Draw();
// The attack direction (+1 or -1) of the team on offense.
float TeamTendency_GetOffenseDirection();
// The team AI's transition phase is the mode in which the learned play and
// the recorders leave the team alone.
bool TeamTendency_IsTeamAiStopped(const AI_TEAM* team);
// The actor as a player, or null.
AI_PLAYER* TeamTendency_AsPlayer(AI_ACTOR* actor);

void TeamTendency_RebuildTables(AI_TEAM* team);
// The same from an explicit profile into explicit tables (the profile may
// be null: the tables are only zeroed).
void TeamTendency_BuildTables(const TEAM_TENDENCY_PROFILE* profile, AI_TEAM* team, TEAM_TENDENCY_TABLES* tables);

float TeamTendency_GetRateA(const AI_TEAM* team);
float TeamTendency_GetRateB(const AI_TEAM* team);
// A weighted draw among the current bucket's play-kind shares: the share
// taken (its kind in out_kind), or 0 leaving out_kind untouched.
float TeamTendency_PickPlayKind(const AI_TEAM* team, int32_t* out_kind);
// The walk of every weighted draw: entries without a positive share are
// skipped; r below an entry's share takes it, else r falls by the share.
float TeamTendency_WalkShares(const TENDENCY_SHARE* entries, int32_t count, float r, int32_t* out_kind);
// Index of the shot cluster nearest a point of the attack frame (lower
// index on ties); 0 with infinite distance when there is none.
int32_t TeamTendency_NearestShotCluster(const AI_TEAM* team, TENDENCY_POINT point, float* out_distance);

// The clustering engine's callbacks for the 20-entry spot list.
int32_t TeamTendency_EnumerateSpotList(AI_TEAM* team, TENDENCY_POINT* out, int32_t max);
void TeamTendency_InitFiveCentres(AI_TEAM* team, SPOT_CLUSTER* out, int32_t k);
void TeamTendency_InitSixCentres(AI_TEAM* team, SPOT_CLUSTER* out, int32_t k);

// Time-sliced clustering of the spot blocks, one engine run a frame.
void TeamTendency_StepSpotClustering(AI_TEAM* team);
void TeamTendency_StartClusterJob(AI_TEAM* team, TEAM_TENDENCY_TABLES* tables);
// Another job took the engine: a running spot job starts again.
void TeamTendency_ForgetClusterJob();
int32_t TeamTendency_EnumerateSpots(AI_TEAM* team, TENDENCY_POINT* out, int32_t max);
void TeamTendency_FinishSpotBlock(AI_TEAM* team, const SPOT_CLUSTER* clusters, int32_t count);
int32_t TeamTendency_EnumerateShots(AI_TEAM* team, TENDENCY_POINT* out, int32_t max);
void TeamTendency_FinishShotClusters(AI_TEAM* team, const SPOT_CLUSTER* clusters, int32_t count);

// The zone statistics of n samples with sum s and sum of squares q each.
struct ZONE_SAMPLES {
    int32_t count;
    double sums[7];
    double squares[7];
    void Add(int32_t statistic, double value) {
        sums[statistic] += value;
        squares[statistic] += value * value;
    }
};
ZONE_STATS TeamTendency_MakeZoneStats(const ZONE_SAMPLES& samples);
