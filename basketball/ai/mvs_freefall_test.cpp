#include "basketball/ai/mvs_freefall.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_foot_flags.h"
#include "basketball/ai/world_start.h"
#include "common/ai/anm_test_records.h"

namespace {

// A still clip of the given length with tokens at the given times.
ANM_TEST_RECORD FallTestClip(float seconds, std::vector<ANM_TOKEN_SOURCE> tokens) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(static_cast<int>(seconds * 30.0f) + 1, 0.0f);
    clip.tokens = std::move(tokens);
    return AnmTest_Build(clip);
}

class MvsFreefall : public ::testing::Test {
protected:
    MvsFreefall() : scene(2), actor(scene.players[0]) {
        KZRandom_Seed(AI_GetRandom(), 7);
        for (int32_t row = 0; row < FALL_ROW_COUNT; ++row) Mvs_SetFallRow(row, nullptr, 0);
    }
    ~MvsFreefall() override {
        for (int32_t row = 0; row < FALL_ROW_COUNT; ++row) Mvs_SetFallRow(row, nullptr, 0);
    }
    // Half a second of free fall from rest to the clip's root height (0).
    void DropFromHalfASecond() {
        actor->position.y = 0.5f * 975.36f * 0.25f;
        actor->velocity = KZVECTOR4{0, 0, 0, 0};
    }
    AI_TEST_SCENE scene;
    AI_PLAYER* actor;
};

TEST(FallFlags, MirroringSwapsTheSidedPairsOnly) {
    struct Case {
        uint32_t flags, mirrored;
    };
    const Case cases[] = {{0x1, 0x2}, {0x2, 0x1}, {0x4, 0x4}, {0x8, 0x10}, {0x10, 0x8}, {0x80, 0x100},
                          {0x100, 0x80}, {0x400, 0x800}, {0x800, 0x400}, {0x20, 0x20}, {0x1000, 0x1000},
                          {0x10000, 0x10000}, {0x3, 0x3}};
    for (const Case& c : cases) {
        EXPECT_EQ(Fall_MirrorFlags(c.flags), c.mirrored) << std::hex << c.flags;
        EXPECT_EQ(Fall_MirrorFlags(Fall_MirrorFlags(c.flags)), c.flags);
    }
}

TEST(FallFlags, HandsClassFromTheHandHeights) {
    struct Case {
        float reference, hand_17, hand_13;
        int32_t expected;
    };
    const Case cases[] = {
        {150, 250, 180, 1},  // hand 17 up, 70 cm above hand 13
        {150, 200, 150, 0},  // hand 17 up but only 50 cm above, hand 13 not above the reference
        {150, 170, 240, 2},  // hand 13 up, 70 cm above hand 17
        {150, 200, 210, 4},  // both up, close together
        {150, 100, 200, 2},  // hand 13 up, hand 17 down far below
        {150, 140, 140, 0},  // both down
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fall_HandsClassFromHeights(c.reference, c.hand_17, c.hand_13), c.expected) << c.hand_17 << " " << c.hand_13;
}

TEST_F(MvsFreefall, UpwardSpeedIsCappedByTheRootHeight) {
    actor->velocity = KZVECTOR4{0, 500, 0, 0};
    actor->position.y = 200.0f;
    EXPECT_FLOAT_EQ(Mvs_GetFallVerticalSpeed(actor), 60.96f) << "a high root rises at most 60.96 cm/s";
    actor->position.y = 50.0f;
    EXPECT_FLOAT_EQ(Mvs_GetFallVerticalSpeed(actor), 243.84f);
    actor->position.y = 137.16f;
    EXPECT_NEAR(Mvs_GetFallVerticalSpeed(actor), 152.4f, 1e-3f);
    actor->velocity.y = -100.0f;
    EXPECT_FLOAT_EQ(Mvs_GetFallVerticalSpeed(actor), -100.0f) << "a falling actor keeps his own speed";
}

