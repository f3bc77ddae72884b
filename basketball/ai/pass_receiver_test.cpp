#include "basketball/ai/pass_receiver.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/gameflow/gameclock.h"

namespace {

// Passer 0 of team 0 at the centre of his frontcourt; his teammates 2, 4, 6
// and 8 placed by each test.
class PassReceiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The passer's frontcourt lies toward +z.
        AI_SetOffenseDirection(1);
        Place(0, 0.0f, 300.0f);
        Place(2, -150.0f, 800.0f);
        Place(4, 150.0f, 800.0f);
        Place(6, -600.0f, 100.0f);
        Place(8, 600.0f, 100.0f);
        for (int32_t i = 1; i < 10; i += 2) Place(i, -700.0f + 100.0f * i, -1200.0f);
    }
    void Place(int32_t index, float x, float z) { scene_.players[index]->position = {x, 0.0f, z, 1.0f}; }
    AI_ACTOR* Player(int32_t index) { return scene_.players[index]; }

    AI_TEST_SCENE scene_{10};
};

TEST_F(PassReceiverTest, EqualScoresKeepTheEarlierTeammate) {
    // 2 and 4 stand mirrored about the stick's heading: equal scores.
    EXPECT_FLOAT_EQ(Pass_ScoreCandidate({Player(0), 0, 0}, Player(2), PASS_CLASS_GENERAL),
                    Pass_ScoreCandidate({Player(0), 0, 0}, Player(4), PASS_CLASS_GENERAL));
    EXPECT_EQ(Pass_ChooseByUtility(Player(0), 1, 1.0f, 0), Player(2));
    // Swapping their places changes nothing: team order decides.
    Place(2, 150.0f, 800.0f);
    Place(4, -150.0f, 800.0f);
    EXPECT_EQ(Pass_ChooseByUtility(Player(0), 1, 1.0f, 0), Player(2));
}

TEST_F(PassReceiverTest, TheStickAimsOnlyFromItsThreshold) {
    Place(8, 80.0f, 220.0f);  // the nearest teammate, behind the passer
    const uint32_t toward_4 = 4096;
    EXPECT_EQ(Pass_ChooseByUtility(Player(0), 1, 0.3f, toward_4), Player(4));
    EXPECT_EQ(Pass_ChooseByUtility(Player(0), 1, 0.29f, toward_4), Player(8));
    EXPECT_FLOAT_EQ(Pass_GetUtilityThreshold(PASS_CLASS_DESIGNATED_PLAY), 0.25f);
    EXPECT_FLOAT_EQ(Pass_GetUtilityThreshold(PASS_CLASS_GENERAL), 0.3f);
}

TEST_F(PassReceiverTest, BusyOrBallHoldingTeammatesAreNoTargets) {
    Player(4)->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    EXPECT_FALSE(Pass_IsValidTarget(Player(0), Player(4), 1));
    EXPECT_FALSE(Pass_IsValidTarget(Player(0), Player(0), 1));
    EXPECT_TRUE(Pass_IsValidTarget(Player(0), Player(2), 1));
    scene_.ball->AttachPropToActor(Player(2));
    EXPECT_FALSE(Pass_IsValidTarget(Player(0), Player(2), 1));
    scene_.ball->DetachPropFromActor();
}

TEST_F(PassReceiverTest, CriteriaValues) {
    const PassCriteriaRecord record{Player(0), 0, 0};
    Place(2, 0.0f, 360.96f);
    EXPECT_EQ(PassCrit_Ahead(record, Player(2)), 0.0f);  // exactly 60.96 ahead
    Place(2, 0.0f, 361.0f);
    EXPECT_EQ(PassCrit_Ahead(record, Player(2)), 1.0f);
    Place(2, 0.0f, 200.0f);
    EXPECT_EQ(PassCrit_Ahead(record, Player(2)), -1.0f);
    Place(2, 0.0f, 300.0f + 457.2f);
    EXPECT_NEAR(PassCrit_Distance(record, Player(2)), 0.8f, 1e-5f);
    EXPECT_NEAR(PassCrit_StickAim(record, Player(2)), 1.0f, 1e-5f);
    const PassCriteriaRecord sideways{Player(0), 0, 16384};  // 90 degrees off
    EXPECT_LT(PassCrit_StickAim(sideways, Player(2)), 0.0f);
}

TEST_F(PassReceiverTest, SituationClasses) {
    EXPECT_EQ(Pass_ClassifySituation(Player(0), 13, 0), PASS_CLASS_REQUEST_13);
    EXPECT_EQ(Pass_ClassifySituation(Player(0), 1, 0), PASS_CLASS_GENERAL);
    Place(0, 0.0f, -300.0f);
    EXPECT_EQ(Pass_ClassifySituation(Player(0), 1, 0), PASS_CLASS_BACKCOURT);
}

}  // namespace
