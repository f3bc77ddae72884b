#include "qbl/menus/titlescreen.h"

#include <initializer_list>

#include "common/conversation/screenfade.h"
#include "common/datastore/gamedatastore_saves.h"
#include "common/frontendscreens/gamemodesavemgrlist.h"
#include "common/frontendscreens/saveslots.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/menus/dialog.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menustack.h"
#include "common/online/online.h"
#include "common/online/onlineactions.h"
#include "common/online/signin.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/kzonline/kzusers.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "qbl/menus/startup.h"
#include "qbl/menus/uiarena.h"

namespace {

constexpr uint32_t kTitleSource = KZStringCrcConst("titlescreen");
constexpr string_crc kTitleParameterName = 0x47443581u;
constexpr string_crc kTitleDatabaseKey = KZStringCrcConst("GMS");
constexpr string_crc kTitleItemNameToken = KZStringCrcConst("ITEMNAME");
constexpr string_crc kTitleHelpToken = KZStringCrcConst("HELP");
constexpr string_crc kTitleNumItemsKey = KZStringCrcConst("NUM_ITEMS");
constexpr uint32_t kTitleModeHelpText = 0x2458e1c2u;
constexpr uint32_t kTitleSigningInHelpText = 0x4c821b2au;
constexpr uint32_t kTitleOfflineHelpText = 0x820afb5au;
constexpr uint32_t kTitleNoOnlineText = 0xf52d8736u;
constexpr string_crc kTitleModeMenu = 0x2978a197u;
constexpr string_crc kTitleActivatedEvent = 0x7cfd9893u;
constexpr int32_t kTitleLoadingContext = 14;
constexpr uint32_t kTitleListOnlineBit = 0x10;
constexpr uint32_t kTitlePressKindShift = 4;
constexpr uint32_t kTitlePressTurnedBackBit = 0x40;
constexpr uint32_t kTitlePressDoneBit = 0x80;

// The online services exist on this platform only as far as a connection is
// reported; without one every mode is played offline.
bool TitleOnlineAvailable() { return Online_IsConnected(); }

template <string_crc MENU>
void TitleOpenMenu(MENUKIT_MENU_STACK*) {
    Menu_PushMenuByName(Menu_GetInterface(), MENU);
}

void TitleModeHelp(KZSTRINGBUFFER* buffer) { KZLocalize_AppendText(buffer, kTitleModeHelpText, nullptr); }

void TitleOnlineHelp(KZSTRINGBUFFER* buffer) {
    const int32_t account = UserAccount_GetState();
    if (account == 0) return;
    if (account == 1) {
        if (!Startup_IsFinished()) KZLocalize_AppendText(buffer, kTitleSigningInHelpText, nullptr);
        return;
    }
    KZLocalize_AppendText(buffer, kTitleOfflineHelpText, nullptr);
}

void TitleOpenModeMenu(MENUKIT_MENU_STACK*) {
    const int32_t mode = GameModeSaveMgr_GetMode();
    if (mode == 0) return;
    if (!TitleOnlineAvailable()) {
        Dialog_ShowMessage(kTitleNoOnlineText);
        return;
    }
    GameModeSaveMgr_SetMode(mode);
    Menu_PushMenuByName(Menu_GetInterface(), kTitleModeMenu);
}

// Continuing a mode picks its latest save; loading and starting saves are
// the save manager's, which takes the chosen slot or kind from here.
void TitleContinueMode(MENUKIT_MENU_STACK* stack) {
    const int32_t kind = GameModeSaveMgr_GetMode();
    if (kind == 0) return;
    const int32_t slot = GameModeSaveMgr_FindSlotOfKind(static_cast<uint32_t>(kind));
    if (TitleOnlineAvailable() && slot != 0) return;
    if (!TitleOnlineAvailable() || GameModeSaveMgr_HasEmptyRecord()) return;
    TitleOpenModeMenu(stack);
}

void TitleNoHelp(KZSTRINGBUFFER*) {}

const TITLESCREEN_OPTION kTitlePlay = {TITLESCREEN_PLAY, 0, 0x175accc7u, TitleNoHelp, TitleOpenMenu<0x7cbc0f16u>, nullptr};
const TITLESCREEN_OPTION kTitleCareer = {TITLESCREEN_CAREER, 1, 0x93377252u, TitleModeHelp, TitleContinueMode,
                                         TitleOpenModeMenu};
const TITLESCREEN_OPTION kTitleFranchise = {TITLESCREEN_FRANCHISE, 3, 0xc6a9b07au, TitleModeHelp, TitleContinueMode,
                                            TitleOpenModeMenu};
const TITLESCREEN_OPTION kTitleLeague = {TITLESCREEN_LEAGUE, 4, 0x8d78c213u, TitleModeHelp, TitleContinueMode,
                                         TitleOpenModeMenu};
const TITLESCREEN_OPTION kTitleMenuA = {TITLESCREEN_MENU_A, 0, 0x329f10b0u, TitleNoHelp, TitleOpenMenu<0x76f54498u>,
                                        nullptr};
const TITLESCREEN_OPTION kTitleMenuB = {TITLESCREEN_MENU_B, 0, 0xe0ff13e1u, TitleNoHelp, TitleOpenMenu<0x3b302559u>,
                                        nullptr};
const TITLESCREEN_OPTION kTitleOfflinePlay = {TITLESCREEN_OFFLINE_PLAY, 0, 0x1a3f064fu, TitleOnlineHelp,
                                              TitleOpenMenu<0x6932b8cfu>, nullptr};
const TITLESCREEN_OPTION kTitleCareerOffline = {TITLESCREEN_CAREER, 2, 0x72a09020u, TitleModeHelp, TitleContinueMode,
                                                TitleOpenModeMenu};

TITLESCREEN_MENU g_title;

int32_t TitleSigned4(uint32_t bits) {
    const int32_t value = static_cast<int32_t>(bits & 0xf);
    return value >= 8 ? 0 : value;  // a negative 4-bit index counts as 0
}

int32_t TitleClampIndex(int32_t index) {
    if (index < 0) index = 0;
    if (index > g_title.optionCount - 1) index = g_title.optionCount - 1;
    return index < 0 ? 0 : index;
}

void TitleAdd(const TITLESCREEN_OPTION& option) {
    if (g_title.optionCount < TITLESCREEN_MAX_OPTIONS) g_title.options[g_title.optionCount++] = option;
}

void TitleRunPress(MENUKIT_MENU_STACK* stack, uint64_t) {
    Dialog_WaitForLoadingThread(nullptr);
    g_title.pressState |= kTitlePressDoneBit;
    if (g_title.optionCount == 0) return;
    const TITLESCREEN_OPTION& option = g_title.options[TitleClampIndex(TitleSigned4(g_title.pressState))];
    GameModeSaveMgr_SetMode(static_cast<int32_t>(option.saveModeKind));
    const uint32_t kind = (g_title.pressState >> kTitlePressKindShift) & 3;
    if (kind == 0 && option.action) option.action(stack);
    if (kind == 1 && option.altAction) option.altAction(stack);
}

void TitleReturnToStartup(MENUKIT_MENU_STACK*, uint64_t) {
    if (UserAccount_GetState() == 1) g_title.pressState |= kTitlePressTurnedBackBit;
    Startup_Reset(0);
    Menu_ClearStackSwitchToByName(Menu_GetInterface(), STARTUP_MENU_NAME);
}

void TitleScreenShown() {
    for (TITLESCREEN_OPTION& option : g_title.options) option = {};
    g_title.optionCount = 0;
    g_title.updateCount = 0;
    g_title.listState = 0;
    TitleScreen_BuildOptions();
    if (!UIArena_IsShown()) UIArena_Show();
    LoadingAnimationManager_SelectContext(kTitleLoadingContext);
    LoadingAnimationManager_LoadScreenResources();
    ScreenFade_Reset();
}

}  // namespace

