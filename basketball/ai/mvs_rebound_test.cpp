#include "basketball/ai/mvs_rebound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/contact_anim.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/mvs_motion_data.h"
#include "basketball/ai/mvs_support.h"
#include "basketball/ai/rebound_services.h"
#include "basketball/gameflow/gameflow_shots.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/anm_animation.h"
#include "common/ai/anm_test_records.h"

namespace {

// Live play after a missed shot: team 0 attacks, the ball comes off the rim.
class ReboundTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    ReboundTest() {
        GameType_SetGameState(GAME_STATE_LIVE);
        Mvs_ResetReboundSearchDelay();
        ReboundServices_Reset();
        AI_GetGameClock()->time = 50.0;
        offense = AI_GetOffenseTeam();
        defense = offense == AI_GetTeam(0) ? AI_GetTeam(1) : AI_GetTeam(0);
        ball.state = AIBALL_STATE_MISSED;
        ball.body.position = {0, 300, 0, 1};
        for (auto& side : players) {
            for (AI_PLAYER* player : side) {
                player->position = {1000, 0, 1000, 1};  // far away unless a test places him
                player->motion_data->last_request_id = player->controller->input.request;
            }
        }
    }
    ~ReboundTest() override {
        Mvs_ResetReboundSearchDelay();
        ReboundServices_Reset();
    }

    std::vector<AI_PLAYER*>& Side(AI_TEAM* team) { return team == AI_GetTeam(0) ? players[0] : players[1]; }

    // A player already going for the ball with a plan.
    MVS_REBOUND_STATE* Commit(AI_PLAYER* player, int32_t reachable, float contact_height = 300.0f,
                              int32_t search_mode = 0, float contact_time = 51.0f) {
        MVS_REBOUND_STATE* state = AI_New<MVS_REBOUND_STATE>(player);
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
        state->plan.reachable = reachable;
        state->plan.contact_point = {0, contact_height, 0, 1};
        state->plan.search_mode = search_mode;
        state->plan.contact_time = contact_time;
        return state;
    }

    AI_TEAM* offense = nullptr;
    AI_TEAM* defense = nullptr;
    const KZVECTOR4 point{0, 0, 0, 1};
};

TEST_F(ReboundTest, TeamWithTwoPlayersInReboundStatesGetsNoThird) {
    std::vector<AI_PLAYER*>& team = Side(defense);
    team[0]->position = {300, 0, 0, 1};
    team[1]->position = {400, 0, 0, 1};
    team[2]->position = {50, 0, 0, 1};  // nearer than both
    Commit(team[0], 1);
    Commit(team[1], 0);
    float distance = 0.0f;
    EXPECT_EQ(Mvs_FindTeamRebounder(&distance, point, defense), nullptr);
    // With one of them out of the chase the nearer player may go once an
    // opponent contests.
    Mvs_SwitchToEmptyState(team[1]);
    Commit(Side(offense)[0], 1, 295.0f);
    EXPECT_EQ(Mvs_FindTeamRebounder(&distance, point, defense), team[2]);
    EXPECT_FLOAT_EQ(distance, 50.0f);
}

TEST_F(ReboundTest, ChallengerMustBeNearEnoughAndTheBallContested) {
    std::vector<AI_PLAYER*>& team = Side(defense);
    AI_PLAYER* rival = team[0];
    AI_PLAYER* candidate = team[1];
    rival->position = {200, 0, 0, 1};
    MVS_REBOUND_STATE* rival_state = Commit(rival, 1, 300.0f);
    // Uncontested: never sent, however near.
    EXPECT_FALSE(Mvs_ShouldChallengeRebounder(candidate, 50.0f, rival, &rival_state->plan, point));
    Commit(Side(offense)[0], 1, 290.0f);  // an opponent whose contact is not 17.78 cm lower
    const struct {
        float candidate_distance;
        bool sent;
    } cases[] = {
        {200.0f + 121.93f, false},  // more than 121.92 farther: never
        {200.0f - 121.93f, true},   // more than 121.92 nearer: sent
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mvs_ShouldChallengeRebounder(candidate, c.candidate_distance, rival, &rival_state->plan, point), c.sent)
            << c.candidate_distance;
}

TEST_F(ReboundTest, LastShooterWaitsAFewFramesInHisState) {
    AI_PLAYER* shooter = Side(offense)[0];
    shooter->position = {50, 0, 0, 1};
    Side(offense)[1]->position = {150, 0, 0, 1};
    GameFlow_OnShotReleased(shooter, &ball);
    shooter->motion_data->time_in_state = 0.15f;
    float distance = 0.0f;
    EXPECT_EQ(Mvs_FindTeamRebounder(&distance, point, offense), Side(offense)[1]);
    shooter->motion_data->time_in_state = 0.16f;
    EXPECT_EQ(Mvs_FindTeamRebounder(&distance, point, offense), shooter);
    GameFlow_ResetShots();
}

