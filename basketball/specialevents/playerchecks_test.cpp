#include "basketball/specialevents/playerchecks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "qbl/roster/rosterrecords.h"

namespace {

TEST(FoulTrouble, ThresholdRisesWithThePeriod) {
    struct CASE {
        int fouls, period;
        bool expected;
    } cases[] = {{1, 1, false}, {2, 1, true}, {2, 2, false}, {3, 2, true}, {4, 4, false},
                 {5, 4, true},  {5, 5, false}, {6, 5, true}, {5, 7, false}, {6, 7, true}};
    for (const CASE& c : cases) {
        FOUL_TROUBLE_QUERY q = {c.fouls, 6, c.period, 700.0f, 720.0f, false, false};
        EXPECT_EQ(FoulTrouble_Test(q), c.expected) << c.fouls << " in period " << c.period;
    }
    // A lower foul-out limit moves every threshold down.
    EXPECT_TRUE(FoulTrouble_Test({2, 5, 2, 700.0f, 720.0f, false, false}));
}

TEST(FoulTrouble, TrailingStartersPlayThroughLateInTheGame) {
    FOUL_TROUBLE_QUERY late_starter = {5, 6, 4, 300.0f, 720.0f, true, true};
    EXPECT_FALSE(FoulTrouble_Test(late_starter));
    FOUL_TROUBLE_QUERY leading = late_starter;
    leading.TeamTrails = false;
    EXPECT_TRUE(FoulTrouble_Test(leading));
    FOUL_TROUBLE_QUERY bench = late_starter;
    bench.IsStarter = false;
    EXPECT_TRUE(FoulTrouble_Test(bench));
    FOUL_TROUBLE_QUERY early = late_starter;
    early.PeriodTimeLeft = 400.0f;
    EXPECT_TRUE(FoulTrouble_Test(early));
    FOUL_TROUBLE_QUERY third = late_starter;
    third.Period = 3;
    third.Fouls = 4;
    EXPECT_TRUE(FoulTrouble_Test(third));
}

// Two court players of team 0 and one of team 1 with blank records.
class PlayerChecks : public testing::Test {
protected:
    PlayerChecks() {
        memset(players_, 0, sizeof players_);
        memset(&team_, 0, sizeof team_);
        for (int i = 0; i < 3; ++i) {
            players_[i].BodyValues = heights_ + i;
            heights_[i] = 185.0f;
            AiPlayerFacts_Set(AiPlayerFacts_Make(&actors_[i], &players_[i], i == 2 ? 1 : 0));
        }
        players_[0].Team = &team_;
        team_.Roster[0] = &players_[0];
        GameType_ResetFacts();
        GameFlow_ResetFacts();
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
    }
    ~PlayerChecks() override {
        AiPlayerFacts_Clear();
        GameType_ResetFacts();
        GameFlow_ResetFacts();
    }

    AI_PLAYER_FACTS Facts(int i) { return *AiPlayerFacts_Find(&actors_[i]); }
    void SetRating(int i, int attribute, float rating) {
        AI_PLAYER_FACTS f = Facts(i);
        f.Attributes[attribute] = rating;
        AiPlayerFacts_Set(f);
    }

