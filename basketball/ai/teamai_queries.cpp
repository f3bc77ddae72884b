#include "basketball/ai/teamai_queries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/matchup_switch.h"
#include "basketball/ai/mvs_move_gate.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/player_choice.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_clock.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kQueriesReactionFactors[] = {1.0f, 1.0f, 1.0f, 0.95f, 0.7f, 1.0f, 0.5f,
                                             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f};
// The block behaviour's base reaction delay when a shot starts.
constexpr float kQueriesBlockBaseDelay = 0.15f;

int32_t QueriesCountPlayers(const AI_TEAM* team) {
    int32_t count = 0;
    if (team)
        for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) ++count;
    return count;
}

float QueriesUniform() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

AI_PLAYER* QueriesPlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? qbl->AsPlayer() : nullptr;
}

bool QueriesIsStealState(int32_t type) { return type == 52; }

// The pass roll: the value decides above the floor F.
bool QueriesPassRoll(float value, float floor_value) {
    return QueriesUniform() < std::clamp(floor_value + (1.0f - floor_value) * value, 0.0f, 1.0f);
}

}  // namespace

float TeamAi_GetStrongSide(const AI_ACTOR* excluded) {
    const AI_TEAM* offense = AI_GetOffenseTeam();
    if (!offense) return 0.0f;
    const float direction = static_cast<float>(AI_GetOffenseDirection());
    float sum = 0.0f;
    for (AI_PLAYER* p = offense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (p == excluded) continue;
        if (p->position.x > 91.44f) sum += direction;
        else if (p->position.x < -91.44f) sum -= direction;
    }
    return sum > 0.0f ? 1.0f : (sum < 0.0f ? -1.0f : 0.0f);
}

bool TeamAi_IsOneOnOne() { return QueriesCountPlayers(AI_GetTeam(0)) == 1 && QueriesCountPlayers(AI_GetTeam(1)) == 1; }

float TeamAi_GetReactionModeFactor(int32_t mode) {
    // Modes the table does not name react at the normal pace.
    constexpr int32_t count = static_cast<int32_t>(sizeof(kQueriesReactionFactors) / sizeof(float));
    return mode >= 0 && mode < count ? kQueriesReactionFactors[mode] : 1.0f;
}

float TeamAi_GetReactionTime(bool quick) {
    const float u = QueriesUniform();
    const float delay = quick ? u : u * 1.5f + 0.5f;
    return static_cast<float>(AI_GetGameClock()->time) + delay * TeamAi_GetReactionModeFactor(GameSetup_GetMode());
}

bool TeamAi_IsStealInProgress(const AI_TEAM* team) {
    if (!team) return false;
    for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate)
        if (QueriesIsStealState(Guard_GetStateType(p)) || Bhv_FindActorBehaviour(p, Bhv_IsSteal) ||
            Bhv_FindActorBehaviour(p, Bhv_IsStealPass))
            return true;
    return false;
}

void TeamAi_LimitApproach(KZVECTOR4* point, const KZVECTOR4& anchor) {
    if (!point) return;
    const float dx = anchor.x - point->x, dz = anchor.z - point->z;
    const float d = std::hypot(dx, dz);
    if (d <= 0.0f) return;
    const float e = std::clamp(60.96f + (d - 457.2f) * 15.24f / 457.2f, 60.96f, 76.2f);
    const float step = std::min(d, e);
    point->x += dx / d * step;
    point->z += dz / d * step;
}

bool TeamAi_IsSpacingOpen(float a, float b, float c) {
    const TEAMAI_ROLE_TABLE* roles = Roles_GetTable();
    if (TeamAi_GetTeamPhase(AI_GetOffenseTeam()) == 1 && roles && roles->assignment_done) return false;
    return (a > b || a < 92903.03f) && b < 157006.13f && c > 304.8f;
}

bool TeamAi_IsNearerThan(const KZVECTOR4& point, const AI_ACTOR* actor, const AI_ACTOR* other) {
    // The court's lateral measure is the floor distance; the second test on
    // the leading bones reads the same floor points until the skeletons'
    // bones are tracked for the team AI.
    if (!actor || !other) return false;
    return Guard_FloorDistance(actor->position, point) < Guard_FloorDistance(other->position, point);
}

void TeamAi_GetFloorVelocity(const AI_ACTOR* actor, KZVECTOR4* out) {
    if (!actor || !out) return;
    *out = KZVECTOR4{actor->velocity.x, 0.0f, actor->velocity.z, 0.0f};
}

