#include "qbl/menus/gamesetupmenus.h"

#include <cstring>

#include "basketball/gametypes/setuprules.h"
#include "common/conversation/gamestate.h"
#include "common/frontendscreens/codemenus.h"
#include "common/lockstep/lockstep.h"
#include "common/menus/codemenutables.h"
#include "common/menus/dialog.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menustack.h"
#include "common/season/season.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/menus/courtpreview.h"
#include "qbl/menus/setupmenutargets.h"

namespace {

GAME_SETUP_STATE g_game_setup{};

// The application context in which the set-up screen stands still (a game
// is being loaded behind it).
constexpr int32_t kSetupLoadingContext = 2;
// The accept button, which must be released before a start.
constexpr uint32_t kSetupAcceptMask = 4;
constexpr float kSetupInfoPanelSeconds = 8.0f;
constexpr float kSetupChangeSeconds = 2.0f;

constexpr uint32_t kSetupTooFewHomeUsersText = 0xA66026E4u;
constexpr uint32_t kSetupTooFewAwayUsersText = 0x6722E547u;
constexpr uint32_t kSetupNoUsersText = 0xE35BAA84u;

bool SetupStandsStill() { return Game_GetContextKind() == kSetupLoadingContext; }

int32_t SetupSideState(int32_t side) { return side == 0 ? GAME_SETUP_HOME : GAME_SETUP_AWAY; }

bool SetupPositionUsedOnSide(int32_t side_state, int32_t position, int32_t except_slot) {
    for (int32_t slot = 0; slot < GAME_SETUP_SLOTS; ++slot) {
        const GAME_SETUP_SLOT& other = g_game_setup.slots[slot];
        if (slot != except_slot && other.state == side_state && other.position == position) return true;
    }
    return false;
}

// Two or fewer machines share the two centre positions between all sides.
bool SetupPositionUsedByAnySlot(int32_t position, int32_t except_slot) {
    for (int32_t slot = 0; slot < GAME_SETUP_SLOTS; ++slot)
        if (slot != except_slot && g_game_setup.slots[slot].state != GAME_SETUP_ABSENT &&
            g_game_setup.slots[slot].position == position)
            return true;
    return false;
}

void SetupRenumberReadySlots(int32_t leaving_slot) {
    int32_t next = 0;
    for (int32_t slot = 0; slot < GAME_SETUP_SLOTS; ++slot) {
        if (slot == leaving_slot || g_game_setup.slots[slot].state == GAME_SETUP_ABSENT) continue;
        if (GameSetup_IsSlotPresent(slot)) g_game_setup.slots[slot].position = next++;
    }
}

void SetupConsumeAllButtons() {
    for (int32_t slot = 0; slot < GAME_SETUP_SLOTS; ++slot) Lockstep_ConsumeSlotButtons(slot, 0, 0xFFFFFFFFu);
}

void SetupResetState() {
    GAME_SETUP_STATE& s = g_game_setup;
    // What survives a visit: the chosen season game when kept and the last start's memory.
    SEASON_GAME* chosen = s.chosen_season_game;
    const int32_t keep = s.keep_chosen_game;
    TEAMDATA* pair[2] = {s.team_pair[0], s.team_pair[1]};
    const uint32_t date = s.remembered_date;
    const int32_t home_id = s.remembered_home_id, away_id = s.remembered_away_id;
    const int32_t kind = s.kind;
    s = GAME_SETUP_STATE{};
    s.kind = kind;
    s.chosen_season_game = chosen;
    s.keep_chosen_game = keep;
    s.team_pair[0] = pair[0];
    s.team_pair[1] = pair[1];
    s.remembered_date = date;
    s.remembered_home_id = home_id;
    s.remembered_away_id = away_id;
    for (GAME_SETUP_SLOT& slot : s.slots) slot = {GAME_SETUP_ABSENT, -1};
    s.side_limits[0] = s.side_limits[1] = GAME_SETUP_SIDE_POSITIONS;
    s.info_seconds = kSetupInfoPanelSeconds;
}

// Releases a locked side once nobody on it holds a roulette or team button
// and its roulette is over; the side's team then goes to the game.
void SetupRefreshLockedSides() {
    for (int32_t side = 0; side < 2; ++side) {
        if (!g_game_setup.locked[side] || g_game_setup.roulette_active[side]) continue;
        bool held = false;
        for (int32_t slot = 0; slot < GAME_SETUP_SLOTS; ++slot)
            if (g_game_setup.slots[slot].state == SetupSideState(side) &&
                (Lockstep_GetSlotHeldButtons(slot) & (0x300u | 0x3000000u)))
                held = true;
        if (held) continue;
        g_game_setup.locked[side] = 0;
        GameSetup_SetTeam(side, g_game_setup.teams[side]);
    }
}

// A slot whose controller dropped out leaves its side; a present slot
// without a side is placed.
void SetupApplyJoinsAndLeaves() {
    const bool keep_on_side = GameRules_GetSetupValues()->keep_users_on_side != 0;
    for (int32_t slot = 0; slot < GAME_SETUP_SLOTS; ++slot) {
        const bool present = GameSetup_IsSlotPresent(slot);
        const int32_t state = g_game_setup.slots[slot].state;
        if (state != GAME_SETUP_ABSENT && !present) {
            if (g_game_setup.online && state >= GAME_SETUP_HOME) g_game_setup.ready[state - GAME_SETUP_HOME] = 0;
            GameSetup_MoveSlot(slot, GAME_SETUP_ABSENT);
        } else if (state == GAME_SETUP_ABSENT && present) {
            GameSetup_MoveSlot(slot, keep_on_side ? GAME_SETUP_HOME : GAME_SETUP_NEITHER);
        }
    }
}

bool SetupTimeLimitPassed() {
    const float limit = GameRules_GetSetupValues()->time_limit;
    return limit > 0.0f && g_game_setup.elapsed >= limit;
}

// Users on each side for the start; online only ready ones count.
void SetupCountUsers(int32_t* home, int32_t* away) {
    *home = *away = 0;
    for (int32_t slot = 0; slot < GAME_SETUP_SLOTS; ++slot) {
        if (!GameSetup_IsSlotPresent(slot)) continue;
        if (g_game_setup.slots[slot].state == GAME_SETUP_HOME) ++*home;
        if (g_game_setup.slots[slot].state == GAME_SETUP_AWAY) ++*away;
    }
}

bool SetupStartRefused() {
    if (!g_game_setup.online)
        for (int32_t slot = 0; slot < GAME_SETUP_SLOTS; ++slot)
            if (g_game_setup.slots[slot].state >= GAME_SETUP_HOME && (Lockstep_GetSlotHeldButtons(slot) & kSetupAcceptMask))
                return true;
    if (g_game_setup.locked[0] || g_game_setup.locked[1]) return true;
    int32_t home = 0, away = 0;
    SetupCountUsers(&home, &away);
    if (home < g_game_setup.side_minimums[0]) {
        Dialog_ShowMessage(kSetupTooFewHomeUsersText);
        return true;
    }
    if (away < g_game_setup.side_minimums[1]) {
        Dialog_ShowMessage(kSetupTooFewAwayUsersText);
        return true;
    }
    if (g_game_setup.kind == GAME_SETUP_MODE_GAME && home + away == 0) {
        Dialog_ShowMessage(kSetupNoUsersText);
        return true;
    }
    return false;
}

void SetupGiveUserSlotsTheirSides() {
    for (int32_t slot = 0; slot < GAME_SETUP_SLOTS; ++slot) {
        const int32_t state = GameSetup_IsSlotPresent(slot) ? g_game_setup.slots[slot].state : GAME_SETUP_ABSENT;
        GameMode_SetUserSlotSide(slot, state == GAME_SETUP_HOME ? 1 : state == GAME_SETUP_AWAY ? 2 : 0);
    }
}

// The game played is the listed game of the remembered team pair: it is
// remembered for the user's profile; otherwise nothing is.
void SetupRememberScheduleGame() {
    GAME_SETUP_STATE& s = g_game_setup;
    s.remembered_date = 0;
    s.remembered_home_id = s.remembered_away_id = -1;
    for (int32_t i = 0; i < s.schedule_count; ++i) {
        const GAME_SETUP_SCHEDULE_ENTRY& entry = s.schedule[i];
        if (entry.home != s.teams[0] || entry.away != s.teams[1] || !s.team_pair[0]) continue;
        if (entry.home != s.team_pair[0] || entry.away != s.team_pair[1]) continue;
        s.remembered_date = s.schedule_date;
        s.remembered_home_id = GameMode_GetHomeTeamId();
        s.remembered_away_id = GameMode_GetAwayTeamId();
        return;
    }
}

}  // namespace

