#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_normalgame.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gameflow_stoppages.h"
#include "basketball/gametypes/gametype_normal.h"
#include "basketball/specialevents/specialevent_hooks.h"
#include "common/director/director_events.h"
#include "common/lockstep/lockstep.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"

namespace {

constexpr uint32_t kRecCenterWalkOnFlag = 0x1000000u;
constexpr int32_t kRecCenterWalkOnEvent = 269;
constexpr float kRecCenterWalkOffWait = 20.0f;
constexpr int32_t kRecCenterSyncPoint = 0;
constexpr string_crc kRecCenterFailsafeKey = KZStringCrcConst("ONLINEBLACKTOP_END_RECENTER_GAME_FAILSAFE_TIMER");

// How long the end of a rec-center game waits for the players at most.
class KZFEATURECODE_ONLINEBLACKTOP_END_RECENTER_GAME_FAILSAFE_TIMER : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_ONLINEBLACKTOP_END_RECENTER_GAME_FAILSAFE_TIMER", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_ONLINEBLACKTOP_END_RECENTER_GAME_FAILSAFE_TIMER() { ConstructFloat(kRecCenterFailsafeKey, 30.0f); }
};
KZFEATURECODE_ONLINEBLACKTOP_END_RECENTER_GAME_FAILSAFE_TIMER g_RecCenterFailsafe;

float RecCenterFailsafeSeconds() { return KZFeatureCode_GetList()->GetFloat(kRecCenterFailsafeKey); }

// The state-flag word of every player in play.
void RecCenterChangePlayerFlags(uint32_t bits, bool set) {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        AI_PLAYER* player = actor->AsPlayer();
        if (!player) continue;
        player->state_flags = set ? player->state_flags | bits : player->state_flags & ~bits;
    }
}

bool RecCenterHomeWon() { return GameStats_GetHomeScore() > GameStats_GetAwayScore(); }

bool RecCenterOverlaysBlock() {
    return BlacktopOverlay_IsBlocking() || BlacktopScoreOverlay_IsBlocking() || ParkMenuOverlay_IsBlocking();
}

}  // namespace

void GAMETYPE_RECCENTER::Update() {
    if (GameFlow_IsGameOver()) {
        GAMETYPE_BASE::Update();
        return;
    }
    GAMETYPE_NORMAL::Update();
}

void GAMETYPE_RECCENTER::UpdateGameState(int32_t state) {
    switch (state) {
        case GAME_STATE_STARTING:
            UpdateOpening();
            break;
        case GAME_STATE_OPENING:
            UpdateWalkOn();
            break;
        case GAME_STATE_PERIOD_END:
            if (GameFlow_IsGameOver()) UpdateEndOfGame();
            break;
        default:
            break;
    }
}

void GAMETYPE_RECCENTER::UpdateOpening() {
    RecCenterChangePlayerFlags(kRecCenterWalkOnFlag, true);
    Street_StartIntroMoves();
    Director_TriggerEvent(kRecCenterWalkOnEvent);
    BlacktopOverlay_Show();
    SetGameState(GAME_STATE_OPENING);
}

// Once the walk-on is over the teams face the baskets they stand nearest to.
void GAMETYPE_RECCENTER::UpdateWalkOn() {
    if (!Street_AreIntroMovesDone()) return;
    AI_TEAM* home = AI_GetTeam(0);
    AI_TEAM* away = AI_GetTeam(1);
    AI_PLAYER* first = home ? home->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr;
    const int32_t direction = !first || first->position.x <= 0.0f ? 1 : -1;
    if (home && home->game_record) home->game_record->attack_direction = direction;
    if (away && away->game_record) away->game_record->attack_direction = -direction;
    RecCenterChangePlayerFlags(kRecCenterWalkOnFlag, false);
    GameFlow_SetupOpeningTip();
    BlacktopOverlay_Hide();
}

void GAMETYPE_RECCENTER::UpdateEndOfGame() {
    const float in_state = GetStateTime();
    const bool players_done = Street_HaveWinnersLeft() || in_state > RecCenterFailsafeSeconds();
    switch (end_phase) {
        case 0:
            if (in_state > kRecCenterWalkOffWait) {
                end_phase = 1;
                Street_SendWinnersOffCourt();
            }
            break;
        case 1:
            if (players_done) {
                end_phase = 2;
                AIGame_ShowParkResult();
                Park_ReportGameResult(RecCenterHomeWon());
            }
            break;
        default:
            if (!players_done || RecCenterOverlaysBlock()) break;
            if (!sync_requested) {
                if (Lockstep_IsSyncPointReached(kRecCenterSyncPoint)) {
                    Lockstep_StartSyncPoint(kRecCenterSyncPoint);
                    sync_requested = 1;
                }
            } else if (Lockstep_IsSyncPointReached(kRecCenterSyncPoint)) {
                sync_requested = 0;
                if (!result_reported) {
                    result_reported = 1;
                    Park_ReportGameResult(RecCenterHomeWon());
                }
            }
            break;
    }
}

void GAMETYPE_RECCENTER::OnGameStateChange(int32_t new_state, int32_t old_state) {
    if (new_state != GAME_STATE_PERIOD_END || !GameFlow_IsGameOver()) {
        GAMETYPE_NORMAL::OnGameStateChange(new_state, old_state);
        return;
    }
    AIGame_ShowParkWinner(GameStats_GetAwayScore() >= GameStats_GetHomeScore());
    AI_TEAM* winner = GameFlow_GetState()->winning_team;
    if (Park_IsSessionRunning()) AIGame_RecordParkCourtWinner(winner);
    Street_SendLosersOffCourt();
    if (!winner) return;
    for (AI_PLAYER* player = winner->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; player; player = player->next_teammate) {
        player->state_flags = 0;
        Bhv_PopBehaviour(player);
    }
}
