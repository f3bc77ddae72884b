#include "basketball/ai/mvs_airborne_moves.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/anm_test_records.h"

namespace {

// One second of root running along +z at the speed, landing token at 0.5 s.
ANM_TEST_RECORD AirborneTestClip(float speed) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(31, speed);
    clip.tokens = {{34, 0.5f, {}}};
    return AnmTest_Build(clip);
}

TEST(AirborneMoves, RatesUpToOneAndFifteenHundredthsFit) {
    ANM_TEST_RECORD clip = AirborneTestClip(300.0f);
    ASSERT_NE(clip.Get(), nullptr);
    const KZVECTOR4 velocity{0, 0, 300, 0};
    struct Case {
        float rate;
        int32_t fits;
    };
    for (const Case& c : {Case{1.15f, 1}, Case{1.16f, 0}, Case{0.1f, 1}, Case{0.09f, 0}, Case{1.0f, 1}}) {
        AIRBORNE_FIT_COUNTERS counters;
        EXPECT_EQ(Mvs_DoesAirborneMoveFit(&counters, 0, clip.Get(), 0.0f, c.rate, velocity, 0), c.fits) << c.rate;
        EXPECT_EQ(counters.rate, 1 - c.fits);
        EXPECT_EQ(counters.speed + counters.heading, 0);
    }
}

TEST(AirborneMoves, TakeOffSpeedAndHeadingMustMatchTheClip) {
    ANM_TEST_RECORD clip = AirborneTestClip(300.0f);
    AIRBORNE_FIT_COUNTERS counters;
    EXPECT_EQ(Mvs_DoesAirborneMoveFit(&counters, 0, clip.Get(), 0.0f, 1.0f, KZVECTOR4{0, 0, 400, 0}, 0), 0);
    EXPECT_EQ(counters.speed, 1) << "100 cm/s off the clip's 300";
    EXPECT_EQ(Mvs_DoesAirborneMoveFit(&counters, 1, clip.Get(), 0.0f, 1.0f, KZVECTOR4{0, 0, 400, 0}, 0), 1)
        << "list 1 allows 304.8 cm/s";
    // Moving at 45 degrees to the clip's direction: beyond 40 degrees for list 0, within 60 for list 1.
    const KZVECTOR4 skewed{212.1f, 0, 212.1f, 0};
    EXPECT_EQ(Mvs_DoesAirborneMoveFit(&counters, 0, clip.Get(), 0.0f, 1.0f, skewed, 0), 0);
    EXPECT_EQ(counters.heading, 1);
    EXPECT_EQ(Mvs_DoesAirborneMoveFit(&counters, 1, clip.Get(), 0.0f, 1.0f, skewed, 0), 1);
    // Facing the other way turns the clip's direction with him.
    EXPECT_EQ(Mvs_DoesAirborneMoveFit(&counters, 0, clip.Get(), 0.0f, 1.0f, KZVECTOR4{0, 0, -300, 0}, 0x8000), 1);

    ANM_CLIP_SOURCE source = AnmTest_RootClip(31, 300.0f);
    ANM_TEST_RECORD no_landing = AnmTest_Build(source);
    EXPECT_EQ(Mvs_DoesAirborneMoveFit(&counters, 0, no_landing.Get(), 0.0f, 1.0f, KZVECTOR4{0, 0, 300, 0}, 0), 0);
    EXPECT_EQ(counters.token, 1);
}

TEST(AirborneMoves, AKeyPointAtTheRimMustClearItByFortyCentimetres) {
    CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float basket = court->BasketZ;
    // At rim height the keep-out is 15.24 + 24.13 = 39.37 cm.
    EXPECT_EQ(Mvs_IsAirborneKeyPointValid(KZVECTOR4{0, 304.8f, basket - 39.37f, 1}), 0);
    EXPECT_EQ(Mvs_IsAirborneKeyPointValid(KZVECTOR4{0, 304.8f, basket - 39.5f, 1}), 1);
    EXPECT_EQ(Mvs_IsAirborneKeyPointValid(KZVECTOR4{0, 304.8f, -(basket - 39.5f), 1}), 1) << "either basket";
    // Lower points keep half their height under the rim more away.
    EXPECT_EQ(Mvs_IsAirborneKeyPointValid(KZVECTOR4{0, 204.8f, basket - 80.0f, 1}), 0);
    EXPECT_EQ(Mvs_IsAirborneKeyPointValid(KZVECTOR4{0, 204.8f, basket - 90.0f, 1}), 1);
    EXPECT_EQ(Mvs_IsAirborneKeyPointValid(KZVECTOR4{0, 200.0f, court->HalfLength - 21.0f, 1}), 0) << "past the end";
}

