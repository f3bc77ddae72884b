#include "qbl/menus/dailyreel.h"

#include <gtest/gtest.h>

#include <string>

#include "common/audio/categoryvolume.h"
#include "common/media/movieplayer.h"
#include "common/online/onlineactions.h"
#include "common/userdata/userdata.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/fieldlist/kzfieldlist.h"

namespace {

void DailyReelAnswer(const char* guid, KZRESULT reply_result = KZRESULT_SUCCESS) {
    KZFIELDLIST reply;
    KZRESULT r = 0;
    reply.SetInt32(&r, KZStringCrcConst("RESULT"), reply_result);
    reply.SetString(&r, KZStringCrcConst("VIDEOGUID"), guid);
    DailyReel_OnStreamName(&reply, KZRESULT_SUCCESS);
}

class DailyReel : public ::testing::Test {
protected:
    void SetUp() override {
        DailyReel_Reset();
        MoviePlayer_SetFreePlayersForTesting(1);
        saved_primary_ = UserData_GetPrimaryUserIndex();
        UserData_SetPrimaryUserIndex(0);
    }
    void TearDown() override {
        DailyReel_Reset();
        MoviePlayer_SetFreePlayersForTesting(0);
        UserData_SetPrimaryUserIndex(saved_primary_);
        Online_SetConnectionFacts(false, false);
        KZRESULT r = 0;
        KZFeatureCode_GetList()->SetBool(&r, KZStringCrcConst("DISABLE_DAILYREEL_VIDEO"), 0);
    }
    static void Playing() { MoviePlayer_SetStateForTesting(DailyReel_GetState()->player, 4, 1, 0); }
    int32_t saved_primary_ = -1;
};

TEST_F(DailyReel, TheStreamNameComesFromTheAnswerAndASameAnswerChangesNothing) {
    DailyReelAnswer("abc123");
    EXPECT_EQ(std::u16string(DailyReel_GetState()->streamName), u"CDNSTREAM:abc123");
    EXPECT_FLOAT_EQ(DailyReel_GetState()->refreshTimer, DAILYREEL_REFRESH_SECONDS);
    DailyReelAnswer("zzz", KZStringCrcConst("FAILED"));
    EXPECT_EQ(std::u16string(DailyReel_GetState()->streamName), u"CDNSTREAM:abc123");
}

TEST_F(DailyReel, NoPlayerOpensWithoutAStreamNameOrAUser) {
    DailyReel_Control(DAILYREEL_OPEN);
    EXPECT_FALSE(DailyReel_HasPlayer());
    DailyReelAnswer("abc");
    UserData_SetPrimaryUserIndex(-1);
    DailyReel_Control(DAILYREEL_OPEN);
    EXPECT_FALSE(DailyReel_HasPlayer());
    UserData_SetPrimaryUserIndex(0);
    Online_SetConnectionFacts(true, true);
    DailyReel_Control(DAILYREEL_OPEN);
    EXPECT_FALSE(DailyReel_HasPlayer());
}

TEST_F(DailyReel, OpeningDucksTheMusicAndClosingRestoresIt) {
    DailyReelAnswer("abc");
    DailyReel_Control(DAILYREEL_OPEN);
    ASSERT_TRUE(DailyReel_HasPlayer());
    EXPECT_FLOAT_EQ(GameAudio_GetCategoryTarget(DAILYREEL_MUSIC_CATEGORY), 0.0f);
    DailyReel_Control(DAILYREEL_CLOSE);
    EXPECT_FALSE(DailyReel_HasPlayer());
    EXPECT_FLOAT_EQ(GameAudio_GetCategoryTarget(DAILYREEL_MUSIC_CATEGORY), 1.0f);
}

TEST_F(DailyReel, APauseBeforePlayingWaitsForTheFirstPlayingFrameAndAResumeCancelsIt) {
    DailyReelAnswer("abc");
    DailyReel_Control(DAILYREEL_OPEN);
    DailyReel_Control(DAILYREEL_PAUSE);  // still buffering
    EXPECT_EQ(DailyReel_GetState()->pausePending, 1);
    DailyReel_Update(0.016f);
    EXPECT_EQ(DailyReel_GetState()->paused, 0);
    Playing();
    DailyReel_Update(0.016f);
    EXPECT_EQ(DailyReel_GetState()->paused, 1);
    EXPECT_TRUE(MoviePlayer_IsPausedForTesting(DailyReel_GetState()->player));
    EXPECT_TRUE(DailyReel_IsPausedWhilePlaying());

    DailyReel_Control(DAILYREEL_RESUME);
    EXPECT_EQ(DailyReel_GetState()->paused, 0);
    MoviePlayer_SetStateForTesting(DailyReel_GetState()->player, 2, 0, 0);
    DailyReel_Control(DAILYREEL_PAUSE);
    DailyReel_Control(DAILYREEL_RESUME);  // cancels the pending pause
    Playing();
    DailyReel_Update(0.016f);
    EXPECT_EQ(DailyReel_GetState()->paused, 0);
}

TEST_F(DailyReel, AFeatureCodeClosesARunningPlayerAndOpensNone) {
    DailyReelAnswer("abc");
    DailyReel_Control(DAILYREEL_OPEN);
    ASSERT_TRUE(DailyReel_HasPlayer());
    KZRESULT r = 0;
    KZFeatureCode_GetList()->SetBool(&r, KZStringCrcConst("DISABLE_DAILYREEL_VIDEO"), 1);
    DailyReel_Control(DAILYREEL_OPEN);
    EXPECT_FALSE(DailyReel_HasPlayer());
}

TEST_F(DailyReel, AFinishedVideoIsOpenedAgain) {
    DailyReelAnswer("abc");
    DailyReel_Control(DAILYREEL_OPEN);
    MoviePlayer_SetStateForTesting(DailyReel_GetState()->player, 7, 0, 0);
    DailyReel_RestartWhenFinished();
    ASSERT_TRUE(DailyReel_HasPlayer());
    EXPECT_EQ(MoviePlayer_GetState(DailyReel_GetState()->player), 0);  // a fresh player
}

TEST_F(DailyReel, OfflineTheRequestFailsAndTheHourlyStepWaitsForTheUser) {
    EXPECT_NE(DailyReel_RequestStreamName(), 0u);
    EXPECT_EQ(DailyReel_GetState()->requestInFlight, 0);
    DailyReel_GetState()->refreshTimer = 5.0f;
    DailyReel_Update(10.0f);  // offline: no countdown
    EXPECT_FLOAT_EQ(DailyReel_GetState()->refreshTimer, 5.0f);
    Online_SetConnectionFacts(true, false);
    DailyReel_Update(10.0f);
    EXPECT_FLOAT_EQ(DailyReel_GetState()->refreshTimer, DAILYREEL_REFRESH_SECONDS);
}

}  // namespace
