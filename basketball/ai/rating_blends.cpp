#include "basketball/ai/rating_blends.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_screen.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/hur_shooting.h"
#include "basketball/ai/rating_sliders.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "qbl/roster/ratings.h"

namespace {

constexpr int32_t kTensionSides = 2;

int32_t g_tension_levels[kTensionSides] = {};
float g_breakaway_times[kTensionSides] = {-1e30f, -1e30f};
CALLS_USER_RECORD g_call_records[kTensionSides];
CALLS_BALL_SCREEN_STATE g_ball_screen_call;

int32_t RatingSide(const AI_TEAM* team) {
    for (int32_t side = 0; side < kTensionSides; ++side)
        if (team && AI_GetTeam(side) == team) return side;
    return -1;
}

float RatingNow() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? static_cast<float>(clock->time) : 0.0f;
}

bool RatingTeamIsComputer(const AI_PLAYER* player) {
    const AI_TEAM* team = player ? player->team : nullptr;
    for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate)
        if (p->controller && p->controller->slot >= 0) return false;
    return true;
}

// The breakaway: every defender is farther from the basket the team
// attacks than the ball, by the margin.
bool TensionIsBreakaway(const AI_TEAM* team, int32_t side) {
    const AI_TEAM* defense = team->opponent ? team->opponent : AI_GetTeam(1 - side);
    if (!defense || AI_GetOffenseTeam() != team) return false;
    const AI_BALL* ball = AI_GetGameBall();
    if (!ball) return false;
    const KZVECTOR4 basket = Guard_GetAttackedBasket();
    const float l = Guard_FloorDistance(ball->body.position, basket);
    float margin = 152.4f;
    if (RatingNow() - g_breakaway_times[side] >= 2.0f) {
        if (TeamAi_GetPhase() != 1 || l <= 487.68f) return false;
        margin = 60.96f;
    }
    for (AI_PLAYER* p = defense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate)
        if (Guard_FloorDistance(p->position, basket) + margin < l) return false;
    if (AI_GetGameBallHandler()) g_breakaway_times[side] = RatingNow();
    return true;
}

int32_t TensionLateGame(int32_t margin, float seconds_left, int32_t previous) {
    if (margin < (previous != 0 ? -16 : -12)) return 0;
    if (seconds_left <= 120.0f && std::abs(margin) <= (previous == 3 ? 5 : 3)) return 3;
    if (seconds_left < 30.0f && margin > 0 && margin < (previous == 3 ? 6 : 5)) return 3;
    if (seconds_left < 90.0f && std::abs(margin) <= (previous == 2 ? 8 : 5)) return 2;
    return 1;
}

}  // namespace

int32_t Team_GetLateGameTension(int32_t margin, float seconds_left, int32_t previous) {
    return TensionLateGame(margin, seconds_left, previous);
}

float Player_GetEffectiveRating(AI_PLAYER* player, int32_t attribute) {
    if (!player) return 0.0f;
    const float roster = player->roster_record ? static_cast<float>(Player_GetRating(player->roster_record, attribute)) : 0.0f;
    float r = std::clamp(roster * 0.01f, 0.0f, 1.0f);
    r = Rating_ApplySliderAdjustment(r, attribute, RatingTeamIsComputer(player), RatingSide(player->team));
    return std::max(r, AI_GetPlayerAttribute(player, attribute));
}

float Player_GetBlendedRating(AI_PLAYER* player, int32_t k) {
    // The blended value takes k as the whole number the callers pass, so
    // the falling term stays at its top for every rating but a perfect one.
    float a = std::clamp(std::round(AI_GetPlayerAttribute(player, 131) * 100.0f), 0.0f, 100.0f);
    if (player) a = Rating_ApplyTuningSlider(a, RatingTeamIsComputer(player) ? 102 : 101);
    const float d = std::clamp(std::floor(a * 0.01f), 0.0f, 1.0f);
    const float e = std::clamp(0.99f - 0.99f * (static_cast<float>(k) - 0.25f) / 0.74f, 0.0f, 0.99f);
    return (d + e) * 0.5f;
}

float Player_GetBlendedRating12(AI_PLAYER* p) { return Player_GetBlendedRating(p, static_cast<int32_t>(AI_GetPlayerAttribute(p, 12))); }
float Player_GetBlendedRating21(AI_PLAYER* p) { return Player_GetBlendedRating(p, static_cast<int32_t>(AI_GetPlayerAttribute(p, 21))); }
float Player_GetBlendedRating23(AI_PLAYER* p) { return Player_GetBlendedRating(p, static_cast<int32_t>(AI_GetPlayerAttribute(p, 23))); }
float Player_GetBlendedRating17(AI_PLAYER* p) { return Player_GetBlendedRating(p, static_cast<int32_t>(AI_GetPlayerAttribute(p, 17))); }
float Player_GetBlendedRating18(AI_PLAYER* p) { return Player_GetBlendedRating(p, static_cast<int32_t>(AI_GetPlayerAttribute(p, 18))); }

