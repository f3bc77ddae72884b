#include "common/season/season.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/online/onlinestatservice.h"
#include "common/season/seasonglobals.h"
#include "common/season/seasonschedule.h"
#include "qbl/gamemodes/playoffbracket.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterrecords.h"

namespace {

SEASON_GLOBALS g_season_globals = {};

SEASON_SCHEDULE* CurrentSchedule() { return g_season_globals.season ? &g_season_globals.season->schedule : nullptr; }

bool IsLiveSide(int side) { return side == 0 || side == 1; }

SCHEDULE_INDEX_STORAGE* TeamIndexStorage(SEASON_SCHEDULE* schedule, int side) {
    return side == 0 ? &schedule->home_storage : &schedule->away_storage;
}

void BindTeamIndex(SEASON_SCHEDULE* schedule, int side) {
    SCHEDULE_TEAM_INDEX& index = side == 0 ? schedule->home_index : schedule->away_index;
    SCHEDULE_INDEX_STORAGE* storage = TeamIndexStorage(schedule, side);
    index.view = &schedule->view;
    index.storage = storage;
    index.zero = 0;
    index.one = 1;
    index.key_position = static_cast<uint16_t>(side == 0 ? 12 : 14);
    index.key_size = 2;
    index.empty_key = SEASON_NO_TEAM_ID;
    storage->descriptor = &index;
    storage->slots = side == 0 ? schedule->home_slots : schedule->away_slots;
    storage->capacity = SEASON_MAX_GAMES;
    storage->count = SEASON_MAX_GAMES;
}

// The index's slots: the game indexes ordered by team id, then by position.
void RebuildTeamIndex(SEASON_SCHEDULE* schedule, int side) {
    SCHEDULE_INDEX_STORAGE* storage = TeamIndexStorage(schedule, side);
    const int count = std::clamp(schedule->game_count, 0, SEASON_MAX_GAMES);
    for (int i = 0; i < count; ++i) storage->slots[i] = static_cast<uint16_t>(i);
    std::stable_sort(storage->slots, storage->slots + count, [schedule, side](uint16_t a, uint16_t b) {
        return schedule->games[a].team_id[side] < schedule->games[b].team_id[side];
    });
    storage->count = static_cast<uint32_t>(count);
    storage->stale = 0;
}

// The games of one side whose team id is the team's, in schedule order.
int QueryTeamIndex(SEASON_SCHEDULE* schedule, int side, const TEAMDATA* team, SEASON_GAME** games, int capacity) {
    if (!schedule || !team) return 0;
    SCHEDULE_INDEX_STORAGE* storage = TeamIndexStorage(schedule, side);
    if (storage->stale || storage->count != static_cast<uint32_t>(std::clamp(schedule->game_count, 0, SEASON_MAX_GAMES)))
        RebuildTeamIndex(schedule, side);
    const uint16_t* first = storage->slots;
    const uint16_t* last = storage->slots + storage->count;
    const uint16_t key = team->TeamId;
    const uint16_t* begin = std::partition_point(first, last, [&](uint16_t g) { return schedule->games[g].team_id[side] < key; });
    int found = 0;
    for (const uint16_t* p = begin; p != last && schedule->games[*p].team_id[side] == key; ++p) {
        if (found < capacity && games) games[found] = &schedule->games[*p];
        ++found;
    }
    return std::min(found, capacity);
}

bool IsPlayed(const SEASON_GAME* game) { return SeasonGame_IsKind2(game); }

}  // namespace

SEASON_GLOBALS& Season_GetGlobals() { return g_season_globals; }

void Season_BindStorages(SEASON* season) {
    season->boxscores.lines = season->lines;
    season->boxscores.capacity = SEASON_BOXSCORE_LINE_CAPACITY;
    season->totals.players = season->player_totals;
    season->totals.teams = season->team_totals;
    season->totals.player_capacity = SEASON_PLAYER_TOTALS_CAPACITY;
    season->totals.team_capacity = SEASON_TEAM_TOTALS_CAPACITY;
    season->splits.players = season->player_splits;
    season->splits.teams = season->team_splits;
    season->splits.player_capacity = SEASON_PLAYER_SPLITS_CAPACITY;
    season->splits.team_capacity = SEASON_TEAM_SPLITS_CAPACITY;
}

