#include "qbl/menus/modeselect.h"

#include "common/conversation/screenfade.h"
#include "common/frontendscreens/gamemodesavemgrlist.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/kzui/kzui.h"
#include "common/main/datareload.h"
#include "common/main/main_frame.h"
#include "common/menus/dialog.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menustack.h"
#include "common/online/online.h"
#include "common/online/onlineactions.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/kzonline/kzusers.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "qbl/menus/elementhandler.h"
#include "qbl/menus/exhibitionstart.h"
#include "qbl/menus/gamereload.h"
#include "qbl/menus/installscreens.h"
#include "qbl/menus/startup.h"
#include "qbl/menus/uiarena.h"
#include "qbl/storyenvironment/storyscenes.h"

namespace {

constexpr uint32_t kModeSelectSource = KZStringCrcConst("modeselect");
constexpr string_crc kModeSelectVisibleKey = KZStringCrcConst("Visible");
constexpr string_crc kModeSelectGroupsShown = 0xabfe2af0u;
constexpr string_crc kModeSelectDescription = 0x8ed030a5u;
constexpr string_crc kModeSelectDescriptionToken = 0x68c4bb1bu;
constexpr string_crc kModeSelectDescriptionShow = 0xfe7de9ebu;
constexpr string_crc kModeSelectDescriptionSettled = 0x093cfb03u;
constexpr string_crc kModeSelectFocusEvent = 0x2701a0beu;
constexpr string_crc kModeSelectGroupFocusKey = 0x6fd75376u;
constexpr float kModeSelectDescriptionSeconds = 3.0f;
constexpr uint32_t kModeSelectExitQuestion = 0xf2633d68u;
constexpr string_crc kModeSelectExitMenu = KZStringCrcConst("Exit");
constexpr string_crc kModeSelectCardSquadArena = 0xa6d4ef25u;

struct MODESELECT_TILE {
    string_crc tile;
    uint32_t description;
};
constexpr MODESELECT_TILE kModeSelectTiles[MODESELECT_TILE_COUNT] = {
    {KZStringCrcConst("CARD_SQUAD"), 0x4905ed7bu}, {KZStringCrcConst("PRO_PATH"), 0xf54318a2u},
    {KZStringCrcConst("PRO_PATH_ONLINE"), 0x2af77a53u}, {KZStringCrcConst("PRO_PATH_OFFLINE"), 0x2ced4b80u},
    {KZStringCrcConst("ZJSHOW"), 0x14e332f3u}, {KZStringCrcConst("QBLTODAY"), 0xff2a57ddu},
    {KZStringCrcConst("QUICKGAME"), 0x4be95813u}, {MODESELECT_TILE_EXHIBITION, 0x2f1a65a2u},
    {KZStringCrcConst("FRONT_OFFICE"), 0xb014599bu}, {KZStringCrcConst("CIRCUIT_DESK"), 0x38544fd3u},
    {KZStringCrcConst("OPTIONS"), 0x98ed85dfu}, {0x4b8a0705u, 0xdf3209edu}, {KZStringCrcConst("EXIT"), 0x43e14403u}};
constexpr string_crc kModeSelectFocusTags[MODESELECT_GROUP_COUNT] = {KZStringCrcConst("ONLINE"), 0xe7581828u,
                                                                     0x108f4363u, 0x37910066u, 0x266ab3edu};

// What a tile's press does (table of the tiles, by index).
enum class MODESELECT_ACTION { PUSH_MENU, SAVE_MANAGED, EXHIBITION, RESTART, EXIT };
struct MODESELECT_TILE_ACTION {
    int32_t category;
    int32_t saveMode;  // -1: 1 online, else 2
    MODESELECT_ACTION action;
    string_crc menu;
};
constexpr MODESELECT_TILE_ACTION kModeSelectActions[MODESELECT_TILE_COUNT] = {
    {5, 0, MODESELECT_ACTION::PUSH_MENU, 0x76f54498u},  {3, -1, MODESELECT_ACTION::SAVE_MANAGED, 0},
    {3, 1, MODESELECT_ACTION::SAVE_MANAGED, 0},         {3, 2, MODESELECT_ACTION::SAVE_MANAGED, 0},
    {2, 0, MODESELECT_ACTION::PUSH_MENU, 0x642bc77eu},  {1, 0, MODESELECT_ACTION::PUSH_MENU, 0x7cbc0f16u},
    {1, 0, MODESELECT_ACTION::PUSH_MENU, 0x6932b8cfu},  {1, 0, MODESELECT_ACTION::EXHIBITION, 0},
    {4, 3, MODESELECT_ACTION::SAVE_MANAGED, 0},         {6, 4, MODESELECT_ACTION::SAVE_MANAGED, 0},
    {7, 0, MODESELECT_ACTION::PUSH_MENU, 0x3b302559u},  {0, 0, MODESELECT_ACTION::RESTART, 0},
    {0, 0, MODESELECT_ACTION::EXIT, 0}};

MODESELECT_STATE g_modeselect;
int32_t g_frontend_mode_category = 0;

// --- the tiles ---------------------------------------------------------------------------

string_crc ModeSelectTileName(KZUIELEMENT* element) {
    string_crc tile = 0;
    return element && element->values && element->values->GetStringCrc(MODESELECT_TILE_KEY, &tile) ? tile : 0;
}

template <class VISIT>
void ModeSelectForEachTile(KZUIELEMENT* element, VISIT visit) {
    for (KZUIELEMENT* child = element ? element->first_child : nullptr; child; child = child->next) {
        if (ModeSelectTileName(child)) visit(child);
        ModeSelectForEachTile(child, visit);
    }
}

KZUIELEMENT* ModeSelectFindTile(KZUIELEMENT* group, string_crc tile) {
    KZUIELEMENT* found = nullptr;
    ModeSelectForEachTile(group, [&](KZUIELEMENT* element) {
        if (!found && ModeSelectTileName(element) == tile) found = element;
    });
    return found;
}

KZUIELEMENT* ModeSelectShownGroup() {
    const int32_t index = g_modeselect.availability;
    return index >= 0 && index < MODESELECT_GROUP_COUNT ? g_modeselect.groupElements[index] : nullptr;
}

void ModeSelectFocus(KZUIELEMENT* tile) {
    if (tile) KZUI_Get()->SendEvent(tile, kModeSelectFocusEvent);
}

void ModeSelectLeaveAttract() {
    UIARENA_STATE* arena = UIArena_GetState();
    if (arena->attractMode == 1) UIArena_StopAttract();
}

// --- the deferred actions -------------------------------------------------------------------

void ModeSelectPushMenu(MENUKIT_MENU_STACK*, uint64_t menu) {
    if (g_modeselect.selectedTile == kModeSelectTiles[0].tile) UIArena_SendCommand(kModeSelectCardSquadArena, 0);
    Menu_PushMenuByName(Menu_GetInterface(), static_cast<string_crc>(menu));
}

void ModeSelectStartExhibition(MENUKIT_MENU_STACK* stack, uint64_t) {
    // Missing teams change nothing; the screen stays locked until it is entered again.
    Exhibition_Start(stack, stack ? stack->GetActiveController() : 0, MODESELECT_EXHIBITION_CONTEXT);
}

void ModeSelectRestartStartup(MENUKIT_MENU_STACK*, uint64_t) {
    Startup_Reset(1);
    ModeSelect_Lock();
    Menu_SwitchToMenuByName(Menu_GetInterface(), STARTUP_MENU_NAME);
}

void ModeSelectAskExit(MENUKIT_MENU_STACK*, uint64_t) {
    if (!Dialog_ShowConfirm(kModeSelectExitQuestion)) return;
    ModeSelect_Lock();
    Menu_CloseOverlaysSwitchToByName(Menu_GetInterface(), kModeSelectExitMenu);
}

// The save-managed modes open through the save manager's load and new-game
// steps; the mode is chosen here and the save manager takes it from there.
void ModeSelectEnterSaveManaged(MENUKIT_MENU_STACK*, uint64_t) {
    if (GameModeSaveMgr_GetMode() == 0) return;
    g_modeselect.saveManagedEntries++;
}

void ModeSelectQueue(MENU_DEFERRED_FUNCTION function, uint64_t argument) {
    Menu_QueueDeferredCall(Menu_GetInterface(), function, argument, kModeSelectSource, __LINE__);
}

// --- the screen ------------------------------------------------------------------------------

class MODESELECT_TEXT_HANDLER final : public KZLOCALIZE_PARAMETER_HANDLER {
    KZ_CLASS("MODESELECT_TEXT_HANDLER", KZLOCALIZE_PARAMETER_HANDLER)
    MODESELECT_TEXT_HANDLER() : KZLOCALIZE_PARAMETER_HANDLER(kModeSelectDescriptionToken) {}
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer, const kzwchar**) override {
        if (g_modeselect.descriptionText) KZLocalize_AppendText(buffer, g_modeselect.descriptionText, nullptr);
    }
};
MODESELECT_TEXT_HANDLER g_modeselect_text;

