#include "basketball/ai/pass_receiver.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ball_reach.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_catch_states.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr float kPassAheadMargin = 60.96f;
constexpr float kPassOpenBasketReach = 853.44f;
constexpr float kPassOpenGuardReach = 213.36f;

float PassFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float PassCurve(const MATH_POINT* points, int32_t count, float x) {
    return Math_LookupPiecewiseLinear(x, points, count);
}

float PassAttackDirection() { return AI_GetOffenseDirection() >= 0 ? 1.0f : -1.0f; }

AI_PLAYER* PassFirstCourtTeammate(AI_ACTOR* passer) {
    AI_QBL_ACTOR* qbl = passer ? passer->AsQblActor() : nullptr;
    AI_PLAYER* player = qbl ? qbl->AsPlayer() : nullptr;
    return player && player->team ? player->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr;
}

bool PassIsAirborne(AI_ACTOR* actor) {
    const auto* data = actor->AsQblActor() ? static_cast<const MVS_QBL_ACTOR_DATA*>(actor->motion_data) : nullptr;
    return data && (data->qbl_flags & MVS_QBL_AIRBORNE);
}

bool PassIsUserControlled(AI_ACTOR* actor) {
    return actor->controller && actor->controller->slot != -1 && actor->controller->command == 0;
}

// The fallback searches' filter: a teammate free to take a pass.
bool PassIsOpenCandidate(AI_ACTOR* passer, AI_ACTOR* candidate) {
    if (candidate == passer) return false;
    if (!PassIsUserControlled(passer) && PassIsAirborne(candidate)) return false;
    if (candidate->motion_data && (candidate->motion_data->flags & MVS_FLAG_REQUEST_LOCK)) {
        const auto* data = static_cast<const MVS_QBL_ACTOR_DATA*>(candidate->motion_data);
        if (!candidate->AsQblActor() || !(data->qbl_flags & (3ull << 33))) return false;
    }
    if (AI_GetActorBall(candidate)) return false;
    return Mvs_GetCatchState(candidate) == nullptr;
}

const PassCriterionWeight kPassGeneral[] = {
    {&PassCrit_StickAim, 0.55f}, {&PassCrit_Distance, 0.40f}, {&PassCrit_OpenNearBasket, 0.05f}};
const PassCriterionWeight kPassBackcourt[] = {
    {&PassCrit_StickAim, 0.45f}, {&PassCrit_Distance, 0.35f}, {&PassCrit_Ahead, 0.10f}};
const PassCriterionWeight kPassTeamMode[] = {
    {&PassCrit_StickAim, 0.50f}, {&PassCrit_Distance, 0.25f}, {&PassCrit_Ahead, 0.20f}};
const PassCriterionWeight kPassDriving[] = {
    {&PassCrit_StickAim, 0.43f}, {&PassCrit_Distance, 0.32f}, {&PassCrit_OpenNearBasket, 0.05f}};
const PassCriterionWeight kPassDesignated[] = {{&PassCrit_StickAim, 0.35f}, {&PassCrit_Distance, 0.35f}};
const PassCriterionWeight kPassRequest13[] = {
    {&PassCrit_StickAim, 0.75f}, {&PassCrit_AlleyOopFinisher, 0.25f}};
const PassCriterionWeight kPassMidRange[] = {
    {&PassCrit_StickAim, 0.80f}, {&PassCrit_Distance, 0.15f}, {&PassCrit_OpenNearBasket, 0.05f}};

}  // namespace

float PassCrit_StickAim(const PassCriteriaRecord& record, AI_ACTOR* candidate) {
    const KZVECTOR4& from = record.passer->position;
    const float dx = candidate->position.x - from.x, dy = candidate->position.y - from.y,
                dz = candidate->position.z - from.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float lead = std::clamp((distance - 91.44f) / (304.8f - 91.44f), 0.0f, 1.0f) * 0.4f;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const KZVECTOR4 ahead{std::clamp(candidate->position.x + candidate->velocity.x * lead, -court->HalfWidth,
                                     court->HalfWidth),
                          0.0f,
                          std::clamp(candidate->position.z + candidate->velocity.z * lead, -court->HalfLength,
                                     court->HalfLength),
                          1.0f};
    const int32_t to_now = AI_AngleDifference(Col_GetHeadingTo(from, candidate->position), record.stick_heading);
    const int32_t to_ahead = AI_AngleDifference(Col_GetHeadingTo(from, ahead), record.stick_heading);
    // Inside the arc from now to ahead the stick points right at him.
    float degrees = 0.0f;
    if ((to_now > 0) == (to_ahead > 0) || std::abs(to_now - to_ahead) > 32768)
        degrees = static_cast<float>(std::min(std::abs(to_now), std::abs(to_ahead))) * 360.0f / 65536.0f;
    static const MATH_POINT kAim[] = {{0.0f, 1.0f}, {15.0f, 0.9f}, {55.0f, 0.0f}, {120.0f, -1.0f}};
    return PassCurve(kAim, 4, degrees);
}

