#include "basketball/ai/mvs_jumpball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "basketball/ai/con_controller.h"
#include "basketball/ai/jumpball_services.h"
#include "basketball/ai/mvs_referee.h"
#include "basketball/ai/mvs_tip.h"
#include "basketball/ai/player_queries.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/bodymeasures.h"
#include "qbl/roster/player.h"

namespace {

// Both teams in the game-flow world before the opening tip (game state 7),
// the jump-ball table fresh.
class JumpBallTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    JumpBallTest() {
        GameType_SetGameState(GAME_STATE_JUMP_BALL);
        JumpBall_PreloadAnimations();
        JumpBall_ClearScene();
        *JumpBall_GetSetup() = JUMPBALL_SETUP{};
        JumpBall_SetJumpers(players[0][4], players[1][4]);
        KZRandom_Seed(AI_GetRandom(), 7);
        for (auto& side : players)
            for (AI_PLAYER* player : side) player->motion_data->last_request_id = player->controller->input.request;
    }
    ~JumpBallTest() override {
        *JumpBall_GetSetup() = JUMPBALL_SETUP{};
        JumpBall_SetJumpers(nullptr, nullptr);
        JumpBall_ClearScene();
        AiPlayerFacts_Clear();
        Mvs_SetJumpBallSpot(0.0f, 0.0f);
    }
    // Every player plays a freely chosen jump-ball animation.
    void EveryonePlays() {
        for (auto& side : players)
            for (AI_PLAYER* player : side) ASSERT_EQ(JumpBall_StartAnimation(player, 1), 1);
    }
};

TEST_F(JumpBallTest, TipRequestHandsOverToTheTipInTheSameFrame) {
    AI_PLAYER* jumper = players[0][4];
    EveryonePlays();
    jumper->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;  // as the opening tip leaves him
    jumper->controller->input.request = JUMPBALL_TIP_REQUEST;
    Mvs_UpdateActor(jumper, 1.0f / 60.0f);
    EXPECT_EQ(Mvs_GetCurrentState(jumper)->ClassIdOf(), MVS_TIP_STATE::ClassId);
}

TEST_F(JumpBallTest, LivePlayEndsEveryJumpBallStateOnItsNextUpdate) {
    EveryonePlays();
    GameType_SetGameState(GAME_STATE_LIVE);
    for (auto& side : players) {
        for (AI_PLAYER* player : side) {
            ASSERT_TRUE(Mvs_IsInJumpBall(player));
            Mvs_GetCurrentState(player)->Update();
            EXPECT_FALSE(Mvs_IsInJumpBall(player));
        }
    }
    for (int32_t i = 0; i < JUMPBALL_TABLE_SIZE; ++i) EXPECT_EQ(JumpBall_GetUsage(i), 0) << "entry " << i;
}

TEST_F(JumpBallTest, ActorsOfOneBodyKindShareAnEntryOnlyWhenItMayBeReused) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        KZRandom_Seed(AI_GetRandom(), seed);
        JumpBall_PreloadAnimations();
        int32_t chosen = 0;
        for (auto& side : players) {
            for (AI_PLAYER* player : side) {
                JUMPBALL_SELECTION selection;
                chosen += JumpBall_SelectWatchAnimation(player, &selection, 1);
            }
        }
        EXPECT_EQ(chosen, 10) << "the table serves two jumpers and eight watchers";
        for (int32_t i = 0; i < JUMPBALL_TABLE_SIZE; ++i) {
            if (JumpBall_GetUsage(i) > 1) {
                EXPECT_TRUE(JumpBall_GetTable()[i].flags & JUMPBALL_FLAG_REUSABLE) << i;
            }
        }
    }
}

TEST_F(JumpBallTest, WithBothTeamsFlaggedAReusableEntryIsSharedOnlyOnTheRareDraw) {
    players[0][0]->motion_data->flags |= 0x10;
    players[1][0]->motion_data->flags |= 0x10;
    int32_t shared = 0;
    constexpr int32_t kDraws = 90;
    for (uint32_t seed = 1; seed <= kDraws; ++seed) {
        KZRandom_Seed(AI_GetRandom(), seed);
        JumpBall_PreloadAnimations();
        JUMPBALL_SELECTION first;
        JUMPBALL_SELECTION second;
        ASSERT_EQ(JumpBall_SelectWatchAnimation(players[0][4], &first, 1), 1) << "a free entry is always taken";
        shared += JumpBall_SelectWatchAnimation(players[1][4], &second, 1);
    }
    EXPECT_GT(shared, kDraws / 6);
    EXPECT_LT(shared, kDraws / 2) << "about a third of the draws pass the rare test";
}