int ModeSelectHandleTilePressed(const KZUIVALUE& press, KZUIELEMENT* element) {
    if (g_modeselect.modeSelectLocked) return 1;
    const int32_t index = ModeSelect_TileOfElement(element);
    if (index >= MODESELECT_TILE_COUNT) return 1;
    g_modeselect.selectedTile = kModeSelectTiles[index].tile;
    UIArena_SetSelectedTile(g_modeselect.selectedTile);
    if (press.GetStringCrc() == KZStringCrcConst("PRIMARY")) ModeSelect_Activate(index);
    if (press.GetStringCrc() == KZStringCrcConst("SECONDARY")) ModeSelect_ActivateAlternate(index);
    return 1;
}

int ModeSelectHandleTileFocused(KZUIELEMENT* element) {
    if (!g_modeselect.descriptionElement) return 1;
    const int32_t index = ModeSelect_TileOfElement(element);
    g_modeselect.descriptionText = index < MODESELECT_TILE_COUNT ? kModeSelectTiles[index].description : 0;
    if (g_modeselect.descriptionDelay <= 0.0f)
        KZUI_Get()->PostEvent(g_modeselect.descriptionElement->name, kModeSelectDescriptionShow);
    g_modeselect.descriptionDelay = kModeSelectDescriptionSeconds;
    return 1;
}