TEST_F(ReboundTest, SearchGateByBallHeightAndRisingShot) {
    ball.body.position.y = 213.36f;
    EXPECT_TRUE(Mvs_ShouldSearchRebounders(&ball));
    ball.body.position.y = 213.35f;
    EXPECT_FALSE(Mvs_ShouldSearchRebounders(&ball));
    ball.body.position.y = 300.0f;
    ball.state = AIBALL_STATE_SHOT;
    ball.body.linear_velocity = {0, 100, 0, 0};
    ball.rim_contact_count = ball.backboard_contact_count = 0;
    EXPECT_FALSE(Mvs_ShouldSearchRebounders(&ball)) << "a rising shot nobody touched";
    ball.rim_contact_count = 1;
    EXPECT_TRUE(Mvs_ShouldSearchRebounders(&ball));
    ball.state = AIBALL_STATE_PASS;
    EXPECT_FALSE(Mvs_ShouldSearchRebounders(&ball));
    ball.state = AIBALL_STATE_MISSED;
    Mvs_DelayReboundSearch();
    EXPECT_FALSE(Mvs_ShouldSearchRebounders(&ball)) << "held after a block";
    AI_GetGameClock()->time += 0.17;
    EXPECT_TRUE(Mvs_ShouldSearchRebounders(&ball));
    GameType_SetGameState(GAME_STATE_DEAD_BALL);
    EXPECT_FALSE(Mvs_ShouldSearchRebounders(&ball));
}

TEST_F(ReboundTest, ContactAboveTheRimNearTheBasketIsRefused) {
    static const int kFakeClip = 0;
    ContactAnimEntry row{};
    row.animation = reinterpret_cast<const ANM_ANIMATION*>(&kFakeClip);
    ContactSearchResult result;
    ContactSearchResult_Clear(&result);
    result.row = &row;
    result.reachable = 1;
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const struct {
        float height;
        float off_centre;
        bool accepted;
    } cases[] = {
        {304.81f, 37.0f, false},
        {304.81f, 37.06f, true},
        {304.8f, 10.0f, true},  // at exactly 304.8 the keep-out does not apply
    };
    for (const auto& c : cases) {
        result.contact_point = {basket.x + c.off_centre, c.height, basket.z, 1};
        EXPECT_EQ(Mvs_IsReboundMoveAcceptable(result, Side(offense)[0]), c.accepted) << c.height << " " << c.off_centre;
    }
    result.row = nullptr;
    EXPECT_FALSE(Mvs_IsReboundMoveAcceptable(result, Side(offense)[0]));
}

TEST_F(ReboundTest, ContactPriorityByFootingSideAndWeight) {
    AI_PLAYER* attacker = Side(offense)[0];
    AI_PLAYER* defender = Side(defense)[0];
    EXPECT_EQ(Mvs_GetReboundContactPriority(attacker), 601);
    EXPECT_EQ(Mvs_GetReboundContactPriority(defender), 602);
    EXPECT_EQ(Mvs_AirborneReboundPriority(1.0f, 280.0f), 610);
    EXPECT_EQ(Mvs_AirborneReboundPriority(1.0f, 180.0f), 605);
    EXPECT_EQ(Mvs_AirborneReboundPriority(1.0f, 150.0f), 605);
    EXPECT_EQ(Mvs_AirborneReboundPriority(0.5f, 230.0f), 606);
    Mvs_GetQblData(attacker)->qbl_flags |= MVS_QBL_AIRBORNE;
    AI_SetPlayerWeightValue(attacker, 180.0f);
    EXPECT_EQ(Mvs_GetReboundContactPriority(attacker), 605);
    Mvs_GetQblData(attacker)->qbl_flags &= ~MVS_QBL_AIRBORNE;
    // An AI player without a reachable plan yields.
    Commit(attacker, 0);
    EXPECT_EQ(Mvs_GetReboundContactPriority(attacker), 570);
}

TEST_F(ReboundTest, DefenderPassesThePrimaryGateOnlyOnAQuarterOfDraws) {
    AI_PLAYER* defender = Side(defense)[0];
    AI_PLAYER* opponent = Side(offense)[0];
    // The predicted point far from the attacked basket, an opponent on it,
    // the defender 200 cm behind, facing it.
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const KZVECTOR4 predicted{0, 0, basket.z * 0.5f, 1};
    opponent->position = predicted;
    defender->position = {0, 0, predicted.z - 200.0f, 1};
    defender->direction = static_cast<int32_t>(Actor_GetHeadingTo(defender, predicted));
    EXPECT_FALSE(Rebound_PassesPrimaryGates(defender, predicted, 0.7499f));
    EXPECT_TRUE(Rebound_PassesPrimaryGates(defender, predicted, 0.75f));
}