// ---------------------------------------------------------------------------
// The singleton

SEASON* Season_Get() { return g_season_globals.season; }
bool Season_Exists() { return g_season_globals.season != nullptr; }

SEASON* Season_Attach(SEASON* season) {
    if (!g_season_globals.season) g_season_globals.season = season;
    return g_season_globals.season;
}

void Season_Detach() { g_season_globals.season = nullptr; }

void Season_ClearGlobals() {
    g_season_globals = {};
    Playoffs_ResetBracket();
    OnlineStatService_Activate();
}

bool Season_IsLoaded() { return g_season_globals.season && g_season_globals.season->loaded != 0; }
void Season_SetLoaded(SEASON* season, bool loaded) {
    if (season) season->loaded = loaded ? 1 : 0;
}
GAMEDATE Season_GetCurrentDate() { return g_season_globals.season ? g_season_globals.season->current_date : 0; }
bool Season_HasInsertedGame() { return Season_IsLoaded() && g_season_globals.inserted_game != nullptr; }

int Season_GetTextCount() { return g_season_globals.season ? static_cast<int>(g_season_globals.season->text_count) : 0; }
const char16_t* Season_GetText(int n) {
    if (n < 0 || n >= Season_GetTextCount()) return nullptr;
    return g_season_globals.season->texts[n];
}

// ---------------------------------------------------------------------------
// Stat-service switches

void Season_StopStatService() {
    if (!g_season_globals.stat_service_suspended) OnlineStatService_Deactivate();
}

void Season_SuspendStatService(bool deactivate) {
    OnlineStatService_Suspend(deactivate);
    g_season_globals.stat_service_suspended = 1;
}

void Season_ResumeStatService(bool activate) {
    g_season_globals.stat_service_suspended = 0;
    OnlineStatService_Resume(activate);
}

void Season_RestartStatService() {
    if (g_season_globals.stat_service_suspended || Season_Exists()) return;
    Playoffs_ResetBracket();
    OnlineStatService_Activate();
}

bool Season_IsStatSyncDone() { return !Season_IsLoaded() || !OnlineService_IsBusy(); }

// ---------------------------------------------------------------------------
// Schedule blocks

SEASON_GAME* Schedule_GetGame(SEASON_SCHEDULE* schedule, int i) {
    return schedule && i >= 0 && i < schedule->game_count ? &schedule->games[i] : nullptr;
}

SEASON_GAME* Schedule_GetNextGame(SEASON_SCHEDULE* schedule, const SEASON_GAME* game) {
    const int i = Schedule_GetGameIndex(schedule, game);
    return i < 0 ? nullptr : Schedule_GetGame(schedule, i + 1);
}

SEASON_GAME* Schedule_FindFirstGameOfStatus(SEASON_SCHEDULE* schedule, int phase) {
    for (int i = 0; schedule && i < schedule->game_count; ++i)
        if (SeasonGame_GetStatus(&schedule->games[i]) == phase) return &schedule->games[i];
    return nullptr;
}

int Schedule_CountGames(const SEASON_SCHEDULE* schedule, int phase) {
    if (!schedule) return 0;
    if (phase == 0) return schedule->game_count;
    int count = 0;
    for (int i = 0; i < schedule->game_count; ++i)
        if (SeasonGame_GetStatus(&schedule->games[i]) == phase) ++count;
    return count;
}

int Schedule_CountPlayedGames(const SEASON_SCHEDULE* schedule, int phase) {
    int count = 0;
    for (int i = 0; schedule && i < schedule->game_count; ++i)
        if (SeasonGame_GetStatus(&schedule->games[i]) == phase && IsPlayed(&schedule->games[i])) ++count;
    return count;
}