TITLESCREEN_MENU::TITLESCREEN_MENU() : MENUKIT_MENU_BASE(kTitleParameterName, kTitleDatabaseKey, 0, 1) {}

bool TITLESCREEN_MENU::HandlesElement(string_crc name, string_crc) { return name == TITLESCREEN_ELEMENT; }

int TITLESCREEN_MENU::GetDatabaseValue(string_crc key, KZUIVALUE* out) {
    if (key == TITLESCREEN_INPUT_READY_KEY) {
        *out = KZUIVALUE::Float(updateCount < TITLESCREEN_SETTLE_UPDATES ? 0.0f : 1.0f);
        return 1;
    }
    if (key == kTitleNumItemsKey) {
        *out = KZUIVALUE::Int(optionCount);
        return 1;
    }
    return 0;
}

void TITLESCREEN_MENU::ProcessParameter(KZUIELEMENT* element, KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer,
                                        const kzwchar** cursor) {
    if (optionCount == 0) return;
    const string_crc token = MenuKit_ReadTokenArgument(cursor);
    if (token == kTitleItemNameToken) {
        const int32_t index = TitleClampIndex(MenuKit_GetAncestorIndex(element, 2));
        KZLocalize_AppendText(buffer, options[index].textId, nullptr);
    } else if (token == kTitleHelpToken) {
        const TITLESCREEN_OPTION& option = options[TitleClampIndex(TitleSigned4(listState))];
        if (option.helpText) option.helpText(buffer);
    }
}

