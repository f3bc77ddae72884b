#include "basketball/presentation/shottrackers.h"

#include <gtest/gtest.h>

#include <string>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/gameflow/gamestats_counting.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/history/historyeventdata.h"
#include "common/ai/ai_calltrace.h"
#include "common/history/history.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Four players (0 and 2 at home, attacking +z; 1 and 3 away), the game ball,
// a normal game in live play in period 2, and stat blocks for everyone.
class ShotTrackers : public testing::Test {
public:  // the case tables' functions reach the players and the ball
    ShotTrackers() : saved_flow_(*GameFlow_GetState()) {
        GameMode_InitSetup();
        GameType_ResetFacts();
        scene_ = new AI_TEST_SCENE(4);
        AI_SetGameBall(scene_->ball);
        scene_->ball->state = AIBALL_STATE_HELD;
        GameType_StartNormalGame();
        GameType_SetActive(false);
        GameType_SetGameState(10);
        GameFlow_GetState()->current_period = 2;
        GameFlow_GetState()->long_shot_value = 3;
        GameRules_SetShotValue(2);
        for (int i = 0; i < 4; ++i) {
            AiPlayerFacts_Set(AiPlayerFacts_Make(P(i), &records_[i], i % 2));
            GameStats_SetPeriodStats(P(i), &blocks_[i]);
        }
        setup_mode_ = GameMode_GetSetupMode();
        MvsShotQueries_Clear();
        History_SetWorldTime(0.0f);
        KZRandom_Seed(12345u);
        for (const SHOT_TRACKER* const* t = ShotTrackers_GetList(); *t; ++t) (*t)->Init();
        AiTrace_Clear();
    }
    ~ShotTrackers() override {
        for (const SHOT_TRACKER* const* t = ShotTrackers_GetList(); *t; ++t) (*t)->Reset();
        MvsShotQueries_Clear();
        GameMode_SetSetupMode(setup_mode_);
        GameStats_ResetStandIn();
        AiPlayerFacts_Clear();
        History_SetWorldTime(0.0f);
        GameType_DestroyCurrent();
        AI_SetGameBall(nullptr);
        delete scene_;
        *GameFlow_GetState() = saved_flow_;
        GameType_ResetFacts();
        GameMode_InitSetup();
    }

    AI_PLAYER* P(int i) const { return scene_->players[static_cast<size_t>(i)]; }
    AI_BALL* Ball() const { return scene_->ball; }
    static KZVECTOR4 At(float x, float z) { return {x, 0.0f, z, 1.0f}; }
    // The floor point under the home side's basket.
    static float BasketZ() { return CourtGeometry_Get()->BasketZ; }

    void Give(AI_PLAYER* player) { Ball()->owner = player; }

    static void UpdateAll(float seconds, int32_t frames = 1) {
        for (int32_t f = 0; f < frames; ++f)
            for (const SHOT_TRACKER* const* t = ShotTrackers_GetList(); *t; ++t)
                if ((*t)->Update) (*t)->Update(seconds, 0);
    }

    // Passer 0 to receiver 2, caught; the receiver holds the ball.
    void PassAndCatch(int value_flag = 1) {
        P(0)->position = At(-300.0f, 0.0f);
        P(2)->position = At(0.0f, 0.0f);
        ShotTrackers_PassReleased(P(0), P(2), Ball(), value_flag);
        Give(P(2));
        ShotTrackers_PassCaught(P(2));
    }

    // A made or missed shot of the shooter: assist first, then catch-and-shoot.
    TRACKED_SHOT Resolve(AI_PLAYER* shooter, bool made, bool three = false, bool free_throw = false) {
        TRACKED_SHOT shot{free_throw, three, 0u};
        if (made) {
            Assist_OnShotMade(shooter, &shot);
            CatchAndShoot_OnShotMade(shooter, &shot);
        } else {
            Assist_OnShotMissed(shooter, &shot);
            CatchAndShoot_OnShotMissed(shooter, &shot);
        }
        Pick_OnShotResolved();
        return shot;
    }

    static bool Traced(const char* name) {
        for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
            if (std::string(AiTrace_GetEntry(i)->name) == name) return true;
        return false;
    }

    GAME_FLOW_STATE saved_flow_;
    int setup_mode_ = 0;
    AI_TEST_SCENE* scene_ = nullptr;
    PLAYERDATA records_[4]{};
    GAME_PLAYER_STAT_BLOCK blocks_[4]{};
};

