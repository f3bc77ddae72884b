#include "common/main/main_boot.h"

#include <cstring>

#include "common/audio/audio.h"
#include "common/conversation/screenfade.h"
#include "common/screen/screentransition.h"
#include "common/datastore/gamedatastore.h"
#include "common/director/director.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/input/controlbinding.h"
#include "common/menus/menuaudio.h"
#include "common/menus/uidbgame.h"
#include "common/menus/uidbglobal.h"
#include "common/online/contenthistory.h"
#include "common/input/controllermanager.h"
#include "common/kzui/kzangelscriptresourcehandler.h"
#include "common/kzui/kzscripthost.h"
#include "common/kzui/kzui.h"
#include "common/kzui/kzuielementresource.h"
#include "common/loadsavebug/loadsavebug.h"
#include "common/lockstep/lockstep.h"
#include "common/frontend/frontend.h"
#include "common/frontend/frontendstart.h"
#include "common/frontendscreens/menublur.h"
#include "common/gamedataheap/gamedataheap.h"
#include "common/input/pcinputdevices.h"
#include "common/main/language.h"
#include "common/main/loadingthread.h"
#include "common/main/main.h"
#include "common/main/main_bootscreens.h"
#include "common/main/main_frame.h"
#include "common/main/main_lighting.h"
#include "common/media/kztimer.h"
#include "common/media/mediaresourcehandlers.h"
#include "common/media/rawdataresourcehandler.h"
#include "common/menus/layoutresource.h"
#include "common/menus/menustack.h"
#include "common/online/chunkinfo.h"
#include "common/online/contentdevice.h"
#include "common/online/online.h"
#include "common/online/syncservice.h"
#include "common/presentation/presentation.h"
#include "common/savesystem/savesystem.h"
#include "common/settings/settingsref.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/kzonline/kzsecuritysession.h"
#include "kzlibrary/effect/fxtweakables.h"
#include "kzlibrary/file/kzcdnstreamfiledevice.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfiledevice.h"
#include "kzlibrary/graphics/kzdebugclient.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/graphics/kzscreenhooks.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/kzonline/kzonline_heap.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/scene/kzdisplayevent.h"
#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/system/kzframepacing.h"
#include "kzlibrary/report/kzreport.h"
#include "kzlibrary/system/kzrandom.h"
#include "kzlibrary/text/kzglyphsets.h"
#include "kzlibrary/thread/kzthread.h"
#include "kzlibrary/thread/kzticks.h"
#include "qbl/character/charactercache.h"
#include "qbl/menus/menukitmenuhost.h"
#include "qbl/menus/startup.h"

