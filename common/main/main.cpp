#include "common/main/main.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/datastore/gamedatastore.h"
#include "common/main/language.h"
#include "common/main/main_boot.h"
#include "common/main/main_crash.h"
#include "common/input/scriptedinput.h"
#include "common/main/main_frame.h"
#include "common/menus/menustack.h"
#include "common/main/main_singleinstance.h"
#include "common/main/main_updatefilethread.h"
#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/graphics/kzscreen.h"
#include "kzlibrary/graphics/kzscreenframe.h"
#include "kzlibrary/graphics/kzvideosettings.h"
#include "kzlibrary/input/kzcontroller.h"
#include "kzlibrary/jobgraph/kzjobgraph.h"
#include "kzlibrary/kzonline/kzlog.h"
#include "kzlibrary/kzonline/kzusers.h"
#include "kzlibrary/module/kzlibrary_module.h"
#include "kzlibrary/movie/kzmovie.h"
#include "kzlibrary/system/kzframepacing.h"
#include "kzlibrary/system/kzmain_services.h"
#include "kzlibrary/system/kzsystem.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/thread/kzasyncthread.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/thread/kzthread.h"
#include "platform/window/plat_window.h"
#include "qbl/game/gamerunner.h"
#include "qbl/game/gamerunner_boxscore.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/team.h"

namespace {

constexpr char kSplashPackage[] = "bootup_splashscreen.iff";
constexpr char kVideoSettingsPath[] = "GAME:%APPDATA%/Velmora/QBL ZJ15/VideoSettings.cfg";
constexpr uint64_t kDisplayListBytes = 0x680000;
constexpr uint64_t kJobStackBytes = 0x20000;
constexpr int32_t kMaximumJobThreads = 10;

MAIN_OPTIONS g_options;
bool g_initialised = false;
std::atomic<int32_t> g_exit_code{0};
std::atomic<int32_t>* g_quit_flag = nullptr;
int32_t g_loop_passes = 0;
// The job graph keeps the address of the descriptors until its workers start.
KZJOBGRAPH_THREAD_CONFIG g_job_configs[kMaximumJobThreads];

// Runs Main_Init from the init list, ahead of every module of priority 0.
class MAIN_GLOBAL_CONSTRUCTOR final : public KZLIBRARY::INIT_FUNCTION {
    KZ_CLASS("MAIN_GLOBAL_CONSTRUCTOR", KZLIBRARY::INIT_FUNCTION)
    MAIN_GLOBAL_CONSTRUCTOR() { KZLibrary_RegisterInitFunction(KZLibrary_GetRecord(), this, 1); }
    void Init() override { Main_Init(); }
};
MAIN_GLOBAL_CONSTRUCTOR g_global_constructor;

// Lowers the global asynchronous thread one step below normal, so its
// background work never competes with the frame.
class MAIN_ADJUSTPARAMETERSREQUEST final : public KZASYNCTHREAD_REQUEST {
    KZ_CLASS("MAIN_ADJUSTPARAMETERSREQUEST", KZASYNCTHREAD_REQUEST)
    void Execute() override {
        // Raising a thread's nice value needs no privilege; a refusal only keeps the priority.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 1);
    }
};

bool CopyText(char* out, size_t size, const char* text) {
    size_t length = std::strlen(text);
    if (length >= size) return false;
    std::memcpy(out, text, length + 1);
    return true;
}

bool ParseNumber(const char* text, uint64_t maximum, uint64_t* out) {
    if (!*text) return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (*end || errno || text[0] == '-' || value > maximum) return false;
    *out = value;
    return true;
}

bool ParseScreen(const char* value, MAIN_SCREEN_KIND* out) {
    static const struct {
        const char* name;
        MAIN_SCREEN_KIND kind;
    } kinds[] = {{"null", MAIN_SCREEN_NULL}, {"egl", MAIN_SCREEN_EGL}, {"sdl", MAIN_SCREEN_SDL}};
    for (const auto& kind : kinds) {
        if (std::strcmp(value, kind.name) != 0) continue;
        *out = kind.kind;
        return true;
    }
    return false;
}

bool ParseOption(const char* key, const char* value, MAIN_OPTIONS* options) {
    uint64_t number = 0;
    if (!std::strcmp(key, "screen")) return ParseScreen(value, &options->screen);
    if (!std::strcmp(key, "user")) return *value && CopyText(options->user, sizeof options->user, value);
    if (!std::strcmp(key, "gamedir")) return *value && CopyText(options->gamedir, sizeof options->gamedir, value);
    if (!std::strcmp(key, "frames")) {
        if (!ParseNumber(value, 0x7FFFFFFF, &number)) return false;
        options->frames = static_cast<int32_t>(number);
        return true;
    }
    if (!std::strcmp(key, "seed")) {
        if (!ParseNumber(value, 0xFFFFFFFFu, &number)) return false;
        options->seed = static_cast<uint32_t>(number);
        options->has_seed = 1;
        return true;
    }
#ifdef NDEBUG
    // Crashing on request is a development aid only.
    if (!std::strcmp(key, "debugcrash")) return false;
#endif
    if (!std::strcmp(key, "game")) {
        if (!ParseNumber(value, 1000, &number) || number == 0) return false;
        options->games = static_cast<int32_t>(number);
        return true;
    }
    if (!std::strcmp(key, "quarter")) {
        if (!ParseNumber(value, 12, &number) || number == 0) return false;
        options->quarter = static_cast<int32_t>(number);
        return true;
    }
    if (!std::strcmp(key, "input")) {
        // Read now, before the program moves into its game folder.
        std::string problem;
        if (!ScriptedInput_LoadFile(value, &problem)) return false;
        options->scripted_input = 1;
        return true;
    }
    if (!std::strcmp(key, "simseason")) {
        if (!ParseNumber(value, 1, &number)) return false;
        options->simseason = static_cast<int32_t>(number);
        return true;
    }
    if (!std::strcmp(key, "log") || !std::strcmp(key, "debugcrash")) {
        if (!ParseNumber(value, 1, &number)) return false;
        (key[0] == 'l' ? options->log : options->debug_crash) = static_cast<int32_t>(number);
        return true;
    }
    return false;
}

void OnQuitSignal(int) {
    if (g_quit_flag) g_quit_flag->store(1);
}

void WriteStartupRecord(const char* text) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
}

}  // namespace

