#include "common/main/main_manifestswap.h"

#include "common/datastore/gamedatastore.h"
#include "common/frontend/frontend.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/main/loadingthread.h"
#include "common/main/main_boot.h"
#include "common/online/contentdevice.h"
#include "common/online/syncservice.h"
#include "kzlibrary/core/kzlibrary_lists.h"

namespace {

class MAIN_MANIFEST_SWAP_UPDATE final : public KZLIBRARY::UPDATE_FUNCTION {
    KZ_CLASS("MAIN_MANIFEST_SWAP_UPDATE", KZLIBRARY::UPDATE_FUNCTION)

    void Start() {
        state = 1;
        KZLibrary_RegisterUpdateFunction(KZLibrary_GetRecord(), this, 0);
    }

    void Update() override {
        switch (state) {
            case 1:
                if (LoadsPending()) return;
                ReleaseRoster();
                state = 2;
                return;
            case 2:
                if (GameDataStore_Get()->GetRosterState() == GAMEDATASTORE::ROSTER_LOADING) return;
                if (Main_RetryRosterLoadWithNextManifest(GameDataStore_FinishRosterPackageLoad())) return;
                Call(Main_GetGameHooks()->set_default_teams);
                state = 3;
                return;
            case 3:
                if (LoadsPending()) return;
                Main_QueueFrontEndPackages();
                state = 4;
                return;
            case 4:
                if (LoadsPending()) return;
                Main_StartModeDataHeap();
                LoadingAnimationManager_InitModule(1);
                KZLibrary_RemoveUpdateFunction(KZLibrary_GetRecord(), this);
                state = 0;
                return;
            default:
                return;
        }
    }

    int32_t state = 0;

private:
    static void Call(void (*hook)()) {
        if (hook) hook();
    }

    static bool LoadsPending() {
        const MAIN_GAME_HOOKS* hooks = Main_GetGameHooks();
        return !LoadingThread_Get()->IsIdle() || (hooks->character_work_pending && hooks->character_work_pending());
    }

    // Everything that holds on to the old roster lets go before it is replaced.
    static void ReleaseRoster() {
        LoadingAnimationManager_Stop();
        FrontEnd_Leave();
        FrontEnd_UnloadContexts();
        Call(Main_GetGameHooks()->clear_setup_teams);
        Main_RefreshManifest();
        GameDataStore_StartRosterPackageLoad(MAIN_ROSTER_PACKAGE, false);
    }
};

MAIN_MANIFEST_SWAP_UPDATE g_swap;

}  // namespace

bool Main_IsManifestSwapAvailable() { return SyncService_IsReady() && ContentDevice_IsReady(); }

bool Main_IsManifestSwapIdle() { return g_swap.state == 0; }

int32_t Main_GetManifestSwapState() { return g_swap.state; }

bool Main_RequestManifestSwap() {
    if (!Main_IsManifestSwapAvailable() || !Main_IsManifestSwapIdle()) return false;
    g_swap.Start();
    return true;
}
