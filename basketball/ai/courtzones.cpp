#include "basketball/ai/courtzones.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/ai_timestamp.h"
#include "basketball/ai/sideline_actors.h"
#include "basketball/arena/arena_hooks.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kEllipseMargin = 91.44f;
constexpr float kSqrt2 = 1.41421356f;

AI_COURT_ZONE g_Zones[AI_COURT_ZONE_COUNT] = {};
AI_COURT_REGION g_HalfCourtRegions[8] = {};
AI_COURT_REGION g_FullCourtRegions[6] = {};

struct RANGE {
    float x0, x1, z0, z1;
};

void FillShape(float x0, float x1, float z0, float z1, float* out) {
    out[0] = (x0 + x1) * 0.5f;
    out[1] = (z0 + z1) * 0.5f;
    out[2] = (x1 - x0) * 0.5f;
    out[3] = (z1 - z0) * 0.5f;
    // The ellipse of the rectangle's proportions through its corners.
    const float ratio = out[2] / out[3];
    const float b = std::sqrt(out[2] * out[2] / (ratio * ratio) + out[3] * out[3]);
    out[4] = b * ratio + kEllipseMargin;
    out[5] = b + kEllipseMargin;
}

void FillZone(AI_COURT_ZONE* zone, const RANGE& r) { FillShape(r.x0, r.x1, r.z0, r.z1, &zone->centreX); }

void FillRegion(AI_COURT_REGION* region, const RANGE& r, int32_t slot) {
    FillShape(r.x0, r.x1, r.z0, r.z1, &region->centreX);
    region->slot = slot;
}

// ---------------------------------------------------------------------------
// Spot tables: a mirror header, then one row per player count.

struct SPOT_TABLE {
    int32_t header[5];
    AI_COURT_SPOT_ENTRY rows[5][5];
};

constexpr SPOT_TABLE kSpotsDefault = {{1, 0, 3, 2, 4},
     {{{0, 256}, {10, 1}, {51, 0}, {12, 128}, {5, 128}},
      {{0, 256}, {11, 128}, {51, 0}, {12, 1}, {5, 136}},
      {{47, 256}, {3, 1}, {51, 128}, {19, 128}, {5, 128}},
      {{44, 256}, {13, 256}, {45, 128}, {14, 128}, {0, 1}},
      {{44, 256}, {13, 256}, {45, 128}, {14, 16}, {1, 17}}}};
constexpr SPOT_TABLE kSpots3 = {{1, 0, 3, 2, 4},
     {{{0, 128}, {10, 1}, {1, 128}, {12, 132}, {15, 0}},
      {{0, 0}, {11, 0}, {1, 128}, {12, 1}, {14, 136}},
      {{47, 0}, {17, 1}, {49, 0}, {18, 0}, {2, 0}},
      {{44, 0}, {13, 0}, {45, 0}, {14, 0}, {0, 1}},
      {{44, 0}, {13, 0}, {45, 0}, {14, 17}, {1, 16}}}};
constexpr SPOT_TABLE kSpots4 = {{0, 2, 1, 4, 3},
     {{{3, 256}, {10, 1}, {42, 256}, {14, 0}, {45, 896}},
      {{44, 512}, {11, 256}, {45, 256}, {12, 1}, {14, 136}},
      {{3, 1}, {11, 256}, {41, 256}, {14, 128}, {45, 896}},
      {{0, 128}, {11, 256}, {42, 256}, {14, 1}, {45, 896}},
      {{0, 128}, {11, 256}, {42, 256}, {14, 1}, {45, 896}}}};
constexpr SPOT_TABLE kSpots5 = {{0, 2, 1, 4, 3},
     {{{13, 0}, {10, 1}, {44, 0}, {14, 0}, {45, 0}},
      {{0, 0}, {11, 0}, {1, 0}, {12, 1}, {14, 8}},
      {{3, 1}, {13, 0}, {44, 8}, {14, 0}, {45, 0}},
      {{0, 1}, {13, 0}, {44, 0}, {14, 0}, {45, 0}},
      {{0, 0}, {15, 16}, {46, 0}, {14, 17}, {1, 0}}}};
constexpr SPOT_TABLE kSpots6 = {{0, 2, 1, 3, 4},
     {{{3, 0}, {10, 1}, {49, 0}, {13, 4}, {14, 4}},
      {{0, 0}, {11, 4}, {1, 4}, {14, 4}, {12, 1}},
      {{3, 1}, {11, 0}, {42, 0}, {0, 4}, {1, 4}},
      {{13, 0}, {11, 0}, {46, 0}, {0, 1}, {1, 4}},
      {{0, 0}, {14, 0}, {45, 0}, {15, 16}, {1, 17}}}};
