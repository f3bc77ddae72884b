#include "common/main/main_manifestswap.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/datastore/gamedatastore.h"
#include "common/gamedataheap/gamedataheap.h"
#include "common/main/loadingthread.h"
#include "common/main/main_boot.h"
#include "common/module/standin.h"
#include "common/online/contentdevice.h"
#include "common/online/syncservice.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

namespace {

const SYNCSERVICE_MANIFEST kManifests[2] = {{0xA1u, "first"}, {0xB2u, "second"}};

class ManifestSwap : public ::testing::Test {
protected:
    ManifestSwap() : current_("SWAP:") {
        previous_hooks_ = Main_GetGameHooks();
        Main_SetGameHooks(&kHooks);
        LoadingThread_Get()->Init();
        GameDataStore_Get()->Init();
        StandIn_ResetCounts();
    }
    ~ManifestSwap() override {
        // Leave no swap running for the cases after this one.
        for (int i = 0; i < 100 && !Main_IsManifestSwapIdle(); ++i) Pass();
        DATAHEAP* heap = DataHeap_GetPregameEnvironment();
        while (heap->IsInitialized()) heap->Shutdown();
        SyncService_RemoveStandIn();
        ContentDevice_SetReady(false);
        Main_SetGameHooks(previous_hooks_);
        GameMode_ClearTeams();
        Roster_Bind(nullptr);
        LoadingThread_Get()->Stop();
    }
    // One frame after the loading thread has read and completed everything
    // queued so far (the reads run on its own thread), then the update list.
    static void Pass() {
        LoadingThread_Get()->manager.WaitForAll();
        KZLibrary_RunUpdateFunctions(KZLibrary_GetRecord());
    }

    static inline const MAIN_GAME_HOOKS kHooks = [] {
        MAIN_GAME_HOOKS hooks{};
        hooks.clear_setup_teams = GameMode_ClearTeams;
        hooks.set_default_teams = GameMode_SetDefaultTeams;
        return hooks;
    }();
    const MAIN_GAME_HOOKS* previous_hooks_ = nullptr;
    kzfile_testing::CURRENT_DEVICE current_;
};

TEST_F(ManifestSwap, WithoutAReadySyncServiceNothingStarts) {
    SyncService_RemoveStandIn();
    ContentDevice_SetReady(true);
    EXPECT_FALSE(Main_IsManifestSwapAvailable());
    EXPECT_FALSE(Main_RequestManifestSwap());
    EXPECT_TRUE(Main_IsManifestSwapIdle());
    Pass();
    EXPECT_EQ(Main_GetManifestSwapState(), 0);

    SyncService_InstallStandIn(kManifests, 2);
    ContentDevice_SetReady(false);
    EXPECT_FALSE(Main_IsManifestSwapAvailable());
    EXPECT_FALSE(Main_RequestManifestSwap());
    EXPECT_TRUE(Main_IsManifestSwapIdle());
}

TEST_F(ManifestSwap, ReadyServicesStepThroughTheFourStatesAndEndIdle) {
    RosterImageBuilder builder;
    Roster_Bind(RosterGen_BuildLeague(&builder, 5));
    GameMode_SetDefaultTeams();
    GAMEMODE_SETUP* setup = GameMode_GetSetup();
    setup->HomeTeam = setup->AwayTeam = Roster_GetTeamByIndex(3);
    ASSERT_NE(setup->Arena, nullptr);
    SyncService_InstallStandIn(kManifests, 2);
    ContentDevice_SetReady(true);
    ASSERT_TRUE(Main_IsManifestSwapAvailable());

    // A load still pending keeps the swap waiting in its first state (its
    // completion needs the main thread, so it is pending until the next pass).
    KZSTATICCONTEXT busy;
    ASSERT_EQ(LoadingThread_Get()->LoadContext(&busy, 0xB5u, "busy.iff", nullptr, nullptr, nullptr, nullptr), 1);
    ASSERT_TRUE(Main_RequestManifestSwap());
    EXPECT_FALSE(Main_RequestManifestSwap());  // one at a time
    EXPECT_FALSE(Main_IsManifestSwapIdle());
    EXPECT_EQ(Main_GetManifestSwapState(), 1);
    KZLibrary_RunUpdateFunctions(KZLibrary_GetRecord());
    EXPECT_EQ(Main_GetManifestSwapState(), 1);
    EXPECT_NE(setup->HomeTeam, nullptr);

    // Idle: the team selection is cleared and the roster asked for.
    Pass();
    ASSERT_EQ(Main_GetManifestSwapState(), 2);
    EXPECT_EQ(setup->Arena, nullptr);
    EXPECT_EQ(setup->HomeTeam, nullptr);
    EXPECT_EQ(setup->AwayTeam, nullptr);
    EXPECT_EQ(setup->HomeUniform, nullptr);
    EXPECT_EQ(setup->AwayUniform, nullptr);
    EXPECT_EQ(Main_GetManifest(), &kManifests[0]);

    // No roster file: each failed load takes the next manifest, and the
    // retries end with the list.
    std::vector<const SYNCSERVICE_MANIFEST*> manifests{Main_GetManifest()};
    for (int i = 0; i < 200 && Main_GetManifestSwapState() == 2; ++i) {
        Pass();
        if (Main_GetManifest() != manifests.back()) manifests.push_back(Main_GetManifest());
    }
    EXPECT_EQ(manifests, (std::vector<const SYNCSERVICE_MANIFEST*>{&kManifests[0], &kManifests[1], nullptr}));
    ASSERT_EQ(Main_GetManifestSwapState(), 3);
    ASSERT_NE(setup->HomeTeam, nullptr);
    EXPECT_EQ(Team_GetTeamId(setup->HomeTeam), 25);
    EXPECT_EQ(Team_GetTeamId(setup->AwayTeam), 10);

    Pass();
    ASSERT_EQ(Main_GetManifestSwapState(), 4);
    EXPECT_EQ(StandIn_GetCallCount("FrontEnd_QueuePackages"), 1);

    Pass();
    EXPECT_EQ(Main_GetManifestSwapState(), 0);
    EXPECT_TRUE(Main_IsManifestSwapIdle());
    EXPECT_TRUE(DataHeap_GetPregameEnvironment()->IsInitialized());
    EXPECT_EQ(DataHeap_GetPregameEnvironment()->initialisation_count, 1);
    EXPECT_EQ(StandIn_GetCallCount("FrontEnd_StartSecond"), 1);
    // Unregistered: further frames change nothing.
    Pass();
    EXPECT_EQ(StandIn_GetCallCount("FrontEnd_QueuePackages"), 1);
    LoadingThread_Get()->UnloadContext(&busy, nullptr, nullptr);
}

TEST_F(ManifestSwap, ALoadThatBindsARosterTakesNoFurtherManifest) {
    SyncService_InstallStandIn(kManifests, 2);
    ContentDevice_SetReady(true);
    Main_RefreshManifest();
    EXPECT_EQ(Main_GetManifest(), &kManifests[0]);
    EXPECT_FALSE(Main_RetryRosterLoadWithNextManifest(true));
    EXPECT_EQ(Main_GetManifest(), &kManifests[0]);
    // Without a manifest in use nothing is retried either.
    SyncService_RemoveStandIn();
    Main_RefreshManifest();
    EXPECT_EQ(Main_GetManifest(), nullptr);
    EXPECT_FALSE(Main_RetryRosterLoadWithNextManifest(false));
}

}  // namespace
