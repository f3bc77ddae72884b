#include "basketball/presentation/presentationscopes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "basketball/presentation/presentation_testing.h"
#include "basketball/presentation/presentationstats.h"
#include "basketball/presentation/simulator.h"
#include "common/season/season.h"
#include "common/season/seasongame.h"
#include "common/season/seasonschedule.h"
#include "common/season/seasonstatstorage.h"
#include "common/stat/statquery.h"
#include "common/stat/statreaders.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/simseason.h"
#include "qbl/roster/gamedate.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"

namespace {

constexpr int kPlayedRounds = 12;

// A league's 30 teams play twelve rounds (every team once a day, one game a
// day at 19:00 for two weeks), then a thirteenth round waits: its first game
// is the season's current game.
class SeasonScopes : public PRESENTATION_LEAGUE_TEST {
protected:
    void SetUp() override {
        PRESENTATION_LEAGUE_TEST::SetUp();
        if (HasFatalFailure()) return;
        season_ = Season_Create();
        ASSERT_NE(season_, nullptr);
        Season_Attach(season_);
        KZRandom_Seed(11u);
        for (int round = 0; round <= kPlayedRounds; ++round) AddRound(round);
        for (int i = 0; i < Season_GetGameCount(); ++i) {
            SEASON_GAME* game = Season_GetGameByIndex(i);
            if (Date_GetDay(SeasonGame_GetDate(game)) <= kPlayedRounds) Simulator_SimulateScheduledGame(game, nullptr);
        }
        team_ = Roster_GetLeagueTeam(0);
        current_ = Season_GetUpcomingGameForTeam(team_);
        ASSERT_NE(current_, nullptr);
        Season_SetCurrentGame(current_, 0);
    }
    void TearDown() override {
        Season_SetCurrentGame(nullptr, 0);
        Season_Detach();
        Season_Destroy(season_);
        PRESENTATION_LEAGUE_TEST::TearDown();
    }

    // Round r of the circle method: team 29 stays, the rest turn.
    void AddRound(int round) {
        for (int pair = 0; pair < 15; ++pair) {
            const int home = pair == 0 ? 29 : (round + pair) % 29;
            const int away = (round + 29 - pair) % 29;
            SEASON_GAME* game = Season_InsertGame(season_, Date_Make(2014, 11, 1 + round, 19, pair));
            ASSERT_NE(game, nullptr);
            Season_SetGameHomeTeam(&season_->schedule, game, Roster_GetLeagueTeam(home));
            Season_SetGameAwayTeam(&season_->schedule, game, Roster_GetLeagueTeam(away));
            SeasonGame_SetStatus(game, SEASON_PHASE_REGULAR);
        }
    }

    // The team's played games, newest first.
    std::vector<const SEASON_GAME*> PlayedGames(const TEAMDATA* team) const {
        std::vector<const SEASON_GAME*> games;
        for (int i = Season_GetGameCount() - 1; i >= 0; --i) {
            const SEASON_GAME* game = Season_GetGameByIndex(i);
            if (SeasonGame_HasTeam(game, team) && SeasonGame_IsKind2(game)) games.push_back(game);
        }
        return games;
    }
    static float TeamValue(const SEASON_GAME* game, const TEAMDATA* team, int stat) {
        return SeasonGame_GetTeamStat(game, team, stat);
    }
    static float OpponentValue(const SEASON_GAME* game, const TEAMDATA* team, int stat) {
        return SeasonGame_GetTeamStat(game, SeasonGame_GetOpponent(game, team), stat);
    }

