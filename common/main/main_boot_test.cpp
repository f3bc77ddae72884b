#include "common/main/main_boot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/audio/audio.h"
#include "common/conversation/screenfade.h"
#include "common/datastore/gamedatastore.h"
#include "common/frontend/frontendstart.h"
#include "common/frontendscreens/menublur.h"
#include "common/gamedataheap/gamedataheap.h"
#include "common/input/pcinputdevices.h"
#include "common/director/director.h"
#include "common/input/controllermanager.h"
#include "common/kzui/kzangelscriptresourcehandler.h"
#include "common/kzui/kzscripthost.h"
#include "common/kzui/kzui.h"
#include "common/main/main_bootscreens.h"
#include "common/main/loadingthread.h"
#include "common/main/main_frame.h"
#include "common/main/main_steps_testing.h"
#include "common/module/standin.h"
#include "common/loadsavebug/loadsavebug.h"
#include "common/savesystem/savemanager.h"
#include "common/settings/settingsref.h"
#include "qbl/character/charactercache.h"
#include "kzlibrary/system/kzrandom.h"
#include "common/main/main_lighting.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "common/media/kztimer.h"
#include "common/media/mediaresourcehandlers.h"
#include "common/menus/layoutresource.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menustack.h"
#include "common/online/online.h"
#include "common/presentation/presentation.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/fxtweakables.h"
#include "kzlibrary/file/kzcdnstreamfiledevice.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/graphics/kzscreenhooks.h"
#include "kzlibrary/input/kzcontroller.h"
#include "kzlibrary/text/kzglyphsets.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/kzonline/kzonline_heap.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/scene/kzdisplayevent.h"
#include "kzlibrary/system/kzframepacing.h"

