#include "basketball/ai/con_upkeep.h"

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_slots.h"
#include "basketball/ai/con_upkeep_services.h"
#include "basketball/ai/con_user_slots.h"
#include "basketball/ai/inbound_setup.h"
#include "basketball/ai/user_switch.h"
#include "basketball/gametypes/gametype.h"
#include "common/camera/gamecamerasettings.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr int32_t kUpkeepInboundState = 8;
constexpr int32_t kUpkeepLiveState = 10;
constexpr int32_t kUpkeepRuleOneOnOne = 10;
constexpr int32_t kUpkeepRuleHalfCourt = 5;
constexpr uint32_t kUpkeepInputKeep = 0xff904aa0u;
constexpr uint32_t kUpkeepFrozen = 0x10000u;
constexpr uint32_t kUpkeepHalfCourt = 0x20000u;
constexpr uint32_t kUpkeepQuietFlags = 0x40u | 0x80u;
constexpr int32_t kUpkeepHookRequest = 201;

template <class VISIT>
void UpkeepForEachPlayer(VISIT visit) {
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate)
            if (p->controller) visit(p);
    }
}

bool UpkeepIsUser(const AI_PLAYER* player) { return player->controller && player->controller->slot != -1; }

// A slot's player is wrong when the slot sits out or he plays for the
// other side.
bool UpkeepIsWrongSide(int32_t slot, const AI_PLAYER* player) {
    const int32_t side = GameMode_GetUserSlotSide(slot);
    if (side != 1 && side != 2) return true;
    return player->team != AI_GetTeam(side - 1);
}

AI_PLAYER* UpkeepFirstComputerTeammate(const AI_PLAYER* player) {
    for (AI_PLAYER* p = player->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate)
        if (p != player && !UpkeepIsUser(p)) return p;
    return nullptr;
}

// A user left holding the inbounder without a chosen position takes the
// receiver (or the first computer teammate) instead.
void UpkeepMoveUserOffInbounder() {
    if (GameType_GetGameState() != kUpkeepInboundState || GameType_GetRuleFlag(kUpkeepRuleHalfCourt)) return;
    const INBOUND_RECORD* record = Inbound_GetRecord();
    AI_PLAYER* inbounder = record->participants[INBOUND_INBOUNDER];
    if (!inbounder || !UpkeepIsUser(inbounder)) return;
    const int32_t position = GameMode_GetUserSlotPosition(inbounder->controller->slot);
    if (position >= 1 && position <= 6) return;
    AI_PLAYER* receiver = record->participants[INBOUND_RECEIVER];
    AI_PLAYER* to = receiver && !UpkeepIsUser(receiver) ? receiver : UpkeepFirstComputerTeammate(inbounder);
    if (to) Switch_TransferControl(to, inbounder);
}

void UpkeepClearTwoSidedNotice() {
    if (!Notice_IsTwoSidedPending() || Career_IsGameActive()) return;
    bool home = false;
    bool away = false;
    for (int32_t slot = 0; slot < CON_USER_SLOTS; ++slot) {
        home = home || GameMode_GetUserSlotSide(slot) == 1;
        away = away || GameMode_GetUserSlotSide(slot) == 2;
    }
    if (home && away) Notice_ClearTwoSided();
}

void UpkeepUserController(AI_PLAYER* player, CON_CONTROLLER* controller) {
    if ((controller->flags & ~kUpkeepQuietFlags) != 0) {
        const CON_INPUT saved = controller->input;
        if (controller->controlMode == 0) Con_ResetState(controller);
        if (Con_HasTimeoutPassed(controller)) Con_RefreshTimeout(controller);
        Con_FilterRequest(player, controller);
        Switch_HandleCommand(player);
        controller->input.inputFlags &= ~(1u << 20);
        const int32_t command = controller->input.request;
        const bool switch_command = command >= 118 && command <= 122;
        const bool half_court_command = (controller->flags & kUpkeepHalfCourt) && (command == 113 || command == 136);
        if (!switch_command && !half_court_command) {
            controller->input = saved;
            Con_Reinitialise(controller);
        }
        return;
    }
    if (controller->controlMode == 0) Con_ResetState(controller);
    Con_RefreshTimeout(controller);
    Inbound_FilterUserInput(player);
    Con_FilterRequest(player, controller);
    if (controller->input.request == kUpkeepHookRequest) Player_RunRequestHook(player, kUpkeepHookRequest);
}

}  // namespace