TEST_F(ShotTrackers, TheRecorderListsFiveTrackersInOrder) {
    const SHOT_TRACKER* const* list = ShotTrackers_GetList();
    int count = 0;
    while (list[count]) ++count;
    ASSERT_EQ(count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(list[i]->Init, nullptr) << i;
        EXPECT_NE(list[i]->Update, nullptr) << i;
        EXPECT_EQ(list[i]->OnGameHook, nullptr) << i;
    }
    EXPECT_NE(list[0]->OnPossessionChange, nullptr) << "assist";
    EXPECT_NE(list[1]->OnPossessionChange, nullptr) << "catch-and-shoot";
    EXPECT_EQ(list[2]->OnPossessionChange, nullptr) << "drive";
    EXPECT_EQ(list[3]->OnPossessionChange, nullptr) << "pick";
    EXPECT_NE(list[4]->OnPossessionChange, nullptr) << "post play";
}

TEST_F(ShotTrackers, AssistProbabilityAndSpeedWeightFollowTheirTables) {
    const std::pair<float, float> probability[] = {{0.0f, 1.0f}, {3.0f, 1.0f},  {3.25f, 0.9f}, {3.5f, 0.8f},
                                                   {4.0f, 0.4f}, {4.5f, 0.0f}, {9.0f, 0.0f}};
    for (auto [weighted, expected] : probability)
        EXPECT_NEAR(Assist_GetProbability(weighted), expected, 1e-5f) << weighted;
    const std::pair<float, float> weight[] = {{0.0f, 1.5f},     {4.4f, 1.5f},       {-4.4f, 1.5f},
                                              {-100.0f, 4.0f},  {4.4704f, 2.0f},    {136.3472f, 1.5f},
                                              {268.224f, 1.0f}, {1000.0f, 1.0f}};
    for (auto [speed, expected] : weight) EXPECT_NEAR(Assist_GetSpeedWeight(speed), expected, 1e-4f) << speed;
}

TEST_F(ShotTrackers, HoldingStillCountsOneAndAHalfAndDrivingFastCountsOne) {
    PassAndCatch();
    UpdateAll(kFrame, 120);  // two seconds standing still
    Resolve(P(2), true);
    EXPECT_NEAR(Assist_GetLastWeightedTime(), 3.0f, 1e-3f);
    EXPECT_EQ(Assist_WasCredited(), 1) << "3 s weighted is always credited";

    PassAndCatch();
    for (int f = 0; f < 120; ++f) {
        P(2)->position.z += 300.0f * kFrame;  // toward the basket at +z, faster than 268.224
        UpdateAll(kFrame);
    }
    Resolve(P(2), true);
    EXPECT_NEAR(Assist_GetLastWeightedTime(), 2.0f, 1e-3f);
}

TEST_F(ShotTrackers, HoldingStillForThreeSecondsIsNeverAnAssist) {
    for (int trial = 0; trial < 20; ++trial) {
        PassAndCatch();
        UpdateAll(kFrame, 181);  // just over 4.5 s weighted
        Resolve(P(2), true);
        EXPECT_EQ(Assist_WasCredited(), 0);
    }
    EXPECT_EQ(blocks_[0].play[0].assists, 0);
}

TEST_F(ShotTrackers, AWeightedHoldOfThreeAndAQuarterIsCreditedNineTimesInTen) {
    int credited = 0;
    constexpr int kTrials = 2000;
    for (int trial = 0; trial < kTrials; ++trial) {
        PassAndCatch();
        UpdateAll(2.1666667f);  // 3.25 s weighted standing still
        Resolve(P(2), true);
        EXPECT_NEAR(Assist_GetLastProbability(), 0.9f, 1e-4f);
        credited += Assist_WasCredited();
    }
    EXPECT_NEAR(static_cast<float>(credited) / kTrials, 0.9f, 0.025f);
}

TEST_F(ShotTrackers, ACreditedAssistCountsForBothPlayersInThePeriodAndTheGame) {
    P(0)->controller->slot = 3;
    PassAndCatch(7);
    UpdateAll(0.5f);
    const TRACKED_SHOT shot = Resolve(P(2), true, true);
    for (int record : {0, 2}) {
        EXPECT_EQ(blocks_[0].play[record].assists, 1) << record;
        EXPECT_EQ(blocks_[0].play[record].assist_points, 3) << "a three is worth the long value";
        EXPECT_EQ(blocks_[2].play[record].assisted_points, 3);
    }
    EXPECT_EQ(blocks_[0].play[1].assists, 0) << "other periods stay";
    EXPECT_TRUE(shot.classification & (1u << HISTORY_SHOT_BIT_ASSISTED));
    EXPECT_TRUE(Traced("GameStats_NotifyAssist"));
    EXPECT_TRUE(Traced("Stat_AnnouncePlayerChange"));
    ASSERT_TRUE(Traced("Actor_NotifyAssist"));
    EXPECT_EQ(Assist_WasCredited(), 1);
    EXPECT_EQ(Assist_WasQuick(), 1) << "caught half a second before the shot";
    EXPECT_EQ(Assist_GetPasserRecord(), &records_[0]);
    EXPECT_FLOAT_EQ(Assist_GetPassPosition().x, -300.0f);
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
        const AI_TRACE_ENTRY* entry = AiTrace_GetEntry(i);
        if (std::string(entry->name) != "Actor_NotifyAssist") continue;
        EXPECT_EQ(entry->first, 7.0f) << "the pass's value flag";
        EXPECT_EQ(entry->second, 3.0f) << "the passer's controller slot";
    }
    UpdateAll(2.0f);
    Resolve(P(2), true);
    EXPECT_EQ(blocks_[0].play[0].assists, 1) << "one pass, one assist";
    EXPECT_EQ(Assist_WasCredited(), 0);
}

