#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "qbl/roster/bodymeasures.h"
#include "qbl/roster/player.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/roster_testing.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosteronloaded.h"
#include "qbl/roster/teamratings.h"
#include "qbl/roster/teamroster.h"

namespace {

// A small league: one team of players at the given positions, every weighted
// attribute of player i at 40 + 10 i, league ranges built over them.
class TeamRatings : public ::testing::Test {
protected:
    void Build(std::initializer_list<int> positions) {
        team_ = BlankRecord<TEAMDATA>();
        int i = 0;
        Roster_ResetRatingRanges();
        for (int position : positions) {
            PLAYERDATA& player = players_[i];
            player = BlankPlayer();
            Player_SetPosition(&player, position);
            for (int attribute = 0; attribute <= 40; ++attribute) Player_SetRating(&player, attribute, 40 + 10 * i);
            Player_SetMinutesPerGame(&player, 24);
            player.Team = &team_;
            team_.Roster[i] = &player;
            ++i;
        }
        team_.RosterCount = static_cast<uint8_t>(i);
        for (int p = 0; p < i; ++p) Roster_AddToRatingRanges(&players_[p]);
        Roster_PublishRatingRanges();
    }
    TEAMDATA team_;
    PLAYERDATA players_[8];
};

TEST_F(TeamRatings, PlayersAtAPositionInRosterOrder) {
    Build({0, 1, 2, 1, 4});
    EXPECT_EQ(Team_CountPlayersAtPosition(&team_, 1), 2);
    EXPECT_EQ(Team_CountPlayersAtPosition(&team_, 5), 5);
    EXPECT_EQ(Team_GetNthPlayerAtPosition(&team_, 2, 5), &players_[2]);
    EXPECT_EQ(Team_GetNthPlayerAtPosition(&team_, 1, 1), &players_[3]);
    EXPECT_EQ(Team_GetNthPlayerAtPosition(&team_, 2, 1), nullptr);
    EXPECT_EQ(Team_CountPlayersAtPosition(nullptr, 5), 0);
}

TEST_F(TeamRatings, ScoresSpanTheLeagueRangeAtThePosition) {
    Build({2, 2, 2});
    EXPECT_FLOAT_EQ(Player_GetRawOffensiveScore(&players_[0]), 0.40f);
    EXPECT_FLOAT_EQ(Player_GetRawOffensiveScore(&players_[2]), 0.99f);
    EXPECT_FLOAT_EQ(Player_GetRawDefensiveScore(&players_[2]), 0.99f);
    // The first player was scored while the ranges held only him (0.25), so
    // the league's lowest offensive score is 0.25, not his final 0.40.
    EXPECT_NEAR(Player_GetOffensiveShare(&players_[0]), (0.40f - 0.25f) / (0.99f - 0.25f), 1e-5f);
    EXPECT_FLOAT_EQ(Player_GetOffensiveShare(&players_[2]), 1.0f);
    EXPECT_FLOAT_EQ(Player_GetNormalisedRating(&players_[1], 10), 0.5f);
    EXPECT_FLOAT_EQ(Player_GetTwoWayValue(&players_[2], 0.0f), 1.0f);
}

TEST_F(TeamRatings, MeasuresArePlacedInTheirLeagueRangeAtThePosition) {
    Build({4, 4, 4});
    for (int i = 0; i < 3; ++i) Player_SetRating(&players_[i], 68, 10 * i);
    Roster_ResetRatingRanges();
    for (int i = 0; i < 3; ++i) Roster_AddToRatingRanges(&players_[i]);
    Roster_PublishRatingRanges();
    // Ratings 40, 50, 60: the middle player sits half way in every measure
    // his attributes make; the measure ranges were widened while the
    // attribute ranges grew (the first player scored 0 against himself).
    const struct { float (*measure)(const PLAYERDATA*); float low, middle, high; } cases[] = {
        {Player_GetMeasureM1, 0.0f, 0.5f, 1.0f},
        {Player_GetMeasureM4, 0.0f, 0.5f, 1.0f},
        // M5 weighs attribute 4's rating itself at a centre (12, 15.225 and
        // 18.45 before placement): above 1 it never lowers the range's
        // starting minimum of 1, so it places from 1, not from 12.
        {Player_GetMeasureM5, 11.0f / 17.45f, 14.225f / 17.45f, 1.0f},
        {Player_GetMeasureM6, 0.0f, 0.5f, 1.0f},
        // Tendencies 76, 78 and 79 are 0 for all: an empty range places at 0.
        {Player_GetMeasureM7, 0.0f, 0.0f, 0.0f},
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        EXPECT_NEAR(cases[c].measure(&players_[0]), cases[c].low, 1e-5f) << c;
        EXPECT_NEAR(cases[c].measure(&players_[1]), cases[c].middle, 1e-5f) << c;
        EXPECT_NEAR(cases[c].measure(&players_[2]), cases[c].high, 1e-5f) << c;
    }
    EXPECT_EQ(Player_GetMeasureM1(nullptr), 0.0f);
    // Blends keep each share within its bounds.
    EXPECT_NEAR(Player_BlendM6M7(&players_[2], 0.0f), 0.75f, 1e-6f);
    EXPECT_NEAR(Player_BlendM6M7(&players_[2], -3.0f), 0.75f, 1e-6f);
    EXPECT_NEAR(Player_BlendM6M7(&players_[2], 2.0f), 0.25f, 1e-6f);
    EXPECT_NEAR(Player_BlendM4M5(&players_[1], 0.5f), 0.5f * 0.5f + 0.5f * 14.225f / 17.45f, 1e-5f);
    EXPECT_NEAR(Player_BlendSizeM1(&players_[2], 5.0f) - 0.8f * Player_GetMeasureM1(&players_[2]),
                0.2f * Player_GetSizeFactor(&players_[2]), 1e-6f);
    EXPECT_NEAR(Player_BlendSizeM1(&players_[2], -5.0f) - 0.2f * Player_GetMeasureM1(&players_[2]),
                0.8f * Player_GetSizeFactor(&players_[2]), 1e-6f);
}

TEST_F(TeamRatings, AttributeSetsSplitOffenceAndDefence) {
    for (int a : {0, 15, 17, 30, 35, 37, 40}) EXPECT_TRUE(Rating_IsOffensiveAttribute(a)) << a;
    for (int a : {16, 18, 28, 29, 36}) EXPECT_FALSE(Rating_IsOffensiveAttribute(a)) << a;
    for (int a : {16, 18, 28, 31, 35, 37, 39}) EXPECT_TRUE(Rating_IsDefensiveAttribute(a)) << a;
    for (int a : {17, 29, 30, 36, 38, 40}) EXPECT_FALSE(Rating_IsDefensiveAttribute(a)) << a;
}

TEST_F(TeamRatings, UnitRatingWeighsMinutesAndTriplesTheBestPlayer) {
    Build({2, 2, 2});
    // Scores 0.40, 0.695, 0.99; minutes 0.5 each, the best tripled.
    const float mean = (0.5f * 0.40f + 0.5f * 0.695f + 1.5f * 0.99f) / 2.5f;
    const float expected = 0.5f + 0.49f * (mean - 0.62f) / (0.86f - 0.62f);
    EXPECT_NEAR(Team_GetOffenseRating(&team_), std::min(expected, 0.99f), 1e-3f);
    for (PLAYERDATA& player : players_) Player_SetMinutesPerGame(&player, 0);
    EXPECT_FLOAT_EQ(Team_GetOffenseRating(&team_), 0.5f);
    EXPECT_FLOAT_EQ(Team_GetOffenseRating(nullptr), 0.5f);
}

TEST_F(TeamRatings, LineupMinutesWeighTheLineupRating) {
    Build({2, 2, 2, 2, 2});
    float sum = 0.0f;
    for (int slot = 0; slot < 5; ++slot) sum += Player_GetRawOffensiveScore(&players_[slot]) * 33.0f / 240.0f;
    const float expected = ((sum - 0.6f) * 0.44f * 3.5714285f + 0.55f) * 100.0f;
    EXPECT_EQ(Lineup_GetOffenseRating(&team_), static_cast<int>(std::clamp(expected, 0.0f, 99.0f)));
    EXPECT_EQ(Lineup_GetOffenseRating(nullptr), 0);
}

TEST_F(TeamRatings, BestPlayerByCachedOverallEarlierSlotOnTies) {
    Build({2, 2, 2});
    EXPECT_EQ(Team_GetBestPlayerOfRoster(&team_), &players_[2]);
    EXPECT_EQ(Team_GetBestPlayer(&team_, 2), &players_[1]);
    players_[1] = players_[2];
    team_.Roster[1] = &players_[1];
    EXPECT_EQ(Team_GetBestPlayerOfRoster(&team_), &players_[1]);
}

TEST_F(TeamRatings, PositionFitGradeByShareOfTheOverall) {
    Build({2});
    const float fraction = Player_GetCachedOverall(&players_[0]) / 99.0f;
    EXPECT_EQ(Player_GetPositionFitGrade(&players_[0], 0.75f * fraction), 1);
    EXPECT_EQ(Player_GetPositionFitGrade(&players_[0], 0.7f * fraction), 0);
    EXPECT_EQ(Player_GetPositionFitGrade(&players_[0], fraction), 4);
}

TEST(LeagueRanges, PostLoadRebuildsThemOverTheLeague) {
    RosterImageBuilder builder;
    ROSTER_DATABASE* image = RosterGen_BuildLeague(&builder, 3);
    ASSERT_NE(image, nullptr);
    Roster_Bind(image);
    Roster_ResetRatingRanges();
    Roster_PublishRatingRanges();
    Roster_RefreshPlayersAfterLoad();
    const LEAGUE_RATING_RANGES* ranges = Roster_GetRatingRanges();
    for (int position = 0; position < LEAGUE_RANGE_POSITIONS; ++position) {
        const LEAGUE_RANGE& shooting = ranges->attributes[10][position];
        EXPECT_GE(shooting.minimum, 40.0f) << position;
        EXPECT_LT(shooting.minimum, shooting.maximum) << position;
        EXPECT_LE(shooting.maximum, 95.0f) << position;
        const LEAGUE_RANGE& offense = ranges->measures[LEAGUE_MEASURE_OFFENSE][position];
        EXPECT_GE(offense.minimum, 0.25f) << position;
        EXPECT_LE(offense.maximum, 0.99f) << position;
        EXPECT_LT(offense.minimum, offense.maximum) << position;
    }
    Roster_Bind(nullptr);
}

}  // namespace
