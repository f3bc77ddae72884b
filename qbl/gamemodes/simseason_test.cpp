#include "qbl/gamemodes/simseason.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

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
#include "qbl/roster/gamedate.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosteronloaded.h"
#include "qbl/roster/statrecords.h"
#include "qbl/roster/team.h"

namespace {

// A league whose 30 teams meet once each (435 games, 15 a day at 19:00)
// inside an attached season, played by the season driver.
class SimulatedSeason : public ::testing::Test {
protected:
    void SetUp() override {
        builder_ = std::make_unique<RosterImageBuilder>();
        SeasonStats_ResetStandIn();
        ASSERT_TRUE(SimSeason_BindLeague(ROSTERGEN_LEAGUE_SEED, builder_.get()));
        season_ = Season_Create();
        ASSERT_NE(season_, nullptr);
        Season_Attach(season_);
        int day = 0;
        for (int home = 0; home < 30; ++home) {
            for (int away = home + 1; away < 30; ++away, ++day) {
                const GAMEDATE date = Date_Make(2014, 11, 1 + day / 15, 19, 0);
                SEASON_GAME* game = Season_InsertGame(season_, date);
                ASSERT_NE(game, nullptr);
                const bool swap = (home + away) % 2 == 1;
                Season_SetGameHomeTeam(&season_->schedule, game, Roster_GetLeagueTeam(swap ? away : home));
                Season_SetGameAwayTeam(&season_->schedule, game, Roster_GetLeagueTeam(swap ? home : away));
                SeasonGame_SetStatus(game, SEASON_PHASE_REGULAR);
            }
        }
        KZRandom_Seed(5u);
    }
    void TearDown() override {
        Season_Detach();
        Season_Destroy(season_);
        Stat_SetGameReaders(nullptr);
        GameMode_SetKind(0);
        SeasonStats_ResetStandIn();
        Roster_Bind(nullptr);
    }
    std::unique_ptr<RosterImageBuilder> builder_;
    SEASON* season_ = nullptr;
};

TEST_F(SimulatedSeason, EveryGameIsPlayedAndRecordsAddUp) {
    ASSERT_EQ(Season_GetGameCount(), 435);
    EXPECT_EQ(SimSeason_PlaySchedule(), 435);
    SEASON_BOXSCORE_STORE* store = Season_GetBoxScoreStore();
    float wins = 0, losses = 0;
    for (int t = 0; t < 30; ++t) {
        TEAMDATA* team = Roster_GetLeagueTeam(t);
        int scored = 0;
        for (int i = 0; i < Season_GetGameCount(); ++i) {
            const SEASON_GAME* game = Season_GetGameByIndex(i);
            if (SeasonGame_GetHomeTeam(game) == team) scored += SeasonGame_GetFinalScore(game, 0);
            if (SeasonGame_GetAwayTeam(game) == team) scored += SeasonGame_GetFinalScore(game, 1);
        }
        EXPECT_EQ(Stat_GetTeamStat(team, 60, 20, 0), static_cast<float>(scored)) << t;
        EXPECT_EQ(Stat_GetTeamStat(team, 75, 20, 0), 29.0f) << t;
        wins += Stat_GetTeamStat(team, 79, 20, 0);
        losses += Stat_GetTeamStat(team, 80, 20, 0);
    }
    EXPECT_EQ(wins, 435.0f);
    EXPECT_EQ(losses, 435.0f);
    // Games behind: half the gap in wins minus losses to the division's best.
    for (int t = 0; t < 30; ++t) {
        TEAMDATA* team = Roster_GetLeagueTeam(t);
        const auto margin = [](const TEAMDATA* x) { return Stat_GetTeamStat(x, 79, 20, 0) - Stat_GetTeamStat(x, 80, 20, 0); };
        float best = margin(team);
        for (int o = 0; o < 30; ++o) {
            const TEAMDATA* other = Roster_GetLeagueTeam(o);
            if (Team_GetDivision(other) == Team_GetDivision(team)) best = std::max(best, margin(other));
        }
        EXPECT_FLOAT_EQ(Stat_GetTeamStat(team, 207, 20, 0), (best - margin(team)) * 0.5f) << t;
        int conceded = 0;
        for (int i = 0; i < Season_GetGameCount(); ++i) {
            const SEASON_GAME* game = Season_GetGameByIndex(i);
            if (SeasonGame_GetHomeTeam(game) == team) conceded += SeasonGame_GetFinalScore(game, 1);
            if (SeasonGame_GetAwayTeam(game) == team) conceded += SeasonGame_GetFinalScore(game, 0);
        }
        EXPECT_NEAR(Stat_GetTeamStat(team, 224, 20, 0), conceded / 29.0f, 1e-3) << t;
    }
    // Each game's lines add up to its final score, side by side.
    for (int i = 0; i < Season_GetGameCount(); ++i) {
        const SEASON_GAME* game = Season_GetGameByIndex(i);
        ASSERT_TRUE(SeasonGame_IsKind2(game)) << i;
        for (int side = 0; side < 2; ++side) {
            int points = 0;
            for (int n = 0; n < game->GetLineCount(side); ++n)
                points += static_cast<int>(StatRecord_GetValue(game->GetLine(store, side, n), 60));
            EXPECT_EQ(points, SeasonGame_GetFinalScore(game, side)) << i << "/" << side;
        }
    }
}

TEST_F(SimulatedSeason, ReportListsEveryTeamAndLeader) {
    SimSeason_PlaySchedule();
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    ASSERT_NE(out, nullptr);
    SimSeason_WriteReport(out);
    std::fclose(out);
    const std::string report(text, size);
    free(text);
    size_t rows = 0;
    for (size_t at = report.find(" W "); at != std::string::npos; at = report.find(" W ", at + 1)) ++rows;
    EXPECT_EQ(rows, 30u);
    size_t leaders = 0;
    for (size_t at = report.find("\n  5. "); at != std::string::npos; at = report.find("\n  5. ", at + 1)) ++leaders;
    EXPECT_EQ(leaders, static_cast<size_t>(SIMSEASON_LEADER_STATS)) << report;
    EXPECT_NE(report.find("Home wins"), std::string::npos);
}

}  // namespace