TEST(AirborneMoves, ListsAreCheckedWhenInstalled) {
    AIRBORNE_MOVE_RECORD records[2];
    records[0].key_time = records[1].key_time = 0.4f;
    records[0].end_time = records[1].end_time = 0.5f;
    EXPECT_EQ(Mvs_SetAirborneMoveList(3, records, 2), 1);
    records[1].ball_hand = 3;
    EXPECT_EQ(Mvs_SetAirborneMoveList(3, records, 2), 0) << "a hand outside 0..2";
    records[1].ball_hand = 0;
    records[1].end_time = 0.0f;
    EXPECT_EQ(Mvs_SetAirborneMoveList(3, records, 2), 0) << "an end before the start";
    EXPECT_EQ(Mvs_SetAirborneMoveList(4, records, 1), 0);
    EXPECT_EQ(Mvs_GetAirborneListCapacity(0), 138);
    EXPECT_EQ(Mvs_GetAirborneListCapacity(3), 15);
    std::vector<AIRBORNE_MOVE_RECORD> many(16, records[0]);
    EXPECT_EQ(Mvs_SetAirborneMoveList(3, many.data(), 16), 0) << "list 3 holds 15";
    Mvs_SetAirborneMoveList(3, nullptr, 0);
}

TEST(AirborneMoves, AListNumberOutsideZeroToThreeFindsNothing) {
    AI_TEST_SCENE scene(2);
    AIRBORNE_MOVE_CHOICE choice;
    KZVECTOR4 key{};
    for (int32_t list : {-1, 4, 9}) EXPECT_EQ(Mvs_FindAirborneMove(list, scene.players[0], &choice, &key), 0);
}

TEST(AirborneMoves, AJumperFindsTheMoveWhoseKeyPointLandsClearOfTheRim) {
    AI_TEST_SCENE scene(2);
    AI_PLAYER* actor = scene.players[0];
    ANM_TEST_RECORD clip = AirborneTestClip(300.0f / 0.8f);
    AIRBORNE_MOVE_RECORD record;
    record.animation = clip.Get();
    record.takeoff_speed = 300.0f;
    record.key_time = 0.3f;
    record.end_time = 0.5f;
    ASSERT_EQ(Mvs_SetAirborneMoveList(2, &record, 1), 1);
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    // Leaving the floor 3 m from the basket he attacks, running at it.
    const float toward = static_cast<float>(AI_GetActorAttackDirection(actor));
    actor->position = KZVECTOR4{0, 100, toward * (court->BasketZ - 300.0f), 1};
    actor->velocity = KZVECTOR4{0, 300, toward * 300.0f / 0.8f, 0};
    actor->direction = toward > 0 ? 0 : 0x8000;
    AIRBORNE_MOVE_CHOICE choice;
    KZVECTOR4 key{};
    ASSERT_EQ(Mvs_FindAirborneMove(2, actor, &choice, &key), 1);
    EXPECT_EQ(choice.animation, clip.Get());
    EXPECT_GT(choice.rate, 0.1f);
    EXPECT_LE(choice.rate, 1.15f);
    EXPECT_GE(choice.blend_time, 0.1f);
    EXPECT_EQ(Mvs_IsAirborneKeyPointValid(key), 1);
    record.takeoff_speed = 100.0f;
    ASSERT_EQ(Mvs_SetAirborneMoveList(2, &record, 1), 1);
    EXPECT_EQ(Mvs_FindAirborneMove(2, actor, &choice, &key), 0) << "take-off 200 cm/s slower than the jumper";
    Mvs_SetAirborneMoveList(2, nullptr, 0);
}

}  // namespace
