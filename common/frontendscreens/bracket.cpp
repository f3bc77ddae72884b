#include "common/frontendscreens/bracket.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kzlibrary/core/kzcrc.h"

namespace {

constexpr int kGamesPerType[BRACKET_TYPE_COUNT] = {15, 7, 3, 15, 7, 3};
constexpr float kBoundsStart = 10000.0f;
constexpr float kVisibleMarginShare = 0.075f;
constexpr float kVisibleTopMargin = 77.0f;
constexpr float kVisibleBottomMargin = 52.0f;

struct BRACKET_STATE {
    int type = 0;
    BRACKET_ROW rows[BRACKET_MAX_GAMES] = {};
    int selected_game = 0;
    int selected_side = 0;
    bool round_only = false;
    BRACKET_VIEW view = {};
    const BRACKET_SCENE* installed_scene = nullptr;
    const BRACKET_SCENE* held_scene = nullptr;
    float blend_elapsed = 0.0f;
};
BRACKET_STATE g_bracket;

BRACKET_ROW* Row(int row) {
    return row >= 0 && row < BRACKET_MAX_GAMES ? &g_bracket.rows[row] : nullptr;
}
bool IsGame(int index) { return index >= 0 && index < Bracket_GetGameCount(g_bracket.type); }

void LayOutBoxes(const BRACKET_SCENE* scene) {
    for (int i = 0; i < Bracket_GetGameCount(g_bracket.type); ++i) {
        BRACKET_ROW& row = g_bracket.rows[i];
        if (!row.InUse) continue;
        char name[32];
        snprintf(name, sizeof name, "tourney_game%d", i + 1);
        float x = 0.0f, y = 0.0f;
        if (!scene->FindNode || !scene->FindNode(KZString_CrcNarrow(name, static_cast<int>(sizeof name)), &x, &y)) continue;
        row.Box.Left = x - BRACKET_BOX_WIDTH / 2.0f;
        row.Box.Right = row.Box.Left + BRACKET_BOX_WIDTH;
        row.Box.Top = y + BRACKET_BOX_HEIGHT / 2.0f;
        row.Box.Bottom = y - BRACKET_BOX_HEIGHT / 2.0f;
    }
}

// An empty range collapses to its middle.
void SetLimits(float low, float high, float half, float* min, float* max) {
    *min = low + half;
    *max = high - half;
    if (*min > *max) *min = *max = (low + high) / 2.0f;
}

void ComputeScrollLimits() {
    float left = kBoundsStart, bottom = kBoundsStart, right = -kBoundsStart, top = -kBoundsStart;
    for (int i = 0; i < Bracket_GetGameCount(g_bracket.type); ++i) {
        const BRACKET_ROW& row = g_bracket.rows[i];
        if (!row.InUse) continue;
        left = std::min(left, row.Box.Left);
        bottom = std::min(bottom, row.Box.Bottom);
        right = std::max(right, row.Box.Right);
        top = std::max(top, row.Box.Top);
    }
    BRACKET_VIEW& view = g_bracket.view;
    float half_width = (view.VisibleRight - view.VisibleLeft) / 2.0f;
    float half_height = (view.VisibleBottom - view.VisibleTop) / 2.0f;
    SetLimits(left, right, half_width, &view.MinX, &view.MaxX);
    SetLimits(bottom, top, half_height, &view.MinY, &view.MaxY);
}

}  // namespace

void Bracket_SetScene(const BRACKET_SCENE* scene) { g_bracket.installed_scene = scene; }
const BRACKET_SCENE* Bracket_GetScene() { return g_bracket.held_scene; }
void Bracket_ForgetScene() { g_bracket.held_scene = nullptr; }

void Bracket_SetType(int type) { g_bracket.type = std::clamp(type, 0, BRACKET_TYPE_COUNT - 1); }
int Bracket_GetType() { return g_bracket.type; }
int Bracket_GetGameCount(int type) { return type >= 0 && type < BRACKET_TYPE_COUNT ? kGamesPerType[type] : 0; }

void Bracket_Reset() {
    g_bracket.held_scene = nullptr;
    memset(g_bracket.rows, 0, sizeof g_bracket.rows);
}

void Bracket_Layout() {
    const BRACKET_SCENE* scene = g_bracket.held_scene ? g_bracket.held_scene : g_bracket.installed_scene;
    if (!scene) return;
    BRACKET_VIEW& view = g_bracket.view;
    float margin = kVisibleMarginShare * (scene->ViewX1 - scene->ViewX0);
    view.VisibleLeft = scene->ViewX0 + margin;
    view.VisibleRight = scene->ViewX1 - margin;
    view.VisibleTop = scene->ViewY0 - kVisibleTopMargin;
    view.VisibleBottom = scene->ViewY1 + kVisibleBottomMargin;
    g_bracket.held_scene = scene;
    LayOutBoxes(scene);
    ComputeScrollLimits();
}