    AI_ACTOR actors_[3];
    PLAYERDATA players_[3];
    TEAMDATA team_;
    float heights_[3];
};

TEST_F(PlayerChecks, FoulTroubleOfACourtPlayer) {
    AI_PLAYER_FACTS f = Facts(0);
    f.Fouls = 2;
    AiPlayerFacts_Set(f);
    EXPECT_TRUE(AI_IsInFoulTrouble(&actors_[0]));
    EXPECT_TRUE(Player_IsInFoulTrouble(&actors_[0]));
    // Late in the fourth, his trailing team keeps him on.
    GameFlow_SetFacts({4, 720.0f, 100.0f, 1, {-8, 8}, 1.0f / 60.0f});
    f.Fouls = 5;
    AiPlayerFacts_Set(f);
    EXPECT_FALSE(AI_IsInFoulTrouble(&actors_[0]));
    GameFlow_SetFacts({4, 720.0f, 100.0f, 1, {8, -8}, 1.0f / 60.0f});
    EXPECT_TRUE(AI_IsInFoulTrouble(&actors_[0]));
    AI_ACTOR stranger;
    EXPECT_FALSE(AI_IsInFoulTrouble(&stranger));
    EXPECT_FALSE(AI_IsInFoulTrouble(nullptr));
}

TEST_F(PlayerChecks, DunkNeedsTheRatingAndOnTheMoveHeightOrSetting) {
    SetRating(0, ATTRIBUTE_DRIVING_DUNK, 25.0f);
    heights_[0] = 200.0f;
    EXPECT_FALSE(Mvs_CanDunk(&actors_[0], true));
    SetRating(0, ATTRIBUTE_DRIVING_DUNK, 45.0f);
    heights_[0] = 190.50f;
    EXPECT_FALSE(Mvs_CanDunk(&actors_[0], true));
    heights_[0] = 190.51f;
    EXPECT_TRUE(Mvs_CanDunk(&actors_[0], true));
    heights_[0] = 180.0f;
    AiPlayerFacts_SetTeamDunks(0, true);
    EXPECT_TRUE(Mvs_CanDunk(&actors_[0], true));
    AiPlayerFacts_SetTeamDunks(0, false);
    // A strong driving dunker with some taste for it goes up anyway.
    SetRating(0, ATTRIBUTE_DRIVING_DUNK, 60.0f);
    AI_PLAYER_FACTS f = Facts(0);
    f.DunkTendency = 0.2f;
    AiPlayerFacts_Set(f);
    EXPECT_TRUE(Mvs_CanDunk(&actors_[0], true));
    f.DunkTendency = 0.1f;
    AiPlayerFacts_Set(f);
    EXPECT_FALSE(Mvs_CanDunk(&actors_[0], true));
}

TEST_F(PlayerChecks, StandingDunkNeedsForty) {
    SetRating(0, ATTRIBUTE_STANDING_DUNK, 39.0f);
    EXPECT_FALSE(Mvs_CanDunk(&actors_[0], false));
    SetRating(0, ATTRIBUTE_STANDING_DUNK, 40.0f);
    EXPECT_TRUE(Mvs_CanDunk(&actors_[0], false));
}

TEST_F(PlayerChecks, NoDunkWhileATeammateFinishes) {
    SetRating(0, ATTRIBUTE_STANDING_DUNK, 80.0f);
    for (int type : {MVS_STATE_TYPE_DUNK, MVS_STATE_TYPE_LAYUP}) {
        AI_PLAYER_FACTS f = Facts(1);
        f.StateType = type;
        AiPlayerFacts_Set(f);
        EXPECT_FALSE(Mvs_CanDunk(&actors_[0], false)) << type;
        // Alone on his side the rule does not apply.
        GameType_SetFacts({1, false, false, 6});
        EXPECT_TRUE(Mvs_CanDunk(&actors_[0], false)) << type;
        GameType_ResetFacts();
    }
    // An opponent's dunk does not matter.
    AI_PLAYER_FACTS f = Facts(1);
    f.StateType = 0;
    AiPlayerFacts_Set(f);
    f = Facts(2);
    f.StateType = MVS_STATE_TYPE_DUNK;
    AiPlayerFacts_Set(f);
    EXPECT_TRUE(Mvs_CanDunk(&actors_[0], false));
}

TEST_F(PlayerChecks, FinishingRoomAndEligibility) {
    FINISH_RUNNING_ROOM full = Finish_GetRunningRoom(&actors_[0]);
    EXPECT_FLOAT_EQ(full.Distance, 91.44f);
    EXPECT_FLOAT_EQ(full.Fraction, 0.5f);
    GameType_SetFacts({3, false, false, 6});
    FINISH_RUNNING_ROOM small = Finish_GetRunningRoom(&actors_[0]);
    EXPECT_FLOAT_EQ(small.Distance, 76.2f);
    EXPECT_FLOAT_EQ(small.Fraction, 0.4f);

    actors_[0].position = {0, 0, 1272.54f - 300.0f, 1};
    EXPECT_TRUE(Finish_IsEligible(&actors_[0], true));
    actors_[0].position = {0, 0, 1272.54f - 400.0f, 1};
    EXPECT_FALSE(Finish_IsEligible(&actors_[0], false));
    // Near the other basket, the one his team defends.
    actors_[0].position = {0, 0, -1272.54f, 1};
    EXPECT_FALSE(Finish_IsEligible(&actors_[0], true));
    GameFlow_SetFacts({1, 720.0f, 720.0f, -1, {0, 0}, 1.0f / 60.0f});
    EXPECT_TRUE(Finish_IsEligible(&actors_[0], true));
    EXPECT_FALSE(Finish_IsEligible(nullptr, true));
}

}  // namespace
