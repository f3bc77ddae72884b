#include "qbl/menus/qbltodayboard.h"

#include <algorithm>
#include <cstring>

#include "common/datastore/gamedatastore.h"
#include "common/main/main_frame.h"
#include "common/menus/menustack.h"
#include "common/online/onlinestatservice.h"
#include "common/season/season.h"
#include "common/season/seasongame.h"
#include "common/season/seasonschedule.h"
#include "common/season/seasonteamresults.h"
#include "kzlibrary/system/kzsystem.h"
#include "qbl/gamemodes/playoffbracket.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/team.h"
#include "qbl/roster/teamratings.h"
#include "qbl/roster/teamroster.h"

namespace {

QBLTODAY_GAMEBOARD g_qbltoday_board{};
SEASON_GAME g_qbltoday_stored[QBLTODAY_STORED_GAMES];
// The calendar's temporary schedule and the roster entries it is built from;
// kept in static storage so that a gathering allocates nothing.
SEASON_SCHEDULE g_qbltoday_schedule;
ROSTER_SCHEDULE_GAME g_qbltoday_entries[SEASON_MAX_GAMES];

constexpr int32_t kQbltodayOutsideConferences = 2;
constexpr int32_t kQbltodayFinalsSeries = 7;
constexpr int32_t kQbltodayPlayedKind = 2;
constexpr int32_t kQbltodayLiveNotStarted = 0;
constexpr int32_t kQbltodayLiveFinal = 2;
constexpr int32_t kQbltodayLiveOff = 3;
constexpr int32_t kQbltodayFeedDays = 150;
constexpr int32_t kQbltodayWinsStat = 79;
constexpr int32_t kQbltodayLossesStat = 80;
constexpr int32_t kQbltodayRosterSlots = 20;

float QbltodayClampTerm(float value) { return std::clamp(value, 0.0f, 1000.0f); }

void QbltodayZero() {
    g_qbltoday_board = QBLTODAY_GAMEBOARD{};
    g_qbltoday_board.stored = g_qbltoday_stored;
}

void QbltodayClearBlocks() {
    for (QBLTODAY_BLOCK& block : g_qbltoday_board.block) block = QBLTODAY_BLOCK{};
    g_qbltoday_board.featuredGame = nullptr;
    g_qbltoday_board.featuredKind = QBLTODAY_FEATURED_NONE;
}

void QbltodayClearStored() { g_qbltoday_board.storedCount = 0; }

// The block a game belongs on: -1 for a game without a home team or whose
// home team is outside both conferences.
int32_t QbltodayBlockOf(const SEASON_GAME* game) {
    const TEAMDATA* home = SeasonGame_GetHomeTeam(game);
    if (!home) return -1;
    const int32_t conference = Team_GetConference(home);
    if (conference == kQbltodayOutsideConferences) return -1;
    return conference == 1 ? 0 : 1;
}

bool QbltodayBothBlocksFull() {
    return g_qbltoday_board.block[0].count >= QBLTODAY_BLOCK_GAMES &&
           g_qbltoday_board.block[1].count >= QBLTODAY_BLOCK_GAMES;
}

void QbltodayAppend(int32_t block_index, SEASON_GAME* game, LIVE_SCORE_RECORD* live) {
    QBLTODAY_BLOCK& block = g_qbltoday_board.block[block_index];
    block.games[block.count] = game;
    block.liveScores[block.count] = live;
    ++block.count;
}

// Copies a calendar game into the board (its block must have room);
// false when the stored area is full.
bool QbltodayStoreAndAppend(const SEASON_GAME* game, int32_t block_index, int32_t feature_threshold) {
    if (g_qbltoday_board.storedCount >= QBLTODAY_STORED_GAMES) return false;
    SEASON_GAME* copy = &g_qbltoday_stored[g_qbltoday_board.storedCount++];
    *copy = *game;
    QbltodayAppend(block_index, copy, nullptr);
    if (QBLToday_GetGameInterest(copy) >= feature_threshold) g_qbltoday_board.featuredGame = copy;
    return true;
}

void QbltodayBuildCalendarSchedule() {
    const int32_t count = static_cast<int32_t>(std::min<uint32_t>(Roster_GetScheduleCount(0), SEASON_MAX_GAMES));
    for (int32_t i = 0; i < count; ++i) {
        const auto* entry = static_cast<const ROSTER_SCHEDULE_GAME*>(Roster_GetScheduleEntry(0, i));
        g_qbltoday_entries[i] = entry ? *entry : ROSTER_SCHEDULE_GAME{};
    }
    Schedule_LoadFromRoster(&g_qbltoday_schedule, g_qbltoday_entries, count);
}

bool QbltodayHasBothTeams(const SEASON_GAME* game) {
    return game && SeasonGame_GetHomeTeam(game) && SeasonGame_GetAwayTeam(game);
}

GAMEDATE QbltodaySystemNow() {
    KZSYSTEM* system = KZSystem_Get();
    if (!system) return 0;
    int64_t now = 0, offset = 0;
    system->GetCurrentTime(&now);
    system->GetUtcOffset(&offset);
    return Date_FromSystemTime(now + offset);
}

float QbltodayFrameTime() {
    const MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    return stack ? stack->frame_time : 0.0f;
}

void QbltodayLiveScoreStep() {
    if (!Season_IsLoaded() || OnlineStatService_IsBusy()) return;
    g_qbltoday_board.liveScoreTimer -= QbltodayFrameTime();
    if (g_qbltoday_board.liveScoreTimer < 0.0f) {
        OnlineStatService_RequestLiveScores();
        g_qbltoday_board.liveScoreTimer = QBLTODAY_LIVE_SCORE_SECONDS;
    }
}

void QbltodayGatherCalendarWhenReady() {
    if (GameData_IsReady()) QBLTodayBoard_GatherCalendar();
}

// One played day of the league feed, in schedule order.
void QbltodayGatherFeedDay(GAMEDATE day) {
    const int32_t count = Season_GetGameCountOnDate(day);
    for (int32_t n = 0; n < count; ++n) {
        SEASON_GAME* game = Season_GetGameOnDate(day, n);
        if (!game) continue;
        LIVE_SCORE_RECORD* live = LiveScores_FindForGame(game);
        int32_t state = kQbltodayLiveFinal;
        if (live)
            state = LiveScore_GetState(live);
        else if (SeasonGame_GetKind(game) != kQbltodayPlayedKind)
            continue;
        if (state == kQbltodayLiveNotStarted || state == kQbltodayLiveOff) continue;
        const int32_t block = QbltodayBlockOf(game);
        if (block < 0 || g_qbltoday_board.block[block].count >= QBLTODAY_BLOCK_GAMES) continue;
        QbltodayAppend(block, game, live);
        if (g_qbltoday_board.featuredKind != QBLTODAY_FEATURED_NONE) continue;
        if (QBLToday_GetGameInterest(game) > 0) g_qbltoday_board.featuredGame = game;
        if (Playoffs_GetSeriesKind(game) == kQbltodayFinalsSeries) {
            g_qbltoday_board.featuredGame = game;
            g_qbltoday_board.featuredKind = QBLTODAY_FEATURED_FINALS;
        }
    }
    if (g_qbltoday_board.featuredKind == QBLTODAY_FEATURED_NONE && g_qbltoday_board.featuredGame)
        g_qbltoday_board.featuredKind = QBLTODAY_FEATURED_INTEREST;
}

}  // namespace

