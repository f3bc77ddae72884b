#include "basketball/ai/play_roles.h"

#include <algorithm>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_transition.h"
#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/play_roles_services.h"
#include "basketball/ai/playdata.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/gametypes/gametype.h"
#include "qbl/coaching/playdata.h"

namespace {

PLAY_STATE g_play_state{};

constexpr int32_t kPlayInboundState = 8;
constexpr int32_t kPlayLiveState = 10;
constexpr float kPlayInboundThresholdSq = 209031.84f;  // 15 ft
constexpr float kPlayCalledThresholdSq = 301005.88f;   // 18 ft
constexpr float kPlayLooseThresholdSq = 133780.39f;    // 12 ft
constexpr float kPlayUnreachableSq = 3.4028235e38f;
constexpr float kPlayNearSpot = 121.92f;
constexpr uint32_t kPlayStackHistoryFlag = 0x20;

int32_t PlaySlotOf(const AI_PLAYER* player) { return player ? player->position_slot : 0; }

bool PlayIsPlainCall(const AI_TEAM* team);

float PlayDistanceSq(const AI_PLAYER* player, const KZVECTOR4& target) {
    const float dx = player->position.x - target.x;
    const float dz = player->position.z - target.z;
    return dx * dx + dz * dz;
}

bool PlayIsUserDriven(const AI_PLAYER* player) {
    return player->controller && player->controller->slot >= 0 && player->controller->flags == 0;
}

bool PlayHoldsBall(const AI_PLAYER* player) { return AI_GetGameBallHoldingPlayer() == player; }

KZVECTOR4 PlayTargetOf(int32_t role, const AI_PLAYER* player) {
    return g_play_state.spots_valid ? g_play_state.start_spots[role] : player->position;
}

void PlayPushMoveOrder(AI_PLAYER* player, const KZVECTOR4& target, int32_t speed_kind) {
    const BHV_ACTOR_DATA* stack = Bhv_GetStack(player);
    if (!stack || stack->depth > 1) return;
    Bhv_PopBehaviour(player);
    Bhv_PushMoveToPoint(player, target, speed_kind, 0, 0, 0, 0.0f);
}

bool PlayIsPlainCall(const AI_TEAM* team) {
    const int32_t kind = Offense_GetCallKind(team);
    return kind == 0 || kind == 1;
}

}  // namespace

PLAY_STATE* Play_GetState() { return &g_play_state; }
void Play_ClearState() { g_play_state = PLAY_STATE{}; }

uint32_t Play_AssignRoles(AI_TEAM* team, AI_PLAYER** roles, uint32_t reference, AI_PLAYER* designated) {
    const PLAY_RECORD* play = PlayData_GetPlay(reference);
    if (!play) {
        for (int32_t role = 0; role < PLAY_ROLE_COUNT; ++role) roles[role] = AiTeam_GetPlayerAtSlot(team, role + 1);
        return reference;
    }
    const int32_t type = static_cast<int32_t>((play->Info >> PLAY_INFO_TYPE_SHIFT) & 0xFu);
    if (type >= 2 && type <= 5) {
        const int32_t first = PlayRef_GetSlot(reference, PLAY_REF_FIRST_SHIFT);
        const int32_t second = PlayRef_GetSlot(reference, PLAY_REF_SECOND_SHIFT);
        if ((first != 0) != (second != 0)) {
            AI_PLAYER* named = AiTeam_GetPlayerAtSlot(team, first ? first : second);
            AI_PLAYER* partner = named ? Coach_GetPlayPartner(named, type) : nullptr;
            if (partner) reference = PlayRef_WithSlot(reference, first ? PLAY_REF_SECOND_SHIFT : PLAY_REF_FIRST_SHIFT,
                                                      partner->position_slot);
        }
    }
    const bool inbound_play = ((play->Info >> PLAY_INFO_KIND_SHIFT) & 7u) != 0;
    if (inbound_play && GameType_GetGameState() != kPlayLiveState) {
        AI_QBL_ACTOR* inbounder = AI_GetInbounder();
        AI_PLAYER* player = inbounder ? inbounder->AsPlayer() : nullptr;
        reference = PlayRef_WithSlot(reference, PLAY_REF_INBOUNDER_SHIFT, PlaySlotOf(player));
    }
    const int32_t first = PlayRef_GetSlot(reference, PLAY_REF_FIRST_SHIFT);
    const int32_t second = inbound_play ? 0 : PlayRef_GetSlot(reference, PLAY_REF_SECOND_SHIFT);
    const int32_t key = inbound_play ? PlayRef_GetSlot(reference, PLAY_REF_INBOUNDER_SHIFT) : PlaySlotOf(designated);
    int32_t slots[PLAY_ROLE_COUNT] = {};
    Coach_MapPlayRoles(reference, first, second, key, slots);
    for (int32_t role = 0; role < PLAY_ROLE_COUNT; ++role) roles[role] = AiTeam_GetPlayerAtSlot(team, slots[role] + 1);
    return reference;
}

