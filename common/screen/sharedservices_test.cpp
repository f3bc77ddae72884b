#include "common/screen/sharedservices.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kzlibrary/math/kzmath_types.h"
#include "kzlibrary/scene/kzsceneview.h"
#include "kzlibrary/system/kzrandom.h"

namespace {
class SharedScreenViews : public ::testing::Test {
protected:
    void TearDown() override { ScreenView_OverrideShape(nullptr); }
};

TEST_F(SharedScreenViews, AWideScreenScalesTheLensByFourThirdsAndBackUnchanged) {
    const SCREEN_VIEW_SHAPE wide{true, false};
    ScreenView_OverrideShape(&wide);
    KZSCENEVIEW view{};
    ScreenView_SetLens(&view, 2.0f);
    EXPECT_FLOAT_EQ(view.scale_x, 1.5f);
    EXPECT_NEAR(ScreenView_GetLensScale(&view), 2.0f, 1e-6f);

    const SCREEN_VIEW_SHAPE narrow{false, false};
    ScreenView_OverrideShape(&narrow);
    ScreenView_SetLens(&view, 2.0f);
    EXPECT_FLOAT_EQ(view.scale_x, 2.0f);
    // A quarter turn is 90 degrees: lens 1 / tan(45 degrees).
    ScreenView_SetFieldOfView(&view, 16384);
    EXPECT_NEAR(view.scale_x, 1.0f, 1e-5f);
}

TEST(SharedRandomShapes, AGaussianWithoutDeviationIsTheMeanAndUnitVectorsHaveLengthOne) {
    KZRANDOM generator{};
    KZRandom_Seed(&generator, 7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random_Gaussian(&generator, 3.5f, 0.0f), 3.5f);
    for (int i = 0; i < 20; ++i) {
        KZVECTOR4 v{};
        Random_UnitVector(&generator, &v);
        EXPECT_NEAR(v.x * v.x + v.y * v.y + v.z * v.z, 1.0f, 1e-4f);
    }
    double sum = 0.0, squares = 0.0;
    for (int i = 0; i < 4000; ++i) {
        const double x = Random_Gaussian(&generator, 0.0f, 2.0f);
        sum += x;
        squares += x * x;
    }
    EXPECT_NEAR(sum / 4000.0, 0.0, 0.15);
    EXPECT_NEAR(std::sqrt(squares / 4000.0), 2.0, 0.15);
}

TEST(SharedServices, TheReplayFlagAndTheGlobalLoadMenuFollowTheirEvents) {
    EXPECT_FALSE(ReplayViewer_IsActive());
    ReplayViewer_SetActive(true);
    EXPECT_TRUE(ReplayViewer_IsActive());
    ReplayViewer_SetActive(false);
    GlobalLoadMenu_OnUpdate();
    EXPECT_TRUE(GlobalLoadMenu_IsLoadFinished());  // no load in progress
    GlobalLoadMenu_OnEnter();
    EXPECT_FALSE(GlobalLoadMenu_IsLoadFinished());
    EXPECT_EQ(Menu_GetDialogController(nullptr), -1);
}
}  // namespace
