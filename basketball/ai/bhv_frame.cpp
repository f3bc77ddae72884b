#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/gameflow_restart.h"

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/bhv_actor_queries.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/bhv_timeout.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/ai_report.h"

namespace {

constexpr uint32_t kFrameUserKeptFlags = 0x20 | 0x40 | 0x80;
constexpr uint32_t kFrameReasonRestartTakeover = 0x40 | 0x80;
constexpr uint32_t kFrameReasonHeldRequest = 0x20000;
constexpr int32_t kFrameGameStateInbound = 8;
constexpr int32_t kFrameGameStateLive = 10;
constexpr int32_t kFrameGameStatePostPlay = 11;

AI_PLAYER* g_frame_ball_chasers[2] = {nullptr, nullptr};

int32_t FrameGameState() { return GameType_GetGameState(); }

bool FrameIsTopWaitForReachableRebound(const BHV_STACK* stack) {
    return Bhv_IsTopBehaviour(stack, Bhv_IsClassId<KZStringCrcConst("BHV_WAITFORREACHABLEREBOUND")>);
}

bool FrameNobodyDrives(const AI_QBL_ACTOR* actor) { return !Bhv_IsUserDriven(actor); }

// The AI's command of last frame comes back for this one; its one-frame
// request does not.
void FrameRestoreSavedCommand(AI_QBL_ACTOR* actor) {
    BHV_STACK* stack = actor->behaviour_data;
    CON_CONTROLLER* controller = actor->controller;
    if (!stack || !controller) return;
    controller->input = stack->saved_command;
    controller->input.request = 0;
}

// What the AI path restores for a court player: the user's own bits survive.
void FrameRestoreSavedCommandForPlayer(AI_QBL_ACTOR* actor) {
    BHV_STACK* stack = actor->behaviour_data;
    CON_CONTROLLER* controller = actor->controller;
    if (!stack || !controller) return;
    const uint32_t user_bits = controller->input.inputFlags & kFrameUserKeptFlags;
    controller->input = stack->saved_command;
    controller->input.inputFlags = (controller->input.inputFlags & ~kFrameUserKeptFlags) | user_bits;
    for (uint32_t& word : controller->input.further) word = 0;
    controller->input.request = 0;
}

// A user's own move requests (and the held ones of an AI take-over) are
// not replaced by the AI's command.
bool FrameKeepsUserRequest(const CON_CONTROLLER* controller) {
    const int32_t request = controller->input.request;
    if (controller->slot != -1 && request >= 118 && request <= 122) return true;
    return (controller->aiOverride & kFrameReasonHeldRequest) && (request == 113 || request == 136);
}

bool FrameIsUserActive(const CON_CONTROLLER* controller) {
    if (controller->slot == -1) return false;
    return controller->input.request != 0 || controller->input.stickSpeed > 0.5f;
}

void FrameUpdateControlReasons(AI_PLAYER* player, CON_CONTROLLER* controller) {
    const int32_t game_state = FrameGameState();
    const bool live_push = game_state == kFrameGameStateLive && AI_IsActorOnOffense(player);
    if (FrameIsUserActive(controller) || live_push) {
        controller->aiOverride &= ~kFrameReasonRestartTakeover;
    } else if (game_state != kFrameGameStateInbound) {
        controller->aiOverride &= ~0x80u;
    }
}

void FrameChooseBallChasers() {
    g_frame_ball_chasers[0] = g_frame_ball_chasers[1] = nullptr;
    for (int32_t side = 0; side < 2; ++side) {
        const AI_TEAM* team = AI_GetTeam(side);
        int32_t count = 0;
        for (AI_PLAYER* p = team ? team->player_lists[0] : nullptr; p; p = p->next_teammate) ++count;
        if (count < 3) {
            g_frame_ball_chasers[0] = g_frame_ball_chasers[1] = nullptr;
            return;
        }
        g_frame_ball_chasers[side] = AI_FindBallChaser(team);
    }
}

void FrameUpdateOneCourtPlayer(AI_PLAYER* player) {
    CON_CONTROLLER* controller = player->controller;
    if (!controller) return;
    FrameUpdateControlReasons(player, controller);
    if (Bhv_IsUserDriven(player)) {
        // The user's command stands; the AI only clears its action request.
        if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(player)) Mvs_SetActionRequest(motion, 0, 0);
        return;
    }
    if (!FrameKeepsUserRequest(controller)) FrameRestoreSavedCommandForPlayer(player);
    Bhv_UpdateActor(player);
}

}  // namespace

bool AI_IsActorOnOffense(const AI_QBL_ACTOR* actor) {
    return actor && actor->team && actor->team == AI_GetOffenseTeam();
}

bool AI_IsActorOnDefense(const AI_QBL_ACTOR* actor) {
    return actor && actor->team && AI_GetOffenseTeam() && actor->team != AI_GetOffenseTeam();
}

