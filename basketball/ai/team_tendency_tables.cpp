#include "basketball/ai/team_tendency_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/team_tendency_profile.h"
#include "basketball/ai/team_tendency_services.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

TEAM_TENDENCY_TABLES g_team_tendency_tables[2];

constexpr uint8_t kTablesNoPass = 255;

float TablesFreeThrowZ() {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return court ? court->FreeThrowLineZ : 0.0f;
}
float TablesHalfLength() {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return court ? court->HalfLength : 0.0f;
}

// A kind-0 action inside the lane area (near the free-throw line and in)
// is a touch in the paint, not a spot the team played from.
bool TablesInLaneArea(TENDENCY_POINT spot) {
    return spot.z > TablesFreeThrowZ() - 45.72f && std::abs(spot.x) < 289.56f;
}

int32_t TablesActionKind(const TENDENCY_ACTION& action) { return action.kind_and_position & 0x0F; }
int32_t TablesActionPosition(const TENDENCY_ACTION& action) { return (action.kind_and_position >> 4) & 0x0F; }

void TablesSetKinds(TENDENCY_SHARE* entries) {
    for (int32_t kind = 0; kind < TENDENCY_KINDS; ++kind) entries[kind].kind = kind;
}

void TablesProfileRatios(const TEAM_TENDENCY_PROFILE& profile, TEAM_TENDENCY_TABLES& tables) {
    const float possessions = profile.counters[0] > 0 ? static_cast<float>(profile.counters[0]) : 1.0f;
    for (int32_t i = 0; i < 3; ++i)
        tables.profile_ratios[i] = std::min(static_cast<float>(profile.counters[i + 1]) / possessions, 1.0f);
}

void TeamTendency_CountPlayKinds(const TEAM_TENDENCY_PROFILE& profile, TEAM_TENDENCY_TABLES& tables) {
    float totals[TENDENCY_BUCKETS] = {};
    for (const TENDENCY_POSSESSION& record : profile.possessions)
        for (int32_t b = 0; b < TENDENCY_BUCKETS; ++b) {
            if (!(record.bucket_and_margin & (1u << b))) continue;
            totals[b] += 1.0f;
            const int32_t kind = record.play_kinds[b];
            if (kind != 0 && kind < TENDENCY_KINDS) tables.play_kinds[b][kind].share += 1.0f;
        }
    for (int32_t b = 0; b < TENDENCY_BUCKETS; ++b) {
        for (TENDENCY_SHARE& entry : tables.play_kinds[b]) entry.share = totals[b] > 0.0f ? entry.share / totals[b] : 0.0f;
        TablesSetKinds(tables.play_kinds[b]);
    }
}

void TeamTendency_CountActionKinds(const TEAM_TENDENCY_PROFILE& profile, TEAM_TENDENCY_TABLES& tables) {
    for (const TENDENCY_POSSESSION& record : profile.possessions)
        for (const TENDENCY_ACTION& action : record.actions) {
            if ((action.start_time & 0x1F) == 0) continue;
            const int32_t kind = TablesActionKind(action);
            if (kind == 0 && TablesInLaneArea(action.spot)) continue;
            if (kind >= TENDENCY_KINDS) continue;
            const int32_t bucket = TeamTendency_GetBucket(static_cast<float>(action.recorded_time & 0x1F));
            const int32_t position = std::min(TablesActionPosition(action), TENDENCY_POSITIONS - 1);
            tables.action_counts[bucket][position][kind].share += 1.0f;
            tables.action_counts[bucket][position][kind].kind = kind & 7;
            tables.action_totals[bucket][position] += 1.0f;
        }
}