SEASON_GAME* Schedule_GetFirstGame(SEASON_SCHEDULE* schedule) { return Schedule_GetGame(schedule, 0); }
SEASON_GAME* Schedule_GetLastGame(SEASON_SCHEDULE* schedule) {
    return schedule ? Schedule_GetGame(schedule, schedule->game_count - 1) : nullptr;
}

void Schedule_BindIndexes(SEASON_SCHEDULE* schedule) {
    if (!schedule) return;
    schedule->view.first = schedule->games;
    schedule->view.count = &schedule->game_count;
    schedule->view.element_size = sizeof(SEASON_GAME);
    BindTeamIndex(schedule, 0);
    BindTeamIndex(schedule, 1);
}

void Schedule_MarkTeamIndexStale(SEASON_SCHEDULE* schedule, const SEASON_GAME* game, int side) {
    if (!schedule || !game || !IsLiveSide(side)) return;
    const auto first = reinterpret_cast<uintptr_t>(schedule->games);
    const auto at = reinterpret_cast<uintptr_t>(game);
    if (at < first || at >= first + sizeof schedule->games) return;
    TeamIndexStorage(schedule, side)->stale = 1;
}

void Schedule_AdvanceFirstUnplayed(const SEASON_SCHEDULE* schedule, int32_t* first_unplayed) {
    if (!schedule || !first_unplayed) return;
    if (*first_unplayed < 0) *first_unplayed = 0;
    while (*first_unplayed < schedule->game_count && IsPlayed(&schedule->games[*first_unplayed])) ++*first_unplayed;
}

int Schedule_QueryHomeGames(SEASON_SCHEDULE* schedule, const TEAMDATA* team, SEASON_GAME** games, int capacity) {
    return QueryTeamIndex(schedule, 0, team, games, capacity);
}

int Schedule_QueryAwayGames(SEASON_SCHEDULE* schedule, const TEAMDATA* team, SEASON_GAME** games, int capacity) {
    return QueryTeamIndex(schedule, 1, team, games, capacity);
}

bool Schedule_GetHeadToHead(SEASON_SCHEDULE* schedule, const TEAMDATA* team, const TEAMDATA* opponent, int* wins,
                            int* losses) {
    if (!schedule || !team || !opponent) return false;
    SEASON_GAME* home[SEASON_MAX_GAMES];
    SEASON_GAME* away[SEASON_MAX_GAMES];
    const int home_count = Schedule_QueryHomeGames(schedule, team, home, SEASON_MAX_GAMES);
    const int away_count = Schedule_QueryAwayGames(schedule, team, away, SEASON_MAX_GAMES);
    SEASON_GAME* meetings[SEASON_MAX_GAMES];
    int count = 0;
    for (int i = 0; i < home_count; ++i)
        if (home[i]->team_id[1] == opponent->TeamId) meetings[count++] = home[i];
    for (int i = 0; i < away_count; ++i)
        if (away[i]->team_id[0] == opponent->TeamId) meetings[count++] = away[i];
    std::sort(meetings, meetings + count);  // schedule order
    int won = 0, lost = 0;
    bool complete = true;
    for (int i = 0; i < count && complete; ++i) {
        const SEASON_GAME* game = meetings[i];
        if (SeasonGame_GetStatus(game) == SEASON_PHASE_PRESEASON) continue;
        if (!IsPlayed(game)) {
            complete = false;
            break;
        }
        const TEAMDATA* winner = game->GetWinner();
        if (winner && winner->TeamId == team->TeamId)
            ++won;
        else
            ++lost;
    }
    if (wins) *wins = won;
    if (losses) *losses = lost;
    return complete;
}

// ---------------------------------------------------------------------------
// Schedule access on the current season

SEASON_GAME* Season_GetScheduleOf(SEASON* season) { return season ? season->schedule.games : nullptr; }
SEASON_GAME* Season_GetSchedule() { return Season_GetScheduleOf(g_season_globals.season); }
int Season_GetGameCount() { return g_season_globals.season ? g_season_globals.season->schedule.game_count : 0; }
SEASON_GAME* Season_GetGameByIndex(int i) { return Schedule_GetGame(CurrentSchedule(), i); }
SEASON_GAME* Season_GetFirstGame() { return Schedule_GetFirstGame(CurrentSchedule()); }
SEASON_GAME* Season_GetLastGame() { return Schedule_GetLastGame(CurrentSchedule()); }
SEASON_GAME* Season_GetNextGame(const SEASON_GAME* game) { return Schedule_GetNextGame(CurrentSchedule(), game); }