class MODESELECT_GAMEEVENT_HANDLER final : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("MODESELECT_GAMEEVENT_HANDLER", KZUIGAMEEVENTHANDLER)
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& first, const KZUIVALUE& second,
                        KZUIELEMENT* element) override {
        switch (event.GetStringCrc()) {
            case MODESELECT_EVENT_TILE_PRESSED: return ModeSelectHandleTilePressed(first, element);
            case MODESELECT_EVENT_TILE_FOCUSED: return ModeSelectHandleTileFocused(element);
            case MODESELECT_EVENT_COMMAND:
                if (g_modeselect.modeSelectElement && element && !element->IsInside(g_modeselect.modeSelectElement))
                    return 0;
                ModeSelect_Command(first.GetStringCrc(), second.GetInt());
                return 1;
            default: return 0;
        }
    }
};
MODESELECT_GAMEEVENT_HANDLER g_modeselect_events;

class MODESELECT_HANDLER final : public ELEMENT_HANDLER {
    KZ_CLASS("MODESELECT_HANDLER", ELEMENT_HANDLER)
    bool HandlesElement(string_crc name, string_crc) override { return name == MODESELECT_MENU_NAME; }
    void Init(KZUIELEMENT* element) override {
        KZUI_Get()->PrependGameEventHandler(&g_modeselect_events);
        g_modeselect_text.Register();
        ++g_modeselect.initCount;
        g_modeselect.modeSelectLocked = 0;
        g_modeselect.availability = ModeSelect_GetAvailability();
        g_modeselect.modeSelectElement = element;
        for (int32_t i = 0; i < MODESELECT_GROUP_COUNT; ++i) {
            KZUIELEMENT* group = element->FindChild(MODESELECT_GROUPS[i]);
            g_modeselect.groupElements[i] = group;
        }
        ModeSelect_ShowGroup(g_modeselect.availability);
        g_modeselect.descriptionElement = element->FindChild(kModeSelectDescription);
        g_modeselect.descriptionText = 0;
        g_modeselect.focusPending = 0;
        g_modeselect.descriptionDelay = 0.0f;
        if (ModeSelect_IsInstallPending()) InstallOverlay_Reveal();
    }
    void Deinit(KZUIELEMENT*) override {
        g_modeselect_text.Unregister();
        KZUI::RemoveHandler(&g_modeselect_events);
        const string_crc selected = g_modeselect.selectedTile;
        const int32_t inits = g_modeselect.initCount;
        const int32_t skip_fade = g_modeselect.skipFade;
        g_modeselect = MODESELECT_STATE{};
        // The last choice is refocused when the screen comes back.
        g_modeselect.selectedTile = selected;
        g_modeselect.initCount = inits;
        g_modeselect.skipFade = skip_fade;
        UIArena_StopAttract();
    }
};
MODESELECT_HANDLER g_modeselect_handler;

