#include "basketball/ai/pass_lane.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/hur_pass.h"
#include "basketball/ai/pass_lane_timing.h"
#include "basketball/ai/pass_record.h"
#include "basketball/ai/pass_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/math/kzmath.h"

namespace {

constexpr float kPassLaneInfinite = std::numeric_limits<float>::infinity();
constexpr int32_t kPassLaneKindIterations = 6;
constexpr MATH_POINT kPassLaneSpeedByLength[] = {
    {0.0f, 396.24f}, {213.36f, 701.04f}, {457.2f, 1127.76f}, {1219.2f, 1524.0f}, {2999.232f, 1981.2f}};
// Catch heights by kind: direct and bounce, the two high kinds, the lob.
constexpr float kPassLaneCatchHeights[5] = {121.92f, 121.92f, 213.36f, 213.36f, 304.8f};


AI_TEAM* PassLaneOpponents(AI_ACTOR* actor) { return Hur_GetOpposingTeam(actor); }

bool PassLaneHasController(AI_ACTOR* actor) {
    (void)actor;
    // Computer players only until the user slots name their players here.
    return false;
}

float PassLaneDepth(const KZVECTOR4& point) { return point.z * static_cast<float>(AI_GetOffenseDirection()); }

// The lane's entry of one actor: both points in lane coordinates.
void PassLaneFillEntry(PASS_LANE_ANALYSIS* analysis, PASS_LANE_ENTRY* entry, AI_ACTOR* actor, bool opponent,
                       const KZVECTOR4& threat, const KZVECTOR4& closest, const KZVECTOR4& second) {
    *entry = PASS_LANE_ENTRY{};
    entry->actor = actor;
    entry->opponent = opponent ? 1 : 0;
    analysis->ToLane(threat, &entry->x, &entry->z);
    analysis->ToLane(second, &entry->x2, &entry->z2);
    entry->threat_distance = std::hypot(entry->x, entry->z - analysis->length);
    entry->second_distance = std::hypot(entry->x2, entry->z2 - analysis->length);
    entry->release_distance = Hur_FloorDistance(analysis->release_point, actor->position);
    entry->closest_lane_point = closest;
}

// Whether a side of the lane is clear: nobody within the reach beside the
// lane on that side; reports whether anybody can reach the lane at all.
bool PassLaneSideClear(const PASS_LANE_ANALYSIS* analysis, int32_t side, bool* reached) {
    const float sign = side == 1 ? 1.0f : -1.0f;
    bool clear = true;
    *reached = false;
    for (int32_t i = 0; i < analysis->entry_count; ++i) {
        const PASS_LANE_ENTRY& entry = analysis->entries[i];
        if (!entry.opponent || entry.z <= 0.0f || entry.z >= analysis->length) continue;
        if (std::fabs(entry.x) <= 91.44f && entry.can_reach) *reached = true;
        if (entry.x * sign > 0.0f && std::fabs(entry.x) <= 91.44f) clear = false;
    }
    return clear;
}

int32_t PassLaneAlternative(int32_t kind, bool not_high, int32_t* side) {
    switch (kind) {
    case 0:
    case 1:
        return kind;
    case 2:
        *side = 0;
        return 2;
    case 3:
        *side = 0;
        return not_high ? 3 : 2;
    default:
        *side = 0;
        return 3;
    }
}

}  // namespace

void PASS_LANE_ANALYSIS::ToLane(const KZVECTOR4& world, float* x, float* z) const {
    const float dx = world.x - release_point.x;
    const float dz = world.z - release_point.z;
    float cosine = 0.0f;
    // Turned by minus the lane heading.
    const float sine = KZMath_SinCosQuarterTurns(-static_cast<float>(static_cast<int16_t>(lane_heading)) / 16384.0f, &cosine);
    *x = dx * cosine + dz * sine;
    *z = dz * cosine - dx * sine;
}

KZVECTOR4 PASS_LANE_ANALYSIS::ToWorld(float x, float z) const {
    float cosine = 0.0f;
    const float sine = KZMath_SinCosQuarterTurns(static_cast<float>(static_cast<int16_t>(lane_heading)) / 16384.0f, &cosine);
    return {release_point.x + x * cosine + z * sine, 0.0f, release_point.z + z * cosine - x * sine, 1.0f};
}

