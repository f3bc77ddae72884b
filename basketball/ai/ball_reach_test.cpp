#include "basketball/ai/ball_reach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <vector>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/contact_anim.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/anm_test_records.h"

namespace {

// A catch clip: 0.8 s, the root stepping 20 cm ahead, the hands meeting the
// ball at `contact` (token 16), with optional extra tokens.
ANM_TEST_RECORD BallReachTestClip(float contact, std::vector<ANM_TOKEN_SOURCE> extra = {}) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(25, 25.0f);
    clip.tokens.push_back({CONTACT_TOKEN_CATCH, contact, {}});
    for (const ANM_TOKEN_SOURCE& token : extra) clip.tokens.push_back(token);
    std::stable_sort(clip.tokens.begin(), clip.tokens.end(),
                     [](const ANM_TOKEN_SOURCE& a, const ANM_TOKEN_SOURCE& b) { return a.time < b.time; });
    return AnmTest_Build(clip);
}

class BallReachTest : public ::testing::Test {
protected:
    void SetUp() override {
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        clip_ = BallReachTestClip(0.3f);
        ASSERT_NE(clip_.Get(), nullptr);
        row_.min_angle = -30.0f;
        row_.max_angle = 30.0f;
        row_.contact_height = 120.0f;
        row_.contact_reach = 40.0f;
        ASSERT_TRUE(ContactAnim_PrepareEntry(&row_, clip_.Get(), clip_.Get(), CONTACT_TOKEN_CATCH));
        actor_.position = {0.0f, 0.0f, 0.0f, 1.0f};
        actor_.direction = 0;
        limits_.bounds_option = 1;
        limits_.half_option = 1;
    }

    // The ball coming straight at the actor from the relative heading.
    BallReachSide Side(const ContactSolution& solution, int32_t relative, int32_t mirror = 0) {
        BallReachSide side;
        side.solution = &solution;
        side.heading_to_target = Col_GetHeadingTo(actor_.position, solution.point);
        side.actor_heading = 0;
        side.relative_heading = relative;
        side.mirror = mirror;
        return side;
    }

    ContactSolution Solution(float time_to_contact, float vertical_speed) {
        ContactSolution solution;
        solution.point = {0.0f, 120.0f, 55.0f, 1.0f};
        solution.ball_velocity = {0.0f, vertical_speed, -800.0f, 0.0f};
        solution.start_time = row_.start_time;
        solution.time_to_contact = time_to_contact;
        return solution;
    }

    ANM_TEST_RECORD clip_;
    ContactAnimEntry row_;
    AI_ACTOR actor_;
    ContactSearchLimits limits_;
};

TEST_F(BallReachTest, AngleWindowTakesItsEdgeAndRefusesBeyond) {
    int32_t low = 0, high = 0;
    BallReach_GetAngleWindow(row_, &low, &high);
    EXPECT_EQ(low, -5461);
    EXPECT_EQ(high, 5461);
    const ContactSolution solution = Solution(0.3f, 10.0f);
    struct Case {
        int32_t relative, mirror;
        bool accepted;
    } cases[] = {{5461, 0, true}, {5462, 0, false}, {-5461, 0, true}, {-5462, 0, false},
                 // The mirrored side tests the negated heading against the same window.
                 {-5461, 1, true}, {5462, 1, false}, {-5462, 1, false}};
    for (const Case& c : cases) {
        ContactSearchResult result;
        ContactSearchResult_Clear(&result);
        EXPECT_EQ(BallReach_EvaluateSide(&result, &row_, limits_, &actor_, Side(solution, c.relative, c.mirror)),
                  c.accepted)
            << c.relative << " mirror " << c.mirror;
        EXPECT_EQ(result.row != nullptr, c.accepted);
    }
}

TEST_F(BallReachTest, BallDirectionFlagsRefuseTheWrongFlight) {
    struct Case {
        uint64_t flag;
        float vertical_speed;
        int32_t mode;
        bool accepted;
    } cases[] = {{CONTACT_ROW_RISING_ONLY, 10.0f, 0, false},  {CONTACT_ROW_RISING_ONLY, -10.0f, 0, true},
                 {CONTACT_ROW_RISING_ONLY, -10.0f, 1, false}, {CONTACT_ROW_FALLING_ONLY, -10.0f, 0, false},
                 {CONTACT_ROW_FALLING_ONLY, 10.0f, 0, true},  {CONTACT_ROW_FALLING_ONLY, -10.0f, 1, true}};
    for (const Case& c : cases) {
        ContactAnimEntry row = row_;
        row.flags |= c.flag;
        const ContactSolution solution = Solution(0.3f, c.vertical_speed);
        BallReachSide side = Side(solution, 0);
        side.mode = c.mode;
        ContactSearchResult result;
        ContactSearchResult_Clear(&result);
        EXPECT_EQ(BallReach_EvaluateSide(&result, &row, limits_, &actor_, side), c.accepted)
            << c.flag << " " << c.vertical_speed << " " << c.mode;
    }
}

