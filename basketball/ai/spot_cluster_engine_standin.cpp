// Stand-in for the animation library's clustering engine until it is
// built: plain k-means over at most 625 points with the caller's initial
// centres, converged when no point changes cluster.
#include "basketball/ai/spot_cluster_engine.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/court_queries.h"
#include "basketball/gameflow/gameflow_state.h"

namespace {

struct CLUSTER_JOB {
    AI_TEAM* team = nullptr;
    int32_t k = 0;
    int32_t iteration_limit = 0;
    CLUSTER_FINISH finish = nullptr;
    TENDENCY_POINT points[CLUSTER_MAX_POINTS] = {};
    int32_t assignment[CLUSTER_MAX_POINTS] = {};
    int32_t point_count = 0;
    SPOT_CLUSTER clusters[CLUSTER_MAX_CLUSTERS] = {};
    int32_t cluster_count = 0;
};
CLUSTER_JOB g_cluster_job;
bool g_cluster_never_converge = false;

float ClusterDistance(float ax, float az, float bx, float bz) { return std::hypot(ax - bx, az - bz); }

int32_t ClusterNearestCentre(const SPOT_CLUSTER* clusters, int32_t count, TENDENCY_POINT p) {
    int32_t best = -1;
    float best_distance = std::numeric_limits<float>::infinity();
    for (int32_t c = 0; c < count; ++c) {
        const float d = ClusterDistance(p.x, p.z, clusters[c].x, clusters[c].z);
        if (d < best_distance) {
            best_distance = d;
            best = c;
        }
    }
    return best;
}

// One assignment and update pass; true when no point moved.
bool ClusterIterate(CLUSTER_JOB& job) {
    bool moved = false;
    for (int32_t i = 0; i < job.point_count; ++i) {
        const int32_t c = ClusterNearestCentre(job.clusters, job.k, job.points[i]);
        if (c != job.assignment[i]) moved = true;
        job.assignment[i] = c;
    }
    for (int32_t c = 0; c < job.k; ++c) {
        double sx = 0.0, sz = 0.0;
        int32_t n = 0;
        for (int32_t i = 0; i < job.point_count; ++i)
            if (job.assignment[i] == c) {
                sx += job.points[i].x;
                sz += job.points[i].z;
                ++n;
            }
        if (n == 0) continue;
        job.clusters[c].x = static_cast<int16_t>(std::lround(sx / n));
        job.clusters[c].z = static_cast<int16_t>(std::lround(sz / n));
    }
    return !moved;
}

// Members, boxes and shares; empty clusters are dropped, the rest sorted by
// member count (most first) and numbered again.
void ClusterSettle(CLUSTER_JOB& job) {
    for (int32_t c = 0; c < job.k; ++c) {
        SPOT_CLUSTER& cluster = job.clusters[c];
        cluster.members = 0;
        cluster.min_x = cluster.min_z = std::numeric_limits<int16_t>::max();
        cluster.max_x = cluster.max_z = std::numeric_limits<int16_t>::min();
        for (int32_t i = 0; i < job.point_count; ++i) {
            if (job.assignment[i] != c) continue;
            ++cluster.members;
            cluster.min_x = std::min(cluster.min_x, job.points[i].x);
            cluster.max_x = std::max(cluster.max_x, job.points[i].x);
            cluster.min_z = std::min(cluster.min_z, job.points[i].z);
            cluster.max_z = std::max(cluster.max_z, job.points[i].z);
        }
    }
    SPOT_CLUSTER* end = std::remove_if(job.clusters, job.clusters + job.k, [](const SPOT_CLUSTER& c) { return c.members == 0; });
    job.cluster_count = static_cast<int32_t>(end - job.clusters);
    std::stable_sort(job.clusters, end, [](const SPOT_CLUSTER& a, const SPOT_CLUSTER& b) { return a.members > b.members; });
    for (int32_t c = 0; c < job.cluster_count; ++c) {
        job.clusters[c].id = static_cast<int16_t>(c);
        job.clusters[c].share = static_cast<float>(job.clusters[c].members) / static_cast<float>(std::max(job.point_count, 1));
    }
    for (int32_t i = 0; i < job.point_count; ++i) job.assignment[i] = ClusterNearestCentre(job.clusters, job.cluster_count, job.points[i]);
    if (job.finish) job.finish(job.team, job.clusters, job.cluster_count);
}

}  // namespace

