#include "basketball/ai/team_tendency_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "basketball/ai/team_tendency_profile.h"
#include "basketball/ai/team_tendency_services.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

std::unique_ptr<TEAM_TENDENCY_PROFILE> MakeTendencyProfile(int32_t mode) {
    auto profile = std::make_unique<TEAM_TENDENCY_PROFILE>();
    std::memset(static_cast<void*>(profile.get()), 0, sizeof(TEAM_TENDENCY_PROFILE));
    profile->size = TENDENCY_PROFILE_SIZE;
    profile->mode = mode;
    return profile;
}

class TendencyTables : public ::testing::Test {
protected:
    TendencyTables() : profile_(MakeTendencyProfile(TENDENCY_MODE_PLAYING)) {
        team_ = AI_GetTeam(0);
        Team_SetTendencyProfileForTests(team_, profile_.get());
        Cluster_SetNeverConvergeForTests(false);
    }
    ~TendencyTables() override {
        Cluster_SetNeverConvergeForTests(false);
        Team_SetTendencyProfileForTests(team_, nullptr);
        TeamTendency_BuildTables(nullptr, team_, TeamTendency_GetTables(team_));
    }
    TEAM_TENDENCY_TABLES& Tables() { return *TeamTendency_GetTables(team_); }
    void AddPass(int32_t index, int16_t x, int16_t z, uint32_t word1 = 0) {
        TENDENCY_PASS_RECORD& pass = profile_->passes[0].records[index];
        pass.first = TENDENCY_POINT{x, z};
        pass.second = TENDENCY_POINT{static_cast<int16_t>(x / 2), static_cast<int16_t>(z - 100)};
        pass.word1 = word1;
    }
    // Steps the clustering until the team is done; the frames it took.
    int32_t ClusterToTheEnd() {
        int32_t frames = 0;
        while (!Tables().clustering_done && frames < 1000) {
            TeamTendency_StepSpotClustering(team_);
            ++frames;
        }
        return frames;
    }
    TEAMAI_TEST_SCENE world_;
    std::unique_ptr<TEAM_TENDENCY_PROFILE> profile_;
    AI_TEAM* team_ = nullptr;
};

TEST(TendencyBucket, EightAndSixteenSecondsBelongToTheLowerBucket) {
    const struct {
        float time_left;
        int32_t bucket;
    } cases[] = {{0.0f, 0}, {8.0f, 0}, {8.01f, 1}, {16.0f, 1}, {16.01f, 2}, {24.0f, 2}};
    for (const auto& c : cases) EXPECT_EQ(TeamTendency_GetBucket(c.time_left), c.bucket) << c.time_left;
}

TEST(TendencyDraw, ADrawEqualToAShareMovesOnToTheNextEntry) {
    const TENDENCY_SHARE entries[3] = {{0.0f, 0}, {0.25f, 1}, {0.75f, 2}};
    int32_t kind = -1;
    EXPECT_FLOAT_EQ(TeamTendency_WalkShares(entries, 3, 0.25f, &kind), 0.75f);
    EXPECT_EQ(kind, 2);
    EXPECT_FLOAT_EQ(TeamTendency_WalkShares(entries, 3, 0.1f, &kind), 0.25f);
    EXPECT_EQ(kind, 1);
}

TEST(TendencyDraw, AnEmptyBucketDrawsNothingAndLeavesTheKind) {
    const TENDENCY_SHARE entries[6] = {};
    int32_t kind = 42;
    EXPECT_EQ(TeamTendency_WalkShares(entries, 6, 0.0f, &kind), 0.0f);
    EXPECT_EQ(kind, 42);
}

TEST(TendencyZoneStats, OneSampleHasItsValueAsMeanAndItsSizeOverRootTwoAsDeviation) {
    ZONE_SAMPLES none{};
    const ZONE_STATS empty = TeamTendency_MakeZoneStats(none);
    EXPECT_EQ(empty.means[0], 0);
    EXPECT_EQ(empty.deviations[0], 0);
    ZONE_SAMPLES one{};
    one.count = 1;
    one.Add(0, -3.0);
    const ZONE_STATS single = TeamTendency_MakeZoneStats(one);
    EXPECT_EQ(single.means[0], -300);
    EXPECT_EQ(single.deviations[0], static_cast<int16_t>(std::trunc(300.0 / std::sqrt(2.0))));
}

TEST(TendencyZoneStats, EqualSamplesWhoseSquaresRoundBelowTheMeanGiveDeviationZero) {
    ZONE_SAMPLES samples{};
    samples.count = 3;
    for (int32_t i = 0; i < 3; ++i) samples.Add(2, 0.1);
    samples.squares[2] -= 1e-12;  // what float rounding leaves behind
    const ZONE_STATS stats = TeamTendency_MakeZoneStats(samples);
    EXPECT_EQ(stats.deviations[2], 0);
    EXPECT_EQ(stats.means[2], 10);
}