// Per bucket: the averages of the two percentages of class-B passes and
// the share of possessions with a class-B pass.
void TeamTendency_AverageShotBytes(const TEAM_TENDENCY_PROFILE& profile, TEAM_TENDENCY_TABLES& tables) {
    float counts[TENDENCY_BUCKETS] = {};
    for (const TENDENCY_PASS_RECORD& pass : profile.passes[1].records) {
        if (pass.first.x == 0 && pass.first.z == 0) continue;
        const int32_t b = std::min(static_cast<int32_t>((pass.word1 >> 12) & 3u), TENDENCY_BUCKETS - 1);
        counts[b] += 1.0f;
        tables.class_b_field_averages[b] += static_cast<float>((pass.word1 >> 21) & 0x7Fu) / 100.0f;
        tables.class_b_second_averages[b] += static_cast<float>(pass.word2 & 0x7Fu) / 100.0f;
    }
    for (int32_t b = 0; b < TENDENCY_BUCKETS; ++b) {
        tables.class_b_field_averages[b] /= std::max(counts[b], 1.0f);
        tables.class_b_second_averages[b] /= std::max(counts[b], 1.0f);
        float reached = 0.0f, with_pass = 0.0f;
        for (const TENDENCY_POSSESSION& record : profile.possessions) {
            if (!(record.bucket_and_margin & (1u << b))) continue;
            reached += 1.0f;
            const uint8_t passes = record.class_b_passes[b];
            if (passes != 0 && passes != kTablesNoPass) with_pass += 1.0f;
        }
        tables.class_b_rates[b] = reached > 0.0f ? with_pass / reached : 0.0f;
    }
}

void TeamTendency_AverageShotFields(const TEAM_TENDENCY_PROFILE& profile, uint32_t open_flag, TENDENCY_CLASS_C_STATS& stats) {
    for (const TENDENCY_PASS_RECORD& pass : profile.passes[2].records) {
        if (pass.first.x == 0 && pass.first.z == 0) continue;
        if (((pass.word1 >> 14) & 1u) != open_flag) continue;
        const int32_t b = std::min(static_cast<int32_t>((pass.word1 >> 12) & 3u), TENDENCY_BUCKETS - 1);
        stats.counts[b] += 1.0f;
        stats.second_percentages[b] += static_cast<float>((pass.word1 >> 21) & 0x7Fu) / 100.0f;
        stats.third_percentages[b] += static_cast<float>(pass.word2 & 0x7Fu) / 100.0f;
        stats.first_percentages[b] += static_cast<float>((pass.word2 >> 7) & 0x7Fu) / 100.0f;
        stats.position_counts[std::min(static_cast<int32_t>((pass.word1 >> 4) & 7u), TENDENCY_POSITIONS - 1)] += 1.0f;
    }
    for (int32_t b = 0; b < TENDENCY_BUCKETS; ++b) {
        const float n = std::max(stats.counts[b], 1.0f);
        stats.second_percentages[b] /= n;
        stats.third_percentages[b] /= n;
        stats.first_percentages[b] /= n;
        float reached = 0.0f, with_pass = 0.0f;
        for (const TENDENCY_POSSESSION& record : profile.possessions) {
            if (!(record.bucket_and_margin & (1u << b))) continue;
            reached += 1.0f;
            const uint8_t passes = record.class_c_passes[b];
            if (passes != 0 && passes != kTablesNoPass) with_pass += 1.0f;
        }
        stats.possession_rates[b] = reached > 0.0f ? with_pass / reached : 0.0f;
    }
}

void TeamTendency_AverageBucketBytes(const TEAM_TENDENCY_PROFILE& profile, TEAM_TENDENCY_TABLES& tables) {
    for (int32_t b = 0; b < TENDENCY_BUCKETS; ++b) {
        float reached = 0.0f, sum = 0.0f, with_pass = 0.0f;
        for (const TENDENCY_POSSESSION& record : profile.possessions) {
            if (!(record.bucket_and_margin & (1u << b))) continue;
            reached += 1.0f;
            const uint8_t passes = record.class_a_passes[b];
            if (passes == kTablesNoPass) continue;
            sum += passes;
            with_pass += 1.0f;
        }
        tables.class_a_byte_averages[b] = reached > 0.0f ? sum / reached : 0.0f;
        tables.class_a_shares[b] = reached > 0.0f ? with_pass / reached : 0.0f;
    }
}

void TablesClusterSpotList(AI_TEAM* team, TEAM_TENDENCY_TABLES& tables) {
    TeamTendency_ForgetClusterJob();
    Cluster_Start(team, 5, 100, TeamTendency_EnumerateSpotList, TeamTendency_InitFiveCentres, nullptr, nullptr);
    Cluster_Run();
    tables.spot_list_cluster_count = std::min(Cluster_GetCount(), 5);
    for (int32_t c = 0; c < tables.spot_list_cluster_count; ++c) Cluster_Get(c, &tables.spot_list_clusters[c]);
}

