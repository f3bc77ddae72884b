#include "basketball/ai/defense_guard.h"

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr int32_t kGuardStateInbound = 8;
constexpr int32_t kGuardStateLive = 10;
constexpr uint64_t kGuardMotionApproach = 1ull << 26;
constexpr uint64_t kGuardMotionTight = 1ull << 27;
constexpr uint64_t kGuardMotionManHolding = 1ull << 17;
constexpr float kGuardCourtInset = 30.48f;

AI_DEFENDER_SLOT g_guard_slots[2][5];

float GuardClamp(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }

float GuardFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

int32_t GuardHeadingDifference(uint32_t a, uint32_t b) {
    return std::abs(static_cast<int32_t>(static_cast<int16_t>(static_cast<uint16_t>(a - b))));
}

const CON_COMMAND* GuardCommand(const AI_QBL_ACTOR* actor) {
    return actor && actor->controller ? &actor->controller->input : nullptr;
}

bool GuardTurbo(const AI_QBL_ACTOR* actor) {
    const CON_COMMAND* command = GuardCommand(actor);
    return command && (command->inputFlags & CON_COMMAND_SPRINT);
}

bool GuardIsStill(const AI_QBL_ACTOR* actor) { return actor->motion_data && actor->motion_data->still_time > 0.0f; }

uint64_t GuardMotionFlags(const AI_QBL_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(const_cast<AI_QBL_ACTOR*>(actor));
    return data ? data->qbl_flags : 0;
}

KZVECTOR4 GuardVelocity(const AI_QBL_ACTOR* actor) { return static_cast<const AI_ACTOR*>(actor)->velocity; }

float GuardFloorSpeed(const AI_QBL_ACTOR* actor) {
    const KZVECTOR4 v = GuardVelocity(actor);
    return std::sqrt(v.x * v.x + v.z * v.z);
}

KZVECTOR4 GuardAttackedBasket() { return AI_GetOffenseBasketPosition(); }

bool GuardPlayResumedRecently() {
    const float window = GameType_GetGameState() == kGuardStateLive ? 2.0f : 5.0f;
    return Bhv_GetGameTime() - GameFlow_GetRestartEndTime() < window;
}

// The lateral distance of a point from the line from the man to the basket.
float GuardDistanceFromBasketLine(const KZVECTOR4& point, const KZVECTOR4& man, const KZVECTOR4& basket) {
    const float lx = basket.x - man.x;
    const float lz = basket.z - man.z;
    const float length = std::sqrt(lx * lx + lz * lz);
    if (length < 1.0e-4f) return GuardFloorDistance(point, man);
    return std::fabs((point.x - man.x) * lz - (point.z - man.z) * lx) / length;
}

// The settled slow radius: a snug approach when the defender has held his
// man for a while and nothing else pulls him away.
float GuardSettledSlowRadius(AI_QBL_ACTOR* d, AI_QBL_ACTOR* m, const AI_GUARD_POSITION& g, const AI_GUARD_BAND& band,
                             const AI_DEFENDER_SLOT* slot, int32_t urgent) {
    if (!m || !slot) return band.slow;
    if (slot->time_with_man < 0.5f || slot->help_assignment || slot->three_second_left < 1.2f || slot->hold_value)
        return band.slow;
    const bool man_still = GuardIsStill(m);
    const bool nearer_than_spot = GuardFloorDistance(d->position, m->position) < GuardFloorDistance(g.spot, m->position);
    const bool close_set = !urgent && nearer_than_spot;
    float k = close_set ? (man_still ? 1.2f : 1.0f) : (man_still ? 1.1f : 1.0f);
    const float lateral = GuardDistanceFromBasketLine(d->position, m->position, GuardAttackedBasket());
    if (close_set) {
        if (lateral < 76.2f) k += 0.2f * GuardClamp((76.2f - lateral) / (76.2f - 30.48f), 0.0f, 1.0f);
    } else if (lateral < 45.72f) {
        k += 0.1f * GuardClamp((45.72f - lateral) / (45.72f - 15.24f), 0.0f, 1.0f);
    }
    return band.slow * k;
}