TEST_F(ReboundTest, PrimaryTableNeedsAtLeast121_92FromThePoint) {
    AI_PLAYER* attacker = Side(offense)[0];
    AI_PLAYER* opponent = Side(defense)[0];
    const KZVECTOR4 predicted{0, 0, 0, 1};
    opponent->position = {0, 0, 20.0f, 1};
    for (const auto& [distance, passes] : {std::pair{121.92f, true}, std::pair{121.9f, false}}) {
        attacker->position = {0, 0, -distance, 1};
        attacker->direction = static_cast<int32_t>(Actor_GetHeadingTo(attacker, predicted));
        // The opponent stands nearer the point, but not by 91.44: move him onto it.
        opponent->position = predicted;
        EXPECT_EQ(Rebound_PassesPrimaryGates(attacker, predicted, 1.0f), passes) << distance;
    }
}

TEST(ReboundSearch, FallbackTablesByTheNearestOpponent) {
    const uint32_t a = 1u << REBOUND_TABLE_A, b = 1u << REBOUND_TABLE_B, c = 1u << REBOUND_TABLE_C;
    EXPECT_EQ(Rebound_GetFallbackTables(200.0f), a) << "only table A";
    EXPECT_EQ(Rebound_GetFallbackTables(100.0f), a | c);
    EXPECT_EQ(Rebound_GetFallbackTables(500.0f), a | b);
    EXPECT_EQ(Rebound_GetFallbackTables(-1.0f), a | b | c) << "no opponent";
}

TEST(ReboundSearch, OverTheBackChance) {
    EXPECT_NEAR(Rebound_OverTheBackChance(30.0f, 0.6f, 0.6f, false, 0.0f), 0.035f, 1e-6f);
    EXPECT_LT(Rebound_OverTheBackChance(200.0f, 0.6f, 0.6f, false, 0.0f), 0.0f) << "too far from the point";
    EXPECT_LT(Rebound_OverTheBackChance(100.0f, 0.8f, 0.6f, false, 0.0f), 0.0f) << "the man behind is much better";
    EXPECT_EQ(Rebound_OverTheBackChance(100.0f, 0.6f, 0.8f, false, 0.0f), 1.0f);
    EXPECT_NEAR(Rebound_OverTheBackChance(30.0f, 0.6f, 0.6f, true, 0.0f), 0.0175f, 1e-6f);
    EXPECT_EQ(Rebound_OverTheBackChance(30.0f, 0.6f, 0.6f, false, 200.0f), 1.0f);
}

TEST(ReboundSearch, RequiredRatingByJumpRise) {
    EXPECT_EQ(Rebound_RequiredRating(40.64f, 0), 0);
    EXPECT_EQ(Rebound_RequiredRating(60.96f, 0), 57);
    EXPECT_EQ(Rebound_RequiredRating(78.74f, 0), 75);
    EXPECT_EQ(Rebound_RequiredRating(78.74f, 0x4000), 64);
}

TEST(AvoidGoaltend, EntriesWithoutALandingTokenAreRefusedAndTheAccelerationIsFloored) {
    AVOID_GOALTEND_ENTRY entry{0, nullptr, 0.0f, 0.0f, 0.0f};
    EXPECT_FALSE(Mvs_PrepareAvoidGoaltendEntry(&entry, nullptr));
    const struct {
        float landing_time;
        float expected;
    } cases[] = {{0.0f, -1219.2f}, {-1.0f, -1219.2f}, {std::nanf(""), -1219.2f}, {0.5f, (100.0f - (0.5f * 50.0f + 90.0f)) / 0.25f}};
    for (const auto& c : cases) {
        const float a = Mvs_AvoidGoaltendAcceleration(1.0f, 100.0f, c.landing_time, 50.0f, 90.0f);
        EXPECT_TRUE(std::isfinite(a));
        EXPECT_FLOAT_EQ(a, c.expected) << c.landing_time;
    }
    EXPECT_FLOAT_EQ(Mvs_AvoidGoaltendAcceleration(1.0f, 0.0f, 0.1f, 500.0f, 100.0f), -1219.2f) << "floored";
}

