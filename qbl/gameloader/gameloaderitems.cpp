#include "qbl/gameloader/gameloaderitems.h"

#include <cstdio>

#include "basketball/gametypes/gametype.h"
#include "common/main/loadingthread.h"
#include "common/season/season.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfiledevice.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "qbl/game/game_internal.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/sidesettings.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// The game's own packages live apart from the global ones the boot loads,
// so a game never loads a second copy of a global package.
constexpr const char* GAMELOADER_PACKAGE_FOLDER = "game/";

using GAMELOADER_NEED = bool (*)();
using GAMELOADER_FILE = std::string (*)();

bool GameLoaderNeed_Always() { return true; }
int32_t GameLoaderNeed_Mode() { return GameMode_GetSetupMode(); }
bool GameLoaderNeed_NotPracticeOrSituation() { return GameLoaderNeed_Mode() != 4 && GameLoaderNeed_Mode() != 5; }
bool GameLoaderNeed_NotSituation() { return GameLoaderNeed_Mode() != 5; }
bool GameLoaderNeed_Street() { return GameLoaderNeed_Mode() == 6; }
bool GameLoaderNeed_DunkMode() { return GameLoaderNeed_Mode() == 7; }
bool GameLoaderNeed_StreetStyle() { return GameLoaderNeed_Mode() == 6 || GameType_IsThreePointShootout(); }
bool GameLoaderNeed_Career() { return GameMode_GetModeKind() == 2; }
bool GameLoaderNeed_Never() { return false; }
bool GameLoaderNeed_Park() { return Game_IsParkActive(); }
bool GameLoaderNeed_SituationMode() { return GameLoaderNeed_Mode() == 5; }
bool GameLoaderNeed_Presentation() { return !GameMode_IsResumingGame(); }
bool GameLoaderNeed_JumpBall() {
    const int32_t mode = GameLoaderNeed_Mode();
    return GameLoaderNeed_Presentation() && mode != 4 && mode != 5 && mode != 6;
}
bool GameLoaderNeed_PregameAnims() {
    const int32_t mode = GameLoaderNeed_Mode();
    return GameLoaderNeed_Presentation() && mode != 4 && mode != 6 && mode != 9;
}
bool GameLoaderNeed_Cheerleaders() {
    const int32_t mode = GameLoaderNeed_Mode();
    return mode != 4 && mode != 5 && mode != 6 && mode != 9 && mode != 12 && !GameMode_IsResumingGame();
}
bool GameLoaderNeed_Blacktop() {
    const int32_t mode = GameLoaderNeed_Mode();
    return mode == 5 || mode == 12 || mode == 13;
}
bool GameLoaderNeed_VintageBall() {
    const int32_t mode = GameLoaderNeed_Mode();
    return GameType_IsThreePointShootout() || mode == 6 || mode == 12;
}
bool GameLoaderNeed_NotDunkContest() { return !Game_IsDunkContest(); }
bool GameLoaderNeed_DunkContest() { return Game_IsDunkContest(); }
bool GameLoaderNeed_SeasonLoaded() { return Season_IsLoaded(); }
bool GameLoaderNeed_Clipboard() { return GameLoaderNeed_Mode() == 5 || !GameLoaderNeed_Career(); }

std::string GameLoaderText_Narrow(const kzwchar* text) {
    std::string narrow;
    for (; text && *text; ++text) narrow.push_back(*text < 128 ? static_cast<char>(*text) : '_');
    return narrow;
}

TEAMDATA* GameLoaderSnapshot_Team(int32_t side) {
    GAME_LOADER* loader = GameLoader_GetInstance();
    if (loader->IsSnapshotHeld()) return loader->GetSide(side).team;
    return side == 1 ? GameMode_GetAwayTeam() : GameMode_GetHomeTeam();
}

std::string GameLoaderFile_Uniform(int32_t side, const char* suffix) {
    const UNIFORMDATA* uniform = GameLoader_GetUniform(side);
    if (!uniform || !uniform->Name) return std::string();
    return GameLoaderText_Narrow(uniform->Name) + suffix;
}

