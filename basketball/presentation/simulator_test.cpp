#include "basketball/presentation/simulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/season/seasongame.h"
#include "common/season/seasonstatstorage.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/career/careersim.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/statrecords.h"
#include "qbl/roster/team.h"

namespace {

// A generated league bound as the roster for the whole test executable:
// building it is the costly part, and no test here changes its records.
class SimLeague {
public:
    static SimLeague& Get() {
        static SimLeague league;
        return league;
    }
    void Bind() { Roster_Bind(image_); }

private:
    SimLeague() { image_ = RosterGen_BuildLeague(&builder_, ROSTERGEN_LEAGUE_SEED); }
    RosterImageBuilder builder_;
    ROSTER_DATABASE* image_ = nullptr;
};

// A schedule game of two league teams, outside any schedule.
SEASON_GAME SimMakeGame(int home, int away) {
    SEASON_GAME game{};
    Season_SetGameHomeTeam(nullptr, &game, Roster_GetLeagueTeam(home));
    Season_SetGameAwayTeam(nullptr, &game, Roster_GetLeagueTeam(away));
    return game;
}

class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimLeague::Get().Bind();
        ASSERT_EQ(Roster_GetLeagueTeamCount(), 30);
        SeasonStats_ResetStandIn();
        KZRandom_Seed(1234u);
    }
    void TearDown() override {
        SeasonStats_ResetStandIn();
        Roster_Bind(nullptr);
    }
    SEASON_GAME MakeGame(int home, int away) { return SimMakeGame(home, away); }
    GAME_SIMULATOR* Start(SEASON_GAME* game) {
        EXPECT_TRUE(Simulator_StartScheduledGame(game, nullptr, false));
        return Simulator_Get();
    }
    // The side's five on the floor, all made alike.
    static void SetPlayerRatings(SIM_PLAYER* p, uint8_t value) {
        for (uint8_t& rating : p->ratings) rating = value;
    }
};

// ---------------------------------------------------------------------------
// Check 1: the simulator's rules.

TEST_F(SimulatorTest, PossessionLengthsFollowTheirRanges) {
    SEASON_GAME game = MakeGame(0, 1);
    GAME_SIMULATOR* sim = Start(&game);
    sim->time_left = 12.0f;
    Simulator_GetCurrentLogEntry(sim)->flags = 0;
    struct {
        float one_minus_c;  // 0: never quick; 1 with hurry: always quick
        bool hurry;
        int low, high;  // seconds
    } const cases[] = {{0.0f, false, 9, 21}, {0.0f, true, 4, 10}};
    for (const auto& c : cases) {
        int seen_low = 99, seen_high = 0;
        for (int i = 0; i < 4000; ++i) {
            const float minutes = CareerSim_GetPossessionLength(sim, SIM_EVENT_SHOT, c.one_minus_c, 0.0f, c.hurry, 1.0f);
            const int seconds = static_cast<int>(std::lround(minutes * 60.0f));
            seen_low = std::min(seen_low, seconds);
            seen_high = std::max(seen_high, seconds);
        }
        // Without hurry a few possessions are still quick (chance at least
        // 0.05); they fall inside [4, 10] and widen only the low end.
        if (c.hurry) {
            EXPECT_EQ(seen_low, c.low);
            EXPECT_EQ(seen_high, c.high);
        } else {
            EXPECT_GE(seen_low, 4);
            EXPECT_EQ(seen_high, c.high);
        }
    }
    // A shot-clock violation takes 0.4 minutes.
    SimLog_SetEventType(Simulator_GetCurrentLogEntry(sim), SIM_EVENT_TURNOVER);
    Simulator_GetCurrentLogEntry(sim)->flags |= SIM_TURNOVER_SHOT_CLOCK << 9;
    EXPECT_FLOAT_EQ(CareerSim_GetPossessionLength(sim, SIM_EVENT_TURNOVER, 0.5f, 0.0f, false, 1.0f), 0.4f);
}