namespace {

constexpr uint64_t kSplashStackBytes = 0x11000;
constexpr uint64_t kManifestStackBytes = 0x10000;
constexpr uint64_t kStartFlagPollMicroseconds = 50000;
// The global game data heap takes its sizes from entry 1 of its table.
constexpr int32_t kGameDataHeapIndex = 1;
// A development build retries a failed roster load with the next manifest.
constexpr bool kDevelopmentRun = KZ_DEVELOPMENT_LINKS != 0;

const MAIN_GAME_HOOKS kNoHooks = {};
const MAIN_GAME_HOOKS* g_hooks = &kNoHooks;
MAIN_STEP_OBSERVER g_observer = nullptr;
bool g_global_load_done = false;

KZHEAP g_ui_heap;
KZHEAP g_spreadsheet_heap;
KZHEAP g_script_heap;
KZRANDOM g_game_random[2];

// The manifest the content of the current device follows (none without a
// ready sync service), with the device's name hash beside it.
const SYNCSERVICE_MANIFEST* g_manifest = nullptr;
string_crc g_manifest_device = 0;
// Joins the boot's manifest thread and answers the device it mounted (null
// when none); set by Main_Boot while its boot object lives.
KZFILEDEVICE* (*g_join_manifest_thread)() = nullptr;

struct GLOBAL_PACKAGE {
    const char* file;
    string_crc name;
    KZSTATICCONTEXT* context;
    int32_t result;
};
// The three global packages, then the boot resource packages.
GLOBAL_PACKAGE g_packages[MAIN_GLOBAL_PACKAGE_COUNT] = {
    {"global.iff", 0x18fd4c05u, nullptr, -1},         {"menudata.iff", 0xbe0ab8e7u, nullptr, -1},
    {"MenuKitGlobal.iff", 0xfcb4b32fu, nullptr, -1},  {"qbl_animations.iff", 0xd78faef8u, nullptr, -1},
    {"playdata.iff", 0x3eb91a56u, nullptr, -1},       {"videotutorialstext.iff", 0xaf74f3c9u, nullptr, -1},
    {"motion.iff", 0x9aee3d22u, nullptr, -1},
};

// The UI packages the build writes next to the game: the layout tool's
// element trees and the script compiler's modules. The UI finds layouts and
// modules only in contexts offered to it (Main_RegisterLayoutPackages).
GLOBAL_PACKAGE g_ui_packages[MAIN_UI_PACKAGE_COUNT] = {
    {"uitest.iff", KZStringCrcConst("UITEST"), nullptr, -1},
    {"angelscript_test.iff", KZStringCrcConst("ANGELSCRIPT_TEST"), nullptr, -1},
    {"frontendscreens.iff", KZStringCrcConst("FRONTENDSCREENS"), nullptr, -1},
    {"frontendscreens_scripts.iff", KZStringCrcConst("FRONTENDSCREENS_SCRIPTS"), nullptr, -1},
    {"frontend.iff", KZStringCrcConst("FRONTEND"), nullptr, -1},
};

void OnPackageLoaded(int32_t result, void* argument) { static_cast<GLOBAL_PACKAGE*>(argument)->result = result; }

void RequestPackage(GLOBAL_PACKAGE& package) {
    // Built once and kept for the process: the contexts belong to the global directory.
    if (!package.context) package.context = KZ_NEW(KZSTATICCONTEXT)();
    if (!package.context) return;
    package.result = -1;
    LoadingThread_Get()->LoadContext(package.context, package.name, package.file, nullptr, OnPackageLoaded, &package,
                                     nullptr);
}

void WaitForLoadingThread() { LoadingThread_Get()->WaitUntilDone(); }

bool StartNamedHeap(KZHEAP* heap, uint64_t bytes, const kzwchar* name) {
    void* memory = KZ_ALLOCATE_ALIGNED(bytes, 16);
    heap->ConstructNamed(0, nullptr, 0, name);
    return memory && heap->AddMemory(memory, bytes, KZ_FILE_HASH, __LINE__, 1);
}

// The narrow-display and wide-UI flags of the boot state from the display.
void UpdateDisplayFlags() {
    MAIN_BOOTSTATE& state = Main_GetBootState();
    state.wideUi = Display_IsWideLayout();
    state.narrowDisplay = Display_IsPortrait();
}

// ---------------------------------------------------------------------------
// The 34 steps of the global load, in the order of the table below. Services
// whose owners are not built yet answer through stand-ins
// (docs/stand-ins.md).

// The game language is chosen once: the system language when its pack is
// present, else "english".
void StepLanguageAndStore() {
    GameDataStore_Get()->PreInit();
    GameDataStore_Get()->Init();
    GameText_RegisterTableHandlers();
    Language_SelectFromSystem();
    GameText_InitGlyphTables();
    GameText_SetInputClassSource(ControllerManager_GetGlyphFamily);
}

void StepBootScreens() { Main_LoadBootScreens(); }

void StepSortNameLists() {
    if (g_hooks->sort_name_lists) g_hooks->sort_name_lists();
}

// A quit request (SIGTERM, a closed window) also ends the wait, so a run
// that nobody starts can still be ended; the first frame then sees the quit.
void StepWaitForStart() {
    const KZBOOT_GLOBAL_MODULE_DATA* module_data = KZBoot_GetGlobalModuleData();
    while (!Main_GetBootState().startFlag.load() && !module_data->quit.load())
        KZSystem_SleepMicroseconds(kStartFlagPollMicroseconds);
}

void StepEarlyModules() {
    Director_StartBackgroundTasks();
    UserProfile_InitTable();
    Online_RegisterFrameCallback();
    Online_InitModule();
    Director_RegisterHandlers();
}

// Of the module handlers, the string and movie handlers and the effect
// tweakables exist so far; the rest register here as their modules arrive.
void StepModuleHandlers() {
    MediaResourceHandlers_Register();
    FxTweakables_InitModule();
}

void StepResourceHandlers() { Main_RegisterResourceHandlers(); }

void StepPresentInterval() { Main_InitFramePacing(); }

void StepSeedGenerators() {
    const MAIN_OPTIONS* options = Main_GetOptions();
    // Each generator takes the tick count read just before it, unless the run asks for a fixed seed.
    auto seed = [options] { return options->has_seed ? options->seed : static_cast<uint32_t>(KZSystem_GetTicks()); };
    KZRandom_Seed(seed());
    KZRandom_Seed(&g_game_random[0], seed());
    KZRandom_Seed(&g_game_random[1], seed());
}

void StepDisplayEventHandler() { Main_RegisterDisplayEventHandler(); }

void StepAudioAndPresentation() {
    AUDIO::Init();
    Director_InitModule();
    Presentation_InitData();
}

void StepUserInterface() {
    Main_InitKZUI();
    Main_InitAngelScript();
}

void StepGlobalPackages() {
    for (int32_t i = 0; i < 3; ++i) RequestPackage(g_packages[i]);
    Main_RequestUIPackages();
}

void StepBootResources() { Main_RequestBootResources(); }

void StepWaitForPackages() {
    Director_Start();
    WaitForLoadingThread();
}

void StepModulesOnGlobalPackages() {
    Main_RegisterLayoutPackages();
    LoadSaveBug_InitModule();
    Settings_RestoreDefaults();
}

void StepInputAndHeaps() {
    ControllerManager_RegisterControllerListener();
    ControlBinding_RegisterListener();
    ControlBinding_ResetDefaults();
    PCInputDevices_Init();
    DataHeap_GetGame()->InitForHeap(KZHeap_GetGlobalHeap(), Online_GetHeap(), kGameDataHeapIndex,
                                    Character_GetJitCacheAllocator());
    KZUI_SetAllocationHeap(KZHeap_GetGlobalHeap());
    ScreenFade_Create();
    ScreenTransition_Init();
}

void StepTimerQueues() {
    for (int32_t queue = 0; queue < KZTIMER_QUEUE_COUNT; ++queue) KZTimer_ResetQueue(queue);
}

void StepSaveSystemAndLockstep() {
    SaveSystem_Init();
    Lockstep_InitModule();
    ControllerManager_ResetRequestBlock();
    ControllerManager_InitWatch();
    ContentHistory_Reset();
}

void StepEventHandlersAndLighting() {
    Main_InitGUIEvents();
    Main_InitUILighting();
    Main_PointLightingHookAtGlobalLighting();
}

void StepBindProfiles() { UserProfile_BindDefaults(); }

void StepFrontEndStart() {
    ControllerProfiles_Clear();
    FrontEnd_Start();
}

void StepMainMenuStack() {
    int32_t id = -1;
    MENUKIT_MENU_STACK* stack = Menu_CreateStack(MAIN_MENU_STACK_NAME, &id);
    if (stack) stack->active = 1;
    Main_SetMainMenuStack(stack, id);
}

void StepManifestDevice() {
    if (g_join_manifest_thread) Main_AdoptManifestDevice(g_join_manifest_thread());
}

void StepManifest() { Main_RefreshManifest(); }

void StepContentDevices() {
    ContentDevice_Mount();
    CdnStream_RegisterDevice();
    KZReport_InterceptAsserts();
}

// The store binds the package's roster; a missing or broken package is
// reported by name and the front end then runs without a roster.
void StepRoster() {
    GameDataStore_StartRosterPackageLoad(MAIN_ROSTER_PACKAGE, false);
    WaitForLoadingThread();
    while (Main_RetryRosterLoadWithNextManifest(GameDataStore_FinishRosterPackageLoad())) WaitForLoadingThread();
}

void StepResetGameMode() {
    if (g_hooks->reset_game_mode) g_hooks->reset_game_mode();
}

void StepResetRecords() {
    if (g_hooks->clear_playoff_seeds) g_hooks->clear_playoff_seeds();
    SaveSlots_Reset();
    SettingsReference_Create();
}

void StepSettingsBuffers() {
    Settings_AllocateBuffers(g_hooks->tune_data_packed_size ? g_hooks->tune_data_packed_size() : 0);
}

void StepFrontEndPackages() {
    WaitForLoadingThread();
    Main_QueueFrontEndPackages();
    WaitForLoadingThread();
    Main_StartModeDataHeap();
}

void StepFirstFrameTick() {
    Main_SetLastFrameTick(KZSystem_GetTicks());
    Main_UpdateLockstepInput(0.0f);
}

void StepRefreshReference() {
    if (SettingsReference_Exists()) SettingsReference_Refresh();
}

// The front end starts on the start-up screen, which runs its sequence to
// the home menu.
void StepResetBlurAndEnterFrontEnd() {
    MenuBlur_Reset();
    Startup_EnterFrontEnd();
}

using STEP = void (*)();
constexpr STEP kGlobalLoadSteps[MAIN_GLOBAL_LOAD_STEP_COUNT] = {
    StepLanguageAndStore,      StepBootScreens,           StepSortNameLists,
    StepWaitForStart,          StepEarlyModules,          StepModuleHandlers,
    StepResourceHandlers,      StepPresentInterval,       StepSeedGenerators,
    StepDisplayEventHandler,   StepAudioAndPresentation,  StepUserInterface,
    StepGlobalPackages,        StepBootResources,         StepWaitForPackages,
    StepModulesOnGlobalPackages, StepInputAndHeaps,       StepTimerQueues,
    StepSaveSystemAndLockstep, StepEventHandlersAndLighting, StepBindProfiles,
    StepFrontEndStart,         StepMainMenuStack,         StepManifestDevice,
    StepManifest,              StepContentDevices,        StepRoster,
    StepResetGameMode,         StepResetRecords,          StepSettingsBuffers,
    StepFrontEndPackages,      StepFirstFrameTick,        StepRefreshReference,
    StepResetBlurAndEnterFrontEnd,
};

}  // namespace

