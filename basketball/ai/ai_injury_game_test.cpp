#include <gtest/gtest.h>

#include "basketball/ai/ai_injury_game.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/injurytypes.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype_base.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "common/frontend/attractdemo.h"
#include "common/online/online.h"
#include "common/settings/gamesettings.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/modesettings.h"
#include "qbl/roster/coach.h"
#include "qbl/roster/injuries.h"
#include "qbl/roster/team.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/roster_testing.h"

namespace {

GAMEMODE_DATA g_ModeRecord;

// Four court players (two a side) with roster records, in live play of the
// first period with ten minutes left and injuries on.
class GameInjuries : public ::testing::Test {
protected:
    GameInjuries() : scene_(4) {
        GameMode_BindData(&g_ModeRecord);
        GameMode_Reset();
        for (int i = 0; i < 4; ++i) {
            records_[i] = BlankPlayer();
            scene_.players[i]->roster_record = &records_[i];
        }
        GameType_SetRuleFlag(6, 1);
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        SetClock(1, 600.0f);
        AI_ResetTeamInjuryCounts();
        AI_CreateInjuryGameData();
    }
    ~GameInjuries() override {
        AI_DestroyInjuryGameData();
        AI_ResetTeamInjuryCounts();
        GameType_SetRuleFlag(6, 0);
        GameType_DestroyCurrent();
        GameFlow_ResetFacts();
        GameSettings_Reset();
        GameMode_Reset();
    }
    void SetClock(int period, float left) {
        GAMEFLOW_FACTS facts = {period, 720.0f, left, 1, {0, 0}, 1.0f / 60.0f};
        GameFlow_SetFacts(facts);
    }
    AI_PLAYER* player(int i) { return scene_.players[i]; }