TEST_F(ShotTrackers, WithoutCountingTheAssistIsOnlyToldToThePasser) {
    GameMode_SetSetupMode(4);  // free practice counts nothing
    PassAndCatch();
    const TRACKED_SHOT shot = Resolve(P(2), true);
    EXPECT_EQ(blocks_[0].play[0].assists, 0);
    EXPECT_EQ(shot.classification, 0u);
    EXPECT_FALSE(Traced("GameStats_NotifyAssist"));
    EXPECT_TRUE(Traced("Actor_NotifyAssist"));
    EXPECT_EQ(Assist_WasCredited(), 1);
}

TEST_F(ShotTrackers, PassesThatArmNothingAndEventsThatDisarm) {
    struct Case {
        const char* name;
        void (*interfere)(ShotTrackers* t);
    };
    const Case cases[] = {
        {"a pass to an opponent", [](ShotTrackers* t) { ShotTrackers_PassReleased(t->P(0), t->P(1), t->Ball(), 1); }},
        {"another player catches", [](ShotTrackers* t) { ShotTrackers_PassCaught(t->P(0)); }},
        {"the ball goes into a new pass",
         [](ShotTrackers* t) {
             t->Ball()->state = AIBALL_STATE_PASS;
             ShotTrackers_BallStateChanged(t->Ball());
         }},
        {"a miss", [](ShotTrackers* t) { t->Resolve(t->P(2), false); }},
        {"another player scores", [](ShotTrackers* t) { t->Resolve(t->P(0), true); }},
    };
    for (const Case& c : cases) {
        PassAndCatch();
        c.interfere(this);
        Resolve(P(2), true);
        EXPECT_EQ(Assist_WasCredited(), 0) << c.name;
    }
    GameType_SetGameState(5);
    PassAndCatch();
    Resolve(P(2), true);
    EXPECT_EQ(Assist_WasCredited(), 0) << "outside in-bound and live play";
    EXPECT_EQ(blocks_[0].play[0].assists, 0);
}

TEST_F(ShotTrackers, AFreeThrowNeverCreditsAnAssistOrACatchAndShoot) {
    PassAndCatch();
    const TRACKED_SHOT shot = Resolve(P(2), true, false, true);
    EXPECT_EQ(shot.classification, 0u);
    EXPECT_EQ(blocks_[0].play[0].assists, 0);
    EXPECT_EQ(blocks_[2].scoring[0].catch_and_shoot_attempted, 0);
}

TEST_F(ShotTrackers, ACatchAndShootNeedsTheShotWithinASecondWithoutADribble) {
    PassAndCatch();
    UpdateAll(0.9f);
    TRACKED_SHOT shot = Resolve(P(2), true);
    EXPECT_TRUE(shot.classification & (1u << HISTORY_SHOT_BIT_CATCH_AND_SHOOT));
    for (int record : {0, 2}) {
        EXPECT_EQ(blocks_[2].scoring[record].catch_and_shoot_attempted, 1);
        EXPECT_EQ(blocks_[2].scoring[record].catch_and_shoot_made, 1);
        EXPECT_EQ(blocks_[2].scoring[record].catch_and_shoot_points, 2);
    }
    PassAndCatch();
    UpdateAll(0.5f, 2);
    Resolve(P(2), false);
    EXPECT_EQ(blocks_[2].scoring[0].catch_and_shoot_attempted, 1) << "held a full second";

    MVS_ACTOR_DATA* motion = P(2)->motion_data;
    ASSERT_NE(motion, nullptr);
    motion->flags = 0x40;
    PassAndCatch();
    UpdateAll(0.1f);
    Resolve(P(2), false);
    EXPECT_EQ(blocks_[2].scoring[0].catch_and_shoot_attempted, 1) << "a dribble";
    motion->flags = 0;
    PassAndCatch();
    UpdateAll(0.1f);
    Resolve(P(2), false);
    EXPECT_EQ(blocks_[2].scoring[0].catch_and_shoot_attempted, 2) << "a miss counts the attempt";
    EXPECT_EQ(blocks_[2].scoring[0].catch_and_shoot_made, 1);
}