TEST_F(SimulatorTest, LastPossessionStopsShortOfTheClock) {
    SEASON_GAME game = MakeGame(0, 1);
    GAME_SIMULATOR* sim = Start(&game);
    Simulator_GetCurrentLogEntry(sim)->flags = 0;
    sim->time_left = 0.3f;
    // Every draw is at least 9 s at slider A 0 without a quick possession,
    // and an 18 s draw (0.3 min) would reach the clock: it stops 0.008 short.
    bool saw_short_stop = false;
    for (int i = 0; i < 500; ++i) {
        const float minutes = CareerSim_GetPossessionLength(sim, SIM_EVENT_SHOT, -1.0f, 0.0f, false, 1.0f);
        EXPECT_LE(minutes, 0.292f + 1e-6f);
        saw_short_stop = saw_short_stop || std::fabs(minutes - 0.292f) < 1e-6f;
    }
    EXPECT_TRUE(saw_short_stop);
    sim->time_left = 0.005f;
    EXPECT_FLOAT_EQ(CareerSim_GetPossessionLength(sim, SIM_EVENT_SHOT, 0.0f, 0.0f, false, 1.0f), 0.005f);
}

TEST_F(SimulatorTest, ShotKindWeightsBySchemeAndFocus) {
    SIM_PLAYER player{};
    const uint8_t tendencies[5] = {80, 60, 50, 40, 50};
    for (int i = 0; i < 5; ++i) player.ratings[24 + i] = tendencies[i];
    struct {
        int focus, scheme;
        int expected[SIM_SHOT_KINDS];
    } const cases[] = {
        {0, 0, {20, 30, 25, 40, 40, 0}},
        {0, 13, {20, 29, 25, 40, 41, 0}},
        {0, 15, {20, 31, 25, 40, 39, 0}},
    };
    for (const auto& c : cases) {
        int out[SIM_SHOT_KINDS];
        Simulator_ShotKindWeights(&player, out, c.focus, c.scheme);
        for (int k = 0; k < SIM_SHOT_KINDS; ++k) EXPECT_EQ(out[k], c.expected[k]) << "scheme " << c.scheme << " kind " << k;
    }
}

// Plays single events with a fixed outcome by giving the draw one choice.
class SimulatorEventTest : public SimulatorTest {
protected:
    GAME_SIMULATOR* sim_ = nullptr;
    SEASON_GAME game_{};
    void SetUp() override {
        SimulatorTest::SetUp();
        game_ = MakeGame(2, 3);
        sim_ = Start(&game_);
        sim_->possession = 0;
        sim_->time_left = 6.0f;
    }
    // Forces the shooter in lineup slot 0 to take shots of one kind.
    void ForceShotKind(int kind) {
        SIM_TENDENCIES& t = sim_->tendencies[0];
        for (int place = 0; place < SIM_LINEUP_SIZE; ++place) {
            t.shooter[place] = place == 0 ? 1 : 0;
            for (int k = 0; k < SIM_SHOT_KINDS; ++k) t.shot_kind[place][k] = k == kind ? 1 : 0;
        }
    }
};

