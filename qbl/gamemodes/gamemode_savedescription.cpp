#include <algorithm>

#include "common/frontendscreens/saveslots.h"
#include "common/textparameters/gametextformatters.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr int kSaveDescriptionChars = 1024;
constexpr int kSaveDescriptionNameChars = 96;

// "First Last" of a player, or "City Name" of a team, in the caller's buffer.
const kzwchar* SaveDescriptionJoin(kzwchar* out, const kzwchar* first, const kzwchar* second) {
    KZSTRINGBUFFER buffer(out, kSaveDescriptionNameChars, 0);
    if (first && *first) buffer.Format(u"{0}", KZFormatArgs(first));
    if (first && *first && second && *second) buffer.Format(u" ", nullptr);
    if (second && *second) buffer.Format(u"{0}", KZFormatArgs(second));
    return out;
}

uint32_t SaveDescriptionFranchiseTitle() {
    if (GameMode_GetSaveKind() == 3) return GAMEMODE_DESCRIPTION_FRONT_OFFICE;
    return Franchise_GetGameModeSetting() == 1 ? GAMEMODE_DESCRIPTION_FRANCHISE_SETTING
                                               : GAMEMODE_DESCRIPTION_FRANCHISE;
}

// The team a franchise save names: the front office's team, or in the
// whole-league variant the user's team; null for none.
TEAMDATA* SaveDescriptionFranchiseTeam() {
    return Franchise_IsFrontOfficeMode() ? Franchise_GetFrontOfficeTeam() : GameMode_GetUserTeam();
}

bool SaveDescriptionCareerNamesTeam() {
    const TEAMDATA* team = CareerMode_GetTeamData();
    return team && team->TeamId != GAMEMODE_FREE_AGENT_TEAM_ID;
}

KZFORMAT_ARGUMENT SaveDescriptionDateArgument(const GAMEDATE& date) {
    return {&date, GameText_WriteGameDate, 4, KZFORMAT_VALUE_UNSIGNED};
}

KZFORMAT_ARGUMENT SaveDescriptionTextIdArgument(const uint32_t& id) {
    return {&id, KZLocalize_ProcessIdParameter, 4, KZFORMAT_VALUE_UNSIGNED};
}

void SaveDescriptionAppend(KZSTRINGBUFFER* buffer, uint32_t text_id, std::initializer_list<KZFORMAT_ARGUMENT> args) {
    KZFORMAT_ARGUMENT_PACK pack{0, static_cast<int32_t>(args.size()), args.begin()};
    KZLocalize_AppendText(buffer, text_id, &pack);
}

void SaveDescriptionWriteCareer(KZSTRINGBUFFER* buffer, GAMEDATE date) {
    kzwchar player_name[kSaveDescriptionNameChars] = {};
    kzwchar team_name[kSaveDescriptionNameChars] = {};
    const PLAYERDATA* player = CareerMode_GetPlayerData();
    const kzwchar* name = SaveDescriptionJoin(player_name, player ? player->FirstName : nullptr,
                                              player ? player->LastName : nullptr);
    SaveDescriptionAppend(buffer, GAMEMODE_DESCRIPTION_CAREER, {});
    SaveDescriptionAppend(buffer, GAMEMODE_DESCRIPTION_CAREER_PLAYER, {KZArg(name), SaveDescriptionDateArgument(date)});
    if (SaveDescriptionCareerNamesTeam()) {
        const TEAMDATA* team = CareerMode_GetTeamData();
        const kzwchar* team_text = SaveDescriptionJoin(team_name, team->CityName, team->TeamName);
        SaveDescriptionAppend(buffer, GAMEMODE_DESCRIPTION_CAREER_TEAM, {KZArg(team_text)});
    }
    SaveDescriptionAppend(buffer, GAMEMODE_DESCRIPTION_CAREER_END, {});
}

void SaveDescriptionWriteFranchise(KZSTRINGBUFFER* buffer, GAMEDATE date) {
    const uint32_t title = SaveDescriptionFranchiseTitle();
    if (const TEAMDATA* team = SaveDescriptionFranchiseTeam()) {
        kzwchar team_name[kSaveDescriptionNameChars] = {};
        const kzwchar* team_text = SaveDescriptionJoin(team_name, team->CityName, team->TeamName);
        SaveDescriptionAppend(buffer, GAMEMODE_DESCRIPTION_WITH_TEAM,
                              {SaveDescriptionTextIdArgument(title), KZArg(team_text)});
        return;
    }
    SaveDescriptionAppend(buffer, GAMEMODE_DESCRIPTION_WITH_DATE,
                          {SaveDescriptionTextIdArgument(title), SaveDescriptionDateArgument(date)});
}

}  // namespace

void GameMode_UpdateSaveDescription() {
    const GAMEMODE_DATA* data = GameMode_GetData();
    if (!data || data->SaveSlot == 0) return;
    const int kind = GameMode_GetKind();
    const uint32_t save_kind = static_cast<uint32_t>(GameMode_GetSaveKind());
    const uint32_t online = kind == GAMEMODE_CAREERMODE && GameMode_IsOnlineConnected() ? 1 : 0;

    kzwchar text[kSaveDescriptionChars] = {};
    KZSTRINGBUFFER buffer(text, kSaveDescriptionChars, 0);
    const GAMEDATE date = GameMode_GetToday();
    if (kind == GAMEMODE_CAREERMODE) SaveDescriptionWriteCareer(&buffer, date);
    if (kind == GAMEMODE_FRANCHISE) SaveDescriptionWriteFranchise(&buffer, date);
    // The slot table keeps what fits its record (a slot outside it is ignored).
    GameModeSaveMgr_SetSlotInfo(static_cast<int32_t>(data->SaveSlot), {save_kind, online, text});
}
