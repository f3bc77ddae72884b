#include "basketball/ai/bhv_worldstart.h"

#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_sideline.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_tracker.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/sideline_actors.h"
#include "basketball/ai/sideline_services.h"
#include "basketball/gametypes/gametype_base.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

class WorldStartBehaviours : public ::testing::Test {
protected:
    void SetUp() override {
        mop_boys_[0] = new AI_MOPBOY(scene_.world);
        mop_boys_[1] = new AI_MOPBOY(scene_.world);
        cameraman_ = new AI_CAMERAMAN(scene_.world);
        mascot_ = new AI_MASCOT(scene_.world);
        cheerleader_ = new AI_CHEERLEADER(scene_.world);
    }
    void TearDown() override {
        Arena_SetMascotSpots(nullptr, 0);
        delete mop_boys_[0];
        delete mop_boys_[1];
        delete cameraman_;
        delete mascot_;
        delete cheerleader_;
    }

    AI_TEST_SCENE scene_{4};
    AI_MOPBOY* mop_boys_[2] = {};
    AI_CAMERAMAN* cameraman_ = nullptr;
    AI_MASCOT* mascot_ = nullptr;
    AI_CHEERLEADER* cheerleader_ = nullptr;
};

TEST_F(WorldStartBehaviours, ASecondStartRebuildsEveryStackAndForgetsTheOffBallPlay) {
    Bhv_StartWorldBehaviours();
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(mop_boys_[0], Bhv_IsClass<BHV_MOPBOYOBSERVEGAME>));
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(cameraman_, Bhv_IsClass<BHV_CAMERAMANOBSERVEGAME>));
    EXPECT_TRUE(Bhv_FindActorBehaviour(cheerleader_, Bhv_IsClass<BHV_CHEERLEADEROBSERVEGAME>));
    EXPECT_TRUE(Bhv_FindActorBehaviour(mascot_, Bhv_IsClass<BHV_MASCOTOBSERVEGAME>));
    EXPECT_TRUE(Tracker_Get()->on);

    OFFBALLPLAY_TABLE* table = OffBallPlay_GetTable();
    table->count = 1;
    table->actors[0] = scene_.players[2];
    table->entries[0] = OFFBALLPLAY_PARTICIPANT{Vec(100, 0, 200, 1), 7};
    OffBallPlay_Push(0, 1, 2);
    ASSERT_TRUE(Bhv_HasOffBallPlay(scene_.players[2]));
    EXPECT_TRUE(Team_HasOffBallPlay(scene_.players[0]));
    EXPECT_FALSE(Team_HasOffBallPlay(scene_.players[1]));

    Bhv_StartWorldBehaviours();
    EXPECT_EQ(OffBallPlay_GetTable()->count, 0);
    EXPECT_EQ(OffBallPlay_GetTable()->actors[0], nullptr);
    EXPECT_EQ(scene_.players[2]->behaviour_data->depth, 0);
    EXPECT_EQ(scene_.players[2]->behaviour_data->owner, scene_.players[2]);
    EXPECT_FALSE(OffBallPlay_IsFlagSet());
    // The sideline actors start over with one observer each.
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(cameraman_, Bhv_IsClass<BHV_CAMERAMANOBSERVEGAME>));
}

TEST_F(WorldStartBehaviours, MopBoyEventZeroCallsNothing) {
    MopBoy_DispatchEvent(0);
    MopBoy_DispatchEvent(3);
    EXPECT_EQ(mop_boys_[0]->behaviour_data->depth, 0);
    MopBoy_DispatchEvent(1);
    EXPECT_EQ(mop_boys_[0]->behaviour_data->depth, 1);
    EXPECT_EQ(mop_boys_[1]->behaviour_data->depth, 1);
}

TEST_F(WorldStartBehaviours, MopBoysCleanSeventyPercentOfTheTime) {
    KZRandom_Seed(KZRandom_GetGlobal(), 5);
    int32_t cleaned = 0;
    for (int32_t i = 0; i < 1000; ++i) {
        MopBoy_MaybeClean(mop_boys_[0]);
        const int32_t depth = mop_boys_[0]->behaviour_data->depth;
        ASSERT_TRUE(depth == 1 || depth == 3);
        if (depth == 3) {
            ++cleaned;
            EXPECT_TRUE(Bhv_IsActorTopBehaviour(mop_boys_[0], Bhv_IsClass<BHV_MOPSTANDANDWAIT>));
        }
    }
    EXPECT_NEAR(cleaned, 700, 60);
}

TEST_F(WorldStartBehaviours, ACameramanOneShotRequestsAtOnceAndWaitsForTheMotion) {
    scene_.world->game_clock.time = 5.0;
    BHV_CAMERAMANONESHOT shot(4.0f, SIDELINE_CAMERAMAN_CHEER);
    const uint32_t before = shot.GetParameterChecksum();
    EXPECT_EQ(shot.Update(cameraman_), 0);
    EXPECT_EQ(cameraman_->controller->input.request, SIDELINE_CAMERAMAN_CHEER);
    EXPECT_FLOAT_EQ(shot.start_time, -1.0f);
    EXPECT_NE(shot.GetParameterChecksum(), before);
    cameraman_->motion_data->second_flags |= 1u;
    EXPECT_EQ(shot.Update(cameraman_), 0);
    cameraman_->motion_data->second_flags &= ~1u;
    EXPECT_EQ(shot.Update(cameraman_), BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN);
}