GAME_SETUP_STATE* GameSetup_GetState() { return &g_game_setup; }

bool GameSetup_IsSlotPresent(int32_t slot) { return Lockstep_IsSlotInputValid(slot, 0); }

// Offline every local controller is a machine of its own that is always
// ready; the session will count the ready machines of an online game.
int32_t GameSetup_CountReadyMachines() {
    int32_t count = 0;
    for (int32_t slot = 0; slot < GAME_SETUP_SLOTS; ++slot)
        if (GameSetup_IsSlotPresent(slot)) ++count;
    return count;
}

int32_t GameSetup_CountSlotsOnSide(int32_t side_state) {
    int32_t count = 0;
    for (const GAME_SETUP_SLOT& slot : g_game_setup.slots)
        if (slot.state == side_state) ++count;
    return count;
}

int32_t GameSetup_MoveSlot(int32_t slot, int32_t target) {
    if (slot < 0 || slot >= GAME_SETUP_SLOTS || target < GAME_SETUP_ABSENT || target > GAME_SETUP_AWAY) return 0;
    GAME_SETUP_SLOT& moving = g_game_setup.slots[slot];
    const int32_t machines = GameSetup_CountReadyMachines();
    if (target == GAME_SETUP_ABSENT && machines == 2) SetupRenumberReadySlots(slot);
    if (machines > 2) {
        if (target == GAME_SETUP_HOME || target == GAME_SETUP_AWAY) {
            int32_t position = 0;
            while (position < GAME_SETUP_SIDE_POSITIONS && SetupPositionUsedOnSide(target, position, slot)) ++position;
            if (position == GAME_SETUP_SIDE_POSITIONS) return 0;
            moving.position = position;
        } else {
            moving.position = -1;
        }
        moving.state = target;
        return 1;
    }
    if (target == GAME_SETUP_ABSENT) {
        moving = {GAME_SETUP_ABSENT, -1};
        return 1;
    }
    if (moving.position < 0) {
        int32_t position = 0;
        while (position < 2 && SetupPositionUsedByAnySlot(position, slot)) ++position;
        if (position == 2) return 0;
        moving.position = position;
    }
    moving.state = target;
    return 1;
}

