#include "common/main/main.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/datastore/gamedatastore.h"
#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/jobgraph/kzjobgraph.h"
#include "kzlibrary/kzonline/kzlog.h"
#include "kzlibrary/system/kzmain_services.h"
#include "kzlibrary/thread/kzthread.h"

namespace {
bool Parse(std::vector<const char*> arguments, MAIN_OPTIONS* options, std::string* error = nullptr) {
    arguments.insert(arguments.begin(), "qbl");
    char text[256] = {};
    bool ok = Main_ParseOptions(static_cast<int>(arguments.size()), arguments.data(), options, text, sizeof text);
    if (error) *error = text;
    return ok;
}
}  // namespace

TEST(MainOptions, ReadsEveryKeyOfTheHarness) {
    MAIN_OPTIONS options;
    ASSERT_TRUE(Parse({"+screen:null", "+user:ci", "+frames:600", "+seed:4294967295", "+gamedir:/tmp/game", "+log:1"},
                      &options));
    EXPECT_EQ(options.screen, MAIN_SCREEN_NULL);
    EXPECT_STREQ(options.user, "ci");
    EXPECT_EQ(options.frames, 600);
    EXPECT_EQ(options.has_seed, 1);
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_STREQ(options.gamedir, "/tmp/game");
    EXPECT_EQ(options.log, 1);

    ASSERT_TRUE(Parse({}, &options));
    EXPECT_EQ(options.screen, MAIN_SCREEN_AUTO);
    EXPECT_EQ(options.frames, -1);
    EXPECT_EQ(options.has_seed, 0);
    ASSERT_TRUE(Parse({"+screen:egl"}, &options));
    EXPECT_EQ(options.screen, MAIN_SCREEN_EGL);
    ASSERT_TRUE(Parse({"+screen:sdl"}, &options));
    EXPECT_EQ(options.screen, MAIN_SCREEN_SDL);
    EXPECT_EQ(options.simseason, 0);
    ASSERT_TRUE(Parse({"+simseason:1", "+seed:7"}, &options));
    EXPECT_EQ(options.simseason, 1);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.games, 0);
    ASSERT_TRUE(Parse({"+game:3", "+quarter:12"}, &options));
    EXPECT_EQ(options.games, 3);
    EXPECT_EQ(options.quarter, 12);
}

TEST(MainOptions, RefusesWhatItCannotReadWithAMessage) {
    const std::string long_user = "+user:" + std::string(64, 'u');
    const char* bad[] = {"screen:null", "+screen:vulkan", "+frames:-1", "+frames:12x", "+frames:", "+seed:4294967296",
                         "+colour:1",   "+user:",          "+:1",        "+log:2",      long_user.c_str(), "+frames",
                         "+simseason:2", "+game:0", "+quarter:0", "+quarter:13"};
    for (const char* argument : bad) {
        MAIN_OPTIONS options;
        std::string error;
        EXPECT_FALSE(Parse({argument}, &options, &error)) << argument;
        EXPECT_NE(error.find(argument), std::string::npos) << error;
    }
}

TEST(MainInit, JobWorkerDescriptorsCarryNormalPriorityNoBoostTheStackAndTheMask) {
    KZJOBGRAPH_THREAD_CONFIG configs[10];
    std::memset(configs, 0xFF, sizeof configs);
    Main_FillJobThreadConfigs(configs, 6, 0xF0F0u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(configs[i].priority, 0);
        EXPECT_EQ(configs[i].priority_boost, 0);
        EXPECT_EQ(configs[i].stack_size, 0x20000u);
        EXPECT_EQ(configs[i].affinity_mask, 0xF0F0u);
    }
    EXPECT_EQ(configs[6].priority, -1);  // only the count is filled
}

TEST(MainInit, TheGlobalConstructorRunsAfterHigherPrioritiesAndBeforeEveryModuleOfPriorityZero) {
    const string_crc constructor = KZStringCrcConst("MAIN_GLOBAL_CONSTRUCTOR");
    bool seen = false;
    bool loading_thread_after = false;
    int32_t previous = 0x7FFFFFFF;
    for (KZLIBRARY::INIT_FUNCTION* node = KZLibrary_FirstInitFunction(); node;
         node = KZLibrary_NextInitFunction(node)) {
        EXPECT_LE(node->priority, previous);  // descending priority
        previous = node->priority;
        if (node->ClassIdOf() == constructor) {
            EXPECT_FALSE(seen);
            EXPECT_EQ(node->priority, 1);
            seen = true;
        } else if (!seen) {
            // Equal priorities run in static start-up order, which the link
            // order decides: another node of priority 1 may come first.
            EXPECT_GE(node->priority, 1);
        } else {
            EXPECT_LE(node->priority, 1);
            // Registered before the constructor during static start-up, yet run after it.
            if (node->ClassIdOf() == KZStringCrcConst("LOADING_THREAD")) loading_thread_after = true;
        }
    }
    EXPECT_TRUE(seen);
    EXPECT_TRUE(loading_thread_after);
}