bool GameLoaderFile_Exists(const std::string& path) {
    if (path.empty()) return false;
    KZRESULT result;
    KZFILE_INFO info;
    KZFile_Get()->GetFileInfoSimple(&result, &info, path.c_str());
    return result == KZRESULT_SUCCESS;
}

// A team's crowd package with a suffix, or the default crowd when the team
// has none of its own.
std::string GameLoaderFile_Crowd(int32_t side, const char* suffix) {
    const TEAMDATA* team = GameLoaderSnapshot_Team(side);
    char name[64];
    std::snprintf(name, sizeof name, "crowd_%03d%s.iff", team ? team->TeamId : 0, suffix);
    if (team && GameLoaderFile_Exists(name)) return name;
    std::snprintf(name, sizeof name, "crowd_default%s.iff", suffix);
    return name;
}

std::string GameLoaderFile_HomeLogo() { return GameLoaderFile_Uniform(0, ".iff"); }
std::string GameLoaderFile_AwayLogo() { return GameLoaderFile_Uniform(1, ".iff"); }
std::string GameLoaderFile_HomeWordmark() { return GameLoaderWordmark_FileName(GameLoader_GetUniform(0)); }
std::string GameLoaderFile_AwayWordmark() { return GameLoaderWordmark_FileName(GameLoader_GetUniform(1)); }
std::string GameLoaderFile_AwayBlob() { return GameLoaderFile_Crowd(1, "_blob"); }
std::string GameLoaderFile_HomeBlob() { return GameLoaderFile_Crowd(0, "_blob"); }
std::string GameLoaderFile_HomeCrowd() { return GameLoaderFile_Crowd(0, ""); }
std::string GameLoaderFile_Extra() { return GameLoaderExtra_FileName(); }
std::string GameLoaderFile_Effects() {
    if (Game_IsDunkContest()) return "sfx_dunkcontest.iff";
    return Game_ComputeArenaKind() ? "sfx_outside.iff" : "sfx_inside_000.iff";
}

// One package loaded into a static context of the loading thread.
class GAMELOADER_PACKAGE_ITEM : public LOADER::ITEM {
public:
    GAMELOADER_PACKAGE_ITEM(string_crc context, const char* file, GAMELOADER_FILE file_of, GAMELOADER_NEED need)
        : context_name_(context), file_(file ? file : ""), file_of_(file_of), need_(need) {}

    int32_t IsNeeded() override { return need_ ? (need_() ? 1 : 0) : 1; }
    string_crc GetContextName() override { return context_name_; }
    const char* GetFileName() override {
        if (file_of_) current_file_ = file_of_();
        return file_of_ ? current_file_.c_str() : file_.c_str();
    }

    void StartLoad() override {
        state_ = 2;
        loaded_name_ = context_name_;
        const std::string file = GAMELOADER_PACKAGE_FOLDER + std::string(GetFileName());
        // A package that is not there is refused at once; the game goes on
        // without it.
        if (!GameLoaderFile_Exists(file) ||
            !LoadingThread_Get()->LoadContext(&context_, context_name_, file.c_str(), nullptr,
                                              &GAMELOADER_PACKAGE_ITEM::OnLoaded, this, nullptr)) {
            state_ = 1;
            return;
        }
        queued_ = true;
    }
    int32_t PollLoad() override { return state_; }
    void Unload() override {
        if (queued_) LoadingThread_Get()->UnloadContext(&context_, nullptr, nullptr);
        queued_ = false;
        state_ = 0;
        loaded_name_ = 0;
    }

private:
    static void OnLoaded(int32_t result, void* data) {
        static_cast<GAMELOADER_PACKAGE_ITEM*>(data)->state_ = result == 0 ? 0 : 1;
    }

    KZSTATICCONTEXT context_;
    string_crc context_name_;
    std::string file_;
    std::string current_file_;
    GAMELOADER_FILE file_of_;
    GAMELOADER_NEED need_;
    int32_t state_ = 0;
    string_crc loaded_name_ = 0;
    bool queued_ = false;
};

