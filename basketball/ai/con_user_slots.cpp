#include "basketball/ai/con_user_slots.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_feedback.h"
#include "basketball/ai/con_slots.h"
#include "basketball/ai/con_stick_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr float kStickHoldUnit = 24.0f / 16777215.0f;
constexpr float kStickMaxHold = 24.0f;
constexpr int32_t kStickOctantArc = 8192;

STICK_HISTORY g_stick_histories[CON_USER_SLOTS];
const AI_ACTOR* g_stick_players[CON_USER_SLOTS] = {};
const AI_ACTOR* g_clear_ball_player = nullptr;
bool g_single_user = false;

int32_t StickAngle(uint32_t a, uint32_t b) { return static_cast<int32_t>(Heading_Difference(a, b)); }

// The three octants opposite an octant (a flick across the stick).
bool StickIsOpposite(int32_t from, int32_t to) {
    if (from < 1 || to < 1) return false;
    const int32_t step = ((to - from) % 8 + 8) % 8;
    return step >= 3 && step <= 5;
}

int32_t StickOctantOf(uint32_t direction, uint32_t reference) {
    return 1 + static_cast<int32_t>(((direction - reference + 4096u) & 0xffffu) / kStickOctantArc);
}

uint32_t StickCentreOf(int32_t octant, uint32_t reference) {
    return (reference + static_cast<uint32_t>(octant - 1) * kStickOctantArc) & 0xffffu;
}

template <class VISIT>
void ForEachListedActor(bool all_lists, VISIT visit) {
    const int32_t count = all_lists ? AI_LIST_COUNT : 1;
    for (int32_t n = 0; n < count; ++n) {
        AI_ACTOR_LINK* list = AI_GetActorList(n);
        for (AI_ACTOR_LINK* link = list->next; link != list; link = link->next)
            if (link->actor) visit(link->actor);
    }
}

bool SlotIsHeld(int32_t slot) {
    bool held = false;
    ForEachListedActor(true, [&](AI_QBL_ACTOR* actor) { held = held || (actor->controller && actor->controller->slot == slot); });
    return held;
}

AI_TEAM* SlotTeam(int32_t slot) {
    const int32_t side = GameMode_GetUserSlotSide(slot);
    return side == 1 ? AI_GetTeam(0) : side == 2 ? AI_GetTeam(1) : nullptr;
}

bool IsFree(const AI_PLAYER* player) { return player && player->controller && player->controller->slot == -1; }

AI_PLAYER* FirstFreeOf(const AI_TEAM* team, int32_t position_slot) {
    AI_PLAYER* found = nullptr;
    ForEachListedActor(false, [&](AI_QBL_ACTOR* actor) {
        AI_PLAYER* player = actor->AsPlayer();
        if (found || !player || player->team != team || !IsFree(player)) return;
        if (position_slot == 0 || player->position_slot == position_slot) found = player;
    });
    return found;
}

AI_PLAYER* ChosenPlayerOf(const AI_TEAM* team, int32_t player_id) {
    AI_PLAYER* found = nullptr;
    ForEachListedActor(false, [&](AI_QBL_ACTOR* actor) {
        AI_PLAYER* player = actor->AsPlayer();
        if (!found && player && player->team == team && IsFree(player) && player->roster_record &&
            player->roster_record->PlayerId == player_id)
            found = player;
    });
    return found;
}

void ClearRequests(CON_CONTROLLER* controller, int32_t first, int32_t last) {
    if (controller->input.request >= first && controller->input.request <= last) controller->input.request = 0;
}

bool IsContactRequest(int32_t request) { return request == 22 || (request >= 26 && request <= 55); }

}  // namespace

uint32_t ConStick_Octant(uint32_t entry) { return entry & 0x7fu; }
float ConStick_HoldTime(uint32_t entry) { return static_cast<float>(entry >> 8) * kStickHoldUnit; }

uint32_t ConStick_MakeEntry(int32_t octant, bool fresh, float hold) {
    const auto ticks = static_cast<uint32_t>(std::clamp(hold, 0.0f, kStickMaxHold) / kStickHoldUnit + 0.5f);
    return (std::min(ticks, 0xffffffu) << 8) | (fresh ? CON_STICK_FRESH : 0u) | (static_cast<uint32_t>(octant) & 0x7fu);
}