    SEASON* season_ = nullptr;
    TEAMDATA* team_ = nullptr;
    SEASON_GAME* current_ = nullptr;
};

TEST_F(SeasonScopes, EveryTeamPlaysOnceADay) {
    for (int t = 0; t < 30; ++t) EXPECT_EQ(PlayedGames(Roster_GetLeagueTeam(t)).size(), static_cast<size_t>(kPlayedRounds)) << t;
}

TEST_F(SeasonScopes, LastGamesAddUpTheTeamsRecentBoxScores) {
    const std::vector<const SEASON_GAME*> games = PlayedGames(team_);
    struct {
        int scope, argument, games;
    } const cases[] = {{12, 0, 1}, {32, 0, 3}, {33, 0, 5}, {34, 0, 10}, {37, 4, 4}, {37, 0, 0}};
    for (const auto& c : cases) {
        float points = 0.0f, made = 0.0f, attempted = 0.0f;
        for (int i = 0; i < c.games; ++i) {
            points += TeamValue(games[i], team_, 60);
            made += TeamValue(games[i], team_, 3);
            attempted += TeamValue(games[i], team_, 4);
        }
        EXPECT_EQ(Stat_GetTeamStat(team_, 60, c.scope, c.argument), points) << c.scope << "/" << c.argument;
        // A rate over a span is its formula over the span's totals.
        const float expected = attempted > 0.0f ? made / attempted : 0.0f;
        EXPECT_FLOAT_EQ(Stat_GetTeamStat(team_, 115, c.scope, c.argument), expected) << c.scope;
    }
    // Scope 13 runs from the n-th last game up to the current one.
    EXPECT_EQ(Stat_GetTeamStat(team_, 60, 13, 3),
              TeamValue(games[0], team_, 60) + TeamValue(games[1], team_, 60) + TeamValue(games[2], team_, 60));
    // Scope 35 wants 20 played games: only 12 exist, so nothing is answered.
    EXPECT_EQ(Stat_GetTeamStat(team_, 60, 35, 0), 0.0f);
}

TEST_F(SeasonScopes, PlayerSpansReadHisBoxScoreLines) {
    const PLAYERDATA* player = team_->Roster[0];
    const std::vector<const SEASON_GAME*> games = PlayedGames(team_);
    float points = 0.0f, minutes = 0.0f;
    for (int i = 0; i < 5; ++i) {
        points += SeasonGame_GetPlayerStat(games[i], player, 60, nullptr);
        minutes += SeasonGame_GetPlayerStat(games[i], player, 186, nullptr);
    }
    EXPECT_EQ(Stat_GetPlayerStat(player, 60, 33, 0), points);
    EXPECT_FLOAT_EQ(Stat_GetPlayerStat(player, 186, 33, 0), minutes);
    EXPECT_EQ(Stat_GetPlayerStat(player, 60, 12, 0), SeasonGame_GetPlayerStat(games[0], player, 60, nullptr));
    // Days: the last 30 days hold the whole fortnight.
    float all = 0.0f;
    for (const SEASON_GAME* game : games) all += SeasonGame_GetPlayerStat(game, player, 60, nullptr);
    EXPECT_EQ(Stat_GetPlayerStat(player, 60, 36, 0), all);
    // Since the 5th of the month: the games of days 5-12.
    float since = 0.0f;
    for (const SEASON_GAME* game : games)
        if (Date_GetDay(SeasonGame_GetDate(game)) >= 5) since += SeasonGame_GetPlayerStat(game, player, 60, nullptr);
    EXPECT_EQ(Stat_GetPlayerStat(player, 60, 45, static_cast<int32_t>(Date_Make(2014, 11, 5, 0, 0))), since);
    // The team dispatcher has no player-only windows.
    for (const int scope : {25, 38, 39, 40, 46, 47}) EXPECT_EQ(Stat_GetTeamStat(team_, 60, scope, 3), 0.0f) << scope;
}

TEST_F(SeasonScopes, OpponentsStatsSumOrAverageTheirGames) {
    const std::vector<const SEASON_GAME*> games = PlayedGames(team_);
    float points = 0.0f, rebounds = 0.0f, turnovers = 0.0f, own_turnovers = 0.0f, made = 0.0f, attempted = 0.0f;
    float own_rebounds = 0.0f, offensive = 0.0f, their_defensive = 0.0f;
    for (const SEASON_GAME* game : games) {
        points += OpponentValue(game, team_, 60);
        rebounds += OpponentValue(game, team_, 114);
        turnovers += OpponentValue(game, team_, 20);
        own_turnovers += TeamValue(game, team_, 20);
        made += OpponentValue(game, team_, 3);
        attempted += OpponentValue(game, team_, 4);
        own_rebounds += TeamValue(game, team_, 114);
        offensive += TeamValue(game, team_, 14);
        their_defensive += OpponentValue(game, team_, 15);
    }
    EXPECT_EQ(Stat_GetOpponentStatByScope(team_, 20, 60, 0), points);
    EXPECT_EQ(Stat_GetOpponentStatByScope(team_, 20, 60, 0), Stat_GetTeamStat(team_, 81, 20, 0));
    // Points per game is a rate: the mean of the opponents' game values.
    EXPECT_FLOAT_EQ(Stat_GetTeamStat(team_, 223, 20, 0), points / static_cast<float>(games.size()));
    EXPECT_FLOAT_EQ(Stat_GetTeamStat(team_, 220, 20, 0), made / attempted);
    EXPECT_EQ(Stat_GetTeamStat(team_, 218, 20, 0), Stat_GetOpponentStatByScope(team_, 20, 2, 0));
    EXPECT_EQ(Stat_GetTeamStat(team_, 198, 20, 0), turnovers - own_turnovers);
    // The team's own season rebounds come from its season record.
    own_rebounds = Stat_GetTeamStat(team_, 114, 20, 0);
    EXPECT_EQ(Stat_GetTeamStat(team_, 205, 20, 0), own_rebounds - rebounds);
    EXPECT_FLOAT_EQ(Stat_GetTeamStat(team_, 206, 20, 0), (own_rebounds - rebounds) / 12.0f);
    EXPECT_FLOAT_EQ(Stat_GetTeamStat(team_, 202, 20, 0), offensive / (offensive + their_defensive));
    // The last three games only.
    float last_three = 0.0f;
    for (int i = 0; i < 3; ++i) last_three += OpponentValue(games[i], team_, 60);
    EXPECT_EQ(Stat_GetOpponentStatByScope(team_, 32, 60, 0), last_three);
    EXPECT_EQ(Stat_GetOpponentStatByScope(team_, 13, 60, 2), OpponentValue(games[1], team_, 60));
    EXPECT_EQ(Stat_GetOpponentStatByScope(nullptr, 20, 60, 0), 0.0f);
    EXPECT_EQ(Stat_GetOpponentStatByScope(team_, 53, 60, 0), 0.0f);
}

TEST_F(SeasonScopes, PlayerReboundShareWeighsHisMinutes) {
    const PLAYERDATA* player = team_->Roster[0];
    const float team_minutes = Stat_GetTeamStat(team_, 186, 20, 0);
    const float minutes = Stat_GetPlayerStat(player, 186, 20, 0);
    const float own = Stat_GetTeamStat(team_, 14, 20, 0);
    const float theirs = Stat_GetOpponentStatByScope(team_, 20, 15, 0);
    ASSERT_GT(minutes, 0.0f);
    EXPECT_FLOAT_EQ(Stat_GetPlayerStat(player, 202, 20, 0),
                    team_minutes * Stat_GetPlayerStat(player, 14, 20, 0) / (minutes * (own + theirs)));
    // Not a computed scope: nothing.
    EXPECT_EQ(Stat_GetPlayerStat(player, 202, 25, 0), 0.0f);
}

// Plus-minus reaches the season record: the sum of the player's box-score
// plus-minus, negative sums included.
TEST_F(SeasonScopes, PlusMinusReachesTheSeasonRecord) {
    int checked = 0;
    for (int t = 0; t < 30; ++t) {
        const TEAMDATA* team = Roster_GetLeagueTeam(t);
        for (int p = 0; p < team->RosterCount && p < TEAM_ROSTER_SLOTS; ++p) {
            const PLAYERDATA* player = team->Roster[p];
            float sum = 0.0f;
            for (const SEASON_GAME* game : PlayedGames(team)) sum += SeasonGame_GetPlayerStat(game, player, 102, nullptr);
            EXPECT_EQ(Stat_GetPlayerStat(player, 102, 20, 0), sum) << t << "/" << p;
            checked += sum < 0.0f ? 1 : 0;
        }
    }
    EXPECT_GT(checked, 0);  // some players are below zero
}

}  // namespace