void Bhv_StopCommand(AI_QBL_ACTOR* actor) { Bhv_IdleAIController(actor); }

float Bhv_GetGameTime() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? static_cast<float>(clock->time) : 0.0f;
}

void Bhv_HandleFrameUpdate(AI_QBL_ACTOR* actor, BHV_STACK* stack) {
    if (!actor || !stack) return;
    CON_CONTROLLER* controller = actor->controller;
    int32_t runs = 0;
    while (stack->depth > 0) {
        MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
        if (motion && (motion->qbl_flags & MVS_QBL_ACTION_TAKEN)) Mvs_SetActionRequest(motion, 0, 0);
        if (controller && (controller->aiOverride & CON_REASON_TAKEOVER) && !FrameIsTopWaitForReachableRebound(stack)) {
            AI_Report(u"We have a takeover flag that is only allowed within a behavior that's not currently running.");
            controller->aiOverride &= ~CON_REASON_TAKEOVER;
        }
        AI_REF_PTR<BHV_BASE> top = stack->stack[stack->depth - 1];
        const int32_t result = top->Update(actor);
        ++runs;
        if ((result & BHV_RESULT_FINISHED) && stack->depth > 0) Bhv_PopBehavioursTo(actor, stack->depth - 1);
        if (!(result & BHV_RESULT_RUN_AGAIN) || runs >= BHV_MAX_UPDATES_PER_FRAME) break;
    }
    if (!controller) return;
    if (controller->input.request >= BHV_FIRST_UNKEPT_REQUEST) controller->input.request = 0;
    stack->saved_command = controller->input;
}

void Bhv_UpdateActor(AI_QBL_ACTOR* actor) {
    if (!actor) return;
    BHV_STACK* stack = actor->behaviour_data;
    const bool empty = !stack || stack->depth == 0;
    if (actor->kind == AI_KIND_COURT_PLAYER) {
        if (empty) Bhv_GiveDefaultBehaviour(actor);
    } else if (empty && FrameNobodyDrives(actor)) {
        Bhv_StopCommand(actor);
    }
    Bhv_HandleFrameUpdate(actor, stack);
}

void Bhv_UpdateActorWithSavedCommand(AI_QBL_ACTOR* actor) {
    if (!actor) return;
    FrameRestoreSavedCommand(actor);
    Bhv_UpdateActor(actor);
}

void Bhv_GiveDefaultBehaviour(AI_QBL_ACTOR* player) {
    if (!player) return;
    const int32_t game_state = FrameGameState();
    const bool offense = AI_IsActorOnOffense(player);
    const bool defense = AI_IsActorOnDefense(player);
    if ((game_state == kFrameGameStateInbound || game_state == kFrameGameStateLive) && defense) {
        Bhv_RestartDefence(player, 0);
    } else if (game_state == kFrameGameStateInbound) {
        Bhv_PushLookBusy(player);
    } else if (game_state == kFrameGameStateLive) {
        if (!offense) return;
        Bhv_PushLookBusy(player);
        if (TeamAi_GetPlayState(player->team) == 1) Bhv_PushKeepPressing(player, 0.15f, 0.4f, 0);
    } else if (game_state == kFrameGameStatePostPlay) {
        Bhv_PushKeepPressing(player, 0.25f, 0.65f, 0);
    } else if (FrameNobodyDrives(player)) {
        Bhv_StopCommand(player);
    }
}

AI_PLAYER* AI_FindBallChaser(const AI_TEAM* team) {
    const AI_BALL* ball = AI_GetGameBall();
    if (!team || !ball) return nullptr;
    AI_PLAYER* best = nullptr;
    float best_distance = 0.0f;
    for (AI_PLAYER* player = team->player_lists[0]; player; player = player->next_teammate) {
        const KZVECTOR4 offset = Actor_GetOffsetTo(player, ball->body.position);
        const float distance = offset.x * offset.x + offset.z * offset.z;
        // Strictly nearer replaces: the first in team order wins a tie.
        if (!best || distance < best_distance) {
            best = player;
            best_distance = distance;
        }
    }
    return best;
}

AI_PLAYER* AI_GetBallChaser(int32_t side) { return side == 0 || side == 1 ? g_frame_ball_chasers[side] : nullptr; }

void AI_UpdatePlayerControl() {
    FrameChooseBallChasers();
    AI_PLAYER* player = AI_GetFirstActorOfList(AI_PLAYER_GROUP_COURT_ACTIVE);
    while (player) {
        AI_QBL_ACTOR* next_actor = AI_NextInGroup(player);
        AI_PLAYER* next = next_actor ? next_actor->AsPlayer() : nullptr;
        FrameUpdateOneCourtPlayer(player);
        player = next;
    }
}

