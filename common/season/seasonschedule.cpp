#include "common/season/seasonschedule.h"

#include <algorithm>
#include <cstring>

#include "common/online/onlinestatservice.h"
#include "common/season/season.h"
#include "common/season/seasonawards.h"
#include "common/season/seasonglobals.h"
#include "kzlibrary/heap/kzheap.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/playoffbracket.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"

namespace {

constexpr GAMEDATE kScheduleSequenceMask = 0x1Fu;
constexpr GAMEDATE kScheduleOneMinute = 0x20u;
constexpr int kScheduleDefaultHour = 19;

SEASON_SCHEDULE* ScheduleOfSeason() {
    SEASON* season = Season_GetGlobals().season;
    return season ? &season->schedule : nullptr;
}

int ScheduleCount(const SEASON_SCHEDULE* schedule) {
    return schedule ? std::clamp(schedule->game_count, 0, SEASON_MAX_GAMES) : 0;
}

bool ScheduleTeamPlays(const SEASON_GAME& game, const TEAMDATA* team) { return !team || game.HasTeamId(team); }

// Position of a game of the schedule, -1 for a pointer that is not one.
int SchedulePosition(const SEASON_SCHEDULE* schedule, const SEASON_GAME* game) {
    if (!schedule || !game) return -1;
    // Compared as addresses: the pointer may name a record outside the schedule.
    const auto first = reinterpret_cast<uintptr_t>(schedule->games);
    const auto at = reinterpret_cast<uintptr_t>(game);
    if (at < first || (at - first) % sizeof(SEASON_GAME) != 0) return -1;
    const uintptr_t i = (at - first) / sizeof(SEASON_GAME);
    return i < static_cast<uintptr_t>(ScheduleCount(schedule)) ? static_cast<int>(i) : -1;
}

// The calendar day of a date (hour and minute 0) and the day after it.
GAMEDATE ScheduleDayOf(GAMEDATE date) {
    return Date_Make(Date_GetYear(date), Date_GetMonth(date), Date_GetDay(date), 0, 0);
}

bool SameScheduleDay(GAMEDATE a, GAMEDATE b) { return Date_GetDaysSince2000(a) == Date_GetDaysSince2000(b); }

// Nearest game before (step -1) or after (step 1) a position in which the
// team plays and, when given, the other team plays too.
SEASON_GAME* WalkForMeeting(SEASON_SCHEDULE* schedule, int from, int step, const TEAMDATA* team, const TEAMDATA* other) {
    for (int i = from; i >= 0 && i < ScheduleCount(schedule); i += step) {
        const SEASON_GAME& game = schedule->games[i];
        if (ScheduleTeamPlays(game, team) && (!other || game.HasTeamId(other))) return &schedule->games[i];
    }
    return nullptr;
}

GAMEDATE FirstSpecialDate(SEASON_SCHEDULE* schedule, int kind, SEASON_GAME** found) {
    *found = nullptr;
    if (!schedule) return 0;
    int32_t& cache = schedule->first_special_game[kind - 1];
    if (cache != SEASON_NO_GAME && cache >= 0 && cache < ScheduleCount(schedule) &&
        SeasonGame_GetFlagKind(&schedule->games[cache]) == kind) {
        *found = &schedule->games[cache];
        return found[0]->date;
    }
    cache = SEASON_NO_GAME;
    for (int i = 0; i < ScheduleCount(schedule); ++i)
        if (SeasonGame_GetFlagKind(&schedule->games[i]) == kind) {
            cache = i;
            *found = &schedule->games[i];
            return schedule->games[i].date;
        }
    return 0;
}

// After a game entered the schedule at index i (or left it), the season's
// indexes above it move along; unsigned, so "no game" (1472) moves too.
void ShiftSeasonIndexes(SEASON* season, int index, int step) {
    for (int32_t* value : {&season->current_game_index, &season->first_unplayed_index})
        if (static_cast<uint32_t>(*value) > static_cast<uint32_t>(index)) *value += step;
}

int SpecialKindOf(const TEAMDATA* home, const TEAMDATA* away) {
    if (!home || !away) return 0;
    const int a = Team_GetKind(home), b = Team_GetKind(away);
    if ((a == 5 && b == 6) || (a == 6 && b == 5)) return 1;
    if ((a == 10 && b == 11) || (a == 11 && b == 10)) return 2;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Life cycle

SEASON* Season_Create() {
    void* block = KZ_ALLOCATE_ALIGNED(sizeof(SEASON), 8);
    if (!block) return nullptr;
    auto* season = static_cast<SEASON*>(block);
    std::memset(season, 0, sizeof *season);
    Season_Construct(season);
    return season;
}

void Season_Construct(SEASON* season) {
    if (!season) return;
    Schedule_Construct(&season->schedule);
    Season_BindStorages(season);
    Season_Reset(season);
}

void Season_Reset(SEASON* season) {
    if (!season) return;
    season->current_date = 0;
    season->current_phase = 0;
    season->current_game_index = 0;
    season->first_unplayed_index = 0;
    Schedule_Init(&season->schedule);
    std::memset(season->live_scores, 0, sizeof season->live_scores);
    season->live_score_count = 0;
    season->boxscores.next_free = 0;
    std::memset(season->lines, 0, sizeof season->lines);
    season->totals.Clear();
    season->splits.Clear();
    season->text_count = 0;
    std::memset(season->playoff_seeds, 0, sizeof season->playoff_seeds);
    season->fan_vote_dates[0] = season->fan_vote_dates[1] = 0;
    Season_ClearVotes(season);
    Season_ClearVoteLists(season);
}

void Season_Clear(SEASON* season) { Season_Reset(season); }

void Season_Destroy(SEASON* season) {
    if (!season) return;
    if (Season_GetGlobals().season == season) Season_Release(season);
    KZHeap_Free(season);
}

void Season_Release(SEASON* season) {
    SEASON_GLOBALS& globals = Season_GetGlobals();
    if (!globals.season || (season && season != globals.season)) return;
    if (globals.inserted_game) Season_RemoveGame(globals.season, globals.inserted_game);
    globals.inserted_game = nullptr;
    globals.pending_date = 0;
    globals.pending_game = nullptr;
    globals.season = nullptr;
    globals.current_game = nullptr;
}

void Schedule_Construct(SEASON_SCHEDULE* schedule) {
    if (!schedule) return;
    for (SEASON_GAME& game : schedule->games) SeasonGame_Clear(&game, nullptr);
    Schedule_Init(schedule);
}

void Schedule_Init(SEASON_SCHEDULE* schedule) {
    if (!schedule) return;
    Schedule_BindIndexes(schedule);
    schedule->home_storage.stale = schedule->away_storage.stale = 1;
    for (SEASON_GAME& game : schedule->games) SeasonGame_Clear(&game, schedule);
    schedule->game_count = 0;
    schedule->first_special_game[0] = schedule->first_special_game[1] = SEASON_NO_GAME;
}

void SeasonGame_Construct(SEASON_GAME* game) { SeasonGame_Clear(game, nullptr); }

void SeasonGame_Clear(SEASON_GAME* game, SEASON_SCHEDULE* schedule) {
    if (!game) return;
    game->date = 0;
    game->reserved = 0;
    game->online_code = 0;
    Season_SetGameHomeTeam(schedule, game, nullptr);
    Season_SetGameAwayTeam(schedule, game, nullptr);
    // Bit 22 and flag C outlive a cleared game; the overtime points go with the scores.
    game->result_word &= (1u << 22) | (1u << 25);
    game->uniform[0] = game->uniform[1] = 0;
    const uint8_t reserved[2] = {game->boxscore.reserved[0], game->boxscore.reserved[1]};
    game->boxscore = {};
    std::memcpy(game->boxscore.reserved, reserved, sizeof reserved);
    std::memset(game->period_scores, 0, sizeof game->period_scores);
}

void SeasonGame_InitFromRoster(SEASON_GAME* game, SEASON_SCHEDULE* schedule, const ROSTER_SCHEDULE_GAME* entry) {
    SeasonGame_Clear(game, schedule);
    if (!game || !entry) return;
    game->date = entry->date;
    game->online_code = entry->date;
    const TEAMDATA* home = GameMode_GetTeam(entry->home_team);
    const TEAMDATA* away = GameMode_GetTeam(entry->away_team);
    Season_SetGameHomeTeam(schedule, game, home);
    Season_SetGameAwayTeam(schedule, game, away);
    int phase = SEASON_PHASE_REGULAR;
    if (entry->flags & ROSTER_SCHEDULE_PRESEASON)
        phase = SEASON_PHASE_PRESEASON;
    else if (entry->flags & ROSTER_SCHEDULE_PLAYOFF)
        phase = SEASON_PHASE_PLAYOFFS;
    SeasonGame_SetStatus(game, phase);
    SeasonGame_SetFlagKind(game, SpecialKindOf(home, away));
}

void Schedule_LoadFromRoster(SEASON_SCHEDULE* schedule, const ROSTER_SCHEDULE_GAME* entries, int count) {
    if (!schedule) return;
    Schedule_Init(schedule);
    for (int i = 0; entries && i < count; ++i) {
        if (schedule->game_count >= SEASON_MAX_GAMES) {
            Schedule_Init(schedule);
            break;
        }
        if (!Date_IsValid(entries[i].date)) break;
        SeasonGame_InitFromRoster(&schedule->games[schedule->game_count], schedule, &entries[i]);
        ++schedule->game_count;
    }
    // The first team query rebuilds both stale indexes.
}

void Season_LoadFromRoster(SEASON* season, const ROSTER_SCHEDULE_GAME* entries, int count) {
    if (!season) return;
    Season_Reset(season);
    if (!entries) return;
    Schedule_LoadFromRoster(&season->schedule, entries, count);
    if (count > 0) Season_TakeCurrentGame(season, Season_GetCurrentGameOf(season));
}

void Season_LoadScheduleFromRoster(const ROSTER_SCHEDULE_GAME* entries, int count) {
    Season_LoadFromRoster(Season_GetGlobals().season, entries, count);
}

// ---------------------------------------------------------------------------
// Inserting and removing

SEASON_GAME* Schedule_InsertGame(SEASON_SCHEDULE* schedule, GAMEDATE date) {
    if (!schedule || !Date_IsValid(date) || schedule->game_count >= SEASON_MAX_GAMES) return nullptr;
    const int count = ScheduleCount(schedule);
    GAMEDATE key = date & ~kScheduleSequenceMask;
    int p = std::min(count, Schedule_FindDate(schedule, key));
    GAMEDATE sequence = 0;
    // Games of the same minute are numbered in insertion order; a full
    // minute passes the next game on to the following minute.
    while (p < count && (schedule->games[p].date & ~kScheduleSequenceMask) == key) {
        sequence = schedule->games[p].date & kScheduleSequenceMask;
        ++p;
        if (sequence >= kScheduleSequenceMask) {
            key += kScheduleOneMinute;
            sequence = 0;
        }
    }
    std::memmove(&schedule->games[p + 1], &schedule->games[p], sizeof(SEASON_GAME) * static_cast<size_t>(count - p));
    SEASON_GAME* game = &schedule->games[p];
    SeasonGame_Clear(game, schedule);
    game->date = key + sequence + 1;
    game->online_code = game->date;
    ++schedule->game_count;
    schedule->home_storage.stale = schedule->away_storage.stale = 1;
    return game;
}

SEASON_GAME* Season_InsertGame(SEASON* season, GAMEDATE date) {
    if (!season) return nullptr;
    SEASON_GAME* game = Schedule_InsertGame(&season->schedule, date);
    if (!game) return nullptr;
    ShiftSeasonIndexes(season, static_cast<int>(game - season->schedule.games), 1);
    if (season->current_date == 0) Season_TakeCurrentGame(season, Season_GetCurrentGameOf(season));
    return game;
}

SEASON_GAME* Season_CreateGameOnDate(SEASON* season, GAMEDATE date) { return Season_InsertGame(season, date); }
SEASON_GAME* Season_InsertGameAtDate(GAMEDATE date) { return Season_InsertGame(Season_GetGlobals().season, date); }

int Schedule_RemoveGame(SEASON_SCHEDULE* schedule, int index) {
    if (!schedule || index < 0 || index >= ScheduleCount(schedule)) return 0;
    const int count = --schedule->game_count;
    std::memmove(&schedule->games[index], &schedule->games[index + 1], sizeof(SEASON_GAME) * static_cast<size_t>(count - index));
    SeasonGame_Clear(&schedule->games[count], schedule);
    schedule->home_storage.stale = schedule->away_storage.stale = 1;
    return 1;
}

int Season_RemoveGame(SEASON* season, SEASON_GAME* game) {
    if (!season) return 0;
    const int index = SchedulePosition(&season->schedule, game);
    if (index < 0 || !Schedule_RemoveGame(&season->schedule, index)) return 0;
    ShiftSeasonIndexes(season, index, -1);
    return 1;
}

int Season_RemoveGameAt(int index) {
    SEASON* season = Season_GetGlobals().season;
    return season ? Season_RemoveGame(season, Schedule_GetGame(&season->schedule, index)) : 0;
}

int Season_RemoveGameOf(SEASON_GAME* game) { return Season_RemoveGame(Season_GetGlobals().season, game); }

int Season_RemoveGameOnDate(GAMEDATE date) { return Season_RemoveGameOf(Season_GetFirstGameOnDate(date)); }

// ---------------------------------------------------------------------------
// Searches on a schedule block

int Schedule_FindDate(const SEASON_SCHEDULE* schedule, GAMEDATE date) {
    int low = 0, high = ScheduleCount(schedule);
    while (low < high) {
        const int middle = (low + high) / 2;
        const GAMEDATE d = schedule->games[middle].date;
        if (d == date) return middle;
        if (d < date)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int Schedule_GetGameIndex(const SEASON_SCHEDULE* schedule, const SEASON_GAME* game) {
    return SchedulePosition(schedule, game);
}

SEASON_GAME* Schedule_GetPreviousGame(SEASON_SCHEDULE* schedule, const SEASON_GAME* game) {
    const int i = SchedulePosition(schedule, game);
    return i > 0 ? &schedule->games[i - 1] : nullptr;
}

SEASON_GAME* Schedule_GetGameOnDate(SEASON_SCHEDULE* schedule, GAMEDATE date, int n) {
    if (!schedule || date == 0 || n < 0) return nullptr;
    SEASON_GAME* game = Schedule_GetGame(schedule, Schedule_FindDate(schedule, ScheduleDayOf(date)) + n);
    return game && SameScheduleDay(game->date, date) ? game : nullptr;
}

SEASON_GAME* Schedule_GetGameFromDate(SEASON_SCHEDULE* schedule, GAMEDATE date, int n) {
    if (!schedule) return nullptr;
    const int i = Schedule_FindDate(schedule, date);
    return i < ScheduleCount(schedule) ? Schedule_GetGame(schedule, i + n) : nullptr;
}

SEASON_GAME* Schedule_FindNthGameAfter(SEASON_SCHEDULE* schedule, const SEASON_GAME* game, int n, const TEAMDATA* team) {
    const int start = SchedulePosition(schedule, game);
    if (start < 0 || n < 0) return nullptr;
    for (int i = start + 1; i < ScheduleCount(schedule); ++i)
        if (ScheduleTeamPlays(schedule->games[i], team) && n-- == 0) return &schedule->games[i];
    return nullptr;
}

int Schedule_CountGamesOnDate(const SEASON_SCHEDULE* schedule, GAMEDATE date, int phase) {
    if (!schedule || date == 0) return 0;
    const GAMEDATE day = ScheduleDayOf(date), next = Date_NextDay(day);
    int count = 0;
    for (int i = Schedule_FindDate(schedule, day); i < ScheduleCount(schedule) && schedule->games[i].date < next; ++i) {
        if (phase != 0 && SeasonGame_GetStatus(&schedule->games[i]) != phase) break;
        ++count;
    }
    return count;
}

int Schedule_CountHomeGamesBetween(const SEASON_SCHEDULE* schedule, GAMEDATE from, GAMEDATE to, int phase,
                                   const TEAMDATA* team) {
    if (!schedule || from == 0 || to == 0 || !team) return 0;
    int count = 0;
    for (int i = Schedule_FindDate(schedule, from); i < ScheduleCount(schedule) && schedule->games[i].date < to; ++i) {
        if (phase != 0 && SeasonGame_GetStatus(&schedule->games[i]) != phase) break;
        if (schedule->games[i].team_id[0] == team->TeamId) ++count;
    }
    return count;
}

SEASON_GAME* Schedule_GetFirstGameForTeam(SEASON_SCHEDULE* schedule, const TEAMDATA* team) {
    if (!team) return nullptr;
    for (int i = 0; i < ScheduleCount(schedule); ++i)
        if (schedule->games[i].date != 0 && schedule->games[i].HasTeamId(team)) return &schedule->games[i];
    return nullptr;
}

SEASON_GAME* Schedule_GetLastGameForTeamBefore(SEASON_SCHEDULE* schedule, GAMEDATE date, const TEAMDATA* team) {
    return Season_FindMeetingFromDate(schedule, date, 0, team, nullptr);
}

SEASON_GAME* Schedule_GetNextGameForTeamAfter(SEASON_SCHEDULE* schedule, GAMEDATE date, const TEAMDATA* team) {
    return Season_FindMeetingFromDate(schedule, date, 1, team, nullptr);
}

SEASON_GAME* Schedule_GetPreviousGameForTeam(SEASON_SCHEDULE* schedule, const SEASON_GAME* game, const TEAMDATA* team) {
    return Season_FindNextMeeting(schedule, game, 0, team, nullptr);
}

SEASON_GAME* Schedule_GetNextGameForTeam(SEASON_SCHEDULE* schedule, const SEASON_GAME* game, const TEAMDATA* team) {
    return Season_FindNextMeeting(schedule, game, 1, team, nullptr);
}

SEASON_GAME* Schedule_GetPreviousMeeting(SEASON_SCHEDULE* schedule, const SEASON_GAME* game, const TEAMDATA* team,
                                         const TEAMDATA* other) {
    return Season_FindNextMeeting(schedule, game, 0, team, other);
}

SEASON_GAME* Schedule_GetNextMeeting(SEASON_SCHEDULE* schedule, const SEASON_GAME* game, const TEAMDATA* team,
                                     const TEAMDATA* other) {
    return Season_FindNextMeeting(schedule, game, 1, team, other);
}

SEASON_GAME* Season_FindNextMeeting(SEASON_SCHEDULE* schedule, const SEASON_GAME* game, int direction,
                                    const TEAMDATA* team, const TEAMDATA* other) {
    if (!schedule || !team || team == other || (direction != 0 && direction != 1)) return nullptr;
    const int at = SchedulePosition(schedule, game);
    // A game outside the schedule has no position: forward searches start
    // at the first game, backward ones find nothing.
    if (direction == 1) return WalkForMeeting(schedule, at + 1, 1, team, other);
    return at < 0 ? nullptr : WalkForMeeting(schedule, at - 1, -1, team, other);
}

SEASON_GAME* Season_FindMeetingFromDate(SEASON_SCHEDULE* schedule, GAMEDATE date, int direction, const TEAMDATA* team,
                                        const TEAMDATA* other) {
    if (!schedule || !team || (direction != 0 && direction != 1)) return nullptr;
    const int count = ScheduleCount(schedule);
    const int start = Schedule_FindDate(schedule, date);
    const int step = direction == 0 ? -1 : 1;
    for (int i = direction == 0 ? std::min(start, count - 1) : start; i >= 0 && i < count; i += step) {
        const SEASON_GAME& game = schedule->games[i];
        if (direction == 0 ? game.date >= date : game.date <= date) continue;
        if (game.HasTeamId(team) && (!other || game.HasTeamId(other))) return &schedule->games[i];
    }
    return nullptr;
}

SEASON_GAME* Schedule_GetTeamGameOnDate(SEASON_SCHEDULE* schedule, GAMEDATE date, const TEAMDATA* team) {
    if (!team) return nullptr;
    for (int n = 0; SEASON_GAME* game = Schedule_GetGameOnDate(schedule, date, n); ++n)
        if (game->HasTeamId(team)) return game;
    return nullptr;
}

SEASON_GAME* Schedule_GetPlayerGameOnDate(SEASON_SCHEDULE* schedule, GAMEDATE date, const PLAYERDATA* player) {
    if (!player) return nullptr;
    for (int n = 0; SEASON_GAME* game = Schedule_GetGameOnDate(schedule, date, n); ++n)
        if (SeasonGame_HasPlayerLine(game, player)) return game;
    return nullptr;
}

void Schedule_GetTeamRecordBetween(SEASON_SCHEDULE* schedule, const TEAMDATA* team, GAMEDATE from, GAMEDATE to,
                                   int* wins, int* losses, int* overtime_losses) {
    int won = 0, lost = 0, lost_in_overtime = 0;
    for (SEASON_GAME* game = Schedule_GetNextGameForTeamAfter(schedule, from, team);
         game && SeasonGame_IsKind2(game) && game->date >= from && game->date <= to;
         game = Schedule_GetNextGameForTeam(schedule, game, team)) {
        const TEAMDATA* winner = game->GetWinner();
        if (winner && winner->TeamId == team->TeamId)
            ++won;
        else if (SeasonGame_GetOvertimeCount(game) != 0)
            ++lost_in_overtime;
        else
            ++lost;
    }
    if (wins) *wins = won;
    if (losses) *losses = lost;
    if (overtime_losses) *overtime_losses = lost_in_overtime;
}

GAMEDATE Schedule_GetFirstSpecial1Date(SEASON_SCHEDULE* schedule) {
    SEASON_GAME* game;
    return FirstSpecialDate(schedule, 1, &game);
}
SEASON_GAME* Schedule_GetFirstSpecial1Game(SEASON_SCHEDULE* schedule) {
    SEASON_GAME* game;
    FirstSpecialDate(schedule, 1, &game);
    return game;
}
GAMEDATE Schedule_GetFirstSpecial2Date(SEASON_SCHEDULE* schedule) {
    SEASON_GAME* game;
    return FirstSpecialDate(schedule, 2, &game);
}
SEASON_GAME* Schedule_GetFirstSpecial2Game(SEASON_SCHEDULE* schedule) {
    SEASON_GAME* game;
    FirstSpecialDate(schedule, 2, &game);
    return game;
}

// ---------------------------------------------------------------------------
// The same on the current season

int Season_GetGameIndex(const SEASON_GAME* game) { return ScheduleOfSeason() ? SchedulePosition(ScheduleOfSeason(), game) : -1; }
SEASON_GAME* Season_GetPreviousGame(const SEASON_GAME* game) { return Schedule_GetPreviousGame(ScheduleOfSeason(), game); }
SEASON_GAME* Season_GetGameOnDate(GAMEDATE date, int n) { return Schedule_GetGameOnDate(ScheduleOfSeason(), date, n); }
SEASON_GAME* Season_GetGameFromDate(GAMEDATE date, int n) { return Schedule_GetGameFromDate(ScheduleOfSeason(), date, n); }
SEASON_GAME* Season_FindNthGameAfter(const SEASON_GAME* game, int n, const TEAMDATA* team) {
    return Schedule_FindNthGameAfter(ScheduleOfSeason(), game, n, team);
}
int Season_GetGameCountOnDate(GAMEDATE date) { return Schedule_CountGamesOnDate(ScheduleOfSeason(), date, 0); }
int Season_CountHomeGamesBetween(GAMEDATE from, GAMEDATE to, const TEAMDATA* team) {
    return Schedule_CountHomeGamesBetween(ScheduleOfSeason(), from, to, 0, team);
}
SEASON_GAME* Season_GetFirstGameForTeam(const TEAMDATA* team) { return Schedule_GetFirstGameForTeam(ScheduleOfSeason(), team); }
SEASON_GAME* Season_GetLastGameForTeamBefore(GAMEDATE date, const TEAMDATA* team) {
    return Schedule_GetLastGameForTeamBefore(ScheduleOfSeason(), date, team);
}
SEASON_GAME* Season_GetNextGameForTeamFromDate(GAMEDATE date, const TEAMDATA* team) {
    return Schedule_GetNextGameForTeamAfter(ScheduleOfSeason(), date, team);
}
SEASON_GAME* Season_GetPreviousGameForTeam(const SEASON_GAME* game, const TEAMDATA* team) {
    return Schedule_GetPreviousGameForTeam(ScheduleOfSeason(), game, team);
}
SEASON_GAME* Season_GetNextGameForTeam(const SEASON_GAME* game, const TEAMDATA* team) {
    return Schedule_GetNextGameForTeam(ScheduleOfSeason(), game, team);
}
SEASON_GAME* Season_GetPreviousMeeting(const SEASON_GAME* game, const TEAMDATA* team, const TEAMDATA* other) {
    return Schedule_GetPreviousMeeting(ScheduleOfSeason(), game, team, other);
}
SEASON_GAME* Season_GetNextMeeting(const SEASON_GAME* game, const TEAMDATA* team, const TEAMDATA* other) {
    return Schedule_GetNextMeeting(ScheduleOfSeason(), game, team, other);
}
SEASON_GAME* Season_FindMeetingBeforeDate(GAMEDATE date, const TEAMDATA* team, const TEAMDATA* other) {
    return Season_FindMeetingFromDate(ScheduleOfSeason(), date, 0, team, other);
}
SEASON_GAME* Season_GetTeamGameOnDate(GAMEDATE date, const TEAMDATA* team) {
    return Schedule_GetTeamGameOnDate(ScheduleOfSeason(), date, team);
}
SEASON_GAME* Season_GetPlayerGameOnDate(GAMEDATE date, const PLAYERDATA* player) {
    return Schedule_GetPlayerGameOnDate(ScheduleOfSeason(), date, player);
}
void Season_GetTeamRecordBetween(const TEAMDATA* team, GAMEDATE from, GAMEDATE to, int* wins, int* losses,
                                 int* overtime_losses) {
    Schedule_GetTeamRecordBetween(ScheduleOfSeason(), team, from, to, wins, losses, overtime_losses);
}
GAMEDATE Season_GetFirstSpecial1Date() { return Schedule_GetFirstSpecial1Date(ScheduleOfSeason()); }
SEASON_GAME* Season_GetFirstSpecial1Game() { return Schedule_GetFirstSpecial1Game(ScheduleOfSeason()); }
GAMEDATE Season_GetFirstSpecial2Date() { return Schedule_GetFirstSpecial2Date(ScheduleOfSeason()); }
SEASON_GAME* Season_GetFirstSpecial2Game() { return Schedule_GetFirstSpecial2Game(ScheduleOfSeason()); }

// ---------------------------------------------------------------------------
// Season-only queries

SEASON_GAME* Season_GetFirstGameFromDate(GAMEDATE date) {
    SEASON_SCHEDULE* schedule = ScheduleOfSeason();
    return schedule ? Schedule_GetGame(schedule, Schedule_FindDate(schedule, date)) : nullptr;
}

SEASON_GAME* Season_GetFirstGameOnDate(GAMEDATE date) {
    SEASON_GAME* game = Season_GetFirstGameFromDate(date);
    return game && game->date == date ? game : nullptr;
}

SEASON_GAME* Season_GetLastRegularSeasonGame() {
    SEASON_SCHEDULE* schedule = ScheduleOfSeason();
    for (int i = ScheduleCount(schedule) - 1; i >= 0; --i)
        if (SeasonGame_IsStatus2(&schedule->games[i])) return &schedule->games[i];
    return nullptr;
}

SEASON_GAME* Season_GetLastPlayedGameForTeam(const TEAMDATA* team) {
    SEASON_GAME* game = Season_GetFirstGameForTeam(team);
    if (!SeasonGame_IsKind2(game)) return nullptr;
    for (SEASON_GAME* next = Season_GetNextGameForTeam(game, team); next && SeasonGame_IsKind2(next);
         next = Season_GetNextGameForTeam(next, team))
        game = next;
    return game;
}

SEASON_GAME* Season_GetUpcomingGameForTeam(const TEAMDATA* team) {
    SEASON_GAME* last = Season_GetLastPlayedGameForTeam(team);
    return last ? Season_GetNextGameForTeam(last, team) : Season_GetFirstGameForTeam(team);
}

int Season_CountGamesBetween(GAMEDATE from, GAMEDATE to, const TEAMDATA* team) {
    SEASON_SCHEDULE* schedule = ScheduleOfSeason();
    if (!schedule || from == 0 || to == 0) return 0;
    int count = 0;
    for (int i = Schedule_FindDate(schedule, from); i < ScheduleCount(schedule) && schedule->games[i].date < to; ++i)
        if (ScheduleTeamPlays(schedule->games[i], team)) ++count;
    return count;
}

SEASON_GAME* Season_GetPreviousGameForPlayer(const SEASON_GAME* game, const PLAYERDATA* player) {
    SEASON_SCHEDULE* schedule = ScheduleOfSeason();
    const int at = SchedulePosition(schedule, game);
    for (int i = at - 1; player && at >= 0 && i >= 0; --i)
        if (SeasonGame_HasPlayerLine(&schedule->games[i], player)) return &schedule->games[i];
    return nullptr;
}

SEASON_GAME* Season_GetLastGameForPlayerBefore(GAMEDATE date, const PLAYERDATA* player) {
    SEASON_SCHEDULE* schedule = ScheduleOfSeason();
    if (!schedule || !player) return nullptr;
    const int i = Schedule_FindDate(schedule, date);
    if (i < ScheduleCount(schedule)) return Season_GetPreviousGameForPlayer(&schedule->games[i], player);
    SEASON_GAME* last = Schedule_GetLastGame(schedule);
    return SeasonGame_HasPlayerLine(last, player) ? last : Season_GetPreviousGameForPlayer(last, player);
}

SEASON_GAME* Season_GetNextGameForPlayerAfter(GAMEDATE date, const PLAYERDATA* player) {
    SEASON_SCHEDULE* schedule = ScheduleOfSeason();
    if (!schedule || !player) return nullptr;
    int i = Schedule_FindDate(schedule, date);
    if (i >= ScheduleCount(schedule)) return nullptr;
    if (schedule->games[i].date <= date) ++i;
    for (; i < ScheduleCount(schedule); ++i)
        if (SeasonGame_HasPlayerLine(&schedule->games[i], player)) return &schedule->games[i];
    return nullptr;
}

// ---------------------------------------------------------------------------
// The current game

void Season_SetCurrentGame(SEASON_GAME* game, int keep) {
    SEASON_GLOBALS& globals = Season_GetGlobals();
    globals.current_game = game;
    if (globals.season && keep == 0) Season_TakeCurrentGame(globals.season, game);
}

void Season_TakeCurrentGame(SEASON* season, SEASON_GAME* game) {
    if (!season) return;
    if (!game) {
        season->current_game_index = SEASON_NO_GAME;
        return;
    }
    season->current_game_index = SchedulePosition(&season->schedule, game);
    season->current_date = game->date;
    season->current_phase = SeasonGame_GetStatus(game);
}

SEASON_GAME* Season_GetCurrentGame() {
    SEASON_GLOBALS& globals = Season_GetGlobals();
    if (!globals.season) return globals.current_game;
    if (globals.season->schedule.game_count <= 0) return nullptr;
    return Season_GetCurrentGameOf(globals.season);
}

SEASON_BOXSCORE_LINE* SeasonGame_GetBoxScoreLine(const SEASON_GAME* game, int side, int i) {
    return game ? game->GetLine(Season_GetBoxScoreStore(), side, i) : nullptr;
}

const void* SeasonGame_FindBoxScore(const SEASON_GAME* game, const PLAYERDATA* player) {
    return game ? game->boxscore.FindLine(Season_GetBoxScoreStore(), player) : nullptr;
}

TEAMDATA* SeasonGame_GetTeamOfBoxScoreLine(const void* line, const SEASON_GAME* game) {
    if (!game) return nullptr;
    const SEASON_BOXSCORE_STORE* store = Season_GetBoxScoreStore();
    if (!store || !store->lines) return SeasonGame_GetAwayTeam(game);
    const auto* first_home = store->lines + game->boxscore.first_line;
    const auto* first_away = first_home + game->boxscore.line_count[0];
    const auto* at = static_cast<const SEASON_BOXSCORE_LINE*>(line);
    const bool home = game->boxscore.line_count[1] > 0 && at >= first_home && at < first_away;
    return home ? SeasonGame_GetHomeTeam(game) : SeasonGame_GetAwayTeam(game);
}

float SeasonGame_GetSideTeamStat(const SEASON_GAME* game, int side, int stat_id) {
    return SeasonGame_GetTeamStat(game, SeasonGame_GetTeamBySide(game, side), stat_id);
}

float Season_GetPlayerTotal(const PLAYERDATA* player, int stat_id, int phase) {
    SEASON* season = Season_GetGlobals().season;
    const SEASON_PLAYER_TOTALS* record =
        season && player ? season->totals.FindPlayer(player, player->Team, phase) : nullptr;
    return record ? record->GetValue(stat_id) : 0.0f;
}

float Season_GetTeamTotalIn(SEASON* season, const TEAMDATA* team, int stat_id, int phase) {
    const SEASON_TEAM_TOTALS* record = season && team ? season->totals.FindTeam(team, phase) : nullptr;
    return record ? record->GetValue(stat_id) : 0.0f;
}

float Season_GetTeamTotal(const TEAMDATA* team, int stat_id, int phase) {
    return Season_GetTeamTotalIn(Season_GetGlobals().season, team, stat_id, phase);
}