constexpr SPOT_TABLE kSpots7 = {{0, 1, 3, 2, 4},
     {{{10, 1}, {13, 12}, {1, 0}, {12, 4}, {14, 0}},
      {{11, 0}, {0, 0}, {1, 0}, {12, 1}, {14, 8}},
      {{3, 1}, {0, 12}, {49, 0}, {18, 0}, {5, 0}},
      {{13, 1}, {44, 0}, {45, 0}, {14, 0}, {0, 0}},
      {{13, 0}, {44, 0}, {45, 0}, {14, 16}, {1, 17}}}};
constexpr SPOT_TABLE kSpots8 = {{0, 1, 2, 4, 3},
     {{{72, 0}, {72, 0}, {13, 3}, {14, 0}, {49, 0}},
      {{72, 0}, {72, 0}, {13, 0}, {12, 3}, {1, 0}},
      {{72, 0}, {72, 0}, {0, 3}, {14, 0}, {45, 0}},
      {{72, 0}, {72, 0}, {0, 1}, {14, 0}, {45, 0}},
      {{72, 0}, {72, 0}, {0, 16}, {14, 17}, {45, 0}}}};
constexpr SPOT_TABLE kSpots17 = {{1, 0, 3, 2, 4},
     {{{39, 0}, {35, 33}, {37, 0}, {35, 32}, {25, 0}},
      {{40, 0}, {36, 33}, {38, 0}, {36, 32}, {26, 0}},
      {{6, 0}, {21, 1}, {8, 0}, {23, 0}, {25, 0}},
      {{7, 0}, {22, 1}, {9, 0}, {24, 0}, {26, 0}},
      {{73, 0}, {73, 0}, {73, 0}, {73, 0}, {73, 0}}}};
constexpr SPOT_TABLE kSpots18 = {{2, 1, 0, 3, 4},
     {{{35, 32}, {37, 0}, {39, 0}, {35, 33}, {25, 0}},
      {{36, 32}, {38, 0}, {40, 0}, {36, 33}, {26, 0}},
      {{31, 32}, {33, 0}, {60, 0}, {27, 33}, {25, 0}},
      {{32, 32}, {34, 0}, {61, 0}, {28, 33}, {26, 0}},
      {{73, 0}, {73, 0}, {73, 0}, {73, 0}, {73, 0}}}};
constexpr SPOT_TABLE kSpots19 = {{2, 1, 0, 3, 4},
     {{{35, 32}, {37, 0}, {39, 0}, {35, 97}, {25, 0}},
      {{36, 32}, {38, 0}, {40, 0}, {36, 33}, {26, 0}},
      {{31, 32}, {33, 0}, {60, 0}, {27, 97}, {25, 0}},
      {{32, 32}, {34, 0}, {61, 0}, {28, 33}, {26, 0}},
      {{73, 0}, {73, 0}, {73, 0}, {73, 0}, {73, 0}}}};

const SPOT_TABLE& SpotTableOfKind(int32_t kind) {
    switch (kind) {
        case 3: return kSpots3;
        case 4: return kSpots4;
        case 5: return kSpots5;
        case 6: case 10: return kSpots6;
        case 7: return kSpots7;
        case 8: return kSpots8;
        case 17: return kSpots17;
        case 18: return kSpots18;
        case 19: return kSpots19;
        default: return kSpotsDefault;
    }
}

int32_t MirrorSpotId(int32_t id) {
    if (id >= 10 && id <= 40) return id + 31;
    if (id >= 41 && id <= 71) return id - 31;
    return id;
}

// ---------------------------------------------------------------------------
// Home spots when the arena gives none.

struct HOME_SPOT {
    float x, z;
    int32_t direction;
};
constexpr HOME_SPOT kCoachSpots[2] = {{853.44f, -762.0f, -16384}, {853.44f, 762.0f, -16384}};
constexpr HOME_SPOT kAssistantSpots[2] = {{899.16f, -1524.0f, -16384}, {899.16f, 1524.0f, -16384}};
constexpr HOME_SPOT kCheerleaderSpots[10] = {
    {341.38f, 1699.87f, 0},       {491.95f, 1624.89f, 0},       {640.08f, 1699.87f, 0},
    {-341.38f, -1699.87f, 32768}, {-491.95f, -1624.89f, 32768}, {-640.08f, -1699.87f, 32768},
    {341.38f, 1699.87f, 0},       {491.95f, 1624.89f, 0},       {-341.38f, -1699.87f, 32768},
    {-491.95f, -1624.89f, 32768},
};
constexpr HOME_SPOT kMascotSpots[1] = {{463.30f, -1584.96f, 0}};

