// The ball handler's drive and alley-oop choices: how much a drive is worth
// from the lane's openness, the defence's pressure and the player's liking
// for driving; and whether a team-mate is set up for a lob.
#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_base.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_shoot.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/offense_drive_services.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/gametypes/gametype.h"

namespace {

constexpr float kDriveImpossible = -1.0f;
constexpr int32_t kDriveAttribute = 86;
constexpr int32_t kDriveSetupModeOpenLane = 6;
constexpr int32_t kDriveOffensePhaseNoPressure = 6;
constexpr uint32_t kDriveQueryNoTendency = 0x2;
constexpr float kDriveRecentSeconds = 5.0f;

constexpr float kAlleyOopReach = 1066.8f;
constexpr float kAlleyOopDefenderNearBasket = 182.88f;
constexpr float kAlleyOopRunningDistance = 243.84f;
constexpr float kAlleyOopStandingDefender = 213.36f;
constexpr int32_t kAlleyOopFacingLimit = 16385;
constexpr float kAlleyOopLead = 0.2f;
constexpr float kAlleyOopCallWait = 180.0f;
constexpr uint32_t kAlleyOopStackAlways = 0x40;
constexpr uint32_t kAlleyOopStackCalling = 0x8;
constexpr float kAlleyOopScore = 0.05f;

float DriveDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool DriveLanePresetHoldsOpponent(AI_PLAYER* player) {
    AI_QBL_ACTOR* found[1];
    return AI_FindOpponentsInLanePreset(player, 1, found, 1) > 0;
}

// The threshold a lane's openness must pass, by the possession time left
// (rows at 8 and 20 s) and the player's tendency to drive.
float DriveThreshold(float time_left, float tendency) {
    static const MATH_POINT kAt8[] = {{0.0f, 0.99f}, {0.5f, 0.8f}, {0.99f, 0.45f}};
    static const MATH_POINT kAt20[] = {{0.0f, 0.99f}, {0.5f, 0.95f}, {0.99f, 0.55f}};
    const float early = Math_LookupPiecewiseLinear(tendency, kAt20, 3);
    const float late = Math_LookupPiecewiseLinear(tendency, kAt8, 3);
    const float share = std::clamp((time_left - 8.0f) / 12.0f, 0.0f, 1.0f);
    return late + (early - late) * share;
}

AI_QBL_ACTOR* AlleyOopDefenderNear(AI_PLAYER* passer, const KZVECTOR4& point, float range) {
    const AI_TEAM* team = passer->team;
    const AI_TEAM* opponents = team ? team->opponent : nullptr;
    for (AI_PLAYER* defender = opponents ? opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; defender;
         defender = defender->next_teammate)
        if (DriveDistance(defender->position, point) < range) return defender;
    return nullptr;
}

bool AlleyOopIsStanding(const AI_ACTOR* actor) { return !actor->motion_data || actor->motion_data->speed_class <= 1; }

// The value of a lob to a team-mate: closeness of his lob point to the
// basket, how straight he moves at it, and how urgently he wants the ball.
float AlleyOopValue(float squared_distance, float angle_degrees, float urgency) {
    static const MATH_POINT kDistance[] = {{0.0f, 1.0f}, {23225.76f, 1.0f}, {182088.0f, 0.0f}, {371612.0f, -1.0f}};
    static const MATH_POINT kAngle[] = {{0.0f, 1.0f}, {60.0f, 0.0f}, {120.0f, -1.0f}};
    const float d = Math_LookupPiecewiseLinear(squared_distance, kDistance, 4);
    const float a = Math_LookupPiecewiseLinear(angle_degrees, kAngle, 3);
    const float h = std::clamp(urgency, 0.0f, 1.0f);
    // A lob that is wrong in place or in angle is not rescued by urgency.
    const float urgency_term = (d < 0.0f) != (a < 0.0f) ? 0.0f : h;
    return 0.25f * d + 0.25f * a + 0.5f * urgency_term;
}

}  // namespace

float Bhv_GetBaseDriveValue(AI_PLAYER* player) {
    static const MATH_POINT kRating[] = {{0.35f, 0.0f}, {0.5f, 0.5f}, {0.75f, 1.0f}};
    const float a = Math_LookupPiecewiseLinear(AI_GetActorAttribute(player, kDriveAttribute), kRating, 3);
    const BHV_ACTOR_DATA* stack = Bhv_GetStack(player);
    const float since = Bhv_GetGameTime() - (stack ? stack->last_drive_time : -1.0e9f);
    const bool rested = since >= kDriveRecentSeconds;
    const bool designated = Offense_IsDesignatedPlayer(player);
    switch (Offense_GetCallKind(player->team)) {
        case 0:
        case 1:
            if (!rested) return -0.2f;
            if (TeamAi_IsIsolationMode(player->team)) return a * 0.2f;
            return Offense_GetCallStrength(player->team) < 0.99f ? 0.0f : a * 0.5f;
        case 3: return 0.0f;
        case 4: return designated ? a * 0.5f : 0.0f;
        case 7:
            if (designated) return 1.0f;
            return rested ? a * 0.5f : -0.2f;
        default: return -100.0f;
    }
}