QBLTODAY_GAMEBOARD* QBLTodayBoard_Get() { return &g_qbltoday_board; }

void QBLTodayBoard_Start(bool calendar) {
    QbltodayZero();
    g_qbltoday_board.mode = calendar ? QBLTODAY_CALENDAR : QBLTODAY_LEAGUE_FEED;
    if (!calendar) {
        g_qbltoday_board.loadState = 1;
        return;
    }
    QbltodayGatherCalendarWhenReady();
}

void QBLTodayBoard_Clear() { QbltodayZero(); }

void QBLTodayBoard_Restart() {
    if (g_qbltoday_board.mode == QBLTODAY_LEAGUE_FEED) g_qbltoday_board.loadState = 1;
    if (g_qbltoday_board.mode == QBLTODAY_CALENDAR) QbltodayGatherCalendarWhenReady();
}

void QBLTodayBoard_Update() {
    QBLTODAY_GAMEBOARD& board = g_qbltoday_board;
    if (board.reloadPending && GameData_IsReady()) {
        board.reloadPending = 0;
        QBLTodayBoard_Restart();
    }
    switch (board.loadState) {
    case 1:
        board.loadState = 2;
        if (!OnlineStatService_IsBusy()) OnlineStatService_Activate();
        break;
    case 2:
        if (!OnlineStatService_IsBusy() && GameData_IsReady()) {
            if (Season_IsLoaded()) QBLTodayBoard_GatherSeason();
            board.loadState = 0;
        }
        break;
    default: QbltodayLiveScoreStep(); break;
    }
}

