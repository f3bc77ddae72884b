#include "basketball/ai/free_offense.h"

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/courtspots.h"
#include "basketball/ai/free_offense_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/late_game.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/ai/teamai_setplay.h"
#include "basketball/ai/teamai_setplay_services.h"
#include "basketball/ai/teamai_states.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/math/kzmath.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr int32_t kFreeOffenseLiveState = 10;
constexpr int32_t kFreeOffenseBrokenOffPhase = 6;
constexpr int32_t kFreeOffenseSituationMode = 5;
constexpr float kFreeOffenseOrderWait = 2.0f;
constexpr float kFreeOffenseStartWait = 2.5f;
constexpr float kFreeOffensePhaseWait = 2.0f;
constexpr float kFreeOffenseComputerPossession = 9.0f;
constexpr float kFreeOffenseComputerSpotLimit = 304.8f;
constexpr float kFreeOffenseUserSpotLimit = 1219.2f;
constexpr float kFreeOffenseBreakOffInterval = 5.0f;
constexpr int32_t kFreeOffenseCutSpot = 2;
constexpr int32_t kSwipeStates[4] = {1, 1, 2, 4};

FREE_OFFENSE_CLOCKS g_free_offense_clocks{3.4028235e38f, 0.0f};

float FreeOffenseNow() { return Bhv_GetGameTime(); }

// User-driven: a user slot and no AI-control reason.
bool FreeOffenseIsUserDriven(const AI_PLAYER* player) { return Bhv_IsUserDriven(player); }

float FreeOffenseHoldTime(const AI_PLAYER* handler) {
    const float held = Mvs_GetBallHoldingTime(handler);
    if (FreeOffenseIsUserDriven(handler)) return held;
    const float freelance = Bhv_GetFreelanceHandlerTime(handler);
    return held > freelance ? held : freelance;
}

bool FreeOffenseTeammateOffSpot(AI_PLAYER* handler) {
    for (AI_PLAYER* p = handler->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (p == handler) continue;
        const float limit = FreeOffenseIsUserDriven(p) ? kFreeOffenseUserSpotLimit : kFreeOffenseComputerSpotLimit;
        if (Freelance_IsOffSpacingSpot(p, limit)) return true;
    }
    return false;
}

int32_t FreeOffenseCourtCount(const AI_TEAM* team) {
    int32_t count = 0;
    for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) ++count;
    return count;
}

}  // namespace

FREE_OFFENSE_CLOCKS* FreeOffense_GetClocks() { return &g_free_offense_clocks; }

void FreeOffense_ReleaseUserTeammates(AI_PLAYER* handler) {
    if (!handler || !handler->team) return;
    const TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(handler->team);
    for (AI_PLAYER* p = handler->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (p == handler || !p->controller) continue;
        if (!(p->controller->slot != -1 && p->controller->flags == 0)) continue;
        if (!record || record->phase != kFreeOffenseBrokenOffPhase) continue;
        if (GameMode_GetSetupMode() == kFreeOffenseSituationMode && !Situation_HasRuleFlag(0x100u) &&
            !(Situation_IsRunning() && Situation_GetCurrentType() == 19))
            continue;
        // The pop must not leave the user's controller reset.
        const CON_CONTROLLER saved = *p->controller;
        Bhv_PopBehaviour(p);
        CON_CONTROLLER* controller = p->controller;
        controller->slot = saved.slot;
        controller->controlMode = saved.controlMode;
        controller->flags = saved.flags;
        controller->input = saved.input;
        controller->aiOverride = saved.aiOverride;
        controller->command = saved.command;
    }
    g_free_offense_clocks.order_end_time = FreeOffenseNow();
}