uint32_t Play_StartCall(AI_TEAM* team, PLAY_STATE* state, uint32_t reference) {
    if (reference == 0) reference = Coach_ChoosePlay(team);
    if (reference == 0) return GameType_GetGameState() == kPlayInboundState ? 0 : PLAY_REF_FALLBACK;
    AI_PLAYER* designated = team && team->game_record ? team->game_record->designated_player : nullptr;
    state->reference = Play_AssignRoles(team, state->role_players, reference, designated);
    return state->reference;
}

void Play_FillRoles(AI_PLAYER** roles, AI_TEAM* team) {
    for (int32_t slot = 1; slot <= PLAY_ROLE_COUNT; ++slot) {
        AI_PLAYER* player = AiTeam_GetPlayerAtSlot(team, slot);
        if (!player || std::find(roles, roles + PLAY_ROLE_COUNT, player) != roles + PLAY_ROLE_COUNT) continue;
        for (int32_t role = 0; role < PLAY_ROLE_COUNT; ++role) {
            if (roles[role]) continue;
            roles[role] = player;
            break;
        }
    }
}

bool Play_ArePlayersSet(AI_TEAM* team, bool* user_moved) {
    *user_moved = false;
    const int32_t state = GameType_GetGameState();
    const bool positions_matter = !PlayIsPlainCall(team) && state != kPlayInboundState;
    const uint32_t reference = g_play_state.reference;
    const int32_t category = Coach_GetPlayCategory(reference);
    const bool key_players_only = positions_matter && (reference & 0xFu) == 5 && (category == 2 || category == 3);
    const float threshold = state == kPlayInboundState ? kPlayInboundThresholdSq
                            : positions_matter     ? kPlayCalledThresholdSq
                                                   : kPlayLooseThresholdSq;
    AI_QBL_ACTOR* inbounder = AI_GetInbounder();
    int32_t counted = 0;
    int32_t players = 0;
    for (int32_t role = 0; role < PLAY_ROLE_COUNT; ++role) {
        AI_PLAYER* player = g_play_state.role_players[role];
        if (!player) continue;
        ++players;
        if (player == inbounder || Coach_IsUnderUserControl(team, player)) continue;
        const float direction = static_cast<float>(AiTeam_GetAttackDirection(team));
        if (PlayIsUserDriven(player)) {
            if (state == kPlayInboundState || (reference & 0xFu) == 5) continue;
            if (!Coach_IsAutomaticPlay(team) && PlayHoldsBall(player) && direction * player->position.z > 0.0f) continue;
        }
        float limit = threshold;
        if (!((g_play_state.step_role_mask >> role) & 1u))
            limit = player == Coach_GetBallRolePlayer(team) ? kPlayInboundThresholdSq : kPlayUnreachableSq;
        const KZVECTOR4 target = PlayTargetOf(role, player);
        if (state == kPlayLiveState && PlayHoldsBall(player) && direction * target.z > 0.0f &&
            direction * player->position.z < std::min(direction * target.z - 121.92f, 243.84f)) {
            Play_SendPlayerToSpot(player, team, target, 0);
            return false;
        }
        if (!(PlayDistanceSq(player, target) > limit)) continue;
        if (PlayIsUserDriven(player)) *user_moved = true;
        PlayPushMoveOrder(player, target, 1);
        if (PlayHoldsBall(player) && PlayDistanceSq(player, target) > kPlayCalledThresholdSq) return false;
        const bool key_player = role == 0 || role == 1;
        if (!key_players_only || key_player) ++counted;
    }
    if (players == PLAY_ROLE_COUNT && positions_matter) return counted < 3;
    return counted == 0;
}

