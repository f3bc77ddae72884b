#include "basketball/ai/con_slots.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/mvs_motion_request.h"
#include "basketball/arena/arena_hooks.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_spot.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "basketball/specialevents/specialevent_hooks.h"
#include "common/camera/gamecamerasettings.h"
#include "common/frontendscreens/frontendscreens.h"
#include "common/lockstep/lockstep.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr int32_t kPassRequestRule = 10;
constexpr int32_t kLivePlay = 10;
constexpr int32_t kInboundState = 8;
constexpr float kTwoPi = 6.2831853f;
constexpr uint32_t kEightyDegrees = 14564;
constexpr uint32_t kSixtyDegrees = 10923;
constexpr float kDriveAssistRange = 914.4f;

AI_PLAYER* g_SlotFirstPlayers[CON_USER_SLOTS] = {};
AI_PLAYER* g_SlotTable[CON_USER_SLOTS] = {};

bool IsUserSlot(int32_t slot) { return slot >= 0 && slot < CON_USER_SLOTS; }

// Calls visit for every player of group 0 (active) or of all four groups.
template <class VISIT>
AI_PLAYER* FindPlayer(bool all_groups, VISIT visit) {
    AI_ACTOR_LINK* groups = AI_GetPlayerGroups();
    const int32_t count = all_groups ? AI_LIST_COUNT : 1;
    for (int32_t group = 0; group < count; ++group) {
        for (AI_ACTOR_LINK* link = groups[group].next; link != &groups[group]; link = link->next) {
            AI_PLAYER* player = link->actor ? link->actor->AsPlayer() : nullptr;
            if (player && visit(player)) return player;
        }
    }
    return nullptr;
}

template <class VISIT>
void ForEachActiveActor(VISIT visit) {
    AI_ACTOR_LINK* list = AI_GetActorList(0);
    for (AI_ACTOR_LINK* link = list->next; link != list; link = link->next)
        if (link->actor) visit(link->actor);
}

int32_t SlotOf(const AI_ACTOR* actor) { return actor && actor->controller ? actor->controller->slot : -1; }

bool OnDefense(const AI_QBL_ACTOR* actor) {
    return actor->team && AiTeam_GetAttackDirection(actor->team) != (AI_GetOffenseDirection() < 0 ? -1 : 1);
}

// The line beyond which the reference spot lies, as the heading back into the
// court and the actor's signed distance past that line.
bool FindBoundary(const KZVECTOR4& spot, const AI_ACTOR* actor, uint32_t* inward, float* past) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const KZVECTOR4& at = actor->position;
    if (spot.z > court->HalfLength) return *inward = 0x8000, *past = at.z - court->HalfLength, true;
    if (spot.z < -court->HalfLength) return *inward = 0, *past = -court->HalfLength - at.z, true;
    if (spot.x > court->HalfWidth) return *inward = 0xC000, *past = at.x - court->HalfWidth, true;
    if (spot.x < -court->HalfWidth) return *inward = 0x4000, *past = -court->HalfWidth - at.x, true;
    return false;
}

}  // namespace

float Heading_ToRadians(uint32_t heading) { return static_cast<float>(heading & 0xFFFFu) * kTwoPi / 65536.0f; }

uint32_t Heading_Difference(uint32_t a, uint32_t b) {
    return static_cast<uint32_t>(std::abs(AI_AngleDifference(a, b)));
}

int32_t Con_GetActorSlot(const AI_ACTOR* actor) { return SlotOf(actor); }

void Con_SetControlMode(CON_CONTROLLER* controller, int32_t mode) {
    controller->controlMode = mode;
    controller->input.request = 0;
}

void Con_ResetController(CON_CONTROLLER* controller) {
    controller->controlMode = 0;
    controller->slot = -1;
    controller->inputCallback = &Con_DefaultInputCallback;
    for (uint32_t& word : controller->input.further) word = 0;
}

void Con_SetStick(CON_CONTROLLER* controller, float speed, uint32_t direction) {
    uint32_t cleared = 0x2114u | (controller->slot == -1 ? 0x800u : 0u);
    controller->input.inputFlags &= ~cleared;
    controller->input.stickSpeed = speed;
    controller->input.stickDirection = direction & 0xFFFFu;
}

bool Con_SlotAllowsPosition(int32_t slot, const AI_PLAYER* player) {
    if (!IsUserSlot(slot) || !player) return false;
    const int32_t row = GameMode_GetUserSlotPosition(slot);
    if (row < 1 || row > 5) return true;  // rows 0 and 6 accept anyone
    return player->position_slot == row;
}