void Main_SetGameHooks(const MAIN_GAME_HOOKS* hooks) { g_hooks = hooks ? hooks : &kNoHooks; }
const MAIN_GAME_HOOKS* Main_GetGameHooks() { return g_hooks; }

void Main_SetGlobalLoadObserver(MAIN_STEP_OBSERVER observer) { g_observer = observer; }

void Main_GlobalLoad() {
    if (g_global_load_done) return;
    g_global_load_done = true;
    for (int32_t step = 0; step < MAIN_GLOBAL_LOAD_STEP_COUNT; ++step) {
        if (g_observer) g_observer(step + 1);
        kGlobalLoadSteps[step]();
    }
}

void Main_RequestBootResources() {
    for (int32_t i = 3; i < MAIN_GLOBAL_PACKAGE_COUNT; ++i) RequestPackage(g_packages[i]);
}

void Main_RequestUIPackages() {
    for (GLOBAL_PACKAGE& package : g_ui_packages) RequestPackage(package);
}

int32_t Main_RegisterLayoutPackages() {
    int32_t offered = 0;
    auto offer = [&offered](const GLOBAL_PACKAGE& package) {
        if (package.context && package.result == 0) {
            KZUI_AddLayoutContext(package.context);
            ++offered;
        }
    };
    // Menu layouts may sit in any global package as well as in the UI's own.
    for (const GLOBAL_PACKAGE& package : g_packages) offer(package);
    for (const GLOBAL_PACKAGE& package : g_ui_packages) offer(package);
    return offered;
}

