#include "common/menus/uidbgame.h"

#include "basketball/gametypes/gametype_base.h"
#include "basketball/presentation/presentationdatabases.h"
#include "common/conversation/gamestate.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/history/history_hooks.h"
#include "common/menus/uidbglobal.h"
#include "common/menus/uidboverlays.h"
#include "common/season/season.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "qbl/career/careertablet.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/onlineblacktop.h"
#include "qbl/menus/postgameboxscore.h"
#include "qbl/presentation/teaser/playericons.h"

namespace {

constexpr string_crc kUidbGameInProgress = 0x6A0A9E51u;
constexpr string_crc kUidbGameNotInProgress = 0x612794CFu;

constexpr string_crc kUidbCareerVariantClear = 0x3C108615u;
constexpr string_crc kUidbCareerVariantSet = 0x508912C0u;
constexpr string_crc kUidbLoadingAnimations = 0xF021AAECu;
constexpr string_crc kUidbPlayerIcons = 0xA9F27791u;
// The set-up mode of the card-team games.
constexpr int kUidbCardSquadSetupMode = 11;

constexpr string_crc kUidbGameModeKeys[] = {
    KZStringCrcConst("FRANCHISE"),     KZStringCrcConst("CAREER"),        KZStringCrcConst("AVATAR_PRO"),
    kUidbCareerVariantSet,             KZStringCrcConst("NOT_CAREER"),    KZStringCrcConst("NOT_FRANCHISE"),
    KZStringCrcConst("QBL_TODAY"),     KZStringCrcConst("NOT_QBL_TODAY"),
};

constexpr string_crc kUidbPlatformKeys[] = {
    KZStringCrcConst("XENON"), KZStringCrcConst("PS3"),   0x805E80BDu,
    0xE1B9FB84u,               0x2E67F91Fu,               KZStringCrcConst("PS4"),
    KZStringCrcConst("WIN64"), KZStringCrcConst("DURANGO"),
};

int32_t UidbGameTypeKind() {
    const GAMETYPE_BASE* game_type = GameType_GetCurrent();
    return game_type ? game_type->GetKind() : 0;
}

}  // namespace

bool UIDB_IsCareerVariantSet() {
    const uint8_t* data = CareerMode_GetData();
    return data && data[UIDB_CAREER_VARIANT_BYTE] != 0;
}

int UIDB_AnswerCondition(KZUIVALUE* out, bool condition) {
    *out = KZUIVALUE::Int(condition ? 1 : 0);
    return 1;
}

int UIDB_AnswerCount(KZUIVALUE* out, int32_t count) {
    *out = KZUIVALUE::Int(count);
    return 1;
}

int UIDB_AnswerDatabase(KZUIVALUE* out, KZUIDATABASE* database) {
    *out = KZUIVALUE::Database(database);
    return 1;
}

string_crc* UIDB_KEYED_DATABASE::GetKeyAt(string_crc* out, int32_t index) {
    *out = index >= 0 && index < listed_keys ? key_list[index] : 0;
    return out;
}

KZUIVALUE* UIDB_KEYED_DATABASE::GetValueAt(KZUIVALUE* out, int32_t index) {
    string_crc key = 0;
    GetKeyAt(&key, index);
    KZUIVALUE value = KZUIVALUE::Int(0);
    GetValue(key, &value);
    *out = value;
    return out;
}

UIDB_GAME::UIDB_GAME() : UIDB_CONSTANT(nullptr, 0, 0) {}

int UIDB_GAME::GetValue(string_crc key, KZUIVALUE* out) {
    switch (key) {
    case kUidbGameInProgress: return UIDB_AnswerCondition(out, Game_IsActive());
    case kUidbGameNotInProgress: return UIDB_AnswerCondition(out, !Game_IsActive());
    default: return 0;
    }
}

UIDB_GAMEMODE::UIDB_GAMEMODE() : UIDB_KEYED_DATABASE(kUidbGameModeKeys, 8, 5) {}

