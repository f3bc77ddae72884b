#include "basketball/ai/defense_threat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/rangemap.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_action_services.h"
#include "basketball/ai/defense_screen_reads.h"
#include "basketball/ai/defense_reads.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/matchups.h"
#include "basketball/gametypes/gametype.h"

namespace {

// Motion-state types the threat reads.
constexpr int32_t kThreatPostUpOffense = 34;
constexpr int32_t kThreatCatchOrPost = 16;

float ThreatCurve(float x, const MATH_POINT* points, int32_t count) {
    return Math_LookupPiecewiseLinear(x, points, count);
}

float ThreatDistanceToBasket(const AI_ACTOR* actor) {
    return Guard_FloorDistance(actor->position, Guard_GetAttackedBasket());
}

// The first opposing player whose matchup names the handler; a posting-up
// handler without one is guarded by whoever he backs down.
AI_ACTOR* ThreatFindDefender(AI_ACTOR* handler) {
    const AI_QBL_ACTOR* qbl = handler->AsQblActor();
    const AI_TEAM* team = qbl ? qbl->team : nullptr;
    const AI_TEAM* other = team == AI_GetTeam(0) ? AI_GetTeam(1) : (team == AI_GetTeam(1) ? AI_GetTeam(0) : nullptr);
    if (other)
        for (AI_PLAYER* p = other->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate)
            if (AI_GetMatchupOpponent(p) == handler) return p;
    if (qbl && Guard_GetStateType(handler) == kThreatPostUpOffense) return Col_GetCollisionPartner(qbl);
    return nullptr;
}

bool ThreatIsPassingState(int32_t type) {
    return type == 12 || type == 20 || type == 29 || type == 30 || type == 31;
}

// Containment of the handler's defender, before the distance term.
float ThreatContainment(AI_ACTOR* defender, AI_ACTOR* handler, float basket_distance) {
    // The cut-off takes three-point maps: the angle map keeps 2731, 10923
    // and 16384 of the containment's five angle points.
    static const RANGE_MAP2 kLateral{91.44f, 3.0f, 243.84f, 1.0f, 457.2f, 0.0f};
    static const RANGE_MAP2 kAngle{2731.0f, 1.2f, 10923.0f, 0.6f, 16384.0f, 0.0f};
    static const MATH_POINT kDistance[] = {{365.76f, 0.7f}, {548.64f, 1.0f}};
    float w = Defense_RateCutoff(defender, handler, kLateral, kAngle, 0.1f) *
              ThreatCurve(basket_distance, kDistance, 2);
    const int32_t handler_state = Guard_GetStateType(handler);
    const int32_t defender_state = Guard_GetStateType(defender);
    // A posting-up handler leans on his man; a beaten or fallen defender
    // contains less.
    if (handler_state == kThreatPostUpOffense) w *= 1.5f;
    else if (defender_state >= 42 && defender_state <= 44) w *= 0.6f;
    return w;
}

}  // namespace

