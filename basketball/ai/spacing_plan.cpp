#include "basketball/ai/spacing_plan.h"

#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/courtspots.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/play_roles.h"
#include "basketball/ai/spacing_plan_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr uint32_t kSpacingUsableSpots = 0xffffffc0u;
constexpr uint32_t kSpacingPasserSpots = 0x640;     // 6, 9, 10
constexpr uint32_t kSpacingPairSpots = 0xfffe0;     // 5-19
constexpr uint32_t kSpacingInsideSpots = 0xf00000;  // 20-23
constexpr uint32_t kSpacingShortSpots = 0xf8000;    // 15-19
constexpr uint32_t kSpacingWeakShooterSpots = 0xff8000;  // 15-23
constexpr int32_t kSpacingRightPost = 22;
constexpr int32_t kSpacingLeftPost = 23;
constexpr int32_t kSpacingRightElbow = 20;
constexpr int32_t kSpacingLeftElbow = 21;
constexpr int32_t kSpacingTopSpot = 15;
constexpr float kSpacingPostCentre = 152.4f;
constexpr float kSpacingMirrorWidth = 121.92f;
constexpr float kSpacingMoveFar = 45.72f;
constexpr int32_t kSpacingInbound = 8;
constexpr int32_t kSpacingPostAttribute = 74;
constexpr int32_t kSpacingShootingAttribute = 76;

bool g_formation_move_done = false;

bool SpacingIsRight(int32_t spot) { return spot >= 0 && spot < 32 && ((COURT_SPOTS_RIGHT >> spot) & 1u); }
bool SpacingIsLeft(int32_t spot) { return spot >= 0 && spot < 32 && ((COURT_SPOTS_LEFT >> spot) & 1u); }

uint32_t SpacingNeighbours(int32_t spot) {
    const COURT_SPOT* entry = CourtSpot_Get(spot);
    return entry ? entry->neighbours : 0u;
}

float SpacingOffenseSign() { return AI_GetOffenseDirection() < 0 ? -1.0f : 1.0f; }

bool SpacingIsAssigned(const SPACING_PLAN* plan, const AI_PLAYER* player) {
    return (plan->assigned_mask >> SpacingPlan_GetSlotIndex(player)) & 1u;
}

template <class VISIT>
void SpacingForEachBySlot(AI_TEAM* team, VISIT visit) {
    for (int32_t slot = 1; slot <= 5; ++slot)
        if (AI_PLAYER* player = AiTeam_GetPlayerAtSlot(team, slot)) visit(player);
}

bool SpacingFindBest(int32_t* out, AI_PLAYER* player, uint32_t mask, bool restrict) {
    return mask != 0 && CourtSpot_FindBestForActor(out, player, mask, restrict);
}

}  // namespace

uint32_t SpacingPlan_GetWideNeighbours(int32_t spot) {
    switch (spot) {
        case 7: return 0x108000;
        case 9: return 0x100000;
        case 11: return 0x10000;
        case 15: return 0x180;
        case 16: return 0x800;
        case 18: return 0x10000;
        case 20: return 0xa40280;
        case 22: return 0xa52800;
        default: return 0;
    }
}

int32_t SpacingPlan_GetSlotIndex(const AI_PLAYER* player) {
    const int32_t index = player ? player->position_slot - 1 : 0;
    return index < 0 ? 0 : (index > 4 ? 4 : index);
}

void SpacingPlan_Reset(SPACING_PLAN* plan) {
    plan->assigned_mask = 0;
    plan->free_mask = kSpacingUsableSpots;
    plan->second_mask = kSpacingUsableSpots;
    plan->right_count = 0;
    plan->left_count = 0;
}

void SpacingPlan_AssignSpot(SPACING_PLAN* plan, AI_PLAYER* player, int32_t spot, bool wide) {
    if (!plan || !player || spot < 0 || spot >= COURT_SPOT_COUNT) return;
    const uint32_t bit = 1u << spot;
    const int32_t index = SpacingPlan_GetSlotIndex(player);
    CourtSpot_GetPoint(&plan->points[index], spot, 0.0f);
    if (SpacingIsRight(spot) && ++plan->right_count >= 3) plan->free_mask &= ~COURT_SPOTS_RIGHT;
    if (SpacingIsLeft(spot) && ++plan->left_count >= 3) plan->free_mask &= ~COURT_SPOTS_LEFT;
    const uint32_t neighbours = SpacingNeighbours(spot);
    if (wide) {
        const uint32_t taken = bit | neighbours | SpacingPlan_GetWideNeighbours(spot);
        plan->free_mask &= ~taken;
        plan->second_mask &= ~taken;
    } else {
        plan->free_mask &= ~(bit | neighbours);
        plan->second_mask &= ~bit;
    }
    plan->assigned_mask |= 1u << index;
    plan->spots[index] = spot;
}