namespace {

TEST_F(SeasonScopes, SplitScopesReadTheSplitRecords) {
    float home = 0.0f, away = 0.0f, player_home = 0.0f;
    const PLAYERDATA* player = team_->Roster[0];
    for (const SEASON_GAME* game : PlayedGames(team_)) {
        const bool at_home = SeasonGame_GetHomeTeam(game) == team_;
        (at_home ? home : away) += TeamValue(game, team_, 60);
        if (at_home) player_home += SeasonGame_GetPlayerStat(game, player, 60, nullptr);
    }
    EXPECT_EQ(Stat_GetTeamStat(team_, 60, 28, 0), home);
    EXPECT_EQ(Stat_GetTeamStat(team_, 60, 29, 0), away);
    EXPECT_EQ(Stat_GetPlayerStat(player, 60, 28, 0), player_home);
    float out = -1.0f;
    EXPECT_TRUE(PresentationStats_QueryTeamStat(&out, team_, 60, 28, 0));
    EXPECT_EQ(out, home);
    // Two-point field goals are not kept by the splits: the caller answers.
    out = -1.0f;
    EXPECT_FALSE(PresentationStats_QueryPlayerStat(&out, player, 5, 28, 0));
    EXPECT_EQ(out, -1.0f);
    EXPECT_FALSE(PresentationStats_QueryTeamStat(&out, team_, 60, 20, 0));
}

}  // namespace