// The profile being rebuilt, for the spot-list enumerator (the engine's
// callbacks take the team only).
const TEAM_TENDENCY_PROFILE* g_tables_rebuild_profile = nullptr;

SPOT_CLUSTER TablesCentre(int32_t id, float x, float z) {
    SPOT_CLUSTER centre{};
    centre.x = static_cast<int16_t>(std::lround(x));
    centre.z = static_cast<int16_t>(std::lround(z));
    centre.id = static_cast<int16_t>(id);
    return centre;
}

}  // namespace

int32_t TeamTendency_GetBucket(float time_left) { return time_left <= 8.0f ? 0 : (time_left <= 16.0f ? 1 : 2); }

int32_t TeamTendency_GetCurrentBucket() { return TeamTendency_GetBucket(GameClock_GetPossessionTimeLeft()); }

TEAM_TENDENCY_TABLES* TeamTendency_GetTables(const AI_TEAM* team) {
    if (!team) return nullptr;
    return &g_team_tendency_tables[team == AI_GetTeam(0) ? 0 : 1];
}

TEAM_TENDENCY_PROFILE* TeamTendency_GetPlayingProfile(const AI_TEAM* team) {
    TEAM_TENDENCY_PROFILE* profile = Team_GetTendencyProfile(team);
    return profile && profile->mode == TENDENCY_MODE_PLAYING ? profile : nullptr;
}

float TeamTendency_Draw() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

float TeamTendency_GetOffenseDirection() {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    return static_cast<float>(AiTeam_GetAttackDirection(flow ? flow->offense : nullptr));
}

bool TeamTendency_IsTeamAiStopped(const AI_TEAM* team) { return team && TeamAi_GetTeamPhase(team) == 1; }

AI_PLAYER* TeamTendency_AsPlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? qbl->AsPlayer() : nullptr;
}

void TeamTendency_RebuildTables(AI_TEAM* team) {
    const TEAM_TENDENCY_PROFILE* profile = Team_GetTendencyProfile(team);
    TEAM_TENDENCY_TABLES* tables = TeamTendency_GetTables(team);
    if (!profile || !tables) return;
    TeamTendency_BuildTables(profile, team, tables);
}

void TeamTendency_BuildTables(const TEAM_TENDENCY_PROFILE* profile, AI_TEAM* team, TEAM_TENDENCY_TABLES* tables) {
    if (!tables) return;
    std::memset(static_cast<void*>(tables), 0, sizeof(*tables));
    if (!profile) return;
    TablesProfileRatios(*profile, *tables);
    TeamTendency_CountPlayKinds(*profile, *tables);
    TeamTendency_CountActionKinds(*profile, *tables);
    TeamTendency_AverageShotBytes(*profile, *tables);
    TeamTendency_AverageShotFields(*profile, 0, tables->class_c[0]);
    TeamTendency_AverageShotFields(*profile, 1, tables->class_c[1]);
    g_tables_rebuild_profile = profile;
    TablesClusterSpotList(team, *tables);
    g_tables_rebuild_profile = nullptr;
    TeamTendency_AverageBucketBytes(*profile, *tables);
}

float TeamTendency_GetRateA(const AI_TEAM* team) {
    const TEAM_TENDENCY_TABLES* tables = TeamTendency_GetTables(team);
    return tables ? tables->class_c[0].possession_rates[TeamTendency_GetCurrentBucket()] : 0.0f;
}

float TeamTendency_GetRateB(const AI_TEAM* team) {
    const TEAM_TENDENCY_TABLES* tables = TeamTendency_GetTables(team);
    return tables ? tables->class_b_rates[TeamTendency_GetCurrentBucket()] : 0.0f;
}

float TeamTendency_WalkShares(const TENDENCY_SHARE* entries, int32_t count, float r, int32_t* out_kind) {
    for (int32_t i = 0; i < count; ++i) {
        const float share = entries[i].share;
        if (!(share > 0.0f)) continue;
        if (r < share) {
            if (out_kind) *out_kind = entries[i].kind;
            return share;
        }
        r -= share;
    }
    return 0.0f;
}

