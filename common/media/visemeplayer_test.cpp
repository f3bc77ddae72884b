#include "common/media/visemeplayer.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

constexpr int64_t kTicksPerSecond = 6000;  // one step = 100 ticks = 16.67 ms
constexpr int64_t kStep = kTicksPerSecond / 60;
constexpr int32_t kWeights = 2;

class VisemePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shape k weighs (k, 100 - k), so every shape is told apart by weight 0.
        for (int k = 0; k < 16; ++k) {
            shapes[k * kWeights] = static_cast<float>(k);
            shapes[k * kWeights + 1] = static_cast<float>(100 - k);
        }
        VisemePlayer_Init(&player, current, velocity, target, sizeof(current));
        player.ticks_per_second = kTicksPerSecond;
        VisemePlayer_SetShapes(&player, 16, shapes);
        VisemePlayer_SetCodes(&player, 49, kVisemeFaceCodes);
    }
    // The target after advancing the clock to ms (exactly, on a step boundary).
    float TargetAt(int64_t ms) {
        player.elapsed_ticks = ms * kTicksPerSecond / 1000;
        VisemePlayer_Evaluate(&player);
        return target[0];
    }
    VISEME_PLAYER player{};
    float shapes[16 * kWeights];
    float current[kWeights];
    float velocity[kWeights];
    float target[kWeights];
};

std::vector<int32_t> Track(int32_t duration, std::initializer_list<std::array<int32_t, 4>> phonemes) {
    std::vector<int32_t> track{static_cast<int32_t>(phonemes.size()), duration};
    for (const auto& p : phonemes) track.insert(track.end(), p.begin(), p.end());
    return track;
}

TEST_F(VisemePlayerTest, AnEmptyQueueDrivesTheWeightsTowardRest) {
    current[0] = 9.0f;
    current[1] = 0.0f;
    VisemePlayer_Advance(&player, kStep * 200);
    EXPECT_NEAR(current[0], 0.0f, 1e-3f);  // rest is shape 0: (0, 100)
    EXPECT_NEAR(current[1], 100.0f, 1e-3f);
}

TEST_F(VisemePlayerTest, CodesMapOntoTheFaceShapes) {
    struct Case {
        uint32_t code;
        float weight;
    };
    for (const Case& c : {Case{'_', 0}, Case{'a', 7}, Case{'m', 1}, Case{0x03B8, 3}, Case{0x028C, 9}}) {
        const float* shape = VisemePlayer_FindShape(&player, c.code);
        ASSERT_NE(shape, nullptr) << c.code;
        EXPECT_EQ(shape[0], c.weight) << c.code;
    }
    EXPECT_EQ(VisemePlayer_FindShape(&player, 'c'), nullptr);
    EXPECT_EQ(VisemePlayer_FindShape(&player, 0xFFFF), nullptr);
}

TEST_F(VisemePlayerTest, BackToBackTracksPlayWithoutAGap) {
    const auto first = Track(500, {{{0, 500, 'a', 0}}});
    const auto second = Track(500, {{{0, 500, 'e', 0}}});
    ASSERT_TRUE(VisemePlayer_Queue(&player, first.data()));
    ASSERT_TRUE(VisemePlayer_Queue(&player, second.data()));
    EXPECT_EQ(TargetAt(100), 7.0f);  // 'a'
    EXPECT_EQ(TargetAt(550), 10.0f);  // 'e': the first track is dropped, the clock moves back
    EXPECT_EQ(player.queue_count, 1);
    EXPECT_EQ(player.elapsed_ticks, 50 * kTicksPerSecond / 1000);
    EXPECT_EQ(TargetAt(2000), 0.0f);  // every track over: rest
    EXPECT_EQ(player.queue_count, 0);
}