bool Con_ControllerAllowsActor(const CON_CONTROLLER* controller, const AI_PLAYER* player) {
    return controller->slot == -1 || Con_SlotAllowsPosition(controller->slot, player);
}

bool Con_IsUserPositionLocked(const CON_CONTROLLER* controller) {
    return controller && controller->slot != -1 && GameMode_IsValidPositionSlot(GameMode_GetUserSlotPosition(controller->slot));
}

AI_PLAYER* AI_GetFirstUserControlledActor() {
    return FindPlayer(false, [](AI_PLAYER* player) { return SlotOf(player) != -1; });
}

AI_PLAYER* Con_FindActorByUserSlot(int32_t slot) {
    return FindPlayer(true, [slot](AI_PLAYER* player) { return SlotOf(player) == slot; });
}

AI_PLAYER* Con_FindFreeTeammate(const AI_TEAM* team) {
    return FindPlayer(true, [team](AI_PLAYER* player) { return player->team == team && SlotOf(player) == -1; });
}

AI_PLAYER* Con_ChooseActorForUserSlot(int32_t slot) {
    const int32_t position = GameMode_GetUserSlotPosition(slot);
    const int32_t locked_id = GameMode_GetUserSlotPlayerId(slot);
    const AI_PLAYER* first_taken = IsUserSlot(slot) ? g_SlotFirstPlayers[slot] : nullptr;
    AI_PLAYER *specific = nullptr, *bound = nullptr, *first = nullptr;
    FindPlayer(false, [&](AI_PLAYER* player) {
        const bool allowed = Con_SlotAllowsPosition(slot, player);
        if (position == 6 && player->roster_record && player->roster_record->PlayerId == locked_id) specific = player;
        if (position >= 1 && position <= 5 && first_taken && player->roster_record == first_taken->roster_record)
            specific = player;
        if (SlotOf(player) == slot && allowed) bound = player;
        if (!first && allowed) first = player;
        return false;
    });
    if (specific) return specific;
    return bound ? bound : first;
}

void Con_RecordUserSlotPlayer(AI_PLAYER* player) {
    const int32_t slot = SlotOf(player);
    if (!IsUserSlot(slot)) return;
    const int32_t position = GameMode_GetUserSlotPosition(slot);
    if (position == 0 || position == 6) return;
    GameMode_SetUserSlotPosition(slot, player->position_slot);
    if (!g_SlotFirstPlayers[slot]) g_SlotFirstPlayers[slot] = player;
}

int32_t Con_ClearUserSlotPlayer(int32_t slot) {
    if (!IsUserSlot(slot)) return 0;
    g_SlotFirstPlayers[slot] = nullptr;
    return 1;
}

void Con_ClearUserSlotPlayers() {
    for (AI_PLAYER*& player : g_SlotFirstPlayers) player = nullptr;
}

uint32_t AI_GetActorHandle(const AI_QBL_ACTOR* actor) {
    if (!actor || actor->actor_id < 0 || actor->actor_id >= (1 << 24)) return 0;
    return CON_ACTOR_HANDLE_BASE | static_cast<uint32_t>(actor->actor_id);
}

bool AI_IsActorHandle(uint32_t value) { return (value & 0xFF000000u) == CON_ACTOR_HANDLE_BASE; }

AI_QBL_ACTOR* AI_FindPlayerByHandle(uint32_t handle) {
    if (!AI_IsActorHandle(handle)) return nullptr;
    const int32_t number = static_cast<int32_t>(handle & 0xFFFFFFu);
    AI_ACTOR_LINK* list = AI_GetActorList(0);
    for (AI_ACTOR_LINK* link = list->next; link != list; link = link->next)
        if (link->actor && link->actor->actor_id == number) return link->actor;
    return nullptr;
}

void Con_UpdateControlMode(AI_QBL_ACTOR* actor) {
    CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    if (!controller) return;
    const bool holding = AI_ActorHasBall(actor) != 0;
    int32_t mode;
    if (Game_IsDunkContest())
        mode = holding ? 2 : 1;
    else if (holding)
        mode = GameType_GetGameState() == 14 ? 5 : 2;
    else if (OnDefense(actor))
        mode = 3;
    else
        mode = GameType_GetRuleFlag(kPassRequestRule) ? 3 : 1;
    Con_SetControlMode(controller, mode);
}