void SpacingPlan_SetUpPostEntry(SPACING_PLAN* plan, AI_TEAM* team, AI_PLAYER* passer, AI_PLAYER* post,
                                int32_t* requested_spot) {
    if (!plan || !passer || !post) return;
    int32_t passer_spot = 0;
    int32_t post_spot = kSpacingRightPost;
    if (requested_spot && *requested_spot != 0) {
        CourtSpot_FindBestForActor(&passer_spot, passer, kSpacingPasserSpots, false);
        if (SpacingIsRight(passer_spot)) post_spot = kSpacingRightPost;
        else if (SpacingIsLeft(passer_spot)) post_spot = kSpacingLeftPost;
        else post_spot = SpacingOffenseSign() * passer->position.x > 0.0f ? kSpacingRightPost : kSpacingLeftPost;
    } else {
        const float x = SpacingOffenseSign() * post->position.x;
        uint32_t mask = (1u << kSpacingRightPost) | (1u << kSpacingLeftPost);
        if (x > kSpacingPostCentre) mask = 1u << kSpacingRightPost;
        else if (x < -kSpacingPostCentre) mask = 1u << kSpacingLeftPost;
        CourtSpot_FindBestForActor(&post_spot, post, mask, false);
        passer_spot = SpacingIsLeft(post_spot) ? 10 : 9;
    }
    if (requested_spot) *requested_spot = passer_spot;
    SpacingPlan_Reset(plan);
    SpacingPlan_AssignSpot(plan, post, post_spot, true);
    SpacingPlan_AssignSpot(plan, passer, passer_spot, true);
    plan->free_mask &= ~(1u << kSpacingTopSpot);
    SpacingPlan_AssignRemaining(plan, team);
}

void SpacingPlan_SetUpPair(SPACING_PLAN* plan, AI_TEAM* team, AI_PLAYER* first, AI_PLAYER* second) {
    if (!plan || !first || !second) return;
    SpacingPlan_Reset(plan);
    int32_t first_spot = 0;
    CourtSpot_FindBestForActor(&first_spot, first, kSpacingPairSpots, false);
    SpacingPlan_AssignSpot(plan, first, first_spot, true);
    bool right_elbow = SpacingIsRight(first_spot);
    if (!SpacingIsRight(first_spot) && !SpacingIsLeft(first_spot))
        right_elbow = (KZRandom_Next(KZRandom_GetGlobal()) & 1u) == 0;
    SpacingPlan_AssignSpot(plan, second, right_elbow ? kSpacingRightElbow : kSpacingLeftElbow, false);
    SpacingPlan_AssignRemaining(plan, team);
}

AI_PLAYER* SpacingPlan_PlacePostPlayer(SPACING_PLAN* plan, AI_TEAM* team) {
    if (!plan) return nullptr;
    AI_PLAYER* chosen = nullptr;
    SpacingForEachBySlot(team, [&](AI_PLAYER* player) {
        if (!SpacingIsAssigned(plan, player) && AI_GetPlayerAttribute(player, kSpacingPostAttribute) >= -1.0f)
            chosen = player;
    });
    if (!chosen) return nullptr;
    int32_t spot = 0;
    if (!SpacingFindBest(&spot, chosen, plan->free_mask & kSpacingInsideSpots, false) &&
        !SpacingFindBest(&spot, chosen, plan->free_mask & kSpacingShortSpots, false))
        return nullptr;
    SpacingPlan_AssignSpot(plan, chosen, spot, false);
    return chosen;
}

