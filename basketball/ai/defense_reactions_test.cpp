// The pressure factor by pressure level, the reaction roll's end-of-clock
// boost and its missing payload, the cheaper rotator and the dropped
// rotation.
#include <cstdint>

#include <gtest/gtest.h>

#include "basketball/ai/actor_message.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

class DefenseReactionsTest : public ::testing::Test {
protected:
    DefenseReactionsTest() {
        ActorMessage_ClearPosted();
        for (int32_t n = 0; n < 5; ++n) world.MatchUp(n);
        // Standing attacker far from the basket: the basket curve gives 1.
        world.Place(attacker(), 0, BasketZ() - 600.0f);
        world.Place(defender(), 0, BasketZ() - 500.0f);
        SetReactionRating(0.05f);  // chance 2 x 0.05 = 0.1
    }
    ~DefenseReactionsTest() override {
        ActorMessage_ClearPosted();
        Def_SetPressureLevelForTesting(0);
        Defense_SetPressureValuesForTesting(0.0f, 0.0f);
        GameFlow_ResetFacts();
    }
    static float BasketZ() { return CourtGeometry_Get()->BasketZ; }
    AI_PLAYER* attacker() { return world.Attacker(0); }
    AI_PLAYER* defender() { return world.Defender(0); }
    void SetReactionRating(float value) {
        defender()->attribute_cache[130] = defender()->base_attribute_cache[130] = value;
    }
    // Period, seconds left, the home side's margin (the defenders are away).
    static void SetClock(int32_t period, float left, int32_t home_margin) {
        GameFlow_SetFacts(GAMEFLOW_FACTS{period, 720.0f, left, 1, {home_margin, -home_margin}, 1.0f / 60.0f});
    }
    int32_t CountReactions(int32_t tries) {
        int32_t reacted = 0;
        for (int32_t i = 0; i < tries; ++i) {
            ActorMessage_ClearPosted();
            reacted += Defense_TryReaction(defender(), attacker(), 12, false, false) ? 1 : 0;
        }
        return reacted;
    }

    BHV_DEFENSE_TEST_SCENE world;
};

TEST_F(DefenseReactionsTest, PressureFactorByLevel) {
    Defense_SetPressureValuesForTesting(0.5f, 0.0f);
    const struct {
        int32_t level;
        float factor;
    } cases[] = {{1, 0.0f}, {2, 0.3f * 0.5f + 0.4f}, {3, 1.0f}, {4, 1.0f}, {0, 0.5f}};
    for (const auto& c : cases) {
        Def_SetPressureLevelForTesting(c.level);
        EXPECT_FLOAT_EQ(Defense_GetPressureFactor(defender(), attacker()), c.factor) << "level " << c.level;
    }
    // A shooting man is pressed fully at any level.
    Def_SetPressureLevelForTesting(1);
    MvsStateTypes_Set(attacker(), 21);
    EXPECT_FLOAT_EQ(Defense_GetPressureFactor(defender(), attacker()), 1.0f);
}

TEST_F(DefenseReactionsTest, LastSecondsOfACloseFourthPeriodMakeReactionsCertain) {
    SetClock(4, 1.0f, -2);  // the defenders lead by 2 with 1 s left
    EXPECT_EQ(CountReactions(40), 40);
    // Capped at certainty: a higher rating changes nothing.
    SetReactionRating(0.5f);
    EXPECT_EQ(CountReactions(40), 40);
}

TEST_F(DefenseReactionsTest, OutsideTheEndOfClockTheChanceStaysSmall) {
    SetClock(4, 1.3f, -2);
    const int32_t early = CountReactions(200);
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 50);
    // Trailing defenders at the end get no boost.
    SetClock(4, 1.0f, 2);
    EXPECT_LT(CountReactions(200), 50);
}

TEST_F(DefenseReactionsTest, PostedReactionCarriesTheAttacker) {
    SetReactionRating(1.0f);
    ASSERT_TRUE(Defense_TryReaction(defender(), attacker(), 13, false, false));
    ASSERT_EQ(ActorMessage_GetPostedCount(), 1);
    const ACTOR_MESSAGE_RECORD* posted = ActorMessage_GetPosted(0);
    EXPECT_EQ(posted->actor, defender());
    EXPECT_EQ(posted->kind, 13);
    EXPECT_EQ(posted->payload.actors[0], attacker());
    EXPECT_EQ(posted->payload.flag, 1);  // not reacted before
}

TEST_F(DefenseReactionsTest, NoPayloadMeansNoReaction) {
    SetReactionRating(1.0f);
    // Thirty messages use up the frame's pool.
    for (int32_t i = 0; i < 30; ++i)
        ASSERT_TRUE(ActorMessage_Post(world.scene.players[i % 10], 100 + i, ACTOR_MESSAGE_PAYLOAD{{nullptr, nullptr}, 0}));
    EXPECT_FALSE(Defense_TryReaction(defender(), attacker(), 12, false, false));
    EXPECT_EQ(ActorMessage_GetPostedCount(), 30);
}

TEST_F(DefenseReactionsTest, CheaperRotatorIsANearerTeammate) {
    // Attacker 3 is far from defender 0 but next to defender 2.
    world.Place(world.Attacker(3), 400, BasketZ() - 300.0f);
    world.Place(world.Defender(2), 380, BasketZ() - 320.0f);
    world.Place(defender(), -400, BasketZ() - 300.0f);
    for (int32_t n : {1, 3, 4}) world.Place(world.Defender(n), -600.0f, BasketZ() - 1200.0f);
    EXPECT_EQ(DefenseHelp_FindCheaperRotator(defender(), world.Attacker(3)), world.Defender(2));
    // Standing next to the attacker himself, nobody is cheaper.
    world.Place(defender(), 400, BasketZ() - 290.0f);
    EXPECT_EQ(DefenseHelp_FindCheaperRotator(defender(), world.Attacker(3)), nullptr);
}

TEST_F(DefenseReactionsTest, RotationDroppedWhenTheHandlersDefenderCoversTheHelpersMan) {
    AI_PLAYER* handler = attacker();
    AI_PLAYER* helper = world.Defender(1);
    world.Place(handler, 0, BasketZ() - 600.0f);
    world.Place(world.Attacker(1), 50, BasketZ() - 400.0f);   // the helper's man, toward the basket
    world.Place(defender(), 80, BasketZ() - 420.0f);          // the handler's defender stands by him
    DEFENSE_HELP_SET set{{handler, defender(), helper, world.Defender(2), world.Defender(3)}};
    EXPECT_TRUE(DefenseHelp_DropRotationIfCovered(handler, &set));
    EXPECT_EQ(set.actors[3], nullptr);
    EXPECT_EQ(set.actors[4], nullptr);
    // Too far from the helper's man: kept.
    world.Place(defender(), 300, BasketZ() - 600.0f);
    DEFENSE_HELP_SET kept{{handler, defender(), helper, world.Defender(2), world.Defender(3)}};
    EXPECT_FALSE(DefenseHelp_DropRotationIfCovered(handler, &kept));
    EXPECT_EQ(kept.actors[3], world.Defender(2));
    EXPECT_FALSE(DefenseHelp_DropRotationIfCovered(nullptr, &kept));
}

}  // namespace
