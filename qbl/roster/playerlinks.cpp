#include "qbl/roster/playerlinks.h"

#include <cstdio>
#include <initializer_list>

#include "basketball/ai/injurytypes.h"
#include "common/conversation/gamestate.h"
#include "common/season/seasonqueries.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/recordpools.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/statrecords.h"
#include "qbl/shoes/shoedescription.h"

namespace {

constexpr int kSpecialGameKind = 10;
constexpr int kSpecialGameFlagBit = 19;
constexpr int kMainTeamSeasons = 21;
constexpr int kMainTeamLimit = 20;

template <class RECORD>
bool Unlink(void** head, RECORD* record) {
    for (void** link = head; *link; link = &static_cast<RECORD*>(*link)->Next) {
        if (*link != record) continue;
        *link = record->Next;
        record->Next = nullptr;
        return true;
    }
    return false;
}

string_crc NameHash(const char* format, int number) {
    char name[48];
    snprintf(name, sizeof name, format, number);
    return KZString_CrcNarrow(name, KZSTRING_WHOLE_TEXT);
}

int g_TeamValues[GAMEMODE_TEAM_TABLE_SIZE][FRANCHISE_TEAM_VALUE_COUNT];
int g_SelectionIndex[2] = {-1, -1};
float g_SelectionValue[2] = {-1.0f, -1.0f};

int* TeamValues(const TEAMDATA* team) {
    if (!team || team->ModeIndex >= GAMEMODE_TEAM_TABLE_SIZE) return nullptr;
    return g_TeamValues[team->ModeIndex];
}

}  // namespace

// ---------------------------------------------------------------------------
// Boost and modifier lists.

PLAYERACCESSORYDATA* Player_FindBoost(const PLAYERDATA* player, uint32_t key) {
    if (!player) return nullptr;
    for (auto* entry = static_cast<PLAYERACCESSORYDATA*>(player->BoostList); entry;
         entry = static_cast<PLAYERACCESSORYDATA*>(entry->Next))
        if (entry->Key == key) return entry;
    return nullptr;
}

void Player_AddBoost(PLAYERDATA* player, PLAYERACCESSORYDATA* entry) {
    if (!player || !entry) return;
    entry->Next = player->BoostList;
    player->BoostList = entry;
}

bool Player_RemoveBoost(PLAYERDATA* player, PLAYERACCESSORYDATA* entry) {
    return player && entry && Unlink(&player->BoostList, entry);
}

void Player_ReleaseBoosts(PLAYERDATA* player) {
    if (!player) return;
    auto* entry = static_cast<PLAYERACCESSORYDATA*>(player->BoostList);
    player->BoostList = nullptr;
    while (entry) {
        auto* next = static_cast<PLAYERACCESSORYDATA*>(entry->Next);
        Roster_ReleaseBoostRecord(entry);
        entry = next;
    }
}

PLAYERBOOSTDATA* Player_FindModifier(const PLAYERDATA* player, uint32_t key) {
    if (!player) return nullptr;
    for (auto* record = static_cast<PLAYERBOOSTDATA*>(player->ModifierList); record;
         record = static_cast<PLAYERBOOSTDATA*>(record->Next))
        if (record->Key == key) return record;
    return nullptr;
}

bool Player_AddModifier(PLAYERDATA* player, PLAYERBOOSTDATA* record) {
    if (!player || !record) return false;
    record->PlayerId = player->PlayerId;
    record->Next = player->ModifierList;
    player->ModifierList = record;
    return true;
}

bool Player_RemoveModifier(PLAYERDATA* player, PLAYERBOOSTDATA* record) {
    return player && record && Unlink(&player->ModifierList, record);
}

void Player_ReleaseModifiers(PLAYERDATA* player) {
    if (!player) return;
    auto* record = static_cast<PLAYERBOOSTDATA*>(player->ModifierList);
    player->ModifierList = nullptr;
    while (record) {
        auto* next = static_cast<PLAYERBOOSTDATA*>(record->Next);
        Roster_ReleaseModifierRecord(record);
        record = next;
    }
}

// ---------------------------------------------------------------------------
// Teams played for.

TEAMDATA* Player_GetPreviousTeam(const PLAYERDATA* player, int include_current) {
    if (!player) return nullptr;
    uint32_t current_id = player->Team ? player->Team->TeamId : 0xFFFFFFFFu;
    for (int i = 0; i < 3 && player->PreviousTeamUntil[i] != 0; ++i) {
        uint16_t id = player->PreviousTeamId[i];
        if (id != 0xFFFF && (include_current || id != current_id)) {
            TEAMDATA* team = Roster_FindTeamById(id);
            if (team) return team;
        }
    }
    for (int season = 1; season <= 20; ++season) {
        for (int which : {1, 0}) {
            TEAMDATA* team = Player_GetSeasonTeam(player, which, 23, season);
            if (team && (include_current || team != player->Team)) return team;
        }
    }
    return nullptr;
}