int32_t Player_GetFreeThrowValue(AI_PLAYER* player) {
    return Hur_GetShotPercentForRating(3, AI_GetPlayerAttribute(player, 10), 0.5f);
}

int32_t Team_GetStoredGameTension(const AI_TEAM* team) {
    const int32_t side = RatingSide(team);
    return side >= 0 ? g_tension_levels[side] : 0;
}

void Team_StoreGameTension(const AI_TEAM* team, int32_t level) {
    const int32_t side = RatingSide(team);
    if (side >= 0) g_tension_levels[side] = std::clamp(level, 0, 3);
}

void Team_ResetGameTension() {
    for (int32_t side = 0; side < kTensionSides; ++side) g_tension_levels[side] = 0, g_breakaway_times[side] = -1e30f;
}

int32_t Team_GetGameTension(const AI_TEAM* team) {
    const int32_t side = RatingSide(team);
    if (side < 0) return 1;
    if (GameType_IsActive() && GameType_GetTensionAnswer() == 1) return 1;
    if (TensionIsBreakaway(team, side)) return 3;
    if (GameClock_GetPeriod() <= 3) return 1;
    return TensionLateGame(GameStats_GetScoreMargin(side), GameClock_GetPeriodTimeLeft(), g_tension_levels[side]);
}

CALLS_USER_RECORD* Calls_GetUserRecord(int32_t side) {
    return side >= 0 && side < kTensionSides ? &g_call_records[side] : nullptr;
}

CALLS_BALL_SCREEN_STATE* Calls_GetBallScreenState() { return &g_ball_screen_call; }

void Calls_Reset() {
    for (CALLS_USER_RECORD& record : g_call_records) record = CALLS_USER_RECORD{};
    g_ball_screen_call = CALLS_BALL_SCREEN_STATE{};
}

void Calls_Update() {
    AI_ACTOR* handler = AI_GetGameBallHandler();
    const AI_QBL_ACTOR* handler_qbl = handler ? handler->AsQblActor() : nullptr;
    AI_ACTOR* handler_player = handler_qbl && const_cast<AI_QBL_ACTOR*>(handler_qbl)->AsPlayer() ? handler : nullptr;
    for (CALLS_USER_RECORD& record : g_call_records) {
        if (record.kind == 0) continue;
        if (record.team != AI_GetOffenseTeam() || record.gameState != GameType_GetGameState() ||
            handler_player != record.firstActor)
            record = CALLS_USER_RECORD{};
    }
    CALLS_BALL_SCREEN_STATE& call = g_ball_screen_call;
    if (!call.active) return;
    if (!call.screener || !Bhv_GetTopAs<BHV_BALLSCREEN>(call.screener)) {
        // The screener can no longer screen: the call is over.
        call = CALLS_BALL_SCREEN_STATE{};
        return;
    }
    call.fill = std::clamp((RatingNow() - call.callTime) * 2.0f / 3.0f, 0.0f, 1.0f);
}

void Calls_ApplyBallScreenLetter(char letter) {
    CALLS_BALL_SCREEN_STATE& call = g_ball_screen_call;
    AI_QBL_ACTOR* screener = call.screener;
    bool searched = false;
    if (!screener) {
        searched = true;
        const AI_TEAM* offense = AI_GetOffenseTeam();
        for (AI_PLAYER* p = offense ? offense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p && !screener;
             p = p->next_teammate)
            if ((!p->controller || p->controller->slot < 0) && Bhv_GetTopAs<BHV_BALLSCREEN>(p)) screener = p;
        if (!screener) return;
    }
    if (!call.active || searched) call = CALLS_BALL_SCREEN_STATE{1, screener, RatingNow(), 0.0f};
    int32_t kind = 0;
    switch (letter) {
        case '?': kind = 0; break;
        case 's': kind = 1; break;
        case 'u': kind = 2; break;
        case 't': kind = 3; break;
        default: return;
    }
    if (BHV_BALLSCREEN* screen = Bhv_GetTopAs<BHV_BALLSCREEN>(screener)) {
        screen->finish_kind = kind;
        screen->type3_flag = kind == 3 ? 1 : 0;
    }
    call = CALLS_BALL_SCREEN_STATE{};
}
