#include <gtest/gtest.h>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/mvs_tip.h"

namespace {

TEST(StopTurnState, RateRampsFromTheStartRateToOne) {
    EXPECT_FLOAT_EQ(Mvs_StopTurnRampRate(0.5f, 0.2f, 0.6f, 0.1f), 0.5f);
    EXPECT_FLOAT_EQ(Mvs_StopTurnRampRate(0.5f, 0.2f, 0.6f, 0.4f), 0.75f);
    EXPECT_FLOAT_EQ(Mvs_StopTurnRampRate(0.5f, 0.2f, 0.6f, 0.9f), 1.0f);
    EXPECT_FLOAT_EQ(Mvs_StopTurnRampRate(1.5f, 0.2f, 0.6f, 0.4f), 1.25f);
    EXPECT_FLOAT_EQ(Mvs_StopTurnRampRate(1.5f, 0.2f, 0.2f, 0.4f), 1.0f);
}

TEST(StopTurnState, UpdateTurnsInPlaceByTheRateOverTheFrame) {
    BHV_DEFENSE_TEST_SCENE world;
    AI_PLAYER* player = world.Attacker(0);
    world.Place(player, 10.0f, 20.0f);
    player->direction = 1000;
    world.scene.world->game_clock.last_step = 0.1f;
    AI_REF_PTR<MVS_STOP_TURN_STATE> state(new MVS_STOP_TURN_STATE(player));
    state->turn_rate = -4000;
    state->Update();
    EXPECT_EQ(Mvs_GetActorDirection(player), 600u);
    EXPECT_FLOAT_EQ(player->position.x, 10.0f);
    EXPECT_FLOAT_EQ(player->position.z, 20.0f);
}

}  // namespace