const HOME_SPOT* FallbackSpot(int32_t kind, int32_t index) {
    auto pick = [index](const HOME_SPOT* spots, int32_t count) { return index >= 0 && index < count ? &spots[index] : nullptr; };
    switch (kind) {
        case AI_KIND_COACH: return pick(kCoachSpots, 2);
        case AI_KIND_ASSISTANT_COACH: return pick(kAssistantSpots, 2);
        case AI_KIND_CHEERLEADER: return pick(kCheerleaderSpots, 10);
        case AI_KIND_MASCOT: return pick(kMascotSpots, 1);
        default: return nullptr;
    }
}

float DrawBetween(float minimum, float maximum) {
    return minimum + (maximum - minimum) * KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
}

}  // namespace

// ---------------------------------------------------------------------------

void AI_InitCourtZones() {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float L = court->HalfLength;
    const float W = court->HalfWidth;
    const float F = L - 579.12f;
    const float lane = 243.84f;
    const RANGE ranges[AI_COURT_ZONE_COUNT] = {
        {-lane, lane, 0.5f * L + 0.5f * F - 411.48f, L - 381.0f},
        {-lane, lane, L - 381.0f, L},
        {-lane, lane, 0.75f * L + 0.25f * F - 396.24f, L - 190.5f},
        {-lane, lane, 0.5f * F + 60.96f, F},
        {-lane, lane, L - 762.0f, F},
        {-lane, lane, F + 60.96f, L},
        {-762.0f, 762.0f, -955.04f, -477.52f},
        {-762.0f, 762.0f, 477.52f, 955.04f},
        {-762.0f, 762.0f, -477.52f, 0.0f},
        {-762.0f, 762.0f, 955.04f, 1432.56f},
        {-W, -lane, L - 822.96f, L - 381.0f},
        {-0.75f * W, -lane, L - 822.96f, L - 381.0f},
        {-W, -365.76f, L - 381.0f, L},
        {-lane, 0.0f, L - 822.96f, L - 381.0f},
        {-365.76f, 0.0f, L - 381.0f, L},
        {-lane, 0.0f, 0.75f * L + 0.25f * F - 396.24f, L - 190.5f},
        {-0.75f * W, -lane, 0.5f * F + 60.96f, F},
        {-W, 0.0f, 0.5f * F + 60.96f, F},
        {-0.75f * W, 0.0f, F + 60.96f, L},
        {-0.75f * W, -lane, F + 60.96f, L},
        {-0.75f * W, -lane, L - 304.8f, L},
        {-518.16f, 0.0f, -1432.56f, -477.52f},
        {-518.16f, 0.0f, 0.0f, 955.04f},
        {-762.0f, -304.8f, -955.04f, 0.0f},
        {-518.16f, 0.0f, 0.0f, 955.04f},
        {-762.0f, 304.8f, 304.8f, 1432.56f},
        {-762.0f, 304.8f, F, 1432.56f},
        {-518.16f, 0.0f, -1032.0f, -555.0f},
        {-518.16f, 0.0f, -182.88f, 294.12f},
        {-762.0f, 304.8f, -705.0f, -227.0f},
        {-762.0f, 304.8f, 294.12f, 772.12f},
        {-762.0f, 0.0f, -705.0f, -227.0f},
        {-762.0f, 0.0f, 294.12f, 772.12f},
        {-762.0f, 304.8f, -277.0f, 200.0f},
        {-762.0f, 304.8f, 772.12f, 1249.12f},
        {-762.0f, -518.16f, -1432.56f, -955.04f},
        {-762.0f, -518.16f, -182.88f, 294.64f},
        {-762.0f, -304.8f, -1127.76f, 0.0f},
        {-762.0f, -304.8f, 548.64f, 1676.4f},
        {-304.8f, 762.0f, -1127.76f, -457.2f},
        {-304.8f, 762.0f, 548.64f, 1219.2f},
    };
    for (int32_t id = 0; id < AI_COURT_ZONE_COUNT; ++id) FillZone(&g_Zones[id], ranges[id]);
}

const AI_COURT_ZONE* AI_GetCourtZone(int32_t id) {
    return id >= 0 && id < AI_COURT_ZONE_COUNT ? &g_Zones[id] : nullptr;
}

