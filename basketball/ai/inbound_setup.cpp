#include "basketball/ai/inbound_setup.h"

#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_stack.h"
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