// Blends the defender's own velocity with the man's so that he shadows the
// man's moves.
void GuardMirror(AI_QBL_ACTOR* d, AI_QBL_ACTOR* m, const KZVECTOR4& spot, float effective, bool driving) {
    CON_COMMAND& command = d->controller->input;
    const float angle = static_cast<float>(command.stickDirection & 0xFFFFu) * (6.2831853f / 65536.0f);
    const float px = std::sin(angle) * command.stickSpeed;
    const float pz = std::cos(angle) * command.stickSpeed;
    const float top = Motion_GetTopRunningSpeed(d);
    const KZVECTOR4 v = GuardVelocity(m);
    const float vx = top > 0.0f ? v.x / top : 0.0f;
    float vz = top > 0.0f ? v.z / top : 0.0f;
    const float direction = static_cast<float>(AI_GetOffenseDirection() >= 0 ? 1 : -1);
    if (direction * vz > 0.0f) {
        const float z = std::fmax(direction * spot.z, direction * d->position.z);
        vz *= GuardClamp(1.0f - (std::fabs(z) - 1219.2f) / 182.88f, 0.0f, 1.0f);
    }
    const float e = GuardClamp((AI_GetDistanceToAttackedBasket(d) - 213.36f) / 243.84f, 0.0f, 1.0f);
    const float man_distance = GuardFloorDistance(d->position, m->position);
    float m_weight = 0.0f;
    if (GuardTurbo(m)) {
        m_weight = man_distance <= 243.84f ? 1.0f
                   : man_distance <= 518.16f ? 1.0f - 0.5f * (man_distance - 243.84f) / (518.16f - 243.84f)
                   : GuardClamp(0.5f - 0.5f * (man_distance - 518.16f) / (762.0f - 518.16f), 0.0f, 0.5f);
    } else {
        m_weight = man_distance <= 213.36f ? 1.0f
                   : man_distance <= 304.8f ? 1.0f - 0.5f * (man_distance - 213.36f) / (304.8f - 213.36f)
                   : GuardClamp(0.5f - 0.5f * (man_distance - 304.8f) / (457.2f - 304.8f), 0.0f, 0.5f);
    }
    const float w = GuardClamp(1.0f - effective / 243.84f, 0.0f, 1.0f) * m_weight * e;
    const float r = w * 0.5f;
    const float nx = (1.0f - r) * px + r * vx;
    const float nz = (1.0f - r) * pz + r * vz;
    float speed = std::fmin(std::sqrt(nx * nx + nz * nz), 1.0f);
    if (speed > 0.9f && driving && px * vx + pz * vz >= 0.0f) speed = 1.0f;
    command.stickSpeed = speed;
    if (nx != 0.0f || nz != 0.0f)
        command.stickDirection = static_cast<uint32_t>(std::lround(std::atan2(nx, nz) * (65536.0f / 6.2831853f))) & 0xFFFFu;
}

}  // namespace

AI_DEFENDER_SLOT* AI_GetDefenderSlot(const AI_QBL_ACTOR* defender) {
    if (!defender || !defender->team) return nullptr;
    AI_QBL_ACTOR* actor = const_cast<AI_QBL_ACTOR*>(defender);
    const int32_t slot = actor->AsPlayer() ? actor->AsPlayer()->position_slot : 0;
    return &g_guard_slots[defender->team->away ? 1 : 0][Coach_GetSlotEntry(slot)];
}

void AI_ResetDefenderSlots() {
    for (auto& team : g_guard_slots)
        for (AI_DEFENDER_SLOT& slot : team) slot = AI_DEFENDER_SLOT{};
}