TEST_F(VisemePlayerTest, ASilentTailHoldsTheLastPhoneme) {
    const auto track = Track(1000, {{{0, 300, 'a', 0}}, {{300, 200, 'e', 0}}});
    ASSERT_TRUE(VisemePlayer_Queue(&player, track.data()));
    EXPECT_EQ(TargetAt(800), 10.0f);
}

TEST_F(VisemePlayerTest, ShortPhonemesBlendFromTheirStartLongOnesInTheirLastTwoHundredMs) {
    // 'a' (7) then 'e' (10): the next shape is blended in by q squared.
    const auto short_track = Track(200, {{{0, 100, 'a', 0}}, {{100, 100, 'e', 0}}});
    ASSERT_TRUE(VisemePlayer_Queue(&player, short_track.data()));
    EXPECT_FLOAT_EQ(TargetAt(50), 7.0f + 3.0f * 0.25f);  // q = progress 0.5
    VisemePlayer_Reset(&player);

    const auto long_track = Track(2000, {{{0, 1000, 'a', 0}}, {{1000, 1000, 'e', 0}}});
    ASSERT_TRUE(VisemePlayer_Queue(&player, long_track.data()));
    EXPECT_FLOAT_EQ(TargetAt(700), 7.0f);
    EXPECT_FLOAT_EQ(TargetAt(900), 7.0f + 3.0f * 0.25f);  // q = (900 - 1000 + 200) x 0.005
}

TEST_F(VisemePlayerTest, AGlideMovesTowardItsShapeOverTheDuration) {
    const auto track = Track(400, {{{0, 400, 'a', 'e'}}});
    ASSERT_TRUE(VisemePlayer_Queue(&player, track.data()));
    EXPECT_FLOAT_EQ(TargetAt(100), 7.0f + 3.0f * 0.25f);
}

TEST_F(VisemePlayerTest, ClosingTheLipsSpeedsTheSmoothingUpNearTheEnd) {
    const auto track = Track(2000, {{{0, 1000, 'a', 0}}, {{1000, 1000, 'm', 0}}});
    ASSERT_TRUE(VisemePlayer_Queue(&player, track.data()));
    TargetAt(500);
    EXPECT_FLOAT_EQ(player.step_smoothing, 0.35f);
    TargetAt(900);
    EXPECT_NEAR(player.step_smoothing, 0.783f, 1e-3f);
}

TEST_F(VisemePlayerTest, LessThanAStepRunsNothingButIsRemembered) {
    const auto track = Track(1000, {{{0, 1000, 'a', 0}}});
    ASSERT_TRUE(VisemePlayer_Queue(&player, track.data()));
    VisemePlayer_Advance(&player, kStep - 1);
    EXPECT_EQ(current[0], 0.0f);
    EXPECT_EQ(player.elapsed_ticks, 0);
    VisemePlayer_Advance(&player, 1);
    EXPECT_GT(current[0], 0.0f);
    EXPECT_EQ(player.elapsed_ticks, kStep);
    EXPECT_EQ(player.accumulated_ticks, 0);
}

TEST_F(VisemePlayerTest, AFullSmoothingStepLandsOnTheTargetAtRest) {
    player.smoothing_base = 1.0f;
    const auto track = Track(1000, {{{0, 1000, 'a', 0}}});
    ASSERT_TRUE(VisemePlayer_Queue(&player, track.data()));
    VisemePlayer_Advance(&player, kStep);
    EXPECT_FLOAT_EQ(current[0], 7.0f);
    EXPECT_FLOAT_EQ(velocity[0], 0.0f);
}

TEST_F(VisemePlayerTest, TheQueueRefusesNullAndOverflow) {
    const auto track = Track(100, {{{0, 100, 'a', 0}}});
    EXPECT_FALSE(VisemePlayer_Queue(&player, nullptr));
    for (int i = 0; i < VISEME_QUEUE_CAPACITY; ++i) EXPECT_TRUE(VisemePlayer_Queue(&player, track.data()));
    EXPECT_FALSE(VisemePlayer_Queue(&player, track.data()));
}

}  // namespace
