#include "common/loadsavebug/loadsavebug.h"

#include <gtest/gtest.h>

namespace {

class LoadSaveBugTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadSaveBug_Reset();
        LoadSaveBug_InitModule();
    }
    void TearDown() override { LoadSaveBug_Reset(); }
    // Runs whole seconds of frames at 10 frames a second.
    static void Run(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 10.0f + 0.5f); ++frame) LoadSaveBug_UpdateModule(0.1f);
    }
};

TEST_F(LoadSaveBugTest, AMinimumTimeKeepsTheNoticeUpThenFadesItOutOverASecond) {
    LoadSaveBug_SetMinimumTime(3.0f);
    Run(1.0f);
    EXPECT_NEAR(LoadSaveBug_GetAlpha(), 1.0f, 1e-4f);  // faded in over the first second
    EXPECT_EQ(LoadSaveBug_GetKind(), LOADSAVEBUG_KIND_LOAD);
    Run(2.0f);
    EXPECT_NEAR(LoadSaveBug_GetAlpha(), 1.0f, 1e-4f);
    Run(0.5f);
    EXPECT_NEAR(LoadSaveBug_GetAlpha(), 0.5f, 1e-3f);
    Run(0.6f);
    EXPECT_EQ(LoadSaveBug_GetAlpha(), 0.0f);
}

TEST_F(LoadSaveBugTest, SaveWinsOverLoadAndLoadOverBusy) {
    LoadSaveBug_SetMinimumTime(3.0f);
    LoadSaveBug_ShowBusy();
    LoadSaveBug_UpdateModule(0.1f);
    EXPECT_EQ(LoadSaveBug_GetKind(), LOADSAVEBUG_KIND_LOAD);
    LoadSaveBug_ShowSave();
    LoadSaveBug_UpdateModule(0.1f);
    EXPECT_EQ(LoadSaveBug_GetKind(), LOADSAVEBUG_KIND_SAVE);
    LoadSaveBug_UpdateModule(1.5f);  // the save's 1.5 s are over
    LoadSaveBug_UpdateModule(0.1f);
    EXPECT_EQ(LoadSaveBug_GetKind(), LOADSAVEBUG_KIND_LOAD);
}

TEST_F(LoadSaveBugTest, SaveAndBusyLastTheirOwnTimes) {
    LoadSaveBug_ShowSave();
    LoadSaveBug_UpdateModule(1.4f);
    EXPECT_EQ(LoadSaveBug_GetAlpha(), 1.0f);
    LoadSaveBug_UpdateModule(0.2f);  // the timer ran out during this step
    LoadSaveBug_UpdateModule(0.2f);
    EXPECT_LT(LoadSaveBug_GetAlpha(), 1.0f);
    LoadSaveBug_Reset();
    LoadSaveBug_InitModule();
    LoadSaveBug_ShowBusy();
    LoadSaveBug_UpdateModule(0.4f);
    EXPECT_EQ(LoadSaveBug_GetKind(), LOADSAVEBUG_KIND_BUSY);
    EXPECT_NEAR(LoadSaveBug_GetAlpha(), 0.4f, 1e-4f);
    LoadSaveBug_UpdateModule(0.2f);  // half a second in all: fading out now
    EXPECT_NEAR(LoadSaveBug_GetAlpha(), 0.2f, 1e-4f);
}

TEST_F(LoadSaveBugTest, DisabledRequestsIgnoreTheMinimumTimeOnly) {
    EXPECT_FALSE(LoadSaveBug_EnableRequests(true));
    LoadSaveBug_SetMinimumTime(3.0f);
    LoadSaveBug_UpdateModule(0.1f);
    EXPECT_EQ(LoadSaveBug_GetAlpha(), 0.0f);
    LoadSaveBug_ShowSave();
    LoadSaveBug_UpdateModule(0.1f);
    EXPECT_GT(LoadSaveBug_GetAlpha(), 0.0f);
}

TEST_F(LoadSaveBugTest, ProgressIsClampedAndClearedWhenTheNoticeIsGone) {
    LoadSaveBug_ShowLoadProgress(140);
    EXPECT_EQ(LoadSaveBug_GetProgress(), 100);
    LoadSaveBug_ShowLoadProgress(-5);
    EXPECT_EQ(LoadSaveBug_GetProgress(), 0);
    Run(1.5f);
    EXPECT_EQ(LoadSaveBug_GetProgress(), 0);
    Run(1.1f);
    EXPECT_EQ(LoadSaveBug_GetProgress(), -1);
}

TEST_F(LoadSaveBugTest, WithoutAnElementTheBuiltInBoxIsDrawn) {
    LoadSaveBug_Draw();
    EXPECT_EQ(LoadSaveBug_GetBuiltInBox()->drawCount, 0);  // nothing while hidden
    LoadSaveBug_ShowSave();
    LoadSaveBug_UpdateModule(0.5f);
    LoadSaveBug_Draw();
    const LOADSAVEBUG_BUILTIN_BOX* box = LoadSaveBug_GetBuiltInBox();
    EXPECT_EQ(box->drawCount, 1);
    EXPECT_EQ(box->x, 480.0f);
    EXPECT_EQ(box->y, 400.0f);
    EXPECT_EQ(box->width, 160.0f);
    EXPECT_EQ(box->height, 40.0f);
    EXPECT_EQ(box->depth, 10.0f);
    EXPECT_EQ(box->rgb, 0x4a4028u);
    EXPECT_EQ(box->alpha, 127u);
    EXPECT_EQ(box->textId, LOADSAVEBUG_TEXT_SAVE);
}

TEST_F(LoadSaveBugTest, NothingHappensBeforeTheStartUp) {
    LoadSaveBug_Reset();
    LoadSaveBug_ShowSave();
    LoadSaveBug_UpdateModule(0.5f);
    EXPECT_EQ(LoadSaveBug_GetAlpha(), 0.0f);
}

}  // namespace
