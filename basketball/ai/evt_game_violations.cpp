#include "basketball/ai/evt_game_violations.h"

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/evt_game.h"
#include "basketball/ai/evt_game_services.h"

namespace {

constexpr float kViolationRestartDelay = 1.1f;

}  // namespace

void EVT_ThreeSecondViolation(AI_QBL_ACTOR* violator) {
    EvtGame_Log("EVT_ThreeSecondViolation", __LINE__);
    if (!violator) return;
    GameEvents_NoteCall(violator);
    EvtGame_Whistle();
    Officials_MakeCall(OFFICIAL_CALL_THREE_SECONDS);
    EVT_Turnover(violator, 6);
    GamePresentation_RecordStoppage(2, violator, nullptr, 0, 0);
    EvtGame_StopClock();
    EvtGame_SetUpInbound(EvtGame_GetOtherTeam(violator->team), 2, 0);
    EvtGame_ScheduleRestart(GAME_EVENT_RESTART_DEAD_BALL, violator, nullptr, kViolationRestartDelay);
    GameEvents_SetPrincipals(violator, nullptr);
    EvtGame_WhistleFace(violator);
    EvtGame_TeamReactions(violator);
    EvtGame_CoachReaction(violator->team, 6);
}