TEST_F(BallReachTest, DescendingBallCostsMoreThanTheSameContactRising) {
    ContactSearchResult rising, falling;
    ContactSearchResult_Clear(&rising);
    ContactSearchResult_Clear(&falling);
    const ContactSolution up = Solution(0.3f, 50.0f);
    const ContactSolution down = Solution(0.3f, -50.0f);
    ASSERT_TRUE(BallReach_EvaluateSide(&rising, &row_, limits_, &actor_, Side(up, 0)));
    ASSERT_TRUE(BallReach_EvaluateSide(&falling, &row_, limits_, &actor_, Side(down, 0)));
    EXPECT_NEAR(falling.best_cost - rising.best_cost, 914.4f, 0.01f);
}

TEST_F(BallReachTest, CatchScanStoresThePlanAndStampsTheRow) {
    ContactAnimEntry table[2] = {row_, row_};
    table[0].contact_height = 40.0f;  // a knee-high row misses a chest-high ball
    ContactSearchResult result;
    ContactSearchResult_Clear(&result);
    const KZVECTOR4 target{0.0f, 120.0f, 55.0f, 1.0f};
    BallReach_ScanCatch(&result, table, 2, &actor_, {0.0f, -10.0f, -800.0f, 0.0f}, limits_, CONTACT_ROW_REUSE_FRAMES,
                        1, 1, 0, target, 0.3f);
    ASSERT_EQ(result.row, &table[1]);
    EXPECT_EQ(result.contact_point.z, 55.0f);
    EXPECT_NEAR(result.rate, (row_.contact_time - row_.start_time) / 0.3f, 1e-5f);
    EXPECT_EQ(result.time_to_contact, 0.3f);
    EXPECT_EQ(table[1].last_used_frame, BallReach_GetFrameCount());
    EXPECT_NE(table[0].last_used_frame, BallReach_GetFrameCount());
}

TEST_F(BallReachTest, CatchScanSkipsARowUsedInTheLastFrames) {
    ContactAnimEntry table[1] = {row_};
    const KZVECTOR4 target{0.0f, 120.0f, 55.0f, 1.0f};
    struct Case {
        int32_t frames_ago;
        bool chosen;
    } cases[] = {{24, false}, {25, true}, {1, false}};
    for (const Case& c : cases) {
        table[0].last_used_frame = BallReach_GetFrameCount() - c.frames_ago;
        ContactSearchResult result;
        BallReach_ScanCatch(&result, table, 1, &actor_, {0.0f, -10.0f, -800.0f, 0.0f}, limits_,
                            CONTACT_ROW_REUSE_FRAMES, 1, 1, 1, target, 0.3f);
        EXPECT_EQ(result.row != nullptr, c.chosen) << c.frames_ago;
    }
}

TEST_F(BallReachTest, CatchScanOnlyOffersTheSidesTheMasksAllow) {
    ContactAnimEntry table[1] = {row_};
    table[0].flags |= 0x800000000ull;
    limits_.plain_mask = 0x800000000ull;
    limits_.plain_required = 0;  // the plain side needs the bit clear
    limits_.mirror_mask = 0x800000000ull;
    limits_.mirror_required = 0x800000000ull;
    ContactSearchResult result;
    BallReach_ScanCatch(&result, table, 1, &actor_, {0.0f, -10.0f, -800.0f, 0.0f}, limits_, 0, 1, 1, 1,
                        {0.0f, 120.0f, 55.0f, 1.0f}, 0.3f);
    ASSERT_NE(result.row, nullptr);
    EXPECT_EQ(result.mirror, 1);
    // Without a mirror animation neither side is left.
    table[0].mirror = nullptr;
    BallReach_ScanCatch(&result, table, 1, &actor_, {0.0f, -10.0f, -800.0f, 0.0f}, limits_, 0, 1, 1, 1,
                        {0.0f, 120.0f, 55.0f, 1.0f}, 0.3f);
    EXPECT_EQ(result.row, nullptr);
}

TEST_F(BallReachTest, FlaggedSolutionIsTakenOnlyWithTheAcceptOption) {
    ContactAnimEntry table[1] = {row_};
    // A ball due in 0.01 s would need the row played far too fast.
    for (int32_t accept : {0, 1}) {
        limits_.accept_option = accept;
        limits_.rate_factor = FLT_MAX;
        ContactSearchResult result;
        BallReach_ScanCatch(&result, table, 1, &actor_, {0.0f, -10.0f, -800.0f, 0.0f}, limits_, 0, 1, 0, 1,
                            {0.0f, 120.0f, 55.0f, 1.0f}, 0.01f);
        EXPECT_EQ(result.row != nullptr, accept == 1);
    }
}

