#include "basketball/specialevents/courtgeometry.h"

#include <algorithm>

#include "common/settings/gamesettings.h"

namespace {

constexpr float kWidth = 1524.0f;
constexpr float kStandardLength = 2865.12f;
constexpr float kShortLength = 2255.52f;
constexpr float kPlayAreaBeyondBaseline = 213.36f;
constexpr float kPlayAreaHalfXStandardArena = 856.488f;
constexpr float kPlayAreaHalfXOtherArena = 871.728f;
constexpr float kThreePointDistance = 723.9f;
constexpr float kShortThreePointDistance = 675.0f;
constexpr float kLaneHalfWidth = 243.84f;
constexpr float kRimHeight = 304.8f;
constexpr float kBaselineToBoardFront = 121.92f;
constexpr float kBoardThickness = 5.08f;
constexpr float kBoardFrontToBasket = 38.1f;
constexpr float kBaselineToFreeThrowLine = 579.12f;
constexpr float kRingRadius = 23.495f;

COURT_GEOMETRY g_Geometry = {};

}  // namespace

COURT_GEOMETRY* CourtGeometry_Get() { return &g_Geometry; }

void CourtGeometry_Set(COURT_GEOMETRY* geometry, int court_kind) {
    bool is_short = court_kind == COURT_KIND_SHORT;
    COURT_GEOMETRY g = {};
    g.Width = kWidth;
    g.Length = is_short ? kShortLength : kStandardLength;
    g.HalfWidth = g.Width * 0.5f;
    g.HalfLength = g.Length * 0.5f;
    g.PlayAreaHalfX = GameSettings_GetWord(GAMESETTINGS_WORD_ARENA_KIND) == 0 ? kPlayAreaHalfXStandardArena
                                                                                : kPlayAreaHalfXOtherArena;
    g.PlayAreaHalfZ = g.HalfLength + kPlayAreaBeyondBaseline;
    g.ThreePointDistance =
        GameSettings_GetWord(GAMESETTINGS_WORD_SHORT_THREE) != 0 ? kShortThreePointDistance : kThreePointDistance;
    g.LaneHalfWidth = kLaneHalfWidth;
    g.RimHeight = kRimHeight;
    g.BoardFrontZ = g.HalfLength - kBaselineToBoardFront;
    g.BoardBackZ = g.BoardFrontZ + kBoardThickness;
    g.BoardMiddleZ = (g.BoardFrontZ + g.BoardBackZ) * 0.5f;
    g.BasketZ = g.BoardFrontZ - kBoardFrontToBasket;
    g.FreeThrowLineZ = g.HalfLength - kBaselineToFreeThrowLine;
    g.InterferenceMinZ = g.BasketZ - kRingRadius;
    g.InterferenceMaxZ = g.BasketZ + kRingRadius;
    // Half the difference of the two lengths: the short court's baseline then
    // lies on the full court's.
    g.PlayOrigin = {0.0f, 0.0f, is_short ? -(kStandardLength - kShortLength) * 0.5f : 0.0f, 0.0f};
    *geometry = g;
}

void Court_ClampPointToBounds(KZVECTOR4* point, float margin) {
    const COURT_GEOMETRY& g = g_Geometry;
    // A margin that swallows the court leaves only its centre line.
    float x_limit = std::max(g.HalfWidth + margin, 0.0f);
    float z_limit = std::max(g.HalfLength + margin, 0.0f);
    point->x = std::clamp(point->x, -x_limit, x_limit);
    point->z = std::clamp(point->z, -z_limit, z_limit);
}
