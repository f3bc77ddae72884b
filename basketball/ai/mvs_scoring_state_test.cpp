#include "basketball/ai/mvs_scoring_state.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/shot_services.h"
#include "basketball/ai/shots_test_support.h"

namespace {

// Player 0 (team 0, attacking +z) shoots from 500 cm in front of the
// basket; player 1 (team 1) defends; the others stand far away.
struct ScoringScene {
    ScoringScene() : scene(4), shooter(scene.players[0]), defender(scene.players[1]) {
        ShotPad_Clear();
        basket = AI_GetTeamBasketPosition(shooter);
        shooter->position = Vec(0, 0, basket.z - 500.0f, 1);
        Park(scene.players[1], 0);
        Park(scene.players[2], 1);
        Park(scene.players[3], 2);
    }
    ~ScoringScene() { ShotPad_Clear(); }
    void Park(AI_PLAYER* player, int32_t i) { player->position = Vec(-700.0f + 100.0f * i, 0, -1000.0f, 1); }
    // Puts the defender `distance` cm from the shooter, `angle` off the line
    // from the shooter to the basket.
    void PlaceDefender(float distance, int32_t angle) {
        const float radians = static_cast<float>(angle) * 6.28318530718f / 65536.0f;
        defender->position =
            Vec(shooter->position.x + distance * std::sin(radians), 0, shooter->position.z + distance * std::cos(radians), 1);
    }
    AI_TEST_SCENE scene;
    AI_PLAYER* shooter;
    AI_PLAYER* defender;
    KZVECTOR4 basket{};
};

}  // namespace

TEST(MvsScoringState, RecordStartsFromTheActorAndIsFoundThroughHisState) {
    ScoringScene s;
    s.scene.ball->AttachPropToActor(s.shooter);
    s.shooter->controller->input.request = 26;
    SHOTS_TEST_STATE* state = ShotsTest_EnterScoringState(s.shooter, 37);
    ASSERT_EQ(Mvs_GetShotRecord(s.shooter), &state->shot);
    EXPECT_EQ(state->shot.ball, s.scene.ball);
    EXPECT_EQ(state->shot.start_request, 26);
    EXPECT_EQ(state->shot.spare_count, 9);
    EXPECT_EQ(state->shot.spare_handle, -1);
    EXPECT_TRUE(state->shot.flags & MVS_SHOT_BUILT);
    EXPECT_TRUE(state->shot.flags & MVS_SHOT_BUILT_TOO);
    EXPECT_FLOAT_EQ(state->shot.start_position.z, s.shooter->position.z);
    // A computer-controlled actor keeps stick mode 1 and no stick.
    EXPECT_EQ(state->shot.stick_mode, 1);
    EXPECT_EQ(state->shot.stick_magnitude, 0.0f);
    EXPECT_EQ(Mvs_GetShotRecord(s.defender), nullptr);
    EXPECT_EQ(Mvs_GetShotSubKind(s.defender), 0);
    EXPECT_FALSE(Mvs_IsTimedShot(s.defender));
}

TEST(MvsScoringState, UserPushingTheShotStickPastNinetyPercentGetsStickModeTwo) {
    ScoringScene s;
    s.shooter->controller->slot = 0;
    ShotPad_Set(0, PAD_SHOT_STICK_INPUT, 0.95f, 0x4000, false);
    SHOTS_TEST_STATE* state = ShotsTest_EnterScoringState(s.shooter, 37);
    EXPECT_EQ(state->shot.stick_mode, 2);
    EXPECT_EQ(state->shot.stick_direction, 0x4000);
    ShotPad_Set(0, PAD_SHOT_STICK_INPUT, 0.9f, 0, false);
    EXPECT_EQ(ShotsTest_EnterScoringState(s.shooter, 37)->shot.stick_mode, 1);
}

TEST(MvsScoringState, SubKindPairsAndContactCounting) {
    ScoringScene s;
    SHOTS_TEST_STATE* state = ShotsTest_EnterScoringState(s.shooter, 37);
    const struct {
        int32_t sub_kind;
        bool four_five, seven_eight;
    } cases[] = {{4, true, false}, {5, true, false}, {6, false, false}, {7, false, true}, {8, false, true}};
    for (const auto& c : cases) {
        state->shot.sub_kind = c.sub_kind;
        EXPECT_EQ(Mvs_IsShotSubKind4Or5(s.shooter), c.four_five) << c.sub_kind;
        EXPECT_EQ(Mvs_IsShotSubKind7Or8(s.shooter), c.seven_eight) << c.sub_kind;
    }
    EXPECT_EQ(Mvs_CountShotContact(s.shooter, s.defender), 0);
    EXPECT_EQ(Mvs_CountShotContact(s.shooter, s.scene.players[2]), 0);
    EXPECT_EQ(state->shot.contact_count, 1) << "only the opponent counts";
}

