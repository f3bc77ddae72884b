#include "basketball/ai/player_choice.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/gameflow_restart.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/offense_play_services.h"
#include "basketball/ai/player_choice_services.h"
#include "basketball/ai/rangemap.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

struct BALL_SCREEN_WATCH {
    int32_t watching = 0;
    AI_PLAYER* screener = nullptr;
};
BALL_SCREEN_WATCH g_ball_screen;

constexpr float kChoiceNearBasket = 121.92f;
constexpr float kChoiceStopperSpeedRatio = 1.2f;
constexpr float kChoiceDegreesPerUnit = 0.0054931640625f;

bool ChoiceIsFree(const AI_PLAYER* player) {
    return (player->flags & 3u) == 0 && (!player->controller || player->controller->slot == -1);
}

KZVECTOR4 ChoiceBasket() { return AI_GetOffenseBasketPosition(); }

float ChoiceFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool ChoiceIsOffense(const AI_PLAYER* player) {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    return flow && player->team == flow->offense;
}

int32_t ChoiceAngleOff(uint32_t a, uint32_t b) {
    return std::abs(static_cast<int16_t>(static_cast<uint16_t>((a - b) & 0xffffu)));
}

}  // namespace

float AI_FreeTeammateDistanceCost(float distance, bool beyond_basket) {
    if (beyond_basket) return 2.0f * distance;
    return distance >= kChoiceNearBasket ? distance - kChoiceNearBasket : (kChoiceNearBasket - distance) * 1.6f;
}

AI_PLAYER* AI_PickFreeTeammate(const AI_TEAM* team, AI_PLAYER* excluded) {
    const KZVECTOR4 basket = ChoiceBasket();
    const float basket_depth = CourtGeometry_Get()->BasketZ;
    AI_PLAYER* best = nullptr;
    float best_cost = std::numeric_limits<float>::infinity();
    for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate) {
        if (p == excluded || !ChoiceIsFree(p)) continue;
        const KZVECTOR4 predicted{p->position.x + p->velocity.x, 0.0f, p->position.z + p->velocity.z, 1.0f};
        const float d = ChoiceFloorDistance(predicted, basket);
        float cost = AI_FreeTeammateDistanceCost(d, std::fabs(predicted.z) > basket_depth);
        cost -= 60.96f * AI_GetPlayerAttribute(p, ChoiceIsOffense(p) ? 17 : 18);
        if (Bhv_IsActorTopBehaviour(p, Bhv_IsClassId<KZStringCrcConst("BHV_CUTTOBASKET")>))
            cost -= 30.48f;
        else if (Bhv_IsActorTopBehaviour(p, Bhv_IsClassId<KZStringCrcConst("BHV_CRASHBOARDS")>))
            cost -= 60.96f;
        if (cost < best_cost) {
            best = p;
            best_cost = cost;
        }
    }
    return best;
}

AI_PLAYER* AI_PickSettledTeammate(AI_PLAYER* player) {
    if (!player || !player->team) return nullptr;
    AI_QBL_ACTOR* inbounder = GameType_GetGameState() == 8 ? AI_GetInbounder() : nullptr;
    AI_PLAYER* best = nullptr;
    float best_distance = std::numeric_limits<float>::infinity();
    for (AI_PLAYER* p = player->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (p == player || !ChoiceIsFree(p) || p == inbounder) continue;
        const float distance = ChoiceFloorDistance(Mvs_GetMovementTarget(p), p->position);
        if (distance < best_distance) {
            best = p;
            best_distance = distance;
        }
    }
    return best;
}

AI_PLAYER* AI_PickDriveStopper(AI_PLAYER* player) {
    AI_PLAYER* possessor = AI_GetBallPossessorPlayer();
    if (!possessor) return AI_PickSettledTeammate(player);
    if (!player || !player->team) return nullptr;
    static const RANGE_MAP2 kDriveAngle{45.0f, -91.44f, 120.0f, 0.0f, 180.0f, 91.44f};
    const KZVECTOR4 basket = ChoiceBasket();
    const KZVECTOR4 b = possessor->position;
    const float total = ChoiceFloorDistance(b, basket);
    if (total <= 0.0f) return nullptr;
    const float ux = (basket.x - b.x) / total;
    const float uz = (basket.z - b.z) / total;
    const bool user_driven = player->controller && player->controller->slot >= 0;
    AI_PLAYER* best = nullptr;
    float best_cost = std::numeric_limits<float>::infinity();
    for (AI_PLAYER* p = player->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (p == player || !ChoiceIsFree(p)) continue;
        if (user_driven && !Con_MaySwitchTo(player, p)) continue;
        // Where along the drive line a teammate 1.2 times as fast meets the
        // possessor: |b + s u - q| = 1.2 s.
        const float wx = b.x - p->position.x;
        const float wz = b.z - p->position.z;
        const float qa = 1.0f - kChoiceStopperSpeedRatio * kChoiceStopperSpeedRatio;
        const float qb = 2.0f * (wx * ux + wz * uz);
        const float qc = wx * wx + wz * wz;
        float s = -1.0f;
        if (std::fabs(qa) < 1e-6f) {
            if (std::fabs(qb) > 1e-6f) s = -qc / qb;
        } else {
            const float disc = qb * qb - 4.0f * qa * qc;
            if (disc >= 0.0f) {
                const float root = std::sqrt(disc);
                const float r1 = (-qb - root) / (2.0f * qa);
                const float r2 = (-qb + root) / (2.0f * qa);
                const float low = std::fmin(r1, r2);
                const float high = std::fmax(r1, r2);
                s = low >= 0.0f ? low : high;
            }
        }
        if (s < 0.0f) continue;
        float cost = s > total ? ChoiceFloorDistance(p->position, basket) : kChoiceStopperSpeedRatio * s;
        const uint32_t to_basket = AI_HeadingOf(basket.x - b.x, basket.z - b.z);
        const uint32_t to_mate = AI_HeadingOf(p->position.x - b.x, p->position.z - b.z);
        cost += RangeMap2_Evaluate(kDriveAngle, static_cast<float>(ChoiceAngleOff(to_basket, to_mate)) * kChoiceDegreesPerUnit);
        if (cost < best_cost) {
            best = p;
            best_cost = cost;
        }
    }
    return best;
}