int TITLESCREEN_MENU::HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& first, const KZUIVALUE&,
                                      KZUIELEMENT*) {
    switch (event.GetStringCrc()) {
        case TITLESCREEN_EVENT_FRAME:
            if (Startup_IsFinished()) ++updateCount;
            return 1;
        case 0x226b3044u:
        case 0xa6f0491fu:
        case 0xbd32eaf7u:
        case 0xed3bb590u:
        case 0xf007c9a8u: return 1;
        case TITLESCREEN_EVENT_SHOWN: TitleScreenShown(); return 1;
        case TITLESCREEN_EVENT_HIGHLIGHT:
            listState = (listState & ~0xfu) | static_cast<uint32_t>(TitleClampIndex(first.GetInt()));
            return 1;
        case TITLESCREEN_EVENT_CHOOSE: TitleScreen_Press(0, first.GetInt()); return 1;
        case TITLESCREEN_EVENT_CHOOSE_ALTERNATE: TitleScreen_Press(1, first.GetInt()); return 1;
        case TITLESCREEN_EVENT_ACTIVATED: TitleScreen_Activate(); return 1;
        case 0xcd0b678bu: return 1;
        default: return 0;
    }
}

TITLESCREEN_MENU* TitleScreen_Get() { return &g_title; }

void TitleScreen_BuildOptions() {
    g_title.optionCount = 0;
    const bool online = UserProfile_GetPrimaryIndex() >= 0 && UserAccount_GetState() == 2 && KZUsers_IsUserActive();
    g_title.listState = (g_title.listState & ~kTitleListOnlineBit) | (online ? kTitleListOnlineBit : 0);
    if (online) {
        for (const TITLESCREEN_OPTION* option : {&kTitlePlay, &kTitleCareer, &kTitleFranchise, &kTitleLeague,
                                                 &kTitleMenuA, &kTitleMenuB})
            TitleAdd(*option);
        if (GameModeSaveMgr_HasSlotOfKind(2)) TitleAdd(kTitleCareerOffline);
        return;
    }
    for (const TITLESCREEN_OPTION* option :
         {&kTitleOfflinePlay, &kTitleCareerOffline, &kTitleFranchise, &kTitleLeague, &kTitleMenuB})
        TitleAdd(*option);
}

void TitleScreen_Press(int32_t press_kind, int32_t index) {
    const uint32_t clamped = static_cast<uint32_t>(TitleClampIndex(index));
    g_title.pressState = (g_title.pressState & ~0x3fu) | clamped | (static_cast<uint32_t>(press_kind & 3) << kTitlePressKindShift);
    Menu_QueueDeferredCall(Menu_GetInterface(), Startup_IsFinished() ? TitleRunPress : TitleReturnToStartup, 0,
                           kTitleSource, __LINE__);
}

void TitleScreen_Activate() {
    GameModeSaveMgr_SetMode(0);
    TitleScreen_BuildOptions();
    g_title.pressState &= ~0xfu;
    KZUI_Get()->PostEventSimple(kTitleActivatedEvent);
    g_title.updateCount = 0;
    if (!Startup_IsFinished()) {
        g_title.pressState = (g_title.pressState & ~0x30u) | kTitlePressTurnedBackBit;
        Menu_QueueDeferredCall(Menu_GetInterface(), TitleReturnToStartup, 0, kTitleSource, __LINE__);
        return;
    }
    if (KZUsers_IsUserActive()) {
        GameDataStore_SaveAndWait(0);
        GameDataStore_SaveAndWait(1);
    }
    if (KZUsers_IsUserActive() && !g_title.loginNoticeShown && !(g_title.listState & kTitleListOnlineBit) &&
        UserAccount_GetState() != 2)
        OnlineStatusNotice_Show(KZStringCrcConst("TitleScreen"), 0x4f1066fbu, 20.0f);
    g_title.loginNoticeShown = true;
}
