#include "basketball/ai/bhv_setplay_positions.h"

#include <gtest/gtest.h>

#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/bhv_setplay.h"
#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/con_controller.h"

namespace {

class PlayPositionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        *Play_GetRecord() = PLAY_SHARED_RECORD{};
        for (int32_t i = 0; i < PLAY_POSITIONS; ++i) Play_GetRecord()->actors[i] = world.Attacker(i);
    }
    void TearDown() override {
        *Play_GetRecord() = PLAY_SHARED_RECORD{};
        SetPossessionWord(0);
    }

    void SetPossessionWord(int32_t word) {
        if (COACH_TEAM_RECORD* record = Coach_GetTeamRecord(AI_GetTeam(0))) record->possession_word = word;
    }
    PLAY_POSITION_RECORD& Position(int32_t i) { return Play_GetRecord()->positions[i]; }

    BHV_DEFENSE_TEST_SCENE world;
};

TEST_F(PlayPositionsTest, SpotsNeedValidPositionsAndAPart) {
    world.Place(world.Attacker(1), 10.0f, 20.0f);
    Position(1).spot = KZVECTOR4{300, 0, 400, 1};
    KZVECTOR4 spot{};
    EXPECT_FALSE(Play_GetActorSpot(&spot, world.Attacker(1)));
    EXPECT_FLOAT_EQ(spot.x, 10.0f);
    Play_GetRecord()->positions_valid = 1;
    EXPECT_TRUE(Play_GetActorSpot(&spot, world.Attacker(1)));
    EXPECT_FLOAT_EQ(spot.x, 300.0f);
    EXPECT_FALSE(Play_GetActorSpot(&spot, world.Defender(1)));
    EXPECT_EQ(Play_FindPosition(world.Defender(1)), -1);
}

TEST_F(PlayPositionsTest, StateSearchesOnlyRunDuringACalledPlay) {
    ASSERT_NE(Coach_GetTeamRecord(AI_GetTeam(0)), nullptr);
    Position(0).state = PLAY_STATE_BALL;
    Position(2).state = PLAY_STATE_RECEIVER;
    Position(3).state = PLAY_STATE_RECEIVER_FIRST;
    SetPossessionWord(3);
    EXPECT_EQ(Play_FindActorWithState(PLAY_STATE_BALL), nullptr);
    for (int32_t word : {2, 4, 7}) {
        SetPossessionWord(word);
        EXPECT_EQ(Play_GetBallPositionActor(), world.Attacker(0)) << word;
    }
    EXPECT_EQ(Play_GetReceiverActor(), world.Attacker(3));
    Position(2).spot = KZVECTOR4{1, 0, 2, 1};
    Position(2).pass_value = 0.7f;
    KZVECTOR4 spot{};
    float value = 0.0f;
    EXPECT_TRUE(Play_GetPassTarget(world.Attacker(0), world.Attacker(2), &spot, &value));
    EXPECT_FLOAT_EQ(value, 0.7f);
    EXPECT_FALSE(Play_IsPassReady(world.Attacker(0), world.Attacker(2)));
    Position(2).pass_flag = 1;
    EXPECT_TRUE(Play_IsPassReady(world.Attacker(0), world.Attacker(2)));
    Position(2).received = 1;
    EXPECT_FALSE(Play_GetPassTarget(world.Attacker(0), world.Attacker(2), &spot, &value));
    EXPECT_FALSE(Play_GetPassTarget(world.Attacker(1), world.Attacker(3), &spot, &value));
    Position(4).state = PLAY_STATE_SECOND_GROUP_B;
    EXPECT_TRUE(Play_IsSecondGroup(world.Attacker(4)));
}

TEST_F(PlayPositionsTest, StepReadiness) {
    PLAY_POSITION_RECORD& record = Position(1);
    record.step_count = 2;
    record.steps[0].ready[0] = 1;
    EXPECT_TRUE(Play_IsStepReady(world.Attacker(1), 0));
    EXPECT_FALSE(Play_IsStepReady(world.Attacker(1), 2));
    EXPECT_TRUE(Play_IsOnlyStepReady(world.Attacker(1), 0));
    Position(3).step_count = 1;
    Position(3).steps[0].ready[0] = 1;
    EXPECT_FALSE(Play_IsOnlyStepReady(world.Attacker(1), 0));
    EXPECT_FALSE(Play_IsLastStepReady(world.Attacker(1)));
    record.steps[1].ready[0] = 1;
    record.steps[1].ready[1] = 1;
    record.steps[1].target = KZVECTOR4{50, 0, 60, 1};
    EXPECT_TRUE(Play_IsLastStepReady(world.Attacker(1)));
    Play_GetRecord()->pass_mode = 1;
    EXPECT_FALSE(Play_IsLastStepReady(world.Attacker(1)));
    EXPECT_NE(Play_SetStateReceiving(world.Attacker(1)), nullptr);
    EXPECT_TRUE(Play_IsLastStepReady(world.Attacker(1)));
    Play_MoveToLastStep(world.Attacker(1));
    EXPECT_EQ(record.current_step, 1);
    KZVECTOR4 target{};
    ASSERT_EQ(Bhv_GetPlayMoveTarget(&target, world.Attacker(1)), 1);
    EXPECT_FLOAT_EQ(target.z, 60.0f);
}