bool Main_ParseOptions(int argc, const char* const* argv, MAIN_OPTIONS* options, char* error, size_t error_size) {
    *options = MAIN_OPTIONS{};
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const char* colon = argument[0] == '+' ? std::strchr(argument, ':') : nullptr;
        char key[16] = {};
        size_t key_length = colon ? static_cast<size_t>(colon - argument - 1) : 0;
        bool ok = colon && key_length > 0 && key_length < sizeof key;
        if (ok) {
            std::memcpy(key, argument + 1, key_length);
            ok = ParseOption(key, colon + 1, options);
        }
        if (!ok) {
            std::snprintf(error, error_size, "unknown or malformed option \"%s\" (expected +key:value)", argument);
            return false;
        }
    }
    return true;
}

MAIN_OPTIONS* Main_GetOptions() { return &g_options; }

void Main_Entry() {
    KZBOOT_GLOBAL_MODULE_DATA* module_data = KZBoot_GetGlobalModuleData();
    // Debug lines go to the debug output rather than standard output.
    module_data->console_mode = 0;
    if (g_options.log) KZLog_GetGeneral()->enabled = 1;
    // A user named on the command line is signed in from the start: the splash then waits for no button.
    if (g_options.user[0]) KZUsers_SetLocalIdentity(g_options.user);
    KZLibrary_RunInitFunctions(KZLibrary_GetRecord());
    KZMain();
}

void Main_FillJobThreadConfigs(KZJOBGRAPH_THREAD_CONFIG* configs, int32_t count, uint64_t affinity_mask) {
    for (int32_t i = 0; i < count; ++i) configs[i] = KZJOBGRAPH_THREAD_CONFIG{0, 0, kJobStackBytes, affinity_mask};
}

void Main_Init() {
    if (g_initialised) return;
    g_initialised = true;
    Main_CheckSingleInstance();
    Main_InstallCrashFilter();
    KZScreen_SetConfigFile(1, kVideoSettingsPath);
    KZScreen_SetDisplayListSize(kDisplayListBytes);

    int32_t workers = Main_ComputeJobThreadCount(Main_GetProcessorCount());
    Main_FillJobThreadConfigs(g_job_configs, workers, KZSystem_GetProcessAffinity());
    KZJobGraph_SetThreadCount(workers);
    KZJobGraph_SetThreadConfigs(g_job_configs);
    KZJobGraph_StartThreads();
    KZScreen_StartRenderThread();
}

bool Main_IsInitialised() { return g_initialised; }

bool Main_IsMainThread() { return Main_MainThreadId() != 0 && KZThread_GetCurrentId() == Main_MainThreadId(); }