void QBLTodayBoard_PollLiveScores() {
    if (g_qbltoday_board.loadState == 0) QbltodayLiveScoreStep();
}

bool QBLTodayBoard_IsReady() {
    QBLTODAY_GAMEBOARD& board = g_qbltoday_board;
    if (board.reloadPending) return false;
    const bool data_ready = GameData_IsReady();
    if (!data_ready && board.loadState == 0) board.reloadPending = 1;
    return data_ready && (board.mode == QBLTODAY_CALENDAR || board.loadState == 0);
}

int32_t QBLTodayBoard_GetGameCount(int32_t block_selector) {
    if (g_qbltoday_board.mode == QBLTODAY_NOT_STARTED) return 0;
    return g_qbltoday_board.block[block_selector == 1 ? 1 : 0].count;
}

SEASON_GAME* QBLTodayBoard_GetGame(int32_t block_selector, int32_t i) {
    if (g_qbltoday_board.mode == QBLTODAY_NOT_STARTED) return nullptr;
    const QBLTODAY_BLOCK& block = g_qbltoday_board.block[block_selector == 1 ? 1 : 0];
    return i >= 0 && i < block.count ? block.games[i] : nullptr;
}

SEASON_GAME* QBLTodayBoard_GetDisplayGame(int32_t display_index) {
    if (display_index < 0 || display_index >= 2 * QBLTODAY_BLOCK_GAMES) return nullptr;
    return display_index < QBLTODAY_BLOCK_GAMES ? QBLTodayBoard_GetGame(1, display_index)
                                                : QBLTodayBoard_GetGame(0, display_index - QBLTODAY_BLOCK_GAMES);
}

SEASON_GAME* QBLTodayBoard_GetFeaturedGame() {
    return g_qbltoday_board.mode == QBLTODAY_NOT_STARTED ? nullptr : g_qbltoday_board.featuredGame;
}

int32_t QBLTodayBoard_GetFeaturedKind() {
    return g_qbltoday_board.mode == QBLTODAY_NOT_STARTED ? 0 : g_qbltoday_board.featuredKind;
}

PLAYERDATA* QBLTodayBoard_PickFeaturedPlayer(PLAYERDATA* player, const SEASON_GAME* game) {
    if (!player || !game || g_qbltoday_board.featuredKind != QBLTODAY_FEATURED_FINALS) return player;
    const TEAMDATA* winner = game->GetWinner();
    if (!winner) return player;
    PLAYERDATA* best = Team_GetBestPlayerOfRoster(winner);
    if (player == best) return player;
    PLAYERDATA* candidate = Team_GetFirstPlayer(winner);
    for (int32_t slot = 0; candidate && slot < kQbltodayRosterSlots; ++slot) {
        if (candidate != player) return candidate;
        candidate = TeamData_GetNextPlayer(winner, candidate);
    }
    return player;
}