void Main_ReleaseUIPackages() {
    for (GLOBAL_PACKAGE& package : g_ui_packages) {
        if (!package.context) continue;
        KZUI_RemoveLayoutContext(package.context);
        LoadingThread_Get()->UnloadContext(package.context, nullptr, nullptr);
        package.result = -1;
    }
}

void Main_RegisterResourceHandlers() {
    KZAngelScriptResourceHandler_Register();
    // Menu layouts from the packages, found by name when menus bind them.
    LayoutResource_RegisterHandlers();
    LayoutResource_InstallResolver();
    Main_RegisterGlobalLightingHandler();
    // A mode change must not overlap the data store's own critical work.
    KZScreen_SetCriticalSectionCallbacks(GameDataStore_EnterLock, GameDataStore_LeaveLock);
}

void Main_MountContentServices() {
    Main_MountSyncService();
    ChunkInfo_Read(CHUNKINFO_FILE);
}

// Without a ready sync service and content device there is no manifest to keep.
void Main_RefreshManifest() {
    KZFILEDEVICE* device = KZFile_Get()->GetCurrentDevice();
    g_manifest_device = device ? device->GetNameHash() : 0;
    g_manifest = SyncService_IsReady() && ContentDevice_IsReady() ? SyncService_GetManifest(g_manifest_device) : nullptr;
}