void ConStick_Update(STICK_HISTORY_STICK* stick, uint32_t* latch, uint32_t direction, float magnitude,
                     uint32_t camera_heading, float frame_time) {
    direction &= 0xffffu;
    if (StickAngle(stick->referenceHeading, camera_heading) > 1820) stick->referenceHeading = camera_heading & 0xffffu;
    const int32_t held = stick->heldOctant;
    // A held octant stays held down to 0.7; a new one needs 0.9.
    const bool pushed = magnitude >= (held != 0 ? 0.7f : 0.9f);
    int32_t octant = 0;
    if (pushed) {
        if (held != 0 && StickAngle(direction, StickCentreOf(held, stick->referenceHeading)) <= 4641) {
            octant = held;
        } else {
            octant = StickOctantOf(direction, stick->referenceHeading);
            stick->rememberedDirection = direction;
        }
    }
    if (!*latch && octant != held) {
        const bool moved = static_cast<float>(StickAngle(direction, stick->lastDirection)) > frame_time * 16384.0f;
        if (moved || octant == 0 || held == 0) *latch = 1;
        else octant = held;
    }
    uint32_t* entries = stick->entries;
    if (octant != held) {
        const int32_t shift = StickIsOpposite(held, octant) ? 2 : 1;
        for (int32_t i = CON_STICK_ENTRIES - 1; i >= shift; --i) entries[i] = entries[i - shift];
        if (shift == 2) entries[1] = ConStick_MakeEntry(0, true, 0.0f);
        entries[0] = ConStick_MakeEntry(octant, true, 0.0f);
        stick->heldOctant = octant;
    }
    const bool fresh = entries[0] & CON_STICK_FRESH;
    entries[0] = ConStick_MakeEntry(octant, fresh, std::min(ConStick_HoldTime(entries[0]) + frame_time, kStickMaxHold));
    // Once the summed hold time passes a second, older entries are stale.
    float summed = 0.0f;
    for (int32_t i = 0; i < CON_STICK_ENTRIES; ++i) {
        if (summed > 1.0f) entries[i] &= ~CON_STICK_FRESH;
        summed += ConStick_HoldTime(entries[i]);
    }
    stick->lastDirection = direction;
}

void ConStick_Reexpress(STICK_HISTORY_STICK* stick, const uint32_t (&references)[CON_STICK_REFERENCES],
                        uint32_t camera_heading) {
    for (int32_t r = 0; r < CON_STICK_REFERENCES; ++r) {
        const auto sectors = static_cast<int32_t>(((camera_heading - references[r] + 4096u) & 0xffffu) / kStickOctantArc);
        for (int32_t i = 0; i < CON_STICK_ENTRIES; ++i) {
            const auto o = static_cast<int32_t>(ConStick_Octant(stick->entries[i]));
            stick->reexpressed[r][i] = static_cast<uint8_t>(o == 0 ? 0 : (o - 1 + sectors) % 8 + 1);
        }
    }
}

STICK_HISTORY* Con_GetStickHistory(int32_t slot) {
    return slot >= 0 && slot < CON_USER_SLOTS ? &g_stick_histories[slot] : nullptr;
}

void Con_ClearStickHistories() {
    for (int32_t slot = 0; slot < CON_USER_SLOTS; ++slot) {
        g_stick_histories[slot] = STICK_HISTORY{};
        g_stick_players[slot] = nullptr;
    }
}

void Con_WorldStart() {
    ForEachListedActor(true, [](AI_QBL_ACTOR* actor) {
        if (actor->controller) Con_ResetController(actor->controller);
    });
    Con_ClearUserSlotPlayers();
    int32_t sided = 0;
    for (int32_t slot = 0; slot < CON_USER_SLOTS; ++slot) {
        const int32_t side = GameMode_GetUserSlotSide(slot);
        sided += side == 1 || side == 2 ? 1 : 0;
    }
    g_single_user = sided == 1 || GameMode_IsCareerMode();
    Con_ClearStickHistories();
    g_clear_ball_player = nullptr;
    CallForPass_Create();
}

void Con_WorldEnd() {
    CallForPass_Destroy();
    ForEachListedActor(true, [](AI_QBL_ACTOR* actor) {
        if (actor->controller) Con_ResetController(actor->controller);
    });
    g_single_user = false;
    g_clear_ball_player = nullptr;
}

bool Con_IsSingleUser() { return g_single_user; }

void Con_AssignUserSlots(int32_t kind) {
    for (int32_t slot = 0; slot < CON_USER_SLOTS; ++slot) {
        AI_TEAM* team = SlotTeam(slot);
        if (!team || SlotIsHeld(slot)) continue;
        const int32_t lock = GameMode_GetUserSlotPosition(slot);
        AI_PLAYER* player = nullptr;
        if (kind == 0) {
            AI_PLAYER* possessor = AI_GetBallPossessorPlayer();
            player = possessor && possessor->team == team && IsFree(possessor) ? possessor : FirstFreeOf(team, 0);
        } else if (kind == 1) {
            if (lock == 6) player = ChosenPlayerOf(team, GameMode_GetUserSlotPlayerId(slot));
        } else if (kind == 2) {
            if (lock >= 1 && lock <= 5) player = FirstFreeOf(team, lock);
        }
        if (!player) continue;
        player->controller->slot = slot;
        player->controller->input.request = 0;
        // Moves a position lock to the player's slot and keeps the slot's
        // first player.
        Con_RecordUserSlotPlayer(player);
    }
}