TEST_F(SimulatorEventTest, ShootingFoulsAwardFreeThrows) {
    struct {
        int kind;
        int outcome_forced;
        int pending;
    } const cases[] = {
        {SIM_SHOT_THREE, SIM_OUTCOME_FOULED, 3},
        {SIM_SHOT_MIDRANGE, SIM_OUTCOME_FOULED, 2},
        {SIM_SHOT_INSIDE, SIM_OUTCOME_AND_ONE, 1},
    };
    // A shooter who draws fouls and finishes through them.
    SIM_PLAYER* shooter = &sim_->team[0].player[sim_->team[0].on_court[0]];
    for (int slot : {9, 17, 18, 19, 23}) shooter->ratings[slot] = 99;
    for (const auto& c : cases) {
        ForceShotKind(c.kind);
        // Find a draw sequence whose outcome is the one wanted: reseed until it comes.
        bool seen = false;
        for (uint32_t seed = 1; seed < 400 && !seen; ++seed) {
            auto saved = std::make_unique<GAME_SIMULATOR>();
            Simulator_SaveState(saved.get());
            KZRandom_Seed(seed);
            Simulator_ResolveShot(sim_);
            const int outcome = SimLog_GetOutcome(Simulator_GetCurrentLogEntry(sim_));
            if (outcome == c.outcome_forced) {
                seen = true;
                EXPECT_EQ(sim_->pending_free_throws, c.pending) << c.kind;
                EXPECT_EQ(sim_->last_stoppage, SIM_STOP_SHOOTING_FOUL);
                EXPECT_EQ(sim_->free_throw_shooter.team, 0);
                EXPECT_EQ(sim_->free_throw_shooter.index, sim_->team[0].on_court[0]);
                EXPECT_TRUE(sim_->dead_ball);
            }
            Simulator_RestoreState(saved.get());
        }
        EXPECT_TRUE(seen) << c.kind;
    }
}

TEST_F(SimulatorEventTest, NonShootingFoulShootsTwoInThePenalty) {
    for (int fouls : {3, 4}) {
        sim_->team[1].team_fouls[0] = fouls;
        sim_->pending_free_throws = 0;
        Simulator_ResolveFoul(sim_);
        EXPECT_EQ(sim_->team[1].team_fouls[0], fouls + 1);
        EXPECT_EQ(sim_->pending_free_throws, fouls + 1 >= 5 ? 2 : 0) << fouls;
        EXPECT_EQ(sim_->possession, 0);
        EXPECT_EQ(sim_->last_stoppage, SIM_STOP_TEAM_REBOUND_TIMEOUT_FOUL);
    }
}

TEST_F(SimulatorEventTest, OvertimeFoulsShareTheLastBlock) {
    for (int period : {4, 5, 7}) {
        sim_->period = period;
        Simulator_ResolveFoul(sim_);
    }
    EXPECT_EQ(sim_->team[1].team_fouls[4], 3);
    EXPECT_EQ(sim_->team[1].team_fouls[3], 0);
}

TEST_F(SimulatorEventTest, FiveManTeamCommitsNoFoulsButShooting) {
    sim_->team[1].players = 5;
    sim_->team[1].eligible = 5;
    sim_->team[0].players = 5;
    sim_->team[0].eligible = 5;
    Simulator_RebuildAll(sim_);
    for (int side = 0; side < SIM_SIDES; ++side) {
        EXPECT_EQ(sim_->tendencies[side].event[2], 0) << side;
        for (int place = 0; place < SIM_LINEUP_SIZE; ++place)
            EXPECT_EQ(sim_->tendencies[side].turnover_kind[place][SIM_TURNOVER_OFFENSIVE_FOUL], 0);
    }
    // Against a defense of five no shot draws a foul either.
    ForceShotKind(SIM_SHOT_INSIDE);
    for (uint32_t seed = 1; seed < 200; ++seed) {
        KZRandom_Seed(seed);
        sim_->pending_free_throws = 0;
        Simulator_ResolveShot(sim_);
        const int outcome = SimLog_GetOutcome(Simulator_GetCurrentLogEntry(sim_));
        EXPECT_NE(outcome, SIM_OUTCOME_FOULED);
        EXPECT_NE(outcome, SIM_OUTCOME_AND_ONE);
    }
}

TEST_F(SimulatorEventTest, NoInjuriesAtEightAvailable) {
    sim_->injuries_enabled = 1;
    for (int players : {9, 8}) {
        sim_->team[0].players = sim_->team[0].available = players;
        Simulator_RebuildAll(sim_);
        if (players > 8)
            EXPECT_GT(sim_->tendencies[0].event[3], 0);
        else
            EXPECT_EQ(sim_->tendencies[0].event[3], 0);
    }
}