void Cluster_Start(AI_TEAM* team, int32_t k, int32_t iteration_limit, CLUSTER_ENUMERATOR enumerate,
                   CLUSTER_CENTRE_WRITER centres, CLUSTER_FINISH finish, void* /*argument*/) {
    g_cluster_job.team = team;
    g_cluster_job.k = std::clamp(k, 0, CLUSTER_MAX_CLUSTERS);
    g_cluster_job.iteration_limit = std::max(iteration_limit, 1);
    g_cluster_job.finish = finish;
    g_cluster_job.cluster_count = 0;
    g_cluster_job.point_count = enumerate ? std::clamp(enumerate(team, g_cluster_job.points, CLUSTER_MAX_POINTS), 0, CLUSTER_MAX_POINTS) : 0;
    std::fill(std::begin(g_cluster_job.assignment), std::end(g_cluster_job.assignment), -1);
    for (SPOT_CLUSTER& cluster : g_cluster_job.clusters) cluster = SPOT_CLUSTER{};
    if (centres) centres(team, g_cluster_job.clusters, g_cluster_job.k);
}

bool Cluster_Run() {
    for (int32_t i = 0; i < g_cluster_job.iteration_limit; ++i) {
        if (ClusterIterate(g_cluster_job) && !g_cluster_never_converge) {
            ClusterSettle(g_cluster_job);
            return true;
        }
    }
    return false;
}

void Cluster_FinishNow() { ClusterSettle(g_cluster_job); }

int32_t Cluster_GetCount() { return g_cluster_job.cluster_count; }

bool Cluster_Get(int32_t index, SPOT_CLUSTER* out) {
    if (!out || index < 0 || index >= g_cluster_job.cluster_count) return false;
    *out = g_cluster_job.clusters[index];
    return true;
}

int32_t Cluster_AssignPoint(TENDENCY_POINT point) {
    const int32_t c = ClusterNearestCentre(g_cluster_job.clusters, g_cluster_job.cluster_count, point);
    return c < 0 ? -1 : g_cluster_job.clusters[c].id;
}

bool Cluster_ContainsPoint(const SPOT_CLUSTER* cluster, TENDENCY_POINT point) {
    return cluster && Cluster_AssignPoint(point) == cluster->id;
}

float Cluster_DistanceToPoint(const SPOT_CLUSTER* cluster, TENDENCY_POINT point) {
    return cluster ? ClusterDistance(point.x, point.z, cluster->x, cluster->z) : std::numeric_limits<float>::infinity();
}

float Cluster_DistanceToActor(const SPOT_CLUSTER* cluster, const AI_ACTOR* actor) {
    if (!actor) return std::numeric_limits<float>::infinity();
    return Cluster_DistanceToPoint(cluster, TendencyRec_ToAttackFrame(actor->position.x, actor->position.z));
}

bool Cluster_IsActorNear(const SPOT_CLUSTER* cluster, const AI_ACTOR* actor, float radius) {
    if (!cluster || !actor) return false;
    const TENDENCY_POINT p = TendencyRec_ToAttackFrame(actor->position.x, actor->position.z);
    if (Cluster_DistanceToPoint(cluster, p) <= radius * 30.48f) return true;
    return cluster->members > 0 && p.x >= cluster->min_x && p.x <= cluster->max_x && p.z >= cluster->min_z &&
           p.z <= cluster->max_z;
}

void Cluster_ToWorldPoint(const SPOT_CLUSTER* cluster, KZVECTOR4* out) {
    if (!out) return;
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    const float direction = static_cast<float>(AiTeam_GetAttackDirection(flow ? flow->offense : nullptr));
    *out = KZVECTOR4{cluster ? cluster->x * direction : 0.0f, 0.0f, cluster ? cluster->z * direction : 0.0f, 1.0f};
}

void Cluster_SetNeverConvergeForTests(bool never) { g_cluster_never_converge = never; }