TEST_F(WorldStartBehaviours, TheMascotOnADiagonalFacesAlongTheCourt) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float k = court->HalfWidth / court->HalfLength;
    mascot_->position = Vec(k * 600.0f, 0, 600.0f, 1);
    EXPECT_EQ(Mascot_GetFaceCourtHeading(mascot_), 32768);  // toward z = 0
    mascot_->position = Vec(court->HalfWidth + 50.0f, 0, 100.0f, 1);
    EXPECT_EQ(Mascot_GetFaceCourtHeading(mascot_), 49152);  // across to x = 0
}

TEST_F(WorldStartBehaviours, ABusyMascotCheersNotAndWalksNot) {
    const KZVECTOR4 spots[5] = {Vec(900, 0, 100, 1), Vec(900, 0, 300, 1), Vec(900, 0, 500, 1), Vec(900, 0, 700, 1),
                                Vec(900, 0, 900, 1)};
    Arena_SetMascotSpots(spots, 5);
    mascot_->position = Vec(900, 0, 900, 1);
    mascot_->motion_data->countdown = 3;
    Mascot_CheerThenReturn(mascot_);
    EXPECT_FALSE(Bhv_FindActorBehaviour(mascot_, Bhv_IsMascotOneShot));
    const int32_t busy_depth = mascot_->behaviour_data->depth;
    mascot_->motion_data->countdown = 0;
    Mascot_CheerThenReturn(mascot_);
    EXPECT_TRUE(Bhv_FindActorBehaviour(mascot_, Bhv_IsMascotOneShot));
    EXPECT_GT(mascot_->behaviour_data->depth, busy_depth);
}

// ---- the tracker and the inbounder table ----

TEST(CareerGameTracker, TheQueueWrapsAndAppliesDueEntries) {
    Tracker_Start();
    float values[TRACKER_VALUE_COUNT] = {1, 2, 3, 4, 0.0f, 6};
    // Nine entries played out move the head to 9.
    for (int32_t i = 0; i < 9; ++i) {
        ASSERT_TRUE(Tracker_Queue(values));
        Tracker_Update(0.016f);
    }
    EXPECT_EQ(Tracker_Get()->head, 9);
    for (int32_t i = 0; i < TRACKER_QUEUE_SIZE; ++i) {
        values[0] = static_cast<float>(100 + i);
        values[TRACKER_TIME_VALUE] = 0.5f;
        ASSERT_TRUE(Tracker_Queue(values));
    }
    EXPECT_FALSE(Tracker_Queue(values));
    Tracker_Update(0.4f);
    EXPECT_EQ(Tracker_Get()->head, 9);
    Tracker_Update(0.1f);
    EXPECT_EQ(Tracker_Get()->head, 0);
    EXPECT_FLOAT_EQ(Tracker_Get()->current[0], 100.0f);
    EXPECT_EQ(Tracker_Get()->count, 9);
    Tracker_Stop();
    EXPECT_FALSE(Tracker_Get()->on);
}

TEST(CareerGameTracker, ASavedBlockRoundTripsAndAShortStreamChangesNothing) {
    Tracker_Start();
    Tracker_Get()->block.pairs[1] = 42;
    Tracker_Get()->block.threshold = 2.5f;
    uint8_t buffer[80] = {};
    COPY_STREAM out{buffer, buffer, 0, sizeof(buffer)};
    ASSERT_TRUE(Tracker_Serialize(&out));
    EXPECT_EQ(out.cursor - buffer, 72);
    Tracker_Start();
    COPY_STREAM in{buffer, buffer, 1, sizeof(buffer)};
    ASSERT_TRUE(Tracker_Serialize(&in));
    EXPECT_EQ(Tracker_Get()->block.pairs[1], 42);
    EXPECT_FLOAT_EQ(Tracker_Get()->block.threshold, 2.5f);
    EXPECT_EQ(Tracker_Get()->block.flag, 1);
    // A stream 4 bytes short of the block and its step: nothing is read.
    Tracker_Get()->block.pairs[1] = 7;
    COPY_STREAM short_in{buffer, buffer, 1, 68};
    EXPECT_FALSE(Tracker_Serialize(&short_in));
    EXPECT_EQ(Tracker_Get()->block.pairs[1], 7);
    EXPECT_EQ(short_in.cursor, buffer);
    EXPECT_FALSE(Tracker_Serialize(nullptr));
}

TEST(InbounderAnimations, TheNoneIdStaysNullWithoutALookup) {
    const int32_t before = Bhv_GetInbounderAnimationLookups();
    Bhv_ResolveInbounderAnimations();
    EXPECT_EQ(Bhv_GetInbounderAnimationLookups() - before, 12);
    INBOUNDER_ANIMATION_ENTRY* table = Bhv_GetInbounderAnimations();
    EXPECT_EQ(table[12].name_hash, BHV_NONE_ANIMATION_ID);
    EXPECT_EQ(table[12].animation, nullptr);
    EXPECT_EQ(table[13].animation, nullptr);
}

}  // namespace