TEST_F(SimulatorEventTest, FreeThrowsTimeoutsAndSubstitutionsUseNoClock) {
    const float before = sim_->time_left;
    Simulator_ShootFreeThrows(sim_, {0, sim_->team[0].on_court[0]}, 2);
    EXPECT_FLOAT_EQ(sim_->time_left, before);
    sim_->team[1].timeouts_left = 3;
    EXPECT_TRUE(Simulator_RequestTimeout(nullptr, 1, true));
    EXPECT_FLOAT_EQ(sim_->time_left, before);
    EXPECT_EQ(sim_->team[1].timeouts_left, 2);
    // A tired starter is swapped out at once, logged as a substitution.
    const int tired = sim_->team[0].on_court[2];
    sim_->team[0].player[tired].energy = 0.5f;
    const int count_before = Simulator_GetLogCount();
    CareerSim_CoachSubstitutions(sim_, 0);
    EXPECT_FLOAT_EQ(sim_->time_left, before);
    EXPECT_EQ(sim_->team[0].player[tired].position, SIM_POSITION_NONE);
    EXPECT_EQ(SimLog_GetEventType(Simulator_GetLogEntry(count_before)), SIM_EVENT_SUBSTITUTION);
}

TEST_F(SimulatorEventTest, TieAfterRegulationStartsAnOvertime) {
    struct {
        float period_length;
        float overtime_length;
    } const cases[] = {{12.0f, 5.0f}, {4.0f, 4.0f}};
    for (const auto& c : cases) {
        sim_ = Start(&game_);
        sim_->period_length = c.period_length;
        sim_->period = 3;
        sim_->time_left = 0.0f;
        Simulator_EndPeriod(nullptr);  // 0-0: a tie
        EXPECT_FALSE(sim_->game_over);
        EXPECT_EQ(sim_->overtimes, 1);
        EXPECT_EQ(sim_->period, 4);
        EXPECT_FLOAT_EQ(sim_->time_left, c.overtime_length);
        sim_->time_left = 0.0f;
        Simulator_EndPeriod(nullptr);  // still tied: another
        EXPECT_EQ(sim_->overtimes, 2);
        EXPECT_FALSE(sim_->game_over);
    }
}

TEST_F(SimulatorEventTest, OnlyOneTimeoutLeftIsKeptUntilTheEnd) {
    sim_->team[0].timeouts_left = 1;
    sim_->team[0].last_timeout_period = -1;
    sim_->period = 1;
    sim_->time_left = 5.0f;
    EXPECT_FALSE(Simulator_CanCallTimeout(sim_, 0, false));
    EXPECT_TRUE(Simulator_CanCallTimeout(sim_, 0, true));
    sim_->period = 3;
    sim_->time_left = 1.5f;
    EXPECT_TRUE(Simulator_CanCallTimeout(sim_, 0, false));
}

TEST_F(SimulatorEventTest, LineupTiredIsFalseWithoutTimeoutsLeft) {
    for (int i = 0; i < SIM_LINEUP_SIZE; ++i) sim_->team[0].player[sim_->team[0].on_court[i]].energy = 0.5f;
    sim_->period = 3;
    sim_->time_left = 1.0f;
    sim_->team[0].timeouts_left = 2;
    EXPECT_TRUE(Simulator_IsLineupTired(sim_, 0));
    sim_->team[0].timeouts_left = 0;
    EXPECT_FALSE(Simulator_IsLineupTired(sim_, 0));
}