TEST(MvsScoringState, BeginShotClearsCountersAndStartsPhaseOne) {
    ScoringScene s;
    s.scene.ball->AttachPropToActor(s.shooter);
    SHOTS_TEST_STATE* state = ShotsTest_EnterScoringState(s.shooter, 37);
    state->shot.counters[2] = 5;
    Mvs_BeginShot(s.shooter);
    EXPECT_EQ(state->shot.counters[2], 0);
    EXPECT_EQ(state->shot.phase, 1);
    EXPECT_TRUE(Mvs_GetQblData(s.shooter)->qbl_flags & MVS_QBL_AIRBORNE);
    EXPECT_TRUE(state->shot.flags & MVS_SHOT_ATTEMPT_NOTED);
    EXPECT_EQ(ShotPad_GetNotedAttempts(), 1);
    state->shot.phase = 3;
    Mvs_BeginShot(s.shooter);
    EXPECT_EQ(state->shot.phase, 3) << "a later phase is kept";
    state->End();
    EXPECT_FALSE(Mvs_GetQblData(s.shooter)->qbl_flags & MVS_QBL_AIRBORNE);
}

TEST(MvsScoringContest, DefenderWeightByAngleAndHeight) {
    EXPECT_FLOAT_EQ(Mvs_GetDefenderContest(0, 100.0f, 100.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mvs_GetDefenderContest(10922, 100.0f, 100.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mvs_GetDefenderContest(-10923, 100.0f, 100.0f), 1.0f);
    // Between 10923 and 20025 the weight falls linearly to nothing.
    EXPECT_NEAR(Mvs_GetDefenderContest((10923 + 20025) / 2, 100.0f, 100.0f), 0.5f, 1e-4f);
    EXPECT_EQ(Mvs_GetDefenderContest(20025, 100.0f, 100.0f), 0.0f);
    EXPECT_EQ(Mvs_GetDefenderContest(-30000, 100.0f, 100.0f), 0.0f);
    // Each cm of reach above the shooter adds 0.02296588.
    EXPECT_NEAR(Mvs_GetDefenderContest(0, 143.54f, 100.0f), 2.0f, 1e-3f);
    // Hands far below the shooter's would weigh negative: cut to 0.
    EXPECT_EQ(Mvs_GetDefenderContest(0, 0.0f, 100.0f), 0.0f);
}

TEST(MvsScoringContest, OnlyDefendersCloseAndAlongTheLineContest) {
    ScoringScene s;
    SHOTS_TEST_STATE* state = ShotsTest_EnterScoringState(s.shooter, 22);
    EXPECT_EQ(state->GetContestLevel(), 0.0f);
    s.PlaceDefender(90.0f, 0);
    EXPECT_NEAR(state->GetContestLevel(), 1.0f, 1e-4f);
    s.PlaceDefender(91.5f, 0);
    EXPECT_EQ(state->GetContestLevel(), 0.0f) << "beyond 91.44 cm";
    s.PlaceDefender(80.0f, 20100);
    EXPECT_EQ(state->GetContestLevel(), 0.0f) << "more than 20025 off the line";
    s.PlaceDefender(80.0f, -12000);
    const float expected = static_cast<float>(20025 - 12000) / static_cast<float>(20025 - 10923);
    EXPECT_NEAR(state->GetContestLevel(), expected, 2e-3f);
}

TEST(MvsScoringContest, DunkWithoutReleaseTokensNeverLosesTheBall) {
    ScoringScene s;
    s.PlaceDefender(50.0f, 0);
    SHOTS_TEST_STATE* state = ShotsTest_EnterScoringState(s.shooter, 22);
    state->shot.shot_class = MVS_SHOT_CLASS_DUNK;
    const ANM_TEST_RECORD bare = ShotsTest_Clip(1.2f, {{61, 0.6f}});
    s.shooter->animator->SetAnimation(bare.Get(), 0.0f, 1.0f);
    s.shooter->animator->primary.time = 1.1f;
    for (int32_t i = 0; i < 200; ++i) ASSERT_FALSE(state->ShouldLoseBallToContest());
}

TEST(MvsScoringContest, ContestedDunkSometimesLosesTheBallButNeverThroughAContactDefender) {
    ScoringScene s;
    s.PlaceDefender(50.0f, 0);
    s.defender->position.y = 40.0f;  // reaches well above the shooter
    SHOTS_TEST_STATE* state = ShotsTest_EnterScoringState(s.shooter, 22);
    const ANM_TEST_RECORD dunk = ShotsTest_Clip(1.2f, {{33, 0.3f}, {61, 0.6f}, {34, 0.9f}});
    s.shooter->animator->SetAnimation(dunk.Get(), 0.0f, 1.0f);
    s.shooter->animator->primary.time = 0.7f;
    int32_t lost = 0;
    for (int32_t i = 0; i < 200; ++i) lost += state->ShouldLoseBallToContest();
    EXPECT_EQ(lost, 0) << "only dunks lose the ball this way";
    state->shot.shot_class = MVS_SHOT_CLASS_DUNK;
    for (int32_t i = 0; i < 200; ++i) lost += state->ShouldLoseBallToContest();
    EXPECT_GT(lost, 20);
    state->shot.contact_defender = s.defender;
    for (int32_t i = 0; i < 200; ++i) ASSERT_FALSE(state->ShouldLoseBallToContest());
    // Before 85% of the way from the release to the ball token: never.
    state->shot.contact_defender = nullptr;
    s.shooter->animator->primary.time = 0.5f;
    for (int32_t i = 0; i < 200; ++i) ASSERT_FALSE(state->ShouldLoseBallToContest());
}

TEST(MvsScoringBank, BallBehindTheBoardNeverBanks) {
    // 27 cm behind the basket's centre (attack direction +1: v.z = -27).
    EXPECT_FALSE(Mvs_DecideBankShotFrom(KZVECTOR4{40.0f, 0, -27.0f, 0}, 1, 1, 1, 0, 99.0f, 0.0f));
    EXPECT_FALSE(Mvs_DecideBankShotFrom(KZVECTOR4{40.0f, 0, 27.0f, 0}, -1, 1, 1, 0, 99.0f, 0.0f));
}

TEST(MvsScoringBank, JumpShotZoneNearAlwaysFarByChance) {
    auto offset = [](float distance, int32_t angle) {
        const float radians = static_cast<float>(angle) * 6.28318530718f / 65536.0f;
        return KZVECTOR4{distance * std::sin(radians), 0, distance * std::cos(radians), 0};
    };
    EXPECT_TRUE(Mvs_DecideBankShotFrom(offset(100.0f, 10000), 1, 0, 1, 0, 0.0f, 0.999f));
    EXPECT_TRUE(Mvs_DecideBankShotFrom(offset(300.0f, 10000), 1, 0, 1, 0, 0.0f, 0.49f));
    EXPECT_FALSE(Mvs_DecideBankShotFrom(offset(300.0f, 10000), 1, 0, 1, 0, 0.0f, 0.5f));
    // Outside the zone's angles or distances: never.
    EXPECT_FALSE(Mvs_DecideBankShotFrom(offset(100.0f, 5000), 1, 0, 1, 0, 0.0f, 0.0f));
    EXPECT_FALSE(Mvs_DecideBankShotFrom(offset(600.0f, 10000), 1, 0, 1, 0, 0.0f, 0.0f));
    EXPECT_FALSE(Mvs_DecideBankShotFrom(offset(70.0f, 10000), 1, 0, 1, 0, 0.0f, 0.0f));
    // Stick mode 2 banks when the stick aims within 10923, without a roll.
    EXPECT_TRUE(Mvs_DecideBankShotFrom(offset(650.0f, 4000), 1, 0, 2, 10922, 0.0f, 0.999f));
    EXPECT_FALSE(Mvs_DecideBankShotFrom(offset(650.0f, 4000), 1, 0, 2, 10923, 0.0f, 0.0f));
}

TEST(MvsScoringDrive, TwoOpponentsAheadCrowdTheDriveOneDoesNot) {
    ScoringScene s;
    s.shooter->position = Vec(0, 0, s.basket.z - 300.0f, 1);
    s.PlaceDefender(150.0f, 0);
    EXPECT_FALSE(Mvs_IsDriveCrowded(s.shooter));
    s.scene.players[3]->position = Vec(30.0f, 0, s.basket.z - 160.0f, 1);
    EXPECT_TRUE(Mvs_IsDriveCrowded(s.shooter));
    s.shooter->position = Vec(0, 0, s.basket.z - 270.0f, 1);
    EXPECT_FALSE(Mvs_IsDriveCrowded(s.shooter)) << "inside 280.416 cm";
}