bool Main_RetryRosterLoadWithNextManifest(bool loaded) {
    if (loaded || !kDevelopmentRun || !g_manifest) return false;
    g_manifest = SyncService_NextManifest();
    if (!g_manifest) return false;
    return GameDataStore_StartRosterPackageLoad(MAIN_ROSTER_PACKAGE, false);
}

void Main_QueueFrontEndPackages() { FrontEnd_QueuePackages(g_hooks->game_mode_kind ? g_hooks->game_mode_kind() : 0); }

void Main_StartModeDataHeap() {
    DATAHEAP* heap = DataHeap_GetPregameEnvironment();
    while (heap->IsInitialized()) heap->Shutdown();
    heap->InitForHeap(KZHeap_GetGlobalHeap(), Online_GetHeap(), 0);
    FrontEnd_StartSecond();
}

bool Main_AdoptManifestDevice(KZFILEDEVICE* device) {
    if (!device) return false;
    KZFILE* files = KZFile_Get();
    KZRESULT result = KZRESULT_SUCCESS;
    if (*files->RegisterDevice(&result, device) != KZRESULT_SUCCESS) return false;
    return *files->SelectDevice(&result, device->GetNameHash()) == KZRESULT_SUCCESS;
}

const SYNCSERVICE_MANIFEST* Main_GetManifest() { return g_manifest; }
string_crc Main_GetManifestDeviceNameHash() { return g_manifest_device; }

bool Main_ReadDisplayInfo(int* wide_screen_flag, int32_t* width, int32_t* height) {
    const KZSCREEN_SETTINGS& settings = KZScreen_GetDisplay()->settings;
    *width = settings.width ? static_cast<int32_t>(settings.width) : 1280;
    *height = settings.height ? static_cast<int32_t>(settings.height) : 720;
    // A display is wide-screen when it is wider than 4:3.
    *wide_screen_flag = static_cast<int64_t>(*width) * 3 > static_cast<int64_t>(*height) * 4 ? 1 : 0;
    return true;
}

