#include "common/menus/menuaudio.h"

#include "common/audio/audiosounds.h"
#include "common/kzui/kzui.h"
#include "common/kzui/kzuivalue.h"
#include "common/main/loadingthread.h"
#include "common/main/main_frame.h"
#include "common/menus/menustack.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/thread/kzasyncthread.h"
#include "kzlibrary/thread/kzthread.h"

namespace {

int32_t g_menu_audio_enabled = 1;
string_crc g_menu_audio_last = 0;

constexpr string_crc kMenuStandardSounds[MENU_STANDARD_SOUNDS] = {
    0xcb9f3ed4u,  // move
    0x140165d2u,  // step forward
    0x8d0324f9u,  // step back
    0x6573d2d1u,  // refusal
    0xedf6663fu,  // boundary
    0x8b973acau,  // reveal
    0xbac173fcu,  // back out of a nested level
    0xedf6663fu,  // boundary
    0xedf6663fu,  // boundary
    0x6573d2d1u,  // refusal
};

constexpr uint32_t kMenuEntryFlagSilent = 0x4;

class MENUAUDIO_GAMEEVENTHANDLER final : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("MENUAUDIO_GAMEEVENTHANDLER", KZUIGAMEEVENTHANDLER)
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& argument, const KZUIVALUE&, KZUIELEMENT*) override {
        if (event.GetStringCrc() != KZStringCrcConst("PlayMenuAudio")) return 0;
        PlayMenuAudio(argument.GetStringCrc());
        return 1;
    }
};


// Runs once on the worker: the thread starts above normal and does its
// work below normal.
class MENUASYNCTHREAD_ADJUSTPARAMETERSREQUEST final : public KZASYNCTHREAD_REQUEST {
    KZ_CLASS("MENUASYNCTHREAD_ADJUSTPARAMETERSREQUEST", KZASYNCTHREAD_REQUEST)
    void Execute() override { KZThread_SetCurrentPriority(-1); }
};

int32_t g_menu_async_starts = 0;

KZSTATICCONTEXT& MenuNavIconContext() {
    static KZSTATICCONTEXT context;
    return context;
}
KZSTATICCONTEXT& MenuNavQuickNavContext() {
    static KZSTATICCONTEXT context;
    return context;
}
string_crc g_menu_quick_nav_icon = 0;

}  // namespace

void MenuAudio_SetEnabled(int32_t enabled) { g_menu_audio_enabled = enabled; }
int32_t MenuAudio_IsEnabled() { return g_menu_audio_enabled; }

void PlayMenuAudio(string_crc sound) {
    if (!g_menu_audio_enabled) return;
    const AUDIO_SOUND_DESCRIPTION* description = Audio_FindSound(sound);
    if (!description) return;
    Audio_PlaySound(description, nullptr, nullptr, 1.0f, nullptr, 0);
    g_menu_audio_last = sound;
}

string_crc Menu_GetStandardSound(uint32_t index) { return index < MENU_STANDARD_SOUNDS ? kMenuStandardSounds[index] : 0; }

void Menu_PlaySound(uint32_t index) {
    if (index < MENU_STANDARD_SOUNDS) PlayMenuAudio(kMenuStandardSounds[index]);
}

void MenuAudio_EventSound(int32_t event) {
    if (event != 39 || !g_menu_audio_enabled) return;
    MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    const MENUKIT_ENTRY_STATE* state = stack ? stack->GetEntryState(0) : nullptr;
    if (!stack || (state && (state->flags & kMenuEntryFlagSilent))) return;
    PlayMenuAudio(MENU_EVENT_39_SOUND);
}

KZUIGAMEEVENTHANDLER* MenuAudio_GetEventHandler() {
    // Made after the UI, so it leaves the UI's list before the UI goes.
    KZUI_Get();
    static MENUAUDIO_GAMEEVENTHANDLER handler;
    return &handler;
}

void MenuAudio_RegisterEventHandler() {
    KZUIGAMEEVENTHANDLER* handler = MenuAudio_GetEventHandler();
    if (handler->forward != handler) return;  // already in the list
    KZUI_Get()->AddGameEventHandler(handler);
}

string_crc Menu_GetLastMenuAudio() { return g_menu_audio_last; }
void Menu_ResetMenuAudio() { g_menu_audio_last = 0; }

KZASYNCTHREAD* Menu_GetAsyncThread() {
    // Built on first use: building the thread starts it.
    static KZASYNCTHREAD thread("MenuAsyncThread", 1, 128 * 1024, 2);
    static MENUASYNCTHREAD_ADJUSTPARAMETERSREQUEST parameters;
    if (!thread.started) thread.Start("MenuAsyncThread", 1, 128 * 1024, 2);
    if (g_menu_async_starts == 0 && thread.started) {
        thread.QueueRequest(&parameters, 0, KZASYNCTHREAD::QUEUE_LOW);
        ++g_menu_async_starts;
    }
    return &thread;
}

int32_t Menu_GetAsyncThreadStartCount() { return g_menu_async_starts; }

int32_t MenuNav_LoadIconPackage() {
    LOADING_THREAD* loader = LoadingThread_Get();
    return loader ? loader->LoadContext(&MenuNavIconContext(), 0x758ff59fu, "iconnav.iff", nullptr, nullptr, nullptr, nullptr)
                  : 0;
}

int32_t MenuNav_LoadQuickNavPackage() {
    g_menu_quick_nav_icon = 0;
    LOADING_THREAD* loader = LoadingThread_Get();
    return loader ? loader->LoadContext(&MenuNavQuickNavContext(), 0xc18a05c4u, "quicknav.iff", nullptr, nullptr, nullptr,
                                        nullptr)
                  : 0;
}

string_crc MenuNav_GetQuickNavIcon() { return g_menu_quick_nav_icon; }
void MenuNav_SetQuickNavIcon(string_crc icon) { g_menu_quick_nav_icon = icon; }