KZVECTOR4 PASS_LANE_ANALYSIS::BallAt(float time) const {
    const float t = std::clamp(time, 0.0f, flight_time);
    return {ball_position.x + ball_velocity.x * t, ball_position.y + ball_velocity.y * t,
            ball_position.z + ball_velocity.z * t, 1.0f};
}

void LaneAnalysis_Init(PASS_LANE_ANALYSIS* analysis, const KZVECTOR4& release_point, const KZVECTOR4& catch_point) {
    *analysis = PASS_LANE_ANALYSIS{};
    analysis->release_point = release_point;
    analysis->catch_point = catch_point;
    analysis->length = Hur_FloorDistance(release_point, catch_point);
    analysis->lane_heading = Hur_Heading(catch_point.x - release_point.x, catch_point.z - release_point.z);
}

void LaneAnalysis_SetUpFlight(PASS_LANE_ANALYSIS* analysis, const PASS_RECORD* record) {
    (void)record;
    const int32_t kind = std::clamp(analysis->kind, 0, 4);
    float speed = PassLane_GetPassSpeedForLength(analysis->length);
    if (kind >= 2) speed *= 0.8f;
    analysis->lane_speed = speed;
    analysis->flight_time = speed > 0.0f ? analysis->length / speed : 0.0f;
    const float height = kPassLaneCatchHeights[kind];
    analysis->ball_position = {analysis->release_point.x, 121.92f, analysis->release_point.z, 1.0f};
    const float t = analysis->flight_time > 0.0f ? analysis->flight_time : 1.0f;
    analysis->ball_velocity = {(analysis->catch_point.x - analysis->release_point.x) / t, (height - 121.92f) / t,
                               (analysis->catch_point.z - analysis->release_point.z) / t, 0.0f};
}

AI_ACTOR* PassLane_FindSideDefender(PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver) {
    if (PassLaneDepth(passer->position) < 0.0f || record->lead_word) return nullptr;
    const KZVECTOR4& catch_point = record->target[0];
    const float d = Hur_FloorDistance(catch_point, AI_GetOffenseBasketPosition());
    const int32_t kind = TeamAi_GetKindWord(Hur_GetTeam(passer));
    const float minimum = kind == 3 || kind == 4 || kind == 5 || kind == 7 ? 548.64f : kind <= 7 ? 487.68f : 0.0f;
    if (d > 1066.8f || d < minimum) return nullptr;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (std::fabs(catch_point.x) > court->HalfWidth - 121.92f) return nullptr;
    const float length = Hur_FloorDistance(record->origin, catch_point);
    if (length > court->Width) return nullptr;
    const float reach = std::clamp(182.88f + (length - 304.8f) * 152.4f / 457.2f, 182.88f, 335.28f);
    AI_TEAM* opponents = PassLaneOpponents(receiver);
    if (!opponents) return nullptr;
    AI_PLAYER* nearest = nullptr;
    float best = kPassLaneInfinite;
    for (AI_PLAYER* p = opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        const float distance = Hur_FloorDistance(p->position, catch_point);
        if (distance < best) best = distance, nearest = p;
    }
    if (!nearest || Hur_FloorDistance(nearest->position, receiver->position) > reach) return nullptr;
    const uint32_t to_passer = Hur_Heading(passer->position.x - receiver->position.x, passer->position.z - receiver->position.z);
    const uint32_t to_him = Hur_Heading(nearest->position.x - receiver->position.x, nearest->position.z - receiver->position.z);
    const int32_t angle = static_cast<int16_t>(static_cast<uint16_t>(to_him - to_passer));
    if (std::abs(angle) < 5461 || std::abs(angle) > 27307) return nullptr;
    record->flagsB |= angle > 0 ? 0x200u : 0x400u;
    return nearest;
}

void PassLane_EvaluateReceiver(PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t flags) {
    AI_ACTOR* side_defender = PassLane_FindSideDefender(record, passer, receiver);
    for (PASS_CANDIDATE_ENTRY& entry : record->candidates) entry = PASS_CANDIDATE_ENTRY{};
    record->candidate_count = 0;
    PassLane_EvaluateOption(record, passer, receiver, nullptr, side_defender, flags);
    if (flags & PASS_EVAL_SKIP_PRESSING) return;
    AI_TEAM* opponents = PassLaneOpponents(passer);
    if (!opponents) return;
    for (AI_PLAYER* p = opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (p == record->excluded_player) continue;
        const float dx = p->position.x - passer->position.x;
        const float dz = p->position.z - passer->position.z;
        if (dx * dx + dz * dz > 92903.03f) continue;
        PassLane_EvaluateOption(record, passer, receiver, p, side_defender, flags | PASS_EVAL_PRESSING);
    }
}