void ModeSelectUpdate() {
    const int32_t previous = g_modeselect.availability;
    g_modeselect.availability = ModeSelect_GetAvailability();
    if (g_modeselect.availability != previous) {
        ModeSelect_ShowGroup(g_modeselect.availability);
        ModeSelect_FocusDefault(kModeSelectFocusTags[g_modeselect.availability]);
    }
    MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    if (g_modeselect.descriptionDelay > 0.0f) {
        g_modeselect.descriptionDelay -= stack ? stack->frame_time : 0.0f;
        if (g_modeselect.descriptionDelay <= 0.0f && g_modeselect.descriptionElement)
            KZUI_Get()->SendEvent(g_modeselect.descriptionElement, kModeSelectDescriptionSettled);
    }
    // The user came online: the start-up runs again for him.
    if (previous == 1 && g_modeselect.availability == 0) ModeSelectQueue(ModeSelectRestartStartup, 0);
}

void ModeSelectInit() {
    if (!Startup_IsFinished()) {
        ModeSelectQueue([](MENUKIT_MENU_STACK*, uint64_t) { Menu_SwitchToMenuByName(Menu_GetInterface(), STARTUP_MENU_NAME); }, 0);
        return;
    }
    if (MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack()) stack->event_mask &= ~(1ull << 11);
    if (!UIArena_IsShown()) UIArena_Show();
    LoadingAnimationManager_SelectContext(MODESELECT_MENU_LOADING_CONTEXT);
    LoadingAnimationManager_LoadScreenResources();
    if (!g_modeselect.skipFade) ScreenFade_Reset();
    g_modeselect.skipFade = 0;
}

void ModeSelectShown() {
    // Changed synchronised data is taken in by reloading the game's data
    // before the home menu is used.
    if (Main_HasSyncDataChanged() && Game_IsFullyInstalled()) {
        Menu_QueueSwitchToMenuByName(GAMERELOAD_MENU_NAME, kModeSelectSource, __LINE__);
        return;
    }
    GameModeSaveMgr_SetMode(0);
    UIARENA_STATE* arena = UIArena_GetState();
    if (arena->attractRequested && g_modeselect.availability != 1) arena->attractMode = 1;
    InstallOverlay_Announce();
    g_modeselect.modeSelectShown = 1;
    UIArena_SendCommand(0x98e7a23cu, 0);
    if (!arena->arenaIntroDone) UIArena_SendCommand(0x29ef79a0u, 0);
    ModeSelect_Command(0x95948859u, 0);
}