TEST_F(TendencyTables, PlayKindSharesArePerPossessionThatReachedTheBucket) {
    for (int32_t i = 0; i < 4; ++i) {
        profile_->possessions[i].bucket_and_margin = 1u;  // reached bucket 0
        profile_->possessions[i].play_kinds[0] = i == 0 ? 1 : 3;
    }
    TeamTendency_RebuildTables(team_);
    EXPECT_FLOAT_EQ(Tables().play_kinds[0][1].share, 0.25f);
    EXPECT_FLOAT_EQ(Tables().play_kinds[0][3].share, 0.75f);
    EXPECT_EQ(Tables().play_kinds[0][3].kind, 3);
    for (const TENDENCY_SHARE& entry : Tables().play_kinds[1]) EXPECT_EQ(entry.share, 0.0f);
}

TEST_F(TendencyTables, ActionCountsSkipKindZeroInTheLaneAndFollowTheTimeLeft) {
    const float free_throw_z = CourtGeometry_Get()->FreeThrowLineZ;
    TENDENCY_ACTION* actions = profile_->possessions[0].actions;
    actions[0] = TENDENCY_ACTION{20, 5, static_cast<uint8_t>(0 | (2 << 4)), 0, {0, static_cast<int16_t>(free_throw_z)}};
    actions[1] = TENDENCY_ACTION{20, 12, static_cast<uint8_t>(0 | (2 << 4)), 0, {600, 500}};
    actions[2] = TENDENCY_ACTION{20, 20, static_cast<uint8_t>(3 | (4 << 4)), 0, {0, 0}};
    TeamTendency_RebuildTables(team_);
    EXPECT_EQ(Tables().action_counts[0][2][0].share, 0.0f);  // the lane touch
    EXPECT_EQ(Tables().action_counts[1][2][0].share, 1.0f);
    EXPECT_EQ(Tables().action_counts[2][4][3].share, 1.0f);
    EXPECT_EQ(Tables().action_totals[2][4], 1.0f);
}

TEST_F(TendencyTables, ClassRatesCountPossessionsWithAPassInTheBucket) {
    for (int32_t i = 0; i < 4; ++i) {
        TENDENCY_POSSESSION& record = profile_->possessions[i];
        record.bucket_and_margin = 4u;  // bucket 2
        std::memset(record.class_b_passes, 255, 4);
        std::memset(record.class_c_passes, 255, 4);
        std::memset(record.class_a_passes, 255, 4);
    }
    profile_->possessions[0].class_b_passes[2] = 1;
    profile_->possessions[1].class_c_passes[2] = 2;
    profile_->possessions[2].class_c_passes[2] = 0;  // a counter that never counted
    profile_->possessions[3].class_a_passes[2] = 3;
    TeamTendency_RebuildTables(team_);
    EXPECT_FLOAT_EQ(Tables().class_b_rates[2], 0.25f);
    EXPECT_FLOAT_EQ(Tables().class_c[0].possession_rates[2], 0.25f);
    EXPECT_FLOAT_EQ(Tables().class_a_byte_averages[2], 0.75f);
    EXPECT_FLOAT_EQ(Tables().class_a_shares[2], 0.25f);
}

TEST_F(TendencyTables, AnEmptySpotListHasNoClustersAndAFilledOneHasSome) {
    TeamTendency_RebuildTables(team_);
    EXPECT_EQ(Tables().spot_list_cluster_count, 0);
    for (int32_t i = 0; i < 6; ++i) {
        TENDENCY_SPOT_ENTRY& entry = profile_->frontcourt_inbounds.entries[i];
        entry.first = TENDENCY_POINT{static_cast<int16_t>(i < 3 ? 600 : -600), 700};
        entry.flags = 1;
    }
    profile_->frontcourt_inbounds.entries[6].first = TENDENCY_POINT{100, 100};  // no slot: not used
    TeamTendency_RebuildTables(team_);
    EXPECT_EQ(Tables().spot_list_cluster_count, 2);
    EXPECT_EQ(Tables().spot_list_clusters[0].members, 3);
}

TEST_F(TendencyTables, WithoutShotClustersTheNearestIsIndexZeroAtInfinity) {
    TeamTendency_RebuildTables(team_);
    float distance = 0.0f;
    EXPECT_EQ(TeamTendency_NearestShotCluster(team_, TENDENCY_POINT{0, 500}, &distance), 0);
    EXPECT_EQ(distance, std::numeric_limits<float>::infinity());
}