TEST_F(MvsFreefall, FallTimeSolvesTheDropToTheLandingPose) {
    ANM_TEST_RECORD clip = FallTestClip(1.2f, {{34, 0.8f, {}}});
    ANM_TEST_RECORD no_landing = FallTestClip(1.2f, {});
    ASSERT_NE(clip.Get(), nullptr);
    DropFromHalfASecond();
    EXPECT_NEAR(Mvs_GetFallTime(actor, clip.Get(), 0.0f, FALL_GRAVITY), 0.5f, 1e-4f);
    EXPECT_NEAR(Mvs_GetFallTime(actor, clip.Get(), 243.84f, FALL_GRAVITY), 0.809017f, 1e-4f)
        << "rising first lands later: the larger root counts";
    EXPECT_EQ(Mvs_GetFallTime(actor, no_landing.Get(), 0.0f, FALL_GRAVITY), 0.0f) << "no token 34, no fall";
    EXPECT_EQ(Mvs_GetFallTime(actor, nullptr, 0.0f, FALL_GRAVITY), 0.0f);
    actor->position.y = -10.0f;
    EXPECT_EQ(Mvs_GetFallTime(actor, clip.Get(), 0.0f, FALL_GRAVITY), 0.0f) << "below the landing and not rising";
}

TEST(FallTiming, RowFallsStartLateEnoughToLandOnTimeWithinTheirRateWindow) {
    float start = 0.0f, rate = 0.0f;
    // A landing 0.6 s into the clip after 0.4 s of fall: start at 0.2, rate 1.
    EXPECT_EQ(Fall_TimeRowFall(0.6f, 0.0f, 0.4f, 0.75f, 1.2f, &start, &rate), 1);
    EXPECT_FLOAT_EQ(start, 0.2f);
    EXPECT_FLOAT_EQ(rate, 1.0f);
    // A fall longer than the clip's lead plays it slower from its earliest start.
    EXPECT_EQ(Fall_TimeRowFall(0.6f, 0.0f, 0.75f, 0.75f, 1.2f, &start, &rate), 1);
    EXPECT_FLOAT_EQ(rate, 0.8f);
    // An earliest start at 0.7 with the landing at 1.0 after 0.5 s: rate 0.6,
    // refused by kind 8's window and taken by kind 9's.
    EXPECT_EQ(Fall_TimeRowFall(1.0f, 0.7f, 0.5f, 0.75f, 1.2f, &start, &rate), 0);
    EXPECT_EQ(Fall_TimeRowFall(1.0f, 0.7f, 0.5f, 0.5f, 1.5f, &start, &rate), 1);
    EXPECT_NEAR(rate, 0.6f, 1e-5f);
    EXPECT_EQ(Fall_TimeRowFall(1.0f, 0.0f, 0.15f, 0.5f, 1.5f, &start, &rate), 0) << "a fall of 0.15 s is too short";
    EXPECT_EQ(Fall_TimeRowFall(1.0f, 0.0f, 0.151f, 0.5f, 1.5f, &start, &rate), 1);
}

TEST(FallTiming, ContactFallsPlayNoFasterThanOne) {
    float start = 0.0f, rate = 0.0f;
    // Kinds 1 and 2 may start the clip up to 0.65 of the fall early: the rate
    // stays within [0.3, 1] whatever the fall.
    for (float fall : {0.23f, 0.4f, 0.8f, 1.5f, 2.0f, 5.0f}) {
        if (Fall_TimeContactFall(1.0f, 0.0f, fall, &start, &rate)) {
            EXPECT_LE(rate, 1.0f) << fall;
            EXPECT_GE(rate, 0.3f) << fall;
        }
    }
    EXPECT_EQ(Fall_TimeContactFall(1.0f, 0.0f, 0.22f, &start, &rate), 0) << "needs more than 0.22 s";
    EXPECT_EQ(Fall_TimeContactFall(1.0f, 0.0f, 0.5f, &start, &rate), 1);
    EXPECT_NEAR(start, 0.675f, 1e-6f);
    EXPECT_NEAR(rate, 0.65f, 1e-6f);
    EXPECT_EQ(Fall_TimeContactFall(1.0f, 0.86f, 0.5f, &start, &rate), 0) << "rate 0.28";
    EXPECT_EQ(Fall_TimeContactFall(1.0f, 0.84f, 0.5f, &start, &rate), 1) << "rate 0.32";
    EXPECT_EQ(Fall_TimeContactFall(1.0f, 0.0f, 5.0f, &start, &rate), 0) << "rate 0.2 from the clip's start";
}