void ModeSelectSendToShownTiles(string_crc event) {
    ModeSelectForEachTile(ModeSelectShownGroup(), [event](KZUIELEMENT* tile) { KZUI_Get()->SendEvent(tile, event); });
}

}  // namespace

MODESELECT_STATE* ModeSelect_GetState() { return &g_modeselect; }

void ModeSelect_ResetState() {
    KZUI::RemoveHandler(&g_modeselect_events);
    g_modeselect = MODESELECT_STATE{};
    g_frontend_mode_category = 0;
}

bool ModeSelect_IsOnline() {
    return UserProfile_GetPrimaryIndex() >= 0 && UserAccount_GetState() == 2 && KZUsers_IsUserActive() &&
           Online_IsConnected();
}
bool ModeSelect_IsOffline() { return !ModeSelect_IsOnline(); }

int32_t ModeSelect_GetAvailability() {
    const bool online = ModeSelect_IsOnline();
    if (!Game_IsFullyInstalled()) return online ? 2 : 3;
    return online ? 0 : 1;
}

bool ModeSelect_IsInstallPending() {
    return g_modeselect.availability == 2 || g_modeselect.availability == 3 || InstallLanding_IsActive();
}
bool ModeSelect_IsShown() { return g_modeselect.modeSelectShown != 0; }
void ModeSelect_Lock() { g_modeselect.modeSelectLocked = 1; }
void ModeSelect_Unlock() { g_modeselect.modeSelectLocked = 0; }
void ModeSelect_SetSkipFade() { g_modeselect.skipFade = 1; }
void ModeSelect_ClearSkipFade() { g_modeselect.skipFade = 0; }
void FrontEnd_SetModeCategory(int32_t category) { g_frontend_mode_category = category; }
int32_t FrontEnd_GetModeCategory() { return g_frontend_mode_category; }

void ModeSelect_ShowGroup(int32_t index) {
    for (int32_t group = 0; group < MODESELECT_GROUP_COUNT; ++group) {
        const int32_t visible = group == index ? 1 : 0;
        ModeSelectForEachTile(g_modeselect.groupElements[group], [visible](KZUIELEMENT* tile) {
            tile->values->SetValue(kModeSelectVisibleKey, KZUIVALUE::Int(visible));
        });
    }
    if (g_modeselect.modeSelectElement)
        KZUI_Get()->SendEventToChildren(g_modeselect.modeSelectElement, kModeSelectGroupsShown);
}

int32_t ModeSelect_TileIndex(string_crc tile) {
    for (int32_t i = 0; i < MODESELECT_TILE_COUNT; ++i)
        if (kModeSelectTiles[i].tile == tile) return i;
    return MODESELECT_NO_TILE;
}

int32_t ModeSelect_TileOfElement(KZUIELEMENT* element) {
    for (; element && element != g_modeselect.modeSelectElement; element = element->parent)
        if (const string_crc tile = ModeSelectTileName(element)) return ModeSelect_TileIndex(tile);
    return MODESELECT_NO_TILE;
}

void ModeSelect_Activate(int32_t index) {
    if (index < 0 || index >= MODESELECT_TILE_COUNT) return;
    const MODESELECT_TILE_ACTION& row = kModeSelectActions[index];
    if (row.action == MODESELECT_ACTION::EXIT) {
        // "No" leaves the screen usable: the lock waits for the answer.
        ModeSelectQueue(ModeSelectAskExit, 0);
        return;
    }
    g_modeselect.modeSelectLocked = 1;
    if (index != 4) ModeSelectLeaveAttract();
    FrontEnd_SetModeCategory(row.category);
    GameModeSaveMgr_SetMode(row.saveMode < 0 ? (ModeSelect_IsOnline() ? 1 : 2) : row.saveMode);
    switch (row.action) {
        case MODESELECT_ACTION::PUSH_MENU: ModeSelectQueue(ModeSelectPushMenu, row.menu); break;
        case MODESELECT_ACTION::SAVE_MANAGED: ModeSelectQueue(ModeSelectEnterSaveManaged, 0); break;
        case MODESELECT_ACTION::EXHIBITION: ModeSelectQueue(ModeSelectStartExhibition, 0); break;
        case MODESELECT_ACTION::RESTART: ModeSelectQueue(ModeSelectRestartStartup, 0); break;
        case MODESELECT_ACTION::EXIT: break;
    }
}

