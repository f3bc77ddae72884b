#include "basketball/ai/inbound_setup.h"

#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_inbound.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/gameflow_restart.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/gameflow/gameflow_state.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamesetup.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/inbound_setup_services.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

INBOUND_RECORD g_inbound_record{};

// A participant farther than this from his spot is brought this near.
constexpr float kInboundKeepNearDistance = 609.6f;
// The behaviour stack's history flag: a warp starts the stack afresh.
constexpr uint32_t kInboundStackHistoryFlag = 0x20;
constexpr int32_t kInboundRuleNoInboundStick = 5;

constexpr int32_t kInboundRuleHalfCourtSpread = 10;
constexpr int32_t kInboundStateNoInbounder = 10;
constexpr int32_t kInboundStateInbound = 8;
constexpr uint32_t kInboundControllerHeld = 0x2;
// Commands a player may still give while his motion state restricts input.
constexpr int32_t kInboundLastAllowedCommand = 21;
constexpr uint32_t kInboundRestrictedInput = 0x20;

float InboundSetupDraw() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

bool InboundIsOutOfPlay(const AI_PLAYER* player) { return (player->flags & 3u) != 0; }

int32_t InboundOffenseDirection() {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    return AiTeam_GetAttackDirection(flow ? flow->offense : nullptr);
}

void InboundSendTo(AI_PLAYER* player, const KZVECTOR4& target) {
    Bhv_PopBehaviour(player);
    Bhv_PushInboundMoveToPosition(player, target);
    Motion_RequestJogTo(player, target);
}

uint32_t InboundHeadingTo(const KZVECTOR4& from, const KZVECTOR4& to) { return AI_HeadingOf(to.x - from.x, to.z - from.z); }

}  // namespace

INBOUND_RECORD* Inbound_GetRecord() { return &g_inbound_record; }

void Inbound_ClearRecord() { g_inbound_record = INBOUND_RECORD{}; }

uint32_t Inbound_GetInbounderFacing(const KZVECTOR4& spot) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (spot.z > court->HalfLength) return 0x8000;
    if (spot.z < -court->HalfLength) return 0;
    return spot.x > court->HalfWidth ? 0xC000 : 0x4000;
}

void Inbound_PlaceParticipant(int32_t index, bool keep_near) {
    if (!g_inbound_record.valid || index < 0 || index >= 5) return;
    AI_PLAYER* player = g_inbound_record.participants[index];
    if (!player) return;
    const KZVECTOR4& spot = g_inbound_record.spots[index];
    if (BHV_ACTOR_DATA* stack = Bhv_GetStack(player)) stack->stack_flags &= ~kInboundStackHistoryFlag;
    AI_ResetActorForWarp(player);

    uint32_t facing = 0;
    if (keep_near) {
        const KZVECTOR4 stood = player->position;
        const float dx = stood.x - spot.x;
        const float dz = stood.z - spot.z;
        const float distance = std::hypot(dx, dz);
        if (distance > kInboundKeepNearDistance) {
            const float scale = kInboundKeepNearDistance / distance;
            AI_WarpActorTo(player, spot.x + dx * scale, spot.z + dz * scale);
        }
        facing = InboundHeadingTo(stood, spot);
    } else {
        AI_WarpActorTo(player, spot.x, spot.z);
        facing = index == INBOUND_INBOUNDER ? Inbound_GetInbounderFacing(spot)
                                            : InboundHeadingTo(spot, g_inbound_record.spots[INBOUND_INBOUNDER]);
    }
    Mvs_SetActorDirection(player, facing);
}

bool Inbound_FilterInbounderStick(float* stick_speed, uint32_t* stick_direction) {
    if (!TeamAi_IsPhase3()) return false;
    const int32_t signed_direction = static_cast<int16_t>(static_cast<uint16_t>(*stick_direction & 0xffffu));
    const int32_t off_ahead = std::abs(signed_direction);
    if (GameType_GetRuleFlag(kInboundRuleNoInboundStick) || !GameFlow_GetReadyFlag() || off_ahead < 0x2000 ||
        off_ahead > 0x6000) {
        *stick_speed = 0.0f;
        return true;
    }
    *stick_direction = signed_direction > 0 ? 0x4000u : 0xC000u;
    return true;
}

void Inbound_ClearControllerInput(AI_QBL_ACTOR* actor) {
    if (!actor || actor->kind != AI_KIND_COURT_PLAYER || !actor->controller) return;
    actor->controller->flags |= kInboundControllerHeld;
    actor->controller->input.stickSpeed = 0.0f;
    actor->controller->input.inputFlags = 0;
}

void Inbound_AssignBehaviours() {
    AI_PLAYER* inbounder = GameType_GetGameState() == kInboundStateNoInbounder
                               ? nullptr
                               : g_inbound_record.participants[INBOUND_INBOUNDER];
    AI_PLAYER* receiver = g_inbound_record.participants[INBOUND_RECEIVER];
    if (inbounder) {
        Bhv_PopBehaviour(inbounder);
        Bhv_PushInbounderThrowPass(inbounder, 0);  // skipped when one is already on his stack
        Bhv_PushInbounderMoveToPoint(inbounder);
        Inbound_ClearControllerInput(inbounder);
    }
    if (receiver) {
        Bhv_PopBehaviour(receiver);
        Bhv_PushReceiveHalfCourtInbound(receiver);
        Inbound_ClearControllerInput(receiver);
    }
    Inbound_SpreadPlayers(inbounder, receiver);
}