float Def_GetSwitchCost(const SWITCH_COST_ENTRY* entry, int32_t ball_flag) {
    if (!entry) return 0.0f;
    const bool user = entry->userPrevious != 0;
    float cost = 1.2f * entry->predictedDistance + 0.3f * entry->distance +
                 std::clamp(91.44f * (1.0f - entry->assignedTime), 0.0f, 91.44f);
    static const float kMismatch[2][3] = {{304.8f, 121.92f, 60.96f}, {121.92f, 91.44f, 60.96f}};
    const int32_t mismatch = entry->isPrevious ? 2 : std::clamp(entry->mismatch, 0, 2);
    cost += kMismatch[user ? 1 : 0][mismatch];
    if (user) {
        cost += std::clamp(1.25f * 1.2f * entry->predictedDistance - 152.4f, -152.4f, 0.0f);
        cost += std::clamp(106.68f * (1.0f - entry->userManDistance / 182.88f), 0.0f, 106.68f);
    }
    if (entry->userSwitchRequest && (entry->isPrevious || (entry->isPrevious != 0) != (entry->attackerHasBall != 0)))
        cost -= 76.2f;
    if (entry->isCurrent) {
        const float near_value = user ? -106.68f : -76.2f;
        const float far_value = user ? -182.88f : -106.68f;
        const float x = std::clamp((entry->defenderToBasket - 304.8f) / 426.72f, 0.0f, 1.0f);
        cost += near_value + (far_value - near_value) * x;
    } else {
        if (entry->holdActive) cost += 457.2f;
        if (entry->attackerFree) cost += 304.8f;
    }
    if (entry->screenedNotByAttacker) cost += 274.32f;
    else if (entry->screenedByPlayer) cost -= 274.32f;
    if (entry->isPrevious) cost -= 30.48f;
    if (entry->inHelpRole) cost += entry->isCurrent ? -91.44f : 91.44f;
    if (ball_flag) cost += entry->isCurrent ? -243.84f : 243.84f;
    return cost;
}

bool Pass_IsBadOutlet(AI_ACTOR* passer, AI_ACTOR* receiver) {
    if (!passer || !receiver) return false;
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    const float receiver_distance = Guard_FloorDistance(receiver->position, basket);
    if (receiver_distance > 975.36f) return true;
    const AI_PLAYER* p = QueriesPlayer(passer);
    const AI_PLAYER* r = QueriesPlayer(receiver);
    if (!p || !r) return false;
    const bool guard_passer = p->position_slot == 1 || p->position_slot == 2;
    const bool guard_receiver = r->position_slot == 1 || r->position_slot == 2;
    if (!guard_passer || guard_receiver) return false;
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    const float shot_clock = flow ? static_cast<float>(flow->shot_clock.time) : 0.0f;
    return AI_IsHalfCourtBallInFrontcourt() && receiver_distance >= 670.56f &&
           Guard_FloorDistance(passer->position, basket) >= 670.56f && shot_clock >= 13.0f &&
           Guard_FloorDistance(passer->position, receiver->position) <= 304.8f;
}

bool Pass_ShouldThrowAhead(AI_ACTOR* passer, AI_ACTOR* receiver, float value, bool lob, int32_t) {
    AI_PLAYER* receiver_player = QueriesPlayer(receiver);
    AI_PLAYER* passer_player = QueriesPlayer(passer);
    if (!passer_player || !receiver_player) return false;
    const float pass_distance = Guard_FloorDistance(passer->position, receiver->position);
    // An inbound pass never goes longer than 45 feet ahead.
    if (GameType_GetGameState() == 8 && pass_distance > 1371.6f) return false;
    const float m = Guard_FloorDistance(receiver->position, Guard_GetAttackedBasket());
    const bool shooting = Mvs_IsInShotState(passer_player);
    const bool open = lob ? Pass_IsGoodFinisher(receiver_player) : Pass_IsAheadTarget(receiver_player, m);
    if (!open) return false;
    static const MATH_POINT kDistance[] = {{975.36f, 0.25f}, {1371.6f, 0.99f}};
    value *= Math_LookupPiecewiseLinear(pass_distance, kDistance, 2);
    float floor_value = 0.0f;
    if (lob && value >= 0.0f) floor_value = 0.0f;
    else if (value >= 0.9f && !Pass_IsBadOutlet(passer, receiver)) floor_value = 0.5f;
    else return false;
    return QueriesPassRoll(value, floor_value) && !shooting;
}

void Def_ArmBlocksAtShot(AI_ACTOR* shooter, int32_t flag) {
    const int32_t state = GameType_GetGameState();
    if (state != 10 && state != 18) return;
    AI_PLAYER* player = QueriesPlayer(shooter);
    if (!player || GameType_IsThreePointShootout()) return;
    const AI_TEAM* opponents = player->team == AI_GetTeam(0) ? AI_GetTeam(1) : AI_GetTeam(0);
    if (!opponents || flag != 0) return;
    for (AI_PLAYER* p = opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (Bhv_IsUserDriven(p)) continue;
        auto* block = Bhv_FindAs<BHV_BLOCK>(p);
        if (block && block->jump_delay <= 0.0f) block->jump_delay = kQueriesBlockBaseDelay + 0.1f * QueriesUniform();
    }
}
