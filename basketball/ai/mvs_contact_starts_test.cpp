#include "basketball/ai/mvs_contact_starts.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/contact_start_services.h"
#include "basketball/ai/mvs_collision_state.h"
#include "basketball/ai/mvs_locomotion_content.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_scoring_counter.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameclock.h"

namespace {

class ContactStarts : public ::testing::Test {
protected:
    ContactStarts() : scene_(2) {
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        AI_SetOffenseDirection(1);
        Mvs_SetFlopStartAnswer(true);
        GameRule_SetNoChargeOnHolder(false);
        attacker_ = scene_.players[0];
        defender_ = scene_.players[1];
    }
    ~ContactStarts() override {
        Mvs_SetFlopStartAnswer(true);
        AI_GetGameClock()->last_step = 0.0f;
        GameType_DestroyCurrent();
    }
    static int32_t StateType(AI_ACTOR* actor) {
        MVS_STATE* state = Mvs_GetCurrentState(actor);
        return state ? state->GetStateType() : -1;
    }
    // A cutter in the attacked lane running at +z, the defender set ahead.
    void PlaceCutAcrossTheLane(float defender_x) {
        attacker_->position = Vec(0, 0, 1100.0f, 1);
        attacker_->direction = 0;
        attacker_->heading = 0;
        attacker_->velocity = Vec(0, 0, 300.0f);
        attacker_->controller->input.inputFlags |= CON_COMMAND_SPRINT;
        defender_->position = Vec(defender_x, 0, 1190.0f, 1);
        defender_->direction = 0x8000;
        defender_->heading = 0x8000;
    }