struct GAMELOADER_ITEM_ROW {
    const char* class_name;
    const char* context;  // the name hashed, or null for the hash below
    string_crc context_hash;
    const char* file;
    GAMELOADER_FILE file_of;
    GAMELOADER_NEED need;
};

// The fixed list; other subsystems reach items by these indices.
const GAMELOADER_ITEM_ROW kGameLoaderRows[GAMELOADER_ITEM_COUNT] = {
    {"LOADER_ITEM_KZCONTEXTSET", "ANIMAUDIO", 0, "animaudio.iff", nullptr, GameLoaderNeed_Always},
    {"GAMELOADER_ITEM_PLAYERINTRO", "PLAYERINTRO", 0, "pregame.iff", nullptr, GameLoaderNeed_NotPracticeOrSituation},
    {"GAMELOADER_ITEM_CROWD", "crowd", 0, "crowd.iff", nullptr, GameLoaderNeed_NotPracticeOrSituation},
    {"GAMELOADER_ITEM_DRILL", nullptr, 0xB2B08442u, "", nullptr, GameLoaderNeed_Never},
    {"GAMELOADER_ITEM_SFX", "sfx_inside_000", 0, nullptr, GameLoaderFile_Effects, GameLoaderNeed_Always},
    {"GAMELOADER_ITEM_SNAPSHOT", "SNAPSHOT_INDEX", 0, "snapshotindex.iff", nullptr,
     GameLoaderNeed_NotPracticeOrSituation},
    {"GAMELOADER_ITEM_PAAUDIO", "PAAUDIO", 0, "pa_audio_set.iff", nullptr, GameLoaderNeed_Always},
    {"GAMELOADER_ITEM_CROWDAUDIO", nullptr, 0x39B5D7A3u, "cwdresloop_idle_normal_01.iff", nullptr,
     GameLoaderNeed_NotSituation},
    {"LOADER_ITEM_KZSTATICCONTEXT", "GAMEDATA", 0, "gamedata.iff", nullptr, GameLoaderNeed_Always},
    {"LOADER_ITEM_KZSTATICCONTEXT", "MENUKIT_GAMEDATA", 0, "menukitgamedata.iff", nullptr, GameLoaderNeed_Always},
    {"GAMELOADER_ITEM_GAMEDATAEXTRA", "GAMEDATAEXTRA", 0, nullptr, GameLoaderFile_Extra, GameLoaderNeed_Always},
    {"GAMELOADER_ITEM_SIGNATUREANIMATIONS", "SIGNATUREANIMATIONS", 0, "siganims_generic.iff", nullptr,
     GameLoaderNeed_Always},
    {"LOADER_ITEM_KZSTATICCONTEXT", "ANIMGRAPH_DRIBBLER", 0, "animgraph_dribbler.iff", nullptr, GameLoaderNeed_Always},
    {"GAMELOADER_ITEM_BODYUP", "ANIMGRAPH_BODYUP", 0, "animgraph_bodyup.iff", nullptr, GameLoaderNeed_NotSituation},
    {"LOADER_ITEM_KZSTATICCONTEXT", "ANIMGRAPH_DENY", 0, "animgraph_deny.iff", nullptr, GameLoaderNeed_Always},
    {"LOADER_ITEM_KZSTATICCONTEXT", "ANIMGRAPH_POSTUP", 0, "animgraph_postup.iff", nullptr, GameLoaderNeed_Always},
    {"LOADER_ITEM_KZSTATICCONTEXT", "ANIMGRAPH_CROWD", 0, "animgraph_dribblercrowd.iff", nullptr,
     GameLoaderNeed_Always},
    {"LOADER_ITEM_KZSTATICCONTEXT", nullptr, 0x0143602Du, "animgraph_motion_offball_directional.iff", nullptr,
     GameLoaderNeed_Always},
    {"LOADER_ITEM_KZSTATICCONTEXT", nullptr, 0x7A7C6B7Au, "animgraph_motion_onball_directional.iff", nullptr,
     GameLoaderNeed_Always},
    {"LOADER_ITEM_KZSTATICCONTEXT", nullptr, 0xAF06C2A3u, "animgraph_motion_intense_forward.iff", nullptr,
     GameLoaderNeed_Always},
    {"LOADER_ITEM_KZSTATICCONTEXT", nullptr, 0x18734990u, "animgraph_motion_bridge_forward.iff", nullptr,
     GameLoaderNeed_Always},
    {"GAMELOADER_ITEM_LAYUPTABLE", "LAYUPTABLE", 0, "layuptable.iff", nullptr, GameLoaderNeed_Always},
    {"LOADER_ITEM_KZSTATICCONTEXT", nullptr, 0x9AEE3D22u, "motion.iff", nullptr, GameLoaderNeed_Always},
    {"GAMELOADER_ITEM_ANIMATIONS_DLC_LONG", "ANIMATIONS_DLC_LONG", 0, "animations_legends_long_anims.iff", nullptr,
     GameLoaderNeed_Street},
    {"GAMELOADER_ITEM_ANIMATIONS_DUNKCONTEST", "ANIMATIONS_DUNKCONTEST", 0, "animations_dunkcontest.iff", nullptr,
     GameLoaderNeed_DunkMode},
    {"GAMELOADER_ITEM_ANIMATIONS_STREETSTYLE", "ANIMATIONS_STREETSTYLE", 0, "animations_streetstyle.iff", nullptr,
     GameLoaderNeed_StreetStyle},
    {"LOADER_ITEM_KZSTATICCONTEXT", "MENUKIT_CAREERMODE_LANDING", 0, "menukitcareermodelanding.iff", nullptr,
     GameLoaderNeed_Never},
    {"LOADER_ITEM_KZSTATICCONTEXT", nullptr, 0x851E70C6u, "career_endorsements.iff", nullptr, GameLoaderNeed_Never},
    {"LOADER_ITEM_KZSTATICCONTEXT", "SOCIALMEDIA_PROFILE_PICS", 0, "socialmedia_profilepics.iff", nullptr,
     GameLoaderNeed_Never},
    {"GAMELOADER_ITEM_GAMEDATAHEAP", "TeamupInGameStat1", 0, "TeamupInGameStat1.iff", nullptr, GameLoaderNeed_Park},
    {"GAMELOADER_ITEM_GAMEDATAHEAP", nullptr, 0x8486F1DFu, "Cameraman_Prop.iff", nullptr, GameLoaderNeed_Always},
    {"GAMELOADER_ITEM_GAMEDATAHEAP", "GAME_PROPS", 0, "game_props.iff", nullptr, GameLoaderNeed_Always},
    {"GAMELOADER_ITEM_GAMEDATAHEAP", nullptr, 0x72DB14C9u, "CareerSimMatchup1.iff", nullptr, GameLoaderNeed_Career},
    {"GAMELOADER_ITEM_GAMEDATAHEAP", "CCOTFStreet", 0, "CCOTFStreet.iff", nullptr, GameLoaderNeed_Street},
    {"GAMELOADER_ITEM_GAMEDATAHEAP", nullptr, 0x3ACF63A0u, "CoachsClipboard.iff", nullptr, GameLoaderNeed_Clipboard},
    {"GAMELOADER_ITEM_GAMEDATAHEAP", "DynamicGoalsInstructions", 0, "DynamicGoalsInstructions.iff", nullptr,
     GameLoaderNeed_Career},
    {"GAMELOADER_ITEM_GAMEDATAHEAP", "DynamicGoalsOverlay", 0, "DynamicGoalsOverlay.iff", nullptr,
     GameLoaderNeed_Career},
    {"GAMELOADER_ITEM_GAMEDATAHEAP", "PropathEndGameRecapUpgrades", 0, "PropathEndGameRecapUpgrades.iff", nullptr,
     GameLoaderNeed_Career},
    {"GAMELOADER_ITEM_GAMEDATAHEAP", "MiniGamesAroundTheWorld", 0, "MiniGamesAroundTheWorld.iff", nullptr,
     GameLoaderNeed_Never},
    {"GAMELOADER_ITEM_GAMEDATAHEAP", "MiniGamesDrillsRecap", 0, "MiniGamesDrillsRecap.iff", nullptr,
     GameLoaderNeed_SituationMode},
    {"GAMELOADER_ITEM_GAMEDATAHEAP", "TheParkRepRewards", 0, "TheParkRepRewards.iff", nullptr, GameLoaderNeed_Park},
    {"GAMELOADER_ITEM_JUMPBALL_ANIMS", "ANIMATIONS_JUMPBALL_MULTI", 0, "animations_jumpball_multi.iff", nullptr,
     GameLoaderNeed_JumpBall},
    {"GAMELOADER_ITEM_PREGAME_ANIMS", "ANIMATIONS_PREGAME_SINGLE", 0, "animations_pregame_single.iff", nullptr,
     GameLoaderNeed_PregameAnims},
    {"GAMELOADER_ITEM_PREGAME_ANIMS", "ANIMATIONS_PREGAME_MULTI", 0, "animations_pregame_multi.iff", nullptr,
     GameLoaderNeed_PregameAnims},
    {"GAMELOADER_ITEM_CHEERLEADER_ANIMS", "ANIMATIONS_CHEERLEADERS", 0, "animations_cheerleaders.iff", nullptr,
     GameLoaderNeed_Cheerleaders},
    {"GAMELOADER_ITEM_MASCOTANIMS", "MASCOTANIMS", 0, "animations_mascot_small.iff", nullptr, GameLoaderNeed_Never},
    {"GAMELOADER_ITEM_BLACKTOPANIMS", "ANIMATIONS_BLACKTOP", 0, "animations_blacktop.iff", nullptr,
     GameLoaderNeed_Blacktop},
    {"GAMELOADER_ITEM_BALL", "BALL", 0, "qblball.iff", nullptr, GameLoaderNeed_Always},
    {"GAMELOADER_ITEM_VINTAGEBALL", "VINTAGEBALL", 0, "vintageball.iff", nullptr, GameLoaderNeed_VintageBall},
    {"GAMELOADER_ITEM_FLOOR", "FLOOR", 0, "floor.iff", nullptr, GameLoaderNeed_Always},
    {"GAMELOADER_ITEM_STADIUM", "STADIUM", 0, "stadium.iff", nullptr, GameLoaderNeed_Always},
    {"GAMELOADER_ITEM_GLOWRAIL", "GLOWRAIL", 0, "glowrail.iff", nullptr, GameLoaderNeed_Never},
    {"GAMELOADER_ITEM_LED", "LEDS", 0, "leds.iff", nullptr, GameLoaderNeed_NotSituation},
    {"GAMELOADER_ITEM_LOGO", "HOMELOGO", 0, nullptr, GameLoaderFile_HomeLogo, GameLoaderNeed_NotDunkContest},
    {"GAMELOADER_ITEM_WORDMARK", "HOMEWORDMARK", 0, nullptr, GameLoaderFile_HomeWordmark,
     GameLoaderNeed_NotDunkContest},
    {"GAMELOADER_ITEM_CROWDBLOB", "AWAYCROWDBLOB", 0, nullptr, GameLoaderFile_AwayBlob, GameLoaderNeed_NotSituation},
    {"GAMELOADER_ITEM_CROWDBLOB", "HOMECROWDBLOB", 0, nullptr, GameLoaderFile_HomeBlob, GameLoaderNeed_NotSituation},
    {"GAMELOADER_ITEM_CROWDTEXTURE", "CROWDTEXTURES", 0, nullptr, GameLoaderFile_HomeCrowd,
     GameLoaderNeed_NotSituation},
    {"GAMELOADER_ITEM_CROWDBIGHEAD", "CROWD_BIG_HEAD_0", 0, "", nullptr, GameLoaderNeed_NotPracticeOrSituation},
    {"GAMELOADER_ITEM_CROWDBIGHEAD", "CROWD_BIG_HEAD_1", 0, "", nullptr, GameLoaderNeed_NotPracticeOrSituation},
    {"GAMELOADER_ITEM_CROWDBIGHEAD", "CROWD_BIG_HEAD_2", 0, "", nullptr, GameLoaderNeed_NotPracticeOrSituation},
    {"GAMELOADER_ITEM_LOGO", "AWAYLOGO", 0, nullptr, GameLoaderFile_AwayLogo, GameLoaderNeed_NotDunkContest},
    {"GAMELOADER_ITEM_WORDMARK", "AWAYWORDMARK", 0, nullptr, GameLoaderFile_AwayWordmark,
     GameLoaderNeed_NotDunkContest},
    {"GAMELOADER_ITEM_DUNK_LOGO", "DUNKLOGO0", 0, "", nullptr, GameLoaderNeed_DunkContest},
    {"GAMELOADER_ITEM_DUNK_LOGO", "DUNKLOGO1", 0, "", nullptr, GameLoaderNeed_DunkContest},
    {"GAMELOADER_ITEM_DUNK_LOGO", "DUNKLOGO2", 0, "", nullptr, GameLoaderNeed_DunkContest},
    {"GAMELOADER_ITEM_DUNK_LOGO", "DUNKLOGO3", 0, "", nullptr, GameLoaderNeed_DunkContest},
    {"GAMELOADER_ITEM_QBLTODAY", nullptr, 0, "", nullptr, GameLoaderNeed_SeasonLoaded},
    {"GAMELOADER_ITEM_PREGAME", nullptr, 0, "", nullptr, GameLoaderNeed_Always},
};

}  // namespace