TEAMDATA* Player_GetMainCareerTeam(const PLAYERDATA* player, TEAMDATA** out_team, float* out_seasons) {
    TEAMDATA* teams[kMainTeamLimit] = {};
    float sums[kMainTeamLimit] = {};
    int count = 0;
    auto add = [&](TEAMDATA* team, float amount) {
        for (int i = 0; i < count; ++i) {
            if (teams[i] == team) {
                sums[i] += amount;
                return;
            }
        }
        if (count == kMainTeamLimit) return;
        teams[count] = team;
        sums[count++] = amount;
    };
    for (int season = 0; season < kMainTeamSeasons && player; ++season) {
        TEAMDATA* first = Player_GetSeasonTeam(player, 0, 23, season);
        TEAMDATA* second = Player_GetSeasonTeam(player, 1, 23, season);
        if (first && second && first != second) {
            add(first, 0.5f);
            add(second, 0.5f);
        } else if (first) {
            add(first, 1.0f);
        } else if (second) {
            add(second, 1.0f);
        }
    }
    int best = -1;
    for (int i = 0; i < count; ++i)
        if (best < 0 || sums[i] > sums[best]) best = i;
    TEAMDATA* team = best >= 0 ? teams[best] : nullptr;
    if (out_team) *out_team = team;
    if (out_seasons) *out_seasons = best >= 0 ? sums[best] : 0.0f;
    return team;
}

int Player_GetGamesWithTeam(const PLAYERDATA* player) {
    if (!player || !player->Team) return 0;
    GAMEDATE moved = player->PreviousTeamUntil[0];
    SEASON_GAME* first = Season_GetFirstGameOfKind2();
    if (moved != 0 && first && moved >= SeasonGame_GetDate(first))
        return Season_CountTeamGamesBetween(moved, GameMode_GetToday(), player->Team);
    return static_cast<int>(Stat_GetTeamStat(player->Team, 75, 19, 0));
}

uint32_t Player_GetCareerStat32(const PLAYERDATA* player) {
    uint32_t total = 0;
    for (int season = 0; season < kMainTeamSeasons; ++season) total += Player_GetSeasonStat(player, 32, season);
    return total;
}

TEAMDATA* Player_GetLinkedTeam(const PLAYERDATA* player) {
    if (!player) return nullptr;
    int index = player->StatRecordIndex[0];
    if (index < 0 || static_cast<uint32_t>(index) >= Roster_GetPlayerStatCount()) return nullptr;
    auto* record = static_cast<PLAYERSTATDATA*>(Roster_GetPlayerStatByIndex(index));
    return record->SecondTeam ? record->SecondTeam : record->FirstTeam;
}

int Player_GetSpecialGameFlag(const PLAYERDATA* player) {
    if (!player) return 0;
    if (Game_IsActive() && Game_GetKindWord() == kSpecialGameKind)
        return static_cast<int>(Bits_Get(player->TypeWord, kSpecialGameFlagBit, 1));
    return 1;
}

int Player_GetShoeResult(const PLAYERDATA* player) {
    if (!player) return 0;
    SHOE_DESCRIPTION description;
    Shoe_BuildPlayerShoe(&description, player, 2);
    return Shoe_GetResult(&description);
}

// ---------------------------------------------------------------------------
// Constant look-ups. The text ids are this game's own text tokens.

string_crc Injury_GetTypeTextId(int type) { return AI_GetInjuryNameHash(type); }
string_crc Role_GetLongTextId(int role) { return role >= 0 && role < 6 ? NameHash("ROLE_%d_LONG", role) : 0; }
string_crc Role_GetShortTextId(int role) { return role >= 0 && role < 6 ? NameHash("ROLE_%d_SHORT", role) : 0; }
string_crc Rating_GetGroupTextId(int index) {
    static const char* const kGroups[6] = {"INSIDE_SCORING", "OUTSIDE_SCORING", "PLAYMAKING",
                                           "REBOUNDING",     "DEFENSE",         "ATHLETICISM"};
    const char* name = index >= 0 && index < 6 ? kGroups[index] : "NO_GROUP";
    char token[48];
    snprintf(token, sizeof token, "RATING_GROUP_%s", name);
    return KZString_CrcNarrow(token, KZSTRING_WHOLE_TEXT);
}

int Roster_MapIndex(int index) {
    // 192 entries spread evenly over 0-167, authored for this game.
    constexpr int kEntries = 192;
    constexpr int kLargest = 167;
    if (index < 0) index = 0;
    if (index >= kEntries) index = kEntries - 1;
    return index * kLargest / (kEntries - 1);
}

// ---------------------------------------------------------------------------
// Franchise scratch values.

int Team_GetFranchiseTeamValue(const TEAMDATA* team, int value) {
    int* values = TeamValues(team);
    return values && value >= 0 && value < FRANCHISE_TEAM_VALUE_COUNT ? values[value] : 0;
}
void Franchise_SetTeamValueFlag(const TEAMDATA* team, int value) {
    int* values = TeamValues(team);
    if (!values) return;
    values[10] = value;
    if (value != 0) values[11] = 1;
}
void Franchise_SetTeamValueSticky(const TEAMDATA* team) {
    int* values = TeamValues(team);
    if (values) values[11] = 1;
}
void Franchise_ResetSelection() {
    g_SelectionIndex[0] = g_SelectionIndex[1] = -1;
    g_SelectionValue[0] = g_SelectionValue[1] = -1.0f;
}
int Franchise_GetSelectionIndex(int which) { return which == 0 || which == 1 ? g_SelectionIndex[which] : -1; }
float Franchise_GetSelectionValue(int which) { return which == 0 || which == 1 ? g_SelectionValue[which] : -1.0f; }