float FallScoreByIndex(const FALL_ENTRY* entry, int32_t mirrored, void* user) {
    const FALL_ENTRY* first = static_cast<const FALL_ENTRY*>(user);
    return static_cast<float>(entry - first) + (mirrored ? 0.5f : 0.0f);
}

TEST_F(MvsFreefall, PickingMatchesPlainAndMirroredFlagsAndSharesTies) {
    ANM_TEST_RECORD clip = FallTestClip(1.0f, {});
    FALL_ENTRY entries[3];
    for (FALL_ENTRY& e : entries) e.animation = e.mirror = clip.Get();
    entries[0].flags = 0x1;        // class 1 plain, class 2 mirrored
    entries[1].flags = 0x2 | 0x8;  // class 2 with the left-side bit
    entries[2].flags = 0x4;
    const FALL_ENTRY* entry = nullptr;
    int32_t mirrored = -1;
    ASSERT_EQ(Mvs_PickFallEntry(actor, &entry, &mirrored, entries, 3, 7u, 1u, FallScoreByIndex, entries), 1);
    EXPECT_EQ(entry, &entries[1]) << "entry 1 mirrored is class 1 too and scores higher";
    EXPECT_EQ(mirrored, 1);
    ASSERT_EQ(Mvs_PickFallEntry(actor, &entry, &mirrored, entries, 3, 7u, 2u, FallScoreByIndex, entries), 1);
    EXPECT_EQ(entry, &entries[1]);
    EXPECT_EQ(mirrored, 0);
    // With the side bit in the mask, entry 1's plain form (0x8) no longer fits value 2.
    ASSERT_EQ(Mvs_PickFallEntry(actor, &entry, &mirrored, entries, 3, 7u | 8u, 2u, FallScoreByIndex, entries), 1);
    EXPECT_EQ(entry, &entries[0]);
    EXPECT_EQ(mirrored, 1);
    EXPECT_EQ(Mvs_PickFallEntry(actor, &entry, &mirrored, entries, 3, 7u, 3u, nullptr), 0);
    EXPECT_EQ(Mvs_PickFallEntry(actor, &entry, &mirrored, entries, 0, 7u, 1u, nullptr), 0);
    entries[1].mirror = nullptr;
    ASSERT_EQ(Mvs_PickFallEntry(actor, &entry, &mirrored, entries, 3, 7u, 1u, FallScoreByIndex, entries), 1);
    EXPECT_EQ(entry, &entries[0]) << "a variant without its clip is never picked";
    entries[1].mirror = clip.Get();

    // Equal scores: both tied variants come up over many picks.
    int32_t seen[2] = {0, 0};
    for (int32_t i = 0; i < 200; ++i) {
        ASSERT_EQ(Mvs_PickFallEntry(actor, &entry, &mirrored, entries, 2, 7u, 1u, nullptr), 1);
        ++seen[entry == &entries[0] ? 0 : 1];
    }
    EXPECT_GT(seen[0], 50);
    EXPECT_GT(seen[1], 50);
}