bool Pass_IsAheadTarget(AI_PLAYER* receiver, float distance) {
    if (distance < 609.6f) return true;
    if (!receiver) return false;
    if (AI_GetPlayerAttribute(receiver, 8) >= 0.6f || AI_GetPlayerAttribute(receiver, 10) >= 0.6f ||
        AI_GetPlayerAttribute(receiver, 12) >= 0.5f)
        return true;
    AI_ACTOR* matched = AI_GetPlayerMatchedAgainst(receiver);
    AI_PLAYER* opponent = matched && matched->AsQblActor() ? matched->AsQblActor()->AsPlayer() : nullptr;
    if (!opponent) return false;
    float edge = 0.5f * AI_GetPlayerAttribute(receiver, 12) + 0.5f * AI_GetPlayerAttribute(receiver, 31) -
                 (0.35f * AI_GetPlayerAttribute(opponent, 31) + 0.65f * AI_GetPlayerAttribute(opponent, 25));
    if (!(edge > 0.0f)) edge = 0.0f;
    return edge >= 0.15f;
}

bool Pass_IsGoodFinisher(AI_PLAYER* player) {
    return player && (AI_GetPlayerAttribute(player, 2) >= 0.5f || AI_GetPlayerAttribute(player, 3) >= 0.5f ||
                      AI_GetPlayerAttribute(player, 4) >= 0.5f);
}

float Pass_GetFinishingScore(AI_PLAYER* player) {
    if (!player) return 0.0f;
    return (2.0f * AI_GetPlayerAttribute(player, 14) + 2.0f * AI_GetPlayerAttribute(player, 13) +
            2.0f * AI_GetPlayerAttribute(player, 15) + 3.0f * AI_GetPlayerAttribute(player, 12) +
            1.5f * AI_GetPlayerAttribute(player, 40) + 1.0f * AI_GetPlayerAttribute(player, 32)) /
           11.5f;
}

void BallScreen_Update() {
    AI_PLAYER* possessor = AI_GetBallPossessorPlayer();
    if (!possessor) {
        g_ball_screen = BALL_SCREEN_WATCH{};
        return;
    }
    const float widen = g_ball_screen.watching ? 91.44f : 0.0f;
    const float distance = ChoiceFloorDistance(possessor->position, AI_GetBasketPosition(AiTeam_GetAttackDirection(possessor->team)));
    if (distance > 457.2f - widen && distance < 853.44f + widen)
        g_ball_screen.watching = BallScreen_FindScreener(possessor) ? 1 : 0;
}

bool BallScreen_FindScreener(AI_PLAYER* possessor) {
    if (!possessor || !possessor->team || !possessor->team->opponent) return false;
    AI_PLAYER* defender = nullptr;
    for (AI_PLAYER* d = possessor->team->opponent->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; d; d = d->next_teammate)
        if (AI_GetMatchupOpponent(d) == possessor) {
            defender = d;
            break;
        }
    if (!defender) return false;
    const bool watching = g_ball_screen.watching != 0;
    const float reach = watching ? 274.32f : 213.36f;
    const int32_t cone = watching ? 10012 : 8192;
    const int32_t direction = AiTeam_GetAttackDirection(possessor->team);
    const KZVECTOR4 basket = AI_GetBasketPosition(direction);
    for (AI_PLAYER* p = possessor->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (p == possessor || !Mvs_IsFreeMovingOrScreening(p, 0)) continue;
        if (ChoiceFloorDistance(p->position, defender->position) > reach) continue;
        const uint32_t basket_heading = AI_HeadingOf(basket.x - p->position.x, basket.z - p->position.z);
        const uint32_t motion_heading = AI_HeadingOf(p->velocity.x, p->velocity.z);
        const int32_t e = static_cast<int16_t>(static_cast<uint16_t>((motion_heading - basket_heading - 0x8000u) & 0xffffu));
        if (std::abs(std::abs(e) - 0x4000) > cone) continue;
        const bool side = (e >= 0) != (direction <= 0);
        if (side != ((basket_heading & 0x8000u) != 0)) continue;
        g_ball_screen.screener = p;
        return true;
    }
    return false;
}

bool BallScreen_IsWatching() { return g_ball_screen.watching != 0; }
AI_PLAYER* BallScreen_GetScreener() { return g_ball_screen.screener; }
void BallScreen_Reset() { g_ball_screen = BALL_SCREEN_WATCH{}; }