void PassLane_EvaluateOption(PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver, AI_ACTOR* pressing,
                             AI_ACTOR* side_defender, uint32_t flags) {
    if (record->candidate_count >= PASS_RECORD_CANDIDATES) return;
    PASS_LANE_ANALYSIS analysis;
    LaneAnalysis_Init(&analysis, record->origin, record->target[0]);
    analysis.passer = passer;
    analysis.receiver = receiver;
    analysis.pressing_defender = pressing;
    analysis.side_defender = side_defender;
    analysis.flags = flags;
    analysis.situation_code = record->situation_code;
    analysis.strict_lane = (record->passFlags & PASS_A_STRICT_LANE) || (record->flagsB & PASS_B_STRICT_LANE) ? 1 : 0;
    analysis.kind = record->passFlags & 0x200000u ? 2 : record->passFlags & 0x100000u ? 1 : 0;
    const bool cutting = PassLane_IsCuttingReceiver(&analysis);
    PassLane_BuildEntries(&analysis);
    analysis.lob_target = PassLane_IsLobTarget(passer, receiver, record) ? 1 : 0;
    const bool obstructed = Hur_TestBasketObstruction(&analysis, record);
    bool allow_side = obstructed;
    const bool high_start = (record->passFlags & 0x200000u) != 0;
    for (int32_t i = 0; i < kPassLaneKindIterations; ++i) {
        const int32_t before = analysis.kind;
        LaneAnalysis_SetUpFlight(&analysis, record);
        Hur_TimeLaneDefenders(&analysis);
        PassLane_ChooseSide(&analysis, record->situation_code, record->lead_word, allow_side);
        PassLane_ChooseKind(&analysis, record->situation_code, record->lead_word, (record->passFlags & 0x10u) != 0,
                            cutting, high_start, true);
        if (analysis.kind == before) break;
    }
    PASS_CANDIDATE_ENTRY& entry = record->candidates[record->candidate_count++];
    entry = PASS_CANDIDATE_ENTRY{};
    entry.defender = pressing;
    entry.kind = analysis.kind;
    entry.side = analysis.side;
    entry.alternative_kind = analysis.alternative_kind;
    entry.risk = LaneAnalysis_ComputeRisk(&analysis);
    entry.second_risk = LaneAnalysis_ComputeSecondRisk(&analysis);
    entry.score = PassLane_ScoreInterception(record->origin, record->target[0], passer, receiver, &entry.nearest_approach);
    entry.alley = analysis.alley;
    entry.lob_target = analysis.lob_target;
}

void PassLane_BuildEntries(PASS_LANE_ANALYSIS* analysis) {
    analysis->entry_count = 0;
    AI_TEAM* own = Hur_GetTeam(analysis->passer);
    auto add = [analysis](PASS_LANE_ENTRY** out) {
        if (analysis->entry_count >= PASS_LANE_MAX_ENTRIES) return false;
        *out = &analysis->entries[analysis->entry_count++];
        return true;
    };
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        if (!team) continue;
        for (AI_PLAYER* actor = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; actor; actor = actor->next_teammate) {
            if (actor == analysis->passer || actor == analysis->receiver) continue;
            PASS_LANE_ENTRY* entry = nullptr;
            // The table holds twenty entries; later actors are left out.
            if (!add(&entry)) return;
            const bool opponent = team != own;
            if (!opponent) {
                KZVECTOR4 threat = actor->position;
                if (Hur_ActorSpeed(actor) >= 91.44f) {
                    threat.x += actor->velocity.x * 0.25f;
                    threat.z += actor->velocity.z * 0.25f;
                }
                const KZVECTOR4 closest = Hur_NearestOnSegment(analysis->release_point, analysis->catch_point, threat);
                PassLaneFillEntry(analysis, entry, actor, false, threat, closest, threat);
                entry->considered = 1;
                entry->can_reach = 1;
                continue;
            }
            KZVECTOR4 threat{};
            KZVECTOR4 closest{};
            KZVECTOR4 second{};
            Hur_GetDefenderLanePoints(actor, analysis->passer, analysis->release_point, analysis->catch_point, &threat,
                                      &closest, &second);
            PassLaneFillEntry(analysis, entry, actor, true, threat, closest, second);
            const bool ignored = actor == analysis->pressing_defender ||
                                 (actor == analysis->side_defender && PassLaneHasController(analysis->receiver));
            if (!ignored) {
                entry->considered = 1;
                entry->can_reach = PassLane_IsDefenderSealed(analysis->receiver, actor, analysis->release_point,
                                                             analysis->catch_point)
                                       ? 0
                                       : 1;
            }
            // A slow opponent gets a second entry at his predicted point.
            if (Hur_ActorSpeed(actor) < 304.8f && Hur_ActorSpeed(actor) < AI_GetActorTopSpeed(actor)) {
                PASS_LANE_ENTRY* copy = nullptr;
                if (!add(&copy)) return;
                *copy = *entry;
                copy->x = entry->x2;
                copy->z = entry->z2;
            }
        }
    }
}