bool GameSetup_StepSlotSide(int32_t slot, int32_t direction) {
    if (slot < 0 || slot >= GAME_SETUP_SLOTS) return false;
    const int32_t state = g_game_setup.slots[slot].state;
    if (state == GAME_SETUP_ABSENT) return false;
    const int32_t leaving = direction > 0 ? GAME_SETUP_HOME : GAME_SETUP_AWAY;
    const int32_t entering = direction > 0 ? GAME_SETUP_AWAY : GAME_SETUP_HOME;
    int32_t target = 0;
    if (state == leaving) {
        if (GameRules_GetSetupValues()->keep_users_on_side) return false;
        target = GAME_SETUP_NEITHER;
    } else if (state == GAME_SETUP_NEITHER) {
        const int32_t side = entering - GAME_SETUP_HOME;
        if (GameSetup_CountSlotsOnSide(entering) >= g_game_setup.side_limits[side]) return false;
        target = entering;
    } else {
        return false;
    }
    if (!GameSetup_MoveSlot(slot, target)) return false;
    if (g_game_setup.online && !SetupTimeLimitPassed()) g_game_setup.ready[0] = g_game_setup.ready[1] = 0;
    Menu_PlaySound(1);
    return true;
}

void GameSetup_PlaceSlot(int32_t slot) {
    const int32_t kind = g_game_setup.kind;
    if (kind == GAME_SETUP_SECOND_MODE_GAME || kind == GAME_SETUP_SEASON_GAME) {
        const bool home_is_users = GameMode_CountUserTeams() > 0 && GameMode_GetHomeTeam() &&
                                   GameMode_GetHomeTeam() == g_game_setup.teams[0];
        GameSetup_MoveSlot(slot, home_is_users ? GAME_SETUP_HOME : GAME_SETUP_AWAY);
        return;
    }
    GameSetup_MoveSlot(slot, GAME_SETUP_HOME);
}