float TeamTendency_PickPlayKind(const AI_TEAM* team, int32_t* out_kind) {
    const TEAM_TENDENCY_TABLES* tables = TeamTendency_GetTables(team);
    if (!tables) return 0.0f;
    return TeamTendency_WalkShares(tables->play_kinds[TeamTendency_GetCurrentBucket()], TENDENCY_KINDS, TeamTendency_Draw(),
                                   out_kind);
}

int32_t TeamTendency_NearestShotCluster(const AI_TEAM* team, TENDENCY_POINT point, float* out_distance) {
    const TEAM_TENDENCY_TABLES* tables = TeamTendency_GetTables(team);
    const int32_t n = tables ? std::min(static_cast<int32_t>((tables->shot_cluster_state >> 4) & 0xFu), CLUSTER_MAX_CLUSTERS) : 0;
    int32_t best = 0;
    float best_distance = std::numeric_limits<float>::infinity();
    for (int32_t c = 0; c < n; ++c) {
        const float d = Cluster_DistanceToPoint(&tables->shot_clusters[c], point);
        if (d < best_distance) {
            best_distance = d;
            best = c;
        }
    }
    if (out_distance) *out_distance = best_distance;
    return best;
}

int32_t TeamTendency_EnumerateSpotList(AI_TEAM* team, TENDENCY_POINT* out, int32_t max) {
    const TEAM_TENDENCY_PROFILE* profile = g_tables_rebuild_profile ? g_tables_rebuild_profile : Team_GetTendencyProfile(team);
    if (!profile || !out) return 0;
    int32_t count = 0;
    const int32_t limit = std::min(max, TENDENCY_SPOT_ENTRIES);
    for (int32_t i = 0; i < limit; ++i) {
        const TENDENCY_SPOT_ENTRY& entry = profile->frontcourt_inbounds.entries[i];
        if ((entry.flags & 7u) == 0 || (entry.first.x == 0 && entry.first.z == 0)) continue;
        out[count++] = entry.first;
    }
    return count;
}

void TeamTendency_InitFiveCentres(AI_TEAM* /*team*/, SPOT_CLUSTER* out, int32_t k) {
    const float corner_z = TablesHalfLength() - 304.8f;
    const SPOT_CLUSTER centres[5] = {TablesCentre(0, 0.0f, 457.0f), TablesCentre(1, 488.0f, 640.0f),
                                     TablesCentre(2, -488.0f, 640.0f), TablesCentre(3, 671.0f, corner_z),
                                     TablesCentre(4, -671.0f, corner_z)};
    for (int32_t c = 0; c < std::min(k, 5); ++c) out[c] = centres[c];
}

void TeamTendency_InitSixCentres(AI_TEAM* /*team*/, SPOT_CLUSTER* out, int32_t k) {
    const float length = TablesHalfLength();
    const SPOT_CLUSTER centres[6] = {TablesCentre(0, 0.0f, 457.2f),           TablesCentre(1, 670.56f, length - 457.2f),
                                     TablesCentre(2, -670.56f, length - 457.2f), TablesCentre(3, 0.0f, TablesFreeThrowZ()),
                                     TablesCentre(4, 243.84f, length - 304.8f), TablesCentre(5, -243.84f, length - 304.8f)};
    for (int32_t c = 0; c < std::min(k, 6); ++c) out[c] = centres[c];
}

ZONE_STATS TeamTendency_MakeZoneStats(const ZONE_SAMPLES& samples) {
    ZONE_STATS stats{};
    if (samples.count <= 0) return stats;
    const double n = samples.count;
    const double m = std::max(samples.count, 2);
    for (int32_t j = 0; j < 7; ++j) {
        const double mean = samples.sums[j] / n;
        // Rounding can leave the sum of squares a hair below S²/m: clamp
        // before the root so the deviation is 0, not NaN.
        const double variance = std::max((samples.squares[j] - samples.sums[j] * samples.sums[j] / m) / (m - 1.0), 0.0);
        const auto to_short = [](double v) { return static_cast<int16_t>(std::clamp(std::trunc(v * 100.0), -32768.0, 32767.0)); };
        stats.means[j] = to_short(mean);
        stats.deviations[j] = to_short(std::sqrt(variance));
    }
    return stats;
}
