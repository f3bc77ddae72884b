#include "basketball/ai/rhythm/rhythm_events.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/rhythm/rhythm.h"
#include "basketball/ai/sequence_services.h"

namespace {

class RhythmEvents : public ::testing::Test {
protected:
    RhythmEvents() {
        Rhythm_SetSwitch(1);
        Rhythm_ResetSideRecords();
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        player_ = scene_.players[0];
        player_->attribute_cache[40] = 0.99f;
        player_->attribute_cache[24] = 0.99f;
    }
    ~RhythmEvents() override {
        Rhythm_ResetSideRecords();
        GameType_DestroyCurrent();
    }
    AI_TEST_SCENE scene_{4};
    AI_PLAYER* player_ = nullptr;
};

TEST_F(RhythmEvents, ValuesStayWithinAHundred) {
    player_->rhythm_values[1] = 95.0f;
    Rhythm_AddToValue(player_, 1, 10.0f);
    EXPECT_FLOAT_EQ(player_->rhythm_values[1], 100.0f);
    Rhythm_AddToValue(player_, 1, -250.0f);
    EXPECT_FLOAT_EQ(player_->rhythm_values[1], -100.0f);
    EXPECT_EQ(player_->rhythm_levels[1], 0);
}

TEST_F(RhythmEvents, LevelsRiseAndFallWithHysteresis) {
    player_->rhythm_values[1] = 40.0f;
    Rhythm_AddToValue(player_, 1, 6.0f);
    EXPECT_EQ(player_->rhythm_levels[1], 3) << "46 is above the rise to 3 at 45";
    Rhythm_AddToValue(player_, 1, -4.0f);
    EXPECT_EQ(player_->rhythm_levels[1], 3) << "42 is not below the fall to 2 at 40";
    Rhythm_AddToValue(player_, 1, -3.0f);
    EXPECT_EQ(player_->rhythm_levels[1], 2) << "39 is";
    EXPECT_EQ(AiTrace_CountNamed("Career_OnRhythmLevelChange"), 2);
    Rhythm_AddToValue(player_, 1, 0.0f);
    EXPECT_FLOAT_EQ(player_->rhythm_values[1], 39.0f);
}

TEST_F(RhythmEvents, APullEventTakesAShareOfTheValueAndKindZeroNeverMoves) {
    player_->rhythm_values[1] = 60.0f;
    player_->rhythm_values[0] = 30.0f;
    Rhythm_SendScaledEvent(player_, 22, 1.0f);
    EXPECT_NEAR(player_->rhythm_values[1], 15.0f, 1e-4f) << "rating 0.99 pulls 75 percent away";
    EXPECT_FLOAT_EQ(player_->rhythm_values[0], 30.0f);
    Rhythm_SendScaledEvent(player_, 37, 1.0f);
    EXPECT_FLOAT_EQ(player_->rhythm_values[0], 30.0f);
    EXPECT_NEAR(player_->rhythm_values[2], 30.0f, 1e-5f);
}

TEST_F(RhythmEvents, TheReducedSetUpWeighsEveryEventLess) {
    GameSetup_SetMode(12, false);
    Rhythm_SendScaledEvent(player_, 6, 1.0f);
    EXPECT_NEAR(player_->rhythm_values[1], 9.0f * 0.66f, 1e-5f);
    GameSetup_SetMode(0, false);
    Rhythm_SetSwitch(0);
    Rhythm_SendScaledEvent(player_, 6, 1.0f);
    EXPECT_NEAR(player_->rhythm_values[1], 9.0f * 0.66f, 1e-5f) << "the module is off";
    Rhythm_SetSwitch(1);
}

TEST_F(RhythmEvents, ABadMomentIsKeptForItsSideAndCanBeTakenBack) {
    EXPECT_FALSE(Rhythm_UndoSideEvent(0));
    Rhythm_SendScaledEvent(player_, 41, 1.0f);
    const RHYTHM_SIDE_RECORD* record = Rhythm_GetSideRecord(player_->team->away);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->event, 41);
    EXPECT_FLOAT_EQ(player_->rhythm_values[1], -6.0f);
    EXPECT_TRUE(Rhythm_UndoSideEvent(player_->team->away));
    EXPECT_FLOAT_EQ(player_->rhythm_values[1], 0.0f);
    EXPECT_FLOAT_EQ(player_->rhythm_values[2], 0.0f);
    EXPECT_FALSE(Rhythm_UndoSideEvent(player_->team->away)) << "the record was cleared";
    Rhythm_SendScaledEvent(player_, 6, 1.0f);
    EXPECT_FALSE(Rhythm_UndoSideEvent(player_->team->away)) << "a good moment is not kept";
}

TEST_F(RhythmEvents, MoodDecayAndTheGradeListener) {
    player_->rhythm_values[1] = 90.0f;
    player_->rhythm_values[2] = 90.0f;
    EXPECT_EQ(Rhythm_GetMoodLevel(player_), 3) << "an average of 60";
    player_->rhythm_values[0] = 60.0f;
    EXPECT_EQ(Rhythm_GetMoodLevel(player_), 4);
    EXPECT_EQ(Rhythm_GetMoodLevel(nullptr), 2);
    player_->rhythm_values[0] = 0.0f;
    Rhythm_UpdatePlayer(player_, 60.0f);
    EXPECT_NEAR(player_->rhythm_values[1], 90.0f * (1.0f - 0.12f), 1e-3f) << "a minute's decay at rating 0.99";
    GameType_SetGameState(17);
    Rhythm_UpdatePlayer(player_, 60.0f);
    EXPECT_NEAR(player_->rhythm_values[1], 90.0f * (1.0f - 0.12f), 1e-3f) << "no decay in a time-out";
    player_->rhythm_values[1] = 0.0f;
    player_->rhythm_values[2] = 0.0f;
    Rhythm_OnGradeEvent(41, 0x10 | 0x40, player_);
    EXPECT_NEAR(player_->rhythm_values[1], 2.5f, 1e-5f) << "event 3";
    EXPECT_NEAR(player_->rhythm_values[2], 20.0f, 1e-5f) << "event 13";
    Rhythm_OnGradeEvent(40, 0, player_);
    EXPECT_NEAR(player_->rhythm_values[1], 2.5f, 1e-5f) << "grade event 40 sends nothing";
}

}  // namespace
