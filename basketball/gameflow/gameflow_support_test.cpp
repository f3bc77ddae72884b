#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/gameflow/aievent_ring.h"
#include "basketball/gameflow/ballflight.h"
#include "basketball/gameflow/offense_support.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gamestats_helpers.h"
#include "basketball/gameflow/gametips.h"
#include "basketball/gameflow/possession_trackers.h"
#include "basketball/gameflow/teamtipstats.h"
#include "common/history/history_hooks.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

class PossessionTrackers : public testing::Test {
protected:
    void SetUp() override {
        GameStats_ResetTipStats(1);
        GameFlow_ResetFacts();
    }
    void TearDown() override {
        GameStats_ResetTipStats(0);
        GameFlow_ResetFacts();
    }
    void SetTimeLeft(float seconds) { GameFlow_SetFacts({1, 720.0f, seconds, 1, {0, 0}, 1.0f / 60.0f}); }
};

TEST_F(PossessionTrackers, TheLastPossessionIndexWrapsToTheFirst) {
    GameStats_GetTipStats(0)->possession_index = 249;
    Possession_Begin(0, 700.0f);
    SetTimeLeft(690.0f);
    Possession_Close(0);
    EXPECT_EQ(Possession_GetIndex(0), 0);
}

TEST_F(PossessionTrackers, APossessionStaysOpenUntilTheClockMovesPastHalfASecond) {
    Possession_Begin(1, 700.0f);
    SetTimeLeft(699.5f);  // rounds to 0 (half to even)
    Possession_Close(1);
    EXPECT_EQ(Possession_GetIndex(1), 0);
    SetTimeLeft(699.4f);
    Possession_Close(1);
    EXPECT_EQ(Possession_GetIndex(1), 1);
}

TEST_F(PossessionTrackers, OnlyAFullPossessionClosesOnANewAction) {
    Possession_Begin(0, 700.0f);
    SetTimeLeft(650.0f);
    for (int slot = 0; slot < 4; ++slot) Possession_SetActionKind(0, slot, slot + 1);
    EXPECT_FALSE(Possession_CloseIfFull(0));
    Possession_SetActionKind(0, 4, 2);
    EXPECT_TRUE(Possession_CloseIfFull(0));
    EXPECT_EQ(Possession_GetIndex(0), 1);
    EXPECT_EQ(Possession_GetActionKind(0, 0), 0) << "the new possession starts empty";
}

TEST_F(PossessionTrackers, AnInactiveRecordKeepsItsPossession) {
    GameStats_ResetTipStats(0);
    Possession_Begin(0, 700.0f);
    SetTimeLeft(600.0f);
    Possession_Close(0);
    EXPECT_EQ(Possession_GetIndex(0), 0);
}

TEST(PossessionTimeLeft, ShortTimesPackAsOneSecondNeverZero) {
    EXPECT_EQ(Possession_PackTimeLeft(0.4f), 1);
    EXPECT_EQ(Possession_PackTimeLeft(0.0f), 1);
    EXPECT_EQ(Possession_PackTimeLeft(12.6f), 13);
}

class AiEventRing : public testing::Test {
protected:
    void SetUp() override {
        AiEvent_Reset();
        History_SetWorldTime(100.0f);
    }
    void TearDown() override {
        AiEvent_Reset();
        History_SetWorldTime(0.0f);
    }
};

TEST_F(AiEventRing, ARecordIsFoundOnlyWithinItsAgeLimit) {
    int subject = 0;
    AiEvent_Add(5, &subject, 0.5f, 0);
    History_SetWorldTime(102.4f);
    EXPECT_NE(AiEvent_FindRecent(5, &subject, 2.5f), nullptr);
    EXPECT_EQ(AiEvent_FindRecent(5, &subject, 2.0f), nullptr);
    EXPECT_NE(AiEvent_FindRecent(0, nullptr, 2.5f), nullptr) << "kind 0 and no subject match any";
    EXPECT_EQ(AiEvent_FindRecent(6, nullptr, 2.5f), nullptr);
    int other = 0;
    EXPECT_EQ(AiEvent_FindRecent(5, &other, 2.5f), nullptr);
}

TEST_F(AiEventRing, TheNewestMatchingRecordWinsAndOldOnesFallOffTheRing) {
    int subject = 0;
    AiEvent_Add(3, &subject, 0.1f, 0);
    AIEVENT_RECORD* newest = AiEvent_Add(3, &subject, 0.9f, 0);
    EXPECT_EQ(AiEvent_FindRecent(3, nullptr, 1.0f), newest);
    for (int i = 0; i < AIEVENT_RING_SIZE; ++i) AiEvent_Add(7, nullptr, 0.0f, 0);
    EXPECT_EQ(AiEvent_FindRecent(3, nullptr, 1.0f), nullptr);
}