TEST_F(SimulatorEventTest, FastBreakChanceStaysFiniteForRatingZero) {
    SIM_PLAYER* scorer = &sim_->team[0].player[sim_->team[0].on_court[0]];
    sim_->team[0].slider_c = 0.5f;  // base chance 0.10
    struct {
        int position, rating;
        float chance;
    } const cases[] = {
        {0, 0, 10.0f},   // a rating of 0 counts as 1: 0.10 / 0.01
        {1, 50, 0.2f},   // 0.10 / 0.5
        {3, 75, 0.2f},   // 0.10 / (25 x 0.02)
        {4, 40, 5.0f},   // below 51 counts as 1 above 50
        {5, 90, 0.0f},   // off the floor
    };
    for (const auto& c : cases) {
        scorer->position = c.position;
        scorer->ratings[16] = static_cast<uint8_t>(c.rating);
        const float chance = Simulator_GetFastBreakChance(sim_, 0, scorer);
        EXPECT_TRUE(std::isfinite(chance)) << c.position;
        EXPECT_NEAR(chance, c.chance, 1e-4f) << c.position << " " << c.rating;
    }
}

TEST_F(SimulatorTest, ShortRostersStillFinishTheirGames) {
    // A side of four players never fills its five: empty places draw no
    // shooter, the game still runs to a winner without a crash.
    SEASON_GAME game = MakeGame(7, 8);
    GAME_SIMULATOR* sim = Start(&game);
    sim->team[1].players = 4;
    sim->team[1].eligible = 4;
    sim->team[1].on_court[4] = -1;
    Simulator_RebuildAll(sim);
    Simulator_PlayToEnd(sim);
    EXPECT_TRUE(sim->game_over);
    EXPECT_NE(SeasonGame_GetFinalScore(&game, 0), SeasonGame_GetFinalScore(&game, 1));
}

TEST_F(SimulatorEventTest, MissedLastFreeThrowIsReboundedAlive) {
    SIM_PLAYER* shooter = &sim_->team[0].player[sim_->team[0].on_court[0]];
    shooter->ratings[22] = 0;  // weights {0, 100}: always missed
    int live = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        KZRandom_Seed(seed);
        const int team_rebounds = sim_->team[0].team_offensive_rebounds + sim_->team[1].team_defensive_rebounds;
        Simulator_ShootFreeThrows(sim_, {0, shooter->roster_index}, 1);
        live += sim_->team[0].team_offensive_rebounds + sim_->team[1].team_defensive_rebounds == team_rebounds ? 1 : 0;
    }
    EXPECT_GE(live, 198);
    EXPECT_EQ(Simulator_GetPlayerCounter(shooter, SIM_FREE_THROWS_ATTEMPTED, SIM_PERIOD_BLOCKS), 200);
    EXPECT_EQ(Simulator_GetPlayerCounter(shooter, SIM_FREE_THROWS_MADE, SIM_PERIOD_BLOCKS), 0);
}

// ---------------------------------------------------------------------------
// Check 2: whole games.

TEST_F(SimulatorTest, SeededGamesAddUpAndAlwaysHaveAWinner) {
    auto after = std::make_unique<GAME_SIMULATOR>();
    for (int g = 0; g < 200; ++g) {
        KZRandom_Seed(static_cast<uint32_t>(g + 1));
        SEASON_GAME game = MakeGame(g % 30, (g * 7 + 3) % 30 == g % 30 ? (g + 1) % 30 : (g * 7 + 3) % 30);
        Simulator_SimulateScheduledGame(&game, nullptr);
        GAME_SIMULATOR* sim = Simulator_Get();
        ASSERT_TRUE(sim->game_over) << g;
        for (int side = 0; side < SIM_SIDES; ++side) {
            const SIM_TEAM& team = sim->team[side];
            int points = 0, twos = 0, threes = 0, free_throws = 0, minutes = 0;
            for (int i = 0; i < team.players; ++i) {
                const SIM_PLAYER* p = &team.player[i];
                points += Simulator_GetPlayerPoints(p, SIM_PERIOD_BLOCKS);
                twos += Simulator_GetPlayerTwosMade(p, SIM_PERIOD_BLOCKS);
                threes += Simulator_GetPlayerCounter(p, SIM_THREES_MADE, SIM_PERIOD_BLOCKS);
                free_throws += Simulator_GetPlayerCounter(p, SIM_FREE_THROWS_MADE, SIM_PERIOD_BLOCKS);
                minutes += static_cast<int>(std::lround(p->minutes_played));
            }
            EXPECT_EQ(points, 2 * twos + 3 * threes + free_throws) << g;
            EXPECT_EQ(points, Simulator_GetTeamPoints(&team)) << g;
            EXPECT_EQ(points, SeasonGame_GetFinalScore(&game, side)) << g;
            EXPECT_EQ(minutes, 240 + 25 * sim->overtimes) << g;
        }
        EXPECT_NE(SeasonGame_GetFinalScore(&game, 0), SeasonGame_GetFinalScore(&game, 1)) << g;
    }
}