void FreeOffense_TryCallPlay(AI_PLAYER* handler, int32_t spot) {
    if (!handler || !handler->team) return;
    if (!FreeOffenseIsUserDriven(handler)) Freelance_StartSpacingMove(handler, spot);
    AI_TEAM* team = handler->team;
    int32_t setup = GameSetup_GetTeamSetupWord(team);
    bool late = false;
    if ((TeamAi_GetControlBits(team) & 3u) != 0) {
        if (setup == 2) return;
    } else {
        setup = 1;
        late = LateGame_GetOffenseKind(team) == 7;
    }
    if (!late && FreeOffenseHoldTime(handler) < Coach_GetPlayCallHoldThreshold(setup)) return;
    const float now = FreeOffenseNow();
    if (now - g_free_offense_clocks.order_end_time < kFreeOffenseOrderWait) return;
    if (!late) {
        if (now - g_free_offense_clocks.start_time < kFreeOffenseStartWait) return;
        const TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(team);
        if (record && now - record->phase_time < kFreeOffensePhaseWait) return;
    }
    if (!FreeOffenseIsUserDriven(handler)) {
        if (GameClock_GetPossessionTimeLeft() < kFreeOffenseComputerPossession) return;
        if (Bhv_TopHasFlag(handler, 0x20) || Bhv_StackHasFlag(handler, 0x10)) return;
    }
    if (FreeOffenseTeammateOffSpot(handler) || FreeOffenseCourtCount(team) != 5) return;
    Play_ChooseFromList(team, setup == 0);
}

int32_t Screen_GetSide(const KZVECTOR4& teammate, const KZVECTOR4& spot_point, const KZVECTOR4& defender) {
    const float ux = spot_point.x - teammate.x;
    const float uz = spot_point.z - teammate.z;
    const float vx = defender.x - teammate.x;
    const float vz = defender.z - teammate.z;
    return ux * vz - vx * uz >= 0.0f ? 1 : -1;
}

int32_t Screen_SendTeammateToUse(AI_PLAYER* screener, AI_PLAYER* teammate, AI_PLAYER* defender) {
    if (!screener || !teammate || !defender) return 0;
    const int32_t spot = Screen_ChooseSpot(screener, teammate, defender);
    if (spot == 0) return 0;
    SCREEN_ORDER_RECORD order{};
    order.start = teammate->position;
    CourtSpot_GetPoint(&order.spot_point, spot, 0.0f);
    order.screener = screener->position;
    order.reserved = 0;
    order.spot = spot;
    order.cut = spot == kFreeOffenseCutSpot ? 1u : 0u;
    order.side = Screen_GetSide(teammate->position, order.spot_point, defender->position);
    Bhv_PopBehaviour(teammate);
    Bhv_GiveScreenOrder(teammate, screener, order);
    return 1;
}

int32_t TouchDefense_GetSwipeState(const KZVECTOR4& swipe) {
    const uint32_t angle = static_cast<uint32_t>(static_cast<int32_t>(KZMath_Atan2Angle16(swipe.x, swipe.z))) & 0xFFFFu;
    const uint32_t sector = (((angle + 0x2000u) & 0xFFFFu) * 2u) / 32768u;
    return kSwipeStates[sector & 3u];
}

void TouchDefense_CallBySwipe(AI_PLAYER* player, const KZVECTOR4& swipe) {
    if (!player || !player->team) return;
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    if (!flow || flow->defense != player->team || GameType_GetGameState() != kFreeOffenseLiveState) return;
    TeamAi_SetState(player->team, TouchDefense_GetSwipeState(swipe), 1, 0);
}

void TeamAi_CheckPlayerBreakOff(AI_PLAYER* player) {
    if (!player || !player->team || GameType_GetGameState() != kFreeOffenseLiveState) return;
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    if (!flow || flow->offense != player->team) return;
    TEAMAI_CONTROL_RECORD* record = TeamAi_GetControlRecord(player->team);
    if (!record || record->phase == 0 || record->phase == 1 || record->phase == 2) return;
    if (FreeOffenseNow() - record->break_off_time < kFreeOffenseBreakOffInterval) return;
    AI_PLAYER* possessor = AI_GetBallPossessorPlayer();
    if (!possessor || PlayRun_HasPart(player)) return;
    AI_PLAYER* opponent = Player_FindScreenTarget(player);
    AI_ACTOR* guarded = opponent ? AI_GetMatchupOpponent(opponent) : nullptr;
    AI_PLAYER* target = guarded && guarded->AsQblActor() ? guarded->AsQblActor()->AsPlayer() : nullptr;
    if (!target) return;
    bool breaks = false;
    if (target == possessor) breaks = Player_PassesBreakOffTest(possessor);
    else breaks = Screen_SendTeammateToUse(player, target, opponent) != 0;
    if (!breaks) return;
    record->break_off_time = FreeOffenseNow();
    TeamAi_BreakOffPlay(player);
}