TEST_F(BallReachTest, ReboundScanFiltersRowsAndAveragesTheTried) {
    ContactAnimEntry table[3] = {row_, row_, row_};
    table[0].flags |= 0x4000;      // fails the mask
    table[1].required_rating = 90;  // above the rating
    table[2].last_used_frame = BallReach_GetFrameCount();
    ContactSearchResult result;
    ContactSearchResult_Clear(&result);
    float average = -1.0f;
    const BallReachBall ball{{0.0f, 300.0f, 60.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    EXPECT_EQ(BallReach_ScanRebound(&result, table, 3, ball, &actor_, 0, limits_, &average, 0x4000, 0, 80, 10, 0, 0),
              nullptr);
    EXPECT_EQ(average, 0.0f);
    EXPECT_EQ(result.row, nullptr);
    // With the filters lifted the last row is tried; mode 1 leaves it unstamped.
    table[2].last_used_frame = -1000;
    EXPECT_EQ(BallReach_ScanRebound(&result, table, 3, ball, &actor_, 0, limits_, &average, 0x4000, 0, 80, 10, 1, 0),
              &table[2]);
    EXPECT_GT(average, 0.0f);
    EXPECT_EQ(table[2].last_used_frame, -1000);
    ContactSearchResult_Clear(&result);
    BallReach_ScanRebound(&result, table, 3, ball, &actor_, 0, limits_, &average, 0x4000, 0, 80, 10, 0, 0);
    EXPECT_EQ(table[2].last_used_frame, BallReach_GetFrameCount());
}

TEST_F(BallReachTest, ContactThroughTheRingIsRefusedUnlessTheRowIsNearRim) {
    ContactSolution solution = Solution(0.3f, -10.0f);
    solution.point = {0.0f, 310.0f, CourtGeometry_Get()->BasketZ, 1.0f};
    limits_.rate_factor = FLT_MAX;
    limits_.reach_tolerance = FLT_MAX;
    for (uint64_t flags : {uint64_t{0}, CONTACT_ROW_NEAR_RIM}) {
        ContactAnimEntry row = row_;
        row.flags |= flags;
        row.min_angle = -180.0f;
        row.max_angle = 180.0f;
        ContactSearchResult result;
        ContactSearchResult_Clear(&result);
        EXPECT_EQ(BallReach_EvaluateSide(&result, &row, limits_, &actor_, Side(solution, 0)), flags != 0);
    }
}

TEST_F(BallReachTest, FloorPointsOutsideTheCourtRefuseTheRow) {
    limits_.bounds_option = 0;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    struct Case {
        float x;
        bool accepted;
    } cases[] = {{0.0f, true}, {court->HalfWidth - 10.0f, false}};
    for (const Case& c : cases) {
        actor_.position = {c.x, 0.0f, 100.0f, 1.0f};
        ContactSolution solution = Solution(0.3f, -10.0f);
        solution.point = {c.x, 120.0f, 155.0f, 1.0f};
        ContactSearchResult result;
        ContactSearchResult_Clear(&result);
        EXPECT_EQ(BallReach_EvaluateSide(&result, &row_, limits_, &actor_, Side(solution, 0)), c.accepted) << c.x;
    }
}

TEST_F(BallReachTest, TurnSkewLetsTheTargetSideTurnFurther) {
    limits_.turn_limit = 2000;
    ContactSolution solution = Solution(0.3f, -10.0f);
    solution.point = {200.0f, 120.0f, 55.0f, 1.0f};  // far to the right: needs more than the limit
    BallReachSide side = Side(solution, 0);
    row_.min_angle = -180.0f;
    row_.max_angle = 180.0f;
    limits_.rate_factor = FLT_MAX;
    limits_.reach_tolerance = FLT_MAX;
    ContactSearchResult plain, skewed;
    ContactSearchResult_Clear(&plain);
    ContactSearchResult_Clear(&skewed);
    ASSERT_TRUE(BallReach_EvaluateSide(&plain, &row_, limits_, &actor_, side));
    limits_.turn_skew_option = 1;
    ASSERT_TRUE(BallReach_EvaluateSide(&skewed, &row_, limits_, &actor_, side));
    EXPECT_EQ(static_cast<int16_t>(plain.move_heading), 2000);
    EXPECT_GT(static_cast<int16_t>(skewed.move_heading), 2000);
}

}  // namespace