SEASON_GAME* Season_GetCurrentGameOf(SEASON* season) {
    if (!season || season->current_game_index == SEASON_NO_GAME) return nullptr;
    return Schedule_GetGame(&season->schedule, season->current_game_index);
}

SEASON_GAME* Season_GetCurrentGameUnchecked() { return Season_GetCurrentGameOf(g_season_globals.season); }

SEASON_GAME* Season_GetFirstUnplayedGame() {
    SEASON* season = g_season_globals.season;
    return season ? Schedule_GetGame(&season->schedule, season->first_unplayed_index) : nullptr;
}

void Season_AdvanceFirstUnplayed() {
    if (SEASON* season = g_season_globals.season) Schedule_AdvanceFirstUnplayed(&season->schedule, &season->first_unplayed_index);
}

bool Season_HasUnplayedGames() {
    SEASON* season = g_season_globals.season;
    return season && season->first_unplayed_index < season->schedule.game_count;
}

SEASON_GAME* Season_GetFirstRegularSeasonGame() {
    return Schedule_FindFirstGameOfStatus(CurrentSchedule(), SEASON_PHASE_REGULAR);
}

int Season_CountPlayedGames(int phase) { return Schedule_CountPlayedGames(CurrentSchedule(), phase); }

SEASON_GAME* Season_FindFlaggedGameAfter(GAMEDATE date) {
    SEASON_SCHEDULE* schedule = CurrentSchedule();
    for (int i = 0; schedule && i < schedule->game_count; ++i)
        if (schedule->games[i].date > date && SeasonGame_GetFlagA(&schedule->games[i])) return &schedule->games[i];
    return nullptr;
}

int Season_CountMeetings(const TEAMDATA* team, const TEAMDATA* other) {
    SEASON_SCHEDULE* schedule = CurrentSchedule();
    if (!schedule || !team || !other) return 0;
    int count = 0;
    for (int i = 0; i < schedule->game_count; ++i) {
        const SEASON_GAME& game = schedule->games[i];
        if (game.HasTeamId(team) && game.HasTeamId(other)) ++count;
    }
    return count;
}

bool Season_GetHeadToHead(const TEAMDATA* team, const TEAMDATA* opponent, int* wins, int* losses) {
    return Schedule_GetHeadToHead(CurrentSchedule(), team, opponent, wins, losses);
}

SEASON_BOXSCORE_STORE* Season_GetBoxScoreStore() {
    return g_season_globals.season ? &g_season_globals.season->boxscores : nullptr;
}

bool Season_HasTotals() {
    const SEASON* season = g_season_globals.season;
    return season && (season->totals.player_count > 0 || season->totals.team_count > 0);
}

bool Season_RebindSchedule(SEASON* season) {
    if (!season) return false;
    // A restored block is outside input: its counts decide how far every
    // reader walks, so a count past its storage is refused rather than trusted.
    const bool sound = season->schedule.game_count >= 0 && season->schedule.game_count <= SEASON_MAX_GAMES &&
                       season->boxscores.next_free <= SEASON_BOXSCORE_LINE_CAPACITY &&
                       season->totals.player_count <= SEASON_PLAYER_TOTALS_CAPACITY &&
                       season->totals.team_count <= SEASON_TEAM_TOTALS_CAPACITY &&
                       season->splits.player_count <= SEASON_PLAYER_SPLITS_CAPACITY &&
                       season->splits.team_count <= SEASON_TEAM_SPLITS_CAPACITY &&
                       season->live_score_count <= SEASON_LIVE_SCORE_CAPACITY &&
                       season->text_count <= SEASON_TEXT_CAPACITY && season->fan_vote_count <= SEASON_FAN_VOTE_CAPACITY;
    Season_BindStorages(season);
    Schedule_BindIndexes(&season->schedule);
    season->schedule.home_storage.stale = season->schedule.away_storage.stale = 1;
    if (!sound) {
        Season_Construct(season);
        return false;
    }
    // Texts are read up to their terminator, which a damaged block may lack.
    for (auto& text : season->texts) text[SEASON_TEXT_CHARS - 1] = 0;
    // The saved index tables name record positions; rebuild them from the
    // records instead of trusting them.
    season->totals.players_sorted = season->totals.teams_sorted = 0;
    season->splits.players_sorted = season->splits.teams_sorted = 0;
    return true;
}