AI_GUARD_BAND AI_GetGuardBand(uint32_t flags, int32_t urgent) {
    const bool man_to_man = flags & AI_GUARD_MAN_TO_MAN;
    const bool hurried = flags & AI_GUARD_HURRIED;
    if ((man_to_man && hurried) || urgent) return {22.86f, 45.72f, 60.96f, 91.44f, 152.4f};
    if (hurried) return {45.72f, 76.2f, 121.92f, 182.88f, 243.84f};
    if (man_to_man) return {28.956f, 45.72f, 91.44f, 152.4f, 213.36f};
    if (flags & AI_GUARD_LOOSE) return {121.92f, 213.36f, 274.32f, 335.28f, 365.76f};
    if (flags & AI_GUARD_FAR_SAG) return {121.92f, 152.4f, 213.36f, 304.8f, 457.2f};
    return {45.72f, 76.2f, 121.92f, 213.36f, 274.32f};
}

float AI_GetGuardRunFactor(AI_QBL_ACTOR* defender, const KZVECTOR4& spot) { return (void)defender, (void)spot, 1.0f; }

float AI_GetDriveLaneOpenness(AI_QBL_ACTOR* man) {
    if (!man) return 1.0f;
    const KZVECTOR4 basket = GuardAttackedBasket();
    const float man_to_basket = GuardFloorDistance(man->position, basket);
    float openness = 1.0f;
    for (int32_t side = 0; side < 2; ++side) {
        const AI_TEAM* team = AI_GetTeam(side);
        for (AI_PLAYER* x = team ? team->player_lists[0] : nullptr; x; x = x->next_teammate) {
            if (x == man) continue;
            const float x_to_basket = GuardFloorDistance(x->position, basket);
            const float l = (GuardFloorDistance(x->position, man->position) + x_to_basket - man_to_basket) / 243.84f -
                            std::fmin(man_to_basket / std::fmax(x_to_basket, 1.0f) - 1.2f, 3.0f) * 0.125f;
            const float blocking = 1.0f - std::fmax(l, 0.0f);
            if (blocking <= 0.0f) continue;
            openness -= x->team == man->team ? 0.3f * blocking : blocking;
        }
    }
    return openness;
}

float AI_GetGuardUrgency(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man, int32_t man_to_man) {
    const float o = AI_GetDriveLaneOpenness(man);
    const float b = GuardClamp(AI_GetDistanceToAttackedBasket(defender) / 457.2f, 0.0f, 1.0f);
    const float e = man_to_man ? 1.0f : 0.9f;
    const float f = man_to_man ? 2.5f : 1.75f;
    return GuardClamp(e + (f - e) * b * o, e, f);
}

bool AI_IsInHelpCommitRange(AI_QBL_ACTOR* helper, AI_QBL_ACTOR* ball_handler) {
    if (!helper || !ball_handler) return false;
    if (GuardFloorDistance(helper->position, ball_handler->position) < 182.88f) return true;
    const uint32_t to_basket = Actor_GetHeadingTo(ball_handler, GuardAttackedBasket());
    const uint32_t to_helper = Actor_GetHeadingTo(ball_handler, helper->position);
    return GuardHeadingDifference(to_basket, to_helper) < 19115;
}

void AI_SteerDefender(AI_QBL_ACTOR* defender, const KZVECTOR4& spot, float speed, float arrive_radius,
                      AI_QBL_ACTOR* man) {
    CON_CONTROLLER* controller = defender->controller;
    if (!controller) return;
    if (Bhv_FloorDistanceTo(defender, spot) < arrive_radius) {
        controller->input.stickSpeed = 0.0f;
        return;
    }
    uint32_t avoid = BHV_AVOID_EVERYONE;
    const AI_PLAYER* man_player = man ? man->AsPlayer() : nullptr;
    if (man_player && man->actor_id >= 0 && man->actor_id < 32) avoid &= ~(1u << man->actor_id);
    const bool straight = Bhv_IsActorTopBehaviour(defender, Bhv_IsClassId<KZStringCrcConst("BHV_HELPCOMMIT")>) ||
                          Bhv_IsActorTopBehaviour(defender, Bhv_IsClassId<KZStringCrcConst("BHV_STOPBALL")>);
    BHV_MOVE_REQUEST request;
    if (straight) {
        request.heading = static_cast<int32_t>(Actor_GetHeadingTo(defender, spot) & 0xFFFFu);
        request.speed = speed;
    } else {
        Bhv_SteerTowardPoint(&request, defender, spot, speed, BHV_MOVE_STEERED, avoid);
    }
    controller->input.stickSpeed = request.speed;
    controller->input.stickDirection = static_cast<uint32_t>(request.heading) & 0xFFFFu;
    uint32_t cleared = 0x2114;
    if (!Bhv_IsUserDriven(defender)) cleared |= 0x800;
    controller->input.inputFlags &= ~cleared;
}