TEST_F(MvsFreefall, MovementExclusionsFollowTheVelocityAgainstTheFacing) {
    uint32_t mask = 7u;
    actor->direction = 0;
    actor->velocity = KZVECTOR4{0, 0, 150, 0};
    Mvs_AddMovementExclusions(&mask, actor);
    EXPECT_EQ(mask, 7u) << "slower than 152.4 cm/s adds nothing";
    actor->velocity = KZVECTOR4{100, 0, 300, 0};
    Mvs_AddMovementExclusions(&mask, actor);
    EXPECT_EQ(mask, 7u | 0x200u | 0x20u | 0x100u) << "forward, to the positive side";
    mask = 7u;
    actor->velocity = KZVECTOR4{-100, 0, -300, 0};
    Mvs_AddMovementExclusions(&mask, actor);
    EXPECT_EQ(mask, 7u | 0x200u | 0x40u | 0x80u);
}

TEST_F(MvsFreefall, FootFallsAtRateSixTenthsStartOnlyInTheLooseKind) {
    ANM_TEST_RECORD clip = FallTestClip(1.2f, {{54, 0.7f, {}}, {34, 1.0f, {}}});
    ASSERT_NE(clip.Get(), nullptr);
    FALL_ENTRY row[1];
    row[0].flags = 3;  // the foot class of an actor on neither foot
    row[0].animation = clip.Get();
    row[0].earliest_start = 0.7f;
    Mvs_SetFallRow(8, row, 1);
    DropFromHalfASecond();
    EXPECT_NEAR(Mvs_GetFallTime(actor, clip.Get(), 0.0f, FALL_GRAVITY), 0.5f, 1e-4f);
    EXPECT_EQ(Mvs_GetFallVerticalSpeed(actor), 0.0f);
    EXPECT_EQ(Mvs_TryFreefall(8, actor, nullptr), 0) << "rate 0.6 is outside 0.75..1.2";
    ASSERT_EQ(Mvs_TryFreefall(9, actor, nullptr), 1);
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetStateType(), 80);
    const MVS_FREEFALL_STATE* fall = static_cast<const MVS_FREEFALL_STATE*>(state);
    EXPECT_EQ(fall->kind, 9);
    EXPECT_EQ(fall->start_flag, 0);
    EXPECT_EQ(AI_IsTimedFlagActive(actor->motion_data), 1);
    EXPECT_NE(actor->motion_data->flags & MVS_FLAG_REQUEST_LOCK, 0u);
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    EXPECT_FLOAT_EQ(data->ballistic.gravity, FALL_GRAVITY);
    EXPECT_TRUE(std::isinf(data->ballistic.end_time));
    EXPECT_FLOAT_EQ(data->ballistic.start_height, actor->position.y);
    EXPECT_EQ(Mvs_TryFreefall(0, actor, nullptr), 0);
    EXPECT_EQ(Mvs_TryFreefall(11, actor, nullptr), 0);
}

