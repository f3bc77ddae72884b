// The defence's gambles in a world of ten players: team 0 attacks +z,
// team 1 defends; everybody stands far away unless a test places him.
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "basketball/ai/actor_message.h"
#include "basketball/ai/bhv_help.h"
#include "basketball/ai/def_gambles.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/pass_services.h"
#include "basketball/ai/player_queries.h"
#include "basketball/ai/teamai_queries.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/settings/gamesettings.h"

namespace {

constexpr int32_t kGamblesFacingMinusZ = 32768;

class DefGamblesTest : public ::testing::Test {
protected:
    DefGamblesTest() {
        for (int32_t n = 0; n < 5; ++n) {
            world.Place(world.Attacker(n), -600.0f + 100.0f * static_cast<float>(n), -900);
            world.Place(world.Defender(n), -600.0f + 100.0f * static_cast<float>(n), -1000);
        }
        saved_difficulty_ = GameSettings_GetDifficulty();
        ActorMessage_ClearPosted();
        Def_ClearChargeWatch();
    }
    ~DefGamblesTest() override {
        GameSettings_SetDifficulty(saved_difficulty_);
        ActorMessage_ClearPosted();
        Def_ClearChargeWatch();
        Defense_SetOnBallPressureSettingForTesting(0.5f);
        PassServices_SetRunSpeeds(640.08f, 640.08f);
        AiPlayerFacts_Clear();
    }
    static float BasketZ() { return CourtGeometry_Get()->BasketZ; }
    void SetRatings(AI_PLAYER* player, std::initializer_list<std::pair<int32_t, float>> ratings) {
        AI_PLAYER_FACTS facts = AiPlayerFacts_Make(player, nullptr, player->team == AI_GetTeam(0) ? 0 : 1);
        for (const auto& [attribute, rating] : ratings) facts.Attributes[attribute] = rating;
        AiPlayerFacts_Set(facts);
    }
    // The shooter `out` cm from the basket driving at it, his own defender
    // `ahead` cm toward the basket and `aside` cm off the line.
    void SetUpDrive(float out, float ahead, float aside) {
        world.MatchUp(0);
        world.Place(world.Attacker(0), 0, BasketZ() - out);
        world.Attacker(0)->direction = 0;
        world.Attacker(0)->velocity = KZVECTOR4{0, 0, 300, 0};
        world.Place(world.Defender(0), aside, BasketZ() - out + ahead);
        world.Defender(0)->direction = kGamblesFacingMinusZ;
        Def_ArmChargeWatch(world.Attacker(0));
    }

