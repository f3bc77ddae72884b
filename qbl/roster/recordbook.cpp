#include "qbl/roster/recordbook.h"

#include <algorithm>
#include <cfloat>

#include "common/season/seasonqueries.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosternames.h"

namespace {

constexpr int kDateBits = 21;
constexpr uint32_t kLowerIsBetter = 1u << 29, kResetBit = 1u << 30;
constexpr int kListKinds = 6;
constexpr int kModeTeams = 30;
constexpr int kCareerEventTeamRecord = 26, kCareerEventLeagueRecord = 27;

struct RECORD_DESCRIPTOR {
    int StatId;
    uint32_t TitleTextId;
    uint32_t UnitTextId;
    int QualifyingStatId;
    int MinimumSeason, MinimumCareer;
    float NewsBaseline;
    bool AlwaysChecked;
};
constexpr float kNoNews = FLT_MAX;
constexpr RECORD_DESCRIPTOR kDescriptors[RECORD_BOOK_INDICES] = {
    {60, 0x75B16286u, 0xF65655A6u, 0, 0, 0, 50.0f, true},
    {3, 0xB4EA3A27u, 0xF65655A6u, 0, 0, 0, kNoNews, true},
    {7, 0xE1DAC136u, 0xF65655A6u, 0, 0, 0, kNoNews, true},
    {1, 0xC34321DDu, 0xF65655A6u, 0, 0, 0, kNoNews, true},
    {114, 0x076003CAu, 0xF65655A6u, 0, 0, 0, 21.0f, true},
    {19, 0x6E8BD6E8u, 0xF65655A6u, 0, 0, 0, 17.0f, true},
    {17, 0x90EC134Du, 0xF65655A6u, 0, 0, 0, 8.0f, true},
    {16, 0x8107288Eu, 0xF65655A6u, 0, 0, 0, 8.0f, true},
    {186, 0x73C0E93Eu, 0xF65655A6u, 0, 0, 0, kNoNews, true},
    {20, 0x85346574u, 0xF65655A6u, 0, 0, 0, kNoNews, true},
    {123, 0x6B07C9FBu, 0x926A382Eu, 75, 50, 150, kNoNews, false},
    {160, 0x657945C8u, 0x5A12E33Eu, 4, 99, 495, kNoNews, false},
    {161, 0x71590097u, 0x5A12E33Eu, 8, 50, 250, kNoNews, false},
    {163, 0x56325474u, 0x5A12E33Eu, 2, 99, 495, kNoNews, false},
    {130, 0x9599CF19u, 0x926A382Eu, 75, 50, 150, kNoNews, false},
    {126, 0x593FB13Bu, 0x926A382Eu, 75, 50, 150, kNoNews, false},
    {132, 0xA4C335C9u, 0x926A382Eu, 75, 50, 150, kNoNews, false},
    {131, 0x340366BCu, 0x3E2E8EB6u, 75, 50, 150, kNoNews, false},
    {134, 0x9B8BF89Fu, 0x926A382Eu, 75, 50, 150, kNoNews, false},
    {75, 0x1962513Au, 0xF65655A6u, 0, 0, 0, kNoNews, true},
    {18, 0x677CB6D6u, 0xF65655A6u, 0, 0, 0, kNoNews, true},
};
// Where each league list starts in the league array and how long it is.
constexpr int kLeagueStart[kListKinds] = {0, 0, 0, 10, 20, 41};
constexpr int kLeagueLength[kListKinds] = {0, 0, 10, 10, 21, 21};
constexpr int kListScope[kListKinds] = {0, 0, 0, 0, 19, 24};

bool IsTeamList(int list_kind) { return list_kind == RECORD_LIST_TEAM || list_kind == RECORD_LIST_TEAM_SECOND; }
bool IsIndex(int index) { return index >= 0 && index < RECORD_BOOK_INDICES; }

bool IsEmptyText(const kzwchar* text) { return !text || text[0] == 0; }

float QualifyingStat(const RECORDDATA* entry, const PLAYERDATA* player) {
    const int kind = RecordEntry_GetListKind(entry);
    return Stat_GetPlayerStat(player, kDescriptors[RecordEntry_GetIndex(entry) % RECORD_BOOK_INDICES].QualifyingStatId,
                              kind < kListKinds ? kListScope[kind] : 0, 0);
}

bool Beats(const RECORDDATA* entry, float value) {
    if (!RecordEntry_IsLowerBetter(entry)) return value > entry->Value;
    if (value < entry->Value) return true;
    // An empty lower-is-better record (0, no holder) takes any value.
    return entry->Value == 0.0f && IsEmptyText(entry->FirstName) && IsEmptyText(entry->SecondName);
}

kzwchar* EmptyName() {
    // The roster's own empty text when its pool has one.
    static kzwchar fallback[1] = {0};
    kzwchar* shared = RosterNames_FindSharedName(fallback);
    return shared ? shared : fallback;
}

void TakeOver(RECORDDATA* entry, const PLAYERDATA* player, GAMEDATE date, float value) {
    entry->Value = value;
    const bool first_name_shown = !IsEmptyText(player->FirstName);
    entry->FirstName = first_name_shown ? player->FirstName : player->LastName;
    entry->SecondName = first_name_shown ? player->LastName : player->FirstName;
    uint32_t word = entry->Word & ~((1u << kDateBits) - 1u);
    word |= static_cast<uint32_t>(Date_GetDay(date)) & 31u;
    word |= static_cast<uint32_t>(std::min(Date_GetMonth(date) + 1, 15)) << 5;
    word |= static_cast<uint32_t>(std::min(Date_GetYearOffset(date) + 2000, 4095)) << 9;
    entry->Word = word;
}

void ResetRecord(RECORDDATA* entry) {
    if (!entry) return;
    entry->Word = (entry->Word & ~((1u << kDateBits) - 1u)) | kResetBit;
    entry->Value = 0.0f;
    entry->FirstName = EmptyName();
    entry->SecondName = entry->FirstName;
}

template <class VISIT>
void ForEachModeTeam(int team, VISIT visit) {
    if (team != -1) {
        if (TEAMDATA* found = GameMode_GetTeam(team)) visit(found);
        return;
    }
    for (int t = 0; t < kModeTeams; ++t)
        if (TEAMDATA* found = GameMode_GetTeam(t)) visit(found);
}

}  // namespace