    LOCOMOTION_CONTENT content_;
    AI_TEST_SCENE scene_;
    AI_PLAYER* attacker_ = nullptr;
    AI_PLAYER* defender_ = nullptr;
};

TEST_F(ContactStarts, ASlowDownNeedsAFreeMotionAndTheBallWhenWalking) {
    if (!content_.loaded) GTEST_SKIP() << "qbl_animations.iff was not built";
    AI_PLAYER* player = attacker_;
    player->motion_data->speed_class = 2;
    player->velocity = Vec(0, 0, 100.0f);
    player->speed = 100.0f;
    EXPECT_EQ(SlowDown_Start(player, 0, player->position), 0) << "a walking player without the ball";
    scene_.ball->AttachToPlayer(player);
    player->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    EXPECT_EQ(SlowDown_Start(player, 0, player->position), 0) << "busy motion";
    player->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    ASSERT_EQ(SlowDown_Start(player, 1, player->position), 1);
    ASSERT_EQ(StateType(player), 38);
    auto* state = static_cast<MVS_SLOW_DOWN_STATE*>(Mvs_GetCurrentState(player));
    EXPECT_EQ(state->running, 0);
    EXPECT_EQ(state->has_ball, 1);
    EXPECT_FLOAT_EQ(state->length_limit, 0.0f);
    EXPECT_GE(state->rate, 0.9f);
    EXPECT_LT(state->rate, 1.1f);
    EXPECT_EQ(AiTrace_CountNamed("Actor_RequestEffort"), 1) << "a turning stop asks for effort";
    EXPECT_NE(player->motion_data->flags & MVS_FLAG_REQUEST_LOCK, 0u) << "the stop keeps the motion busy";
}

TEST_F(ContactStarts, ARunningStopKeepsItsRateInBoundsAndNeedsToRunAlongItsFacing) {
    if (!content_.loaded) GTEST_SKIP() << "qbl_animations.iff was not built";
    AI_PLAYER* player = attacker_;
    player->motion_data->speed_class = 5;
    player->direction = 0;
    player->speed = 500.0f;
    player->velocity = Vec(500.0f, 0, 0);
    EXPECT_EQ(SlowDown_Start(player, 0, player->position), 0) << "travelling 90 degrees off his facing";
    player->velocity = Vec(0, 0, 900.0f);
    ASSERT_EQ(SlowDown_Start(player, 0, player->position), 1) << "a running stop needs no ball";
    auto* state = static_cast<MVS_SLOW_DOWN_STATE*>(Mvs_GetCurrentState(player));
    EXPECT_EQ(state->running, 1);
    EXPECT_EQ(state->has_ball, 0);
    EXPECT_FLOAT_EQ(state->rate, 1.25f) << "far faster than any clip: the rate is capped";
    EXPECT_GT(state->length_limit, 0.0f);
    EXPECT_LE(state->length_limit, 1.0f);
    EXPECT_EQ(AiTrace_CountNamed("Actor_RequestEffort"), 0) << "no turn, no effort";
}

TEST_F(ContactStarts, TheRulingGathersItsFactsFromBothPlayers) {
    attacker_->position = Vec(0, 0, 0, 1);
    attacker_->velocity = Vec(0, 0, 400.0f);
    attacker_->motion_data->speed_class = 5;
    defender_->position = Vec(0, 0, 60.0f, 1);
    defender_->velocity = Vec(0, 0, 0);
    defender_->motion_data->speed_class = 1;
    defender_->motion_data->still_time = 0.5f;
    CHARGE_RULING_FACTS facts = Contact_GatherChargeFacts(defender_, attacker_, -1.0f, 0);
    EXPECT_TRUE(facts.sector_contact) << "the two bodies overlap";
    EXPECT_FALSE(facts.approach_off_line) << "he runs straight at the defender";
    EXPECT_NEAR(facts.set_time, 0.47f, 1e-5f);
    EXPECT_FLOAT_EQ(facts.angle_value, 1.0f) << "square on his way to the basket";
    EXPECT_EQ(facts.no_foul_result, CONTACT_NO_FOUL_HARD) << "a runner's contact is a hard one";
    EXPECT_FLOAT_EQ(facts.closing_curve, 0.75f) << "400 cm/s closing on the 100..500 line";

    defender_->motion_data->speed_class = 4;
    defender_->velocity = Vec(300.0f, 0, 0);
    facts = Contact_GatherChargeFacts(defender_, attacker_, -1.0f, 0);
    EXPECT_FLOAT_EQ(facts.set_time, -0.03f) << "a moving defender is not set";
    EXPECT_TRUE(facts.defender_moving);
    EXPECT_FALSE(facts.defender_sliding_with_attacker) << "he moves across the attacker's line";

    attacker_->velocity = Vec(-400.0f, 0, 0);
    EXPECT_EQ(Contact_RuleChargeOrBlock(defender_, attacker_, -1.0f, 0), CONTACT_NONE)
        << "one frame of contact is no contact";
    EXPECT_EQ(Contact_RuleChargeOrBlock(defender_, attacker_, 1.0f, 0), CONTACT_NO_FOUL)
        << "given a strength, an attacker moving away from the defender fouls nobody";
}

TEST_F(ContactStarts, AFlopStartsByKindAndCallsNothingWithoutACollision) {
    attacker_->position = Vec(0, 0, 0, 1);
    defender_->position = Vec(0, 0, 60.0f, 1);
    Mvs_SetFlopStartAnswer(false);
    EXPECT_EQ(Flop_TryStart(defender_, attacker_, 1, 0), 0);
    Mvs_SetFlopStartAnswer(true);
    AiTrace_Clear();
    EXPECT_EQ(Flop_TryStart(defender_, attacker_, 1, 0), 1);
    EXPECT_EQ(AiTrace_CountNamed("Mvs_StartFlopOrStumble"), 1);
    ASSERT_GE(AiTrace_GetCount(), 1);
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(0)->first, 1.0f) << "forced: a flop";
    AiTrace_Clear();
    attacker_->motion_data->speed_class = 2;
    EXPECT_EQ(Flop_TryStart(defender_, attacker_, 0, 1), 1);
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(0)->first, 2.0f) << "a soft contact: a stumble";
    EXPECT_EQ(AiTrace_CountNamed("EVT_ChargingFoul"), 0) << "the attacker has no ball";
}