int32_t Play_GetMoveSpeedKind(const AI_TEAM* team, AI_PLAYER* player, const KZVECTOR4& target) {
    if (GameType_GetGameState() != kPlayInboundState) return Coach_GetDefaultMoveSpeedKind(team);
    if (TeamAi_GetTeamPhase(team) > 2) return 1;
    return player && PlayDistanceSq(player, target) > kPlayInboundThresholdSq ? 3 : 4;
}

void Play_SendPlayerToSpot(AI_PLAYER* player, AI_TEAM* team, const KZVECTOR4& target, int32_t first_flag) {
    BHV_ACTOR_DATA* stack = player ? Bhv_GetStack(player) : nullptr;
    if (!stack) return;
    if (GameType_GetGameState() != kPlayInboundState && stack->depth <= 1 &&
        PlayDistanceSq(player, target) <= kPlayNearSpot * kPlayNearSpot)
        return;
    const bool history_was_clear = (stack->stack_flags & kPlayStackHistoryFlag) == 0;
    if (history_was_clear && Bhv_TopCarriesFlag(player, kPlayStackHistoryFlag)) stack->stack_flags |= kPlayStackHistoryFlag;
    Bhv_PopBehaviour(player);
    Bhv_PushMoveToPoint(player, target, Play_GetMoveSpeedKind(team, player, target), first_flag, 1, 0, 0.0f);
    if (history_was_clear) stack->stack_flags &= ~kPlayStackHistoryFlag;
}

void Play_SendPlayersToSpots(AI_TEAM* team, bool skip_ball_role) {
    const float direction = static_cast<float>(AiTeam_GetAttackDirection(team));
    int32_t counted = 0;
    if (GameType_GetGameState() == kPlayLiveState)
        for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate)
            if (direction * p->position.z <= 243.84f) ++counted;
    const AI_BALL* ball = AI_GetGameBall();
    const bool ball_back = ball && direction * ball->body.position.z <= -152.4f;
    struct PLAY_ORDER {
        AI_PLAYER* player;
        int32_t role;
        float key;
    };
    PLAY_ORDER order[PLAY_ROLE_COUNT];
    int32_t count = 0;
    AI_QBL_ACTOR* inbounder = AI_GetInbounder();
    for (int32_t role = 0; role < PLAY_ROLE_COUNT; ++role) {
        AI_PLAYER* player = g_play_state.role_players[role];
        if (!player) continue;
        if (skip_ball_role && (role == g_play_state.ball_role || player == inbounder)) continue;
        const float key = ball_back ? -direction * player->position.z : PlayDistanceSq(player, PlayTargetOf(role, player));
        order[count++] = {player, role, key};
    }
    // Largest key first; adjacent swaps only when strictly smaller.
    for (int32_t pass = 0; pass < count; ++pass)
        for (int32_t i = 0; i + 1 < count; ++i)
            if (order[i].key < order[i + 1].key) std::swap(order[i], order[i + 1]);
    AI_PLAYER* left = nullptr;
    AI_PLAYER* right = nullptr;
    if (counted >= 4) Coach_PickWingRunners(team, &left, &right);
    for (int32_t k = 0; k < count; ++k) {
        AI_PLAYER* player = order[k].player;
        if (Coach_IsUnderUserControl(team, player)) continue;
        const KZVECTOR4 target = PlayTargetOf(order[k].role, player);
        const int32_t first_flag = k == 0 && ball_back ? 1 : 0;
        Play_SendPlayerToSpot(player, team, target, first_flag);
        if (player == left) Bhv_PushRunWing(player, target, -1.0f, first_flag);
        if (player == right) Bhv_PushRunWing(player, target, 1.0f, first_flag);
        if (counted == 0 && PlayIsPlainCall(team)) Bhv_PushWaitTime(player, 0.1f * static_cast<float>(std::min(k, 4)));
    }
}