TEST(MainInit, ColourDepthMessageFollowsTheSystemLanguage) {
    EXPECT_EQ(std::string(Main_GetColorDepthMessage(KZStringCrcConst("German"))).rfind("Dieses Spiel", 0), 0u);
    EXPECT_EQ(std::string(Main_GetColorDepthMessage(KZStringCrcConst("Italian"))).rfind("Questo gioco", 0), 0u);
    EXPECT_EQ(std::string(Main_GetColorDepthMessage(KZStringCrcConst("French"))).rfind("Ce jeu", 0), 0u);
    EXPECT_EQ(std::string(Main_GetColorDepthMessage(KZStringCrcConst("Spanish"))).rfind("Este juego", 0), 0u);
    EXPECT_STREQ(Main_GetColorDepthMessage(KZStringCrcConst("Japanese")),
                 "This game requires that your desktop color quality be set to a minimum of 16 bits.");
    EXPECT_EQ(Main_CheckColorDepthOf(16, 0), 1);
    EXPECT_EQ(Main_CheckColorDepthOf(32, 0), 1);
    EXPECT_EQ(Main_CheckColorDepthOf(15, 0), 0);
}

TEST(MainStartupLog, FiveRecordsInOrderWhenTheLogIsOnNoneWhenOff) {
    KZLOG* log = KZLog_GetGeneral();
    const int32_t saved = log->enabled;
    log->enabled = 0;
    const int32_t before = log->total;
    EXPECT_EQ(Main_WriteStartupLog(3), 0);
    EXPECT_EQ(log->total, before);

    log->enabled = 1;
    ASSERT_EQ(Main_WriteStartupLog(3), 5);
    const int32_t lines[] = {2769, 2774, 2775, 2776, 2778};
    for (int i = 0; i < 5; ++i) {
        const KZLOG_EVENT* event = KZLog_GetRecent(log, 4 - i);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->event, KZStringCrcConst("KZMain"));
        EXPECT_EQ(event->line, lines[i]);
    }
    const KZLOG_EVENT* first = KZLog_GetRecent(log, 4);
    EXPECT_EQ(first->words[0], KZStringCrcConst("all"));
    EXPECT_EQ(first->words[1], KZStringCrcConst("BOOT"));
    const KZLOG_EVENT* last = KZLog_GetRecent(log, 0);
    ASSERT_EQ(last->word_count, 3);
    EXPECT_EQ(last->words[0], KZStringCrcConst("IGNORE"));
    EXPECT_EQ(last->words[1], KZStringCrcConst("WIN64"));
    EXPECT_EQ(last->words[2], 3u);
    log->enabled = saved;
}