bool Con_CanUserTakeActor(const CON_CONTROLLER* controller, AI_PLAYER* player) {
    if (!controller || !player || !player->controller) return false;
    if (controller->input.inputFlags & CON_INPUT_NO_SWITCH) return false;
    if (GameType_GetRuleFlag(kPassRequestRule) || player->controller->slot != -1) return false;
    const bool handler = AI_GetGameBallHandler() == player;
    if ((player->flags & 3u) && !(GameType_GetGameState() == 9 && handler)) return false;
    if (GameType_IsThreePointShootout() || Game_IsDunkContest()) return false;
    if (Con_IsUserPositionLocked(controller) || Con_IsUserPositionLocked(player->controller)) return false;
    if (controller->slot != -1 && !Con_SlotAllowsPosition(controller->slot, player)) return false;
    const AI_TEAM* side = GameMode_GetUserSlotSide(controller->slot) == 1 ? AI_GetTeam(0) : AI_GetTeam(1);
    return player->team == side;
}

bool Con_TeamHasUser(const AI_TEAM* team) {
    return team && FindPlayer(true, [team](AI_PLAYER* player) { return player->team == team && SlotOf(player) != -1; });
}

void Con_SetUserSlot(AI_QBL_ACTOR* actor, int32_t slot) {
    if (!actor || !actor->controller) return;
    actor->controller->slot = slot;
    actor->controller->input.request = 0;
}

void Con_BuildUserSlotTable() {
    for (AI_PLAYER*& player : g_SlotTable) player = nullptr;
    FindPlayer(false, [](AI_PLAYER* player) {
        const int32_t slot = SlotOf(player);
        if (IsUserSlot(slot)) g_SlotTable[slot] = player;
        return false;
    });
}

AI_PLAYER* Con_GetUserSlotTablePlayer(int32_t slot) { return IsUserSlot(slot) ? g_SlotTable[slot] : nullptr; }

AI_PLAYER* Con_FindNextSwitchTarget(AI_PLAYER* actor) {
    if (!actor || !actor->team || !actor->controller) return nullptr;
    AI_PLAYER* first = actor->team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE];
    AI_QBL_ACTOR* next = AI_GetNextTeammate(actor);
    for (int32_t guard = 0; guard < 64; ++guard) {
        AI_PLAYER* candidate = next ? next->AsPlayer() : first;
        if (!candidate || candidate == actor) return nullptr;
        const bool active = !(candidate->flags & 3u);
        if (active && SlotOf(candidate) == -1 && Con_ControllerAllowsActor(actor->controller, candidate)) return candidate;
        next = AI_GetNextTeammate(candidate);
    }
    return nullptr;
}

AI_QBL_ACTOR* Con_FindNextUserControlledActor(AI_QBL_ACTOR* actor) {
    for (AI_QBL_ACTOR* next = actor ? AI_NextInList(actor) : nullptr; next; next = AI_NextInList(next))
        if (SlotOf(next) != -1) return next;
    return nullptr;
}

void Con_SaveInput() {
    ForEachActiveActor([](AI_QBL_ACTOR* actor) {
        if (actor->controller) actor->controller->previousInput = actor->controller->input;
    });
}

void Con_ClearIdleInput() {
    ForEachActiveActor([](AI_QBL_ACTOR* actor) {
        CON_CONTROLLER* controller = actor->controller;
        if (!controller || (actor->kind == AI_KIND_COURT_PLAYER && actor->team)) return;
        controller->input.inputFlags &= CON_INPUT_IDLE_KEEP;
        controller->input.stickSpeed = 0.0f;
        controller->input.stickDirection = 0;
        controller->input.request = 0;
    });
}

void Con_ArmDriveAssist() {
    FindPlayer(false, [](AI_PLAYER* player) {
        if (player->controller) player->controller->input.inputFlags |= CON_INPUT_DRIVE_ASSIST;
        return false;
    });
}

void Con_ClearPassRequestInState10(CON_CONTROLLER* controller) {
    if (!controller || !GameType_GetRuleFlag(kPassRequestRule) || GameType_GetGameState() != kLivePlay) return;
    if (controller->input.request >= 1 && controller->input.request <= 21) controller->input.request = 0;
}

