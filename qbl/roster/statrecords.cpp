#include "qbl/roster/statrecords.h"

#include <cstring>
#include <initializer_list>

#include "common/season/seasonqueries.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterlists.h"
#include "qbl/roster/team.h"

namespace {

int g_StealStart = STAT_STEAL_START;

// ---------------------------------------------------------------------------
// Player stat record layout: the word (of the eight from byte 16), the low
// bit and the width of each stored field; groups share one 2-bit value.
enum FIELD_KIND { PLAIN, SINGLE, GROUP, RAW16, RAW16_SIGNED, NONE };
struct STAT_FIELD {
    FIELD_KIND kind;
    int word, low, width;
    uint32_t group_value;
};
constexpr STAT_FIELD kPlayerFields[35] = {
    {PLAIN, 0, 0, 7, 0},   {PLAIN, 0, 7, 7, 0},   {PLAIN, 0, 14, 13, 0}, {PLAIN, 7, 0, 13, 0},     // 0-3
    {PLAIN, 1, 0, 12, 0},  {PLAIN, 1, 12, 13, 0}, {PLAIN, 4, 22, 10, 0}, {PLAIN, 4, 0, 11, 0},     // 4-7
    {PLAIN, 3, 0, 11, 0},  {PLAIN, 3, 11, 11, 0}, {PLAIN, 3, 22, 10, 0}, {PLAIN, 5, 0, 16, 0},     // 8-11
    {PLAIN, 2, 0, 11, 0},  {PLAIN, 2, 11, 11, 0}, {PLAIN, 2, 22, 10, 0}, {PLAIN, 4, 11, 11, 0},    // 12-15
    {PLAIN, 5, 16, 15, 0}, {RAW16, 6, 0, 16, 0},  {RAW16_SIGNED, 6, 16, 16, 0},                    // 16-18
    {SINGLE, 0, 27, 1, 0}, {SINGLE, 0, 28, 1, 0}, {SINGLE, 0, 29, 1, 0}, {SINGLE, 0, 30, 1, 0},    // 19-22
    {SINGLE, 0, 31, 1, 0}, {GROUP, 1, 25, 2, 1},  {GROUP, 1, 25, 2, 2},  {GROUP, 1, 25, 2, 3},     // 23-26
    {GROUP, 1, 27, 2, 1},  {GROUP, 1, 27, 2, 2},  {GROUP, 1, 29, 2, 1},  {GROUP, 1, 29, 2, 2},     // 27-30
    {SINGLE, 1, 31, 1, 0}, {SINGLE, 5, 31, 1, 0}, {NONE, 0, 0, 0, 0},    {NONE, 0, 0, 0, 0},       // 31-34
};
constexpr int kSeasonYearWord = 7;

// Team stat record: byte offset and width of fields 0-25.
struct TEAM_FIELD {
    int offset, bytes;
};
constexpr TEAM_FIELD kTeamFields[26] = {
    {0, 1},  {1, 1},  {4, 2},  {6, 2},  {8, 2},  {10, 2}, {12, 2}, {14, 2}, {16, 2}, {18, 2}, {20, 2}, {22, 2}, {24, 2},
    {26, 2}, {28, 2}, {46, 2}, {30, 2}, {32, 2}, {34, 2}, {2, 2},  {36, 2}, {38, 2}, {40, 2}, {48, 2}, {42, 2}, {44, 2},
};
constexpr int kTeamStoredFields = 26;

PLAYERSTATDATA* PlayerRecord(int index) {
    if (index < 0 || static_cast<uint32_t>(index) >= Roster_GetPlayerStatCount()) return nullptr;
    return static_cast<PLAYERSTATDATA*>(Roster_GetPlayerStatByIndex(index));
}
TEAMSTATDATA* TeamRecord(int index) {
    if (index < 0 || static_cast<uint32_t>(index) >= Roster_GetCount(ROSTER_TABLE_TEAM_STATS)) return nullptr;
    return static_cast<TEAMSTATDATA*>(Roster_GetRecord(ROSTER_TABLE_TEAM_STATS, index));
}
COACHSTATDATA* CoachRecord(int index) {
    if (index < 0 || static_cast<uint32_t>(index) >= Roster_GetCount(ROSTER_TABLE_COACH_STATS)) return nullptr;
    return static_cast<COACHSTATDATA*>(Roster_GetRecord(ROSTER_TABLE_COACH_STATS, index));
}

// ---------------------------------------------------------------------------
// Free lists.

FRANCHISE_STAT_FREE_LIST* List(int pool) { return Franchise_GetStatFreeList(pool); }

int TakeFromList(int pool) {
    FRANCHISE_STAT_FREE_LIST* list = List(pool);
    if (list->Count <= 0) return -1;
    --list->Count;
    int index = list->Entries[list->Count];
    list->Entries[list->Count] = -1;
    if (list->Count < list->LowWater) list->LowWater = list->Count;
    return index;
}

void GiveToList(int pool, int index) {
    FRANCHISE_STAT_FREE_LIST* list = List(pool);
    if (index < 0 || list->Count >= list->Capacity) return;
    list->Entries[list->Count++] = static_cast<int16_t>(index);
}

void StartRebuild(int pool, uint32_t pool_size) {
    FRANCHISE_STAT_FREE_LIST* list = List(pool);
    for (int i = 0; i < list->Capacity; ++i)
        list->Entries[i] = static_cast<uint32_t>(i) < pool_size ? static_cast<int16_t>(i) : -1;
    int count = pool_size < static_cast<uint32_t>(list->Capacity) ? static_cast<int>(pool_size) : list->Capacity;
    list->Count = list->LowWater = count;
}

void MarkInUse(int pool, int index) {
    FRANCHISE_STAT_FREE_LIST* list = List(pool);
    if (index >= 0 && index < list->Capacity) list->Entries[index] = -1;
}

void FinishRebuild(int pool) {
    FRANCHISE_STAT_FREE_LIST* list = List(pool);
    int kept = 0;
    for (int i = 0; i < list->Capacity; ++i)
        if (list->Entries[i] != -1) list->Entries[kept++] = list->Entries[i];
    for (int i = kept; i < list->Capacity; ++i) list->Entries[i] = -1;
    list->Count = list->LowWater = kept;
}

// ---------------------------------------------------------------------------
// Stealing a player record from the oldest history of computer teams first.

int StealFrom(bool user_teams, int season) {
    for (int t = 0; t < GameMode_GetTeamCount(); ++t) {
        TEAMDATA* team = GameMode_GetTeam(t);
        if (!team || Team_IsUserControlled(team) != user_teams) continue;
        for (int slot = 0; slot < team->RosterCount && slot < TEAM_ROSTER_SLOTS; ++slot) {
            PLAYERDATA* player = team->Roster[slot];
            if (!player) continue;
            int index = player->StatRecordIndex[season];
            PLAYERSTATDATA* record = PlayerRecord(index);
            if (!record) continue;
            player->StatRecordIndex[season] = -1;
            memset(record, 0, sizeof *record);
            return index;
        }
    }
    return -1;
}

int StealPlayerRecord() {
    for (bool user_teams : {false, true}) {
        for (int season = g_StealStart; season >= 0; --season) {
            int index = StealFrom(user_teams, season);
            if (index >= 0) return index;
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Player slots with the history shift.

bool HasHistoryShift(const PLAYERDATA* player) { return Bits_Get(player->HistoryWord, 0, 1) != 0; }

int StageValue() {
    uint32_t kind = GameMode_GetKind();
    return kind == GAMEMODE_FRANCHISE || kind == GAMEMODE_CAREERMODE ? GameMode_GetCurrentYear() : 0;
}

// The slot a read of seasons back uses, or -1 when it reads nothing.
int ReadSlot(const PLAYERDATA* player, int seasons_back) {
    if (Roster_GetPlayoffStatsMode() == 1) return seasons_back == 0 ? PLAYER_PLAYOFF_STAT_SLOT : -1;
    if (seasons_back < 0 || seasons_back >= PLAYER_HISTORY_SEASONS) return -1;
    int slot = seasons_back;
    if (HasHistoryShift(player) && seasons_back > StageValue()) slot -= Player_GetHistoryOffset(player);
    return slot >= 0 && slot < PLAYER_HISTORY_SEASONS ? slot : -1;
}

int CurrentWriteSlot() { return Roster_GetPlayoffStatsMode() == 1 ? PLAYER_PLAYOFF_STAT_SLOT : 0; }

void ReleasePlayerSlot(PLAYERDATA* player, int slot) {
    int index = player->StatRecordIndex[slot];
    if (PlayerRecord(index)) GiveToList(FRANCHISE_POOL_PLAYER, index);
    player->StatRecordIndex[slot] = -1;
}

void ClearSeasonCounters(PLAYERDATA* player) {
    Bits_Set(&player->HighWords[1], 27, 5, 0);
    Bits_Set(&player->HighWords[3], 0, 27, 0);
    Bits_Set(&player->HighWords[4], 0, 12, 0);
    Bits_Set(&player->Word23C, 7, 7, 0);
    player->HighWords[2] = 0;
}

TEAMSTATDATA* TeamSlotRecord(const TEAMDATA* team, int slot) {
    if (!team || slot < 0 || slot >= TEAM_STAT_SLOTS) return nullptr;
    return TeamRecord(team->StatRecordIndex[slot]);
}

int CurrentPart() { return GameMode_IsInPlayoffs() ? 1 : 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Player stat record fields.

uint32_t PlayerStat_GetField(const PLAYERSTATDATA* record, int field) {
    if (!record || field < 0 || field > 34) return 0;
    if (field == 34) return 0xFFFFFFFFu;
    const STAT_FIELD& f = kPlayerFields[field];
    uint32_t word = record->Words[f.word];
    switch (f.kind) {
        case PLAIN:
        case SINGLE:
        case RAW16: return Bits_Get(word, f.low, f.width);
        case RAW16_SIGNED: return static_cast<uint32_t>(Bits_GetSigned(word, f.low, f.width));
        case GROUP: return Bits_Get(word, f.low, f.width) == f.group_value ? 1u : 0u;
        default: return 0;
    }
}

uint32_t PlayerStat_GetFieldAlt(const PLAYERSTATDATA* record, int field) { return PlayerStat_GetField(record, field); }

int PlayerStat_SetField(PLAYERSTATDATA* record, int field, uint32_t value) {
    if (!record || field < 0 || field > 34) return 1;
    const STAT_FIELD& f = kPlayerFields[field];
    uint32_t* word = &record->Words[f.word];
    switch (f.kind) {
        case PLAIN: {
            uint32_t all_ones = (1u << f.width) - 1u;
            Bits_Set(word, f.low, f.width, value >= all_ones ? all_ones : value);
            break;
        }
        case SINGLE: Bits_Set(word, f.low, 1, value != 0); break;
        case RAW16:
        case RAW16_SIGNED: Bits_Set(word, f.low, 16, value & 0xFFFFu); break;
        case GROUP: Bits_Set(word, f.low, f.width, value != 0 ? f.group_value : 0u); break;
        default: break;
    }
    return 1;
}

int PlayerStat_AddToField(PLAYERSTATDATA* record, int field, int amount) {
    return PlayerStat_SetField(record, field, PlayerStat_GetField(record, field) + static_cast<uint32_t>(amount));
}

int PlayerStat_GetSeasonYear(const PLAYERSTATDATA* record) {
    return record ? static_cast<int>(Bits_Get(record->Words[kSeasonYearWord], 13, 8)) : 0;
}
void PlayerStat_SetSeasonYear(PLAYERSTATDATA* record, int year) {
    if (record) Bits_Set(&record->Words[kSeasonYearWord], 13, 8, static_cast<uint32_t>(year));
}

bool Roster_IsValidPlayerStatIndex(int index) {
    if (index & 0x8000) return false;
    return index >= 0 && static_cast<uint32_t>(index) < Roster_GetPlayerStatCount();
}

// ---------------------------------------------------------------------------
// Team records.

int TeamStat_GetField(const TEAMSTATDATA* record, int field) {
    if (!record || field < 0) return 0;
    if (field < kTeamStoredFields) {
        const TEAM_FIELD& f = kTeamFields[field];
        if (f.bytes == 1) return record->Bytes[f.offset];
        uint16_t value;
        memcpy(&value, record->Bytes + f.offset, sizeof value);
        return value;
    }
    switch (field) {
        case 26: return TeamStat_GetField(record, 5) - TeamStat_GetField(record, 7);
        case 27: return TeamStat_GetField(record, 6) - TeamStat_GetField(record, 8);
        case 28: return TeamStat_GetField(record, 0) + TeamStat_GetField(record, 1);
        default: return 0;
    }
}

int Team_GetStatSlot(int season, int part) { return season < 0 ? -1 : part + 2 * season; }

int Team_GetStatRecordField(const TEAMDATA* team, int field, int slot) {
    return TeamStat_GetField(TeamSlotRecord(team, slot), field);
}

int Team_GetSeasonStatField(const TEAMDATA* team, int field, int season, int part) {
    if (season < 0) return -1;
    return Team_GetStatRecordField(team, field, Team_GetStatSlot(season, part));
}

int Team_GetCurrentStatField(const TEAMDATA* team, int field) {
    return Team_GetSeasonStatField(team, field, 0, CurrentPart());
}

bool Team_SetSeasonStatField(TEAMDATA* team, int field, int value, int season, int part) {
    if (!team || field < 0 || field >= kTeamStoredFields || season < 0) return false;
    int slot = Team_GetStatSlot(season, part);
    if (slot >= TEAM_STAT_SLOTS) return false;
    TEAMSTATDATA* record = TeamSlotRecord(team, slot);
    if (!record) {
        int index = Roster_AllocTeamStatRecord();
        record = TeamRecord(index);
        if (!record) return false;  // an exhausted pool drops the write
        team->StatRecordIndex[slot] = static_cast<int16_t>(index);
    }
    const TEAM_FIELD& f = kTeamFields[field];
    if (f.bytes == 1) {
        record->Bytes[f.offset] = static_cast<uint8_t>(value);
    } else {
        uint16_t stored = static_cast<uint16_t>(value);
        memcpy(record->Bytes + f.offset, &stored, sizeof stored);
    }
    return true;
}

bool Team_AddCurrentStat(TEAMDATA* team, int field, int amount) {
    int part = CurrentPart();
    return Team_SetSeasonStatField(team, field, Team_GetSeasonStatField(team, field, 0, part) + amount, 0, part);
}

void Team_ReleaseSeasonStatRecord(TEAMDATA* team, int season, int part) {
    if (season >= 0) Team_ReleaseStatRecord(team, Team_GetStatSlot(season, part));
}

void Team_ReleaseStatRecord(TEAMDATA* team, int slot) {
    if (!team || slot < 0 || slot >= TEAM_STAT_SLOTS) return;
    int index = team->StatRecordIndex[slot];
    if (!TeamRecord(index)) return;
    GiveToList(FRANCHISE_POOL_TEAM, index);
    team->StatRecordIndex[slot] = -1;
}

// ---------------------------------------------------------------------------
// Player records.

int Player_GetHistoryOffset(const PLAYERDATA* player) {
    if (!player || !HasHistoryShift(player) || Roster_GetPlayerStatCount() == 0) return 0;
    for (int slot = 0; slot < PLAYER_STAT_SLOTS; ++slot) {
        const PLAYERSTATDATA* record = PlayerRecord(player->StatRecordIndex[slot]);
        if (record && PlayerStat_GetSeasonYear(record) != 0) return STAT_BASE_SEASON_YEAR - PlayerStat_GetSeasonYear(record);
    }
    return PlayerRecord(player->StatRecordIndex[PLAYER_PLAYOFF_STAT_SLOT]) ? STAT_BASE_SEASON_YEAR : 0;
}

uint32_t Player_GetSeasonStat(const PLAYERDATA* player, int field, int seasons_back) {
    if (!player) return 0;
    int slot = ReadSlot(player, seasons_back);
    return slot < 0 ? 0 : Player_GetStatSlotField(player, field, slot);
}

uint32_t Player_GetCurrentStat(const PLAYERDATA* player, int field) { return Player_GetSeasonStat(player, field, 0); }

uint32_t Player_GetStatSlotField(const PLAYERDATA* player, int field, int slot) {
    if (!player || slot < 0 || slot >= PLAYER_STAT_SLOTS) return 0;
    return PlayerStat_GetField(PlayerRecord(player->StatRecordIndex[slot]), field);
}

uint32_t Player_GetCareerStatTotal(const PLAYERDATA* player, int field) {
    uint32_t total = 0;
    for (int slot = 0; slot < PLAYER_HISTORY_SEASONS; ++slot) total += Player_GetStatSlotField(player, field, slot);
    return total;
}

bool Player_SetCurrentStat(PLAYERDATA* player, TEAMDATA* team, int field, uint32_t value) {
    if (!player) return false;
    int slot = CurrentWriteSlot();
    PLAYERSTATDATA* record = PlayerRecord(player->StatRecordIndex[slot]);
    if (!record) {
        int index = Roster_AllocPlayerStatRecord();
        record = PlayerRecord(index);
        if (!record) return false;  // nothing to take or steal: the write is dropped
        player->StatRecordIndex[slot] = static_cast<int16_t>(index);
    }
    if (team) {
        if (!record->FirstTeam) record->FirstTeam = team;
        else if (record->FirstTeam != team) record->SecondTeam = team;
    }
    return PlayerStat_SetField(record, field, value) != 0;
}

bool Player_AddCurrentStat(PLAYERDATA* player, TEAMDATA* team, int field, int amount) {
    return Player_SetCurrentStat(player, team, field, Player_GetCurrentStat(player, field) + static_cast<uint32_t>(amount));
}

TEAMDATA* Player_GetSeasonTeam(const PLAYERDATA* player, int which, int scope, int seasons_back) {
    if (!player || scope == 24) return nullptr;
    int back = scope == 21 ? 1 : (scope == 23 ? seasons_back : 0);
    int slot = ReadSlot(player, back);
    if (slot < 0) return nullptr;
    const PLAYERSTATDATA* record = PlayerRecord(player->StatRecordIndex[slot]);
    if (!record) return nullptr;
    return which == 0 ? record->FirstTeam : record->SecondTeam;
}

void Player_ReleaseStatSlot(PLAYERDATA* player, int slot) {
    if (!player || slot < 0 || slot >= PLAYER_STAT_SLOTS) return;
    if (slot < PLAYER_PLAYOFF_STAT_SLOT && HasHistoryShift(player) && slot > StageValue()) {
        slot -= Player_GetHistoryOffset(player);
        if (slot < 0 || slot >= PLAYER_HISTORY_SEASONS) return;
    }
    ReleasePlayerSlot(player, slot);
}

void Player_ReleasePlayoffStats(PLAYERDATA* player) {
    if (player) ReleasePlayerSlot(player, PLAYER_PLAYOFF_STAT_SLOT);
}

void Player_ResetSeasonStats(PLAYERDATA* player) {
    if (!player) return;
    ClearSeasonCounters(player);
    // The mode's season-high trackers are reset with them once the mode
    // keeps its trackers.
    if (Roster_GetPlayoffStatsMode() == 1) {
        Player_ReleasePlayoffStats(player);
        return;
    }
    Bits_Set(&player->HistoryWord, 20, 8, 0);
    Bits_Set(&player->HighWords[0], 0, 29, 0);
    Bits_Set(&player->HighWords[1], 0, 27, 0);
    Bits_Set(&player->DraftWord, 0, 12, 0);
    Bits_Set(&player->Word23C, 0, 7, 0);
    for (int slot = 0; slot < PLAYER_HISTORY_SEASONS; ++slot) Player_ReleaseStatSlot(player, slot);
}

// ---------------------------------------------------------------------------
// Coach records: 39 indices from byte 24 of the record.

int Coach_GetStatIndex(const COACHDATA* coach, int slot) {
    if (!coach || slot < 0 || slot >= COACH_STAT_SLOTS) return -1;
    int16_t index;
    memcpy(&index, coach->Bytes018 + 2 * slot, sizeof index);
    return index;
}
void Coach_SetStatIndex(COACHDATA* coach, int slot, int index) {
    if (!coach || slot < 0 || slot >= COACH_STAT_SLOTS) return;
    int16_t stored = static_cast<int16_t>(index);
    memcpy(coach->Bytes018 + 2 * slot, &stored, sizeof stored);
}

namespace {
uint32_t CoachRecordField(const COACHSTATDATA* record, int field) {
    if (!record || field < 0 || field > 5) return 0;
    if (field < 4) return record->Values[field];
    return record->Flags[field - 4] != 0;
}
}  // namespace

uint32_t Coach_GetSeasonStatField(const COACHDATA* coach, int field, int seasons_back) {
    return CoachRecordField(CoachRecord(Coach_GetStatIndex(coach, seasons_back)), field);
}
uint32_t SeasonHistory_GetValue(const uint16_t* history, int slot, int seasons_back) {
    if (!history || seasons_back < 0 || seasons_back >= SEASON_HISTORY_ENTRIES) return 0;
    return CoachRecordField(CoachRecord(static_cast<int16_t>(history[seasons_back])), slot);
}
uint32_t SeasonHistory_GetTotal(const uint16_t* history, int slot) {
    uint32_t total = 0;
    for (int season = 0; season < SEASON_HISTORY_ENTRIES; ++season) total += SeasonHistory_GetValue(history, slot, season);
    return total;
}
uint32_t Coach_GetSeasonStatFieldAlt(const COACHDATA* coach, int field, int seasons_back) {
    return Coach_GetSeasonStatField(coach, field, seasons_back);
}
uint32_t Coach_GetCareerStatTotal(const COACHDATA* coach, int field) {
    uint32_t total = 0;
    for (int season = 0; season < COACH_STAT_SLOTS; ++season) total += Coach_GetSeasonStatField(coach, field, season);
    return total;
}
void Coach_ReleaseStatRecords(COACHDATA* coach) {
    for (int slot = 0; slot < COACH_STAT_SLOTS && coach; ++slot) {
        int index = Coach_GetStatIndex(coach, slot);
        if (!CoachRecord(index)) continue;
        GiveToList(FRANCHISE_POOL_COACH, index);
        Coach_SetStatIndex(coach, slot, -1);
    }
}

// ---------------------------------------------------------------------------
// Pools.

int Roster_AllocTeamStatRecord() {
    int index = TakeFromList(FRANCHISE_POOL_TEAM);
    TEAMSTATDATA* record = TeamRecord(index);
    if (!record) return -1;
    memset(record, 0, sizeof *record);
    return index;
}

int Roster_AllocPlayerStatRecord() {
    int index = TakeFromList(FRANCHISE_POOL_PLAYER);
    PLAYERSTATDATA* record = PlayerRecord(index);
    if (!record) return StealPlayerRecord();
    memset(record, 0, sizeof *record);
    return index;
}

int Roster_AllocCoachStatRecord() {
    int index = TakeFromList(FRANCHISE_POOL_COACH);
    COACHSTATDATA* record = CoachRecord(index);
    if (!record) return -1;
    memset(record, 0, sizeof *record);
    return index;
}

void Roster_RebuildTeamStatFreeList() {
    StartRebuild(FRANCHISE_POOL_TEAM, Roster_GetCount(ROSTER_TABLE_TEAM_STATS));
    for (uint32_t t = 0; t < Roster_GetTeamCount(); ++t) {
        TEAMDATA* team = Roster_GetTeamByIndex(t);
        for (int slot = 0; slot < TEAM_STAT_SLOTS; ++slot) MarkInUse(FRANCHISE_POOL_TEAM, team->StatRecordIndex[slot]);
    }
    FinishRebuild(FRANCHISE_POOL_TEAM);
}

void Roster_RebuildPlayerStatFreeList() {
    StartRebuild(FRANCHISE_POOL_PLAYER, Roster_GetPlayerStatCount());
    for (uint32_t p = 0; p < Roster_GetPlayerCount(); ++p) {
        PLAYERDATA* player = Roster_GetPlayerByIndex(p);
        bool keeps = Player_IsInUse(player) || HasHistoryShift(player);
        for (int slot = 0; slot < PLAYER_STAT_SLOTS; ++slot) {
            if (slot == 21) continue;
            // The playoff record (slot 22) is owned like the seasons: left
            // free it would be handed to a second owner.
            if (keeps) MarkInUse(FRANCHISE_POOL_PLAYER, player->StatRecordIndex[slot]);
            else player->StatRecordIndex[slot] = -1;
        }
    }
    FinishRebuild(FRANCHISE_POOL_PLAYER);
    g_StealStart = STAT_STEAL_START;
    Roster_ResetStatsMode();
}

void Roster_RebuildCoachStatFreeList() {
    StartRebuild(FRANCHISE_POOL_COACH, Roster_GetCount(ROSTER_TABLE_COACH_STATS));
    for (uint32_t c = 0; c < Roster_GetCoachCount(); ++c) {
        COACHDATA* coach = Roster_GetCoachByIndex(c);
        bool employed = Bits_Get(coach->RoleWord, 28, 2) == 0;
        for (int slot = 0; slot < COACH_STAT_SLOTS; ++slot) {
            if (employed) MarkInUse(FRANCHISE_POOL_COACH, Coach_GetStatIndex(coach, slot));
            else Coach_SetStatIndex(coach, slot, -1);
        }
    }
    FinishRebuild(FRANCHISE_POOL_COACH);
}

void Roster_RollOverTeamStats() {
    for (uint32_t t = 0; t < Roster_GetTeamCount(); ++t) {
        TEAMDATA* team = Roster_GetTeamByIndex(t);
        Team_ReleaseStatRecord(team, 2);
        Team_ReleaseStatRecord(team, 3);
        if (TeamSlotRecord(team, 0)) {
            Team_SetSeasonStatField(team, 24, static_cast<int>(Stat_GetTeamStat(team, 19, 3, 0)), 0, 0);
            Team_SetSeasonStatField(team, 25, static_cast<int>(Stat_GetTeamStat(team, 19, 4, 0)), 0, 0);
            Team_SetSeasonStatField(team, 24, static_cast<int>(Stat_GetTeamStat(team, 48, 3, 0)), 0, 1);
            Team_SetSeasonStatField(team, 25, static_cast<int>(Stat_GetTeamStat(team, 48, 4, 0)), 0, 1);
        }
        team->StatRecordIndex[2] = team->StatRecordIndex[0];
        team->StatRecordIndex[3] = team->StatRecordIndex[1];
        team->StatRecordIndex[0] = team->StatRecordIndex[1] = -1;
    }
}

void Roster_RollOverPlayerStats() {
    for (uint32_t p = 0; p < Roster_GetPlayerCount(); ++p) {
        PLAYERDATA* player = Roster_GetPlayerByIndex(p);
        if (!Player_IsInUse(player)) continue;
        ClearSeasonCounters(player);
        int oldest = PLAYER_HISTORY_SEASONS - 1;
        if (HasHistoryShift(player) && StageValue() < oldest) oldest -= Player_GetHistoryOffset(player);
        if (oldest >= 0 && oldest < PLAYER_HISTORY_SEASONS) ReleasePlayerSlot(player, oldest);
        memmove(&player->StatRecordIndex[1], &player->StatRecordIndex[0], sizeof(int16_t) * (PLAYER_HISTORY_SEASONS - 1));
        player->StatRecordIndex[0] = -1;
        ReleasePlayerSlot(player, PLAYER_PLAYOFF_STAT_SLOT);
    }
    g_StealStart = STAT_STEAL_START;
}