void AI_UpdateActorBehaviours() {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->behaviour_data) actor->behaviour_data->stack_flags &= ~BHV_STACK_ROUTE_PLANNED;
    AI_UpdatePlayerControl();
    // The walk takes the next actor before updating the current one; it ends
    // where the next link is a list head (also the inactive list's, when an
    // update moved an actor there).
    AI_ACTOR_LINK* link = AI_GetActorList(0)->next;
    while (link->actor) {
        AI_QBL_ACTOR* actor = link->actor;
        AI_ACTOR_LINK* next = link->next;
        if (!(actor->kind == AI_KIND_COURT_PLAYER && actor->team)) {
            FrameRestoreSavedCommand(actor);
            BHV_STACK* stack = actor->behaviour_data;
            const bool empty = !stack || stack->depth == 0;
            if (actor->AsPlayer()) {
                if (empty) Bhv_GiveDefaultBehaviour(actor);
            } else if (empty && FrameNobodyDrives(actor)) {
                Bhv_StopCommand(actor);
            }
            Bhv_HandleFrameUpdate(actor, stack);
        }
        link = next;
    }
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        BHV_STACK* stack = actor->behaviour_data;
        if (stack && !(stack->stack_flags & BHV_STACK_ROUTE_PLANNED))
            stack->memory[BHV_MEMORY_PLANNED_HEADING] = BHV_NO_PRIORITY;
    }
}

void Bhv_UpdateAllActors() {
    // Recorded so that the order of the world's frame steps stays checkable.
    AiTrace_Record("Bhv_UpdateAllActors");
    AI_UpdateActorBehaviours();
}

AI_PLAYER* AI_GetNearestOpponentExcept(AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* skip, int32_t cone) {
    if (!actor || !actor->team || !actor->team->opponent) return nullptr;
    // 50 degrees in 16-bit angle units, rounded.
    constexpr int32_t kConeHalfAngle = 9102;
    AI_PLAYER* best = nullptr;
    float best_distance = 0.0f;
    for (AI_PLAYER* player = actor->team->opponent->player_lists[0]; player; player = player->next_teammate) {
        if (player == skip) continue;
        if (cone && !AI_IsInConeToBasket(player, actor, kConeHalfAngle)) continue;
        const float distance = Actor_GetDistanceSquaredTo(actor, player->position);
        if (!best || distance < best_distance) {
            best = player;
            best_distance = distance;
        }
    }
    return best;
}

float AI_OnBallAssistCurve(float angle_degrees, float allowance_degrees) {
    if (allowance_degrees <= 0.0f) return 0.0f;
    const float past = angle_degrees - allowance_degrees;
    if (past <= 0.0f) return 1.0f;
    if (past <= 10.0f) return 1.0f - 0.05f * past;
    if (past < 15.0f) return 0.5f - 0.1f * (past - 10.0f);
    return 0.0f;
}

float AI_GetOnBallAssistFactor(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* opponent) {
    if (!defender || !opponent || !Bhv_IsUserDriven(defender)) return 0.0f;
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const float ax = defender->position.x - opponent->position.x;
    const float az = defender->position.z - opponent->position.z;
    const float bx = basket.x - opponent->position.x;
    const float bz = basket.z - opponent->position.z;
    const float lengths = std::sqrt((ax * ax + az * az) * (bx * bx + bz * bz));
    if (lengths <= 0.0f) return 0.0f;
    const float cosine = std::fmax(-1.0f, std::fmin(1.0f, (ax * bx + az * bz) / lengths));
    const float angle = std::acos(cosine) * (180.0f / 3.14159265f);
    const float allowance = Con_GetAssistConeDegrees(defender->controller->slot, ax * ax + az * az);
    return AI_OnBallAssistCurve(angle, allowance);
}

int32_t AI_TryAmbientMoveToPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t group, int32_t jog_option) {
    (void)group;
    if (!actor || !actor->behaviour_data) return 0;
    if (actor->kind == AI_KIND_COACH || actor->kind == AI_KIND_ASSISTANT_COACH) return 0;
    const int32_t game_state = FrameGameState();
    const bool allowed_state = game_state == 3 || game_state == 11 || game_state == 13 || game_state == 17 ||
                               game_state == 18 || game_state == kFrameGameStateInbound ||
                               game_state == kFrameGameStateLive;
    if (!allowed_state) return 0;
    BHV_STACK* stack = actor->behaviour_data;
    const float now = Bhv_GetGameTime();
    if (now - stack->last_ambient_time < 10.0f) return 0;
    if (!AI_TryAmbientJog(actor, point, jog_option)) return 0;
    stack->last_ambient_time = stack->last_group_ambient_time = now;
    // A defender waits longer before his next one.
    if (AI_IsActorOnDefense(actor)) stack->last_ambient_time = now + 3.0f;
    return 1;
}
