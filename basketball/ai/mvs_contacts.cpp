#include "basketball/ai/mvs_contacts.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/mvs_collision.h"
#include "basketball/ai/mvs_contact_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/gameflow/gameclock.h"
#include "common/ai/ai_clock.h"

namespace {

// Ball-handling bit of the motion data that lets even a soft contact reach
// the ball handler.
constexpr uint32_t kContactHandlerExposed = 0x40u;
constexpr float kContactPlaneMinDistance = 25.4f;

AI_TEAM* ContactTeam(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? qbl->team : nullptr;
}

bool ContactAreOpponents(AI_ACTOR* a, AI_ACTOR* b) {
    AI_TEAM* ta = ContactTeam(a);
    AI_TEAM* tb = ContactTeam(b);
    return ta && tb && ta != tb;
}

bool ContactIsOnOffense(AI_ACTOR* actor) {
    AI_TEAM* team = ContactTeam(actor);
    return team && AiTeam_GetAttackDirection(team) == (AI_GetOffenseDirection() < 0 ? -1 : 1);
}

bool ContactIsAirborne(AI_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    return data && (data->qbl_flags & MVS_QBL_AIRBORNE);
}

// Steals and deny starts between opponents; true when one took the contact.
bool ContactOpponentsReact(AI_ACTOR* a, AI_ACTOR* b, bool soft) {
    AI_ACTOR* holder = AI_ActorHasBall(a) ? a : (AI_ActorHasBall(b) ? b : nullptr);
    if (!holder) {
        AI_ACTOR* offense = ContactIsOnOffense(a) ? a : (ContactIsOnOffense(b) ? b : nullptr);
        return offense && Mvs_TryStartDenyOrBodyUp(offense, offense == a ? b : a);
    }
    AI_ACTOR* other = holder == a ? b : a;
    const bool exposed = holder->motion_data && (holder->motion_data->state_flags & kContactHandlerExposed);
    if (soft && exposed) {
        Mvs_HandleBallHandlerContact(holder, other);
        return false;
    }
    if (Mvs_TryContactSteal(other, holder)) return true;
    Mvs_HandleBallHandlerContact(holder, other);
    return false;
}

float ContactDot(const KZVECTOR4& a, const KZVECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

KZVECTOR4 ContactSub(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

struct CONTACT_HAND_SLOT {
    KZVECTOR4 offset{0, 0, 0, 0};
    int64_t frame = 0;
};
CONTACT_HAND_SLOT g_contact_hand_slots[MVS_HAND_CONTACT_SLOTS];

bool ContactHandKeepsToPlane(AI_ACTOR* actor, int32_t slot) {
    if (slot > 1) return false;
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    const int32_t type = state ? state->GetStateType() : -1;
    return type == 16 || type == 18;
}

}  // namespace

bool Mvs_HandleAirborneContact(AI_ACTOR* a, AI_ACTOR* b) {
    if (!ContactAreOpponents(a, b)) return false;
    AI_ACTOR* first = a;
    if (AI_ActorHasBall(b) || (!AI_ActorHasBall(a) && !ContactIsOnOffense(a) && ContactIsOnOffense(b))) first = b;
    AI_ACTOR* other = first == a ? b : a;
    if (Mvs_TryAirContactShortcut(first, other)) return true;
    if (!Mvs_IsStrongAirContact(first, other) || !Mvs_TryFreefallMove(1, other, first)) return false;
    Mvs_PlayContactReaction(first, other, 0, 0);
    Mvs_RecordContact(other, first);
    return true;
}

bool Mvs_HandleActorPairCollision(AI_ACTOR* a, AI_ACTOR* b, bool soft) {
    if (!a || !b) return false;
    if (ContactAreOpponents(a, b) && ContactOpponentsReact(a, b, soft)) return true;
    AI_ACTOR* airborne = ContactIsAirborne(a) ? a : (ContactIsAirborne(b) ? b : nullptr);
    if (airborne && Mvs_HandleAirborneContact(airborne, airborne == a ? b : a)) return true;
    if (soft) return false;
    return Mvs_TryStartCollision(a, b, 0);
}

bool Mvs_UpdateHandContactOffset(AI_ACTOR* actor, int32_t slot, KZVECTOR4* point, const KZVECTOR4& hand,
                                 const KZVECTOR4& plane_a, const KZVECTOR4& plane_b) {
    if (slot < 0 || slot >= MVS_HAND_CONTACT_SLOTS) return true;
    CONTACT_HAND_SLOT& record = g_contact_hand_slots[slot];
    const AI_CLOCK* clock = AI_GetGameClock();
    record.frame = clock ? clock->step_count : 0;
    if (!actor || !ContactHandKeepsToPlane(actor, slot)) {
        record.offset = ContactSub(*point, hand);
        return true;
    }
    // The plane holds both plane points and the actor's reference point.
    const KZVECTOR4 reference = actor->position;
    const KZVECTOR4 u = ContactSub(plane_a, reference), v = ContactSub(plane_b, reference);
    KZVECTOR4 normal{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x, 0.0f};
    const float length = std::sqrt(ContactDot(normal, normal));
    if (length > 0.0f) normal = {normal.x / length, normal.y / length, normal.z / length, 0.0f};
    const float point_side = ContactDot(ContactSub(*point, reference), normal);
    const float hand_side = ContactDot(ContactSub(hand, reference), normal);
    const float plane_span = std::max(std::fabs(ContactDot(ContactSub(plane_a, reference), normal)),
                                      std::fabs(ContactDot(ContactSub(plane_b, reference), normal)));
    const float ratio = std::clamp(plane_span > 0.0f ? std::fabs(hand_side) / plane_span : 1.0f, 1.0f, 2.0f);
    const bool same_side = (point_side >= 0.0f) == (hand_side >= 0.0f);
    if (same_side && std::fabs(point_side) >= std::min(std::fabs(hand_side), kContactPlaneMinDistance) * (2.0f - ratio)) {
        record.offset = ContactSub(*point, hand);
        return true;
    }
    *point = {record.offset.x + hand.x, record.offset.y + hand.y, record.offset.z + hand.z, point->w};
    return false;
}