namespace {
std::vector<int32_t> g_load_steps;
double g_load_mark = 0.0;
KZRANDOM g_random_before;

// Rows for the steps that call a stand-in: the stand-in's call is their effect.
#define LOAD_STANDIN_ROW(step, name) \
    {step, "calls the stand-in " name, [] { g_load_mark = double(StandIn_GetCallCount(name)); }, \
     [] { return double(StandIn_GetCallCount(name)) > g_load_mark; }}

// What each step of the global load leaves behind (dirtied before it runs).
const MAIN_STEP_ROW kGlobalLoadRows[] = {
    {1, "initialises the game data store", nullptr, [] { return GameDataStore_Get()->IsInitialized(); }},
    {2, "starts the boot screen sequence", [] { Main_GetBootState().bootScreenState = 0; },
     [] { return Main_GetBootState().bootScreenState != 0; }},
    {5, "starts the online module", [] { Online_Reset(); }, [] { return Online_IsStarted(); }},
    {6, "registers the string resource handler", [] { StringResource_GetHandler()->Unlink(); },
     [] { return KZResource_GetGlobal()->Find(STRING_RESOURCE_TYPE) == StringResource_GetHandler(); }},
    {7, "registers the script package handler", [] { KZAngelScript_GetResourceHandler()->Unlink(); },
     [] { return KZResource_GetGlobal()->Find(KZANGELSCRIPT_RESOURCE_TYPE) == KZAngelScript_GetResourceHandler(); }},
    {7, "registers the menu layout handlers", [] { LayoutResource_GetHandler(0)->Unlink(); },
     [] { return KZResource_GetGlobal()->Find(LAYOUT_RESOURCE_TYPE) == LayoutResource_GetHandler(0); }},
    {8, "resets the present intervals", [] { Main_RequestPresentInterval(3, 4, 1); },
     [] { return Main_GetPresentInterval() == 1 && !Main_AnyRequesterFollowsStep(); }},
    {9, "seeds the engine's generator", [] { g_random_before = *KZRandom_GetGlobal(); },
     [] { return std::memcmp(&g_random_before, KZRandom_GetGlobal(), sizeof g_random_before) != 0; }},
    {11, "starts the audio engine", [] { AUDIO::Reset(); }, [] { return AUDIO::IsInitialised(); }},
    {12, "starts the script host on its heap", nullptr, [] { return ScriptHost_GetHeap() == Main_GetScriptHeap(); }},
    {13, "asks for the three global packages",
     [] {},
     [] { return Main_GetGlobalPackageContext(0) && Main_GetGlobalPackageContext(2) && !Main_GetGlobalPackageContext(3); }},
    {14, "asks for the three boot resource packages", nullptr, [] { return Main_GetGlobalPackageContext(5) != nullptr; }},
    {15, "waits for the packages", nullptr, [] { return Main_GetGlobalPackageResult(5) != -1; }},
    {16, "starts the load/save indicator", [] { LoadSaveBug_Reset(); }, [] { return LoadSaveBug_IsActive(); }},
    {17, "starts the PC input devices", [] { PCInputDevices_Get(0)->buttons = 0x10; },
     [] { return PCInputDevices_Get(0)->buttons == 0u; }},
    {17, "initialises the global game data heap over the global and online heaps with the cache allocator",
     [] {
         while (DataHeap_GetGame()->IsInitialized()) DataHeap_GetGame()->Shutdown();
     },
     [] {
         DATAHEAP* heap = DataHeap_GetGame();
         return heap->IsInitialized() && heap->first_size == 106954752 &&
                heap->embedded_heaps[0].fallback_heap == KZHeap_GetGlobalHeap() &&
                static_cast<KZHEAP*>(heap->sub_heaps[1].heap)->fallback_heap == Online_GetHeap() &&
                heap->GetAllocator() &&
                heap->GetAllocator()->heaps[0] == &heap->embedded_heaps[0];
     }},
    {18, "resets both timer queues",
     [] {
         KZTimer_Add(KZTIMER_QUEUE_REALTIME, 5.0f, [](void*) {}, nullptr);
         KZTimer_Add(KZTIMER_QUEUE_REALTIME + 1, 5.0f, [](void*) {}, nullptr);
     },
     [] {
         for (int32_t queue = 0; queue < KZTIMER_QUEUE_COUNT; ++queue)
             if (KZTimer_GetPendingCount(queue) != 0 || KZTimer_GetQueue(queue)->first != -1) return false;
         return true;
     }},
    {19, "activates the controller manager's request block", nullptr,
     [] { return ControllerManager_GetRequestBlock()->active == 1; }},
    {21, "binds the default user profiles", [] { g_load_mark = double(StandIn_GetCallCount("UserProfile_BindDefaults")); },
     [] { return double(StandIn_GetCallCount("UserProfile_BindDefaults")) > g_load_mark; }},
    {22, "clears the controller profiles", [] { ControllerProfiles_Get()->count = 3; },
     [] { return ControllerProfiles_Get()->count == 0; }},
    {23, "creates the active main menu stack", [] { Main_SetMainMenuStack(nullptr, -1); },
     [] { return Main_GetMainMenuStack() && Main_GetMainMenuStack()->active == 1; }},
    LOAD_STANDIN_ROW(26, "ContentDevice_Mount"),
    {26, "registers the streamed-file device", [] { CdnStream_GetDevice()->Unlink(); },
     [] { return KZFile_Get()->FindDevice(0xB0D6D463u) == CdnStream_GetDevice(); }},
    {27, "loads the roster package through the data store", [] { GameDataStore_Get()->Reset(); },
     [] { return GameDataStore_Get()->GetRosterError() != GAMEDATASTORE_ROSTER_NOT_LOADED; }},
    {29, "empties the save slots and the save queue",
     [] {
         SaveSlots_Set(3, 1, 2, u"Mode.RFG", u"Mode", 0);
         SaveSlots_Enqueue(3);
     },
     [] { return !SaveSlots_IsFilled(3) && SaveSlots_GetQueuedCount() == 0; }},
    {30, "allocates the settings stash for the sliders", nullptr,
     [] { return Settings_GetStashSize() == 2 * 100 + SETTINGS_STASH_EXTRA_BYTES; }},
    LOAD_STANDIN_ROW(31, "FrontEnd_QueuePackages"),
    {31, "builds the game-mode data heap", nullptr,
     [] { return DataHeap_GetPregameEnvironment()->IsInitialized(); }},
    {32, "runs the first lockstep input step", [] { Main_SetFramePacingMode(MAIN_PACING_CATCHING_UP); },
     [] { return Main_GetFramePacingMode() == MAIN_PACING_NORMAL; }},
    {34, "resets the menu blur", [] { *MenuBlur_Get() = {0.75f, 1.0f, 4.0f, 1}; },
     [] { return MenuBlur_Get()->level == 0.0f && MenuBlur_Get()->drawnThisFrame == 0; }},
};
MAIN_STEP_CHECKER g_load_checker;
std::vector<std::string> g_hook_calls;
void SortNames() { g_hook_calls.push_back("sort@" + std::to_string(g_load_steps.back())); }
void ResetMode() { g_hook_calls.push_back("reset@" + std::to_string(g_load_steps.back())); }
void ClearSeeds() { g_hook_calls.push_back("seeds@" + std::to_string(g_load_steps.back())); }
uint64_t SliderBytes() { return 100; }
void NeverReleased(void*) { ADD_FAILURE() << "a release left from before the start ran"; }
}  // namespace