namespace {

// A meeting of the team and its current opponent the day before the two
// weeks, then the date windows of the query table.
TEST_F(SeasonScopes, PreviousMeetingAndDateWindows) {
    const TEAMDATA* opponent = SeasonGame_GetOpponent(current_, team_);
    SEASON_GAME* meeting = Season_InsertGame(season_, Date_Make(2014, 10, 30, 19, 0));
    ASSERT_NE(meeting, nullptr);
    Season_SetGameHomeTeam(&season_->schedule, meeting, team_);
    Season_SetGameAwayTeam(&season_->schedule, meeting, opponent);
    SeasonGame_SetStatus(meeting, SEASON_PHASE_REGULAR);
    Simulator_SimulateScheduledGame(meeting, nullptr);
    current_ = Season_GetCurrentGame();
    ASSERT_EQ(SeasonGame_GetOpponent(current_, team_), opponent);
    const PLAYERDATA* player = team_->Roster[0];
    EXPECT_EQ(Stat_GetTeamStat(team_, 60, 14, 0), TeamValue(meeting, team_, 60));
    EXPECT_EQ(Stat_GetPlayerStat(player, 60, 14, 0), SeasonGame_GetPlayerStat(meeting, player, 60, nullptr));

    const std::vector<const SEASON_GAME*> games = PlayedGames(team_);  // 13, the meeting last
    ASSERT_EQ(games.size(), 13u);
    const auto team_points = [&](int first, int count) {
        float sum = 0.0f;
        for (int i = first; i < first + count; ++i) sum += TeamValue(games[i], team_, 60);
        return sum;
    };
    const auto player_points = [&](int first, int count) {
        float sum = 0.0f;
        for (int i = first; i < first + count; ++i) sum += SeasonGame_GetPlayerStat(games[i], player, 60, nullptr);
        return sum;
    };
    // Since the first of December: the twelve December games.
    EXPECT_EQ(Stat_GetTeamStat(team_, 60, 42, 0), team_points(0, 12));
    // Backwards from 5 December: the 1st-4th and the meeting.
    EXPECT_EQ(Stat_GetTeamStat(team_, 60, 44, static_cast<int32_t>(Date_Make(2014, 11, 5, 0, 0))), team_points(8, 5));
    // From the team's first game on; 30 games later there is none.
    EXPECT_EQ(Stat_GetPlayerStat(player, 60, 46, 0), player_points(0, 13));
    EXPECT_EQ(Stat_GetPlayerStat(player, 60, 47, 0), 0.0f);
    // The last four games by each way of choosing his games.
    for (const int scope : {38, 39, 40}) EXPECT_EQ(Stat_GetPlayerStat(player, 60, scope, 4), player_points(0, 4)) << scope;
    // No playoff game was played.
    for (const int scope : {49, 50, 51, 52}) EXPECT_EQ(Stat_GetTeamStat(team_, 60, scope, 0), 0.0f) << scope;
}

}  // namespace
