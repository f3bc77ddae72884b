#include "basketball/ai/mvs_ambient_jog.h"

#include <gtest/gtest.h>

#include "basketball/ai/ambient_context.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/gameflow/gameflow_test_world.h"

namespace {

constexpr uint32_t JOG_TEST_MOOD_1 = 1u << AMBIENT_SELECTION_MOOD_SHIFT;

TEST(AmbientJog, GaitClassFollowsTheGaitLevel) {
    struct CASE {
        int32_t gait, mode, expected;
    };
    for (const CASE c : {CASE{1, 0, 1}, CASE{2, 0, 1}, CASE{3, 0, 2}, CASE{3, 1, 1}, CASE{4, 0, 4}, CASE{6, 0, 4}})
        EXPECT_EQ(Mvs_GetAmbientGaitClass(c.gait, c.mode), c.expected) << c.gait << " " << c.mode;
}

TEST(AmbientJog, TurnLimitRampsFromAFifthOverTheFirstSecond) {
    struct CASE {
        float steering_time;
        int32_t expected;
    };
    // One second of frames: 11833 units at full speed.
    for (const CASE c : {CASE{0.0f, 2366}, CASE{0.4f, 2366}, CASE{0.7f, 7099}, CASE{1.0f, 11833}, CASE{3.0f, 11833}})
        EXPECT_EQ(Mvs_GetAmbientTurnLimit(1.0f, c.steering_time), c.expected) << c.steering_time;
    EXPECT_EQ(Mvs_GetAmbientTurnLimit(1.0f / 60.0f, 1.0f), 197) << "each product cut to a whole number";
}

TEST(AmbientJog, TurnStartEntriesCoverTheAngleOrItsMirror) {
    int right = 0, right_mirror = 0, standing = 0;
    const AMBIENT_TURN_START_ENTRY entries[] = {
        {&right, &right_mirror, 4000, 12000, 1},
        {&standing, nullptr, 20000, 30000, 0},
    };
    EXPECT_EQ(Mvs_PickTurnStartEntry(entries, 2, 8000, 1), &right);
    EXPECT_EQ(Mvs_PickTurnStartEntry(entries, 2, -8000, 1), &right_mirror);
    EXPECT_EQ(Mvs_PickTurnStartEntry(entries, 2, 8000, 0), nullptr) << "only the asked kind";
    EXPECT_EQ(Mvs_PickTurnStartEntry(entries, 2, 25000, 0), &standing);
    EXPECT_EQ(Mvs_PickTurnStartEntry(entries, 2, -25000, 0), nullptr) << "no mirror twin";
    AMBIENT_JOG_REQUEST request;
    request.classes = 2;
    Mvs_MarkTurnStartKinds(&request, entries, 2, 8000);
    EXPECT_EQ(request.classes, 2 | AMBIENT_CLASS_TURN_MOVING);
}

class AmbientJogPickTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    AmbientJogPickTest() { Ambient_ResetTestSettings(); }
    ~AmbientJogPickTest() override { Ambient_ResetTestSettings(); }
};

TEST_F(AmbientJogPickTest, SpotMustBeFartherThanSixtyCentimetresAndTheTravel) {
    AI_PLAYER* actor = players[0][0];
    actor->position = {0, 0, 0, 1};
    actor->direction = 0;
    actor->motion_data->desired_direction = 0;
    int clip = 0;
    AMBIENT_ANIM_ENTRY entry;
    entry.animation = &clip;
    entry.selection = JOG_TEST_MOOD_1;
    entry.classes = 1;
    entry.travel_distance = 100.0f;
    AMBIENT_JOG_REQUEST request;
    request.classes = 1;
    request.slow = 1;
    request.dunk = 1;  // the travel distance does not count
    AMBIENT_JOG_CHOICE choice;
    struct CASE {
        float distance;
        int32_t dunk;
        int32_t expected;
    };
    for (const CASE c : {CASE{60.0f, 1, 0}, CASE{60.96f, 1, 0}, CASE{61.0f, 1, 1}, CASE{99.0f, 0, 0},
                         CASE{100.0f, 0, 1}}) {
        request.dunk = c.dunk;
        EXPECT_EQ(Mvs_PickAmbientJogEntry(actor, {0, 0, c.distance, 1}, &entry, 1, request, &choice), c.expected)
            << c.distance;
    }
    // A spot behind the actor is outside the entry's start turn.
    request.dunk = 1;
    EXPECT_EQ(Mvs_PickAmbientJogEntry(actor, {0, 0, -300, 1}, &entry, 1, request, &choice), 0);
    // A lead-in turn takes care of the direction.
    entry.classes |= AMBIENT_CLASS_TURN_MOVING;
    request.classes |= AMBIENT_CLASS_TURN_MOVING;
    ASSERT_EQ(Mvs_PickAmbientJogEntry(actor, {0, 0, -300, 1}, &entry, 1, request, &choice), 1);
    EXPECT_EQ(choice.uses_lead_in, 1);
}

}  // namespace
