#include "common/stat/statdefinition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "common/stat/stat_test_readers.h"
#include "common/stat/statquery.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr STAT_SCOPE kSeason = 20;

class StatFormulas : public testing::Test {
protected:
    void Player(std::initializer_list<std::pair<STAT_ID, float>> values) {
        for (const auto& [stat, value] : values) m_Readers.Set(&m_Player, stat, kSeason, value);
    }
    void Team(std::initializer_list<std::pair<STAT_ID, float>> values) {
        for (const auto& [stat, value] : values) m_Readers.Set(&m_Team, stat, kSeason, value);
    }
    float PlayerStat(STAT_ID stat) { return Stat_GetPlayerStat(&m_Player, stat, kSeason, 0); }
    float TeamStat(STAT_ID stat) { return Stat_GetTeamStat(&m_Team, stat, kSeason, 0); }

    StatTestReaders m_Readers;
    PLAYERDATA m_Player{};
    TEAMDATA m_Team{};
};

TEST_F(StatFormulas, EfficiencyFormulasDivideByAtLeastOneGame) {
    Player({{3, 5}, {4, 10}});
    EXPECT_FLOAT_EQ(PlayerStat(119), 2.5f);
    EXPECT_EQ(PlayerStat(123), 0.0f);  // per game, 0 games
    Player({{102, 12}, {75, 4}});
    EXPECT_FLOAT_EQ(PlayerStat(122), 3.0f);
}

TEST_F(StatFormulas, EfficiencyAddsTheGoodAndSubtractsTheMisses) {
    Player({{60, 20}, {14, 3}, {15, 7}, {19, 5}, {16, 2}, {17, 1}, {3, 8}, {4, 15}, {1, 4}, {2, 5}, {20, 3}});
    EXPECT_FLOAT_EQ(PlayerStat(114), 10.0f);
    EXPECT_FLOAT_EQ(PlayerStat(145), 27.0f);
    Team({{60, 20}, {14, 3}, {15, 7}, {19, 5}, {16, 2}, {17, 1}, {3, 8}, {4, 15}, {1, 4}, {2, 5}, {20, 3}});
    EXPECT_FLOAT_EQ(TeamStat(145), 27.0f);
}

TEST_F(StatFormulas, ShootingRatesWeighFreeThrowAttempts) {
    Player({{60, 20}, {4, 15}, {2, 5}});
    EXPECT_NEAR(PlayerStat(181), 0.5814f, 1e-4f);
    EXPECT_FLOAT_EQ(PlayerStat(182), 2.0f * PlayerStat(181));
    EXPECT_FLOAT_EQ(PlayerStat(150), PlayerStat(182));
    Team({{4, 80}, {2, 20}, {14, 10}, {20, 12}, {75, 1}});
    EXPECT_NEAR(TeamStat(180), 106.368f, 1e-3f);
}

TEST_F(StatFormulas, SharedEntriesGiveTheSameValues) {
    Player({{1, 7}, {2, 9}, {3, 8}, {4, 15}, {7, 2}, {8, 6}, {14, 10}, {15, 20}, {18, 9}, {20, 4}, {75, 3}});
    const STAT_ID pairs[][2] = {{115, 160}, {118, 161}, {116, 163}, {130, 135}, {127, 136}, {133, 175}};
    for (const auto& pair : pairs) {
        EXPECT_NE(PlayerStat(pair[0]), 0.0f) << pair[0];
        EXPECT_EQ(PlayerStat(pair[0]), PlayerStat(pair[1])) << pair[0];
    }
    EXPECT_FLOAT_EQ(PlayerStat(130), 10.0f);
}

// The win expectation stays a fraction for season-sized totals, where the
// plain powers of 11.5 overflow the float range.
TEST_F(StatFormulas, WinExpectationStaysAFractionForSeasonTotals) {
    Team({{60, 100}, {81, 100}});
    EXPECT_NEAR(TeamStat(152), 0.5f, 1e-3f);
    Team({{60, 0}, {81, 0}});
    EXPECT_EQ(TeamStat(152), 0.0f);
    Team({{60, 0}, {81, 9000}});
    EXPECT_EQ(TeamStat(152), 0.0f);
    Team({{60, 9000}, {81, 8600}});
    const float season = TeamStat(152);
    EXPECT_FALSE(std::isnan(season));
    EXPECT_GT(season, 0.5f);
    EXPECT_LT(season, 1.0f);
    Team({{60, 8600}, {81, 9000}, {75, 82}});
    EXPECT_LT(TeamStat(152), 0.5f);
    EXPECT_NEAR(TeamStat(178) + TeamStat(179), 82.0f, 1e-3f);
}

TEST_F(StatFormulas, ANullSubjectOutsideTheBoundScopesReadsZero) {
    Player({{60, 20}, {75, 2}});
    for (STAT_ID id = 114; id <= 224; ++id) {
        const STAT_DEFINITION* definition = Stat_GetDefinition(id);
        ASSERT_NE(definition, nullptr);
        if (definition->PlayerCalculator) {
            EXPECT_EQ(definition->PlayerCalculator(nullptr, 0, 0), 0.0f) << id;
        }
        if (definition->TeamCalculator) {
            EXPECT_EQ(definition->TeamCalculator(nullptr, 0, 0), 0.0f) << id;
        }
    }
    EXPECT_EQ(Stat_GetDefinition(113), nullptr);
    EXPECT_EQ(Stat_GetDefinition(225), nullptr);
}

TEST_F(StatFormulas, TheTableServesEveryComputedIdOfItsSubjects) {
    const auto in = [](STAT_ID id, std::initializer_list<std::pair<STAT_ID, STAT_ID>> ranges) {
        for (const auto& [first, last] : ranges)
            if (id >= first && id <= last) return true;
        return false;
    };
    for (STAT_ID id = 114; id <= 224; ++id) {
        const STAT_DEFINITION* definition = Stat_GetDefinition(id);
        const bool both = in(id, {{114, 146}, {150, 153}, {156, 194}, {202, 204}});
        const bool player_only = in(id, {{147, 149}, {154, 155}, {195, 195}, {209, 214}});
        const bool team_only = in(id, {{196, 201}, {205, 208}, {215, 224}});
        EXPECT_EQ(definition->PlayerCalculator != nullptr, both || player_only) << id;
        EXPECT_EQ(definition->TeamCalculator != nullptr, both || team_only) << id;
        const bool hooked = id == 149 || id == 200 || id >= 215;
        EXPECT_EQ(definition->AvailabilityHook != nullptr, hooked) << id;
    }
}

}  // namespace