struct PlaySlotCase {
    int32_t first, second, third;
    uint32_t packed;
    int32_t expected[5];
};

TEST_F(PlayPositionsTest, SlotsTakeTheirPreferencesAndFillTheRest) {
    auto pack = [](uint32_t a, uint32_t b, uint32_t c) { return a | (b << 3) | (c << 6); };
    const PlaySlotCase cases[] = {
        {0, 0, 0, 0, {1, 2, 3, 4, 5}},
        {3, 0, 0, pack(1, 0, 0), {3, 1, 2, 4, 5}},
        {3, 5, 0, pack(1, 5, 0), {3, 1, 2, 4, 5}},
        {3, 5, 2, pack(5, 1, 3), {5, 1, 2, 4, 3}},
        // The third preference repeating the first is ignored.
        {3, 0, 3, pack(2, 0, 4), {1, 3, 2, 4, 5}},
        // Slot fields 6 and 7 lie outside the five slots: no slot, never a write past them.
        {3, 4, 0, pack(7, 6, 0), {1, 2, 3, 4, 5}},
    };
    for (const PlaySlotCase& c : cases) {
        int32_t values[5] = {};
        Play_AssignSlotsWithPreferences(values, c.first, c.second, c.third, c.packed);
        for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(values[i], c.expected[i]) << c.first << c.second << c.third << " " << i;
    }
}

TEST_F(PlayPositionsTest, SideReceiversNeedTwoPlayers) {
    AI_QBL_ACTOR* left = world.Attacker(0);
    AI_QBL_ACTOR* right = world.Attacker(0);
    Play_PickSideReceivers(nullptr, &left, &right);
    EXPECT_EQ(left, nullptr);
    EXPECT_EQ(right, nullptr);
    for (int32_t i = 0; i < 5; ++i) world.Place(world.Attacker(i), -400.0f + 200.0f * i, 0.0f);
    Play_PickSideReceivers(AI_GetTeam(0), &left, &right);
    EXPECT_EQ(left, world.Attacker(0));
    EXPECT_EQ(right, world.Attacker(4));
    world.scene.ball->AttachPropToActor(world.Attacker(0));
    Play_PickSideReceivers(AI_GetTeam(0), &left, &right);
    EXPECT_EQ(left, nullptr);
}

TEST_F(PlayPositionsTest, SwapSidesWhenMorePositionsCross) {
    PLAY_SHARED_RECORD* record = Play_GetRecord();
    for (int32_t i = 0; i < 5; ++i) {
        world.Place(world.Attacker(i), 300.0f, 0.0f);
        record->positions[i].spot = KZVECTOR4{i < 3 ? -300.0f : 300.0f, 0, 0, 1};
    }
    EXPECT_TRUE(Play_ShouldSwapSides(record, 0));
    world.scene.ball->AttachPropToActor(world.Attacker(4));
    EXPECT_FALSE(Play_ShouldSwapSides(record, 1));
}

TEST_F(PlayPositionsTest, IconColours) {
    AI_PLAYER* actor = world.Attacker(1);
    EXPECT_EQ(Play_GetIconColour(actor, 0, 1), 0xA0505050u);
    EXPECT_EQ(Play_GetIconColour(actor, 1, 2), 0xA0808080u);
    actor->controller->slot = 0;
    PlayIcon_SetUserColour(0x00FF00u);
    EXPECT_EQ(Play_GetIconColour(actor, 0, 2), 0xFF00FF00u);
    EXPECT_EQ(Play_GetIconColour(actor, 1, 1), 0x8000FF00u);
    // Highlighted kind 2: every channel moves to about 104 + 0.188 x channel.
    EXPECT_EQ(Play_GetIconColour(actor, 1, 2), 0x60679767u);
    actor->controller->slot = -1;
}

TEST_F(PlayPositionsTest, ResetClearsThePlayAndStartsMarkOneAtNever) {
    int dummy = 0;
    Play_GetRecord()->play = &dummy;
    Play_GetRecord()->play_count = 3;
    Play_SetRunning(AI_GetTeam(0), 1);
    EXPECT_TRUE(Play_IsRunning(AI_GetTeam(0)));
    Play_Reset(AI_GetTeam(0));
    EXPECT_EQ(Play_GetPlay(), nullptr);
    EXPECT_FALSE(Play_IsRunning(AI_GetTeam(0)));
    EXPECT_EQ(Play_GetTimeSinceMark1(), 0.0f);
    Play_GetRecord()->time_marks[1] = 90.0f;
    EXPECT_FLOAT_EQ(Play_GetTimeSinceMark2(), 10.0f);
}

}  // namespace