uint32_t Con_GetBallStateBits(const AI_BALL* ball, int32_t game_kind) {
    if (game_kind == 1 || !ball) return 0;
    const bool flag_clear = (ball->flags & 1u) == 0;
    switch (ball->state) {
        case 2:
        case 7:
        case 8: return flag_clear ? 0x600000u : 0x400000u;
        case 3:
        case 4:
        case 9: return flag_clear ? 0x200000u : 0u;
        default: return 0;
    }
}

void Con_RebindUserSlots() {
    if (GameType_GetRuleFlag(kUpkeepRuleOneOnOne) && GameType_IsActive()) return;
    for (int32_t slot = 0; slot < CON_USER_SLOTS; ++slot) {
        AI_PLAYER* player = Con_FindActorByUserSlot(slot);
        if (!player) continue;
        // The slot table names the player a slot should drive; a slot it
        // has no entry for keeps its player unless he is on the wrong side.
        AI_PLAYER* proper = Con_GetUserSlotTablePlayer(slot);
        if ((!proper || player == proper) && !UpkeepIsWrongSide(slot, player)) continue;
        player->controller->slot = -1;
        if (proper && proper != player && proper->controller && proper->controller->slot == slot)
            proper->controller->slot = -1;
    }
    Con_AssignUserSlots(1);
    Con_AssignUserSlots(2);
    Con_AssignUserSlots(0);
    UpkeepMoveUserOffInbounder();
    UpkeepClearTwoSidedNotice();
}

void Con_CheckUserSlots() {
    bool wrong = false;
    UpkeepForEachPlayer([&](AI_PLAYER* p) {
        const int32_t slot = p->controller->slot;
        if (slot < 0 || slot >= CON_USER_SLOTS) return;
        AI_PLAYER* proper = Con_GetUserSlotTablePlayer(slot);
        if (proper && proper != p) wrong = true;
    });
    if (wrong) Con_RebindUserSlots();
}

void Con_UpdateControllers() {
    const float elapsed = GameClock_GetPossessionElapsed();
    const uint32_t ball_bits = Con_GetBallStateBits(AI_GetGameBall(), GameType_GetKind());
    int32_t users[2] = {0, 0};
    UpkeepForEachPlayer([&](AI_PLAYER* p) {
        CON_CONTROLLER* controller = p->controller;
        controller->command = 0;
        if (UpkeepIsUser(p)) {
            ++users[p->team == AI_GetTeam(1) ? 1 : 0];
            if (!Con_HasTimeoutPassed(controller)) Con_RefreshTimeout(controller);
        }
        Con_UpdateController(controller, elapsed);
    });
    TeamDisplay_SetBothTeamsFlag(users[0] > 0 && users[1] > 0 && users[0] + users[1] >= 3);
    const bool freeze = GameType_GetGameState() == kUpkeepInboundState && !Camera_IsCinematicActive();
    UpkeepForEachPlayer([&](AI_PLAYER* p) {
        CON_CONTROLLER* controller = p->controller;
        if (UpkeepIsUser(p) && Con_IsInputBlocked(controller)) {
            controller->input.stickSpeed = 0.0f;
            controller->input.request = 0;
            return;
        }
        controller->input.inputFlags = (controller->input.inputFlags & kUpkeepInputKeep) | ball_bits;
        if (GameType_GetGameState() == kUpkeepLiveState) controller->flags &= ~4u;
        if (freeze) {
            if (!(controller->flags & kUpkeepFrozen)) {
                controller->flags |= kUpkeepFrozen;
                controller->input.inputFlags = 0;
                controller->input.stickSpeed = 0.0f;
            }
        } else {
            controller->flags &= ~kUpkeepFrozen;
        }
        if (AiTeam_IsHalfCourtTeam(p->team)) controller->flags |= kUpkeepHalfCourt;
        else controller->flags &= ~kUpkeepHalfCourt;
        if (controller->controlMode == 6 && Con_IsStateStale(controller)) Con_ResetState(controller);
        if (UpkeepIsUser(p)) UpkeepUserController(p, controller);
        controller->input.inputFlags &= ~((1u << 21) | (1u << 22));
    });
}