namespace {

// The league's own season, schedule list 0 of league 1, played whole.
class LeagueSeason : public ::testing::Test {
protected:
    void SetUp() override {
        builder_ = std::make_unique<RosterImageBuilder>();
        SeasonStats_ResetStandIn();
        ASSERT_TRUE(SimSeason_Prepare(1, builder_.get()));
    }
    void TearDown() override {
        SimSeason_Finish();
        Stat_SetGameReaders(nullptr);
        SeasonStats_ResetStandIn();
    }
    std::unique_ptr<RosterImageBuilder> builder_;
};

TEST_F(LeagueSeason, EveryScheduledGameIsPlayedAndEveryRecordAgrees) {
    ASSERT_EQ(Season_GetGameCount(), 1230);
    int games[30] = {}, home_games[30] = {};
    GAMEDATE previous = 0;
    for (int i = 0; i < Season_GetGameCount(); ++i) {
        const SEASON_GAME* game = Season_GetGameByIndex(i);
        ASSERT_EQ(SeasonGame_GetStatus(game), SEASON_PHASE_REGULAR) << i;
        EXPECT_GT(SeasonGame_GetDate(game), previous) << i;
        previous = SeasonGame_GetDate(game);
        const int home = GameMode_GetTeamIndex(SeasonGame_GetHomeTeam(game));
        const int away = GameMode_GetTeamIndex(SeasonGame_GetAwayTeam(game));
        ASSERT_TRUE(home >= 0 && home < 30 && away >= 0 && away < 30) << i;
        ++games[home];
        ++games[away];
        ++home_games[home];
    }
    for (int t = 0; t < 30; ++t) {
        EXPECT_EQ(games[t], 82) << t;
        EXPECT_EQ(home_games[t], 41) << t;
    }
    SEASON_BOXSCORE_STORE* store = Season_GetBoxScoreStore();
    for (int i = 0; i < Season_GetGameCount(); ++i) {
        SEASON_GAME* game = Season_GetGameByIndex(i);
        Simulator_SimulateScheduledGame(game, nullptr);
        for (int side = 0; side < 2; ++side) {
            int line_points = 0;
            for (int n = 0; n < game->GetLineCount(side); ++n)
                line_points += static_cast<int>(StatRecord_GetValue(game->GetLine(store, side, n), 60));
            ASSERT_EQ(line_points, SeasonGame_GetFinalScore(game, side)) << i;
            ASSERT_EQ(Simulator_GetTeamPoints(&Simulator_Get()->team[side]), SeasonGame_GetFinalScore(game, side)) << i;
        }
    }
    float wins = 0, losses = 0;
    for (int t = 0; t < 30; ++t) {
        TEAMDATA* team = GameMode_GetTeam(t);
        wins += Stat_GetTeamStat(team, 79, 20, 0);
        losses += Stat_GetTeamStat(team, 80, 20, 0);
        int scored = 0;
        for (int i = 0; i < Season_GetGameCount(); ++i) {
            const SEASON_GAME* game = Season_GetGameByIndex(i);
            EXPECT_TRUE(SeasonGame_IsKind2(game));
            if (SeasonGame_GetHomeTeam(game) == team) scored += SeasonGame_GetFinalScore(game, 0);
            if (SeasonGame_GetAwayTeam(game) == team) scored += SeasonGame_GetFinalScore(game, 1);
        }
        EXPECT_EQ(Stat_GetTeamStat(team, 60, 20, 0), static_cast<float>(scored)) << t;
        SEASON_TEAM_SPLITS* splits = Season_Get()->splits.FindTeam(team, false);
        ASSERT_NE(splits, nullptr) << t;
        EXPECT_EQ(splits->slots[39].GetValue(60) + splits->slots[40].GetValue(60), static_cast<float>(scored)) << t;
        const float made = Stat_GetTeamStat(team, 3, 20, 0), attempted = Stat_GetTeamStat(team, 4, 20, 0);
        EXPECT_NEAR(Stat_GetTeamStat(team, 115, 20, 0), made / attempted, 1e-5) << t;
    }
    EXPECT_EQ(wins, 1230.0f);
    EXPECT_EQ(losses, 1230.0f);
}

}  // namespace

