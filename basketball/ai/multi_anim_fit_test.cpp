#include "basketball/ai/multi_anim_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/multi_anim_util.h"

namespace {

// Signed distance between two 16-bit angles.
int32_t FitTestAngleGap(int32_t a, int32_t b) { return static_cast<int16_t>(static_cast<uint16_t>(a - b)); }

// Participants standing exactly where the animation, laid down at origin
// and angle and scaled by rate, puts them.
std::vector<MultiAnimFitParticipant> FitTestPlacedExactly(const KZVECTOR4& origin, int32_t angle, float rate) {
    const float offsets[][2] = {{0.0f, 0.0f}, {120.0f, 40.0f}, {-60.0f, 200.0f}, {30.0f, -150.0f}};
    std::vector<MultiAnimFitParticipant> participants;
    int32_t offset_angle = 1000;
    for (const auto& o : offsets) {
        MultiAnimFitParticipant p;
        p.offset = {o[0], 0.0f, o[1], 1.0f};
        p.offset_angle = offset_angle;
        offset_angle += 9000;
        const KZVECTOR4 turned = Anm_TurnXZ(p.offset, angle);
        p.position = {origin.x + rate * turned.x, 0.0f, origin.z + rate * turned.z, 1.0f};
        p.facing = (angle + p.offset_angle) & 0xffff;
        participants.push_back(p);
    }
    return participants;
}

TEST(MultiAnimFitTest, RecoversTheFrameParticipantsStandIn) {
    struct Case {
        KZVECTOR4 origin;
        int32_t angle;
        float rate;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f, 1.0f}, 0, 1.0f},
        {{300.0f, 0.0f, -250.0f, 1.0f}, 16384, 1.0f},
        {{-700.0f, 0.0f, 120.0f, 1.0f}, 49152, 1.0f},
        {{50.0f, 0.0f, 50.0f, 1.0f}, 32768, 1.0f},
        {{100.0f, 0.0f, 400.0f, 1.0f}, 6000, 1.1f},
    };
    for (const Case& c : cases) {
        const auto participants = FitTestPlacedExactly(c.origin, c.angle, c.rate);
        const MultiAnimFitResult fit =
            MultiAnim_FitSharedFrame(participants.data(), static_cast<int32_t>(participants.size()), c.rate);
        SCOPED_TRACE(c.angle);
        EXPECT_LE(std::abs(FitTestAngleGap(fit.angle, c.angle)), 2);
        EXPECT_NEAR(fit.origin.x, c.origin.x, 0.5f);
        EXPECT_NEAR(fit.origin.z, c.origin.z, 0.5f);
        for (size_t i = 0; i < participants.size(); ++i) {
            EXPECT_NEAR(fit.targets[i].x, participants[i].position.x, 0.5f);
            EXPECT_NEAR(fit.targets[i].z, participants[i].position.z, 0.5f);
            EXPECT_LE(std::abs(FitTestAngleGap(fit.facings[i], participants[i].facing)), 2);
        }
    }
}

TEST(MultiAnimFitTest, AllZeroWeightsCountEquallyInsteadOfGivingNoFrame) {
    auto participants = FitTestPlacedExactly({200.0f, 0.0f, -100.0f, 1.0f}, 12000, 1.0f);
    // Knock one participant off his spot so the weighting shows.
    participants[1].position.x += 90.0f;
    auto equal = participants;
    for (auto& p : participants) p.weight = 0.0f;
    for (auto& p : equal) p.weight = 2.5f;
    const int32_t count = static_cast<int32_t>(participants.size());
    const MultiAnimFitResult zero = MultiAnim_FitSharedFrame(participants.data(), count, 1.0f);
    const MultiAnimFitResult reference = MultiAnim_FitSharedFrame(equal.data(), count, 1.0f);
    ASSERT_TRUE(std::isfinite(zero.origin.x) && std::isfinite(zero.origin.z));
    EXPECT_EQ(zero.angle, reference.angle);
    EXPECT_FLOAT_EQ(zero.origin.x, reference.origin.x);
    EXPECT_FLOAT_EQ(zero.origin.z, reference.origin.z);
    for (int32_t i = 0; i < count; ++i) {
        ASSERT_TRUE(std::isfinite(zero.targets[i].x) && std::isfinite(zero.targets[i].z));
        EXPECT_FLOAT_EQ(zero.targets[i].x, reference.targets[i].x);
    }
}