    AI_TEST_SCENE scene_;
    PLAYERDATA records_[4];
};

TEST_F(GameInjuries, NobodyIsHurtLateInAPeriod) {
    struct CASE {
        int period;
        float left;
        bool allowed;
    } cases[] = {{1, 25.0f, false}, {1, 25.5f, true}, {3, 20.0f, false}, {4, 120.0f, false},
                 {4, 121.0f, true}, {5, 119.0f, false}, {6, 200.0f, true}};
    for (const CASE& c : cases) {
        SetClock(c.period, c.left);
        EXPECT_EQ(AI_CanActorBeInjured(player(0)), c.allowed) << c.period << " " << c.left;
    }
}

TEST_F(GameInjuries, RulesStateAndARunningEventRefuse) {
    EXPECT_TRUE(AI_CanActorBeInjured(player(0)));
    GameType_SetRuleFlag(6, 0);
    EXPECT_FALSE(AI_CanActorBeInjured(player(0)));
    GameType_SetRuleFlag(6, 1);
    GameType_SetGameState(3);
    EXPECT_FALSE(AI_CanActorBeInjured(player(0)));
    GameType_SetGameState(10);
    AI_GetInjuryGameData()->active = 1;
    EXPECT_FALSE(AI_CanActorBeInjured(player(0)));
    EXPECT_TRUE(AI_IsInjuryEventActive());
}

TEST_F(GameInjuries, TheAttractDemoAndOnlineShortModesInjureNobody) {
    ASSERT_TRUE(AI_CanActorBeInjured(player(0)));
    const int setup_mode = GameMode_GetSetupMode();
    Attract_SetDemoRunning(true);
    EXPECT_FALSE(AI_CanActorBeInjured(player(0)));
    Attract_SetDemoRunning(false);
    const struct { int mode; bool online; bool allowed; } cases[] = {
        {5, false, true}, {5, true, false}, {6, true, false}, {12, true, false}, {1, true, true}, {4, false, false}};
    for (const auto& c : cases) {
        GameMode_SetSetupMode(c.mode);
        Online_SetMatchType(c.online ? ONLINE_MATCH_TYPE_STREET : ONLINE_MATCH_TYPE_NONE);
        EXPECT_EQ(AI_CanActorBeInjured(player(0)), c.allowed) << c.mode << " online " << c.online;
    }
    Online_SetMatchType(ONLINE_MATCH_TYPE_NONE);
    GameMode_SetSetupMode(setup_mode);
}

TEST_F(GameInjuries, OnlyTheOtherPlayersCountAsReplacements) {
    // Player 2 is the only teammate of player 0: once he is out, player 0 is safe
    // even though he himself could still play.
    player(2)->evaluation_state = AI_INJURY_EVALUATION_OUT;
    EXPECT_FALSE(AI_CanActorBeInjured(player(0)));
    player(2)->evaluation_state = 0;
    Player_SetInjuryState(&records_[2], 0, AVAILABILITY_OUT);
    EXPECT_FALSE(AI_CanActorBeInjured(player(0)));
    Player_SetInjuryState(&records_[2], 0, 0);
    EXPECT_TRUE(AI_CanActorBeInjured(player(0)));
}

TEST_F(GameInjuries, AtTheLimitOnlyAnAlreadyInjuredPlayerCanBeHurt) {
    EXPECT_EQ(AI_GetMaxGameInjuries(player(0)->team), 3);
    Player_SetInjuryType(&records_[0], 0, 4);
    for (int i = 0; i < 3; ++i) Injury_RecordOnActor(player(0), &records_[0]);
    EXPECT_EQ(AI_GetTeamInjuryCount(0), 3);
    EXPECT_TRUE(AI_CanActorBeInjured(player(0)));
    Player_SetInjuryType(&records_[0], 0, 0);
    EXPECT_FALSE(AI_CanActorBeInjured(player(0)));
    ModeSettings_SetCPUInjuryFrequency(75);
    EXPECT_EQ(AI_GetMaxGameInjuries(player(0)->team), 4);
    EXPECT_TRUE(AI_CanActorBeInjured(player(0)));
    ModeSettings_SetCPUInjuryFrequency(50);
}

TEST_F(GameInjuries, ReturnFromEvaluationDependsOnTheRecord) {
    player(0)->evaluation_state = AI_INJURY_EVALUATION_OFF;
    player(0)->return_time = 100.0f;
    player(1)->evaluation_state = AI_INJURY_EVALUATION_OFF;
    player(1)->return_time = 100.0f;
    Player_SetInjuryType(&records_[1], 0, 1);
    Player_SetInjuryState(&records_[1], 0, AVAILABILITY_OUT);
    AI_UpdateInjuryReturns(99.0f);
    EXPECT_EQ(player(0)->evaluation_state, AI_INJURY_EVALUATION_OFF);
    AI_UpdateInjuryReturns(100.0f);
    EXPECT_EQ(player(0)->evaluation_state, AI_INJURY_EVALUATION_CLEARED);
    EXPECT_EQ(player(1)->evaluation_state, AI_INJURY_EVALUATION_OUT);
}

TEST_F(GameInjuries, ChanceOfTheWorkedExample) {
    // Durability 1.0 on body part 9, standing (0.8), setting 50 (1.0), staff
    // rating 6 (1.0), outside the card-team mode, 12-minute quarters (0.5).
    player(0)->attribute_cache[45] = player(0)->attribute_cache[46] = 1.0f;
    TEAMDATA team = BlankRecord<TEAMDATA>();
    COACHDATA staff = BlankRecord<COACHDATA>();
    Coach_SetStaffRating(&staff, 2, 6);
    team.Staff[3] = &staff;
    records_[0].Team = &team;
    EXPECT_NEAR(Injury_GetChance(player(0), 0.00036f, 9, 0), 0.0000648f, 1e-10f);
    GameSettings_SetQuarterLength(3);  // counts as 5: 6 / 5
    EXPECT_NEAR(Injury_GetChance(player(0), 0.00036f, 9, 0), 0.0000648f / 0.5f * 1.2f, 1e-10f);
    EXPECT_EQ(Injury_GetChance(player(0), 0.0f, 9, 0), 0.0f);
    // Without a staff record the rating is 0: twice the chance.
    team.Staff[3] = nullptr;
    GameSettings_SetQuarterLength(12);
    EXPECT_NEAR(Injury_GetChance(player(0), 0.00036f, 9, 0), 2.0f * 0.0000648f, 1e-10f);
    // The card-team mode multiplies by its tunable.
    GameMode_SetKind(GAMEMODE_CARDSQUADMODE);
    EXPECT_NEAR(Injury_GetChance(player(0), 0.00036f, 9, 0), 1.333f * 2.0f * 0.0000648f, 1e-10f);
    records_[0].Team = nullptr;
}

TEST_F(GameInjuries, DurabilityOfASidedPartAveragesBothSidesUnlessOneIsNamed) {
    Player_SetRating(&records_[0], 53, 40);
    Player_SetRating(&records_[0], 54, 80);
    EXPECT_FLOAT_EQ(Injury_GetDurability(player(0), 20, 1), 0.40f);
    EXPECT_FLOAT_EQ(Injury_GetDurability(player(0), 20, 2), 0.80f);
    EXPECT_FLOAT_EQ(Injury_GetDurability(player(0), 20, 0), 0.60f);
}

TEST_F(GameInjuries, RollsOnlyGiveTypesWithABaseRate) {
    ModeSettings_SetCPUInjuryFrequency(100);  // twenty times the usual rate
    GameSettings_SetQuarterLength(1);
    AI_SeedRandomStreams(11);
    int hurt = 0;
    for (int roll = 0; roll < 20000; ++roll) {
        int type = -1;
        if (!Injury_Roll(&type, player(0))) continue;
        ++hurt;
        EXPECT_TRUE(type == 2 || type == 9 || type == 18 || type == 20) << type;
    }
    EXPECT_GT(hurt, 0);
    ModeSettings_SetCPUInjuryFrequency(50);
}

TEST_F(GameInjuries, RecordingMarksTheActorAndCountsTheSide) {
    EXPECT_EQ(Injury_RecordOnActor(player(1), &records_[1]), 0);
    Player_SetInjuryType(&records_[1], 0, 4);
    EXPECT_EQ(Injury_RecordOnActor(player(1), &records_[1]), 4);
    EXPECT_EQ((player(1)->injury_word >> 11) & 0xFF, 4u);
    EXPECT_EQ(player(1)->injury_word & 0x783, (1u << 7) | (1u << 8));
    EXPECT_EQ(AI_GetTeamInjuryCount(1), 1);
    Player_SetInjuryState(&records_[1], 0, AVAILABILITY_OUT);
    Injury_RecordOnActor(player(1), &records_[1]);
    EXPECT_EQ(player(1)->injury_word & 0x783, 0x203u);
    EXPECT_EQ(AI_GetTeamInjuryCount(1), 2);
}

TEST_F(GameInjuries, ReactionTableRowsAndTheirBodyParts) {
    EXPECT_EQ(AI_GetInjuryReaction(0), nullptr);
    EXPECT_EQ(AI_GetInjuryReaction(24), nullptr);
    EXPECT_EQ(AI_GetInjuryReaction(1)->bodyPart, 20);
    EXPECT_EQ(AI_GetInjuryReaction(1)->variant, 1);
    EXPECT_FLOAT_EQ(AI_GetInjuryReaction(8)->weight, 0.012f);
    EXPECT_EQ(AI_GetInjuryReaction(9)->variant, 2);
    EXPECT_FLOAT_EQ(AI_GetInjuryReaction(13)->weight, 0.09f);
    EXPECT_EQ(AI_GetInjuryReaction(17)->variant, 3);
    EXPECT_EQ(AI_GetInjuryReaction(23)->bodyPart, 0);
    // No reaction animation is authored: nothing resolves.
    EXPECT_EQ(AI_GetInjuryReaction(5)->resource[0], nullptr);
    EXPECT_EQ(AI_GetInjuryReaction(5)->word, -1);
}

TEST_F(GameInjuries, StoppageSavesTheStateAndEntersSixteen) {
    AI_BeginInjuryStoppage();
    EXPECT_EQ(AI_GetInjuryGameData()->saved_game_state, 10);
    EXPECT_EQ(GameType_GetGameState(), 16);
}

TEST_F(GameInjuries, DurabilityRecordHoldsBothSidesOfSidedParts) {
    for (int attribute = 42; attribute <= 56; ++attribute) Player_SetRating(&records_[0], attribute, 30 + attribute);
    Player_SetRating(&records_[0], 36, 50);
    INJURY_DURABILITY_RECORD record;
    Injury_BuildDurabilityRecord(&record, player(0));
    EXPECT_EQ(record.values[2][0], 72);   // attribute 42
    EXPECT_EQ(record.values[20][1], 83);  // 53
    EXPECT_EQ(record.values[20][2], 84);  // 54
    EXPECT_EQ(record.values[1][0], 50);   // general durability
    EXPECT_EQ(record.values[1][1], 0);
    EXPECT_EQ(record.values[11][1], 50);  // a sided part without its own
}

TEST(PlayerCanPlay, FalseExactlyWhenOut) {
    PLAYERDATA record = BlankPlayer();
    Player_SetInjuryType(&record, 0, 4);
    for (int state = 0; state <= 4; ++state) {
        Player_SetInjuryState(&record, 0, state);
        EXPECT_EQ(Player_CanPlay(&record, 0), state != 4) << state;
    }
    EXPECT_FALSE(Player_CanPlay(nullptr, 0));
}

TEST(GameInjuryFeatureCodes, CardSquadMultiplierRegistered) {
    EXPECT_FLOAT_EQ(KZFeatureCode_GetList()->GetFloat(KZStringCrcConst("CARDSQUAD_INJURY_MULTIPLIER")), 1.333f);
}

}  // namespace