float PassCrit_Distance(const PassCriteriaRecord& record, AI_ACTOR* candidate) {
    const float distance = PassFloorDistance(record.passer->position, candidate->position);
    static const MATH_POINT kNormal[] = {{0.0f, 1.0f},    {152.4f, 1.0f},  {457.2f, 0.8f},
                                         {670.56f, 0.6f}, {1219.2f, 0.5f}, {1524.0f, 0.0f}};
    static const MATH_POINT kLong[] = {{0.0f, 0.0f},   {152.4f, 0.0f},  {304.8f, 0.5f},
                                       {914.4f, 1.0f}, {1219.2f, 1.0f}, {1524.0f, 1.0f}};
    return PassCurve(record.long_pass ? kLong : kNormal, 6, distance);
}

float PassCrit_Ahead(const PassCriteriaRecord& record, AI_ACTOR* candidate) {
    const float direction = PassAttackDirection();
    const float ahead = (candidate->position.z - record.passer->position.z) * direction;
    if (ahead > kPassAheadMargin) return 1.0f;
    if (ahead < -kPassAheadMargin) return -1.0f;
    return 0.0f;
}

float PassCrit_OpenNearBasket(const PassCriteriaRecord& record, AI_ACTOR* candidate) {
    (void)record;
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    if (PassFloorDistance(candidate->position, basket) > kPassOpenBasketReach) return -1.0f;
    AI_QBL_ACTOR* qbl = candidate->AsQblActor();
    AI_PLAYER* player = qbl ? qbl->AsPlayer() : nullptr;
    AI_TEAM* opponents = player && player->team ? player->team->opponent : nullptr;
    float nearest = FLT_MAX;
    for (AI_PLAYER* other = opponents ? opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; other;
         other = other->next_teammate)
        nearest = std::min(nearest, PassFloorDistance(other->position, candidate->position));
    if (nearest == FLT_MAX) return 0.0f;
    if (nearest < kPassOpenGuardReach) return -1.0f;
    return PassFloorDistance(candidate->position, basket) < kPassOpenGuardReach ? 1.0f : 0.0f;
}

float PassCrit_AlleyOopFinisher(const PassCriteriaRecord& record, AI_ACTOR* candidate) {
    (void)record, (void)candidate;
    // No finisher is in alley-oop range until the alley-oop moves exist.
    return 0.0f;
}

const PassCriterionWeight* Pass_GetCriteriaList(int32_t situation, int32_t* count) {
    switch (situation) {
        case PASS_CLASS_BACKCOURT:
            *count = static_cast<int32_t>(std::size(kPassBackcourt));
            return kPassBackcourt;
        case 2:
            *count = static_cast<int32_t>(std::size(kPassTeamMode));
            return kPassTeamMode;
        case PASS_CLASS_DRIVING:
            *count = static_cast<int32_t>(std::size(kPassDriving));
            return kPassDriving;
        case PASS_CLASS_DESIGNATED_PLAY:
            *count = static_cast<int32_t>(std::size(kPassDesignated));
            return kPassDesignated;
        case PASS_CLASS_REQUEST_13:
            *count = static_cast<int32_t>(std::size(kPassRequest13));
            return kPassRequest13;
        case PASS_CLASS_MID_RANGE_TURN:
            *count = static_cast<int32_t>(std::size(kPassMidRange));
            return kPassMidRange;
        default:
            *count = static_cast<int32_t>(std::size(kPassGeneral));
            return kPassGeneral;
    }
}

float Pass_ScoreCandidate(const PassCriteriaRecord& record, AI_ACTOR* candidate, int32_t situation) {
    int32_t count = 0;
    const PassCriterionWeight* list = Pass_GetCriteriaList(situation, &count);
    float score = 0.0f;
    for (int32_t i = 0; i < count; ++i)
        score += list[i].weight * std::clamp(list[i].criterion(record, candidate), -1.0f, 1.0f);
    return score;
}

