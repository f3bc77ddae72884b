// A half-court scene for the pass tests: ten players with team 0 (even
// ids) attacking toward +z, everybody parked far from the play until a test
// places him, and the game flow's first moment.
#pragma once

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/defense_directive.h"
#include "basketball/ai/pass_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"

class PassSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameFlow_ResetFacts();
        GameType_ResetFacts();
        AI_ClearActorDestinations();
        PassServices_SetRunSpeeds(640.08f, 640.08f);
        AI_SetOffenseDirection(1);
        for (int32_t i = 0; i < 10; ++i) Park(i);
    }
    void TearDown() override {
        AI_ClearActorDestinations();
        GameFlow_ResetFacts();
        GameType_ResetFacts();
    }
    // Off to the far end, out of every lane of the tests.
    void Park(int32_t index) { Place(index, -700.0f + 140.0f * static_cast<float>(index), -1300.0f); }
    void Place(int32_t index, float x, float z, float vx = 0.0f, float vz = 0.0f) {
        scene_.players[index]->position = {x, 0.0f, z, 1.0f};
        scene_.players[index]->velocity = {vx, 0.0f, vz, 0.0f};
    }
    void Face(int32_t index, int32_t heading) { scene_.players[index]->direction = heading; }
    AI_PLAYER* Player(int32_t index) { return scene_.players[index]; }

    AI_TEST_SCENE scene_{10};
};