bool PassLane_IsDefenderSealed(AI_ACTOR* receiver, AI_ACTOR* defender, const KZVECTOR4& release_point,
                               const KZVECTOR4& catch_point) {
    // Only an off-ball post-up seals a defender; without one nobody is.
    (void)receiver, (void)defender, (void)release_point, (void)catch_point;
    return false;
}

void PassLane_ChooseSide(PASS_LANE_ANALYSIS* analysis, int32_t situation, int32_t lead_word, bool allow_side) {
    (void)lead_word;
    analysis->side = 0;
    if ((analysis->flags & PASS_EVAL_NO_SIDE) || !Hur_IsLaneLengthAllowed(analysis, situation)) return;
    AI_ACTOR* passer = analysis->passer;
    AI_ACTOR* receiver = analysis->receiver;
    const uint32_t to_receiver = Hur_Heading(receiver->position.x - passer->position.x, receiver->position.z - passer->position.z);
    const uint32_t to_basket = AI_GetHeadingToBasket(passer);
    const bool slow = Hur_ActorSpeed(receiver) < 182.88f;
    const bool off_line = Hur_AngleDifference(Hur_Heading(receiver->velocity.x, receiver->velocity.z),
                                              AI_GetHeadingToBasket(receiver)) > 5461;
    const uint32_t reference = slow || off_line ? to_basket : to_receiver;
    const int32_t first = static_cast<int16_t>(static_cast<uint16_t>(analysis->lane_heading - reference)) < 1 ? 2 : 1;
    bool reached = false;
    if (PassLaneSideClear(analysis, first, &reached)) {
        if (!reached || allow_side) {
            analysis->side = first;
            return;
        }
    }
    const int32_t other = 3 - first;
    if (PassLaneSideClear(analysis, other, &reached) && (!reached || allow_side)) analysis->side = other;
}

bool PassLane_IsCuttingReceiver(const PASS_LANE_ANALYSIS* analysis) {
    AI_ACTOR* receiver = analysis->receiver;
    AI_ACTOR* passer = analysis->passer;
    if (!receiver || !passer) return false;
    const KZVECTOR4& c = analysis->catch_point;
    if (PassLaneDepth(c) < 182.88f) return false;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const bool near_edge = court->HalfWidth - std::fabs(c.x) <= 365.76f || court->HalfLength - std::fabs(c.z) <= 365.76f ||
                           Hur_FloorDistance(c, AI_GetOffenseBasketPosition()) <= 365.76f;
    if (!near_edge || Hur_ActorSpeed(receiver) < 182.88f) return false;
    const uint32_t line = Hur_Heading(receiver->position.x - passer->position.x, receiver->position.z - passer->position.z);
    const int32_t run = Hur_AngleDifference(Hur_Heading(receiver->velocity.x, receiver->velocity.z), line);
    const int32_t to_catch = Hur_AngleDifference(Hur_Heading(c.x - receiver->position.x, c.z - receiver->position.z), line);
    return run >= 6372 && run <= 26396 && to_catch >= 6372 && to_catch <= 26396;
}