int32_t Pass_ClassifySituation(AI_ACTOR* passer, int32_t request, uint32_t stick_heading) {
    if (request == 13) return PASS_CLASS_REQUEST_13;
    if (passer->position.z * PassAttackDirection() < 0.0f) return PASS_CLASS_BACKCOURT;
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const uint32_t to_basket = Col_GetHeadingTo(passer->position, basket);
    const uint32_t facing = static_cast<uint32_t>(passer->direction) & 0xffffu;
    if (passer->motion_data && passer->motion_data->speed_class > 4 &&
        std::abs(AI_AngleDifference(facing, to_basket)) <= 10923)
        return PASS_CLASS_DRIVING;
    const float distance = PassFloorDistance(passer->position, basket);
    if (distance >= 670.56f && distance <= 1066.8f && std::abs(AI_AngleDifference(stick_heading, to_basket)) > 10922)
        return PASS_CLASS_MID_RANGE_TURN;
    return PASS_CLASS_GENERAL;
}

float Pass_GetUtilityThreshold(int32_t situation) { return situation == PASS_CLASS_DESIGNATED_PLAY ? 0.25f : 0.3f; }

AI_ACTOR* Pass_ChooseByUtility(AI_ACTOR* passer, int32_t request, float stick_strength, uint32_t stick_heading) {
    const int32_t situation = Pass_ClassifySituation(passer, request, stick_heading);
    if (stick_strength < Pass_GetUtilityThreshold(situation)) return Pass_FindNearestOpenTeammate(passer);
    const PassCriteriaRecord record{passer, request == 11 ? 1 : 0, stick_heading};
    AI_ACTOR* best = nullptr;
    float best_score = -FLT_MAX;
    for (AI_PLAYER* candidate = PassFirstCourtTeammate(passer); candidate; candidate = candidate->next_teammate) {
        if (!Pass_IsValidTarget(passer, candidate, 0)) continue;
        const float score = Pass_ScoreCandidate(record, candidate, situation);
        // Strictly greater: of equal scores the first in team order stays.
        if (score > best_score) {
            best_score = score;
            best = candidate;
        }
    }
    return best;
}

AI_ACTOR* Pass_ChooseReceiver(AI_ACTOR* passer, int32_t request, int32_t target_argument, float stick_strength,
                              uint32_t stick_heading, int32_t report) {
    (void)report;
    if (request == 17) return Pass_FindTeammateNearestBasket(passer);
    if (target_argument > 0) {
        AI_QBL_ACTOR* qbl = passer->AsQblActor();
        AI_PLAYER* player = qbl ? qbl->AsPlayer() : nullptr;
        if (!player || !player->team) return nullptr;
        // Argument 1 names the first line-up slot.
        AI_PLAYER* target = AiTeam_GetPlayerAtSlot(player->team, std::min((target_argument & 7) - 1, 4) + 1);
        return target && Pass_IsValidTarget(passer, target, 1) ? target : nullptr;
    }
    return Pass_ChooseByUtility(passer, request, stick_strength, stick_heading);
}

bool Pass_IsValidTarget(AI_ACTOR* passer, AI_ACTOR* candidate, int32_t allow_backcourt) {
    (void)allow_backcourt;
    if (!candidate || candidate == passer) return false;
    return PassIsOpenCandidate(passer, candidate);
}

AI_ACTOR* Pass_FindNearestOpenTeammate(AI_ACTOR* passer) {
    AI_ACTOR* best = nullptr;
    float best_distance = FLT_MAX;
    for (AI_PLAYER* candidate = PassFirstCourtTeammate(passer); candidate; candidate = candidate->next_teammate) {
        if (!PassIsOpenCandidate(passer, candidate)) continue;
        KZVECTOR4 point = candidate->position;
        if (candidate->motion_data && candidate->motion_data->desired_speed > 0.0f) {
            point.x += candidate->velocity.x * 0.33f;
            point.z += candidate->velocity.z * 0.33f;
        }
        const float distance = PassFloorDistance(passer->position, point);
        if (distance < best_distance) {
            best_distance = distance;
            best = candidate;
        }
    }
    return best;
}

AI_ACTOR* Pass_FindTeammateNearestBasket(AI_ACTOR* passer) {
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    AI_ACTOR* best = nullptr;
    float best_distance = FLT_MAX;
    for (AI_PLAYER* candidate = PassFirstCourtTeammate(passer); candidate; candidate = candidate->next_teammate) {
        if (!PassIsOpenCandidate(passer, candidate)) continue;
        const float distance = PassFloorDistance(candidate->position, basket);
        if (distance < best_distance) {
            best_distance = distance;
            best = candidate;
        }
    }
    return best;
}

bool Pass_CanPassTo(AI_ACTOR* passer, AI_ACTOR* target) {
    if (!passer || !target || target == passer) return false;
    return AI_GetActorBall(passer) != nullptr;
}