namespace {

// Half-court rules: the away side scatters between the lane line and the
// baseline, 8 to 16 ft off the long axis, on a random side each.
void InboundScatterAwayTeam(AI_PLAYER* inbounder, AI_PLAYER* receiver, int32_t direction) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    AI_TEAM* away = AI_GetTeam(1);
    for (AI_PLAYER* player = away ? away->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; player;
         player = player->next_teammate) {
        if (player == inbounder || player == receiver || InboundIsOutOfPlay(player)) continue;
        const float u1 = InboundSetupDraw();
        const float side = (KZRandom_Next(KZRandom_GetGlobal()) & 1u) ? 1.0f : -1.0f;
        const float u2 = InboundSetupDraw();
        const float depth = court->FreeThrowLineZ + (court->HalfLength - court->FreeThrowLineZ) * u2;
        InboundSendTo(player, KZVECTOR4{side * (243.84f + 243.84f * u1), 0.0f, static_cast<float>(direction) * depth, 1.0f});
    }
}

}  // namespace

void Inbound_SpreadPlayers(AI_PLAYER* inbounder, AI_PLAYER* receiver) {
    const int32_t direction = InboundOffenseDirection();
    if (GameType_GetRuleFlag(kInboundRuleHalfCourtSpread)) {
        InboundScatterAwayTeam(inbounder, receiver, direction);
        return;
    }
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    // Offense: alternate sides, 12 to 18 ft off the long axis, up to 10 ft
    // past the lane line toward the baseline.
    float side = (KZRandom_Next(KZRandom_GetGlobal()) & 1u) ? -1.0f : 1.0f;
    for (AI_PLAYER* player = flow && flow->offense ? flow->offense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr;
         player; player = player->next_teammate) {
        if (player == inbounder || player == receiver) continue;
        const float u1 = InboundSetupDraw();
        const float u2 = InboundSetupDraw();
        InboundSendTo(player, KZVECTOR4{side * (365.76f + 182.88f * u1), 5.0f,
                                        static_cast<float>(direction) * (court->FreeThrowLineZ + 304.8f * u2), 1.0f});
        side = -side;
    }
    // Defense: back on their men (or where they stand), inside the court.
    for (AI_PLAYER* player = flow && flow->defense ? flow->defense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr;
         player; player = player->next_teammate) {
        if (player == inbounder || player == receiver) continue;
        Bhv_PopBehaviour(player);
        Bhv_RestartDefence(player, 0);
        const AI_ACTOR* opponent = AI_GetMatchupOpponent(player);
        KZVECTOR4 target = opponent ? opponent->position : player->position;
        Court_ClampPointToBounds(&target, -45.72f);
        Motion_RequestJogTo(player, target);
    }
}

namespace {

// Half-court rules keep a user's defender from walking onto the point
// between the lane line and the check spot.
void InboundKeepOffLaneLine(AI_PLAYER* player, CON_CONTROLLER* controller) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float direction = static_cast<float>(InboundOffenseDirection());
    const bool mode6 = GameMode_GetSetupMode() == 6;
    const float e = mode6 ? 396.24f : 243.84f;
    const float f = mode6 ? 91.44f : 0.0f;
    const float base = court->FreeThrowLineZ - 182.88f;
    const KZVECTOR4 point{0.0f, 0.0f, direction * ((base - e) + (base - f)) * 0.5f, 1.0f};
    if (Actor_GetDistanceTo(player, point) >= 182.88f) return;
    const int32_t off = static_cast<int16_t>(static_cast<uint16_t>(
        (controller->input.stickDirection - Actor_GetHeadingTo(player, point)) & 0xffffu));
    if (std::abs(off) < 0x4000) controller->input.stickSpeed = 0.0f;
}

}  // namespace

void Inbound_FilterUserInput(AI_PLAYER* player) {
    CON_CONTROLLER* controller = player ? player->controller : nullptr;
    if (!controller) return;
    if (player->motion_data && (player->motion_data->motion_flags & kInboundRestrictedInput) &&
        (controller->input.request < 1 || controller->input.request > kInboundLastAllowedCommand))
        controller->input.request = 0;
    if (GameType_GetGameState() != kInboundStateInbound) return;
    if (player != g_inbound_record.participants[INBOUND_INBOUNDER]) {
        Con_AdjustInboundDefence(player);
        if (GameType_GetRuleFlag(kInboundRuleNoInboundStick) && player != g_inbound_record.participants[INBOUND_RECEIVER])
            InboundKeepOffLaneLine(player, controller);
        return;
    }
    Inbound_FilterInbounderStick(&controller->input.stickSpeed, &controller->input.stickDirection);
}