void Con_ApplyBoundaryAssist(AI_QBL_ACTOR* actor) {
    CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    if (!controller || GameType_GetGameState() != kInboundState || !OnDefense(actor)) return;
    CON_INPUT& input = controller->input;
    uint32_t inward = 0;
    float past = 0.0f;
    if (!FindBoundary(GameFlow_GetReferenceSpot(), actor, &inward, &past)) {
        input.inputFlags &= ~(CON_INPUT_BOUNDARY_INNER | CON_INPUT_BOUNDARY_OUTER);
        return;
    }
    const bool inner_active = input.inputFlags & CON_INPUT_BOUNDARY_INNER;
    const bool any_active = input.inputFlags & (CON_INPUT_BOUNDARY_INNER | CON_INPUT_BOUNDARY_OUTER);
    const uint32_t stick = input.stickDirection & 0xFFFFu;
    if (past > (inner_active ? -121.92f : -76.2f)) {
        // Right at the line: walk back in, at no less than 0.45 of the stick.
        const float along = std::cos(Heading_ToRadians(stick - inward));
        input.stickSpeed = std::clamp(input.stickSpeed * along, 0.45f, 1.0f);
        input.stickDirection = inward;
        input.inputFlags |= CON_INPUT_BOUNDARY_INNER;
        if (input.request == 123 || input.request == 125) input.request = 0;
    } else if (past > (any_active ? -182.88f : -137.16f)) {
        input.inputFlags = (input.inputFlags & ~CON_INPUT_BOUNDARY_INNER) | CON_INPUT_BOUNDARY_OUTER;
        const uint32_t off = Heading_Difference(stick, inward);
        if (off <= kEightyDegrees) return;
        // Turn the stick to 80 degrees off the inward heading, on its side:
        // the player runs along the line instead of over it.
        const bool clockwise = ((stick - inward) & 0xFFFFu) < 0x8000u;
        const uint32_t turned = (clockwise ? inward + kEightyDegrees : inward - kEightyDegrees) & 0xFFFFu;
        input.stickSpeed = std::clamp(input.stickSpeed * std::cos(Heading_ToRadians(off - kEightyDegrees)), 0.0f, 1.0f);
        input.stickDirection = turned;
        if (actor->motion_data) Mvs_SetDesiredMotion(actor->motion_data, input.stickSpeed, turned);
    } else {
        input.inputFlags &= ~(CON_INPUT_BOUNDARY_INNER | CON_INPUT_BOUNDARY_OUTER);
    }
}

void Con_ApplyDriveAssist(AI_QBL_ACTOR* actor, float speed) {
    CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    if (!controller || !(controller->input.inputFlags & CON_INPUT_DRIVE_ASSIST) || speed < 0.1f) return;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(actor);
    const float distance = Actor_GetDistanceTo(actor, basket);
    if (GameType_GetGameState() != kLivePlay || speed > 0.9f || distance < kDriveAssistRange) {
        controller->input.inputFlags &= ~CON_INPUT_DRIVE_ASSIST;
        return;
    }
    const uint32_t travel = AI_HeadingOf(actor->velocity.x, actor->velocity.z);
    const uint32_t to_basket = Actor_GetHeadingTo(actor, basket);
    const uint32_t court = AI_GetActorAttackDirection(actor) < 0 ? 0x8000u : 0u;
    const uint32_t stick = controller->input.stickDirection & 0xFFFFu;
    const uint32_t f = std::min(Heading_Difference(travel, to_basket), Heading_Difference(travel, court));
    const uint32_t l = std::min(Heading_Difference(stick, to_basket), Heading_Difference(stick, court));
    if (f >= l || f >= kSixtyDegrees) return;
    const float delta_degrees = static_cast<float>(l - f) * 360.0f / 65536.0f;
    controller->input.stickDirection = travel;
    controller->input.stickSpeed *= std::clamp(1.0f - (delta_degrees - 75.0f) / 15.0f, 0.0f, 1.0f);
}

bool Con_AnyUserPressedSkip(int32_t* out_slot, bool consume, bool even_when_blocked) {
    if (!even_when_blocked && Skip_IsBlocked()) return false;
    if (GameType_IsActive() && !GameType_GetRuleFlag(CON_SKIP_RULE_FLAG)) return false;
    if (Hud_IsMenuHoldingInput()) return false;
    const bool cinematic = Camera_IsCinematicActive();
    bool pressed = false;
    for (int32_t slot = 0; slot < CON_USER_SLOTS; ++slot) {
        if (cinematic && Arena_IsUserSlotHiddenInCinematic(slot)) continue;
        if (!(Lockstep_GetSlotPressedButtons(slot, 0) & CON_SKIP_BUTTON)) continue;
        if (consume) {
            Lockstep_ConsumeSlotButtons(slot, 0, CON_SKIP_BUTTON);
            Arena_MarkUserButtonConsumed(slot);
        }
        if (out_slot) *out_slot = slot;
        pressed = true;
    }
    return pressed;
}