TEST_F(MvsFreefall, BallisticFloorSpeedIsCappedAtTwelveFeetASecond) {
    Actor_SetBallisticMotion(actor, KZVECTOR4{600, 120, 800, 0}, FALL_GRAVITY);
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    EXPECT_NEAR(std::hypot(data->ballistic.x_velocity, data->ballistic.z_velocity), 365.76f, 1e-3f);
    EXPECT_NEAR(data->ballistic.x_velocity / data->ballistic.z_velocity, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(data->ballistic.y_velocity, 120.0f);
}

TEST_F(MvsFreefall, StyleFallsNeedAStyleNumber) {
    ANM_TEST_RECORD clip = FallTestClip(1.2f, {{34, 0.5f, {}}});
    FALL_ENTRY row[4];
    for (FALL_ENTRY& entry : row) entry.animation = clip.Get();
    Mvs_SetFallRow(5, row, 4);
    DropFromHalfASecond();
    Mvs_SetFallStyleOverride(0);
    EXPECT_EQ(Mvs_TryFreefall(5, actor, nullptr), 0) << "style 0 never falls";
    Mvs_SetFallStyleOverride(2);
    EXPECT_EQ(Mvs_TryFreefall(5, actor, nullptr), 1);
    Mvs_SetFallStyleOverride(0);
}

TEST_F(MvsFreefall, LoadingDropsRowsWithUnknownFlagsAndSkipsUnresolvedClips) {
    FALL_ENTRY good[1];
    good[0].animation_id = 0x12345678u;  // no such clip
    good[0].flags = 1;
    FALL_ENTRY bad[1];
    bad[0].flags = 0x40000u;
    Mvs_SetFallRow(3, good, 1);
    Mvs_SetFallRow(4, bad, 1);
    EXPECT_EQ(Mvs_LoadFallTables(), 1);
    int32_t count = -1;
    EXPECT_EQ(Mvs_GetFallRow(3, &count), good);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(good[0].animation, nullptr);
    Mvs_GetFallRow(4, &count);
    EXPECT_EQ(count, 0);
    DropFromHalfASecond();
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(Mvs_TryFreefall(3, actor, nullptr), 0) << "an unresolved clip is never chosen";
}

TEST_F(MvsFreefall, AirContactNeedsThePairWithinThirtyInchesTowardTheBasket) {
    AI_PLAYER* other = scene.players[1];
    actor->position = KZVECTOR4{0, 0, 0, 1};
    const uint32_t to_basket = AI_GetHeadingToBasket(actor);
    const float s = std::sin(static_cast<float>(to_basket) * 6.2831853f / 65536.0f);
    const float c = std::cos(static_cast<float>(to_basket) * 6.2831853f / 65536.0f);
    other->position = KZVECTOR4{70 * s, 0, 70 * c, 1};
    EXPECT_EQ(Fall_AirContactGeometryFits(actor, other), 1);
    other->position = KZVECTOR4{80 * s, 0, 80 * c, 1};
    EXPECT_EQ(Fall_AirContactGeometryFits(actor, other), 0) << "80 cm apart";
    other->position = KZVECTOR4{-70 * s, 0, -70 * c, 1};
    EXPECT_EQ(Fall_AirContactGeometryFits(actor, other), 0) << "behind, away from the basket";
    other->position = KZVECTOR4{80 * s, 0, 80 * c, 1};
    Mvs_SetActorTimedFlag(actor);
    Mvs_SetActorTimedFlag(other);
    EXPECT_EQ(Mvs_CanFallFromAirContact(actor, other), 0);
}

TEST_F(MvsFreefall, ARisingCleanShotIsNotLooseAndAFallingOneIs) {
    AI_BALL* ball = scene.ball;
    AI_SetGameBall(ball);
    struct Case {
        int32_t state;
        uint32_t flags;
        float vy;
        int32_t loose;
    };
    const Case cases[] = {{AIBALL_STATE_SHOT, 0, 100, 0}, {AIBALL_STATE_SHOT, 0, -1, 1}, {AIBALL_STATE_SHOT, 0, 0, 1},
                          {AIBALL_STATE_SHOT, AIBALL_FLAG_RIM_TOUCHED, 100, 1},
                          {AIBALL_STATE_SHOT, AIBALL_FLAG_BACKBOARD_TOUCHED, 100, 1},
                          {AIBALL_STATE_MISSED, 0, 100, 1}, {AIBALL_STATE_IN_NET, 0, 100, 1},
                          {AIBALL_STATE_HELD, 0, -100, 0}, {AIBALL_STATE_ROLLING, 0, -100, 0}};
    for (const Case& c : cases) {
        ball->state = c.state;
        ball->flags = c.flags;
        ball->body.linear_velocity = KZVECTOR4{0, c.vy, 0, 0};
        EXPECT_EQ(Ball_IsLooseOrFalling(), c.loose) << c.state << " " << c.flags << " " << c.vy;
    }
    AI_SetGameBall(nullptr);
}

}  // namespace