TEST(MultiAnimFitTest, AZeroWeightParticipantDoesNotPullTheFrame) {
    auto participants = FitTestPlacedExactly({-40.0f, 0.0f, 80.0f, 1.0f}, 20000, 1.0f);
    participants[2].position.x += 150.0f;
    participants[2].position.z -= 75.0f;
    participants[2].facing += 8000;
    participants[2].weight = 0.0f;
    const MultiAnimFitResult fit =
        MultiAnim_FitSharedFrame(participants.data(), static_cast<int32_t>(participants.size()), 1.0f);
    EXPECT_LE(std::abs(FitTestAngleGap(fit.angle, 20000)), 2);
    for (int32_t i : {0, 1, 3}) {
        EXPECT_NEAR(fit.targets[i].x, participants[i].position.x, 0.5f);
        EXPECT_NEAR(fit.targets[i].z, participants[i].position.z, 0.5f);
    }
    // The ignored participant is still given his authored spot in the frame.
    EXPECT_GT(std::fabs(fit.targets[2].x - participants[2].position.x), 100.0f);
}

TEST(MultiAnimFitTest, AHeavierParticipantDrawsTheFrameTowardHim) {
    auto participants = FitTestPlacedExactly({0.0f, 0.0f, 0.0f, 1.0f}, 0, 1.0f);
    participants.resize(2);
    // The second stands half his offset too far out along the line between
    // them: the headings from the centroid and so the angle stay as they
    // were, only the origin moves, by his share of the weight.
    participants[1].position = {180.0f, 0.0f, 60.0f, 1.0f};
    const struct {
        float weight;
        float origin_x;
        float origin_z;
    } cases[] = {{1.0f, 30.0f, 10.0f}, {3.0f, 45.0f, 15.0f}, {0.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        participants[1].weight = c.weight;
        const MultiAnimFitResult fit = MultiAnim_FitSharedFrame(participants.data(), 2, 1.0f);
        EXPECT_LE(std::abs(FitTestAngleGap(fit.angle, 0)), 1) << c.weight;
        EXPECT_NEAR(fit.origin.x, c.origin_x, 0.05f) << c.weight;
        EXPECT_NEAR(fit.origin.z, c.origin_z, 0.05f) << c.weight;
    }
}

TEST(MultiAnimFitTest, ALoneParticipantOnTheCentroidUsesHisFacing) {
    const struct {
        int32_t facing;
        int32_t offset_angle;
        int32_t angle;
    } cases[] = {{16384, 0, 16384}, {1000, 3000, 63536}, {40000, 40000, 0}};
    for (const auto& c : cases) {
        MultiAnimFitParticipant p;
        p.offset = {25.0f, 0.0f, -60.0f, 1.0f};
        p.offset_angle = c.offset_angle;
        p.position = {500.0f, 0.0f, 300.0f, 1.0f};
        p.facing = c.facing;
        const MultiAnimFitResult fit = MultiAnim_FitSharedFrame(&p, 1, 1.0f);
        EXPECT_LE(std::abs(FitTestAngleGap(fit.angle, c.angle)), 1) << c.facing;
        EXPECT_NEAR(fit.targets[0].x, 500.0f, 0.01f);
        EXPECT_NEAR(fit.targets[0].z, 300.0f, 0.01f);
        EXPECT_LE(std::abs(FitTestAngleGap(fit.facings[0], c.facing)), 1);
    }
}

TEST(MultiAnimFitTest, NoParticipantsGiveTheIdentityFrame) {
    const MultiAnimFitResult fit = MultiAnim_FitSharedFrame(nullptr, 0, 1.0f);
    EXPECT_EQ(fit.angle, 0);
    EXPECT_EQ(fit.origin.x, 0.0f);
    EXPECT_EQ(fit.origin.z, 0.0f);
}

TEST(MultiAnimFitTest, HeadingFollowsTheTurnOfTheFrame) {
    const int32_t angles[] = {0, 8192, 16384, 30000, 32768, 50000};
    for (int32_t angle : angles) {
        const KZVECTOR4 turned = Anm_TurnXZ({0.0f, 0.0f, 100.0f, 0.0f}, angle);
        EXPECT_LE(std::abs(FitTestAngleGap(MultiAnimFit_HeadingOf(turned.x, turned.z), angle)), 1) << angle;
    }
}

TEST(MultiAnimFitTest, MirrorNamesSwapTheirPairsAndKeepOtherBits) {
    const MULTI_ANIM_UTIL util(nullptr);
    const struct {
        uint32_t flags, mirrored;
    } animation_flags[] = {{0x40, 0x80}, {0x100, 0x200}, {0x800, 0x400}, {0x20, 0x20}, {0xC0, 0xC0}, {0x61, 0xA1}};
    for (const auto& c : animation_flags) EXPECT_EQ(util.MirrorFlags(c.flags), c.mirrored) << std::hex << c.flags;
    const struct {
        uint32_t flags, mirrored;
    } side_flags[] = {{0x2, 0x4}, {0x4, 0x2}, {0x6, 0x6}, {0x9, 0x9}, {0xB, 0xD}};
    for (const auto& c : side_flags) EXPECT_EQ(util.MirrorSideFlags(c.flags), c.mirrored) << std::hex << c.flags;
}

}  // namespace