TEST_F(TendencyTables, ThePassTargetJobFinishesBeforeAnySpotBlockStarts) {
    for (int32_t i = 0; i < 12; ++i) AddPass(i, static_cast<int16_t>(i % 2 ? 650 : -650), static_cast<int16_t>(600 + 10 * i));
    TeamTendency_RebuildTables(team_);
    TeamTendency_StepSpotClustering(team_);
    while ((Tables().shot_cluster_state & 0xFu) == SPOT_BLOCK_RUNNING) {
        EXPECT_EQ(Tables().spot_blocks[0][0].state, SPOT_BLOCK_NOT_STARTED);
        TeamTendency_StepSpotClustering(team_);
    }
    EXPECT_EQ(Tables().shot_cluster_state & 0xFu, SPOT_BLOCK_DONE);
    EXPECT_EQ((Tables().shot_cluster_state >> 4) & 0xFu, 2u);
    float distance = 0.0f;
    const int32_t nearest = TeamTendency_NearestShotCluster(team_, TENDENCY_POINT{640, 640}, &distance);
    EXPECT_GT(Tables().shot_clusters[nearest].x, 0);
    EXPECT_LT(distance, 100.0f);
    // Transition rows of found clusters sum to one.
    float row = 0.0f;
    for (float value : Tables().transitions[0]) row += value;
    EXPECT_NEAR(row, 1.0f, 1e-5f);
}

TEST_F(TendencyTables, EverySpotBlockTakesAFrameOfItsOwn) {
    TeamTendency_RebuildTables(team_);
    const int32_t frames = ClusterToTheEnd();
    EXPECT_GE(frames, 42);
    for (const auto& position : Tables().spot_blocks)
        for (const SPOT_BLOCK& block : position) EXPECT_EQ(block.state, SPOT_BLOCK_DONE);  // no clusters
}

TEST_F(TendencyTables, ABlockThatNeverConvergesIsFinishedWithItsClustersAfterTwentyRuns) {
    for (int32_t i = 0; i < 8; ++i) {
        TENDENCY_LIST8& record = profile_->list_k2[i];
        record.start = TENDENCY_POINT{static_cast<int16_t>(i < 4 ? 650 : -650), 1000};
        record.flags = 1u | (10u << 14) | (3u << 9) | (2u << 19);  // position 1, 3 s, 2 set up
    }
    TeamTendency_RebuildTables(team_);
    Cluster_SetNeverConvergeForTests(true);
    int32_t frames = 0;
    while ((Tables().shot_cluster_state & 0xFu) != SPOT_BLOCK_DONE && frames < 100) {
        TeamTendency_StepSpotClustering(team_);
        ++frames;
    }
    EXPECT_EQ(frames, 20);
    const int32_t total = ClusterToTheEnd();
    EXPECT_TRUE(Tables().clustering_done);
    EXPECT_LT(total, 42 * 20 + 1);
    const SPOT_BLOCK& block = Tables().spot_blocks[1][2];
    EXPECT_EQ(block.state & 0xFu, SPOT_BLOCK_DONE);
    EXPECT_EQ((block.state >> 4) & 0xFu, 2u);
    EXPECT_EQ(block.clusters[0].members, 4);
    EXPECT_EQ(block.zones[0].means[0], 300);  // 3 s
    EXPECT_EQ(block.zones[0].means[1], 200);
    EXPECT_EQ(block.zones[0].deviations[0], 0);
}

}  // namespace

namespace {

TEST_F(TendencyTables, ABlockInterruptedByAnotherJobStartsAgainInsteadOfRunningIt) {
    for (int32_t i = 0; i < 8; ++i) {
        TENDENCY_LIST8& record = profile_->list_k2[i];
        record.start = TENDENCY_POINT{static_cast<int16_t>(i < 4 ? 650 : -650), 1000};
        record.flags = 0u | (10u << 14) | (3u << 9);  // position 0, kind 2
    }
    TeamTendency_RebuildTables(team_);
    Cluster_SetNeverConvergeForTests(true);
    while ((Tables().spot_blocks[0][2].state & 0xFu) != SPOT_BLOCK_RUNNING) TeamTendency_StepSpotClustering(team_);
    Cluster_SetNeverConvergeForTests(false);
    // The other team's game-start rebuild takes the engine meanwhile.
    TEAM_TENDENCY_TABLES other{};
    TeamTendency_BuildTables(profile_.get(), AI_GetTeam(1), &other);
    TeamTendency_StepSpotClustering(team_);
    const SPOT_BLOCK& block = Tables().spot_blocks[0][2];
    EXPECT_EQ(block.state & 0xFu, SPOT_BLOCK_DONE);
    EXPECT_EQ(block.clusters[0].members, 4);
}

}  // namespace