    TEAMAI_TEST_SCENE world;
    float saved_difficulty_ = 0.5f;
};

TEST_F(DefGamblesTest, ADefenderSetAheadOfTheShooterIsInTheChargePath) {
    SetUpDrive(300, 100, 50);
    EXPECT_TRUE(Def_IsInChargePath(world.Defender(0), world.Attacker(0)));
    // Off to the side by more than 121.92 cm, or not his man: no.
    world.Place(world.Defender(0), 130, BasketZ() - 200);
    EXPECT_FALSE(Def_IsInChargePath(world.Defender(0), world.Attacker(0)));
    // Under the basket: the nearest line point lies within 121.92 of it.
    SetUpDrive(200, 100, 50);
    EXPECT_FALSE(Def_IsInChargePath(world.Defender(0), world.Attacker(0)));
    // Behind the shooter, or with his bit used up, never.
    SetUpDrive(300, -100, 0);
    EXPECT_FALSE(Def_IsInChargePath(world.Defender(0), world.Attacker(0)));
    SetUpDrive(300, 100, 50);
    Def_ClearChargeWatch();
    EXPECT_FALSE(Def_IsInChargePath(world.Defender(0), world.Attacker(0)));
}

TEST_F(DefGamblesTest, EachDefenderRollsOnceForACharge) {
    SetUpDrive(300, 100, 50);
    AI_GetGameBall()->state = AIBALL_STATE_SHOT;
    Def_UpdateChargeWatch();
    const int32_t posted = ActorMessage_GetPostedCount();
    EXPECT_FALSE(Def_IsInChargePath(world.Defender(0), world.Attacker(0)));
    if (posted == 1) {
        EXPECT_EQ(ActorMessage_GetPosted(0)->kind, DEF_MESSAGE_TAKE_CHARGE);
        EXPECT_EQ(ActorMessage_GetPosted(0)->payload.actors[0], world.Attacker(0));
        EXPECT_EQ(Def_GetChargeWatchMask(), 0u);
    }
    ActorMessage_ClearPosted();
    for (int32_t frame = 0; frame < 20; ++frame) Def_UpdateChargeWatch();
    EXPECT_EQ(ActorMessage_GetPostedCount(), 0);
    // A ball that is neither held nor in flight ends the watch.
    AI_GetGameBall()->state = AIBALL_STATE_LOOSE;
    Def_UpdateChargeWatch();
    EXPECT_EQ(Def_GetChargeWatchShooter(), nullptr);
    AI_GetGameBall()->state = AIBALL_STATE_AT_REST;
}

TEST_F(DefGamblesTest, ChargeChanceScalesWithDifficultyAndHelp) {
    // Rating 0.7: base 0.3.
    SetRatings(world.Defender(0), {{127, 70}, {25, 70}});
    GameSettings_SetDifficulty(0.5f);
    const float level2 = Def_GetChargeChance(world.Defender(0));
    EXPECT_NEAR(level2, 0.3f, 1e-5f);
    GameSettings_SetDifficulty(1.0f);
    EXPECT_NEAR(Def_GetChargeChance(world.Defender(0)), 1.5f * level2, 1e-5f);
    GameSettings_SetDifficulty(0.0f);
    EXPECT_NEAR(Def_GetChargeChance(world.Defender(0)), 0.5f * level2, 1e-5f);
    ASSERT_EQ(Bhv_PushActorBehaviour(world.Defender(0), new BHV_HELPCOMMIT(world.Defender(0), world.Attacker(1))), 1);
    EXPECT_NEAR(Def_GetChargeChance(world.Defender(0)), level2, 1e-5f);
    SetRatings(world.Defender(0), {{127, 99}, {25, 99}});
    GameSettings_SetDifficulty(1.0f);
    EXPECT_FLOAT_EQ(Def_GetChargeChance(world.Defender(0)), 1.0f);
}

TEST_F(DefGamblesTest, AnOwnDefenderOutOfReachLosesToAnotherOnlyForKindsTwoThreeAndFive) {
    world.MatchUp(0);
    AI_PLAYER* handler = world.Attacker(0);
    world.Place(handler, 0, 0);
    handler->direction = 0;
    world.Place(world.Defender(0), 0, 160);
    world.Defender(0)->direction = kGamblesFacingMinusZ;
    world.Place(world.Defender(1), 200, 0);
    world.Defender(1)->direction = 3 * 16384;
    for (int32_t kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        const bool other = kind == 2 || kind == 3 || kind == 5;
        EXPECT_EQ(Def_FindStealCandidate(handler, kind), other ? world.Defender(1) : nullptr) << kind;
    }
    // Within 152.4 cm his own defender is the one.
    world.Place(world.Defender(0), 0, 150);
    EXPECT_EQ(Def_FindStealCandidate(handler, 2), world.Defender(0));
    EXPECT_EQ(Def_FindStealCandidate(handler, 0), world.Defender(0));
}

TEST_F(DefGamblesTest, StealKindCurvesAndTheirAddends) {
    EXPECT_FLOAT_EQ(Def_GetStealKindChance(0, 0, 0.0f), 0.1f);
    EXPECT_FLOAT_EQ(Def_GetStealKindChance(8, 0, 0.0f), 0.2f);
    EXPECT_FLOAT_EQ(Def_GetStealKindChance(2, 0, 0.0f), 0.4f);
    EXPECT_FLOAT_EQ(Def_GetStealKindChance(5, 0, 0.99f), 0.01f);
    EXPECT_FLOAT_EQ(Def_GetStealKindChance(6, 3, 0.0f), 0.2f);
    EXPECT_FLOAT_EQ(Def_GetStealKindChance(6, 9, 0.99f), 0.8f);
    EXPECT_FLOAT_EQ(Def_GetStealKindChance(6, 12, 0.99f), 0.0f);
    EXPECT_FLOAT_EQ(Def_GetStealKindChance(6, 40, 0.99f), 0.0f) << "moves clamp to 21";
    // Full pressure and the best steal rating make a kind-2 steal certain.
    Defense_SetOnBallPressureSettingForTesting(1.0f);
    SetRatings(world.Defender(0), {{23, 50}, {25, 50}, {128, 99}});
    SetRatings(world.Attacker(0), {{12, 50}});
    for (int32_t roll = 0; roll < 20; ++roll) EXPECT_TRUE(Def_RollStealSuccess(world.Defender(0), world.Attacker(0), 2, 0));
}

TEST_F(DefGamblesTest, LaneWeightNearTheBasket) {
    AI_PLAYER* receiver = world.Attacker(1);
    AI_PLAYER* defender = world.Defender(1);
    world.Place(receiver, 400, BasketZ() - 400);
    // 200 cm from the basket, at its height.
    const float rim = AI_GetOffenseBasketPosition().y;
    const KZVECTOR4 floor_catch{0, rim, BasketZ() - 200, 1};
    EXPECT_FLOAT_EQ(Def_GetInterceptLaneWeight(defender, receiver, floor_catch), 10.0f);
    EXPECT_FLOAT_EQ(Def_GetInterceptLaneWeight(defender, receiver, KZVECTOR4{0, rim, BasketZ() - 365.76f, 1}), 1.0f);
    EXPECT_NEAR(Def_GetInterceptLaneWeight(defender, receiver, KZVECTOR4{0, rim, BasketZ() - 289.56f, 1}), 7.395f,
                0.01f);
    // Standing between the receiver and the basket: weight 1.
    world.Place(defender, 200, BasketZ() - 200);
    EXPECT_FLOAT_EQ(Def_GetInterceptLaneWeight(defender, receiver, floor_catch), 1.0f);
}

TEST_F(DefGamblesTest, InterceptMarginWithoutFlightTimeOrSpeedIsMinusInfinity) {
    AI_PLAYER* defender = world.Defender(1);
    world.Place(defender, 0, 300);
    DEF_PASS_TIMING pass{{0, 150, 0, 1}, 100.0f, {0, 150, 600, 1}, 100.0f};
    KZVECTOR4 point{0, 150, 300, 1};
    EXPECT_EQ(Def_GetInterceptMargin(&point, defender, world.Attacker(1), pass, nullptr),
              -std::numeric_limits<float>::infinity());
    pass.catch_time = 101.0f;
    PassServices_SetRunSpeeds(640.08f, 0.0f);
    EXPECT_EQ(Def_GetInterceptMargin(&point, defender, world.Attacker(1), pass, nullptr),
              -std::numeric_limits<float>::infinity());
    PassServices_SetRunSpeeds(640.08f, 400.0f);
    // Standing on the lane's middle: the ball needs 0.5 s, he is there
    // already, and nearer the catch than a missing receiver (0.16 bonus).
    float flight = 0.0f;
    const float margin = Def_GetInterceptMargin(&point, defender, nullptr, pass, &flight);
    EXPECT_NEAR(flight, 0.5f, 1e-4f);
    EXPECT_NEAR(margin, 0.66f, 1e-4f);
}

TEST_F(DefGamblesTest, ALongPassTakesFacingOneAndTheLongPassFactor) {
    AI_PLAYER* defender = world.Defender(1);
    AI_PLAYER* receiver = world.Attacker(1);
    world.Place(defender, 0, 0);
    defender->direction = kGamblesFacingMinusZ;  // his back to the receiver
    world.Place(receiver, 0, 1400);
    DEF_PASS_TIMING pass{{0, 150, -100, 1}, 100.0f, {0, 150, 1300, 1}, 101.0f};
    KZVECTOR4 point = pass.catch_point;
    DEF_INTERCEPT_FACTORS factors{};
    Def_GetInterceptChance(defender, receiver, &point, pass, &factors);
    EXPECT_FLOAT_EQ(factors.facing, 1.0f);
    EXPECT_FLOAT_EQ(factors.long_pass, 2.0f);
    // A short pass reads the defender's facing instead.
    pass.release_point = KZVECTOR4{0, 150, 800, 1};
    point = pass.catch_point;
    Def_GetInterceptChance(defender, receiver, &point, pass, &factors);
    EXPECT_FLOAT_EQ(factors.long_pass, 1.0f);
    EXPECT_FLOAT_EQ(factors.facing, 0.05f);
}

TEST_F(DefGamblesTest, NoMarginNoChanceYetTheBestMarginIsStillSent) {
    AI_PLAYER* passer = world.Attacker(0);
    AI_PLAYER* receiver = world.Attacker(1);
    world.Place(passer, 0, -300);
    world.Place(receiver, 0, 300);
    // Everybody far from a quick pass: no chance for anyone.
    DEF_PASS_TIMING pass{{0, 150, -300, 1}, 100.0f, {0, 150, 300, 1}, 100.5f};
    KZVECTOR4 point{0, 150, 0, 1};
    DEF_INTERCEPT_FACTORS factors{};
    EXPECT_FLOAT_EQ(Def_GetInterceptChance(world.Defender(2), receiver, &point, pass, &factors), 0.0f);
    EXPECT_LE(factors.margin, 0.0f);
    EXPECT_FLOAT_EQ(factors.timing, 0.0f);
    // The nearest of them (Defender 4 at x = -200) is still the one sent.
    world.Place(world.Defender(4), 200, -900);
    Def_ChooseInterceptor(passer, receiver, pass, 5, 0);
    ASSERT_EQ(ActorMessage_GetPostedCount(), 1);
    const ACTOR_MESSAGE_RECORD* message = ActorMessage_GetPosted(0);
    EXPECT_EQ(message->kind, DEF_MESSAGE_INTERCEPT);
    EXPECT_EQ(message->actor, world.Defender(4));
    EXPECT_EQ(message->payload.actors[0], passer);
    EXPECT_EQ(message->payload.actors[1], receiver);
    EXPECT_EQ(message->payload.word, 5);
    EXPECT_FLOAT_EQ(message->payload.times[1], 100.5f);
    // A zero-length pass or the skip flag sends nobody.
    ActorMessage_ClearPosted();
    Def_ChooseInterceptor(passer, receiver, pass, 5, 1);
    pass.catch_point = pass.release_point;
    Def_ChooseInterceptor(passer, receiver, pass, 5, 0);
    EXPECT_EQ(ActorMessage_GetPostedCount(), 0);
}

TEST_F(DefGamblesTest, ShooterThreatNearTheBasketIsOne) {
    world.Place(world.Attacker(0), 0, BasketZ() - 300);
    EXPECT_FLOAT_EQ(Def_GetShooterThreat(world.Attacker(0)), 1.0f);
    SetRatings(world.Attacker(0), {{8, 99}});
    world.Place(world.Attacker(0), 0, BasketZ() - 579.12f);
    EXPECT_NEAR(Def_GetShooterThreat(world.Attacker(0)), 2.5f, 1e-4f);
    SetRatings(world.Attacker(0), {{8, 40}});
    EXPECT_NEAR(Def_GetShooterThreat(world.Attacker(0)), 0.1f, 1e-4f);
}

}  // namespace