RECORDDATA* Roster_GetRecordEntry(const TEAMDATA* team, int list_kind, int index) {
    if (IsTeamList(list_kind)) {
        if (!team || index < 0 || index >= RECORD_BOOK_TEAM_ENTRIES) return nullptr;
        return static_cast<RECORDDATA*>(team->RecordBook[list_kind * RECORD_BOOK_TEAM_ENTRIES + index]);
    }
    if (list_kind < RECORD_LIST_LEAGUE || list_kind >= kListKinds || index < 0 || index >= kLeagueLength[list_kind])
        return nullptr;
    return static_cast<RECORDDATA*>(Roster_GetRecord(ROSTER_TABLE_RECORDS, kLeagueStart[list_kind] + index));
}
RECORDDATA* Roster_GetRecordEntryAlt(const TEAMDATA* team, int list_kind, int index) {
    return Roster_GetRecordEntry(team, list_kind, index);
}

int RecordEntry_GetDay(const RECORDDATA* entry) { return static_cast<int>(Bits_Get(entry->Word, 0, 5)); }
int RecordEntry_GetMonth(const RECORDDATA* entry) { return static_cast<int>(Bits_Get(entry->Word, 5, 4)); }
int RecordEntry_GetYear(const RECORDDATA* entry) { return static_cast<int>(Bits_Get(entry->Word, 9, 12)); }
int RecordEntry_GetListKind(const RECORDDATA* entry) { return static_cast<int>(Bits_Get(entry->Word, 21, 3)); }
int RecordEntry_GetIndex(const RECORDDATA* entry) { return static_cast<int>(Bits_Get(entry->Word, 24, 5)); }
bool RecordEntry_IsLowerBetter(const RECORDDATA* entry) { return entry->Word & kLowerIsBetter; }
bool RecordEntry_IsReset(const RECORDDATA* entry) { return entry->Word & kResetBit; }

bool RecordEntry_IsEligible(const RECORDDATA* entry, const PLAYERDATA* player) {
    const int kind = RecordEntry_GetListKind(entry);
    if (kind != RECORD_LIST_SEASON && kind != RECORD_LIST_CAREER) return true;
    const RECORD_DESCRIPTOR& descriptor = kDescriptors[RecordEntry_GetIndex(entry) % RECORD_BOOK_INDICES];
    const int minimum = kind == RECORD_LIST_SEASON ? descriptor.MinimumSeason : descriptor.MinimumCareer;
    return QualifyingStat(entry, player) >= static_cast<float>(minimum);
}