void Main_InitKZUI() {
    if (g_ui_heap.name == nullptr && !StartNamedHeap(&g_ui_heap, MAIN_UI_HEAP_BYTES, u"Main_InitKZUI")) return;
    UpdateDisplayFlags();
    const MAIN_BOOTSTATE& state = Main_GetBootState();
    int32_t canvas_width = 0, canvas_height = 0;
    KZUI_ComputeCanvas(state.wideUi != 0, state.narrowDisplay != 0, &canvas_width, &canvas_height);
    KZUI_Start(&g_ui_heap, canvas_width, canvas_height);
    MenuAudio_RegisterEventHandler();
    KZUI_SetCapacities(MAIN_UI_CAPACITY, MAIN_UI_CAPACITY);
    UIDB_InstallGlobal();
    MenuKitMenu_InitModule();
    UIDB_RegisterGameDatabases(UIDB_GetGlobal());
    if (g_spreadsheet_heap.name == nullptr)
        StartNamedHeap(&g_spreadsheet_heap, MAIN_SPREADSHEET_HEAP_BYTES, u"Main_InitKZUI");
}

void Main_InitAngelScript() {
    if (g_script_heap.name == nullptr &&
        !StartNamedHeap(&g_script_heap, MAIN_SCRIPT_HEAP_BYTES, u"Main_InitAngelScript"))
        return;
    ScriptHost_Start(&g_script_heap);
}

KZHEAPINTERFACE* Main_GetUIHeap() { return g_ui_heap.name ? &g_ui_heap : nullptr; }
KZHEAPINTERFACE* Main_GetSpreadsheetHeap() { return g_spreadsheet_heap.name ? &g_spreadsheet_heap : nullptr; }
KZHEAPINTERFACE* Main_GetScriptHeap() { return g_script_heap.name ? &g_script_heap : nullptr; }

KZSTATICCONTEXT* Main_GetGlobalPackageContext(int32_t index) {
    return index >= 0 && index < MAIN_GLOBAL_PACKAGE_COUNT ? g_packages[index].context : nullptr;
}
int32_t Main_GetGlobalPackageResult(int32_t index) {
    return index >= 0 && index < MAIN_GLOBAL_PACKAGE_COUNT ? g_packages[index].result : -1;
}
const char* Main_GetGlobalPackageName(int32_t index) {
    return index >= 0 && index < MAIN_GLOBAL_PACKAGE_COUNT ? g_packages[index].file : "";
}
KZSTATICCONTEXT* Main_GetUIPackageContext(int32_t index) {
    return index >= 0 && index < MAIN_UI_PACKAGE_COUNT ? g_ui_packages[index].context : nullptr;
}
int32_t Main_GetUIPackageResult(int32_t index) {
    return index >= 0 && index < MAIN_UI_PACKAGE_COUNT ? g_ui_packages[index].result : -1;
}
const char* Main_GetUIPackageName(int32_t index) {
    return index >= 0 && index < MAIN_UI_PACKAGE_COUNT ? g_ui_packages[index].file : "";
}
KZRANDOM* Main_GetGameRandom(int32_t index) { return index == 0 || index == 1 ? &g_game_random[index] : nullptr; }

// ---------------------------------------------------------------------------
// Main_Boot

namespace {

class MAIN_DISPLAYEVENTHANDLER final : public KZDISPLAYEVENTHANDLER {
    void HandleDisplayEvent(int32_t flag) override {
        if (flag != 0) return;
        UpdateDisplayFlags();
        Main_RebuildDefaultSceneView();
    }
};
MAIN_DISPLAYEVENTHANDLER g_display_event_handler;

// Recomputes the UI canvas after a display change.
class MENU_EVENTHANDLER final : public KZDISPLAYEVENTHANDLER {
    void HandleDisplayEvent(int32_t flag) override {
        if (flag != 0) return;
        const MAIN_BOOTSTATE& state = Main_GetBootState();
        int32_t width = 0, height = 0;
        KZUI_ComputeCanvas(state.wideUi != 0, state.narrowDisplay != 0, &width, &height);
        KZUI_SetCanvas(width, height);
    }
};
MENU_EVENTHANDLER g_menu_event_handler;

// The boot object: its context holds the splash package while the splash
// thread shows it.
class MAIN_BOOTHELPER final : public KZSTATICCONTEXT {
    KZ_CLASS("MAIN_BOOTHELPER", KZSTATICCONTEXT)

