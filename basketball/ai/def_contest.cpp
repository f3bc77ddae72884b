#include "basketball/ai/def_contest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/def_gambles.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_shot_start.h"
#include "basketball/ai/pass_services.h"
#include "basketball/ai/physics_math.h"

namespace {

constexpr int32_t kContestBlockStateType = 13;
constexpr int32_t kContestFacingLimit = 23666;
constexpr float kContestNear = 182.88f;
constexpr float kContestReachLimit = 122.52961f;
constexpr float kContestMatchupWeight = 0.7f;
constexpr float kContestDefaultReleaseTime = 0.25f;
constexpr int32_t kContestKindNoCharge = 7;

float ContestFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

float ContestBlockRating(AI_QBL_ACTOR* actor) { return AI_GetActorAttribute(actor, 21); }

// Defenders beside the shooter's drive line are quicker to the shot than
// those who must come round him from behind: 1 up to 45 degrees off the
// line to the basket, 2 from 135 on.
float ContestAngleFactor(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* shooter) {
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(shooter);
    const uint32_t to_defender =
        AI_HeadingOf(defender->position.x - shooter->position.x, defender->position.z - shooter->position.z);
    const uint32_t to_basket = AI_HeadingOf(basket.x - shooter->position.x, basket.z - shooter->position.z);
    const float degrees = static_cast<float>(std::abs(AI_AngleDifference(to_defender, to_basket))) * 360.0f / 65536.0f;
    return std::clamp(1.0f + (degrees - 45.0f) / 90.0f, 1.0f, 2.0f);
}

bool ContestFacesShooter(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* shooter) {
    const uint32_t heading =
        AI_HeadingOf(shooter->position.x - defender->position.x, shooter->position.z - defender->position.z);
    return std::abs(AI_AngleDifference(heading, static_cast<uint32_t>(defender->direction) & 0xFFFFu)) <=
           kContestFacingLimit;
}

// Whether the defender running straight at the release point for the time
// left gets near enough to bother the shot.
bool ContestCanReach(AI_QBL_ACTOR* defender, const KZVECTOR4& release_point, float time_left) {
    const float distance = ContestFloorDistance(defender->position, release_point);
    const float reach = std::min(distance, AI_GetActorTopSpeed(defender) * time_left);
    return distance - reach <= kContestReachLimit;
}

AI_QBL_ACTOR* ContestNearestToBall(AI_TEAM* team) {
    const AI_BALL* ball = AI_GetGameBall();
    if (!team || !ball) return nullptr;
    const KZVECTOR4 point = ball->owner ? ball->owner->position : ball->body.position;
    AI_QBL_ACTOR* nearest = nullptr;
    float best = 3.4028235e38f;
    for (AI_PLAYER* player = team->player_lists[0]; player; player = player->next_teammate) {
        const float distance = ContestFloorDistance(player->position, point);
        if (distance < best) best = distance, nearest = player;
    }
    return nearest;
}

bool ContestIsBlocking(const AI_QBL_ACTOR* actor) { return Bhv_FindAs<BHV_BLOCK>(actor) != nullptr; }

DEF_CONTEST_STARTER g_contest_starter = nullptr;

bool ContestStart(AI_QBL_ACTOR* contester, AI_QBL_ACTOR* shooter, int32_t shot_kind, bool kind7, bool started) {
    if (g_contest_starter) return g_contest_starter(contester, shooter, shot_kind, kind7, started);
    return Defense_React(contester, shooter, shot_kind, kind7, started);
}

}  // namespace

void Def_SetContestStarterForTesting(DEF_CONTEST_STARTER starter) { g_contest_starter = starter; }