void GameSetup_AssignSlots(int32_t pressing_slot) {
    for (GAME_SETUP_SLOT& slot : g_game_setup.slots) slot = {GAME_SETUP_ABSENT, -1};
    if (g_game_setup.kind == GAME_SETUP_ONLINE) {
        for (int32_t slot = 0; slot < GAME_SETUP_SLOTS; ++slot) {
            const int32_t side = GameMode_GetUserSlotSide(slot);
            if (side == 1 || side == 2) GameSetup_MoveSlot(slot, side == 1 ? GAME_SETUP_HOME : GAME_SETUP_AWAY);
        }
        return;
    }
    int32_t slot = g_game_setup.online ? 0 : pressing_slot;
    if (!GameSetup_IsSlotPresent(slot)) {
        slot = -1;
        for (int32_t i = 0; i < GAME_SETUP_SLOTS && slot < 0; ++i)
            if (GameSetup_IsSlotPresent(i)) slot = i;
    }
    if (slot >= 0) GameSetup_PlaceSlot(slot);
}

void GameSetup_OnEnter(MENUKIT_MENU_STACK* stack) {
    if (SetupStandsStill()) return;
    SetupResetState();
    g_game_setup.stack = stack;
    SetupConsumeAllButtons();
    g_game_setup.team_apply_guard = 1;
    g_game_setup.first_frame = 1;
}

void GameSetup_OnExit(MENUKIT_MENU_STACK*) {
    g_game_setup.start_marker = 0;
    if (SetupStandsStill()) return;
    g_game_setup.keep_chosen_game = 0;
    g_game_setup.kind = GAME_SETUP_LEFT;
    g_game_setup.online = 0;
}

void GameSetup_OnActivate(MENUKIT_MENU_STACK* stack) {
    g_game_setup.stack = stack;
    g_game_setup.team_apply_guard = 1;
    g_game_setup.first_frame = 1;
}

void GameSetup_OnDeactivate(MENUKIT_MENU_STACK*) {
    if (SetupStandsStill()) return;
    g_game_setup.active = 0;
    CourtPreview_Close();
}

void GameSetup_Begin(MENUKIT_MENU_STACK* stack, int32_t kind) {
    if (SetupStandsStill()) return;
    if (!g_game_setup.keep_chosen_game) g_game_setup.chosen_season_game = nullptr;
    g_game_setup.kind = kind;
    g_game_setup.active = 1;
    g_game_setup.stack = stack;
    GameSetup_PickTeams();
    GameSetup_AssignSlots(stack ? stack->GetActiveController() : 0);
    GameSetup_SetButtons(stack);
    g_game_setup.change_timer = kSetupChangeSeconds;
}

void GameSetup_BeginModeGame(MENUKIT_MENU_STACK* stack) {
    const int32_t sub_mode = g_game_setup.sub_mode;
    int32_t home = 5, away = 5;
    if (sub_mode == 3) home = away = 2;
    if (sub_mode == 4 || sub_mode == 7) home = 1, away = 0;
    if (sub_mode == 5) home = 5, away = 0;
    g_game_setup.side_limits[0] = home;
    g_game_setup.side_limits[1] = away;
    if (sub_mode >= 0 && sub_mode <= 10) {
        g_game_setup.side_minimums[0] = 1;
        g_game_setup.side_minimums[1] = 0;
    }
    GameSetup_Begin(stack, GAME_SETUP_MODE_GAME);
}