TEST_F(AiEventRing, GradesSetTheLevelByTheirBand) {
    const struct {
        float value;
        int32_t chosen;
        float grade;
        int32_t level;
    } cases[] = {{0.8f, 1, 0.8f, 2}, {0.8f, 0, 0.2f, 0}, {0.35f, 1, 0.35f, 1}, {0.25f, 0, 0.75f, 2}, {0.7f, 1, 0.7f, 1}};
    for (const auto& c : cases) {
        AIEVENT_RECORD* record = AiEvent_Add(1, nullptr, c.value, c.chosen);
        EXPECT_NEAR(AiEvent_GradeRecord(record), c.grade, 1e-6f) << c.value;
        EXPECT_EQ(record->level, c.level) << c.value;
    }
}

bool TipHolds(const TEAM_TIP_STATS*) { return true; }
bool TipFails(const TEAM_TIP_STATS*) { return false; }

TEST(GameTips, TwoEligibleTopTipsAreEachChosenHalfTheTime) {
    const GAMETIPS_ROW rows[] = {
        {nullptr, 0, GAMETIPS_NO_PICTURE, {}, 0},
        {&TipHolds, 2, GAMETIPS_NO_PICTURE, {-1}, 1},
        {&TipHolds, 4, GAMETIPS_NO_PICTURE, {-1}, 2},
        {&TipFails, 4, GAMETIPS_NO_PICTURE, {-1}, 3},
        {&TipHolds, 4, GAMETIPS_NO_PICTURE, {-1}, 4},
    };
    auto record = std::make_unique<TEAM_TIP_STATS>();
    KZRANDOM random;
    KZRandom_Seed(&random, 1234u);
    int chosen[5] = {};
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) ++chosen[GameTips_Choose(record.get(), rows, 5, &random)];
    EXPECT_EQ(chosen[2] + chosen[4], kDraws);
    EXPECT_NEAR(chosen[2], kDraws / 2, kDraws / 20);
    // A tip already shown gives way to the other; then the lower priority.
    GameTips_MarkShown(record.get(), 2, 2);
    EXPECT_EQ(GameTips_Choose(record.get(), rows, 5, &random), 4);
    GameTips_MarkShown(record.get(), 4, 2);
    EXPECT_EQ(GameTips_Choose(record.get(), rows, 5, &random), 1);
    GameTips_MarkShown(record.get(), 1, 2);
    EXPECT_EQ(GameTips_Choose(record.get(), rows, 5, &random), 0);
}

TEST(GameTips, WithoutPossessionsOnlyTheGeneralTipsAndRowSixtyThreeHold) {
    auto record = std::make_unique<TEAM_TIP_STATS>();
    const GAMETIPS_ROW* table = GameTips_GetTable();
    EXPECT_EQ(table[0].condition, nullptr);
    std::vector<int> holding;
    record->u0 = 6;
    record->u1 = 4;
    record->tallies_t[17] = 1;  // row 4 compares two tallies, not possessions
    for (int row = 1; row < GAMETIPS_ROWS; ++row) {
        if (table[row].condition && table[row].condition(record.get())) holding.push_back(row);
    }
    EXPECT_EQ(holding, (std::vector<int>{4, 7, 8, 13, 43, 48, 63, 67, 75}));
}

TEST(GameTips, ZoneColumnTestsUseTheirOwnBounds) {
    auto record = std::make_unique<TEAM_TIP_STATS>();
    record->possession_words[0] = 40;
    record->zone_a[1][3][2] = 5;
    record->zone_b[1][3][2] = 5;
    EXPECT_FALSE(GameTips_IsZoneAColumnQuiet(record.get(), 2)) << "5 is above the A bound of 4";
    EXPECT_TRUE(GameTips_IsZoneBColumnQuiet(record.get(), 2)) << "5 / 20 = 0.25 is below 0.4";
    record->zone_c[0][19][6] = 11;
    EXPECT_FALSE(GameTips_GetTable()[15].condition(record.get()));
    record->zone_c[0][19][6] = 10;
    EXPECT_TRUE(GameTips_GetTable()[15].condition(record.get()));
}