int UIDB_GAMEMODE::GetValue(string_crc key, KZUIVALUE* out) {
    const uint32_t kind = GameMode_GetKind();
    switch (key) {
    case KZStringCrcConst("FRANCHISE"): return UIDB_AnswerCondition(out, kind == GAMEMODE_FRANCHISE);
    case KZStringCrcConst("NOT_FRANCHISE"): return UIDB_AnswerCondition(out, kind != GAMEMODE_FRANCHISE);
    case KZStringCrcConst("CIRCUITDESK"):
        return UIDB_AnswerCondition(out, kind == GAMEMODE_FRANCHISE && !Franchise_IsFrontOfficeMode());
    case KZStringCrcConst("FRONTOFFICE"): return UIDB_AnswerCondition(out, Franchise_IsFrontOfficeMode());
    case KZStringCrcConst("CAREER"):
    case KZStringCrcConst("AVATAR_PRO"):
        return UIDB_AnswerCondition(out, kind == GAMEMODE_CAREERMODE && !UIDB_IsCareerVariantSet());
    case KZStringCrcConst("PROPATH"): return UIDB_AnswerCondition(out, kind == GAMEMODE_CAREERMODE);
    case KZStringCrcConst("NOT_CAREER"): return UIDB_AnswerCondition(out, kind != GAMEMODE_CAREERMODE);
    case kUidbCareerVariantClear: return UIDB_AnswerCondition(out, !UIDB_IsCareerVariantSet());
    case kUidbCareerVariantSet: return UIDB_AnswerCondition(out, UIDB_IsCareerVariantSet());
    case KZStringCrcConst("CARDSQUAD"): return UIDB_AnswerCondition(out, kind == GAMEMODE_CARDSQUADMODE);
    case KZStringCrcConst("NOT_CARD_SQUAD"):
        return UIDB_AnswerCondition(out, GameMode_GetSetupMode() != kUidbCardSquadSetupMode);
    case KZStringCrcConst("QBL_TODAY"): return UIDB_AnswerCondition(out, Season_IsLoaded());
    case KZStringCrcConst("NOT_QBL_TODAY"): return UIDB_AnswerCondition(out, !Season_IsLoaded());
    case KZStringCrcConst("ONLINE_BLACKTOP"): return UIDB_AnswerCondition(out, OnlineBlacktop_IsActive());
    case KZStringCrcConst("NOT_ONLINE_BLACKTOP"): return UIDB_AnswerCondition(out, !OnlineBlacktop_IsActive());
    case KZStringCrcConst("MULTIPLE_USER_TEAMS"): return UIDB_AnswerCondition(out, GameMode_CountUserTeams() > 1);
    case KZStringCrcConst("DUNK_CONTEST"): return UIDB_AnswerCondition(out, UidbGameTypeKind() == GAMETYPE_KIND_DUNK_CONTEST);
    case KZStringCrcConst("THREE_POINT_SHOOTOUT"):
        return UIDB_AnswerCondition(out, UidbGameTypeKind() == GAMETYPE_KIND_THREE_POINT_SHOOTOUT);
    case KZStringCrcConst("CAREER_TABLET"): return UIDB_AnswerDatabase(out, CareerTablet_GetDatabase());
    case kUidbLoadingAnimations: return UIDB_AnswerDatabase(out, LoadingAnimationManager_GetDatabase());
    case kUidbPlayerIcons: return UIDB_AnswerDatabase(out, PlayerIcon_GetDatabase());
    default: return 0;
    }
}

UIDB_PLATFORM::UIDB_PLATFORM() : UIDB_KEYED_DATABASE(kUidbPlatformKeys, 8, 5) {}

int UIDB_PLATFORM::GetValue(string_crc key, KZUIVALUE* out) {
    switch (key) {
    case KZStringCrcConst("WIN64"):
    case KZStringCrcConst("NOT_XENON"):
    case KZStringCrcConst("NOT_PS3"):
    case KZStringCrcConst("NOT_PS4"):
    case KZStringCrcConst("NOT_DURANGO"):
    case 0x06D73C45u:
    case 0x3E8271FBu: return UIDB_AnswerCondition(out, true);
    case KZStringCrcConst("XENON"):
    case KZStringCrcConst("PS3"):
    case KZStringCrcConst("PS4"):
    case KZStringCrcConst("DURANGO"):
    case KZStringCrcConst("NOT_WIN64"):
    case 0x2E67F91Fu:
    case 0x805E80BDu:
    case 0xE1B9FB84u: return UIDB_AnswerCondition(out, false);
    case KZStringCrcConst("ONLINE"): return UIDB_AnswerCondition(out, GameType_IsOnline());
    case KZStringCrcConst("NOT_ONLINE"): return UIDB_AnswerCondition(out, !GameType_IsOnline());
    default: return 0;
    }
}

UIDB_GAME* UIDB_GetGame() {
    static UIDB_GAME database;
    return &database;
}

UIDB_GAMEMODE* UIDB_GetGameMode() {
    static UIDB_GAMEMODE database;
    return &database;
}

UIDB_PLATFORM* UIDB_GetPlatform() {
    static UIDB_PLATFORM database;
    return &database;
}

void UIDB_RegisterGameDatabases(KZUIDATABASE* root) {
    if (!root) return;
    const struct {
        string_crc key;
        KZUIDATABASE* database;
    } registrations[] = {
        {KZStringCrcConst("GAME"), UIDB_GetGame()},
        {KZStringCrcConst("OVERLAYS"), UIDB_GetOverlays()},
        {KZStringCrcConst("GAMEMODE"), UIDB_GetGameMode()},
        {KZStringCrcConst("PT_SUBJECT"), UIDB_GetPtSubjects()},
        {KZStringCrcConst("GAMEINFO"), UIDB_GetGameInfo()},
        {KZStringCrcConst("SCORE"), UIDB_GetScore()},
        {KZStringCrcConst("PLATFORM"), UIDB_GetPlatform()},
        {KZStringCrcConst("TEAM"), UIDB_GetTeam()},
    };
    for (const auto& registration : registrations)
        root->SetValue(registration.key, KZUIVALUE::Database(registration.database));
    UIDB_GetGlobal()->StoreValue(UIDB_POST_GAME_BOX_SCORE_KEY, KZUIVALUE::Database(PostGameBoxScore_GetDatabase()));
}
