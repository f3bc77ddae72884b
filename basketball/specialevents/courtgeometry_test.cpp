#include "basketball/specialevents/courtgeometry.h"

#include <gtest/gtest.h>

#include "common/settings/gamesettings.h"

namespace {

class CourtGeometry : public testing::Test {
protected:
    CourtGeometry() { GameSettings_Reset(); }
    ~CourtGeometry() override {
        GameSettings_Reset();
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
    }
};

TEST_F(CourtGeometry, StandardAndShortCourts) {
    struct CASE {
        int kind;
        float length, half_length, board_front, board_back, board_middle, basket, free_throw, play_z, origin_z;
    } cases[] = {
        {COURT_KIND_STANDARD, 2865.12f, 1432.56f, 1310.64f, 1315.72f, 1313.18f, 1272.54f, 853.44f, 1645.92f, 0.0f},
        {COURT_KIND_SHORT, 2255.52f, 1127.76f, 1005.84f, 1010.92f, 1008.38f, 967.74f, 548.64f, 1341.12f, -304.8f},
    };
    for (const CASE& c : cases) {
        COURT_GEOMETRY g;
        CourtGeometry_Set(&g, c.kind);
        EXPECT_FLOAT_EQ(g.Width, 1524.0f);
        EXPECT_FLOAT_EQ(g.HalfWidth, 762.0f);
        EXPECT_FLOAT_EQ(g.Length, c.length);
        EXPECT_FLOAT_EQ(g.HalfLength, c.half_length);
        EXPECT_NEAR(g.BoardFrontZ, c.board_front, 1e-3f);
        EXPECT_NEAR(g.BoardBackZ, c.board_back, 1e-3f);
        EXPECT_NEAR(g.BoardMiddleZ, c.board_middle, 1e-3f);
        EXPECT_NEAR(g.BasketZ, c.basket, 1e-3f);
        EXPECT_NEAR(g.FreeThrowLineZ, c.free_throw, 1e-3f);
        EXPECT_NEAR(g.PlayAreaHalfZ, c.play_z, 1e-3f);
        EXPECT_NEAR(g.InterferenceMinZ, c.basket - 23.495f, 1e-3f);
        EXPECT_NEAR(g.InterferenceMaxZ, c.basket + 23.495f, 1e-3f);
        EXPECT_FLOAT_EQ(g.ThreePointDistance, 723.9f);
        EXPECT_EQ(g.PlayOrigin.x, 0.0f);
        EXPECT_EQ(g.PlayOrigin.y, 0.0f);
        EXPECT_NEAR(g.PlayOrigin.z, c.origin_z, 1e-3f);
        EXPECT_EQ(g.PlayOrigin.w, 0.0f);
    }
    // The short court's baseline lies on the full court's.
    COURT_GEOMETRY short_court;
    CourtGeometry_Set(&short_court, COURT_KIND_SHORT);
    EXPECT_NEAR(short_court.PlayOrigin.z - short_court.HalfLength, -1432.56f, 1e-3f);
    // Unknown kinds build the standard court.
    COURT_GEOMETRY odd;
    CourtGeometry_Set(&odd, 7);
    EXPECT_FLOAT_EQ(odd.Length, 2865.12f);
}

TEST_F(CourtGeometry, SettingsChooseThePlayAreaWidthAndThreePointDistance) {
    COURT_GEOMETRY g;
    CourtGeometry_Set(&g, COURT_KIND_STANDARD);
    EXPECT_FLOAT_EQ(g.PlayAreaHalfX, 856.488f);
    GameSettings_SetWord(GAMESETTINGS_WORD_ARENA_KIND, 1);
    GameSettings_SetWord(GAMESETTINGS_WORD_SHORT_THREE, 1);
    CourtGeometry_Set(&g, COURT_KIND_SHORT);
    EXPECT_FLOAT_EQ(g.PlayAreaHalfX, 871.728f);
    EXPECT_FLOAT_EQ(g.ThreePointDistance, 675.0f);
}

TEST_F(CourtGeometry, PointsAreClampedIntoTheEnlargedCourt) {
    CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
    KZVECTOR4 far = {900, 50, -2000, 1};
    Court_ClampPointToBounds(&far, 10);
    EXPECT_FLOAT_EQ(far.x, 772.0f);
    EXPECT_FLOAT_EQ(far.z, -1442.56f);
    EXPECT_FLOAT_EQ(far.y, 50.0f);
    KZVECTOR4 inside = {-100, 0, 300, 1};
    Court_ClampPointToBounds(&inside, -45.72f);
    EXPECT_FLOAT_EQ(inside.x, -100.0f);
    EXPECT_FLOAT_EQ(inside.z, 300.0f);
    KZVECTOR4 swallowed = {50, 0, 50, 1};
    Court_ClampPointToBounds(&swallowed, -5000);
    EXPECT_FLOAT_EQ(swallowed.x, 0.0f);
    EXPECT_FLOAT_EQ(swallowed.z, 0.0f);
}

}  // namespace