float Bhv_ScoreDriveChoice(AI_PLAYER**, const BHV_OFFENSE_DECISION& decision, const BHV_OFFENSE_QUERY& query,
                           AI_PLAYER* actor) {
    if (!actor || !decision.can_drive || !decision.drive_searched) return kDriveImpossible;
    if (GameSetup_GetMode() == kDriveSetupModeOpenLane && !DriveLanePresetHoldsOpponent(actor)) return 1.0f;
    const float tendency = (query.flags & kDriveQueryNoTendency) ? 0.0f : AI_GetActorAttribute(actor, kDriveAttribute);
    if (decision.defender_out_of_play) {
        static const MATH_POINT kReaction[] = {{0.0f, 1.0f}, {0.99f, 0.4f}};
        const float g = decision.drive_lane_value -
                        Math_LookupPiecewiseLinear(decision.query_flag4 ? 1.0f : tendency, kReaction, 2);
        if (g > 0.0f) return g;
    }
    const float pressure_share =
        decision.pressure_scale > 0.0f ? 1.0f - decision.defensive_pressure / decision.pressure_scale : 1.0f;
    if (pressure_share < 0.01f && DriveLanePresetHoldsOpponent(actor)) return kDriveImpossible;
    const float threshold = DriveThreshold(GameClock_GetPossessionTimeLeft(), tendency);
    const float openness = decision.drive_path.openness;
    float e = 0.0f;
    if (threshold < openness) {
        e = std::clamp((openness - threshold) / (1.0f - threshold), 0.0f, 1.0f);
        if (TeamAi_GetTeamPhase(actor->team) != kDriveOffensePhaseNoPressure && !PlayRun_IsHoldFlagSet())
            e *= pressure_share;
    } else {
        e = std::clamp(openness / threshold - 1.0f, -1.0f, 0.0f);
    }
    return Bhv_GetBaseDriveValue(actor) + e;
}

AI_PLAYER* Bhv_FindAlleyOopTarget(AI_PLAYER* passer, float threshold) {
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(passer);
    if (AlleyOopDefenderNear(passer, basket, kAlleyOopDefenderNearBasket)) return nullptr;
    const uint32_t facing = Mvs_GetActorDirection(passer);
    AI_PLAYER* best = nullptr;
    float best_value = threshold;
    for (AI_PLAYER* mate = passer->team ? passer->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; mate;
         mate = mate->next_teammate) {
        if (mate == passer || !Bhv_CanPassTo(passer, mate, 0) || !Mvs_IsLobCapable(mate)) continue;
        if (AI_GetActorAttribute(mate, 65) <= 0.0f || DriveLanePresetHoldsOpponent(mate)) continue;
        const bool standing = AlleyOopIsStanding(mate);
        const float from_basket = DriveDistance(mate->position, basket);
        const bool placed = !standing ? from_basket >= kAlleyOopRunningDistance
                                      : !AlleyOopDefenderNear(passer, mate->position, kAlleyOopStandingDefender);
        if (!placed) continue;
        const uint32_t to_mate = AI_HeadingOf(mate->position.x - passer->position.x, mate->position.z - passer->position.z);
        if (std::abs(AI_AngleDifference(to_mate, facing)) >= kAlleyOopFacingLimit) continue;
        const BHV_ACTOR_DATA* stack = Bhv_GetStack(mate);
        const uint32_t stack_flags = stack ? stack->stack_flags : 0u;
        float urgency = 0.667f * AI_GetActorAttribute(mate, 30) + 0.333f * AI_GetActorAttribute(mate, 33);
        if (stack_flags & kAlleyOopStackAlways) {
            urgency = 1.0f;
        } else if (Offense_GetSecondsSinceLobCall(mate) < kAlleyOopCallWait || !(stack_flags & kAlleyOopStackCalling)) {
            continue;
        }
        KZVECTOR4 lob_point = mate->position;
        if (!standing) {
            lob_point.x += mate->velocity.x * kAlleyOopLead;
            lob_point.z += mate->velocity.z * kAlleyOopLead;
        }
        const float dx = basket.x - lob_point.x, dz = basket.z - lob_point.z;
        const uint32_t moving = standing ? Mvs_GetActorDirection(mate) : AI_HeadingOf(mate->velocity.x, mate->velocity.z);
        const float degrees =
            static_cast<float>(std::abs(AI_AngleDifference(moving, AI_HeadingOf(dx, dz)))) * (360.0f / 65536.0f);
        const float value = AlleyOopValue(dx * dx + dz * dz, degrees, urgency);
        if (value > best_value) {
            best_value = value;
            best = mate;
        }
    }
    return best;
}

float Bhv_ScoreAlleyOopChoice(AI_PLAYER** target, const BHV_OFFENSE_DECISION&, const BHV_OFFENSE_QUERY&,
                              AI_PLAYER* actor) {
    if (!actor || DriveDistance(actor->position, AI_GetTeamBasketPosition(actor)) > kAlleyOopReach)
        return kDriveImpossible;
    // The passer's vision of the lob: bit 7 of his top behaviour's flags
    // marks a set play's lob, where the lower variant applies.
    static const MATH_POINT kVision[] = {{0.0f, 0.9f}, {1.0f, 0.5f}};
    static const MATH_POINT kVisionSetPlay[] = {{0.0f, 0.8f}, {1.0f, 0.4f}};
    static const MATH_POINT kFinisher[] = {{0.0f, 0.1f}, {1.0f, -0.1f}};
    const AI_REF_PTR<BHV_BASE> top = Bhv_GetTopBehaviour(Bhv_GetStack(actor));
    const bool set_play = top && (top->flags & 0x80u);
    const float x = std::clamp(
        Math_LookupPiecewiseLinear(AI_GetActorAttribute(actor, 15), set_play ? kVisionSetPlay : kVision, 2) +
            Math_LookupPiecewiseLinear(AI_GetActorAttribute(actor, 125), kFinisher, 2),
        0.0f, 1.0f);
    AI_PLAYER* receiver = Bhv_FindAlleyOopTarget(actor, x);
    if (!receiver || !Mvs_HasLobForPair(actor, receiver)) return kDriveImpossible;
    if (target) *target = receiver;
    return kAlleyOopScore;
}