TEST_F(ContactStarts, AChargeIsCalledInTheFormTheBallStateAsks) {
    // The stopping form tells the fouled defender's ability record; the
    // other form is the attacker's personal foul.
    const struct {
        int32_t ball_state;
        bool attacker_shooter;
        bool stopping;
    } cases[] = {{AIBALL_STATE_HELD, false, true},
                 {AIBALL_STATE_PASS, false, true},
                 {AIBALL_STATE_SHOT, false, true},
                 {AIBALL_STATE_SHOT, true, false},
                 {AIBALL_STATE_LOOSE, false, false}};
    AI_SetGameBall(scene_.ball);
    for (const auto& c : cases) {
        AiTrace_Clear();
        scene_.ball->state = c.ball_state;
        scene_.ball->shooter = c.attacker_shooter ? attacker_ : nullptr;
        Contact_CallCharge(defender_, attacker_);
        EXPECT_EQ(AiTrace_CountNamed("Ability_NoteChargeDrawn"), c.stopping ? 1 : 0) << c.ball_state;
        if (!c.stopping) EXPECT_EQ(AiTrace_CountNamed("EVT_DefensiveOffballFoul"), 1) << c.ball_state;
    }
    AI_SetGameBall(nullptr);
}

TEST_F(ContactStarts, AnOffballChargeNeedsACuttingAttackerInTheLane) {
    if (!content_.loaded) GTEST_SKIP() << "qbl_animations.iff was not built";
    PlaceCutAcrossTheLane(0.0f);
    EXPECT_EQ(OffballCharge_Start(defender_, attacker_, 1), 0) << "kind 1 never starts";
    attacker_->controller->input.inputFlags &= ~CON_COMMAND_SPRINT;
    EXPECT_EQ(OffballCharge_Start(defender_, attacker_, 4), 0) << "command flag bit 0 clear";
    PlaceCutAcrossTheLane(0.0f);
    attacker_->position.z = 0.0f;
    defender_->position.z = 90.0f;
    EXPECT_EQ(OffballCharge_Start(defender_, attacker_, 4), 0) << "outside the lane";
    PlaceCutAcrossTheLane(0.0f);
    attacker_->direction = 0x3000;
    EXPECT_EQ(OffballCharge_Start(defender_, attacker_, 4), 0) << "facing 67 degrees off his body heading";
    PlaceCutAcrossTheLane(0.0f);

    int32_t entry = -1;
    ASSERT_EQ(OffballCharge_ChooseAnimation(defender_, attacker_, &entry), 1);
    EXPECT_EQ(entry, 0) << "the defender stands on entry 0's spot, facing the cutter";
    ASSERT_EQ(OffballCharge_Start(defender_, attacker_, 4), 1);
    ASSERT_EQ(StateType(attacker_), 50);
    ASSERT_EQ(StateType(defender_), 50);
    auto* leader = static_cast<MVS_2P_OFFBALL_CHARGE_STATE*>(Mvs_GetCurrentState(attacker_));
    EXPECT_EQ(leader->partner, defender_);
    EXPECT_EQ(leader->result_kind, 4);
    EXPECT_FLOAT_EQ(leader->call_delay, 1.5f);
    EXPECT_EQ(AiTrace_CountNamed("MultiAnim_StartPairAnimation"), 1);

    AiTrace_Clear();
    AI_GetGameClock()->last_step = 1.0f;
    leader->Update();
    EXPECT_EQ(AiTrace_CountNamed("Mvs_PlayContactReaction"), 0) << "0.5 s of the delay left";
    leader->Update();
    leader->Update();
    EXPECT_EQ(AiTrace_CountNamed("Mvs_PlayContactReaction"), 1) << "the call fires once";
}

}  // namespace
