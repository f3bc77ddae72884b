// The k-means engine that groups recorded floor spots into a few clusters.
// One job runs at a time: it is started with a point enumerator, a writer
// of the initial centres and a finish callback, then run in slices of at
// most its iteration limit so that a big job spreads over frames.
#pragma once

#include <cstdint>

#include "basketball/ai/team_tendency_profile.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_TEAM;

constexpr int32_t CLUSTER_MAX_CLUSTERS = 6;
constexpr int32_t CLUSTER_MAX_POINTS = 625;

// One cluster of a finished job: its centre (attack frame, whole cm), its
// member count and share of all points, the id by which points are
// assigned, and the box its members span.
struct SPOT_CLUSTER {
    int16_t x;
    int16_t z;
    int16_t members;
    int16_t id;
    float share;
    int16_t min_x;
    int16_t max_x;
    int16_t min_z;
    int16_t max_z;
};

using CLUSTER_ENUMERATOR = int32_t (*)(AI_TEAM* team, TENDENCY_POINT* out, int32_t max);
using CLUSTER_CENTRE_WRITER = void (*)(AI_TEAM* team, SPOT_CLUSTER* out, int32_t k);
using CLUSTER_FINISH = void (*)(AI_TEAM* team, const SPOT_CLUSTER* clusters, int32_t count);

void Cluster_Start(AI_TEAM* team, int32_t k, int32_t iteration_limit, CLUSTER_ENUMERATOR enumerate,
                   CLUSTER_CENTRE_WRITER centres, CLUSTER_FINISH finish, void* argument);
// Runs the job for at most its iteration limit; true when it converged (the
// clusters are then sorted by member count, their shares set and the
// finish callback run).
bool Cluster_Run();
// Ends a job that has not converged with the clusters it has now, as a
// converged run would.
void Cluster_FinishNow();
int32_t Cluster_GetCount();
bool Cluster_Get(int32_t index, SPOT_CLUSTER* out);
// The id of the finished job's cluster whose centre is nearest the point
// (-1 without clusters).
int32_t Cluster_AssignPoint(TENDENCY_POINT point);
bool Cluster_ContainsPoint(const SPOT_CLUSTER* cluster, TENDENCY_POINT point);
float Cluster_DistanceToPoint(const SPOT_CLUSTER* cluster, TENDENCY_POINT point);
float Cluster_DistanceToActor(const SPOT_CLUSTER* cluster, const AI_ACTOR* actor);
// Within radius (a multiple of 30.48 cm) of the centre, or inside the box
// its members span; the actor is taken in the attack frame.
bool Cluster_IsActorNear(const SPOT_CLUSTER* cluster, const AI_ACTOR* actor, float radius);
// The centre as a world floor point of the team on offense.
void Cluster_ToWorldPoint(const SPOT_CLUSTER* cluster, KZVECTOR4* out);
// Tests: every run stops short of convergence.
void Cluster_SetNeverConvergeForTests(bool never);
