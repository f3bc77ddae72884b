// Time-sliced clustering of a team's recorded spots: first the pass
// targets, then one spot block per (position, action kind), at most one
// engine run a frame so that a team playing from its profile never pays
// for the whole job in one frame.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_team.h"
#include "basketball/ai/team_tendency_profile.h"
#include "basketball/ai/team_tendency_services.h"
#include "basketball/ai/team_tendency_tables.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr int32_t kClusteringRunLimit = 20;

// The tables whose job the engine holds now: a job left running by the
// other team (the offense changed) is started again, not run on.
const TEAM_TENDENCY_TABLES* g_clustering_engine_owner = nullptr;

using CLUSTERING_VALUES = std::array<double, 7>;

float ClusteringFreeThrowZ() {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return court ? court->FreeThrowLineZ : 0.0f;
}

int32_t ClusteringSignedNibble(uint32_t word) {
    const int32_t nibble = static_cast<int32_t>(word & 0xFu);
    return nibble >= 8 ? nibble - 16 : nibble;
}

uint32_t ClusteringField(uint32_t word, int32_t low, int32_t bits) { return (word >> low) & ((1u << bits) - 1u); }

// The spots and statistic values of one action kind's records made by one
// position, in list order.
template <typename VISIT>
void ClusteringForEachRecord(const TEAM_TENDENCY_PROFILE& profile, int32_t kind, int32_t position, VISIT visit) {
    const float direction = TeamTendency_GetOffenseDirection();
    const float free_throw_z = ClusteringFreeThrowZ();
    switch (kind) {
    case 0:
        for (const TENDENCY_LIST12& record : profile.list_k0) {
            const uint32_t flags = static_cast<uint16_t>(record.end.z);
            const uint32_t position_byte = record.flags & 0xFFu;
            const uint32_t last_byte = (record.flags >> 8) & 0xFFu;
            if (ClusteringField(flags, 10, 5) == 0 || (flags & 0x80u) || last_byte >= 32) continue;
            if (static_cast<int32_t>(position_byte & 0xFu) != position) continue;
            const float x = record.start.x * direction, z = record.start.z * direction;
            if (z > free_throw_z - 45.72f && std::fabs(x) < 289.56f) continue;
            CLUSTERING_VALUES v{};
            v[0] = 2.0;
            v[4] = static_cast<double>(static_cast<uint16_t>(record.end.x) & 0xFFu);
            v[5] = (flags >> 6) & 1u;
            v[6] = (flags >> 7) & 1u;
            visit(record.start, v);
        }
        break;
    case 1:
        for (const TENDENCY_LIST12& record : profile.list_k1) {
            const uint32_t start = ClusteringField(record.flags, 18, 5);
            if (start == 0 || ClusteringSignedNibble(record.flags) != position) continue;
            const float x = record.start.x * direction, z = record.start.z * direction;
            if (z > free_throw_z && std::fabs(x) < 243.84f) continue;
            CLUSTERING_VALUES v{};
            v[0] = static_cast<double>(start) - static_cast<double>(ClusteringField(record.flags, 23, 5));
            v[3] = 1.0;
            visit(record.start, v);
        }
        break;
    case 2:
    case 3:
    case 5: {
        const TENDENCY_LIST8* list = kind == 2 ? profile.list_k2 : (kind == 3 ? profile.list_k3 : profile.list_k5);
        for (int32_t i = 0; i < TENDENCY_LIST_RECORDS; ++i) {
            const TENDENCY_LIST8& record = list[i];
            if (ClusteringField(record.flags, 14, 5) == 0 || ClusteringSignedNibble(record.flags) != position) continue;
            CLUSTERING_VALUES v{};
            v[0] = ClusteringField(record.flags, 9, 5);
            v[1] = ClusteringField(record.flags, 19, 3);
            visit(record.start, v);
        }
        break;
    }
    case 4:
        for (const TENDENCY_POSSESSION& possession : profile.possessions)
            for (const TENDENCY_ACTION& action : possession.actions) {
                if ((action.recorded_time & 0x1F) == 0 || (action.kind_and_position & 0xF) != 4) continue;
                if (((action.kind_and_position >> 4) & 0xF) != position) continue;
                CLUSTERING_VALUES v{};
                v[0] = static_cast<double>(action.start_time & 0x1F) - static_cast<double>(action.recorded_time & 0x1F);
                visit(action.spot, v);
            }
        break;
    default:
        break;
    }
}

// Runs the engine once for the tables' job (started again when another
// job took the engine meanwhile); true when it finished, which a job that
// never converges does after kClusteringRunLimit runs with the clusters it
// has.
bool ClusteringRunJob(AI_TEAM* team, TEAM_TENDENCY_TABLES* tables, void (*restart)(AI_TEAM*, TEAM_TENDENCY_TABLES*)) {
    if (g_clustering_engine_owner != tables) restart(team, tables);
    if (Cluster_Run()) return true;
    if (++tables->job_runs < kClusteringRunLimit) return false;
    Cluster_FinishNow();
    return true;
}