const char* Main_GetColorDepthMessage(string_crc language) {
    switch (language) {
        case KZStringCrcConst("Italian"):
            return "Questo gioco richiede che la profondità di colore del tuo desktop sia impostata sui 16 bit per la "
                   "modalità a finestra.";
        case KZStringCrcConst("German"):
            return "Dieses Spiel erfordert eine Farbtiefe von mindestens 16 bit, um im Fenstermodus gestartet werden "
                   "zu können.";
        case KZStringCrcConst("French"):
            return "Ce jeu nécéssite que la résolution couleur de votre bureau soit réglée sur 16 bits afin de lancer "
                   "le mode fenêtre.";
        case KZStringCrcConst("Spanish"):
            return "Este juego requiere que la calidad de color de tu escritorio esté ajustada en un mínimo de 16 bits "
                   "para ejecutar el modo ventana.";
        default:
            return "This game requires that your desktop color quality be set to a minimum of 16 bits.";
    }
}

int Main_CheckColorDepthOf(int32_t bits_per_pixel, string_crc language) {
    if (bits_per_pixel >= 16) return 1;
    std::fprintf(stderr, "%s\n", Main_GetColorDepthMessage(language));
    return 0;
}

int Main_CheckColorDepth() {
    // A run without a window has no desktop to check, and a desktop that
    // cannot be asked is taken as able to show the game.
    uint32_t bits = 0;
    if (!KZScreen_GetCreateWindow() || !plat::window::DesktopBitsPerPixel(0, &bits) || bits == 0) bits = 32;
    return Main_CheckColorDepthOf(static_cast<int32_t>(bits), KZSystem_Get()->GetLanguage());
}

int32_t Main_CountPresentControllers() {
    int32_t count = 0;
    for (int32_t slot = 0; slot < 8; ++slot) count += KZController_IsPresent(slot) ? 1 : 0;
    return count;
}

int32_t Main_WriteStartupLog(int32_t controller_count) {
    constexpr string_crc kEvent = KZStringCrcConst("KZMain");
    constexpr uint32_t kAll = KZStringCrcConst("all"), kBoot = KZStringCrcConst("BOOT");
    constexpr uint32_t kSession = KZStringCrcConst("play_session"), kStart = KZStringCrcConst("START");
    constexpr uint32_t kSet = KZStringCrcConst("SET"), kStartTime = KZStringCrcConst("starttime");
    constexpr uint32_t kEndTime = KZStringCrcConst("endtime"), kIgnore = KZStringCrcConst("IGNORE");
    constexpr uint32_t kPlatform = KZStringCrcConst("WIN64");
    KZLOG* log = KZLog_GetGeneral();
    int64_t now = 0;
    KZSystem_Get()->GetCurrentTime(&now);
    const uint32_t count = static_cast<uint32_t>(controller_count);
    char line[96];
    int32_t written = 0;
    auto record = [&](int32_t source_line, const KZFORMAT_ARGUMENT_PACK& arguments) {
        if (!KZLog_WriteEvent(log, kEvent, source_line, &arguments)) return false;
        std::snprintf(line, sizeof line, "start-up log record %d", source_line);
        WriteStartupRecord(line);
        ++written;
        return true;
    };
    record(2769, KZFormatArgs(kAll, kBoot)) && record(2774, KZFormatArgs(kSession, kStart)) &&
        record(2775, KZFormatArgs(kSession, kSet, kStartTime, now)) &&
        record(2776, KZFormatArgs(kSession, kSet, kEndTime, now)) && record(2778, KZFormatArgs(kIgnore, kPlatform, count));
    return written;
}

void Main_SetExitCode(int32_t code) { g_exit_code = code; }
int32_t Main_GetExitCode() { return g_exit_code; }

