#include "basketball/ai/mvs_pass_states.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/ball_reach.h"
#include "basketball/ai/contact_anim.h"

namespace {

TEST(PassAimWindow, TurnsByWhatTheClipLeavesBetweenReleaseAndEnd) {
    AimWindow window;
    Pass_ComputeAimWindow(0.25f, 1.0f, 1000, 0, 3000, &window);
    EXPECT_FLOAT_EQ(window.start, 0.25f);
    EXPECT_NEAR(window.end, 0.8333333f, 1e-6f);
    EXPECT_NEAR(window.rate, -2000.0f / (0.8333333f - 0.25f), 0.01f);
    struct Case {
        float release, duration;
        int32_t turn;
    } zero_rate[] = {{0.9f, 1.0f, 1000}, {0.8333334f, 1.0f, 1000}, {0.25f, 1.0f, 0},
                     {0.25f, 1.0f, static_cast<int32_t>(0x80000000u)}};
    for (const Case& c : zero_rate) {
        Pass_ComputeAimWindow(c.release, c.duration, c.turn, 0, 3000, &window);
        EXPECT_EQ(window.rate, 0.0f) << c.release << " " << c.turn;
    }
}

TEST(PassTiming, FlightFloorsByStyle) {
    EXPECT_FLOAT_EQ(Pass_GetFlightTime(600.0f, 3000.0f, 3), 0.4f);
    EXPECT_FLOAT_EQ(Pass_GetFlightTime(600.0f, 3000.0f, 1), 0.3f);
    EXPECT_FLOAT_EQ(Pass_GetFlightTime(600.0f, 3000.0f, 0), 0.2f);
    EXPECT_FLOAT_EQ(Pass_GetFlightTime(600.0f, 1000.0f, 3), 0.6f);
}

TEST(PassTiming, ArrivalNeverBeforeReleasePlusATenthNorTheCatchContact) {
    PassSetup setup;
    PassSetup_SetTiming(&setup, 0.05f, 0.25f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(setup.arrival_time, 0.35f);
    PassSetup_SetTiming(&setup, 0.3f, 0.25f, 0.9f, 1.0f);
    EXPECT_FLOAT_EQ(setup.arrival_time, 0.9f);
    PassSetup_SetTiming(&setup, 0.3f, 0.25f, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(setup.release_time, 0.5f);
    EXPECT_FLOAT_EQ(setup.arrival_time, 0.8f);
}

TEST(PassTiming, TimingFromTheCatchRowAndTheDirectBit) {
    AI_ACTOR receiver;
    PassSetup setup;
    setup.catch_point = {0, 120, 600, 1};
    setup.chosen = 1;
    setup.candidates[1].style = 3;
    ContactAnimEntry row;
    row.contact_time = 0.7f;
    ContactSearchResult found;
    found.row = &row;
    Pass_ComputeTiming(&receiver, &setup, 0.25f, 0.05f, 3000.0f, &found, {0, 120, 0, 1});
    EXPECT_FLOAT_EQ(setup.release_time, 0.2f);
    EXPECT_FLOAT_EQ(setup.arrival_time, 0.7f);  // the contact is later than release + 0.4
    row.contact_time = 0.3f;
    Pass_ComputeTiming(&receiver, &setup, 0.25f, 0.05f, 3000.0f, &found, {0, 120, 0, 1});
    EXPECT_FLOAT_EQ(setup.arrival_time, 0.6f);  // the lob's 0.4 s floor
    setup.flags = PASS_SETUP_DIRECT_TIMING;
    Pass_ComputeTiming(&receiver, &setup, 0.25f, 0.05f, 1000.0f, &found, {0, 120, 0, 1});
    EXPECT_FLOAT_EQ(setup.release_time, 0.25f);
    EXPECT_FLOAT_EQ(setup.arrival_time, 0.25f + 1.1f * 0.6f);
}

TEST(PassRequests, KindBits) {
    struct Case {
        int32_t request;
        uint32_t bits;
    } cases[] = {{2, 4},  {15, 4}, {16, 4},      {3, 8},       {13, 8}, {14, 8}, {8, 0x2000},
                 {12, 2}, {19, 0x8000}, {20, 0x8000}, {7, 0}, {1, 0},  {21, 0}};
    for (const Case& c : cases) EXPECT_EQ(Pass_KindBitsForRequest(c.request), c.bits) << c.request;
}

TEST(PassSteering, AMovingPasserKeepsAtLeastFiveEighthsOfHisTopSpeed) {
    EXPECT_FLOAT_EQ(Pass_GetMovingSteerRatio(0.0f, 457.2f), 0.625f);
    EXPECT_FLOAT_EQ(Pass_GetMovingSteerRatio(228.6f, 457.2f), 0.7f);
    EXPECT_FLOAT_EQ(Pass_GetMovingSteerRatio(457.2f, 457.2f), 1.0f);
}

TEST(PassSteering, PassStateSteersAMovingPasser) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* passer = scene.players[0];
    AI_REF_PTR<MVS_PASS_STATE> state(AI_New<MVS_PASS_STATE>(passer));
    state->pass.moving_pass = 1;
    passer->motion_data->speed_class = 3;
    passer->velocity = {0.0f, 0.0f, 50.0f, 0.0f};
    state->Update();
    EXPECT_NEAR(passer->motion_data->desired_speed, 0.625f * 457.2f, 0.01f);
    EXPECT_EQ(passer->motion_data->desired_direction, 0u);
}

TEST(PassReaim, LimitedToAQuarterTurnOfAThirdOverAtMostThreeTenths) {
    PassData data;
    Pass_ComputeReaimWindow(&data, 0.25f, 1.0f, 0, 12000);
    EXPECT_FLOAT_EQ(data.aim.start, 0.25f);
    EXPECT_FLOAT_EQ(data.aim.end, 0.55f);
    EXPECT_NEAR(data.aim.rate * (data.aim.end - data.aim.start), 5461.0f, 0.5f);
    PassData near_end;
    Pass_ComputeReaimWindow(&near_end, 0.9f, 1.0f, 0, static_cast<uint32_t>(-12000) & 0xffffu);
    EXPECT_NEAR(near_end.aim.end - near_end.aim.start, 0.1f, 1e-6f);
    EXPECT_NEAR(near_end.aim.rate * 0.1f, -5461.0f, 0.5f);
    // A pass that already turns keeps its window.
    PassData turning;
    turning.aim = {100.0f, 0.1f, 0.2f};
    Pass_ComputeReaimWindow(&turning, 0.25f, 1.0f, 0, 12000);
    EXPECT_FLOAT_EQ(turning.aim.rate, 100.0f);
}

TEST(PassLob, NeverFasterThanTheDistancesLimit) {
    AI_ACTOR receiver;
    // 914.4 cm in 0.5 s would be 1828.8 cm/s; the limit there is 914.4.
    EXPECT_FLOAT_EQ(Pass_ClampLobFlightTime(&receiver, {0, 0, 0, 1}, {0, 0, 914.4f, 1}, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(Pass_ClampLobFlightTime(&receiver, {0, 0, 0, 1}, {0, 0, 914.4f, 1}, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(Pass_ClampLobFlightTime(nullptr, {0, 0, 0, 1}, {0, 0, 914.4f, 1}, 0.5f), 0.5f);
}

}  // namespace