TEST(MainBoot, TheDisplayRecordFlagsDisplaysWiderThanFourToThreeAsWideScreen) {
    KZSCREEN_SETTINGS& settings = KZScreen_GetDisplay()->settings;
    const KZSCREEN_SETTINGS saved = settings;
    struct CASE {
        uint32_t width, height;
        int wide;
        int32_t read_width, read_height;
    } cases[] = {{1280, 720, 1, 1280, 720}, {1024, 768, 0, 1024, 768}, {720, 1280, 0, 720, 1280},
                 {1920, 1080, 1, 1920, 1080}, {0, 0, 1, 1280, 720}};
    for (const CASE& c : cases) {
        settings.width = c.width;
        settings.height = c.height;
        int wide = -1;
        int32_t width = 0, height = 0;
        ASSERT_TRUE(Main_ReadDisplayInfo(&wide, &width, &height));
        EXPECT_EQ(wide, c.wide) << c.width << "x" << c.height;
        EXPECT_EQ(width, c.read_width);
        EXPECT_EQ(height, c.read_height);
    }
    settings = saved;
}

// The global load runs once per process: one test walks it and checks what it leaves.
TEST(MainBoot, GlobalLoadRunsItsThirtyFourStepsInOrderAndLeavesTheBootFacts) {
    static const MAIN_GAME_HOOKS hooks = {nullptr, nullptr, SortNames, ResetMode, ClearSeeds, SliderBytes,
                                          nullptr, nullptr, nullptr, nullptr, nullptr};
    // What the init list and the boot's first step do in the program.
    LoadingThread_Get()->Init();
    Display_SetInfoSource(Main_ReadDisplayInfo);
    Main_SetGameHooks(&hooks);
    // A user is already known: the load does not wait at step 4.
    Main_GetBootState().startFlag = 1;
    g_load_checker.Begin(kGlobalLoadRows);
    Main_SetGlobalLoadObserver([](int32_t step) {
        g_load_steps.push_back(step);
        g_load_checker.Observe(step);
    });
    Main_RequestPresentInterval(3, 4, 1);  // left over from before: the load resets it
    // More leftovers the load must clear: a blur, a queued release, a profile, a stuck device.
    *MenuBlur_Get() = {0.75f, 1.0f, 4.0f, 1};
    int queued = 0;
    FrontEnd_DeferRelease(NeverReleased, &queued);
    ControllerProfiles_Get()->count = 3;
    PCInputDevices_Get(0)->buttons = 0x10;
    Main_GlobalLoad();
    g_load_checker.Finish();
    Main_SetGlobalLoadObserver(nullptr);
    Main_SetGameHooks(nullptr);
    EXPECT_TRUE(g_load_checker.failed.empty()) << ::testing::PrintToString(g_load_checker.failed);

    ASSERT_EQ(g_load_steps.size(), 34u);
    for (int32_t i = 0; i < 34; ++i) EXPECT_EQ(g_load_steps[i], i + 1);
    EXPECT_EQ(g_hook_calls, (std::vector<std::string>{"sort@3", "reset@28", "seeds@29"}));

    // Main menu stack "Main", active.
    MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->name_hash, 0x1F1A625Au);
    EXPECT_EQ(stack->name_hash, KZStringCrcConst("Main"));
    EXPECT_EQ(stack->active, 1);

    // Both timer queues reset.
    for (int32_t queue = 0; queue < KZTIMER_QUEUE_COUNT; ++queue) {
        const KZTIMER_QUEUE* q = KZTimer_GetQueue(queue);
        EXPECT_EQ(q->take, 0);
        EXPECT_EQ(q->give_back, 0);
        for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(q->free_ring[i], i);
        EXPECT_EQ(q->first, -1);
    }

    // The UI, spreadsheet and script heaps with their names and sizes.
    struct HEAP_CASE {
        KZHEAPINTERFACE* heap;
        const char16_t* name;
        uint64_t bytes;
    } heaps[] = {{Main_GetUIHeap(), u"Main_InitKZUI", 0x300000},
                 {Main_GetSpreadsheetHeap(), u"Main_InitKZUI", 0x4000},
                 {Main_GetScriptHeap(), u"Main_InitAngelScript", 0x2800000}};
    for (const HEAP_CASE& h : heaps) {
        ASSERT_NE(h.heap, nullptr);
        EXPECT_EQ(std::u16string(h.heap->name), std::u16string(h.name));
        EXPECT_GE(h.heap->GetTotalBytes(), h.bytes - 256);
        EXPECT_LE(h.heap->GetTotalBytes(), h.bytes);
    }
    // The UI start added the menu sounds' game-event handler.
    EXPECT_NE(MenuAudio_GetEventHandler()->forward, MenuAudio_GetEventHandler());
    EXPECT_EQ(ScriptHost_GetHeap(), Main_GetScriptHeap());
    EXPECT_NE(ScriptHost_GetEngine(), nullptr);

    // The UI: its heap, capacities and the canvas of the default 1280 x 720 display.
    const KZUI_SYSTEM* ui = KZUI_GetSystem();
    EXPECT_EQ(ui->heap, Main_GetUIHeap());
    EXPECT_EQ(ui->item_capacity, 131072);
    EXPECT_EQ(ui->value_capacity, 131072);
    EXPECT_EQ(KZUI_GetAllocationHeap(), KZHeap_GetGlobalHeap());  // passing allocations on the global heap
    EXPECT_EQ(ui->canvas_width, 1280);
    EXPECT_EQ(ui->canvas_height, 720);

    // The present-interval record: all intervals 1, no fixed step, no stall, step length 0.
    EXPECT_EQ(Main_GetPresentInterval(), 1);
    EXPECT_FALSE(Main_AnyRequesterFollowsStep());
    EXPECT_FALSE(Main_IsFixedStep());
    EXPECT_EQ(Main_GetFramePacingMode(), MAIN_PACING_NORMAL);

    // The global packages were asked for; without files each load reported a failure.
    const char* files[] = {"global.iff",   "menudata.iff",           "MenuKitGlobal.iff", "qbl_animations.iff",
                           "playdata.iff", "videotutorialstext.iff", "motion.iff"};
    for (int32_t i = 0; i < MAIN_GLOBAL_PACKAGE_COUNT; ++i) {
        EXPECT_STREQ(Main_GetGlobalPackageName(i), files[i]);
        EXPECT_NE(Main_GetGlobalPackageContext(i), nullptr);
        EXPECT_NE(Main_GetGlobalPackageResult(i), -1) << files[i];  // the completion arrived
        EXPECT_NE(Main_GetGlobalPackageResult(i), 0) << files[i];   // and told the failure
    }

    // The services the load starts: the roster load without a roster file
    // failed cleanly, the script packages have their handler.
    EXPECT_TRUE(GameDataStore_Get()->IsInitialized());
    EXPECT_EQ(GameDataStore_Get()->GetRosterState(), GAMEDATASTORE::ROSTER_NONE);
    EXPECT_NE(GameDataStore_Get()->GetRosterLoadResult(), 0);
    EXPECT_FALSE(Roster_IsReady());
    EXPECT_EQ(ControllerManager_GetRequestBlock()->active, 1);
    EXPECT_TRUE(Online_IsStarted());
    EXPECT_TRUE(Director_IsStarted());
    EXPECT_TRUE(Presentation_IsDataStarted());
    EXPECT_EQ(KZResource_GetGlobal()->Find(KZANGELSCRIPT_RESOURCE_TYPE), KZAngelScript_GetResourceHandler());

    // The glyph tables and the effect tweakables' handler are in place.
    EXPECT_TRUE(GameText_AreGlyphTablesLoaded());
    EXPECT_EQ(KZResource_GetGlobal()->Find(FXTWEAKABLES_TYPE), FxTweakables_GetHandler());
    EXPECT_EQ(KZResource_GetGlobal()->Find(STRING_RESOURCE_TYPE), StringResource_GetHandler());
    EXPECT_EQ(KZResource_GetGlobal()->Find(MOVIE_RESOURCE_TYPE), Movie_GetResourceHandler());
    // The screen's critical work runs inside the data store's lock.
    const int32_t depth = GameDataStore_Get()->GetLockDepth();
    KZScreen_EnterCriticalWork();
    EXPECT_EQ(GameDataStore_Get()->GetLockDepth(), depth + 1);
    KZScreen_LeaveCriticalWork();
    EXPECT_EQ(GameDataStore_Get()->GetLockDepth(), depth);
    // Input devices started, the fade record exists, the front end started empty.
    EXPECT_EQ(PCInputDevices_Get(0)->buttons, 0u);
    EXPECT_EQ(PCInputDevices_Get(0)->repeatDelay, 0.25f);
    EXPECT_EQ(ControllerProfiles_Get()->count, 0);
    EXPECT_NE(ScreenFade_Get(), nullptr);
    const int32_t heard = ControllerManager_GetPendingControllerEvents();
    KZController_NotifyListeners(KZCONTROLLER_EVENT_ATTACHED, 0);
    EXPECT_EQ(ControllerManager_GetPendingControllerEvents(), heard + 1);
    EXPECT_EQ(FrontEnd_GetDeferredReleaseCount(), 0);
    FrontEnd_RunDeferredReleases();
    // No manifest without a sync service; the current device is remembered.
    EXPECT_EQ(Main_GetManifest(), nullptr);
    KZFILEDEVICE* current = KZFile_Get()->GetCurrentDevice();
    EXPECT_EQ(Main_GetManifestDeviceNameHash(), current ? current->GetNameHash() : 0u);
    // "CDNSTREAM:" is registered once; the game data heap stays up.
    int cdn_devices = 0;
    for (KZFILEDEVICE* device = KZFile_Get()->device_ring.next_device; device != &KZFile_Get()->device_ring;
         device = device->next_device)
        cdn_devices += device->GetNameHash() == KZStringCrcConst("CDNSTREAM:");
    EXPECT_EQ(cdn_devices, 1);
    EXPECT_EQ(KZStringCrcConst("CDNSTREAM:"), 0xB0D6D463u);
    EXPECT_TRUE(DataHeap_GetGame()->IsInitialized());
    // The blur was reset last.
    EXPECT_EQ(MenuBlur_Get()->level, 0.0f);
    EXPECT_EQ(MenuBlur_Get()->drawnThisFrame, 0);

    // A display event with a non-zero flag leaves the canvas alone.
    KZDisplayEvent_Send(1);  // a non-zero flag is ignored
    EXPECT_EQ(KZUI_GetSystem()->canvas_width, 1280);

    // A second global load does nothing.
    g_load_steps.clear();
    Main_GlobalLoad();
    EXPECT_TRUE(g_load_steps.empty());

    // The GUI handler is the front end's; other tests register it themselves.
    KZDisplayEvent_Unregister(Main_GetGUIEventHandler());
    // Later cases read their loads when they pump.
    LoadingThread_Get()->Stop();
}

TEST(MainBoot, AMountedManifestDeviceBecomesTheCurrentDevice) {
    KZFILE* files = KZFile_Get();
    KZFILEDEVICE* previous = files->GetCurrentDevice();
    EXPECT_FALSE(Main_AdoptManifestDevice(nullptr));
    EXPECT_EQ(files->GetCurrentDevice(), previous);

    kzfile_testing::LOGGING_DEVICE device("MANIFEST:");
    ASSERT_TRUE(Main_AdoptManifestDevice(&device));
    EXPECT_TRUE(files->IsDeviceRegistered(KZStringCrcConst("MANIFEST:")));
    EXPECT_EQ(files->GetCurrentDevice(), &device);

    KZRESULT result;
    files->UnregisterDevice(&result, KZStringCrcConst("MANIFEST:"));
    files->current_device = previous;
}