bool Def_FindShotContesters(AI_QBL_ACTOR* shooter, int32_t shot_kind, AI_QBL_ACTOR** first, AI_QBL_ACTOR** second,
                            KZVECTOR4* release_point) {
    AI_QBL_ACTOR* best = nullptr;
    AI_QBL_ACTOR* runner_up = nullptr;
    KZVECTOR4 release = shooter ? shooter->position : KZVECTOR4{0, 0, 0, 1};
    if (shooter && shooter->team && shooter->team->opponent) {
        float time_left = Shot_GetTimeToRelease(shooter);
        if (!std::isfinite(time_left)) time_left = kContestDefaultReleaseTime;
        time_left = std::max(time_left, 0.0f);
        // Where the ball leaves the hands: the shooter carried on by his
        // motion until the release.
        release = Vec(shooter->position.x + shooter->velocity.x * time_left, shooter->position.y,
                      shooter->position.z + shooter->velocity.z * time_left, 1.0f);
        const AI_ACTOR* matchup = AI_GetPlayerMatchedAgainst(shooter);
        float best_value = 3.4028235e38f;
        for (AI_PLAYER* defender = shooter->team->opponent->player_lists[0]; defender;
             defender = defender->next_teammate) {
            if (Mvs_GetActorStateType(defender) == kContestBlockStateType) continue;
            if (!ContestFacesShooter(defender, shooter)) continue;
            float value = ContestFloorDistance(defender->position, shooter->position);
            if (shot_kind == 5 || shot_kind == 6) value = ContestFloorDistance(defender->position, release);
            if (value > kContestNear && !ContestCanReach(defender, release, time_left)) continue;
            value *= ContestAngleFactor(defender, shooter);
            if (defender == matchup) value *= kContestMatchupWeight;
            if (value < best_value) {
                runner_up = best;
                best = defender;
                best_value = value;
            }
        }
        if (best && runner_up && ContestBlockRating(runner_up) > ContestBlockRating(best)) std::swap(best, runner_up);
        if (!best) best = ContestNearestToBall(shooter->team->opponent);
    }
    if (first) *first = best;
    if (second) *second = runner_up;
    if (release_point) *release_point = release;
    return best != nullptr;
}

void Def_ContestShot(AI_QBL_ACTOR* shooter, int32_t shot_kind) {
    if (!shooter || !shooter->AsPlayer()) return;
    const bool kind7 = shot_kind == kContestKindNoCharge;
    Def_ArmChargeWatch(kind7 ? nullptr : shooter);
    AI_QBL_ACTOR* first = nullptr;
    AI_QBL_ACTOR* second = nullptr;
    KZVECTOR4 release{};
    Def_FindShotContesters(shooter, shot_kind, &first, &second, &release);
    bool started = false;
    if (first) {
        started = ContestStart(first, shooter, shot_kind, kind7, false);
        const float shooter_distance = std::sqrt(AI_GetDistanceSquaredToBasket(shooter));
        if (second && second != first &&
            (!started || Def_IsBetterSecondContester(second, first, shooter, release, shooter_distance)) &&
            ContestStart(second, shooter, shot_kind, kind7, started))
            return;
    }
    AI_ACTOR* own = AI_GetPlayerMatchedAgainst(shooter);
    AI_QBL_ACTOR* own_defender = own ? own->AsQblActor() : nullptr;
    if (!own_defender || own_defender == first || ContestIsBlocking(own_defender)) return;
    if (ContestFloorDistance(own_defender->position, shooter->position) > 243.84f) return;
    if (!AI_IsInCone(own_defender, shooter, AI_GetTeamBasketPosition(shooter), 12743)) return;
    ContestStart(own_defender, shooter, shot_kind, kind7, started);
}

void Def_ContestShotExcept(AI_QBL_ACTOR* excluded, AI_QBL_ACTOR* shooter, int32_t keep_flag, int32_t shot_kind) {
    AI_QBL_ACTOR* first = nullptr;
    AI_QBL_ACTOR* second = nullptr;
    Def_FindShotContesters(shooter, shot_kind, &first, &second, nullptr);
    AI_QBL_ACTOR* pick = first == excluded ? second : first;
    if (!pick || ContestIsBlocking(pick)) return;
    ContestStart(pick, shooter, shot_kind, shot_kind == kContestKindNoCharge, keep_flag == 0);
}