void AI_MoveToGuardPosition(AI_QBL_ACTOR* d, AI_QBL_ACTOR* m, AI_GUARD_POSITION* g, float* distance,
                            int32_t urgent) {
    if (!d || !g || !d->controller) return;
    CON_COMMAND& command = d->controller->input;
    const int32_t game_state = GameType_GetGameState();
    const bool may_mirror = m && !(g->flags & AI_GUARD_NO_MIRROR);
    // 1. The spot stays inside the court, and team defence learns of it.
    Court_ClampPointToBounds(&g->spot, -kGuardCourtInset);
    AI_DEFENDER_SLOT* slot = AI_GetDefenderSlot(d);
    if (slot) {
        slot->last_spot = g->spot;
        slot->last_spot_time = Bhv_GetGameTime();
    }
    const AI_GUARD_BAND band = AI_GetGuardBand(g->flags, urgent);

    // 3-4. Is the man heading the same way, and is he driving?
    const CON_COMMAND* man_command = GuardCommand(m);
    bool same_way = false;
    if (man_command && !(man_command->inputFlags & 0x10) && man_command->stickSpeed > 0.4f) {
        const int32_t limit = GuardTurbo(d) ? 16384 : 13653;
        same_way = GuardHeadingDifference(Actor_GetHeadingTo(d, g->spot), man_command->stickDirection) < limit;
    }
    const bool man_to_man = g->flags & AI_GUARD_MAN_TO_MAN;
    bool driving = false;
    if (man_to_man) {
        if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(d)) data->qbl_flags |= kGuardMotionApproach;
        if (same_way && m && GuardTurbo(m) &&
            AI_GetDistanceToAttackedBasket(m) - AI_GetDistanceToAttackedBasket(d) < 457.2f) {
            const KZVECTOR4 v = GuardVelocity(m);
            const KZVECTOR4 basket = GuardAttackedBasket();
            const float direction = static_cast<float>(AI_GetOffenseDirection() >= 0 ? 1 : -1);
            driving = direction * v.z > 0.0f ||
                      v.x * (basket.x - m->position.x) + v.z * (basket.z - m->position.z) > 0.0f;
        }
    }

    // 5-6. Radii by how settled the two are.
    const bool d_moving = command.stickSpeed >= 0.1f;
    const bool d_still = GuardIsStill(d);
    const bool m_still = !m || GuardIsStill(m);
    float arrive = band.arrive;
    float margin = band.sprint_margin;
    if (d_moving && (!m_still || !d_still)) {
        if (same_way && m && man_to_man && !m_still) {
            if (GuardTurbo(m)) margin *= 0.6f;
            if (GuardTurbo(m) && GuardTurbo(d)) margin *= 0.8f;
        }
    } else {
        float slow = GuardSettledSlowRadius(d, m, *g, band, slot, urgent);
        if ((slot && slot->three_second_left < 1.2f) || (GuardMotionFlags(d) & kGuardMotionTight)) slow = band.arrive;
        arrive = slow;
    }

    // 7. Hold against a ball handler about to pass, then the effective distance.
    const float previous = *distance;
    if (m && TeamAi_GetPlayState(m->team) != 1 && AI_GetActorBall(m) && (GuardMotionFlags(m) & kGuardMotionManHolding) &&
        m_still && previous < 60.96f)
        g->spot = d->position;
    const float dist = Bhv_FloorDistanceTo(d, g->spot);
    *distance = dist;
    float effective = m ? dist * AI_GetGuardRunFactor(d, g->spot) * AI_GetGuardUrgency(d, m, man_to_man) : dist;

    // 8-9. Speed by band.
    float speed = 0.0f;
    if (std::fmax(dist, effective) < arrive) {
        command.stickSpeed = 0.0f;
        Bhv_WriteSprintFlag(d, false);
    } else {
        if (d_still) effective -= 3.0f;
        const float second_speed = d->controller->previousInput.stickSpeed;
        const float threshold = second_speed <= 0.2f ? band.run + 30.48f : band.run;
        if (effective >= threshold) {
            speed = GuardClamp(0.625f + 0.375f * (effective - band.run) / (band.full_speed - band.run), 0.625f, 1.0f);
        } else {
            const float slow = std::fmin(band.slow, band.run - 10.0f);
            speed = GuardClamp(0.4f + 0.225f * (effective - slow) / (band.run - slow), 0.4f, 0.625f);
            if (man_to_man && m && m_still && game_state != kGuardStateInbound) speed = std::fmin(speed, 0.2f);
        }
        if (same_way && (urgent || driving)) speed = 1.0f;
        if (GuardPlayResumedRecently()) speed = std::fmin(speed, 0.635f);

        // 10. Tighter against a ball handler.
        if (m && AI_GetActorBall(m)) {
            const float man_speed = GuardFloorSpeed(m);
            if (man_speed > 182.88f) {
                arrive = std::fmin(arrive, GuardClamp(91.44f - 0.75f * (man_speed - 182.88f), 22.86f, 91.44f));
            } else if (GameClock_GetPossessionTimeLeft() < 5.0f) {
                arrive = std::fmin(arrive, 22.86f);
            }
        }
        // 11. Steer, then turbo.
        AI_SteerDefender(d, g->spot, speed, arrive, m);
        bool turbo = false;
        if (command.stickSpeed > 0.7625f && (g->flags & AI_GUARD_SPRINT_ALLOWED)) {
            if (urgent) {
                turbo = true;
            } else {
                const bool possessor = m && m == AI_GetBallPossessorPlayer();
                const float h = (GuardTurbo(d) ? -91.44f : 0.0f) +
                                (possessor ? 0.6f * band.full_speed + 0.4f * margin : margin);
                turbo = dist > std::fmax(band.full_speed, h);
            }
        }
        Bhv_WriteSprintFlag(d, turbo);
        if (!turbo && game_state == kGuardStateLive) {
            if (g->flags & AI_GUARD_SPRINT_ALLOWED) {
                command.stickSpeed = 1.0f;
            } else if (dist < 45.72f && d->motion_data && d->motion_data->moving_time > 0.3f) {
                command.stickSpeed = std::fmin(command.stickSpeed, 0.4f);
            }
        }
    }

    // 12. Mirror a moving man once play has settled.
    const bool can_mirror = !GuardPlayResumedRecently() && may_mirror && (!slot || slot->three_second_left >= 1.2f) &&
                            !m_still && !Bhv_IsUserDriven(d) && !Mvs_IsInShotState(m);
    if (can_mirror) GuardMirror(d, m, g->spot, effective, driving);

    // 13. The inbound positioning reason ends outside an inbound or near the spot.
    if (game_state != kGuardStateInbound || dist < 152.4f) d->controller->aiOverride &= ~0x2u;
    // 14. Late in the three-second count, no creeping.
    if (slot && slot->three_second_left < 1.3f && command.stickSpeed != 0.0f)
        command.stickSpeed = std::fmax(command.stickSpeed, Mvs_AdjustSpeedCapToBand(d, 0.4f));
}