    class RENDER_THREAD final : public KZTHREAD {
        KZ_CLASS("MAIN_BOOTHELPER::RENDER_THREAD", KZTHREAD)
        ~RENDER_THREAD() override { Close(); }
        int Run(int32_t size, void* image) override {
            return Main_RunSplashThread(image, static_cast<std::size_t>(size));
        }
    };

    // Mounts a manifest file device in development runs; this program has
    // none, so the thread ends at once and the slot stays empty.
    class KZNFS_THREAD final : public KZTHREAD {
        KZ_CLASS("MAIN_BOOTHELPER::KZNFS_THREAD", KZTHREAD)
        ~KZNFS_THREAD() override { Close(); }
        int Run(int32_t, void*) override { return 0; }
    };

    explicit MAIN_BOOTHELPER(const char* splash_package) {
        kzwchar path[256] = {};
        for (size_t i = 0; splash_package[i] && i + 1 < 256; ++i) path[i] = static_cast<unsigned char>(splash_package[i]);
        const void* image = nullptr;
        uint64_t size = 0;
        if (KZResource_GetGlobal()->LoadIntoContext(this, KZStringCrcConst("BOOTUP_SPLASH"), path, 0, nullptr, nullptr,
                                                    nullptr, 0, 0, KZ_FILE_HASH, __LINE__))
            RawData_Find(this, 0, &image, &size);
        // The splash thread takes the size as its argument: a picture beyond 2 GiB is no splash.
        if (size > 0x7FFFFFFFu) image = nullptr, size = 0;
        const uint64_t mask = KZSystem_GetProcessAffinity();
        KZThread_Start(&render_thread, nullptr, static_cast<int32_t>(size), const_cast<void*>(image),
                       KZTHREAD_PRIORITY_ABOVE_NORMAL, kSplashStackBytes, mask, 0);
        KZThread_Start(&nfs_thread, nullptr, 0, &manifest_device, KZTHREAD_PRIORITY_BELOW_NORMAL, kManifestStackBytes,
                       mask, 0);
    }
    ~MAIN_BOOTHELPER() override {
        render_thread.Close();
        nfs_thread.Close();
    }

    void GlobalLoad() {
        g_self = this;
        g_join_manifest_thread = [] { return g_self->JoinManifestThread(); };
        Main_GlobalLoad();
        g_join_manifest_thread = nullptr;
        g_self = nullptr;
    }

    // Once: the global load joins it to take its device, the boot's end
    // joins whatever is left.
    KZFILEDEVICE* JoinManifestThread() {
        if (!manifest_joined) nfs_thread.Join(nullptr);
        manifest_joined = true;
        return static_cast<KZFILEDEVICE*>(manifest_device);
    }

    static inline MAIN_BOOTHELPER* g_self = nullptr;
    bool manifest_joined = false;

    RENDER_THREAD render_thread;
    KZNFS_THREAD nfs_thread;
    void* manifest_device = nullptr;
};

}  // namespace

void Main_RegisterDisplayEventHandler() {
    KZDisplayEvent_Register(&g_display_event_handler);
    KZDisplayEvent_Register(&g_menu_event_handler);
}

bool Main_MountSyncService() { return SyncService_Mount(KZHeap_GetGlobalHeap(), KZOnline_GetSecuritySession()); }

void Main_Boot(const char* splash_package) {
    Display_SetInfoSource(Main_ReadDisplayInfo);
    UpdateDisplayFlags();
    MAIN_BOOTSTATE& state = Main_GetBootState();
    Main_RebuildDefaultSceneView();
    RawData_RegisterHandler();
    {
        MAIN_BOOTHELPER boot(splash_package);
        // Nothing to mount on this platform: the service stays "not ready",
        // and the installed content has no chunk record.
        Main_MountContentServices();
        boot.GlobalLoad();
        state.stopFlag = 1;
        boot.Unload();
        boot.render_thread.Join(nullptr);
        boot.JoinManifestThread();
    }
    state.bootScreenState = 0;
    Main_UnloadBootScreens();
    LoadingAnimationManager_InitModule(1);
}
