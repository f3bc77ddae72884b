#include "common/season/seasonawards.h"

#include <cstring>

#include "common/season/season.h"
#include "common/season/seasonschedule.h"
#include "qbl/gamemodes/playoffbracket.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/team.h"

namespace {

constexpr int kAwardWeeks = 40;
constexpr int kAwardMonths = 10;
constexpr int kMonthlyAward1 = 80;
constexpr int kMonthlyAward2 = 100;
constexpr int kMonthlyAward3 = 120;
constexpr uint16_t kNoVotePlayer = 0xFFFF;

// October (9) to July (6): the month's position in the season, -1 outside.
int AwardMonthSlot(int month) {
    if (month >= 9 && month <= 11) return month - 9;
    if (month >= 0 && month <= 6) return month + 3;
    return -1;
}

PLAYERDATA* AwardPlayer(uint16_t id) { return id ? Roster_FindPlayerById(id) : nullptr; }

// The award slot of a list's conference and month; null outside the season's
// months or the two conferences.
uint16_t* MonthlyAwardSlot(SEASON* season, int list, int conference_slot, int month) {
    const int slot = AwardMonthSlot(month);
    if (!season || slot < 0 || conference_slot < 0 || conference_slot > 1) return nullptr;
    return &season->award_slots[list + conference_slot * kAwardMonths + slot];
}

void SetMonthlyAward(SEASON* season, int list, uint16_t id, bool named, int conference_slot, int month) {
    uint16_t* slot = MonthlyAwardSlot(season, list, conference_slot, month);
    if (slot && named) *slot = id;
}

void SetMonthlyAward(int list, const PLAYERDATA* player, int conference_slot, int month) {
    SetMonthlyAward(Season_Get(), list, player ? player->PlayerId : 0, player != nullptr, conference_slot, month);
}

PLAYERDATA* GetMonthlyAward(int list, int conference_slot, int month) {
    const uint16_t* slot = MonthlyAwardSlot(Season_Get(), list, conference_slot, month);
    return slot ? AwardPlayer(*slot) : nullptr;
}

// List set 0 holds conference 1's players, list set 1 conference 0's.
int VoteListSetOf(const PLAYERDATA* player) {
    const int conference = player && player->Team ? Team_GetConference(player->Team) : 2;
    return conference == 1 ? 0 : conference == 0 ? 1 : -1;
}

void InsertIntoVoteList(FAN_VOTE_ENTRY* list, const FAN_VOTE_ENTRY& entry) {
    for (int place = 0; place < SEASON_VOTE_LIST_PLACES; ++place) {
        const FAN_VOTE_ENTRY& held = list[place];
        if (held.player_id != kNoVotePlayer && Roster_FindPlayerById(held.player_id) && held.votes >= entry.votes) continue;
        std::memmove(&list[place + 1], &list[place], sizeof(FAN_VOTE_ENTRY) * (SEASON_VOTE_LIST_PLACES - 1 - place));
        list[place] = entry;
        return;
    }
}

bool IsVoteListIndex(int list_set, int list) {
    return list_set >= 0 && list_set < SEASON_VOTE_LIST_CONFERENCES && list >= 0 && list < SEASON_VOTE_LIST_CATEGORIES;
}

}  // namespace

int Season_GetWeekIndex(const SEASON*, GAMEDATE date) {
    if (date == 0) return -1;
    const int year = Date_GetMonth(date) < 8 ? Date_GetYear(date) - 1 : Date_GetYear(date);
    GAMEDATE reference = Date_Make(year, 8, 30, 0, 0);
    while (Date_GetDayOfWeek(reference) != 1) reference = Date_PreviousDay(reference);
    return (Date_GetDaysSince2000(date) - Date_GetDaysSince2000(reference)) / 7;
}

bool Season_IsSeasonMonth(const SEASON*, int month) { return AwardMonthSlot(month) >= 0; }

void Season_SetWeeklyAward(const PLAYERDATA* player, int conference_slot, GAMEDATE date) {
    SEASON* season = Season_Get();
    const int week = Season_GetWeekIndex(season, date);
    if (!season || !player || week < 0 || week >= kAwardWeeks || conference_slot < 0 || conference_slot > 1) return;
    season->award_slots[conference_slot * kAwardWeeks + week] = player->PlayerId;
}

PLAYERDATA* Season_GetWeeklyAward(int conference_slot, GAMEDATE date) {
    const SEASON* season = Season_Get();
    const int week = Season_GetWeekIndex(season, date);
    if (!season || week < 0 || week >= kAwardWeeks || conference_slot < 0 || conference_slot > 1) return nullptr;
    return AwardPlayer(season->award_slots[conference_slot * kAwardWeeks + week]);
}

void Season_SetMonthlyAward1(const PLAYERDATA* player, int conference_slot, int month) {
    SetMonthlyAward(kMonthlyAward1, player, conference_slot, month);
}
PLAYERDATA* Season_GetMonthlyAward1(int conference_slot, int month) {
    return GetMonthlyAward(kMonthlyAward1, conference_slot, month);
}
void Season_SetMonthlyAward2In(SEASON* season, const TEAMDATA* record, int conference_slot, int month) {
    SetMonthlyAward(season, kMonthlyAward2, record ? record->TeamId : 0, record != nullptr, conference_slot, month);
}
void Season_SetMonthlyAward2(const TEAMDATA* record, int conference_slot, int month) {
    Season_SetMonthlyAward2In(Season_Get(), record, conference_slot, month);
}
TEAMDATA* Season_GetMonthlyAward2(int conference_slot, int month) {
    const uint16_t* slot = MonthlyAwardSlot(Season_Get(), kMonthlyAward2, conference_slot, month);
    return slot && *slot ? Roster_FindLinkedTeamById(*slot) : nullptr;
}
void Season_SetMonthlyAward3(const PLAYERDATA* player, int conference_slot, int month) {
    SetMonthlyAward(kMonthlyAward3, player, conference_slot, month);
}
PLAYERDATA* Season_GetMonthlyAward3(int conference_slot, int month) {
    return GetMonthlyAward(kMonthlyAward3, conference_slot, month);
}