namespace {

// Games played answered by scope for the automatic scope choice.
struct AUTO_SCOPE_FACTS {
    float this_season, last_season, playoffs;
};
AUTO_SCOPE_FACTS g_auto_scope;

float AutoScopeGames(int stat, int scope) {
    if (stat != 75) return 0.0f;
    if (scope == 20) return g_auto_scope.this_season;
    if (scope == 21) return g_auto_scope.last_season;
    return scope == 48 ? g_auto_scope.playoffs : 0.0f;
}
float AutoScopePlayer(const PLAYERDATA*, int stat, int scope) { return AutoScopeGames(stat, scope); }
float AutoScopeTeam(const TEAMDATA*, int stat, int scope) { return AutoScopeGames(stat, scope); }

TEST_F(LeagueSeason, AutomaticScopeFollowsTheSeasonsProgress) {
    Stat_SetSources(&AutoScopeTeam, &AutoScopePlayer);
    const PLAYERDATA* player = GameMode_GetTeam(0)->Roster[0];
    const TEAMDATA* team = GameMode_GetTeam(0);
    SEASON_GAME* game = Season_GetGameByIndex(0);
    Season_SetCurrentGame(game, 0);
    struct {
        int phase;
        AUTO_SCOPE_FACTS games;
        int player_scope, team_scope;
    } const cases[] = {
        {SEASON_PHASE_PRESEASON, {10, 60, 0}, 21, 21},
        {SEASON_PHASE_REGULAR, {3, 60, 0}, 21, 21},
        {SEASON_PHASE_REGULAR, {5, 60, 0}, 20, 20},
        {SEASON_PHASE_REGULAR, {3, 2, 0}, 20, 21},
        {SEASON_PHASE_PLAYOFFS, {82, 60, 1}, 20, 20},
        {SEASON_PHASE_PLAYOFFS, {82, 60, 2}, 48, 48},
    };
    for (const auto& c : cases) {
        SeasonGame_SetStatus(game, c.phase);
        g_auto_scope = c.games;
        EXPECT_EQ(Stat_ResolveAutoScope(player, nullptr), c.player_scope) << c.phase << " " << c.games.this_season;
        EXPECT_EQ(Stat_ResolveAutoScope(nullptr, team), c.team_scope) << c.phase << " " << c.games.this_season;
    }
    Season_SetCurrentGame(nullptr, 0);
    EXPECT_EQ(Stat_ResolveAutoScope(player, nullptr), 21);
    Stat_SetSources(nullptr, nullptr);
}

}  // namespace
