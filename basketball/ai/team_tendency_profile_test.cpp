#include "basketball/ai/team_tendency_profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "basketball/ai/team_tendency_services.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/ai/teamai_test_scene.h"

namespace {

class TendencyProfile : public ::testing::Test {
protected:
    TendencyProfile() : profile_(std::make_unique<TEAM_TENDENCY_PROFILE>()) {
        std::memset(static_cast<void*>(profile_.get()), 0, sizeof(TEAM_TENDENCY_PROFILE));
        profile_->size = TENDENCY_PROFILE_SIZE;
        profile_->mode = TENDENCY_MODE_RECORDING;
        Team_SetTendencyProfileForTests(AI_GetTeam(0), profile_.get());
        GameType_SetGameState(10);
        TendencyRec_StartPossession(AI_GetTeam(0));
    }
    ~TendencyProfile() override { Team_SetTendencyProfileForTests(AI_GetTeam(0), nullptr); }
    TEAMAI_TEST_SCENE world_;
    std::unique_ptr<TEAM_TENDENCY_PROFILE> profile_;
};

TEST(TendencyProfileLayout, AWrongSizeWordZeroesAllButTheNameAndMode) {
    auto profile = std::make_unique<TEAM_TENDENCY_PROFILE>();
    std::memset(static_cast<void*>(profile.get()), 0x5A, sizeof(TEAM_TENDENCY_PROFILE));
    profile->size = 1234;
    profile->name[0] = u'K';
    profile->mode = 2;
    TendencyProfile_CheckAtGameStart(profile.get());
    EXPECT_EQ(profile->size, TENDENCY_PROFILE_SIZE);
    EXPECT_EQ(profile->name[0], u'K');
    EXPECT_EQ(profile->name[1], 0x5A5A);
    EXPECT_EQ(profile->mode, 2);
    EXPECT_EQ(profile->possession_index, 0);
    EXPECT_EQ(profile->season_block[100], 0);
    // A right size word leaves the profile alone.
    profile->possession_index = 9;
    TendencyProfile_CheckAtGameStart(profile.get());
    EXPECT_EQ(profile->possession_index, 9);
}

TEST_F(TendencyProfile, ASixthActionInOnePossessionIsDropped) {
    for (int32_t k = 0; k < 5; ++k) EXPECT_TRUE(TendencyRec_AddAction(world_.Attacker(0), 1, 0)) << k;
    EXPECT_FALSE(TendencyRec_AddAction(world_.Attacker(0), 1, 0));
    const TENDENCY_ACTION& action = profile_->possessions[0].actions[4];
    EXPECT_EQ(action.kind_and_position & 0xF, 1);
    EXPECT_EQ(action.kind_and_position >> 4, world_.Attacker(0)->position_slot);
    EXPECT_GE(action.recorded_time, 1);
}

TEST_F(TendencyProfile, TheStartOfAPossessionKeepsTheClampedMarginAndEmptyPassBytes) {
    const TENDENCY_POSSESSION& record = profile_->possessions[0];
    EXPECT_EQ((record.bucket_and_margin >> 3) & 0x3Fu, 0u);
    EXPECT_EQ(record.class_a_passes[0], 255);
    EXPECT_EQ(record.class_b_passes[2], 255);
    EXPECT_EQ(record.class_c_passes[3], 0);
}

TEST_F(TendencyProfile, AFiftyFirstPassOfAClassOverwritesTheFirst) {
    world_.Place(world_.Attacker(0), 100.0f, 500.0f);
    world_.Place(world_.Attacker(1), 300.0f, 600.0f);
    for (int32_t k = 0; k < 51; ++k) {
        world_.SetTime(100.0 + 2.0 * k);  // spaced passes count
        TendencyRec_RecordPass(world_.Attacker(0), world_.Attacker(1), false, false, false, false,
                               static_cast<float>(k), 600.0f);
    }
    const TENDENCY_PASS_LIST& list = profile_->passes[0];
    EXPECT_EQ(list.ring, 1);
    EXPECT_EQ(list.records[0].first.x, 50);  // the 51st pass
    EXPECT_EQ(list.records[1].first.x, 1);
    EXPECT_EQ(list.counts[world_.Attacker(0)->position_slot], 51);
}

TEST_F(TendencyProfile, InboundReceiverCountersAndTheGradeTableDoNotOverlap) {
    for (TENDENCY_COUNT_SUM& grade : profile_->attacker_grades) grade = {-1, -1};
    world_.Place(world_.Attacker(2), 100.0f, -300.0f);  // back court
    world_.Attacker(2)->attribute_cache[12] = world_.Attacker(2)->base_attribute_cache[12] = 0.5f;  // band 2
    TendencyRec_RecordInboundSpot(AI_GetTeam(0), world_.Attacker(2));
    for (const TENDENCY_COUNT_SUM& grade : profile_->attacker_grades) {
        EXPECT_EQ(grade.count, -1);
        EXPECT_EQ(grade.sum, -1);
    }
    EXPECT_EQ(profile_->inbound_receivers[2][7], 1);
    EXPECT_EQ(profile_->inbound_receivers[0][0], 0);  // the byte after the table is a counter of its own
    EXPECT_EQ(profile_->backcourt_inbounds.entries[0].flags & 7u, 3u);
    // Raising the counters past 253 halves the band; the table stays.
    profile_->inbound_receivers[2][7] = 253;
    profile_->inbound_receivers[2][3] = 40;
    TendencyRec_RecordInboundSpot(AI_GetTeam(0), world_.Attacker(2));
    EXPECT_EQ(profile_->inbound_receivers[2][7], 127);
    EXPECT_EQ(profile_->inbound_receivers[2][3], 20);
    EXPECT_EQ(profile_->attacker_grades[3].sum, -1);
}

TEST_F(TendencyProfile, CatchesAreBandedByThePassValueForTheRecordingDefence) {
    Team_SetTendencyProfileForTests(AI_GetTeam(0), nullptr);
    Team_SetTendencyProfileForTests(AI_GetTeam(1), profile_.get());
    TendencyRec_RecordCatch(world_.Attacker(0), 0.95f, true, false);
    TendencyRec_RecordCatch(world_.Attacker(0), 0.75f, false, true);
    TendencyRec_RecordCatch(world_.Attacker(0), 0.5f, false, false);
    EXPECT_EQ(profile_->receptions[0][0], 1);
    EXPECT_EQ(profile_->receptions[0][1], 1);
    EXPECT_EQ(profile_->receptions[2][2], 1);
    EXPECT_EQ(profile_->receptions[3][0], 1);
    EXPECT_EQ(profile_->receptions[3][1] + profile_->receptions[3][2], 0);
    Team_SetTendencyProfileForTests(AI_GetTeam(1), nullptr);
}

TEST_F(TendencyProfile, NothingIsRecordedOutsideRecordingMode) {
    profile_->mode = TENDENCY_MODE_PLAYING;
    EXPECT_FALSE(TendencyRec_AddAction(world_.Attacker(0), 1, 0));
    EXPECT_EQ(profile_->possessions[0].actions[0].start_time, 0);
}

}  // namespace

namespace {

TEST_F(TendencyProfile, APassWithFewSecondsLeftCountsInTheLowestBucket) {
    GAME_FLOW_STATE* flow = GameFlow_GetState();
    const double saved_shot_clock = flow->shot_clock.time;
    const double saved_period = flow->period_clock.time;
    const float saved_length = flow->shot_clock_length;
    flow->shot_clock_length = 24.0f;
    flow->shot_clock.time = 5.0;
    flow->period_clock.time = 5.0;  // with or without a shot clock
    world_.Place(world_.Attacker(0), 100.0f, 500.0f);
    world_.Place(world_.Attacker(1), 300.0f, 600.0f);
    TendencyRec_RecordPass(world_.Attacker(0), world_.Attacker(1), false, false, false, false, 300.0f, 600.0f);
    flow->shot_clock.time = saved_shot_clock;
    flow->period_clock.time = saved_period;
    flow->shot_clock_length = saved_length;
    EXPECT_EQ(profile_->possessions[0].class_a_passes[0], 1);
    EXPECT_EQ(profile_->possessions[0].class_a_passes[2], 255);
    EXPECT_EQ((profile_->passes[0].records[0].word1 >> 12) & 3u, 0u);
}

}  // namespace