void PassLane_ChooseKind(PASS_LANE_ANALYSIS* analysis, int32_t situation, int32_t lead_word, bool flag_a_bit4,
                         bool cutting, bool high_start, bool clearance) {
    const float l = analysis->length;
    bool medium = l > 274.32f && l < 1066.8f;
    bool no_bounce = l <= 274.32f || l >= 914.4f;
    bool tight = false;
    AI_ACTOR* passer = analysis->passer;
    const int32_t kind_word = TeamAi_GetKindWord(Hur_GetTeam(passer));
    if (kind_word == 1 && PassLaneDepth(passer->position) < 0.0f) {
        no_bounce = true;
        cutting = false;
    }
    if (no_bounce) cutting = false;
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const bool outlet = PassLaneDepth(analysis->release_point) < 0.0f &&
                        PassLaneDepth(analysis->receiver->position) > PassLaneDepth(passer->position) && l > 457.2f &&
                        l < 1524.0f && kind_word != 1 &&
                        analysis->receiver->velocity.z * static_cast<float>(AI_GetOffenseDirection()) > 91.44f;
    int32_t kind = analysis->kind;
    bool not_high = false;
    const uint32_t flags = analysis->flags;
    auto high_kind = [outlet](const PASS_LANE_ENTRY& e) { return outlet && e.z2 > 121.92f && e.z2 < 335.28f ? 3 : 2; };
    bool done = false;
    if (!no_bounce && !(flags & PASS_EVAL_FORCE_DIRECT) && kind < 1 && kind_word == 1 &&
        Hur_FloorDistance(analysis->catch_point, basket) < 914.4f &&
        Hur_FloorDistance(analysis->catch_point, basket) < Hur_FloorDistance(analysis->receiver->position, basket)) {
        kind = 1;
        analysis->alternative_kind = 1;
        done = true;
    }
    if (!done && tight && !(flags & (PASS_EVAL_FORCE_DIRECT | PASS_EVAL_FORCE_HIGH))) {
        if (!flag_a_bit4 && kind < 3) kind = 3;
        if (flag_a_bit4 && kind < 2) kind = 2;
        done = true;
    }
    bool alley_mark = false;
    for (int32_t i = 0; !done && i < analysis->entry_count && kind <= 2; ++i) {
        const PASS_LANE_ENTRY& e = analysis->entries[i];
        if (e.z < -15.24f || e.z > l + 60.96f || !e.considered || std::fabs(e.x) > 182.88f) continue;
        if (analysis->strict_lane && !e.can_reach && !(analysis->side == 0 && e.spare)) continue;
        const float speed = Hur_ActorSpeed(e.actor);
        if (e.z > std::max(0.6f * l, 182.88f)) {
            if (kind < 2 && cutting && e.opponent && e.x > 60.96f) {
                kind = 1;
            } else if (clearance && std::fabs(e.x) < 45.72f) {
                const bool short_plain = situation == 0 && lead_word == 0 && std::fabs(e.x2) >= 121.92f && l <= 243.84f &&
                                         speed < 182.88f;
                const bool beyond = l <= e.release_distance - 60.96f;
                if (!short_plain && !beyond &&
                    (Hur_FloorDistance(analysis->catch_point, basket) <= 243.84f || (analysis->side == 0 && e.x2 < 42.672f))) {
                    kind = high_kind(e);
                    if (e.opponent && e.z < std::max(0.85f * l, 182.88f)) alley_mark = true;
                }
            }
            continue;
        }
        const bool wide = std::fabs(e.x) >= 45.72f;
        if (e.z > 182.88f) {
            if (wide) {
                const bool opposite = analysis->side == 0 || (analysis->side == 1 ? e.x < 0.0f : e.x > 0.0f);
                if (kind < 2 && std::fabs(e.x) < 91.44f && !no_bounce && opposite) kind = 1;
            } else if (clearance) {
                kind = high_kind(e);
                if (e.opponent) alley_mark = true;
            }
        } else if (!wide) {
            if (analysis->side != 0) {
                if (kind < 2 && !no_bounce) kind = 1;
            } else if (clearance && (situation != 0 || lead_word != 0 || std::fabs(e.x2) < 121.92f || l > 243.84f ||
                                     speed > 182.88f)) {
                kind = high_kind(e);
            }
        }
    }
    // Overrides.
    if ((flags & PASS_EVAL_BOUNCE_WHEN_MEDIUM) && medium) {
        kind = 1;
    } else if (flags & PASS_EVAL_FORCE_KIND_3) {
        kind = 3;
        not_high = true;
    } else if (flags & PASS_EVAL_FORCE_DIRECT) {
        kind = 0;
    } else if (flags & PASS_EVAL_FORCE_HIGH) {
        kind = 2;
    } else if (flag_a_bit4) {
        if (kind == 1 || kind == 3) kind = 2;
    } else if (analysis->strict_lane && !tight) {
        if (l < 182.88f) {
            kind = 0;
        } else if (l < 213.36f) {
            kind = 1;
        } else if (kind == 0 && medium) {
            kind = 1;
        } else if (kind == 2) {
            kind = 3;
            not_high = true;
        }
    }
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    analysis->alley = alley_mark && !high_start && l > 457.2f &&
                              !(flag_a_bit4 && std::fabs(passer->position.z) > court->HalfLength)
                          ? 1
                          : 0;
    analysis->kind = kind;
    analysis->alternative_kind = PassLaneAlternative(kind, not_high, &analysis->side);
}

