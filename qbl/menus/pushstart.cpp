#include "qbl/menus/pushstart.h"

#include "common/kzui/kzui.h"
#include "common/menus/layoutmenu.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menustack.h"
#include "kzlibrary/kzonline/kzusers.h"
#include "kzlibrary/text/kzlocalize.h"
#include "qbl/menus/elementhandler.h"
#include "qbl/menus/menukitmenuhost.h"
#include "qbl/menus/startup.h"

namespace {

constexpr uint32_t kPushStartSource = KZStringCrcConst("pushstart");

int32_t g_pushstart_prompt_shown = 0;

// The prompt's texts carry no parameters of their own: every token that
// reaches this handler stays empty.
class PUSHSTART_TEXT_HANDLER final : public KZLOCALIZE_PARAMETER_HANDLER {
    KZ_CLASS("PUSHSTART_TEXT_HANDLER", KZLOCALIZE_PARAMETER_HANDLER)
    PUSHSTART_TEXT_HANDLER() : KZLOCALIZE_PARAMETER_HANDLER(KZStringCrcConst("PUSHSTART")) {}
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER*, const kzwchar** cursor) override {
        KZText_ReadTokenCrc(cursor);
    }
};
PUSHSTART_TEXT_HANDLER g_pushstart_text;

class PUSHSTART_HANDLER final : public ELEMENT_HANDLER {
    KZ_CLASS("PUSHSTART_HANDLER", ELEMENT_HANDLER)
    bool HandlesElement(string_crc name, string_crc) override { return name == PUSHSTART_PROMPT_LAYOUT; }
    void Init(KZUIELEMENT*) override {
        g_pushstart_text.Register();
        g_pushstart_prompt_shown = 1;
    }
    void Deinit(KZUIELEMENT*) override {
        g_pushstart_text.Unregister();
        g_pushstart_prompt_shown = 0;
    }
};
PUSHSTART_HANDLER g_pushstart_handler;

void PushStartGoHomeWhenSignedIn() {
    if (!KZUsers_IsUserActive()) return;
    Menu_QueueDeferredCall(Menu_GetInterface(), Startup_ContinueToHome, 0, kPushStartSource, __LINE__);
}

#define KZ_PUSHSTART_ACTION(NAME, FUNCTION) \
    const MENUKIT_MENU_ACTION NAME[] = {{2, reinterpret_cast<const void*>(&FUNCTION), nullptr}, {0, nullptr, nullptr}}
KZ_PUSHSTART_ACTION(kPushStartOnActivate, PushStart_OnActivate);
KZ_PUSHSTART_ACTION(kPushStartOnDeactivate, PushStart_OnDeactivate);
KZ_PUSHSTART_ACTION(kPushStartOnUpdate, PushStart_Update);
KZ_PUSHSTART_ACTION(kPushStartOnPress, PushStart_OnPress);
#undef KZ_PUSHSTART_ACTION

const MENUKIT_MENU_EVENT_ENTRY kPushStartEvents[] = {{MENU_EVENT_ACTIVATE, kPushStartOnActivate},
                                                      {MENU_EVENT_DEACTIVATE, kPushStartOnDeactivate},
                                                      {MENU_EVENT_UPDATE, kPushStartOnUpdate},
                                                      {11, kPushStartOnPress},
                                                      {12, kPushStartOnPress},
                                                      {0, nullptr}};

MENUKIT_MENU* PushStartBuildMenu() {
    static MENUKIT_MENU menu;
    Menu_InitMenu(&menu);
    menu.name = PUSHSTART_MENU_NAME;
    menu.event_table = kPushStartEvents;
    FrontEnd_RegisterCodeMenu(&menu);
    return &menu;
}

// Listed among the menus defined in code from the start.
MENUKIT_MENU* const g_pushstart_menu = PushStartBuildMenu();

}  // namespace

MENUKIT_MENU* PushStart_GetMenu() { return g_pushstart_menu; }
int32_t PushStart_IsPromptShown() { return g_pushstart_prompt_shown; }

void PushStart_OnActivate() {
    if (g_pushstart_prompt_shown) return;
    if (Menu_FindLayoutElement(PUSHSTART_PROMPT_LAYOUT)) Menu_PushBackground(Menu_GetInterface(), PUSHSTART_PROMPT_LAYOUT);
}

void PushStart_OnDeactivate() {
    if (g_pushstart_prompt_shown) Menu_PopBackground(Menu_GetInterface());
    g_pushstart_prompt_shown = 0;
}

void PushStart_Update() { PushStartGoHomeWhenSignedIn(); }
void PushStart_OnPress() { PushStartGoHomeWhenSignedIn(); }