void ModeSelect_ActivateAlternate(int32_t index) {
    if (g_modeselect.modeSelectLocked) return;
    g_modeselect.modeSelectLocked = 1;
    FrontEnd_SetModeCategory(0);
    GameModeSaveMgr_SetMode(0);
    const bool save_managed = index == 1 || index == 2 || index == 3 || index == 8 || index == 9;
    if (!save_managed) return;
    const int32_t mode = kModeSelectActions[index].saveMode;
    FrontEnd_SetModeCategory(kModeSelectActions[index].category);
    GameModeSaveMgr_SetMode(mode < 0 ? (ModeSelect_IsOnline() ? 1 : 2) : mode);
    ModeSelectQueue(ModeSelectEnterSaveManaged, 1);
}

void ModeSelect_Command(string_crc command, int32_t value) {
    const bool always = command == 0xf5a9ce6cu || command == KZStringCrcConst("DEINIT");
    if (g_modeselect.modeSelectLocked && !always) return;
    switch (command) {
        case 0x2b70a2c7u: ModeSelectSendToShownTiles(0xbdd7e04du); return;
        case 0x95948859u: ModeSelectSendToShownTiles(0xa30165edu); return;
        case KZStringCrcConst("BACK"):
            if (MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack()) stack->MarkInputHandled();
            DeferredPop(kModeSelectSource, __LINE__);
            return;
        case KZStringCrcConst("UPDATE"): ModeSelectUpdate(); return;
        case 0x705598e1u: ModeSelectShown(); return;
        case 0x8d5ac6dbu: ModeSelect_FocusDefault(static_cast<string_crc>(value)); return;
        case KZStringCrcConst("INIT"): ModeSelectInit(); return;
        case 0xf5a9ce6cu:
            g_modeselect.modeSelectShown = 0;
            UIArena_SendCommand(0xa6d4ef25u, 0);
            return;
        default: return;
    }
}

void ModeSelect_FocusDefault(string_crc tag) {
    const int32_t availability = g_modeselect.availability;
    if (availability < 0 || availability >= MODESELECT_GROUP_COUNT || tag != kModeSelectFocusTags[availability]) return;
    KZUIELEMENT* group = ModeSelectShownGroup();
    if (!group) return;
    if (g_modeselect.focusPending) {
        ModeSelectFocus(ModeSelectFindTile(group, g_modeselect.selectedTile));
        g_modeselect.focusPending = 0;
        return;
    }
    KZUIELEMENT* tile = g_modeselect.selectedTile ? ModeSelectFindTile(group, g_modeselect.selectedTile) : nullptr;
    string_crc focus_value = 0;
    if (!tile && group->values && group->values->GetStringCrc(kModeSelectGroupFocusKey, &focus_value))
        tile = ModeSelectFindTile(group, focus_value);
    if (!tile) {
        int32_t count = 0;
        ModeSelectForEachTile(group, [&count](KZUIELEMENT*) { ++count; });
        int32_t position = 0;
        const int32_t middle = count / 2 - 1 < 0 ? 0 : count / 2 - 1;
        ModeSelectForEachTile(group, [&](KZUIELEMENT* candidate) {
            if (position++ == middle) tile = candidate;
        });
    }
    ModeSelectFocus(tile);
}