void ClusteringStartShotJob(AI_TEAM* team, TEAM_TENDENCY_TABLES* tables) {
    Cluster_Start(team, 6, 5, TeamTendency_EnumerateShots, TeamTendency_InitSixCentres, TeamTendency_FinishShotClusters, nullptr);
    g_clustering_engine_owner = tables;
    tables->job_runs = 0;
}

void ClusteringStartBlockJob(AI_TEAM* team, TEAM_TENDENCY_TABLES* tables) {
    Cluster_Start(team, 6, 5, TeamTendency_EnumerateSpots, TeamTendency_InitSixCentres, TeamTendency_FinishSpotBlock, nullptr);
    g_clustering_engine_owner = tables;
    tables->job_runs = 0;
}

uint32_t ClusteringDoneState(int32_t count) { return SPOT_BLOCK_DONE | (static_cast<uint32_t>(std::clamp(count, 0, 15)) << 4); }

bool ClusteringPassFilter(const TENDENCY_PASS_RECORD& pass) {
    if (!(pass.word1 & (1u << 20))) return true;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float length = court ? court->HalfLength : 0.0f, width = court ? court->HalfWidth : 0.0f;
    const float x = pass.first.x, z = pass.first.z;
    return std::fabs(z) < length && std::fabs(x) < width && (!(z > ClusteringFreeThrowZ()) || std::fabs(x) >= 243.84f);
}

// The pass-target job; true when it is done and the spot blocks may go on.
bool ClusteringAdvanceShotJob(AI_TEAM* team, TEAM_TENDENCY_TABLES* tables) {
    const uint32_t state = tables->shot_cluster_state & 0xFu;
    if (state == SPOT_BLOCK_NOT_STARTED) {
        tables->shot_cluster_state = SPOT_BLOCK_RUNNING;
        ClusteringStartShotJob(team, tables);
    } else if (state != SPOT_BLOCK_RUNNING) {
        return state == SPOT_BLOCK_DONE;
    }
    if (!ClusteringRunJob(team, tables, ClusteringStartShotJob)) return false;
    const int32_t count = std::min(Cluster_GetCount(), CLUSTER_MAX_CLUSTERS);
    for (int32_t c = 0; c < count; ++c) Cluster_Get(c, &tables->shot_clusters[c]);
    tables->shot_cluster_state = ClusteringDoneState(count);
    g_clustering_engine_owner = nullptr;
    return true;
}

}  // namespace

void TeamTendency_StepSpotClustering(AI_TEAM* team) {
    TEAM_TENDENCY_TABLES* tables = TeamTendency_GetTables(team);
    if (!tables || !Team_GetTendencyProfile(team) || tables->clustering_done) return;
    if (!ClusteringAdvanceShotJob(team, tables)) return;
    SPOT_BLOCK* block = nullptr;
    for (int32_t position = 0; position < TENDENCY_POSITIONS && !block; ++position)
        for (int32_t kind = 0; kind < TENDENCY_KINDS && !block; ++kind) {
            const uint32_t state = tables->spot_blocks[position][kind].state & 0xFu;
            if (state != SPOT_BLOCK_NOT_STARTED && state != SPOT_BLOCK_RUNNING) continue;
            block = &tables->spot_blocks[position][kind];
            if (state == SPOT_BLOCK_NOT_STARTED) {
                block->state = SPOT_BLOCK_RUNNING;
                tables->cursor_position = position;
                tables->cursor_kind = kind;
                tables->cursor_outer = 0;
                ClusteringStartBlockJob(team, tables);
            }
        }
    if (!block) {
        tables->clustering_done = 1;
        return;
    }
    if (!ClusteringRunJob(team, tables, ClusteringStartBlockJob)) return;
    const int32_t count = std::min(Cluster_GetCount(), CLUSTER_MAX_CLUSTERS);
    for (int32_t c = 0; c < count; ++c) Cluster_Get(c, &block->clusters[c]);
    block->state = ClusteringDoneState(count);
    g_clustering_engine_owner = nullptr;
}

void TeamTendency_ForgetClusterJob() { g_clustering_engine_owner = nullptr; }

void TeamTendency_StartClusterJob(AI_TEAM* team, TEAM_TENDENCY_TABLES* tables) {
    if (tables) ClusteringAdvanceShotJob(team, tables);
}