LOADER::ITEM* GameLoaderItems_Build(int32_t index) {
    if (index < 0 || index >= GAMELOADER_ITEM_COUNT) return nullptr;
    const GAMELOADER_ITEM_ROW& row = kGameLoaderRows[index];
    const string_crc context = row.context ? KZString_CrcNarrow(row.context, KZCRC_MAX_TEXT_LENGTH) : row.context_hash;
    return new GAMELOADER_PACKAGE_ITEM(context, row.file, row.file_of, row.need);
}

const char* GameLoaderItems_GetClassName(int32_t index) {
    return index >= 0 && index < GAMELOADER_ITEM_COUNT ? kGameLoaderRows[index].class_name : "";
}

std::string GameLoaderWordmark_FileName(const UNIFORMDATA* uniform) {
    if (!uniform || !uniform->Name || (uniform->KindWord & GAMELOADER_UNIFORM_FLAG_NO_WORDMARK)) return std::string();
    return GameLoaderText_Narrow(uniform->Name) + "_wm.iff";
}

std::string GameLoaderPa_SubContextName(int32_t home_team_id, bool (*set_holds)(const char* name)) {
    char name[32];
    std::snprintf(name, sizeof name, "pa_audio_%02d", home_team_id);
    if (set_holds && set_holds(name)) return name;
    return "pa_audio_999";
}

const char* GameLoaderExtra_FileName() {
    const int32_t mode = GameMode_GetSetupMode();
    if (mode == 6 || mode == 12) return "streetgamedata.iff";
    if (GameType_IsThreePointShootout()) return "three_pt_shootout.iff";
    if (mode == 5) return "drillchallengegamedata.iff";
    if (mode == 7) return "dunk_contest.iff";
    return "gamedataextra.iff";
}

GAME_LOADER* GameLoader_GetInstance() {
    static GAME_LOADER loader;
    return &loader;
}

void GAME_LOADER::Create() {
    if (count_ == GAMELOADER_ITEM_COUNT) return;
    for (int32_t i = 0; i < GAMELOADER_ITEM_COUNT; ++i) built_[i] = GameLoaderItems_Build(i);
    SetItems(built_, GAMELOADER_ITEM_COUNT);
}