void Con_ReassignAllUserSlots() {
    if (GameType_IsThreePointShootout() || Game_IsDunkContest()) return;
    ForEachListedActor(false, [](AI_QBL_ACTOR* actor) {
        if (actor->controller) actor->controller->slot = -1;
    });
    Con_AssignUserSlots(1);
    Con_AssignUserSlots(2);
    Con_AssignUserSlots(0);
}

void Con_SetPlayerToClearBall(const AI_ACTOR* player) { g_clear_ball_player = player; }

void Con_FilterRequest(AI_ACTOR* actor, CON_CONTROLLER* controller) {
    if (!controller) return;
    if (Situation_IsRunning() && !Situation_HasRuleFlag(0x100) && GameType_GetGameState() == 9) {
        controller->input.stickSpeed = 0.0f;
        controller->input.request = 0;
        return;
    }
    const uint32_t mask = controller->blockMask;
    const bool clears_ball = actor && actor == g_clear_ball_player;
    int32_t& request = controller->input.request;
    if ((mask & 0x8u) && (request < 1 || request > 21)) request = 0;
    if ((mask & 0x2u) && request >= 1 && request <= 21) request = 0;
    if (mask & 0x40u) controller->secondFlags &= ~0x800u;
    if ((mask & 0x100u) && request == 123) request = 0;
    if ((mask & 0x80u) && request == 127) request = 0;
    if ((mask & 0x10u) && !IsContactRequest(request) && request != 23 && request != 24) request = 0;
    if (((mask & 0x1u) || clears_ball) && IsContactRequest(request)) request = 0;
    if ((mask & 0x200u) && request == 24) request = 0;
    if ((mask & 0x800u) && request == 129) request = 0;
    if ((mask & 0x1000u) && (request == 108 || request == 109 || request == 110 || request == 114)) request = 0;
    if (mask & 0x2000u) controller->secondFlags &= ~0x100u;
    if (mask & 0x4000u) ClearRequests(controller, 105, 107);
    if ((mask & 0x4u) || clears_ball) {
        controller->input.stickSpeed = 0.0f;
        ClearRequests(controller, 84, 98);
        if (clears_ball && request == 70) request = 0;
    }
    if (mask & 0x20u) {
        ClearRequests(controller, 118, 122);
        ClearRequests(controller, 130, 132);
    }
}

void Con_TickControllers() { Con_BuildUserSlotTable(); }

void Con_UpdateStickHistory() {
    const AI_CLOCK* clock = AI_GetGameClock();
    const float frame_time = clock ? clock->last_step : 0.0f;
    ForEachListedActor(false, [frame_time](AI_QBL_ACTOR* actor) {
        AI_PLAYER* player = actor->AsPlayer();
        const int32_t slot = player && player->controller ? player->controller->slot : -1;
        if (slot < 0 || slot >= CON_USER_SLOTS) return;
        STICK_HISTORY& history = g_stick_histories[slot];
        if (g_stick_players[slot] != player) {
            history = STICK_HISTORY{};
            g_stick_players[slot] = player;
        }
        const uint32_t camera = Con_GetSlotCameraHeading(slot);
        uint32_t second_direction = 0;
        float second_magnitude = 0.0f;
        Con_GetSecondStick(slot, &second_direction, &second_magnitude);
        ConStick_Update(&history.sticks[0], &history.latch, player->controller->input.stickDirection,
                        player->controller->input.stickSpeed, camera, frame_time);
        ConStick_Update(&history.sticks[1], &history.latch, second_direction, second_magnitude, camera, frame_time);
        const KZVECTOR4 basket = Guard_GetAttackedBasket();
        const auto facing = static_cast<uint32_t>(player->direction) & 0xffffu;
        const uint32_t to_basket = AI_HeadingOf(basket.x - player->position.x, basket.z - player->position.z);
        const uint32_t attack = player->team && AiTeam_GetAttackDirection(player->team) < 0 ? 0x8000u : 0u;
        for (STICK_HISTORY_STICK& stick : history.sticks) {
            const uint32_t references[CON_STICK_REFERENCES] = {facing, to_basket, facing, attack, stick.referenceHeading,
                                                               camera};
            ConStick_Reexpress(&stick, references, camera);
        }
    });
}