// ---------------------------------------------------------------------------
// Live scores

void LiveScores_Clear() {
    SEASON* season = g_season_globals.season;
    if (!season) return;
    std::memset(season->live_scores, 0, sizeof season->live_scores);
    season->live_score_count = 0;
}

LIVE_SCORE* LiveScores_Add(uint32_t code) {
    SEASON* season = g_season_globals.season;
    if (!season || season->live_score_count >= SEASON_LIVE_SCORE_CAPACITY) return nullptr;
    LIVE_SCORE* score = &season->live_scores[season->live_score_count++];
    *score = {};
    score->game_code = code;
    return score;
}

void LiveScore_SetState(LIVE_SCORE* score, int state, int period, int minutes, int seconds) {
    if (!score) return;
    auto clamp_to = [](int value, int maximum) { return static_cast<uint32_t>(std::clamp(value, 0, maximum)); };
    Bits_Set(&score->clock, 0, 2, static_cast<uint32_t>(state) & 3u);
    Bits_Set(&score->clock, 2, 4, clamp_to(period, 15));
    Bits_Set(&score->clock, 6, 4, clamp_to(minutes, 15));
    Bits_Set(&score->clock, 10, 6, clamp_to(seconds, 63));
}

void LiveScore_SetSideCounters(LIVE_SCORE* score, int side, int first, int second) {
    if (!score || !IsLiveSide(side)) return;
    Bits_Set(&score->clock, 16 + 4 * side, 4, static_cast<uint32_t>(std::clamp(first, 0, 15)));
    Bits_Set(&score->clock, 24 + 4 * side, 4, static_cast<uint32_t>(std::clamp(second, 0, 15)));
}

void LiveScore_SetPeriodScore(LIVE_SCORE* score, int side, int period, int points) {
    if (score && IsLiveSide(side) && period >= 0 && period < 8)
        score->period_scores[side][period] = static_cast<uint8_t>(points);
}

int LiveScore_GetTotal(const LIVE_SCORE* score, int side) {
    if (!score || !IsLiveSide(side)) return 0;
    int total = 0;
    for (uint8_t points : score->period_scores[side]) total += points;
    return total;
}

void LiveScore_SetTopScorer(LIVE_SCORE* score, int side, const PLAYERDATA* player, int points) {
    if (!score || !player || !IsLiveSide(side)) return;
    score->top_scorer[side] = player->PlayerId;
    score->top_points[side] = static_cast<uint16_t>(points);
}

PLAYERDATA* LiveScore_GetTopScorer(const LIVE_SCORE* score, int side) {
    return score && IsLiveSide(side) ? Roster_FindPlayerById(score->top_scorer[side]) : nullptr;
}

bool LiveScore_IsValid(const LIVE_SCORE* score) { return score && score->game_code != 0; }

LIVE_SCORE* Season_FindLiveScore(const SEASON_GAME* game) {
    SEASON* season = g_season_globals.season;
    if (!season || !game) return nullptr;
    for (uint32_t i = 0; i < season->live_score_count && i < SEASON_LIVE_SCORE_CAPACITY; ++i)
        if (season->live_scores[i].game_code == game->online_code) return &season->live_scores[i];
    return nullptr;
}

// ---------------------------------------------------------------------------
// Box scores through the current season

