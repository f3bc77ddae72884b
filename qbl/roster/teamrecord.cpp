#include "qbl/roster/teamrecord.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/season/seasonqueries.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/statrecords.h"
#include "qbl/roster/team.h"

namespace {

// Kind word.
constexpr int kStreakLow = 10, kEndedStreakLow = 18, kStreakWidth = 8;
// Control word: three 10-bit windows, overall, home, away.
constexpr int kWindowWidth = 10;
constexpr uint32_t kWindowMask = (1u << kWindowWidth) - 1u;
constexpr uint32_t kAllWindowsMask = (1u << 30) - 1u;
// Conference word.
constexpr int kHomeCountLow = 0, kAwayCountLow = 4, kCountWidth = 4;
constexpr int kLongestWinLow = 8, kLongestLossLow = 15, kLongestWidth = 7;
constexpr uint32_t kSeasonRecordMask = (1u << 22) - 1u;
// Streak fields of the kind word, cleared together at the roll-over.
constexpr uint32_t kStreakFieldsMask = ((1u << 16) - 1u) << kStreakLow;

constexpr int kStatWins = 0, kStatLosses = 1;

int WindowLow(int window) { return window * kWindowWidth; }

int SideWindow(int at_home) { return at_home ? TEAM_WINDOW_HOME : TEAM_WINDOW_AWAY; }
int SideCountLow(int at_home) { return at_home ? kHomeCountLow : kAwayCountLow; }

uint32_t ShiftIn(uint32_t window, int won) { return ((window % 512u) * 2u) + (won ? 1u : 0u); }

void SetWindow(TEAMDATA* team, int window, uint32_t bits) {
    Bits_Set(&team->ControlWord, WindowLow(window), kWindowWidth, bits & kWindowMask);
}

int CountWins(uint32_t window, int count) {
    int wins = 0;
    for (int bit = 0; bit < count; ++bit) wins += (window >> bit) & 1u;
    return wins;
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float SeatsTimesRate(const TEAMDATA* team) {
    const STADIUMDATA* arena = Team_GetArena(team);
    return static_cast<float>(arena ? arena->SeatCapacity : 0) * team->AttendanceRate;
}

float SeasonMargin(const TEAMDATA* team) {
    return Stat_GetTeamStat(team, STAT_TEAM_WINS, STAT_SCOPE_SEASON, 0) * 0.5f -
           Stat_GetTeamStat(team, STAT_TEAM_LOSSES, STAT_SCOPE_SEASON, 0) * 0.5f;
}

int RegularSeasonDifference(const TEAMDATA* team, int season) {
    return Team_GetSeasonStatField(team, kStatWins, season, 0) - Team_GetSeasonStatField(team, kStatLosses, season, 0);
}

}  // namespace

int Team_GetStreak(const TEAMDATA* team) { return Bits_GetSigned(team->KindWord, kStreakLow, kStreakWidth); }
int Team_GetEndedStreak(const TEAMDATA* team) { return Bits_GetSigned(team->KindWord, kEndedStreakLow, kStreakWidth); }
int Team_GetLongestWinStreak(const TEAMDATA* team) {
    return static_cast<int>(Bits_Get(team->ConferenceWord, kLongestWinLow, kLongestWidth));
}
int Team_GetLongestLosingStreak(const TEAMDATA* team) {
    return static_cast<int>(Bits_Get(team->ConferenceWord, kLongestLossLow, kLongestWidth));
}

int Team_GetLastTenWindow(const TEAMDATA* team, int window) {
    if (window < TEAM_WINDOW_ALL || window > TEAM_WINDOW_AWAY) return 0;
    return static_cast<int>(Bits_Get(team->ControlWord, WindowLow(window), kWindowWidth));
}

int Team_GetLastTenCount(const TEAMDATA* team, int window) {
    const int home = static_cast<int>(Bits_Get(team->ConferenceWord, kHomeCountLow, kCountWidth));
    const int away = static_cast<int>(Bits_Get(team->ConferenceWord, kAwayCountLow, kCountWidth));
    switch (window) {
        case TEAM_WINDOW_ALL:
            return std::min(home + away, TEAM_LAST_TEN);
        case TEAM_WINDOW_HOME:
            return home;
        case TEAM_WINDOW_AWAY:
            return away;
        default:
            return 0;
    }
}

static void SetStreak(TEAMDATA* team, int low, int value) {
    Bits_Set(&team->KindWord, low, kStreakWidth, static_cast<uint32_t>(value));
}

void Team_RecordWin(TEAMDATA* team, int at_home) {
    const int streak = Team_GetStreak(team);
    int next = streak + 1;
    if (streak < 0) {
        SetStreak(team, kEndedStreakLow, streak);
        next = 1;
    }
    SetStreak(team, kStreakLow, std::min(next, TEAM_MAX_STREAK));
    if (next > Team_GetLongestWinStreak(team))
        Bits_Set(&team->ConferenceWord, kLongestWinLow, kLongestWidth,
                 static_cast<uint32_t>(std::min(next, TEAM_MAX_STREAK)));
    int8_t& side = at_home ? team->HomeStreak : team->AwayStreak;
    side = side < 0 ? 1 : static_cast<int8_t>(std::min(side + 1, TEAM_MAX_STREAK));
}

void Team_RecordLoss(TEAMDATA* team, int at_home) {
    const int streak = Team_GetStreak(team);
    int next = streak - 1;
    if (streak > 0) {
        SetStreak(team, kEndedStreakLow, streak);
        next = -1;
    }
    // The 8-bit field holds at least -128; a longer losing run stays there
    // rather than wrapping into a winning streak.
    next = std::max(next, -128);
    SetStreak(team, kStreakLow, next);
    if (next < -Team_GetLongestLosingStreak(team))
        Bits_Set(&team->ConferenceWord, kLongestLossLow, kLongestWidth,
                 static_cast<uint32_t>(std::min(-next, TEAM_MAX_STREAK)));
    int8_t& side = at_home ? team->HomeStreak : team->AwayStreak;
    side = side > 0 ? -1 : static_cast<int8_t>(std::max(side - 1, -128));
}

void Team_AddLastTenResult(TEAMDATA* team, int at_home, int won) {
    const int side = SideWindow(at_home);
    SetWindow(team, side, ShiftIn(static_cast<uint32_t>(Team_GetLastTenWindow(team, side)), won));
    const int count = std::min(Team_GetLastTenCount(team, side) + 1, TEAM_LAST_TEN);
    Bits_Set(&team->ConferenceWord, SideCountLow(at_home), kCountWidth, static_cast<uint32_t>(count));
    SetWindow(team, TEAM_WINDOW_ALL, ShiftIn(static_cast<uint32_t>(Team_GetLastTenWindow(team, TEAM_WINDOW_ALL)), won));
}

void Team_StartNewSeason(TEAMDATA* team) {
    if (!team) return;
    team->PreviousHomeWins = team->HomeWins;
    team->PreviousHomeLosses = team->HomeLosses;
    team->PreviousHomeAttendance = team->HomeAttendance;
    team->PreviousHomePlayoffWins = team->HomePlayoffWins;
    team->PreviousHomePlayoffLosses = team->HomePlayoffLosses;
    team->KindWord &= ~kStreakFieldsMask;
    team->ControlWord &= ~kAllWindowsMask;
    team->ConferenceWord &= ~kSeasonRecordMask;
    std::memset(team->SeasonCounters, 0, sizeof team->SeasonCounters);
    team->HomeStreak = 0;
    team->AwayStreak = 0;
    team->HomeWins = 0;
    team->HomeLosses = 0;
    team->HomeAttendance = 0;
    team->HomePlayoffWins = 0;
    team->HomePlayoffLosses = 0;
}

void Team_ClearSeasonFinances(TEAMDATA* team) {
    if (team) std::fill(std::begin(team->SeasonFinances), std::end(team->SeasonFinances), 0.0f);
}

void Team_ResetSeasonPlan(TEAMDATA* team) {
    if (!team) return;
    team->PlanWord = TEAM_RESET_PLAN_WORD;
    const int entry = GameMode_GetTeamIndex(team);
    // A team outside the mode's table owns no plan entry.
    if (entry < 0 || entry >= FRANCHISE_PLAN_ENTRIES) return;
    for (int row = 0; row < FRANCHISE_PLAN_ROWS; ++row)
        std::memset(Franchise_GetTeamPlanRow(row) + entry * FRANCHISE_PLAN_ENTRY_SIZE, 0, sizeof(uint32_t));
}

int Team_GetWinStreak(const TEAMDATA* team) { return std::max(Team_GetStreak(team), 0); }
int Team_GetLosingStreak(const TEAMDATA* team) { return std::max(-Team_GetStreak(team), 0); }

int Team_GetLastTenWins(const TEAMDATA* team, int window) {
    return CountWins(static_cast<uint32_t>(Team_GetLastTenWindow(team, window)), Team_GetLastTenCount(team, window));
}

int Team_GetLastTenLosses(const TEAMDATA* team, int window) {
    return Team_GetLastTenCount(team, window) - Team_GetLastTenWins(team, window);
}

float Team_GetHistoryScore(const TEAMDATA* team) {
    const float appearances = Clamp01(static_cast<float>(team->PlayoffAppearances) /
                                      static_cast<float>(std::max<int>(team->HistorySeasons, 1)) * 1.1111112f);
    const int count_a = team->HistoryCountA;
    const int share_base = std::max(std::max<int>(team->HistoryCountB, 1) + count_a, 1);
    const float share = Clamp01((static_cast<float>(count_a) / static_cast<float>(share_base) - 0.3f) * 2.8571432f);
    const float titles = Clamp01(static_cast<float>(team->Championships) * 0.083333336f);
    return appearances * 0.35f + share * 0.3f + titles * 0.35f;
}

float Team_GetAttendanceRate(const TEAMDATA* team) {
    if (!team) return 0.0f;
    if (GameMode_GetKind() != GAMEMODE_FRANCHISE) return team->AttendanceRate;
    // Teams past the league's thirty fill their arenas in the franchise.
    if ((GameMode_GetTeamIndex(team) & 0xFF) >= LEAGUE_TEAM_COUNT) return 1.0f;
    return Franchise_ComputeAttendanceRate(team);
}

float Team_GetAverageHomeAttendance(const TEAMDATA* team) {
    const int games = team->HomeWins + team->HomeLosses;
    if (games == 0) return SeatsTimesRate(team);
    return static_cast<float>(team->HomeAttendance) / static_cast<float>(games);
}

float Team_GetPreviousAverageHomeAttendance(const TEAMDATA* team) {
    const int games = team->PreviousHomeWins + team->PreviousHomeLosses;
    if (games == 0 || team->PreviousHomeAttendance == 0) return SeatsTimesRate(team);
    return static_cast<float>(team->PreviousHomeAttendance) / static_cast<float>(games);
}

float Team_GetIncomeTotal(const TEAMDATA* team) {
    return team->IncomeE + team->IncomeD + static_cast<float>(team->IncomeC) + static_cast<float>(team->IncomeA) +
           static_cast<float>(team->IncomeB);
}

float Team_GetGamesBehind(const TEAMDATA* team) {
    const int division = Team_GetDivision(team);
    const float own = SeasonMargin(team);
    float behind = 0.0f;
    const int count = GameMode_CountTeamsInDivision(division);
    for (int n = 0; n < count; ++n)
        if (const TEAMDATA* other = GameMode_GetNthTeamOfDivision(division, n))
            behind = std::max(behind, SeasonMargin(other) - own);
    return behind;
}

void Team_GetDivisionRank(const TEAMDATA* team, int* rank, int* tied, int season) {
    const int own = RegularSeasonDifference(team, season);
    const int division = Team_GetDivision(team);
    *rank = 1;
    *tied = 0;
    const int count = GameMode_CountTeamsInDivision(division);
    for (int n = 0; n < count; ++n) {
        const TEAMDATA* other = GameMode_GetNthTeamOfDivision(division, n);
        if (!other) continue;
        const int difference = RegularSeasonDifference(other, season);
        if (difference > own)
            ++*rank;
        else if (difference == own && other != team)
            *tied = 1;
    }
}

int Team_GetConferenceRank(const TEAMDATA* team) {
    const int conference = Team_GetConference(team);
    const int own = RegularSeasonDifference(team, 0);
    int rank = 1;
    for (int i = 0; i < GameMode_GetNumTeams(); ++i) {
        const TEAMDATA* other = GameMode_GetTeam(i);
        if (other && Team_GetConference(other) == conference && RegularSeasonDifference(other, 0) > own) ++rank;
    }
    return rank;
}

int Team_GetGamesRemaining(const TEAMDATA* team) {
    const int division = Team_GetDivision(team);
    const bool scheduled = (division >= 0 && division <= 5) || Team_GetKind(team) == TEAM_KIND_CUSTOM;
    const int games = scheduled ? Season_GetGamesPerTeam() : 82;
    return games - Team_GetCurrentStatField(team, kStatWins) - Team_GetCurrentStatField(team, kStatLosses);
}