TEST(MainInit, ASecondCallStartsNoSecondJobGraphOrRenderThread) {
    char runtime[] = "/tmp/qbl-main-init.XXXXXX";
    ASSERT_NE(mkdtemp(runtime), nullptr);
    pid_t child = fork();
    if (child == 0) {
        // A folder of its own: the instance lock must not meet another run's.
        setenv("XDG_RUNTIME_DIR", runtime, 1);
        const int32_t before = KZThread_GetLiveCount();
        Main_Init();
        if (!Main_IsInitialised()) _exit(3);
        const int32_t threads = KZThread_GetLiveCount();
        if (threads < before + 2) _exit(4);  // at least one job worker and the render thread
        Main_Init();
        _exit(KZThread_GetLiveCount() == threads ? 0 : 5);
    }
    int status = 0;
    waitpid(child, &status, 0);
    rmdir(runtime);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

namespace {
// Runs the body in a child process and answers its exit status (-1 when a signal ended it).
template <class BODY>
int ExitStatusOf(BODY body) {
    pid_t child = fork();
    if (child == 0) {
        body();
        _exit(99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(MainShutdown, EndsTheProcessWithTheStoredExitCode) {
    EXPECT_EQ(ExitStatusOf([] {
                  Main_SetExitCode(7);
                  Main_Shutdown();
              }),
              7);
    EXPECT_EQ(ExitStatusOf([] { Main_Shutdown(); }), 0);
}

TEST(MainShutdown, TerminateAndInterruptOnlySetTheQuitFlag) {
    for (int signal_number : {SIGTERM, SIGINT}) {
        EXPECT_EQ(ExitStatusOf([signal_number] {
                      Main_InstallQuitSignals();
                      KZBoot_GetGlobalModuleData()->quit.store(0);
                      raise(signal_number);
                      _exit(KZBoot_GetGlobalModuleData()->quit.load() == 1 ? 0 : 1);
                  }),
                  0)
            << signal_number;
    }
}

TEST(MainLoop, TheFramesOptionSetsTheQuitFlagOnTheLastPass) {
    EXPECT_EQ(ExitStatusOf([] {
                  Main_GetOptions()->frames = 3;
                  KZBoot_GetGlobalModuleData()->quit.store(0);
                  Main_CountLoopPass();
                  Main_CountLoopPass();
                  if (KZBoot_GetGlobalModuleData()->quit.load()) _exit(1);
                  Main_CountLoopPass();  // the third pass sees the quit and ends the loop
                  _exit(KZBoot_GetGlobalModuleData()->quit.load() ? 0 : 2);
              }),
              0);
}

TEST(MainInit, OnlyTheRecordedThreadIsTheMainThread) {
    const uint32_t saved = Main_MainThreadId();
    Main_SetMainThreadId(0);
    EXPECT_FALSE(Main_IsMainThread());  // nothing recorded yet
    Main_SetMainThreadId(KZThread_GetCurrentId());
    EXPECT_TRUE(Main_IsMainThread());
    bool on_other_thread = true;
    std::thread other([&] { on_other_thread = Main_IsMainThread(); });
    other.join();
    EXPECT_FALSE(on_other_thread);
    Main_SetMainThreadId(saved);
}

// The run summary names every global package once, says whether the roster
// is bound, and never runs past its buffer.
TEST(MainSummary, TheRunIsDescribedInWordsAndFitsItsBuffer) {
    GameDataStore_Get()->Reset();  // no roster bound in this process's store
    char text[1024];
    const size_t length = Main_DescribeRun(text, sizeof text, 42);
    const std::string summary(text);
    EXPECT_EQ(summary.size(), length);
    EXPECT_EQ(summary.rfind("qbl: language ", 0), 0u) << summary;
    for (const char* package : {"global.iff", "menudata.iff", "MenuKitGlobal.iff", "qbl_animations.iff", "playdata.iff",
                                "videotutorialstext.iff", "motion.iff", "uitest.iff", "angelscript_test.iff"}) {
        const size_t at = summary.find(std::string(" ") + package);
        EXPECT_NE(at, std::string::npos) << package << ": " << summary;
        EXPECT_EQ(summary.find(std::string(" ") + package, at + 1), std::string::npos) << package;
    }
    EXPECT_NE(summary.find("; roster not bound (no roster load); 42 passes, "), std::string::npos) << summary;

    char small[24];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(Main_DescribeRun(small, sizeof small, 1), sizeof small - 1);
    EXPECT_EQ(small[sizeof small - 1], '\0');
    EXPECT_EQ(std::string(small), summary.substr(0, sizeof small - 1));
    EXPECT_EQ(Main_DescribeRun(nullptr, 10, 1), 0u);
}

TEST(MainHooks, AudioHeapsAreMadeOnceAndTheAudioToolStaysLinked) {
    KZHEAPINTERFACE* heap = Main_GetAudioHeap();
    KZHEAPINTERFACE* system_heap = Main_GetAudioSystemHeap();
    ASSERT_NE(heap, nullptr);
    ASSERT_NE(system_heap, nullptr);
    EXPECT_NE(heap, system_heap);
    EXPECT_EQ(Main_GetAudioHeap(), heap);
    EXPECT_EQ(Main_GetAudioSystemHeap(), system_heap);
    // The heap serves blocks (the decoder's memory among them).
    void* block = heap->Allocate(256, 16, 0, 0, __LINE__);
    ASSERT_NE(block, nullptr);
    heap->Free(block, 0, __LINE__);
    EXPECT_EQ(Main_IsAudioToolDisabled(), 0);
}

TEST(MainHooks, FileSystemSwitchesTurnOnBothFileOptions) {
    int32_t switches[2] = {0, 0};
    Main_SetFileSystemSwitches(switches);
    EXPECT_EQ(switches[0], 1);
    EXPECT_EQ(switches[1], 1);
}
