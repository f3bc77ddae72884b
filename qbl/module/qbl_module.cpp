// Start-up of the qbl layer's modules. Later modules hang their own init
// functions off the init list; this one marks the layer as started.
#include "qbl/module/qbl_module.h"

#include "basketball/arena/tunedata.h"
#include "common/main/main_boot.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/namelists.h"

namespace {
bool g_started = false;

int32_t CurrentModeKind() { return static_cast<int32_t>(GameMode_GetKind()); }

// What the boot and the main loop reach in this layer.
const MAIN_GAME_HOOKS kGameHooks = {
    /*is_game_active=*/nullptr,
    /*is_game_suspended=*/nullptr,
    /*sort_name_lists=*/NameLists_SortBuiltIn,
    /*reset_game_mode=*/GameMode_Reset,
    /*clear_playoff_seeds=*/GameMode_ClearPlayoffSeeds,
    /*tune_data_packed_size=*/TuneData_GetPackedSize,
    /*scale_actor_values=*/nullptr,
    /*game_mode_kind=*/CurrentModeKind,
    /*clear_setup_teams=*/GameMode_ClearTeams,
    /*set_default_teams=*/GameMode_SetDefaultTeams,
    /*character_work_pending=*/nullptr,
};
}  // namespace

void Qbl_InitModule() {
    g_started = true;
    Main_SetGameHooks(&kGameHooks);
}

bool Qbl_IsStarted() { return g_started; }

KZ_REGISTER_INIT_FUNCTION(Qbl_InitModule, 0);