TEST_F(SimulatorTest, SameSeedPlaysTheSameGame) {
    SEASON_GAME a = MakeGame(4, 9), b = MakeGame(4, 9);
    KZRandom_Seed(77u);
    Simulator_SimulateScheduledGame(&a, nullptr);
    KZRandom_Seed(77u);
    Simulator_SimulateScheduledGame(&b, nullptr);
    EXPECT_EQ(SeasonGame_GetFinalScore(&a, 0), SeasonGame_GetFinalScore(&b, 0));
    EXPECT_EQ(SeasonGame_GetFinalScore(&a, 1), SeasonGame_GetFinalScore(&b, 1));
    EXPECT_GT(SeasonGame_GetFinalScore(&a, 0) + SeasonGame_GetFinalScore(&a, 1), 100);
}

TEST(SimulatorBoxScore, DoubleDoubleIsNotATripleDouble) {
    SIM_PLAYER p{};
    p.period_stats[0].counters[SIM_POINTS] = 10;
    p.period_stats[1].counters[SIM_DEFENSIVE_REBOUNDS] = 6;
    p.period_stats[2].counters[SIM_OFFENSIVE_REBOUNDS] = 4;
    p.period_stats[3].counters[SIM_ASSISTS] = 9;
    EXPECT_EQ(Simulator_GetPlayerStat(&p, 83, 0), 1.0f);
    EXPECT_EQ(Simulator_GetPlayerStat(&p, 84, 0), 0.0f);
    // Percentages without attempts are 0, and overtime is period kind 11.
    EXPECT_EQ(Simulator_GetPlayerStat(&p, 115, 0), 0.0f);
    p.period_stats[4].counters[SIM_THREES_MADE] = 1;
    p.period_stats[4].counters[SIM_THREES_ATTEMPTED] = 2;
    EXPECT_EQ(Simulator_GetPlayerStat(&p, 118, 11), 0.5f);
    EXPECT_EQ(Simulator_GetPlayerStat(&p, 7, 4), 0.0f);
    EXPECT_EQ(Simulator_GetPlayerStat(&p, 7, 5), 0.0f);
}

TEST_F(SimulatorTest, TargetMomentNotAheadFailsAtOnce) {
    SEASON_GAME game = MakeGame(5, 6);
    GAME_SIMULATOR* sim = Start(&game);
    sim->period = 2;
    sim->time_left = 6.0f;
    SIM_TARGET target{};
    target.margin = {-100, 100};
    target.clock_scale = 1.0f;
    for (const auto& moment : {std::pair{2, 6.0f}, std::pair{1, 3.0f}}) {
        target.period = moment.first;
        target.time_left = moment.second;
        const int log_before = Simulator_GetLogCount();
        EXPECT_FALSE(Simulator_SimulateToTarget(&game, nullptr, &target));
        EXPECT_EQ(Simulator_GetLogCount(), log_before);
        EXPECT_FLOAT_EQ(sim->time_left, 6.0f);
    }
    // An empty margin range fails as well; a reachable target succeeds.
    target.period = 3;
    target.time_left = 6.0f;
    target.margin = {5, 1};
    EXPECT_FALSE(Simulator_SimulateToTarget(&game, nullptr, &target));
    target.margin = {-100, 100};
    target.ties_allowed = 1;
    target.possession_after = 2;
    target.last_stoppage_after = 6;
    for (SIM_RANGE& range : target.stats) range = {0, 255};
    target.timeouts_cap[0] = target.timeouts_cap[1] = 7;
    EXPECT_TRUE(Simulator_SimulateToTarget(&game, nullptr, &target));
    EXPECT_EQ(sim->period, 3);
    EXPECT_LE(sim->time_left, 6.0f);
}

}  // namespace