int32_t TeamTendency_EnumerateSpots(AI_TEAM* team, TENDENCY_POINT* out, int32_t max) {
    const TEAM_TENDENCY_PROFILE* profile = Team_GetTendencyProfile(team);
    const TEAM_TENDENCY_TABLES* tables = TeamTendency_GetTables(team);
    if (!profile || !tables || !out) return 0;
    int32_t count = 0;
    ClusteringForEachRecord(*profile, tables->cursor_kind, tables->cursor_position,
                            [&](TENDENCY_POINT spot, const CLUSTERING_VALUES&) {
                                if (count < max) out[count++] = spot;
                            });
    return count;
}

void TeamTendency_FinishSpotBlock(AI_TEAM* team, const SPOT_CLUSTER* clusters, int32_t count) {
    const TEAM_TENDENCY_PROFILE* profile = Team_GetTendencyProfile(team);
    TEAM_TENDENCY_TABLES* tables = TeamTendency_GetTables(team);
    if (!profile || !tables) return;
    SPOT_BLOCK& block = tables->spot_blocks[tables->cursor_position][tables->cursor_kind];
    for (int32_t c = 0; c < std::min(count, CLUSTER_MAX_CLUSTERS); ++c) {
        ZONE_SAMPLES samples{};
        ClusteringForEachRecord(*profile, tables->cursor_kind, tables->cursor_position,
                                [&](TENDENCY_POINT spot, const CLUSTERING_VALUES& values) {
                                    if (!Cluster_ContainsPoint(&clusters[c], spot)) return;
                                    ++samples.count;
                                    for (int32_t j = 0; j < 7; ++j) samples.Add(j, values[j]);
                                });
        block.zones[c] = TeamTendency_MakeZoneStats(samples);
    }
}

int32_t TeamTendency_EnumerateShots(AI_TEAM* team, TENDENCY_POINT* out, int32_t max) {
    const TEAM_TENDENCY_PROFILE* profile = Team_GetTendencyProfile(team);
    if (!profile || !out) return 0;
    int32_t count = 0;
    for (const TENDENCY_PASS_RECORD& pass : profile->passes[0].records) {
        if (pass.first.x == 0 && pass.first.z == 0) continue;
        if (count < max) out[count++] = pass.first;
        if ((pass.word1 & (1u << 18)) && pass.second.z != 0 && count < max) out[count++] = pass.second;
        if (count >= max) break;
    }
    return count;
}

void TeamTendency_FinishShotClusters(AI_TEAM* team, const SPOT_CLUSTER* clusters, int32_t count) {
    const TEAM_TENDENCY_PROFILE* profile = Team_GetTendencyProfile(team);
    TEAM_TENDENCY_TABLES* tables = TeamTendency_GetTables(team);
    if (!profile || !tables) return;
    const int32_t n = std::min(count, CLUSTER_MAX_CLUSTERS);
    for (int32_t c = 0; c < n; ++c) {
        ZONE_SAMPLES samples{};
        for (const TENDENCY_PASS_RECORD& pass : profile->passes[0].records) {
            if ((pass.first.x == 0 && pass.first.z == 0) || !ClusteringPassFilter(pass)) continue;
            if (!Cluster_ContainsPoint(&clusters[c], pass.first)) continue;
            ++samples.count;
            samples.Add(0, ClusteringField(pass.word2, 14, 3));
            samples.Add(1, ClusteringField(pass.word2, 8, 4));
        }
        tables->shot_zone_stats[c] = TeamTendency_MakeZoneStats(samples);
    }
    float bucket_counts[TENDENCY_BUCKETS] = {};
    for (const TENDENCY_PASS_RECORD& pass : profile->passes[0].records) {
        if (pass.first.x == 0 && pass.first.z == 0) continue;
        const int32_t from = Cluster_AssignPoint(pass.first), to = Cluster_AssignPoint(pass.second);
        const int32_t b = std::min(static_cast<int32_t>(ClusteringField(pass.word1, 12, 2)), TENDENCY_BUCKETS - 1);
        bucket_counts[b] += 1.0f;
        if (from >= 0 && to >= 0 && from < n && to < n) tables->transitions[from][to] += 1.0f;
        if (pass.word1 & (1u << 15)) tables->quick_pass_rates[b] += 1.0f;
        if (pass.word1 & (1u << 20)) tables->moving_passer_rates[b] += 1.0f;
    }
    for (int32_t b = 0; b < TENDENCY_BUCKETS; ++b) {
        tables->quick_pass_rates[b] /= std::max(bucket_counts[b], 1.0f);
        tables->moving_passer_rates[b] /= std::max(bucket_counts[b], 1.0f);
        tables->unit_rates[b] = 1.0f;
    }
    for (auto& row : tables->transitions) {
        float sum = 0.0f;
        for (float value : row) sum += value;
        if (sum < 1.0f) sum = 1.0f;
        for (float& value : row) value /= sum;
    }
}