TEST(GameTips, RowConditionsFollowTheirTallies) {
    auto record = std::make_unique<TEAM_TIP_STATS>();
    record->possession_words[1] = 10;  // r = 0.1
    const GAMETIPS_ROW* table = GameTips_GetTable();
    const struct {
        int row;
        int tally;
        int value;
        bool holds;
    } cases[] = {
        {9, 2, 4, true},   {9, 2, 5, false},  {10, 3, 6, false}, {11, 29, 1, true}, {11, 29, 2, false},
        {33, 8, 4, true},  {33, 8, 6, false}, {36, 7, 5, false}, {72, 1, 1, true},  {72, 1, 2, false},
        {70, 15, 4, true}, {70, 15, 6, false},
    };
    for (const auto& c : cases) {
        record->tallies_t[c.tally] = c.value;
        EXPECT_EQ(table[c.row].condition(record.get()), c.holds) << "row " << c.row << " value " << c.value;
        record->tallies_t[c.tally] = 0;
    }
    for (int i = 0; i < 6; ++i) TipStatsEvent_Set(record->events[i], 10, 0, i == 0 ? 3 : 1, 0);
    EXPECT_FALSE(table[68].condition(record.get())) << "5 of 6 shots of sub-kinds 1-2";
    TipStatsEvent_Set(record->events[6], 10, 1, 2, 0);
    TipStatsEvent_Set(record->events[7], 10, 2, 2, 0);
    TipStatsEvent_Set(record->events[8], 10, 3, 1, 0);
    TipStatsEvent_Set(record->events[9], 10, 4, 2, 0);
    TipStatsEvent_Set(record->events[0], 10, 0, 1, 0);
    EXPECT_TRUE(table[68].condition(record.get()));
}

TEST(GameTips, ATipWaitsForASecondPeriodAndTwoPossessions) {
    auto record = std::make_unique<TEAM_TIP_STATS>();
    record->possession_words[0] = 2;
    EXPECT_FALSE(GameTips_MayShow(record.get(), 1, 12.0f, 0.99f));
    EXPECT_TRUE(GameTips_MayShow(record.get(), 2, 12.0f, 1.0f / 12.0f));
    EXPECT_FALSE(GameTips_MayShow(record.get(), 2, 12.0f, 0.08f));
    GameTips_MarkShown(record.get(), 8, 2);
    EXPECT_FALSE(GameTips_MayShow(record.get(), 2, 12.0f, 0.99f)) << "one tip a period";
    EXPECT_TRUE(GameTips_MayShow(record.get(), 3, 12.0f, 0.99f));
    record->possession_words[0] = 1;
    EXPECT_FALSE(GameTips_MayShow(record.get(), 3, 12.0f, 0.99f));
}

}  // namespace