TEST_F(JumpBallTest, JumpersTakeJumperEntriesOthersNever) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        KZRandom_Seed(AI_GetRandom(), seed);
        JumpBall_PreloadAnimations();
        for (auto& side : players) {
            for (AI_PLAYER* player : side) {
                JUMPBALL_SELECTION selection;
                ASSERT_EQ(JumpBall_SelectAnimation(player, &selection, 1), 1);
                const bool jumper_entry = selection.entry->flags & JUMPBALL_FLAG_JUMPER;
                EXPECT_EQ(jumper_entry, JumpBall_IsJumper(player));
                EXPECT_FALSE(selection.entry->flags & (JUMPBALL_FLAG_WATCH | JUMPBALL_FLAG_REACTION));
            }
        }
    }
}

TEST_F(JumpBallTest, MissingSceneResourceLeavesSceneNumberZero) {
    JumpBall_SetSceneNumber(3, 1);
    JumpBall_PrepareScene();
    EXPECT_EQ(JumpBall_GetSceneNumber(), 0);
    EXPECT_TRUE(JumpBall_IsSceneIdle());
    EXPECT_EQ(JumpBall_GetJumper(0), players[0][4]) << "the position-5 players jump";
    EXPECT_EQ(JumpBall_GetJumper(1), players[1][4]);
    JumpBall_PickScene();
    EXPECT_GE(JumpBall_GetSceneNumber(), 1);
    EXPECT_LE(JumpBall_GetSceneNumber(), 7);
}

TEST_F(JumpBallTest, StartWithoutParticipantsOnlySetsTheStartedFlag) {
    JUMPBALL_SETUP* setup = JumpBall_GetSetup();
    setup->enabled = 1;
    setup->pending_kind = 1;
    JumpBall_Start();
    EXPECT_EQ(setup->started, 1);
    EXPECT_EQ(CountTrace("GameFlow_SignalJumpBall"), 0);
    for (auto& side : players)
        for (AI_PLAYER* player : side) EXPECT_FALSE(Mvs_IsInJumpBall(player));
}

TEST_F(JumpBallTest, StartPutsEveryParticipantInARingOfJumpBallStates) {
    JUMPBALL_SETUP* setup = JumpBall_GetSetup();
    setup->enabled = 1;
    setup->pending_kind = 1;
    setup->participants[0] = players[0][4];
    setup->participants[3] = players[1][4];
    setup->participants[5] = players[0][0];
    JumpBall_Start();
    const AI_QBL_ACTOR* expected_next[3] = {players[1][4], players[0][0], players[0][4]};
    const AI_PLAYER* order[3] = {players[0][4], players[1][4], players[0][0]};
    for (int32_t j = 0; j < 3; ++j) {
        MVS_JUMPBALL_STATE* state = Mvs_GetJumpBallRecord(order[j]->motion_data);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->participant_index, j);
        EXPECT_EQ(state->next_participant, expected_next[j]);
        EXPECT_EQ(state->pending_exit, 1);
    }
    EXPECT_EQ(CountTrace("GameFlow_SignalJumpBall"), 1);
    // Already started: a second start changes nothing.
    JumpBall_Start();
    EXPECT_EQ(CountTrace("GameFlow_SignalJumpBall"), 1);
    // The end of the animation clears the pending kind and marks the jumper done.
    MVS_JUMPBALL_STATE* jumper_state = Mvs_GetJumpBallRecord(players[0][4]->motion_data);
    JUMPBALL_PARTICIPANT_RECORD* record = jumper_state->record;
    jumper_state->AnimOver(nullptr, -1);
    EXPECT_EQ(setup->pending_kind, 0);
    EXPECT_EQ(record->flags & 0x80u, 0x80u);
}

TEST_F(JumpBallTest, JumperNeverTakesTheOtherJumpersTipOrItsMirror) {
    const MVS_TIP_ENTRY* table = Mvs_GetTipTable();
    for (int32_t other = 0; other < MVS_TIP_ENTRY_COUNT; ++other) {
        for (int32_t direction_class = 0; direction_class < 4; ++direction_class) {
            for (int32_t draw = 0; draw < 20; ++draw) {
                const int32_t chosen = Mvs_ChooseTipEntry(direction_class, other);
                if (chosen < 0) continue;
                EXPECT_NE(table[chosen].plain_id, table[other].plain_id);
                EXPECT_NE(table[chosen].plain_id, table[other].mirror_id);
                EXPECT_NE(table[chosen].mirror_id, table[other].plain_id);
            }
        }
    }
    // Without another jumper every class finds an entry.
    for (int32_t direction_class = 0; direction_class < 4; ++direction_class)
        EXPECT_GE(Mvs_ChooseTipEntry(direction_class, -1), 0);
}