namespace {

TEST_F(DefGamblesTest, ASecondContesterMustRateClearlyBetterUnlessFarTaller) {
    AI_PLAYER* shooter = world.Attacker(0);
    world.Place(shooter, 0, BasketZ() - 200);
    world.Place(world.Defender(1), 0, BasketZ() - 100);
    world.Place(world.Defender(2), 60, BasketZ() - 120);
    const KZVECTOR4 release = shooter->position;
    // Near the basket the block side counts: (21 + 2 x 27) / 3.
    SetRatings(world.Defender(1), {{21, 60}, {27, 60}, {25, 60}});
    SetRatings(world.Defender(2), {{21, 90}, {27, 90}, {25, 90}});
    EXPECT_TRUE(Def_IsBetterSecondContester(world.Defender(2), world.Defender(1), shooter, release, 200.0f));
    EXPECT_FALSE(Def_IsBetterSecondContester(world.Defender(1), world.Defender(2), shooter, release, 200.0f));
    SetRatings(world.Defender(2), {{21, 66}, {27, 66}, {25, 66}});
    EXPECT_FALSE(Def_IsBetterSecondContester(world.Defender(2), world.Defender(1), shooter, release, 200.0f))
        << "0.06 better is not enough";
    // More than 152.4 cm further from the release and not in the way: never.
    SetRatings(world.Defender(2), {{21, 90}, {27, 90}, {25, 90}});
    world.Place(world.Defender(2), 0, BasketZ() - 500);
    EXPECT_FALSE(Def_IsBetterSecondContester(world.Defender(2), world.Defender(1), shooter, release, 200.0f));
}

}  // namespace