const BRACKET_ROW* Bracket_GetRow(int row) { return Row(row); }
void Bracket_SetHomeTeam(int row, TEAMDATA* team) {
    if (BRACKET_ROW* r = Row(row)) r->Home = team;
}
void Bracket_SetAwayTeam(int row, TEAMDATA* team) {
    if (BRACKET_ROW* r = Row(row)) r->Away = team;
}
void Bracket_SetHomeValue(int row, int value) {
    if (BRACKET_ROW* r = Row(row)) r->HomeValue = value;
}
void Bracket_SetHomeValue2(int row, int value) {
    if (BRACKET_ROW* r = Row(row)) r->HomeValue2 = value;
}
void Bracket_SetAwayValue(int row, int value) {
    if (BRACKET_ROW* r = Row(row)) r->AwayValue = value;
}
void Bracket_SetAwayValue2(int row, int value) {
    if (BRACKET_ROW* r = Row(row)) r->AwayValue2 = value;
}

void Bracket_SetGameInUse(int index, int flag) {
    if (!IsGame(index)) return;
    g_bracket.rows[index].InUse = flag;
    Bracket_Layout();
    Bracket_SelectAndScroll(g_bracket.selected_game, 0.0f);
}

void Bracket_SetCell(int row, int index, int32_t value) {
    BRACKET_ROW* r = Row(row);
    if (!r || index < 0 || static_cast<size_t>(index) >= sizeof(BRACKET_ROW) / sizeof(int32_t)) return;
    memcpy(reinterpret_cast<uint8_t*>(r) + index * sizeof(int32_t), &value, sizeof value);
}
int32_t Bracket_GetCell(int row, int index) {
    const BRACKET_ROW* r = Row(row);
    if (!r || index < 0 || static_cast<size_t>(index) >= sizeof(BRACKET_ROW) / sizeof(int32_t)) return 0;
    int32_t value;
    memcpy(&value, reinterpret_cast<const uint8_t*>(r) + index * sizeof(int32_t), sizeof value);
    return value;
}

void Bracket_SetRoundOnly(bool round_only) { g_bracket.round_only = round_only; }

bool Bracket_IsInCurrentRound(int game) {
    switch (g_bracket.type) {
    case 1: case 4: return game >= 3 && game <= 6;
    case 2: case 5: return game >= 1 && game <= 2;
    default: return game >= 7 && game <= 14;
    }
}

bool Bracket_Select(int index) { return Bracket_SelectAndScroll(index, 0.0f); }

bool Bracket_SelectAndScroll(int index, float blend) {
    if (!IsGame(index) || (g_bracket.round_only && !Bracket_IsInCurrentRound(index))) return false;
    g_bracket.selected_game = index;
    BRACKET_VIEW& view = g_bracket.view;
    view.StartX = view.TargetX;
    view.StartY = view.TargetY;
    const BRACKET_BOX& box = g_bracket.rows[index].Box;
    float centre_x = (view.VisibleLeft + view.VisibleRight) / 2.0f;
    float centre_y = (view.VisibleTop + view.VisibleBottom) / 2.0f;
    view.TargetX = std::clamp((box.Left + box.Right) / 2.0f, view.MinX, view.MaxX) - centre_x;
    view.TargetY = std::clamp((box.Top + box.Bottom) / 2.0f, view.MinY, view.MaxY) - centre_y;
    if (blend == 0.0f) {
        view.ScrollX = view.TargetX;
        view.ScrollY = view.TargetY;
        view.BlendTime = 0.0f;
    } else {
        view.BlendTime = BRACKET_BLEND_SECONDS;
        g_bracket.blend_elapsed = 0.0f;
    }
    return true;
}

void Bracket_AdvanceScroll(float seconds) {
    BRACKET_VIEW& view = g_bracket.view;
    if (view.BlendTime <= 0.0f) return;
    g_bracket.blend_elapsed = std::min(g_bracket.blend_elapsed + seconds, view.BlendTime);
    float t = g_bracket.blend_elapsed / view.BlendTime;
    view.ScrollX = view.StartX + (view.TargetX - view.StartX) * t;
    view.ScrollY = view.StartY + (view.TargetY - view.StartY) * t;
    if (t >= 1.0f) view.BlendTime = 0.0f;
}

int Bracket_GetSelectedGame() { return g_bracket.selected_game; }
int Bracket_GetSelectedSide() { return g_bracket.selected_side; }
void Bracket_SetSelectedSide(int side) { g_bracket.selected_side = side ? 1 : 0; }
TEAMDATA* Bracket_GetSelectedTeam() {
    const BRACKET_ROW& row = g_bracket.rows[g_bracket.selected_game];
    return g_bracket.selected_side == 1 ? row.Away : row.Home;
}

const BRACKET_VIEW* Bracket_GetView() { return &g_bracket.view; }