namespace {

// League-wide figures of a double round robin (every pair at both homes).
struct SIM_LEAGUE_FIGURES {
    double points_per_team_game, fg, three, ft, home_wins;
};

SIM_LEAGUE_FIGURES PlayDoubleRoundRobin(uint32_t league_seed) {
    RosterImageBuilder builder;
    ROSTER_DATABASE* image = RosterGen_BuildLeague(&builder, league_seed);
    Roster_Bind(image);
    // As a bound league is: every stat write then takes a free record instead
    // of searching the whole league for one to steal.
    Roster_RebuildTeamStatFreeList();
    Roster_RebuildPlayerStatFreeList();
    SeasonStats_ResetStandIn();
    KZRandom_Seed(league_seed);
    long points = 0, fgm = 0, fga = 0, tpm = 0, tpa = 0, ftm = 0, fta = 0, games = 0, home_wins = 0;
    for (int home = 0; home < 30; ++home) {
        for (int away = 0; away < 30; ++away) {
            if (home == away) continue;
            SEASON_GAME game = SimMakeGame(home, away);
            Simulator_SimulateScheduledGame(&game, nullptr);
            const GAME_SIMULATOR* sim = Simulator_Get();
            for (const SIM_TEAM& team : sim->team) {
                points += Simulator_GetTeamPoints(&team);
                fgm += Simulator_GetTeamFieldGoalsMade(&team);
                fga += Simulator_GetTeamFieldGoalsAttempted(&team);
                tpm += Simulator_GetTeamTotal(&team, SIM_THREES_MADE);
                tpa += Simulator_GetTeamTotal(&team, SIM_THREES_ATTEMPTED);
                ftm += Simulator_GetTeamTotal(&team, SIM_FREE_THROWS_MADE);
                fta += Simulator_GetTeamTotal(&team, SIM_FREE_THROWS_ATTEMPTED);
            }
            ++games;
            home_wins += SeasonGame_GetFinalScore(&game, 0) > SeasonGame_GetFinalScore(&game, 1) ? 1 : 0;
        }
    }
    Roster_Bind(nullptr);
    SeasonStats_ResetStandIn();
    return {static_cast<double>(points) / (2.0 * games), static_cast<double>(fgm) / fga,
            static_cast<double>(tpm) / tpa, static_cast<double>(ftm) / fta,
            static_cast<double>(home_wins) / games};
}

TEST(SimulatorPlausibility, LeagueFiguresLookLikeBasketball) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        const SIM_LEAGUE_FIGURES f = PlayDoubleRoundRobin(seed);

        EXPECT_GE(f.points_per_team_game, 95.0) << seed;
        EXPECT_LE(f.points_per_team_game, 125.0) << seed;
        EXPECT_GE(f.fg, 0.40) << seed;
        EXPECT_LE(f.fg, 0.52) << seed;
        EXPECT_GE(f.three, 0.30) << seed;
        EXPECT_LE(f.three, 0.42) << seed;
        EXPECT_GE(f.ft, 0.65) << seed;
        EXPECT_LE(f.ft, 0.85) << seed;
        EXPECT_GT(f.home_wins, 0.50) << seed;
        EXPECT_LE(f.home_wins, 0.65) << seed;
    }
}

}  // namespace