TEST_F(ShotTrackers, ADriveStartsBeyond304CentimetresAndEndsInside228) {
    struct Case {
        float from, to;
        bool fast_break;
        bool expected;
    };
    const Case cases[] = {{305.0f, 228.0f, false, true},
                          {304.0f, 228.0f, false, false},
                          {305.0f, 229.0f, false, false},
                          {305.0f, 228.0f, true, false}};
    const float basket = BasketZ();
    for (const Case& c : cases) {
        P(2)->position = At(0.0f, basket - c.from);
        Give(P(2));
        ShotTrackers_BallGained(P(2));
        UpdateAll(kFrame);
        P(2)->position = At(0.0f, basket - c.to);
        UpdateAll(kFrame);
        EXPECT_EQ(Drive_IsDrive(P(2), c.fast_break), c.expected) << c.from << " -> " << c.to;
        EXPECT_FALSE(Drive_IsDrive(P(0), false)) << "only the player who gained the ball";
    }
    P(2)->position = At(0.0f, basket - 250.0f);
    ShotTrackers_BallGained(P(2));
    P(2)->position = At(0.0f, basket - 400.0f);
    UpdateAll(kFrame);
    P(2)->position = At(0.0f, basket - 200.0f);
    EXPECT_TRUE(Drive_IsDrive(P(2), false)) << "the farthest point while holding the ball counts";
}

TEST_F(ShotTrackers, APickShotComesFromTheScreenerOrTheHandlerWithinThreeAndAHalfSeconds) {
    Give(P(0));
    History_SetWorldTime(10.0f);
    ShotTrackers_PickSet(P(2));
    History_SetWorldTime(13.5f);
    UpdateAll(kFrame);
    EXPECT_TRUE(Pick_IsPickShot(P(0)));
    EXPECT_TRUE(Pick_IsPickShot(P(2)));
    EXPECT_FALSE(Pick_IsPickShot(P(1)));
    History_SetWorldTime(13.6f);
    EXPECT_FALSE(Pick_IsPickShot(P(0))) << "too late";

    struct Case {
        const char* name;
        void (*end)(ShotTrackers* t);
    };
    const Case endings[] = {
        {"a third player holds the ball", [](ShotTrackers* t) { t->Give(t->P(1)); }},
        {"the ball is loose", [](ShotTrackers* t) { t->Ball()->state = AIBALL_STATE_MISSED; }},
        {"play stops", [](ShotTrackers*) { GameType_SetGameState(8); }},
    };
    for (const Case& c : endings) {
        Give(P(0));
        Ball()->state = AIBALL_STATE_HELD;
        GameType_SetGameState(10);
        History_SetWorldTime(20.0f);
        ShotTrackers_PickSet(P(2));
        c.end(this);
        UpdateAll(kFrame);
        EXPECT_FALSE(Pick_IsPickShot(P(2))) << c.name;
    }
    GameType_SetGameState(10);
    Give(P(1));
    ShotTrackers_PickSet(P(2));
    EXPECT_FALSE(Pick_IsPickShot(P(2))) << "a screen for an opponent";
    Give(P(0));
    ShotTrackers_PickSet(P(2));
    Pick_OnShotResolved();
    EXPECT_FALSE(Pick_IsPickShot(P(2))) << "the shot ends the pick";
}

TEST_F(ShotTrackers, APostPlayFollowsAPostUpOrAPostShot) {
    Give(P(2));
    MvsShotQueries_SetPostingUp(P(2));
    UpdateAll(kFrame);
    MvsShotQueries_SetPostingUp(nullptr);
    UpdateAll(2.0f);
    EXPECT_TRUE(PostPlay_IsPostShot(P(2))) << "within 2.25 s of the post-up";
    Ball()->state = AIBALL_STATE_SHOT;
    UpdateAll(1.0f);
    EXPECT_TRUE(PostPlay_IsPostShot(P(2))) << "marked while the shot is in the air";
    Ball()->state = AIBALL_STATE_HELD;
    UpdateAll(kFrame);
    EXPECT_FALSE(PostPlay_IsPostShot(P(2))) << "the mark ends with the shot and the timer ran out";

    const MVS_SHOT_DATA hook{18, 0};
    MvsShotQueries_SetShooting(P(0), &hook);
    EXPECT_TRUE(PostPlay_IsPostShot(P(0))) << "a post shot marks its shooter";
    const MVS_SHOT_DATA fade{16, 9};
    MvsShotQueries_SetShooting(P(2), &fade);
    EXPECT_FALSE(PostPlay_IsPostShot(P(2))) << "this kind keeps the mark where it was";
    const MVS_SHOT_DATA jumper{5, 0};
    MvsShotQueries_SetShooting(P(2), &jumper);
    EXPECT_FALSE(PostPlay_IsPostShot(P(2)));
}

}  // namespace