float Def_GetBallHandlerThreat(AI_ACTOR* handler, bool any_handler) {
    if (!handler) return 0.0f;
    if (!any_handler && handler != AI_GetGameBallHoldingPlayer()) return 0.0f;
    const float u = ThreatDistanceToBasket(handler);
    AI_ACTOR* defender = ThreatFindDefender(handler);
    float w = 0.0f;
    float v = -152.4f;
    if (defender) {
        w = ThreatContainment(defender, handler, u);
        const float dx = defender->position.x - handler->position.x;
        const float dz = defender->position.z - handler->position.z;
        static const MATH_POINT kSeparation[] = {{23225.76f, 0.0f}, {133780.39f, -304.8f}};
        v = ThreatCurve(dx * dx + dz * dz, kSeparation, 2);
    }
    const float reach = u + v;
    const float e = reach < 762.0f ? std::clamp(1.0f - 0.5f * (reach - 548.64f) / (762.0f - 548.64f), 0.5f, 1.0f)
                                   : std::clamp(0.5f - 0.5f * (reach - 762.0f) / (1371.6f - 762.0f), 0.0f, 0.5f);
    const float k = std::clamp(1.0f - w, 0.0f, 1.0f);
    // A handler walking the ball up slowly is not driving yet.
    float s = Def_GetSpeedTowardBasket(handler, nullptr);
    if (s > 0.0f && s < 121.92f && Guard_GetMotionValue(handler) > 0.0f) s = 0.0f;
    static const MATH_POINT kDrive[] = {{-182.88f, -1.0f}, {-91.44f, -0.5f}, {0.0f, -0.2f}, {152.4f, 0.0f},
                                        {243.84f, 0.3f}};
    static const MATH_POINT kAway[] = {{243.84f, 0.5f}, {396.24f, 1.0f}, {548.64f, 2.0f}};
    float m = ThreatCurve(s, kDrive, 5);
    if (m < 0.0f) m *= ThreatCurve(u, kAway, 3);
    const int32_t state = Guard_GetStateType(handler);
    const float o = ThreatIsPassingState(state) ? -0.25f : (state == kThreatCatchOrPost ? -0.15f : 0.0f);
    return k * e + m + o;
}

bool Def_ShouldCommitHelp(AI_ACTOR* defender, AI_ACTOR* attacker, float aggressiveness, const KZVECTOR4& help_spot) {
    if (!defender || !attacker) return false;
    auto* defender_qbl = defender->AsQblActor();
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    const float a = Guard_FloorDistance(attacker->position, basket);
    const float d = Guard_FloorDistance(defender->position, basket);
    const float g = Def_GetRaceMargin(defender, attacker, 0.0f, 0.15f);
    const float l = Guard_FloorDistance(help_spot, defender->position);
    const float g_prime = g + std::max(0.0f, l - Guard_FloorDistance(help_spot, attacker->position));
    // Quick start: the first step of the current locomotion is a quick one.
    bool quick = false;
    if (defender_qbl && Bhv_GetTopAs<BHV_DEFENSE>(defender_qbl)) {
        const float e = d;
        const float to_spot_x = help_spot.x - defender->position.x, to_spot_z = help_spot.z - defender->position.z;
        const float c = l > 0.0f ? ((basket.x - defender->position.x) * to_spot_x +
                                    (basket.z - defender->position.z) * to_spot_z) / l
                                 : 0.0f;
        // A helper under the basket whose spot lies toward it stays home.
        if (c > 0.707f * e && l < e && e < (quick ? 243.84f : 365.76f)) return false;
    }
    if (g_prime < 182.88f) {
        const CON_CONTROLLER* controller = attacker->controller;
        const bool controlled = controller && (controller->flags & 1u);
        if ((a - d > 243.84f || !controlled) && a > 853.44f) return false;
    }
    static const MATH_POINT kBehind[] = {{91.44f, 0.0f}, {152.4f, -0.05f}, {243.84f, -0.1f}};
    float t = (quick ? 0.0f : 0.7f) +
              Math_LookupPiecewiseLinear(Guard_FloorDistance(attacker->position, defender->position) - (a - d), kBehind, 3);
    if (!quick && attacker->AsQblActor() && Mvs_BallHandlerModeHasFlags(attacker->AsQblActor(), 505u)) t += 0.25f;
    // Three-point maps: the angle map keeps 2731, 16384 and 21845.
    static const RANGE_MAP2 kLateral{213.36f, 1.0f, 335.28f, 0.5f, 457.2f, 0.0f};
    static const RANGE_MAP2 kAngle{2731.0f, 1.2f, 16384.0f, 0.1f, 21845.0f, 0.0f};
    const float containment = Defense_RateCutoff(defender, attacker, kLateral, kAngle, quick ? 0.0f : 0.1f);
    return aggressiveness + 0.3f - containment > t;
}
