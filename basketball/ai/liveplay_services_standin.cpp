// The team AI's parts of the live-play step until the team AI is built: the
// play call records its call, the schemes have no per-frame step, nobody screens a defender, every path is
// straight, no time has passed in the game state, and the loose-ball chase sends each team's nearest AI player
// after a free game ball.
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_pickup.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/liveplay_services.h"
#include "common/ai/ai_calltrace.h"

void TeamAi_UpdatePlayCall(AI_TEAM* offense) { (void)offense, AiTrace_Record("TeamAi_UpdatePlayCall"); }
void TeamAi_RunSchemeStep(AI_TEAM* team, int32_t scheme) { (void)team, (void)scheme; }
AI_QBL_ACTOR* TeamAi_GetScreenerOn(AI_QBL_ACTOR* defender) { return (void)defender, nullptr; }
float GameType_GetStateTime() { return 0.0f; }
float AI_GetDetourMeasure(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* player) { return (void)defender, (void)player, 0.0f; }

void TeamAi_UpdateLooseBallChase() {
    AI_BALL* ball = AI_GetGameBall();
    if (ball == nullptr || ball->holder) return;
    if (ball->state != AIBALL_STATE_AT_REST && ball->state != AIBALL_STATE_ROLLING && ball->state != AIBALL_STATE_LOOSE)
        return;
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        AI_PLAYER* nearest = nullptr;
        float best = 3.4028235e38f;
        for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate) {
            if (Bhv_IsUserDriven(player)) continue;
            const float d = Actor_GetDistanceSquaredTo(player, ball->body.position);
            if (d < best) best = d, nearest = player;
        }
        if (nearest) Bhv_PushPickUpBall(nearest, ball, BHV_PICKUP_TEAMMATE_RULES | BHV_PICKUP_NEARER_WINS);
    }
}