float QBLToday_GetTeamInterest(const TEAMDATA* team) {
    if (!team) return 0.0f;
    const float rating = QbltodayClampTerm((Team_GetOverallRating(team) - 0.25f) * 1000.0f * 1.3333334f);
    float sum = 2.0f * rating;
    float weight = 2.0f;
    if (SEASON* season = Season_Get()) {
        const int32_t wins = static_cast<int32_t>(Season_GetTeamStat(season, team, kQbltodayWinsStat, 1));
        const int32_t losses = static_cast<int32_t>(Season_GetTeamStat(season, team, kQbltodayLossesStat, 1));
        if (wins + losses > 0) {
            const float record = static_cast<float>(wins) / static_cast<float>(wins + losses);
            sum += 5.0f * QbltodayClampTerm((record - 0.15f) * 1000.0f * 1.4285715f);
            weight = 7.0f;
        }
        if (const SEASON_GAME* schedule = Season_GetSchedule()) {
            const GAMEDATE to = Season_GetCurrentDate();
            const GAMEDATE from = Date_PreviousWeek(Date_PreviousWeek(to));
            int32_t recent_wins = 0, recent_losses = 0;
            SeasonSchedule_CountTeamResults(schedule, team, from, to, &recent_wins, &recent_losses);
            if (recent_wins + recent_losses > 0) {
                const float form = static_cast<float>(recent_wins) / static_cast<float>(recent_wins + recent_losses);
                sum += 3.0f * QbltodayClampTerm(form * 1000.0f);
                weight += 3.0f;
            }
        }
    }
    return sum / weight;
}

int32_t QBLToday_GetGameInterest(const SEASON_GAME* game) {
    if (!game) return 0;
    const float home = QBLToday_GetTeamInterest(SeasonGame_GetHomeTeam(game));
    const float away = QBLToday_GetTeamInterest(SeasonGame_GetAwayTeam(game));
    return static_cast<int32_t>(away) + static_cast<int32_t>(std::min(home, away)) + static_cast<int32_t>(home);
}

void QBLTodayBoard_GatherSeason() {
    QbltodayClearBlocks();
    const GAMEDATE today = Season_GetCurrentDate();
    for (int32_t n = 0; n < Season_GetGameCountOnDate(today); ++n) {
        SEASON_GAME* game = Season_GetGameOnDate(today, n);
        if (QBLToday_GetGameInterest(game) > 0) {
            g_qbltoday_board.featuredGame = game;
            g_qbltoday_board.featuredKind = QBLTODAY_FEATURED_INTEREST;
        }
    }
    const GAMEDATE limit = Date_AddDays(today, -kQbltodayFeedDays);
    for (GAMEDATE day = today; day > limit && !QbltodayBothBlocksFull(); day = Date_PreviousDay(day))
        QbltodayGatherFeedDay(day);
}

void QBLTodayBoard_GatherCalendar() { QBLTodayBoard_GatherCalendarAt(QbltodaySystemNow()); }

void QBLTodayBoard_GatherCalendarAt(GAMEDATE now) {
    QbltodayClearBlocks();
    QbltodayClearStored();
    if (!now) return;
    QbltodayBuildCalendarSchedule();
    for (int32_t n = 0; !QbltodayBothBlocksFull(); ++n) {
        const SEASON_GAME* game = Schedule_GetGameFromDate(&g_qbltoday_schedule, now, n);
        if (!QbltodayHasBothTeams(game)) break;
        const int32_t block = QbltodayBlockOf(game);
        if (block < 0 || g_qbltoday_board.block[block].count >= QBLTODAY_BLOCK_GAMES) continue;
        if (!QbltodayStoreAndAppend(game, block, 1)) break;
    }
    if (!QbltodayBothBlocksFull()) QBLTodayBoard_GatherLatest();
}

void QBLTodayBoard_GatherLatest() {
    QbltodayClearBlocks();
    QbltodayClearStored();
    QbltodayBuildCalendarSchedule();
    const int32_t count = g_qbltoday_schedule.game_count;
    const SEASON_GAME* game = count > 0 ? Schedule_GetGame(&g_qbltoday_schedule, count - 1) : nullptr;
    while (QbltodayHasBothTeams(game) && !QbltodayBothBlocksFull()) {
        const int32_t block = QbltodayBlockOf(game);
        if (block >= 0 && g_qbltoday_board.block[block].count < QBLTODAY_BLOCK_GAMES &&
            !QbltodayStoreAndAppend(game, block, 1))
            break;
        game = Schedule_GetPreviousGame(&g_qbltoday_schedule, game);
    }
}
