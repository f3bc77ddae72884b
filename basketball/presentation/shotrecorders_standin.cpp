#include "basketball/ai/ai_actor.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_shots.h"
#include "basketball/gameflow/gameflow_boxscore.h"
#include "basketball/history/historyeventdata.h"
#include "basketball/history/historyeventtypesgame.h"
#include "basketball/presentation/presentationrecorders.h"
#include "basketball/presentation/shotrecorders.h"
#include "common/history/history.h"
#include "common/newmenus/ingame/playerslotid.h"

// Until the presentation tracks the play's shot and whistles, the results
// name the shooter directly (no shoot or shot-attempt event is needed) and
// classify the shot by the box score's shot context; the shot kind and the
// assist word stay 0.
namespace {

uint32_t g_NotificationBits = 0;

uint32_t ShotRecorderClassification() {
    const GAME_SHOT_CONTEXT* shot = GameStats_GetShotContext();
    uint32_t bits = 0;
    if (shot->live_change) bits |= 1u << HISTORY_SHOT_BIT_FAST_BREAK;
    if (shot->paint) bits |= 1u << HISTORY_SHOT_BIT_PAINT;
    if (shot->open) bits |= 1u << HISTORY_SHOT_BIT_OPEN;
    if (shot->contested) bits |= 1u << HISTORY_SHOT_BIT_CONTESTED;
    return bits;
}

HISTORY_SHOT_RESULT_DATA ShotRecorderResult(const AI_ACTOR* shooter, int32_t points, int32_t made) {
    HISTORY_SHOT_RESULT_DATA data{};
    data.shooter = Game_GetPlayerSlotId(AI_GetActorPlayerData(shooter));
    data.made = made;
    data.points = static_cast<uint8_t>(points);
    data.classification = ShotRecorderClassification();
    if (shooter) {
        data.position[0] = shooter->position.x;
        data.position[1] = shooter->position.y;
        data.position[2] = shooter->position.z;
    }
    data.position[3] = static_cast<float>(AI_GetOffenseDirection());
    return data;
}

}  // namespace

void GameHistory_RecordShotResult(const AI_ACTOR* shooter, int32_t points) {
    if (!History_IsInitialized() || History_GetCurrentPlayIndex() < 0) return;
    HISTORY_SHOT_RESULT_DATA result = ShotRecorderResult(shooter, points, 1);
    PresentationRecorders_RecordTyped(HISTORY_EVENT_SHOT_OUTCOME, &result);
    HISTORY_MADE_SHOT_DATA basket{points, result.shooter, 0};
    PresentationRecorders_RecordTyped(HISTORY_EVENT_MADE_SHOT, &basket);
}

void GameHistory_RecordShotMiss(int32_t value, int32_t putback) {
    if (!History_IsInitialized() || History_GetCurrentPlayIndex() < 0) return;
    HISTORY_SHOT_RESULT_DATA result = ShotRecorderResult(GameFlow_GetLastShooter(), value, 0);
    result.secondFlag = putback == 0 ? 1 : 0;
    PresentationRecorders_RecordTyped(HISTORY_EVENT_SHOT_OUTCOME, &result);
}

void GamePresentation_SetNotificationBit(int32_t bit) {
    if (bit >= 0 && bit < 32) g_NotificationBits |= 1u << bit;
}
uint32_t GamePresentation_GetNotificationBits() { return g_NotificationBits; }
void GamePresentation_ClearNotificationBits() { g_NotificationBits = 0; }