bool Season_AllocateBoxScore(SEASON_GAME* game, int home_count, int away_count) {
    SEASON_BOXSCORE_STORE* store = Season_GetBoxScoreStore();
    return game && store && game->boxscore.Allocate(store, home_count, away_count);
}

float SeasonGame_GetPlayerStat(const SEASON_GAME* game, const PLAYERDATA* player, int stat_id,
                               const SEASON_BOXSCORE_LINE* line) {
    return game ? game->GetPlayerStat(Season_GetBoxScoreStore(), player, stat_id, line) : 0.0f;
}

float SeasonGame_GetTeamStat(const SEASON_GAME* game, const TEAMDATA* team, int stat_id) {
    return game ? game->GetTeamStat(Season_GetBoxScoreStore(), team, stat_id) : 0.0f;
}

bool SeasonGame_HasPlayerLine(const SEASON_GAME* game, const PLAYERDATA* player) {
    return game && game->boxscore.FindLine(Season_GetBoxScoreStore(), player) != nullptr;
}

SEASON_BOXSCORE_LINE* Season_GetBestLine(const SEASON_GAME* game, int side, int stat_id, PLAYERDATA** player,
                                         float* value) {
    return game ? game->GetBestLine(Season_GetBoxScoreStore(), side, stat_id, player, value) : nullptr;
}

SEASON_BOXSCORE_LINE* Season_GetBestLineOfGame(const SEASON_GAME* game, int stat_id, PLAYERDATA** player,
                                               float* value) {
    return game ? game->GetBestLineOfGame(Season_GetBoxScoreStore(), stat_id, player, value) : nullptr;
}

SEASON_GAME* Season_FindNextGameOfPlayer(const SEASON_GAME* game, const PLAYERDATA* player) {
    SEASON_SCHEDULE* schedule = CurrentSchedule();
    if (!schedule || !player) return nullptr;
    int i = game ? Schedule_GetGameIndex(schedule, game) + 1 : 0;
    if (game && i == 0) return nullptr;  // not a game of the schedule
    for (; i < schedule->game_count; ++i)
        if (SeasonGame_HasPlayerLine(&schedule->games[i], player)) return &schedule->games[i];
    return nullptr;
}

SEASON_GAME* Season_FindFirstGameOfPlayer(const PLAYERDATA* player) { return Season_FindNextGameOfPlayer(nullptr, player); }

float Season_GetPlayerSeasonHighIn(SEASON* season, const PLAYERDATA* player, int stat_id) {
    if (!season || !player) return 0.0f;
    float high = 0.0f;
    for (int i = 0; i < season->schedule.game_count; ++i) {
        const SEASON_GAME& game = season->schedule.games[i];
        if (game.boxscore.FindLine(&season->boxscores, player))
            high = std::max(high, game.GetPlayerStat(&season->boxscores, player, stat_id, nullptr));
    }
    return high;
}

float Season_GetPlayerSeasonHigh(const PLAYERDATA* player, int stat_id) {
    return Season_GetPlayerSeasonHighIn(g_season_globals.season, player, stat_id);
}

float Player_GetCareerHigh(const PLAYERDATA* player, int stat_id) {
    static constexpr int kCareerHighStats[] = {1, 2, 3, 4, 7, 8, 14, 15, 16, 17, 19, 60, 114, 186};
    if (!player || std::find(std::begin(kCareerHighStats), std::end(kCareerHighStats), stat_id) == std::end(kCareerHighStats))
        return 0.0f;
    // The player record keeps no career highs of its own in this roster, so
    // the season's high is the answer.
    return Season_GetPlayerSeasonHigh(player, stat_id);
}

SEASON_PLAYER_SPLITS* Season_GetPlayerSplits(const PLAYERDATA* player) {
    return g_season_globals.season ? g_season_globals.season->splits.FindPlayer(player, false) : nullptr;
}

SEASON_TEAM_SPLITS* Season_GetTeamSplits(const TEAMDATA* team) {
    return g_season_globals.season ? g_season_globals.season->splits.FindTeam(team, false) : nullptr;
}