void GameSetup_OnUpdate(MENUKIT_MENU_STACK* stack) {
    if (SetupStandsStill() || (stack && stack->IsCoveredByOverlay())) return;
    const float dt = stack ? stack->frame_time : 0.0f;
    SetupRefreshLockedSides();
    g_game_setup.change_timer -= dt;
    g_game_setup.first_frame = 0;
    SetupApplyJoinsAndLeaves();
    GameSetup_UpdateRatingBars();
    GameSetup_UpdateRoulette();
    GameSetup_UpdateInfoPanel(dt);
    const float limit = GameRules_GetSetupValues()->time_limit;
    if (limit > 0.0f && g_game_setup.elapsed < limit) {
        g_game_setup.elapsed += dt;
        if (g_game_setup.elapsed >= limit) {
            if (!g_game_setup.online) {
                GameSetup_Start(stack);
                return;
            }
            g_game_setup.ready[0] = g_game_setup.ready[1] = 1;
        }
    }
    if (g_game_setup.online && g_game_setup.ready[0] && g_game_setup.ready[1]) {
        GameSetup_Start(stack);
    } else if (!Game_IsActive() && !g_game_setup.team_apply_guard) {
        CourtPreview_Update(dt);
    }
}

void GameSetup_OnAccept(MENUKIT_MENU_STACK* stack) {
    if (g_game_setup.roulette_active[0] || g_game_setup.roulette_active[1]) return;
    if (!g_game_setup.online) {
        if (g_game_setup.schedule_page >= 0 && g_game_setup.schedule_page <= GAME_SETUP_SCHEDULE_PAGES)
            GameSetup_Start(stack);
        g_game_setup.schedule_read = 0;
        return;
    }
    const int32_t slot = stack ? stack->GetActiveController() : 0;
    if (slot < 0 || slot >= GAME_SETUP_SLOTS) return;
    const int32_t state = g_game_setup.slots[slot].state;
    if (state < GAME_SETUP_HOME || g_game_setup.locked[0] || g_game_setup.locked[1]) return;
    g_game_setup.ready[state - GAME_SETUP_HOME] = 1;
    if (stack) {
        stack->SetLegendText(11, 0x4335D7F5u);
        stack->SetLegendText(10, 0);
    }
}

bool GameSetup_Start(MENUKIT_MENU_STACK* stack) {
    if (SetupStartRefused()) return false;
    SetupGiveUserSlotsTheirSides();
    SetupRememberScheduleGame();
    g_game_setup.team_pair[0] = g_game_setup.teams[0];
    g_game_setup.team_pair[1] = g_game_setup.teams[1];
    if (!stack) return true;
    MENUKIT_MENU* loading = FrontEnd_GetGameLoadingMenu();
    switch (g_game_setup.kind) {
    case GAME_SETUP_QUICK:
    case GAME_SETUP_ONLINE:
        // An online game is started by the session; nothing is built here for it yet.
        if (Lockstep_IsOnline()) return true;
        if (g_game_setup.kind == GAME_SETUP_QUICK) g_game_setup.start_marker = 1;
        stack->Push(loading);
        break;
    case GAME_SETUP_MODE_GAME:
        GameMode_SetSetupMode(4);
        for (int32_t slot = 0; slot < GAME_SETUP_SLOTS; ++slot)
            if (GAMEMODE_USER_SLOT* user = GameMode_GetUserSlot(slot)) user->Block.PositionSlot = -1;
        stack->SwitchTo(loading);
        break;
    case GAME_SETUP_SECOND_MODE_GAME:
    case GAME_SETUP_PRACTICE: stack->SwitchTo(loading); break;
    case GAME_SETUP_SEASON_GAME: stack->CloseOverlaysSwitchTo(loading); break;
    case GAME_SETUP_DAILY: stack->Push(loading); break;
    default: break;
    }
    return true;
}

void GameSetup_OnBack(MENUKIT_MENU_STACK* stack) {
    if (!stack) return;
    const int32_t slot = stack->GetActiveController();
    stack->MarkInputHandled();
    if (slot < 0 || slot >= 32 || !(GameRules_GetSetupValues()->back_input_mask & (1u << slot))) return;
    if (g_game_setup.online) {
        const int32_t state = slot < GAME_SETUP_SLOTS ? g_game_setup.slots[slot].state : 0;
        if (state >= GAME_SETUP_HOME && g_game_setup.ready[state - GAME_SETUP_HOME])
            g_game_setup.ready[state - GAME_SETUP_HOME] = 0;
        return;
    }
    MENUKIT_MENU* menu = stack->GetTopMenu();
    const MENUKIT_MENU_BACK* back = nullptr;
    if (menu) back = GameSetup_GetBackRecord(menu->name);
    if (g_game_setup.kind == GAME_SETUP_PRACTICE || !back) {
        stack->Pop();
        return;
    }
    MenuKit_RunBackStep(stack, back);
}