TEST(AvoidGoaltend, ClipsAreTakenOnlyWithALandingTokenAfterTheStart) {
    const struct {
        bool with_token;
        float token_time;
        bool taken;
    } cases[] = {{false, 0.0f, false}, {true, 0.0f, false}, {true, 0.4f, true}};
    for (const auto& c : cases) {
        ANM_CLIP_SOURCE clip = AnmTest_RootClip(31, 0.0f);
        if (c.with_token) clip.tokens.push_back({34, c.token_time, {}});
        ANM_TEST_RECORD record = AnmTest_Build(clip);
        ASSERT_NE(record.Get(), nullptr);
        AVOID_GOALTEND_ENTRY entry{0, nullptr, 0.0f, 0.0f, 0.0f};
        EXPECT_EQ(Mvs_PrepareAvoidGoaltendEntry(&entry, record.Get()), c.taken) << c.with_token << " " << c.token_time;
        EXPECT_EQ(entry.animation != nullptr, c.taken);
        if (c.taken) {
            EXPECT_FLOAT_EQ(entry.landing_time, c.token_time);
        }
    }
}

TEST(ReboundStateRequests, AnswersOfTheRequestLayer) {
    EXPECT_EQ(MVS_REBOUND_STATE::AcceptRequest(23), 1);
    EXPECT_EQ(MVS_REBOUND_STATE::AcceptRequest(24), 1);
    EXPECT_EQ(MVS_REBOUND_STATE::AcceptRequest(120), 0);
}

TEST(ReboundContestBand, TheBallIsContestedOnlyLowEnoughAndNotRising) {
    EXPECT_TRUE(Rebound_IsInContestBand(300.0f, -100.0f));
    EXPECT_FALSE(Rebound_IsInContestBand(370.0f, -100.0f));
    EXPECT_FALSE(Rebound_IsInContestBand(274.32f, -100.0f));
    EXPECT_FALSE(Rebound_IsInContestBand(300.0f, 40.0f));   // rising faster than 30.48
    EXPECT_TRUE(Rebound_IsInContestBand(300.0f, 30.48f));
    EXPECT_FALSE(Rebound_IsInContestBand(330.0f, 30.0f));   // 339 cm 0.3 s ahead
}

TEST_F(ReboundTest, InTheBandBothTeamsChooseAndAboveItNobody) {
    ball.body.linear_velocity = {0, -100, 0, 0};
    auto choices = [] {
        std::vector<float> teams;
        for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
            if (std::string(AiTrace_GetEntry(i)->name) == "MVS_ChooseTeamRebounder")
                teams.push_back(AiTrace_GetEntry(i)->first);
        return teams;
    };
    AiTrace_Clear();
    MVS_CheckReboundContest(&ball);
    EXPECT_EQ(choices(), (std::vector<float>{1.0f, 0.0f}));  // offense first
    ball.body.position.y = 370.0f;
    AiTrace_Clear();
    MVS_CheckReboundContest(&ball);
    EXPECT_TRUE(choices().empty());
}

TEST_F(ReboundTest, AChooserFacesHisTargetNearItAndAheadOfTheBall) {
    AI_PLAYER* player = Side(defense)[0];
    player->position = {0, 0, -100, 1};
    Mvs_SetActorDirection(player, 0);  // facing +z, toward the target
    const KZVECTOR4 target{0, 0, 0, 1};
    const KZVECTOR4 ball_at{0, 300, 200, 1};
    const KZVECTOR4 toward_minus_z{0, 0, -1, 0};
    EXPECT_TRUE(Rebound_IsQualifiedChooser(player, target, ball_at, toward_minus_z));
    EXPECT_FALSE(Rebound_IsQualifiedChooser(player, target, ball_at, KZVECTOR4{0, 0, 1, 0}));  // behind it
    Mvs_SetActorDirection(player, 0x8000);  // his back to the target
    EXPECT_FALSE(Rebound_IsQualifiedChooser(player, target, ball_at, toward_minus_z));
    Mvs_SetActorDirection(player, 0);
    player->position = {0, 0, -190, 1};  // beyond 182.88 cm
    EXPECT_FALSE(Rebound_IsQualifiedChooser(player, target, ball_at, toward_minus_z));
}

TEST(ReboundContactFoul, ASlowContactIsNeverAFoulAndTheChanceFollowsAggression) {
    EXPECT_FALSE(Rebound_IsFoulableContact(400.0f, 150.0f));
    EXPECT_FALSE(Rebound_IsFoulableContact(400.0f, 200.0f));
    EXPECT_TRUE(Rebound_IsFoulableContact(400.0f, 201.0f));
    EXPECT_FALSE(Rebound_IsFoulableContact(99.0f, 400.0f));
    EXPECT_FLOAT_EQ(Rebound_GetFoulChance(0.5f, true, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(Rebound_GetFoulChance(0.5f, false, 1.0f), 0.125f);
    EXPECT_FLOAT_EQ(Rebound_GetFoulChance(0.75f, false, 1.0f), 0.5625f);
    EXPECT_FLOAT_EQ(Rebound_GetFoulChance(1.0f, false, 2.0f), 1.0f);
}

}  // namespace