bool PassLane_IsLobTarget(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_RECORD* record) {
    if (record && (record->passFlags & PASS_A_NO_LOB)) return false;
    if (AI_GetActorAttribute(passer, 15) < 0.75f) return false;
    if (Hur_FloorDistance(passer->position, receiver->position) < 457.2f) return false;
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    if (Hur_FloorDistance(passer->position, basket) > 1005.84f || Hur_FloorDistance(receiver->position, basket) > 1005.84f)
        return false;
    if (Hur_ActorSpeed(receiver) < 182.88f) return true;
    return Hur_AngleDifference(Hur_Heading(receiver->velocity.x, receiver->velocity.z), AI_GetHeadingToBasket(receiver)) <=
           20025;
}

float PassLane_GetPassSpeedForLength(float length) {
    return Math_LookupPiecewiseLinear(length, kPassLaneSpeedByLength, 5);
}

float PassLane_ScoreInterception(const KZVECTOR4& release_point, const KZVECTOR4& catch_point, AI_ACTOR* passer,
                                 AI_ACTOR* receiver, float* nearest_approach) {
    PASS_LANE_ANALYSIS lane;
    LaneAnalysis_Init(&lane, release_point, catch_point);
    const float speed = PassLane_GetPassSpeedForLength(lane.length);
    const float delay = Hur_GetPassReleaseTime(passer, catch_point);
    const float to_catch = speed > 0.0f ? lane.length / speed + delay : delay;
    float score = 1.0f;
    float nearest = kPassLaneInfinite;
    AI_TEAM* opponents = PassLaneOpponents(passer);
    for (AI_PLAYER* p = opponents ? opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate) {
        if (PassLane_IsDefenderSealed(receiver, p, release_point, catch_point)) continue;
        KZVECTOR4 threat{};
        KZVECTOR4 closest{};
        Hur_GetDefenderLanePoints(p, passer, release_point, catch_point, &threat, &closest, nullptr);
        float ox = 0.0f;
        float oz = 0.0f;
        lane.ToLane(closest, &ox, &oz);
        const float ball_time = std::min(speed > 0.0f ? oz / speed + delay : delay, to_catch);
        float w = ball_time - AI_GetTimeToReachPoint(p, p->position, closest, nullptr, nullptr);
        KZVECTOR4 final_point = closest;
        if (w > 0.0f) {
            // He runs on toward the catch point at the speed he has by then.
            const float run_speed = Hur_GetDefenderSpeedAfter(p, ball_time);
            const float run = Hur_FloorDistance(closest, catch_point);
            const float run_time = run_speed > 0.0f ? run / run_speed : kPassLaneInfinite;
            if (run_time > w) {
                const float t = run > 0.0f ? w * run_speed / run : 0.0f;
                final_point = {closest.x + (catch_point.x - closest.x) * t, 0.0f, closest.z + (catch_point.z - closest.z) * t, 1.0f};
                w = 0.0f;
            } else {
                final_point = catch_point;
                w -= run_time;
            }
        }
        float fx = 0.0f;
        float fz = 0.0f;
        lane.ToLane(final_point, &fx, &fz);
        const float b = std::hypot(fx, fz - lane.length);
        nearest = std::min(nearest, b);
        score += std::clamp((b - 60.96f) / 121.92f - 1.0f, -1.0f, 0.0f) + std::clamp((w - 0.2f) * -1.25f, -0.75f, 0.0f);
    }
    if (nearest_approach) *nearest_approach = nearest;
    return score;
}