void AI_GetSharedCourtSpot(AI_COURT_ZONE* out, int32_t id) {
    if (!out || id < 0 || id >= AI_SHARED_SPOT_COUNT) return;
    if (id < AI_COURT_ZONE_COUNT) {
        *out = g_Zones[id];
        return;
    }
    *out = g_Zones[id - 31];
    out->centreX = -out->centreX;
}

void AI_MirrorSpotRecord(AI_COURT_ZONE* destination, const AI_COURT_ZONE* source) {
    *destination = *source;
    destination->centreX = -source->centreX;
    destination->centreZ = -source->centreZ;
}

void AI_GetCourtSpotOfKind(AI_COURT_SPOT_ENTRY* out, int32_t kind, int32_t count, int32_t index, bool mirror) {
    if (!out || count < 0 || count > 7 || index < 0 || index > 4) return;
    const SPOT_TABLE& table = SpotTableOfKind(kind);
    const int32_t row = count < 5 ? count : count - 3;
    const bool mirrored = count < 5 ? mirror : !mirror;
    if (!mirrored) {
        *out = table.rows[row][index];
        return;
    }
    *out = table.rows[row][table.header[index]];
    out->spot = MirrorSpotId(out->spot);
}

// ---------------------------------------------------------------------------
// Regions.

void AI_InitCourtTuning() {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float W = court->HalfWidth, L = court->HalfLength;
    const float post = 365.76f;
    FillRegion(&g_HalfCourtRegions[0], {post, W, 0.0f, 1051.56f}, 0);
    FillRegion(&g_HalfCourtRegions[1], {post, W, 1051.56f, L}, 1);
    FillRegion(&g_HalfCourtRegions[2], {0.0f, post, 0.0f, 822.96f}, 2);
    FillRegion(&g_HalfCourtRegions[3], {0.0f, post, 822.96f, 1051.56f}, 3);
    FillRegion(&g_HalfCourtRegions[4], {0.0f, post, 1051.56f, L}, 4);
    FillRegion(&g_HalfCourtRegions[5], {-post, 0.0f, 0.0f, 822.96f}, 5);
    FillRegion(&g_HalfCourtRegions[6], {-post, 0.0f, 822.96f, 1051.56f}, 6);
    FillRegion(&g_HalfCourtRegions[7], {-post, 0.0f, 1051.56f, L}, 7);
    const float side = W - post;
    FillRegion(&g_FullCourtRegions[0], {side, W, -L, -91.44f}, 0);
    FillRegion(&g_FullCourtRegions[1], {side, W, -762.0f, L}, 1);
    FillRegion(&g_FullCourtRegions[2], {0.0f, side, -L, -91.44f}, 2);
    FillRegion(&g_FullCourtRegions[3], {0.0f, side, -762.0f, L}, 3);
    FillRegion(&g_FullCourtRegions[4], {-side, 0.0f, -L, -91.44f}, 5);
    FillRegion(&g_FullCourtRegions[5], {-side, 0.0f, -762.0f, L}, 6);
}

const AI_COURT_REGION* AI_GetCourtRegion(bool full_court, int32_t index) {
    if (index < 0) return nullptr;
    if (full_court) return index < 6 ? &g_FullCourtRegions[index] : nullptr;
    return index < 8 ? &g_HalfCourtRegions[index] : nullptr;
}

void AI_ClassifyCourtRegion(AI_REGION_STATE* state, const KZVECTOR4& position, float direction, bool full_court) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    state->negativeDirection = direction < 0.0f ? 1 : 0;
    float x = direction * position.x;
    float z = direction * position.z;
    // The side flag holds across the middle so that it does not flicker.
    state->lateralSide = state->lateralSide ? (x > -68.58f ? 1 : 0) : (x > 68.58f ? 1 : 0);
    x = std::clamp(std::fabs(x), 0.0f, court->HalfWidth);
    z = std::clamp(z, full_court ? -court->HalfLength : 0.0f, court->HalfLength);
    for (float& weight : state->slotWeights) weight = 0.0f;
    float sum = 0.0f;
    const int32_t count = full_court ? 6 : 8;
    for (int32_t i = 0; i < count; ++i) {
        const AI_COURT_REGION& region = full_court ? g_FullCourtRegions[i] : g_HalfCourtRegions[i];
        const float dz = (region.centreZ - z) / region.ellipseZ;
        const float dx = (region.centreX - x) / region.ellipseX;
        const float d = std::sqrt(dz * dz + dx * dx);
        const float weight = d <= 1.0f ? 1.0f - d : 0.0f;
        state->slotWeights[region.slot] += weight;
        sum += weight;
    }
    if (sum > 0.01f)
        for (float& weight : state->slotWeights) weight /= sum;
    const float* w = state->slotWeights;
    const float merged[5] = {w[0] > 0.0f ? w[0] : 0.0f, w[1], w[2] + w[5], w[3] + w[6], w[4] + w[7]};
    int32_t best = 2;
    float best_weight = 0.0f;
    for (int32_t category = 0; category < 5; ++category) {
        if (merged[category] > best_weight) {
            best_weight = merged[category];
            best = category;
        }
    }
    const int32_t current = std::clamp(state->category, 0, 7);
    const float hold = state->slotWeights[current] + 0.1f;
    if (best_weight > hold && best != state->category) {
        const AI_CLOCK* clock = AI_GetGameClock();
        const float now = clock ? static_cast<float>(clock->time) : 0.0f;
        // A category holds for 0.6 s of game clock before it may change again.
        if (now > state->changeTime + 0.6f) {
            state->category = best;
            state->changeTime = now;
        }
    }
}