void Season_AddVote(const PLAYERDATA* player, uint32_t votes) {
    SEASON* season = Season_Get();
    if (!season || !player || season->fan_vote_count >= SEASON_FAN_VOTE_CAPACITY) return;
    const int group = Player_GetPositionGroup(player);
    // Guards (group 1) vote in category 2, forwards and centres (2, 3) in 1.
    const uint32_t category = group == 1 ? 2u : group == 2 || group == 3 ? 1u : 0u;
    season->vote_lists_built = 0;
    season->fan_votes[season->fan_vote_count++] = {player->PlayerId, 0, category, votes};
}

uint32_t Season_GetVotesIn(const SEASON* season, const PLAYERDATA* player) {
    if (!season || !player) return 0;
    for (const FAN_VOTE_ENTRY& entry : season->fan_votes)
        if (entry.player_id != kNoVotePlayer && Roster_FindPlayerById(entry.player_id) == player) return entry.votes;
    return 0;
}

uint32_t Season_GetVotes(const PLAYERDATA* player) { return Season_GetVotesIn(Season_Get(), player); }

void Season_ClearVotes(SEASON* season) {
    if (!season) return;
    for (FAN_VOTE_ENTRY& entry : season->fan_votes) entry = {kNoVotePlayer, 0, 0, 0};
    season->fan_vote_count = 0;
}

void Season_ClearVotesOfCurrent() { Season_ClearVotes(Season_Get()); }

void Season_ClearVoteLists(SEASON* season) {
    if (!season) return;
    for (auto& list_set : season->vote_lists)
        for (int list = 0; list < 3; ++list)
            for (FAN_VOTE_ENTRY& place : list_set[list]) place = {kNoVotePlayer, 0, 0, 0};
    season->vote_lists_built = 0;
}

void Season_BuildVoteLists(SEASON* season) {
    if (!season || season->vote_lists_built) return;
    Season_ClearVoteLists(season);
    for (const FAN_VOTE_ENTRY& entry : season->fan_votes) {
        if (entry.player_id == kNoVotePlayer) continue;
        const int list_set = VoteListSetOf(Roster_FindPlayerById(entry.player_id));
        if (list_set < 0) continue;
        InsertIntoVoteList(season->vote_lists[list_set][entry.flags & 3u], entry);
        InsertIntoVoteList(season->vote_lists[list_set][0], entry);
    }
    season->vote_lists_built = 1;
}

int Season_CountVoteListEntries(SEASON* season, int list_set, int list) {
    if (!season || !IsVoteListIndex(list_set, list)) return 0;
    Season_BuildVoteLists(season);
    int count = 0;
    for (const FAN_VOTE_ENTRY& place : season->vote_lists[list_set][list])
        if (place.player_id != kNoVotePlayer && Roster_FindPlayerById(place.player_id)) ++count;
    return count;
}

PLAYERDATA* Season_GetVoteListPlayer(SEASON* season, int list_set, int list, int place) {
    if (!season || !IsVoteListIndex(list_set, list) || place < 1 || place > SEASON_VOTE_LIST_PLACES) return nullptr;
    Season_BuildVoteLists(season);
    const uint16_t id = season->vote_lists[list_set][list][place - 1].player_id;
    return id == kNoVotePlayer ? nullptr : Roster_FindPlayerById(id);
}

int Season_GetVoteRank(SEASON* season, const PLAYERDATA* player, int list) {
    const int list_set = VoteListSetOf(player);
    if (!season || list_set < 0 || !IsVoteListIndex(list_set, list)) return -1;
    Season_BuildVoteLists(season);
    for (int place = 0; place < SEASON_VOTE_LIST_PLACES; ++place)
        if (season->vote_lists[list_set][list][place].player_id == player->PlayerId) return place + 1;
    return -1;
}

void Season_UpdatePlayoffBracket(SEASON* season) {
    if (!season) return;
    TEAMDATA* seeds[2][8] = {};
    for (int word = 0; word < SEASON_SEED_COUNT; ++word) {
        const int32_t id = season->playoff_seeds[word];
        seeds[word / 8][word % 8] = id > 0 ? Roster_FindTeamById(static_cast<uint32_t>(id - 1)) : nullptr;
    }
    const int count = season->schedule.game_count;
    PlayoffBracket_Reset();
    PlayoffBracket_Rebuild(count > 0 ? season->schedule.games : nullptr, count, seeds[1], seeds[0]);
    const SEASON_GAME* current = Season_GetCurrentGameOf(season);
    if (!SeasonGame_IsStatus3(current)) return;
    static constexpr int kStageOfRound[] = {3, 2, 1, 1};
    const int round = Playoffs_GetRoundOfGame(current);
    GameMode_SetPlayoffStage(round >= 0 && round < 4 ? kStageOfRound[round] : 0);
}

void Season_ResetPlayoffStage() { GameMode_SetPlayoffStage(0); }