namespace {

// Two offense players and a game flow whose clocks show the possession time.
class ActionTrackers : public testing::Test {
protected:
    void SetUp() override {
        GameStats_ResetStandIn();
        GameStats_ResetTipStats(1);
        ActionTrackers_Reset();
        History_SetWorldTime(10.0f);
        AI_SetDeferredDeletion(1);
        for (AI_PLAYER*& player : players_) {
            AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
            player = new AI_PLAYER(nullptr);
        }
        GameStats_AddSidePlayer(0, Actor(0));
        GameStats_AddSidePlayer(0, Actor(1));
        saved_shot_clock_ = GameFlow_GetState()->shot_clock.time;
        saved_period_clock_ = GameFlow_GetState()->period_clock.time;
        saved_defense_ = GameFlow_GetState()->defense;
        GameFlow_GetState()->shot_clock.time = 0.4;
        GameFlow_GetState()->period_clock.time = 300.0;
        GameFlow_GetState()->defense = nullptr;
        GameType_SetGameState(10);
    }
    void TearDown() override {
        ActionTrackers_Reset();
        GameStats_ResetStandIn();
        GameStats_ResetTipStats(0);
        History_SetWorldTime(0.0f);
        GameType_SetGameState(0);
        GameFlow_GetState()->shot_clock.time = saved_shot_clock_;
        GameFlow_GetState()->period_clock.time = saved_period_clock_;
        GameFlow_GetState()->defense = saved_defense_;
        for (AI_PLAYER* player : players_) delete player;
        AI_FlushDeferredList();
        AI_SetDeferredDeletion(0);
    }
    AI_ACTOR* Actor(int n) { return players_[n]; }
    int CommittedKinds() {
        int n = 0;
        while (n < 5 && Possession_GetActionKind(0, n) != 0) ++n;
        return n;
    }
    AI_PLAYER* players_[2] = {};
    double saved_shot_clock_ = 0.0;
    double saved_period_clock_ = 0.0;
    AI_TEAM* saved_defense_ = nullptr;
};

TEST_F(ActionTrackers, ASecondDriveWithinFourSecondsExtendsTheFirst) {
    TrackerC_Start(Actor(0), 0.0f, 500.0f);
    ASSERT_TRUE(ActionTracker_IsOpen(ACTION_TRACKER_ONE_ON_ONE));
    EXPECT_EQ((ActionTracker_Get(ACTION_TRACKER_ONE_ON_ONE)->flags >> 18) & 0x1Fu, 1u)
        << "0.4 s of possession time is stored as 1";
    History_SetWorldTime(12.0f);
    TrackerC_Update(Actor(1));  // handed on after 2 s: the one-on-one counts
    EXPECT_EQ(Possession_GetActionKind(0, 0), ACTION_TRACKER_ONE_ON_ONE + 1);
    int marker = 0;
    ActionTracker_Get(ACTION_TRACKER_DRIVE)->flags = 1u << 14;  // an open drive by player 0
    ActionTracker_Get(ACTION_TRACKER_DRIVE)->actor = Actor(0);
    ActionTracker_Get(ACTION_TRACKER_DRIVE)->start_time = 11.0f;
    TrackerA_Start(Actor(1), &marker);
    EXPECT_EQ(ActionTracker_Get(ACTION_TRACKER_DRIVE)->actor, Actor(0)) << "still the first drive";
    EXPECT_EQ(ActionTracker_Get(ACTION_TRACKER_DRIVE)->context, &marker);
    EXPECT_FLOAT_EQ(ActionTracker_Get(ACTION_TRACKER_DRIVE)->refresh_time, 12.0f);
    EXPECT_EQ(CommittedKinds(), 1);
    History_SetWorldTime(16.0f);
    TrackerA_Start(Actor(1), &marker);  // 5 s after the first: a new drive
    EXPECT_EQ(Possession_GetActionKind(0, 1), ACTION_TRACKER_DRIVE + 1);
}

TEST_F(ActionTrackers, AOneOnOneEndedWithinOneAndAHalfSecondsIsDropped) {
    TrackerC_Start(Actor(0), 0.0f, 500.0f);
    History_SetWorldTime(11.0f);
    TrackerC_Update(Actor(1));
    EXPECT_FALSE(ActionTracker_IsOpen(ACTION_TRACKER_ONE_ON_ONE));
    EXPECT_EQ(CommittedKinds(), 0);
}

TEST_F(ActionTrackers, APostUpRenewedWithinThreeSecondsStaysOneActionUntilTheBallMoves) {
    TrackerB_Start(Actor(0));
    ASSERT_TRUE(ActionTracker_IsOpen(ACTION_TRACKER_POST));
    History_SetWorldTime(12.5f);
    TrackerB_Start(Actor(0));
    EXPECT_FLOAT_EQ(ActionTracker_Get(ACTION_TRACKER_POST)->refresh_time, 12.5f);
    EXPECT_TRUE(ActionTrackers_Update(Actor(0)));
    EXPECT_EQ(CommittedKinds(), 0);
    EXPECT_FALSE(ActionTrackers_Update(Actor(1))) << "the ball left the post player";
    EXPECT_EQ(Possession_GetActionKind(0, 0), ACTION_TRACKER_POST + 1);
}

TEST_F(ActionTrackers, ASecondDefensiveStartEndsTheFirst) {
    EXPECT_EQ(TrackerD_Start(Actor(0)), 1);
    EXPECT_EQ((ActionTracker_Get(ACTION_TRACKER_DEFENCE)->flags >> 10) & 0x1Fu, 1u);
    EXPECT_EQ(TrackerD_Start(Actor(1)), 1);
    EXPECT_EQ(Possession_GetActionKind(0, 0), ACTION_TRACKER_DEFENCE + 1);
    EXPECT_EQ(ActionTracker_Get(ACTION_TRACKER_DEFENCE)->actor, Actor(1));
}

TEST_F(ActionTrackers, TheDefenseStartsNoOneOnOne) {
    AI_CreateTeams();
    GameFlow_GetState()->defense = AI_GetTeam(0);  // the home side defends
    TrackerC_Start(Actor(1), 0.0f, 100.0f);
    EXPECT_FALSE(ActionTracker_IsOpen(ACTION_TRACKER_ONE_ON_ONE));
    AI_DestroyTeams();
}

}  // namespace

