#include "basketball/ai/evt_game.h"

#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/evt_game_test_world.h"
#include "basketball/ai/evt_game_violations.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameflow_stoppages.h"

namespace {

class GameEventMachinery : public testing::Test, protected EVT_GAME_TEST_WORLD {};

TEST_F(GameEventMachinery, WithoutOfficialsAWhistleStillStopsTheClockAndSchedulesTheRestart) {
    AI_PLAYER* violator = players[0][2];
    EVT_ThreeSecondViolation(violator);
    EXPECT_TRUE(Signallers().empty());
    EXPECT_FALSE(AiClock_IsRunning(&State().period_clock));
    EXPECT_TRUE(GameFlow_IsStoppagePending());
    EXPECT_EQ(State().stoppage_record.first_actor, violator);
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_DEAD_BALL);
    EXPECT_EQ(GameEvents_GetRecord()->call_kind, OFFICIAL_CALL_THREE_SECONDS);
    EXPECT_EQ(GameEvents_GetRecord()->principal, violator);
    EXPECT_EQ(GameEvents_GetRecord()->principal_partner, players[0][3]);
}

TEST_F(GameEventMachinery, TheNearestOfficialSignalsAndTheEarlierOneWinsATie) {
    AddOfficial(73, 0, 900);
    AddOfficial(72, -300, 0);
    AddOfficial(71, 300, 0);
    Officials_MakeCall(OFFICIAL_CALL_THREE_SECONDS);
    EXPECT_EQ(Signallers(), std::vector<int>{71});
    AiTrace_Clear();
    ball.body.position = {-250, 100, 0, 1};
    Officials_MakeCall(OFFICIAL_CALL_THREE_SECONDS);
    EXPECT_EQ(Signallers(), std::vector<int>{72});
}

TEST_F(GameEventMachinery, BackcourtShotClockAndTimeoutCallsSkipOfficialsBeyondTheEndLines) {
    ball.body.position = {0, 100, 1500, 1};
    AddOfficial(71, 0, 1500);
    AddOfficial(72, 0, 1000);
    Officials_MakeCall(OFFICIAL_CALL_SHOT_CLOCK);
    EXPECT_EQ(Signallers(), std::vector<int>{72});
    AiTrace_Clear();
    Officials_MakeCall(OFFICIAL_CALL_OUT_OF_BOUNDS);
    EXPECT_EQ(Signallers(), std::vector<int>{71});
}

TEST_F(GameEventMachinery, AShootingFoulsNearestOfficialWhoIsAlsoTheLaneChoiceSignalsOnce) {
    AddOfficial(71, 100, 50);
    AddOfficial(72, -600, 0);
    Officials_MakeCall(OFFICIAL_CALL_SHOOTING_FOUL);
    EXPECT_EQ(Signallers("Official_PushMakeCallPair"), std::vector<int>{71});
    AiTrace_Clear();
    // Another official nearer the ball: both signal.
    ball.body.position = {-580, 100, 0, 1};
    Officials_MakeCall(OFFICIAL_CALL_SHOOTING_FOUL);
    EXPECT_EQ(Signallers("Official_PushMakeCallPair"), (std::vector<int>{72, 71}));
}

TEST_F(GameEventMachinery, ReviewCallsGoToTheFirstOfficialOnTheNegativeSideOrNobody) {
    Officials_MakeCall(OFFICIAL_CALL_REVIEW);
    EXPECT_TRUE(Signallers("BHV_REFEREEREVIEWPLAY").empty());
    AddOfficial(71, 200, 0);
    Officials_MakeCall(OFFICIAL_CALL_REVIEW_OTHER);
    EXPECT_EQ(Signallers("BHV_REFEREEREVIEWPLAY"), std::vector<int>{71});
    AiTrace_Clear();
    AddOfficial(73, -300, 0);
    AddOfficial(72, -200, 0);
    Officials_MakeCall(OFFICIAL_CALL_REVIEW);
    EXPECT_EQ(Signallers("BHV_REFEREEREVIEWPLAY"), std::vector<int>{72});
}

TEST_F(GameEventMachinery, CallKindsReachTheirOfficials) {
    AI_OFFICIAL* lead = AddOfficial(71, 0, 0, 1);
    AddOfficial(72, 500, 0, 2);
    Officials_MakeCall(OFFICIAL_CALL_JUMP_BALL);
    EXPECT_EQ(Signallers("BHV_TOSSJUMPBALL"), std::vector<int>{71});
    EXPECT_EQ(Signallers("BHV_REFEREEOBSERVEGAME").size(), 2u);
    AiTrace_Clear();
    MvsStateTypes_Set(lead, 57);
    Officials_MakeCall(OFFICIAL_CALL_LONG_SHOT_CREDITED);
    EXPECT_EQ(Signallers(), std::vector<int>{71});
    EXPECT_EQ(Officials_GetSignalForCall(OFFICIAL_CALL_EJECTION), 27);
    EXPECT_EQ(Officials_GetSignalForCall(OFFICIAL_CALL_FREE_THROWS), -1);
}

struct RESUME_CAP_CASE {
    bool training;
    bool long_stops;
    float expected_delay;
};

class GameEventResumeCap : public GameEventMachinery, public testing::WithParamInterface<RESUME_CAP_CASE> {};

TEST_P(GameEventResumeCap, AnEventsFiveSecondRestartIsCappedInTrainingOrWithoutLongStops) {
    const RESUME_CAP_CASE& c = GetParam();
    Situation_SetRunning(c.training);
    GameType_SetFlag(&GameType_GetCurrent()->description, 8, c.long_stops);
    EvtGame_ScheduleRestart(GAME_EVENT_RESTART_DEAD_BALL, players[0][0], nullptr, 5.0f);
    Situation_SetRunning(false);
    EXPECT_FLOAT_EQ(State().stoppage_record.earliest_resume - Now(), c.expected_delay);
    EXPECT_EQ(State().stoppage_record.whistle_pending, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameEventResumeCap,
                         testing::Values(RESUME_CAP_CASE{false, true, 5.0f}, RESUME_CAP_CASE{true, true, 2.0f},
                                         RESUME_CAP_CASE{false, false, 2.0f}));

TEST_F(GameEventMachinery, TheRecentKindReadsForTwoSecondsThenZero) {
    GameEvents_RecordKind(5);
    GameEvents_RecordKind(9);
    EXPECT_EQ(GameEvents_GetRecord()->previous_kind, 5);
    EXPECT_EQ(GameEvents_GetRecentKind(), 9);
    Advance(1.9f);
    EXPECT_TRUE(GameEvents_IsRecentKind(9));
    Advance(0.2f);
    EXPECT_EQ(GameEvents_GetRecentKind(), 0);
    EXPECT_FALSE(GameEvents_IsRecentKind(9));
}

TEST_F(GameEventMachinery, ThePartnerOfTheLastPlayerIsTheFirst) {
    EXPECT_EQ(GameEvents_GetPartner(players[1][4]), players[1][0]);
    EXPECT_EQ(GameEvents_GetPartner(players[1][1]), players[1][2]);
    EXPECT_EQ(GameEvents_GetPartner(nullptr), nullptr);
}

}  // namespace