void Main_InstallQuitSignals() {
    g_quit_flag = &KZBoot_GetGlobalModuleData()->quit;
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void Main_CountLoopPass() {
    ++g_loop_passes;
    if (g_options.frames >= 0 && g_loop_passes >= g_options.frames) KZBoot_GetGlobalModuleData()->quit.store(1);
}

namespace {

// Appends to a fixed buffer, keeping it terminated when the text runs out of room.
struct SUMMARY_TEXT {
    char* text;
    size_t size;
    size_t length = 0;
    template <typename... ARGS>
    void Add(const char* format, ARGS... arguments) {
        if (length + 1 >= size) return;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
        const int added = std::snprintf(text + length, size - length, format, arguments...);
#pragma GCC diagnostic pop
        if (added > 0) length = std::min(size - 1, length + static_cast<size_t>(added));
    }
};

// The global packages whose load ended in the given way, by name.
void AddPackages(SUMMARY_TEXT* out, const char* label, bool (*belongs)(int32_t index)) {
    bool first = true;
    for (int32_t i = 0; i < MAIN_GLOBAL_PACKAGE_COUNT; ++i) {
        if (!belongs(i)) continue;
        if (first) out->Add("; %s", label);
        out->Add(first ? " %s" : ", %s", Main_GetGlobalPackageName(i));
        first = false;
    }
}

// The UI packages by how their load ended.
void AddUIPackages(SUMMARY_TEXT* out, const char* label, bool loaded) {
    bool first = true;
    for (int32_t i = 0; i < MAIN_UI_PACKAGE_COUNT; ++i) {
        if ((Main_GetUIPackageResult(i) == 0) != loaded) continue;
        if (first) out->Add("; %s", label);
        out->Add(first ? " %s" : ", %s", Main_GetUIPackageName(i));
        first = false;
    }
}

// Where the front end stands at the end of the run: the main stack's top menu.
void AddTopMenu(SUMMARY_TEXT* out) {
    const MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    const MENUKIT_MENU* top = stack ? stack->GetTopMenu() : nullptr;
    if (!top) return;
    static constexpr const char* kKnownMenus[] = {"Startup", "PushStart", "ModeSelect", "GameInstall_Landing"};
    for (const char* known : kKnownMenus) {
        if (top->name != KZString_CrcNarrow(known, KZSTRING_WHOLE_TEXT)) continue;
        out->Add("; top menu %s", known);
        return;
    }
    out->Add("; top menu 0x%08x", top->name);
}

bool PackageMissing(int32_t index) { return Main_GetGlobalPackageResult(index) != 0; }
bool PackageEmpty(int32_t index) {
    KZSTATICCONTEXT* context = Main_GetGlobalPackageContext(index);
    return Main_GetGlobalPackageResult(index) == 0 && context && context->CountResources() == 0;
}
bool PackageLoaded(int32_t index) { return Main_GetGlobalPackageResult(index) == 0 && !PackageEmpty(index); }

}  // namespace

size_t Main_DescribeRun(char* text, size_t size, int32_t passes) {
    if (!text || size == 0) return 0;
    SUMMARY_TEXT out{text, size};
    text[0] = '\0';
    const LANGUAGE_TABLE* languages = Language_GetTable();
    out.Add("qbl: language %s", languages->current >= 0 ? languages->entries[languages->current].file_name : "none");
    AddPackages(&out, "packages loaded", PackageLoaded);
    AddPackages(&out, "packages loaded empty", PackageEmpty);
    AddPackages(&out, "packages missing", PackageMissing);
    AddUIPackages(&out, "UI packages loaded", true);
    AddUIPackages(&out, "UI packages missing", false);
    const GAMEDATASTORE* store = GameDataStore_Get();
    if (store->GetRosterDatabase())
        out.Add("; roster bound: %d league teams, %u players", Roster_GetLeagueTeamCount(), Roster_GetPlayerCount());
    else
        out.Add("; roster not bound (%s)", store->GetRosterErrorText());
    if (*GameRunner_GetSummary()) out.Add("; %s", GameRunner_GetSummary());
    AddTopMenu(&out);
    out.Add("; %d passes, %lld frames drawn, exit code %d", passes, static_cast<long long>(Main_GetDrawnFrameCount()),
            Main_GetExitCode());
    return out.length;
}

void Main_WriteRunSummary() {
    char text[1024];
    Main_DescribeRun(text, sizeof text, g_loop_passes);
    WriteStartupRecord(text);
}

void KZMain() {
    Main_SetMainThreadId(KZThread_GetCurrentId());
    Main_Init();
    KZLibrary_Init();
    Main_RegisterFileThreadUpdate();
    static MAIN_ADJUSTPARAMETERSREQUEST adjust_parameters;
    KZAsyncThread_GetGlobal()->QueueRequest(&adjust_parameters, 1, 0);
    KZMovie_InitModule();
    KZLibrary_Update();
    Main_Boot(kSplashPackage);
    Main_WriteStartupLog(Main_CountPresentControllers());
    if (g_options.debug_crash) raise(SIGSEGV);
    WriteStartupRecord("qbl: running");
    std::fflush(stdout);
    if (g_options.games > 0) {
        // Headless games in the fixed-step mode, then the program ends.
        Main_BeginFixedStep(60.0f);
        GameRunner_PlayOptionGames(Main_GetMainMenuStack(), g_options.games, g_options.quarter, &WriteStartupRecord);
    } else {
        do {
            Main_CountLoopPass();
        } while (Main_UpdateFrame(Main_GetMainMenuStack()));
    }
    Main_ReleaseSingleInstance();
    Main_WriteRunSummary();
    if (g_options.games > 0) GameRunner_WriteBoxScore(*GameRunner_GetLastBoxScore(), &WriteStartupRecord);
    Main_Shutdown();
}
