#include "basketball/ai/anm_court_helpers.h"

#include <gtest/gtest.h>

#include "basketball/ai/animation_actor.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

TEST(CourtHelpers, LateralRatioSpansTheCourtWidthAndClamps) {
    ANIMATION_ACTOR actor;
    const struct {
        float x, ratio;
    } cases[] = {{-762.0f, -1.0f}, {762.0f, 1.0f}, {0.0f, 0.0f}, {381.0f, 0.5f}, {-2000.0f, -1.0f}, {2000.0f, 1.0f}};
    for (const auto& c : cases) {
        actor.position.x = c.x;
        EXPECT_FLOAT_EQ(Defense_GetLateralRatio(&actor), c.ratio) << c.x;
    }
}

TEST(CourtHelpers, ClampIntoBoundsAlwaysWritesItsOutput) {
    COURT_GEOMETRY* court = CourtGeometry_Get();
    const COURT_GEOMETRY saved = *court;
    court->HalfWidth = 762.0f;
    court->HalfLength = 1432.56f;
    KZVECTOR4 out{};
    EXPECT_EQ(Court_ClampIntoBounds({100, 5, 200, 1}, 0.0f, 0.0f, &out), 1);
    EXPECT_FLOAT_EQ(out.x, 100.0f);
    EXPECT_FLOAT_EQ(out.y, 5.0f);
    out = {};
    EXPECT_EQ(Court_ClampIntoBounds({900, 0, -1500, 1}, 50.0f, 10.0f, &out), 0);
    EXPECT_FLOAT_EQ(out.x, 772.0f);
    EXPECT_FLOAT_EQ(out.z, -1442.56f);
    EXPECT_FLOAT_EQ(out.w, 1.0f);
    EXPECT_EQ(Court_ClampIntoBounds({800, 0, 0, 1}, 50.0f, 0.0f, &out), 1) << "inside the enlarged court";
    *court = saved;
}

}  // namespace
