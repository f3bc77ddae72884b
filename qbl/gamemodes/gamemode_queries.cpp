// Mode-wide queries of the game-mode record: the mode's season statistics
// storage, playoff and career tests, display-team shortcuts, the win share,
// and the mode's online purchase action and cloud-save feature codes.
#include <cstdint>

#include "common/kzui/kzuievents.h"
#include "common/online/onlineaction.h"
#include "common/season/season.h"
#include "common/season/seasonschedule.h"
#include "common/season/seasonstatstorage.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/system/kzsystem.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"

namespace {

constexpr int kPairedKindA = 5;
constexpr int kPairedKindB = 6;

SEASON_STAT_STORAGE g_mode_stat_storage = {};

const char* const kSubModeNames[GAMEMODE_SUBMODE_PLAYOFFS + 1] = {
    "NONE",          "START_OFFSEASON", "LOTTERY",         "STAFF_SIGNING",    "CONTRACT_OPTIONS", "QUALIFYING_OFFER",
    "",              "DRAFT_COMBINE",   "PREDRAFT_WORKOUTS", "DRAFT",          "DRAFT_SIGNING",    "",
    "PLAYER_PROGRESSION", "",           "PRESEASON",       "REGULARSEASON",    "PLAYOFFS",
};

bool IsPairedKind(const TEAMDATA* a, const TEAMDATA* b) {
    if (!a || !b) return false;
    const int kind_a = Team_GetKind(a);
    const int kind_b = Team_GetKind(b);
    return (kind_a == kPairedKindA && kind_b == kPairedKindB) || (kind_a == kPairedKindB && kind_b == kPairedKindA);
}

void ShowDisplayTeam(TEAMDATA* team) {
    GameMode_SetDisplayTeam(team);
    KZUI_SendEventToElement(0, GAMEMODE_DISPLAY_TEAM_CHANGED_EVENT);
}

// A career's transaction is bought online: only while the career is connected.
class GAMEMODE_TRANSACTION_PERFORM final : public PURCHASE_ACTION {
    KZ_CLASS("GAMEMODE_TRANSACTION_PERFORM", PURCHASE_ACTION)
    bool IsAvailable() override { return GameMode_GetKind() == GAMEMODE_CAREERMODE && GameMode_IsOnlineConnected(); }
};
GAMEMODE_TRANSACTION_PERFORM g_transaction_perform;

class KZFEATURECODE_ENABLE_CAREER_CLOUD_SAVE final : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_ENABLE_CAREER_CLOUD_SAVE", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_ENABLE_CAREER_CLOUD_SAVE() { ConstructBool(GAMEMODE_CAREER_CLOUD_SAVE_FEATURE, 1); }
};
class KZFEATURECODE_ENABLE_FRANCHISE_CLOUD_SAVE final : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_ENABLE_FRANCHISE_CLOUD_SAVE", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_ENABLE_FRANCHISE_CLOUD_SAVE() { ConstructBool(GAMEMODE_FRANCHISE_CLOUD_SAVE_FEATURE, 1); }
};
KZFEATURECODE_ENABLE_CAREER_CLOUD_SAVE g_career_cloud_save;
KZFEATURECODE_ENABLE_FRANCHISE_CLOUD_SAVE g_franchise_cloud_save;

}  // namespace

const char* GameMode_GetSubModeName(uint32_t sub_mode) {
    return sub_mode <= GAMEMODE_SUBMODE_PLAYOFFS ? kSubModeNames[sub_mode] : "";
}

void GameMode_SetupStatStorage(uint32_t kind) {
    if (kind == GAMEMODE_FRANCHISE || kind == GAMEMODE_CAREERMODE) {
        const int32_t capacities[SEASONSTATS_CAPACITY_COUNT] = {
            2300, 90, static_cast<int32_t>(Roster_GetScheduleCount(0)) + 105, 1100, 30};
        SeasonStats_SetCapacities(capacities);
    }
    SeasonStats_InitStorage(&g_mode_stat_storage);
}

void GameMode_ReleaseStatStorage() {
    SEASON_STAT_STORAGE* current = SeasonStats_GetCurrentStorage();
    if (current == &g_mode_stat_storage)
        SeasonStats_InitStorage(&g_mode_stat_storage);
    else
        SeasonStats_FreeStorage(current);
    SeasonStats_SetCurrentStorage(nullptr);
}

SEASON_STAT_STORAGE* GameMode_GetStatStorage() { return &g_mode_stat_storage; }

bool GameMode_IsPlayoffGame() {
    if (Season_IsLoaded() && SeasonGame_IsStatus3(Season_GetCurrentGame())) return true;
    return GameMode_IsInPlayoffs();
}

bool GameMode_IsCareerPlayer(const PLAYERDATA* player) {
    if (GameMode_GetKind() != GAMEMODE_CAREERMODE || !player) return false;
    const PLAYERDATA* career_player = CareerMode_GetPlayerData();
    return career_player && career_player->PlayerId == player->PlayerId;
}

int64_t GameMode_GetSystemTime() {
    int64_t now = 0;
    return *KZSystem_Get()->GetCurrentTime(&now);
}

void GameMode_SetFranchiseDisplayTeam() { ShowDisplayTeam(GameMode_GetUserTeam()); }
void GameMode_SetCareerDisplayTeam() { ShowDisplayTeam(CareerMode_GetTeamData()); }

bool SeasonGame_IsPairedKindGame(const SEASON_GAME* game) {
    return game && IsPairedKind(SeasonGame_GetHomeTeam(game), SeasonGame_GetAwayTeam(game));
}

bool Matchup_IsPairedKindGame(const MATCHUP* matchup) {
    return matchup && IsPairedKind(matchup->home_team, matchup->away_team);
}

float Team_GetWinPercentage(const TEAMDATA* team) {
    int32_t wins = 0, losses = 0, ties = 0;
    Team_GetRecordCounts(team, &wins, &losses, &ties);
    const int32_t games = wins + losses + ties;
    return games ? static_cast<float>(wins) / static_cast<float>(games) : 0.0f;
}

uint32_t Main_GetQueuedDialogTextId() { return MAIN_QUEUED_DIALOG_TEXT_ID; }

bool GameMode_IsCloudSaveEnabled(uint32_t kind) {
    const string_crc feature = kind == GAMEMODE_CAREERMODE ? GAMEMODE_CAREER_CLOUD_SAVE_FEATURE
                                                           : GAMEMODE_FRANCHISE_CLOUD_SAVE_FEATURE;
    return KZFeatureCode_GetList()->GetBool(feature) != 0;
}

PURCHASE_ACTION* GameMode_GetTransactionAction() { return &g_transaction_perform; }