void SpacingPlan_AssignRemaining(SPACING_PLAN* plan, AI_TEAM* team) {
    if (!plan) return;
    // A weak shooter goes inside first, where his shot matters least.
    AI_PLAYER* weak = nullptr;
    float weakest = 0.0f;
    SpacingForEachBySlot(team, [&](AI_PLAYER* player) {
        if (SpacingIsAssigned(plan, player)) return;
        const float shooting = AI_GetPlayerAttribute(player, kSpacingShootingAttribute);
        if (shooting <= 0.09f && (!weak || shooting <= weakest)) weak = player, weakest = shooting;
    });
    int32_t spot = 0;
    if (weak && SpacingFindBest(&spot, weak, plan->free_mask & kSpacingWeakShooterSpots, true))
        SpacingPlan_AssignSpot(plan, weak, spot, false);

    AI_PLAYER* waiting[5] = {};
    int32_t count = 0;
    int32_t right = 0;
    int32_t left = 0;
    SpacingForEachBySlot(team, [&](AI_PLAYER* player) {
        if (SpacingIsAssigned(plan, player)) {
            const float x = plan->points[SpacingPlan_GetSlotIndex(player)].x;
            if (x > 1.0f) ++right;
            else if (x < -1.0f) ++left;
            return;
        }
        waiting[count++] = player;
        if (player->position.x > 0.0f) ++right;
        else ++left;
    });
    const bool descending = right > left;
    for (int32_t i = 1; i < count; ++i)
        for (int32_t j = i; j > 0; --j) {
            const bool swap = descending ? waiting[j]->position.x > waiting[j - 1]->position.x
                                         : waiting[j]->position.x < waiting[j - 1]->position.x;
            if (!swap) break;
            AI_PLAYER* held = waiting[j];
            waiting[j] = waiting[j - 1];
            waiting[j - 1] = held;
        }
    for (int32_t i = 0; i < count; ++i) {
        AI_PLAYER* player = waiting[i];
        if (!SpacingFindBest(&spot, player, plan->free_mask, true)) {
            const uint32_t mask = plan->free_mask ? plan->free_mask : plan->second_mask;
            if (mask == 0) continue;
            spot = CourtSpot_FindNearestToPoint(player->position, mask, 0.0f);
        }
        SpacingPlan_AssignSpot(plan, player, spot, false);
    }
}

bool Formation_ShouldMirror(const KZVECTOR4 points[5]) {
    AI_TEAM* offense = AI_GetOffenseTeam();
    AI_PLAYER* handler = AI_GetGameBallHoldingPlayer();
    int32_t same = 0;
    int32_t opposite = 0;
    for (AI_PLAYER* p = offense ? offense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p;
         p = p->next_teammate) {
        if (std::fabs(p->position.x) <= kSpacingMirrorWidth) continue;
        const KZVECTOR4& point = points[SpacingPlan_GetSlotIndex(p)];
        if (std::fabs(point.x) <= kSpacingMirrorWidth) continue;
        const bool other_side = p->position.x * point.x < 0.0f;
        if (p == handler) return other_side;
        if (other_side) ++opposite;
        else ++same;
    }
    return opposite > same;
}

void Formation_MovePlayerTo(AI_PLAYER* player, const KZVECTOR4& target) {
    if (!player || Formation_IsPlayerExcluded(player)) return;
    if (GameType_GetGameState() == kSpacingInbound && AI_GetInbounder() == player) return;
    const float dx = target.x - player->position.x;
    const float dz = target.z - player->position.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    if (distance < kSpacingMoveFar) return;
    int32_t speed = distance < 91.44f ? 4 : (distance < 213.36f ? 2 : 1);
    if (!TeamAi_AllowsFormationSpeed(player->team)) speed = 0;
    Bhv_PushMoveToPoint(player, target, speed, 0, 1, 0, 0.0f);
}

void Formation_MoveTeamTo(FORMATION_SET* set, KZVECTOR4 points[5], AI_PLAYER* ball_player, bool mirror) {
    AI_TEAM* offense = AI_GetOffenseTeam();
    if (set) {
        for (AI_PLAYER*& actor : set->actors) actor = nullptr;
        set->actors[0] = ball_player;
        Play_FillRoles(set->actors, offense);
        set->flags = 0;
        for (int32_t k = 0; k < 5; ++k)
            if (set->actors[k]) set->targets[k].point = points[SpacingPlan_GetSlotIndex(set->actors[k])];
        set->moved = 1;
        if (mirror && Formation_ShouldMirror(points))
            for (FORMATION_TARGET& target : set->targets) target.point.x = -target.point.x;
        set->scales[0] = set->scales[1] = 1.0f;
    } else {
        if (mirror && Formation_ShouldMirror(points))
            for (int32_t k = 0; k < 5; ++k) points[k].x = -points[k].x;
        for (AI_PLAYER* p = offense ? offense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p;
             p = p->next_teammate)
            Formation_MovePlayerTo(p, points[SpacingPlan_GetSlotIndex(p)]);
    }
    g_formation_move_done = true;
}

bool* Formation_GetMoveDoneFlag() { return &g_formation_move_done; }
