#include <cstring>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_shots.h"
#include "basketball/history/historyeventtypesgame.h"
#include "basketball/presentation/shotrecorders.h"
#include "common/history/history.h"
#include "common/newmenus/ingame/playerslotid.h"

// Until the presentation tracks the play's shot and whistles, the results
// name the shooter directly: no shoot or shot-attempt event is needed, and
// the category, contest band, whistle and assist words stay 0.
namespace {

uint32_t g_NotificationBits = 0;

SHOT_RECORDER_RESULT_DATA ShotRecorderResult(const AI_ACTOR* shooter, int32_t points, int32_t made) {
    SHOT_RECORDER_RESULT_DATA data{};
    data.shooter_slot = Game_GetPlayerSlotId(AI_GetActorPlayerData(shooter));
    if (shooter) {
        data.position[0] = shooter->position.x;
        data.position[1] = shooter->position.y;
        data.position[2] = shooter->position.z;
    }
    data.attack_direction = AI_GetOffenseDirection();
    data.made = made;
    data.points = static_cast<int8_t>(points);
    data.home_points = static_cast<int16_t>(GameStats_GetHomeScore());
    data.away_points = static_cast<int16_t>(GameStats_GetAwayScore());
    return data;
}

void ShotRecorderRecord(int32_t type, void* data) {
    HISTORY_EVENT event{};
    event.type = type;
    event.data = data;
    History_RecordEvent(&event);
}

}  // namespace

void GameHistory_RecordShotResult(const AI_ACTOR* shooter, int32_t points) {
    if (!History_IsInitialized() || History_GetCurrentPlayIndex() < 0) return;
    SHOT_RECORDER_RESULT_DATA result = ShotRecorderResult(shooter, points, 1);
    ShotRecorderRecord(HISTORY_EVENT_SHOT_OUTCOME, &result);
    HISTORY_MADE_SHOT_DATA basket{points, result.shooter_slot, 0};
    ShotRecorderRecord(HISTORY_EVENT_MADE_SHOT, &basket);
}

void GameHistory_RecordShotMiss(int32_t value, int32_t putback) {
    if (!History_IsInitialized() || History_GetCurrentPlayIndex() < 0) return;
    SHOT_RECORDER_RESULT_DATA result = ShotRecorderResult(GameFlow_GetLastShooter(), value, 0);
    result.award_flag = putback == 0 ? 1 : 0;
    ShotRecorderRecord(HISTORY_EVENT_SHOT_OUTCOME, &result);
}

void GamePresentation_SetNotificationBit(int32_t bit) {
    if (bit >= 0 && bit < 32) g_NotificationBits |= 1u << bit;
}
uint32_t GamePresentation_GetNotificationBits() { return g_NotificationBits; }
void GamePresentation_ClearNotificationBits() { g_NotificationBits = 0; }