TEST_F(JumpBallTest, TossAnimationFollowsThePreviousGameState) {
    const struct {
        int32_t previous;
        uint32_t toss;
    } cases[] = {{3, MVS_REFEREE_TOSS_A_ID}, {11, MVS_REFEREE_TOSS_A_ID}, {8, MVS_REFEREE_TOSS_B_ID},
                 {12, MVS_REFEREE_TOSS_B_ID}};
    for (const auto& c : cases) {
        GameType_SetGameState(c.previous);
        GameType_SetGameState(GAME_STATE_JUMP_BALL);
        EXPECT_EQ(Mvs_GetRefereeTossAnimId(), c.toss) << c.previous;
    }
}

TEST_F(JumpBallTest, TossRaisesTheBallToTheTallestParticipantLess15Centimetres) {
    PLAYERDATA bodies[3]{};
    const float heights[3] = {200.0f, 210.0f, 225.0f};
    AI_PLAYER* actors[3] = {players[0][4], players[1][4], players[0][0]};
    for (int32_t i = 0; i < 3; ++i) {
        Player_SetHeight(&bodies[i], heights[i]);
        AiPlayerFacts_Set(AiPlayerFacts_Make(actors[i], &bodies[i], i == 1 ? 1 : 0));
    }
    // The two jumpers take part; the tallest player only watches.
    JUMPBALL_SETUP* setup = JumpBall_GetSetup();
    setup->enabled = 1;
    setup->pending_kind = 1;
    setup->participants[0] = actors[0];
    setup->participants[1] = actors[1];
    JumpBall_Start();
    Mvs_SetJumpBallSpot(10.0f, -20.0f);
    ball.body.position = {300, 120, 300, 1};
    Mvs_ReleaseJumpBallToss();
    const float speed = ball.body.linear_velocity.y;
    EXPECT_NEAR(speed * speed / (2.0f * MVS_TOSS_GRAVITY), Player_GetHeight(&bodies[1]) - 15.24f, 0.01f);
    EXPECT_EQ(ball.body.linear_velocity.x, 0.0f);
    EXPECT_EQ(ball.body.position.x, 10.0f);
    EXPECT_EQ(ball.body.position.z, -20.0f);
    EXPECT_EQ(ball.body.position.y, 120.0f) << "the ball keeps its height";
    EXPECT_EQ(ball.state, MVS_BALL_STATE_TOSSED);
}

TEST(StopTurn, InPlaceAndStraightClipsNeverDivideByZero) {
    EXPECT_EQ(Mvs_StopTurnSpeedScale(100.0f, 0.5f, 1.0f), 1.0f);
    EXPECT_EQ(Mvs_StopTurnSpeedScale(100.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mvs_StopTurnSpeedScale(150.0f, 100.0f, 1.5f), 1.0f);
    EXPECT_EQ(Mvs_StopTurnRate(4000, 0.0f), 0);
    EXPECT_EQ(Mvs_StopTurnRate(4000, 2.0f), 2000);
}

TEST(StopTurn, PointFarBeyondAnOrdinaryEntryUsesOnlyWideEntries) {
    const MVS_STOP_TURN_ENTRY table[] = {
        {1, 0, 0, 100.0f, 0, 0},  // ordinary
        {2, 0, 1, 100.0f, 0, 0},  // wide
    };
    int32_t mirrored = -1;
    EXPECT_EQ(Mvs_SelectStopTurnAnim(160.0f, 1.0f, 0, 0, 0, table, 2, &mirrored), 1);
    EXPECT_EQ(mirrored, 0);
    EXPECT_EQ(Mvs_SelectStopTurnAnim(160.0f, 1.0f, 0, 0, 0, table, 1, &mirrored), -1);
    EXPECT_EQ(Mvs_SelectStopTurnAnim(90.0f, 1.0f, 0, 0, 0, table, 1, &mirrored), 0);
}

TEST(JumpBallIdentity, StateHashAgreesWithTheName) {
    EXPECT_EQ(KZStringCrcConst("Jumpball State"), 0x5bb57934u);
}

TEST_F(JumpBallTest, SlotSelectionsAreKeptByTeamAndPosition) {
    JUMPBALL_SELECTION selection;
    ASSERT_EQ(JumpBall_SelectAnimation(players[1][2], &selection, 1), 1);
    JumpBall_StoreSlotSelection(players[1][2], selection);
    JUMPBALL_SELECTION loaded;
    EXPECT_EQ(JumpBall_LoadSlotSelection(players[0][2], &loaded), 0) << "the other team's slot";
    ASSERT_EQ(JumpBall_LoadSlotSelection(players[1][2], &loaded), 1);
    EXPECT_EQ(loaded.index, selection.index);
    // Releasing the entry clears the slot that holds it.
    JumpBall_ReleaseEntry(players[1][2], selection.index);
    EXPECT_EQ(JumpBall_LoadSlotSelection(players[1][2], &loaded), 0);
    EXPECT_EQ(JumpBall_GetUsage(selection.index), 0);
}

}  // namespace