namespace {

TEST(OffenseFormation, SlotsOutsideOneToFiveUseTheEndSpots) {
    Offense_ClearFormation();
    for (int slot = 1; slot <= 5; ++slot) Offense_SetFormationSpot(slot, {static_cast<float>(slot), 0, 0, 1});
    EXPECT_FLOAT_EQ(Offense_GetFormationSpot(0).x, 1.0f);
    EXPECT_FLOAT_EQ(Offense_GetFormationSpot(3).x, 3.0f);
    EXPECT_FLOAT_EQ(Offense_GetFormationSpot(9).x, 5.0f);
    Offense_ClearFormation();
    EXPECT_FLOAT_EQ(Offense_GetFormationSpot(3).x, 0.0f);
}

// Two teams of one player each, the game ball and the check-ball rule.
class ClearTheBall : public testing::Test {
protected:
    void SetUp() override {
        AI_SetDeferredDeletion(1);
        AI_CreateTeams();
        for (int i = 0; i < 3; ++i) {
            AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
            players_[i] = new AI_PLAYER(nullptr);
        }
        players_[0]->team = AI_GetTeam(0);
        players_[1]->team = AI_GetTeam(1);
        players_[2]->team = AI_GetTeam(0);
        AI_SetGameBall(&ball_);
        GameType_SetRuleFlag(5, 1);
        GameFlow_SetTouchRuleActor(players_[1]);
        GameType_StartNormalGame();
    }
    void TearDown() override {
        GameType_SetRuleFlag(5, 0);
        GameType_SetRuleFlag(10, 0);
        GameType_DestroyCurrent();
        GameFlow_SetTouchRuleActor(nullptr);
        MvsShotQueries_Clear();
        AI_SetGameBall(nullptr);
        for (AI_PLAYER* player : players_) delete player;
        AI_DestroyTeams();
        AI_FlushDeferredList();
        AI_SetDeferredDeletion(0);
    }
    AI_PLAYER* players_[3] = {};
    AI_BALL ball_;
    AI_BALL other_ball_;
};

TEST_F(ClearTheBall, AnOpponentsTouchMeansTheGameBallMustGoBackOut) {
    EXPECT_TRUE(GameFlow_MustClearBall(players_[0], &ball_));
    EXPECT_FALSE(GameFlow_MustClearBall(players_[0], &other_ball_));
    EXPECT_FALSE(GameFlow_MustClearBall(players_[1], &ball_)) << "the toucher himself";
    GameType_SetRuleFlag(5, 0);
    EXPECT_FALSE(GameFlow_MustClearBall(players_[0], &ball_)) << "no check-ball rule";
}

TEST_F(ClearTheBall, ATeammatesTouchCountsOnlyAgainstAShootingOpponent) {
    GameFlow_SetTouchRuleActor(players_[2]);
    GameType_SetGameState(10);
    ball_.holder = players_[1];
    EXPECT_FALSE(GameFlow_MustClearBall(players_[0], &ball_));
    MvsShotQueries_SetShooting(players_[1], nullptr);
    EXPECT_TRUE(GameFlow_MustClearBall(players_[0], &ball_));
    GameType_SetGameState(8);
    EXPECT_FALSE(GameFlow_MustClearBall(players_[0], &ball_)) << "only in live play";
    GameType_SetRuleFlag(10, 1);
    EXPECT_TRUE(GameFlow_MustClearBall(players_[0], &ball_)) << "rule flag 10: any touch";
    ball_.holder = nullptr;
}

}  // namespace

namespace {

TEST(BallFlight, AFlightStartsFromTheBallsStateWithOneSample) {
    BallFlight_Reset();
    History_SetWorldTime(42.0f);
    AI_BALL ball;
    ball.state = 3;
    PHYSICS_BODY_STATE state = ball.body.GetState();
    state.position = {10.0f, 300.0f, -50.0f, 1.0f};
    PhysicsBody_SetState(&ball.body, state);
    EXPECT_TRUE(BallFlight_ShouldTrack(&ball));
    BallFlight_StartTracking(&ball);
    const BALLFLIGHT_TRACKER* tracker = BallFlight_GetTracker();
    EXPECT_EQ(tracker->ball, &ball);
    EXPECT_EQ(tracker->tracking, 1);
    EXPECT_FLOAT_EQ(tracker->base.position.y, 300.0f);
    EXPECT_FLOAT_EQ(tracker->first_sample.position.z, -50.0f);
    EXPECT_EQ(tracker->sample_count, 1);
    EXPECT_FLOAT_EQ(tracker->start_time, 42.0f);
    EXPECT_FALSE(BallFlight_ShouldTrack(&ball)) << "already tracked";
    ball.state = 1;
    EXPECT_FALSE(BallFlight_ShouldTrack(&ball)) << "a held ball has no flight";
    BallFlight_Reset();
    History_SetWorldTime(0.0f);
}

}  // namespace