void GameSetup_OnOptions(MENUKIT_MENU_STACK* stack) {
    const int32_t kind = g_game_setup.kind;
    if (!stack || g_game_setup.online || kind == GAME_SETUP_MODE_GAME || kind == GAME_SETUP_ONLINE ||
        kind == GAME_SETUP_LEFT || kind == GAME_SETUP_PRACTICE || g_game_setup.roulette_active[0] ||
        g_game_setup.roulette_active[1])
        return;
    Lockstep_ConsumeSlotButtons(stack->GetActiveController(), 0, 0xFFFFFFFFu);
    if (Lockstep_IsOnline()) return;
    const bool season = kind == GAME_SETUP_SECOND_MODE_GAME || kind == GAME_SETUP_SEASON_GAME;
    stack->PushOverlay(season ? FrontEnd_GetSeasonGameOptionsMenu() : FrontEnd_GetQuickGameOptionsMenu());
    Menu_PlaySound(3);
}

void GameSetup_OnMoveTowardAway(MENUKIT_MENU_STACK* stack) {
    if (stack) GameSetup_StepSlotSide(stack->GetActiveController(), +1);
}

void GameSetup_OnMoveTowardHome(MENUKIT_MENU_STACK* stack) {
    if (stack) GameSetup_StepSlotSide(stack->GetActiveController(), -1);
}

void GameSetup_SetButtons(MENUKIT_MENU_STACK* stack) {
    if (!stack) return;
    const int32_t kind = g_game_setup.kind;
    const bool time_passed = SetupTimeLimitPassed();
    if (g_game_setup.online) {
        stack->SetLegendText(10, 0x125FD358u);
        stack->SetLegendText(8, 0x125FD358u);
        stack->SetLegendText(13, 0x5B9C89A5u);
        stack->SetLegendText(11, 0xCBE8E342u);
        stack->SetLegendText(16, time_passed ? 0 : 0x7D93CEDFu);
        stack->SetLegendText(2, 0);
        return;
    }
    stack->SetLegendText(10, 0x4771AF2Fu);
    stack->SetLegendText(11, kind == GAME_SETUP_SEASON_GAME ? 0x63FA499Du : 0x7E76C59Cu);
    if (kind == GAME_SETUP_QUICK && g_game_setup.schedule_count > 0) stack->SetLegendText(4, 0x44FC4B45u);
    stack->SetLegendText(13, 0x5B9C89A5u);
    stack->SetLegendText(16, time_passed ? 0 : 0x7D93CEDFu);
    if (kind != GAME_SETUP_MODE_GAME && kind != GAME_SETUP_ONLINE && kind != GAME_SETUP_LEFT && kind != GAME_SETUP_PRACTICE)
        stack->SetLegendText(9, 0xFA446628u);
    const bool franchise = GameMode_GetKind() == GAMEMODE_FRANCHISE;
    stack->SetLegendText(2, franchise && kind != GAME_SETUP_MODE_GAME ? 0 : 0x5DCFAB04u);
}

bool GameSetup_HasChosenSeasonGame() { return !g_game_setup.online && g_game_setup.chosen_season_game; }

bool GameSetup_HasNewScheduleGame(uint32_t profile_date, int32_t profile_home_id, int32_t profile_away_id) {
    const GAME_SETUP_STATE& s = g_game_setup;
    if (s.remembered_date == 0 || s.remembered_home_id < 0 || s.remembered_away_id < 0) return false;
    if (Game_IsActive()) return false;
    return s.remembered_date != profile_date || s.remembered_home_id != profile_home_id ||
           s.remembered_away_id != profile_away_id;
}
