#include "qbl/menus/gamereload.h"

#include "common/kzui/kzui.h"
#include "common/main/datareload.h"
#include "common/menus/menukitmenu.h"
#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/text/kzlocalize.h"
#include "qbl/menus/elementhandler.h"
#include "qbl/menus/startup.h"
#include "qbl/menus/uiarena.h"

namespace {

constexpr uint32_t kGameReloadSource = KZStringCrcConst("gamereload");

KZUIELEMENT* g_gamereload_element = nullptr;

// Home goes through a fresh start-up; queued, because the menu stack must not
// change under the event that asked for it.
void GameReloadQueueContinueToHome() {
    Menu_QueueDeferredCall(Menu_GetInterface(), Startup_ContinueToHome, 0, kGameReloadSource, __LINE__);
}

class GAMERELOAD_GAMEEVENT_HANDLER final : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("GAMERELOAD_GAMEEVENT_HANDLER", KZUIGAMEEVENTHANDLER)
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE&, const KZUIVALUE&, KZUIELEMENT*) override {
        switch (event.GetStringCrc()) {
            case GAMERELOAD_EVENT_BEGIN:
                // Nothing to reload (no changed data): straight home.
                if (!Main_BeginDataReload()) GameReloadQueueContinueToHome();
                return 1;
            case GAMERELOAD_EVENT_WAIT:
                if (Main_IsDataReloadDone()) GameReloadQueueContinueToHome();
                return 1;
            case GAMERELOAD_EVENT_IDLE: return 1;
            case GAMERELOAD_EVENT_RELEASE_ARENA:
                UIArena_Hide();
                return 1;
            default: return 0;
        }
    }
};
GAMERELOAD_GAMEEVENT_HANDLER g_gamereload_events;

class GAMERELOAD_TEXT_HANDLER final : public KZLOCALIZE_PARAMETER_HANDLER {
    KZ_CLASS("GAMERELOAD_TEXT_HANDLER", KZLOCALIZE_PARAMETER_HANDLER)
    GAMERELOAD_TEXT_HANDLER() : KZLOCALIZE_PARAMETER_HANDLER(GAMERELOAD_TEXT_TOKEN) {}
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer, const kzwchar**) override {
        KZLocalize_AppendText(buffer, GAMERELOAD_TEXT_RELOADING, nullptr);
    }
};
GAMERELOAD_TEXT_HANDLER g_gamereload_text;

class GAMERELOAD_HANDLER final : public ELEMENT_HANDLER {
    KZ_CLASS("GAMERELOAD_HANDLER", ELEMENT_HANDLER)
    bool HandlesElement(string_crc name, string_crc) override { return name == GAMERELOAD_MENU_NAME; }
    void Init(KZUIELEMENT* element) override {
        KZUI_Get()->PrependGameEventHandler(&g_gamereload_events);
        g_gamereload_text.Register();
        g_gamereload_element = element;
    }
    void Deinit(KZUIELEMENT*) override {
        g_gamereload_text.Unregister();
        KZUI::RemoveHandler(&g_gamereload_events);
        g_gamereload_element = nullptr;
    }
};
GAMERELOAD_HANDLER g_gamereload_handler;

// --- the exit screen -----------------------------------------------------------------

class EXIT_GAMEEVENT_HANDLER final : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("EXIT_GAMEEVENT_HANDLER", KZUIGAMEEVENTHANDLER)
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& argument, const KZUIVALUE&, KZUIELEMENT*) override {
        if (event.GetStringCrc() != EXIT_GAME_EVENT) return 0;
        // The main loop sees the flag at the end of its pass and shuts the program down.
        std::atomic<int32_t>& quit = KZBoot_GetGlobalModuleData()->quit;
        if (argument.GetStringCrc() == KZStringCrcConst("UPDATE") && quit.load() == 0) quit.store(1);
        return 1;
    }
};
EXIT_GAMEEVENT_HANDLER g_exit_events;

class EXIT_HANDLER final : public ELEMENT_HANDLER {
    KZ_CLASS("EXIT_HANDLER", ELEMENT_HANDLER)
    bool HandlesElement(string_crc, string_crc alias) override { return alias == EXIT_MENU_NAME; }
    void Init(KZUIELEMENT*) override { KZUI_Get()->PrependGameEventHandler(&g_exit_events); }
    void Deinit(KZUIELEMENT*) override { KZUI::RemoveHandler(&g_exit_events); }
};
EXIT_HANDLER g_exit_handler;

}  // namespace

KZUIELEMENT* GameReload_GetElement() { return g_gamereload_element; }
