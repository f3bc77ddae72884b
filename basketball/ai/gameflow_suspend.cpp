#include "basketball/ai/gameflow_suspend.h"

#include <cstring>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_court_placement.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stoppage.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/subs_flow.h"
#include "basketball/ai/suspend_services.h"
#include "basketball/arena/arena_hooks.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "common/history/history.h"

namespace {

constexpr int32_t kSuspendStateInbound = 8;
constexpr int32_t kSuspendStateFreeThrows = 14;
constexpr int32_t kSuspendStateTimeout = 17;
constexpr float kSuspendPassButtonDelay = 0.0833333358f;
constexpr int32_t kSuspendUserSlots = 10;

struct SuspendModule {
    uint8_t snapshot[GAMEFLOW_SNAPSHOT_BYTES] = {};
    int32_t snapshot_taken = 0;
    float world_time_stamp = 0.0f;
};
SuspendModule g_suspend;

bool SuspendSnapshotIsTagged() {
    return std::memcmp(g_suspend.snapshot, GAMEFLOW_SNAPSHOT_TAG, sizeof(GAMEFLOW_SNAPSHOT_TAG)) == 0;
}

// The court player a user slot drives, or null.
AI_QBL_ACTOR* SuspendPlayerOfSlot(int32_t slot) {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->kind == AI_KIND_COURT_PLAYER && actor->controller && actor->controller->slot == slot) return actor;
    return nullptr;
}

}  // namespace

uint8_t* GameFlow_GetSuspendSnapshot() { return g_suspend.snapshot; }
void GameFlow_SetSnapshotTaken(int32_t taken) { g_suspend.snapshot_taken = taken; }
int32_t GameFlow_IsSnapshotTaken() { return g_suspend.snapshot_taken; }
float GameFlow_GetWorldTimeStamp() { return g_suspend.world_time_stamp; }

bool GameFlow_RestoreSuspendedGame() {
    bool restored = false;
    // A block that does not carry the serialiser's tag was never written by
    // it (or is damaged): loading it would set the game from garbage, so it
    // is refused and the game starts as a new one.
    if (GameSetup_IsResumeRequested() && SuspendSnapshotIsTagged() &&
        GameState_SerializeSnapshot(g_suspend.snapshot, GAMEFLOW_SNAPSHOT_BYTES, 1)) {
        GameFlow_ResumeRestoredState();
        restored = true;
    }
    g_suspend.snapshot_taken = 0;
    std::memset(g_suspend.snapshot, 0, sizeof(g_suspend.snapshot));
    g_suspend.world_time_stamp = History_GetWorldTime();
    return restored;
}

void GameFlow_ResumeRestoredState() {
    AI_SetActiveBallCount(1);
    Coaching_ResetTeamRecords();
    switch (GameType_GetGameState()) {
        case kSuspendStateInbound:
            // The next possession set-up places everybody for the inbound.
            GameType_SetGameState(kSuspendStateInbound);
            GameFlow_RequestCameraReset();
            break;
        case kSuspendStateFreeThrows:
            AI_SetAllActorsPhase(1);
            Officials_SetMode(4);
            Officials_TakeFreeThrowPlaces();
            FreeThrow_PrepareLineup(0);
            Presentation_RestartFreeThrow();
            break;
        case kSuspendStateTimeout:
            GameFlow_LineUpForStoppage(0, 1);
            Timeout_RestoreAfterResume();
            break;
        default:
            break;
    }
    TeamAi_RefreshPossession();
    Camera_SetAttackDirection(AI_GetOffenseDirection());
    GameFlow_ResetLastEvent();
    Highlight_ResumeCapture(0);
}

void AI_OnGameResumed() {
    Audio_StepDownPause();
    AI_ResetInputsOnResume();
    Users_RefreshControlledPlayers();
    Mvs_SetInputRearm();
    if (GameMode_IsDunkContest()) Camera_ResetGameCamera();
}

void AI_ResetInputsOnResume() {
    Camera_ResetForResume();
    Users_RefreshControlledPlayers();
    // A pass button still held from the pause does not throw at once.
    const float now = Bhv_GetGameTime();
    for (int32_t slot = 0; slot < kSuspendUserSlots; ++slot) {
        AI_QBL_ACTOR* player = SuspendPlayerOfSlot(slot);
        if (!player) continue;
        Con_SetPassButtonTime(player->controller, now + kSuspendPassButtonDelay);
        Input_RefreshSlotIcon(slot);
    }
    Users_RefreshControlledPlayers();
    Camera_ResetForResume();
    FrontEnd_NotifyResume();
    Overlay_StepOnResume();
    if (GameMode_IsDunkContest()) Camera_ResetGameCamera();
}