void AI_ClipToRect(KZVECTOR4* out, const float rect[4], const KZVECTOR4& from, const KZVECTOR4& to) {
    *out = to;
    const float x_low = rect[0] - rect[2], x_high = rect[0] + rect[2];
    if (out->x < x_low || out->x > x_high) {
        const float bound = out->x < x_low ? x_low : x_high;
        if (to.x != from.x) out->z = from.z + (bound - from.x) / (to.x - from.x) * (to.z - from.z);
        out->x = bound;
    }
    const float z_low = rect[1] - rect[3], z_high = rect[1] + rect[3];
    if (out->z < z_low || out->z > z_high) {
        const float bound = out->z < z_low ? z_low : z_high;
        if (to.z != from.z) out->x = from.x + (bound - from.z) / (to.z - from.z) * (to.x - from.x);
        out->z = bound;
    }
}

// ---------------------------------------------------------------------------
// Home spots.

bool AI_IsValidBenchSpot(const KZVECTOR4& spot, bool home_side) {
    if (std::fabs(spot.x) <= CourtGeometry_Get()->HalfWidth || spot.w != 1.0f) return false;
    return home_side ? spot.z <= 0.0f : spot.z >= 0.0f;
}

int32_t AI_GetHomeSpotOfKind(int32_t kind, int32_t index, bool home_side, KZVECTOR4* position, int32_t* direction) {
    KZVECTOR4 spot{0, 0, 0, 1};
    int32_t heading = 0;
    const bool bench_staff = kind == AI_KIND_COACH || kind == AI_KIND_ASSISTANT_COACH;
    if (kind >= AI_KIND_COACH && kind <= AI_KIND_MASCOT) {
        if (SceneLayout_GetActorSpot(kind, index, &spot, &heading) && (!bench_staff || AI_IsValidBenchSpot(spot, home_side))) {
            *position = spot;
            *direction = heading;
            return 1;
        }
        const HOME_SPOT* fallback = FallbackSpot(kind, index);
        if (!fallback) return 0;
        *position = {fallback->x, 0.0f, fallback->z, 1.0f};
        *direction = fallback->direction;
        return 2;
    }
    if (kind == AI_KIND_CAMERAMAN || kind == AI_KIND_MOPBOY) {
        if (!SceneLayout_GetActorSpot(kind, index, &spot, &heading)) return 0;
        *position = spot;
        *direction = heading;
        return 1;
    }
    return 0;
}

int32_t AI_GetActorHomeSpot(AI_QBL_ACTOR* actor, KZVECTOR4* position, int32_t* direction) {
    if (!actor || !position || !direction) return 0;
    const bool home_side = !(actor->team && actor->team == AI_GetTeam(1));
    return AI_GetHomeSpotOfKind(actor->kind, AI_GetSidelineIndex(actor), home_side, position, direction);
}

// ---------------------------------------------------------------------------

void AI_InitRandomInterval(AI_RANDOM_INTERVAL* record, float time, float period, float minimum, float maximum) {
    record->minimum = minimum;
    record->maximum = maximum;
    record->period = period;
    record->value = DrawBetween(minimum, maximum);
    record->nextDraw = time + period;
}

float AI_UpdateRandomInterval(AI_RANDOM_INTERVAL* record, float time) {
    if (time >= record->nextDraw) {
        record->value = DrawBetween(record->minimum, record->maximum);
        record->nextDraw = time + record->period;
    }
    return record->value;
}