bool RecordEntry_IsNews(const RECORDDATA* entry, const PLAYERDATA* player) {
    if (!RecordEntry_IsReset(entry)) return true;
    const int kind = RecordEntry_GetListKind(entry);
    if (kind == RECORD_LIST_SEASON || kind == RECORD_LIST_CAREER) return false;
    const float baseline = kDescriptors[RecordEntry_GetIndex(entry) % RECORD_BOOK_INDICES].NewsBaseline;
    const float qualifying = QualifyingStat(entry, player);
    return RecordEntry_IsLowerBetter(entry) ? qualifying <= baseline : qualifying >= baseline;
}

int RecordBook_GetStatId(int index) { return IsIndex(index) ? kDescriptors[index].StatId : 0; }
uint32_t RecordBook_GetTitleTextId(int index) { return IsIndex(index) ? kDescriptors[index].TitleTextId : 0; }
uint32_t RecordBook_GetUnitTextId(int index) { return IsIndex(index) ? kDescriptors[index].UnitTextId : 0; }

bool RecordBook_Check(int index, int list_kind, const PLAYERDATA* player, const TEAMDATA* team, GAMEDATE date,
                      float value) {
    if (!player || !IsIndex(index) || list_kind < 0 || list_kind >= kListKinds) return false;
    if (value == 0.0f && kListScope[list_kind] != 0)
        value = Stat_GetPlayerStat(player, kDescriptors[index].StatId, kListScope[list_kind], 0);
    RECORDDATA* entry = Roster_GetRecordEntry(team, list_kind, index);
    if (!entry || !Beats(entry, value) || !RecordEntry_IsEligible(entry, player)) return false;
    if (RecordEntry_IsNews(entry, player))
        Franchise_PostRecordNews({IsTeamList(list_kind) ? 0 : 1, index, static_cast<int>(value), player, team});
    TakeOver(entry, player, date, value);
    if (GameMode_GetKind() == GAMEMODE_CAREERMODE && player == CareerMode_GetPlayerData()) {
        const int code = IsTeamList(list_kind) ? kCareerEventTeamRecord : kCareerEventLeagueRecord;
        CareerMode_PostEvent({date, code, {list_kind, index, GameMode_GetTeamIndex(player->Team)}});
    }
    return true;
}

void RecordBook_CheckGame(const PLAYERDATA* player, const TEAMDATA* team, int second,
                          const float values[RECORD_BOOK_GAME_VALUES], GAMEDATE date) {
    if (!values) return;
    for (int index = 0; index < RECORD_BOOK_GAME_VALUES; ++index) {
        RecordBook_Check(index, second ? RECORD_LIST_TEAM_SECOND : RECORD_LIST_TEAM, player, team, date, values[index]);
        RecordBook_Check(index, second ? RECORD_LIST_LEAGUE_SECOND : RECORD_LIST_LEAGUE, player, team, date,
                         values[index]);
    }
}

static void CheckLongList(int list_kind, const PLAYERDATA* player, const TEAMDATA* team, int all, GAMEDATE date) {
    for (int index = 0; index < RECORD_BOOK_INDICES; ++index)
        if (all || kDescriptors[index].AlwaysChecked) RecordBook_Check(index, list_kind, player, team, date, 0.0f);
}

void RecordBook_CheckSeason(const PLAYERDATA* player, const TEAMDATA* team, int all, GAMEDATE date) {
    CheckLongList(RECORD_LIST_SEASON, player, team, all, date);
}
void RecordBook_CheckCareer(const PLAYERDATA* player, const TEAMDATA* team, int all, GAMEDATE date) {
    CheckLongList(RECORD_LIST_CAREER, player, team, all, date);
}

void RecordBook_ResetEntry(int list_kind, int index, int team) {
    if (!IsTeamList(list_kind)) return ResetRecord(Roster_GetRecordEntry(nullptr, list_kind, index));
    ForEachModeTeam(team, [&](TEAMDATA* t) { ResetRecord(Roster_GetRecordEntry(t, list_kind, index)); });
}

void RecordBook_ResetList(int list_kind, int team) {
    const int length = IsTeamList(list_kind)                        ? RECORD_BOOK_TEAM_ENTRIES
                       : (list_kind >= 0 && list_kind < kListKinds) ? kLeagueLength[list_kind]
                                                                    : 0;
    for (int index = 0; index < length; ++index) RecordBook_ResetEntry(list_kind, index, team);
}

void RecordBook_ResetLeague() {
    for (int kind = RECORD_LIST_LEAGUE; kind <= RECORD_LIST_CAREER; ++kind) RecordBook_ResetList(kind, -1);
}

void RecordBook_ResetTeams(int team) {
    RecordBook_ResetList(RECORD_LIST_TEAM, team);
    RecordBook_ResetList(RECORD_LIST_TEAM_SECOND, team);
}
