// The tournament bracket screen's data: a knock-out bracket of 15, 7 or 3
// games laid out as boxes on the bracket scene, the selected game and side,
// and the view that scrolls to the selected game.
#pragma once

#include <cstdint>

struct TEAMDATA;

constexpr int BRACKET_MAX_GAMES = 15;
constexpr int BRACKET_TYPE_COUNT = 6;
constexpr float BRACKET_BOX_WIDTH = 225.0f;
constexpr float BRACKET_BOX_HEIGHT = 64.0f;
constexpr float BRACKET_BLEND_SECONDS = 0.5f;

struct BRACKET_BOX {
    float Left, Top, Right, Bottom;
};

struct BRACKET_ROW {
    TEAMDATA* Home;
    TEAMDATA* Away;
    int32_t InUse;
    int32_t HomeValue, HomeValue2, AwayValue, AwayValue2;
    BRACKET_BOX Box;
};

// What the bracket asks of its scene: the view rectangle and the position of
// a named node. Installed by the screen (or a test); without one the layout
// finds no scene and places nothing.
struct BRACKET_SCENE {
    float ViewX0, ViewY0, ViewX1, ViewY1;
    bool (*FindNode)(uint32_t name_hash, float* x, float* y);
};
void Bracket_SetScene(const BRACKET_SCENE* scene);
const BRACKET_SCENE* Bracket_GetScene();
void Bracket_ForgetScene();

void Bracket_SetType(int type);
int Bracket_GetType();
int Bracket_GetGameCount(int type);
void Bracket_Reset();
void Bracket_Layout();

const BRACKET_ROW* Bracket_GetRow(int row);
void Bracket_SetHomeTeam(int row, TEAMDATA* team);
void Bracket_SetAwayTeam(int row, TEAMDATA* team);
void Bracket_SetHomeValue(int row, int value);
void Bracket_SetHomeValue2(int row, int value);
void Bracket_SetAwayValue(int row, int value);
void Bracket_SetAwayValue2(int row, int value);
void Bracket_SetGameInUse(int index, int flag);
// The row's words in order (home, away as two words each, then the rest).
void Bracket_SetCell(int row, int index, int32_t value);
int32_t Bracket_GetCell(int row, int index);

// Round-only mode: only the current round's games may be selected.
void Bracket_SetRoundOnly(bool round_only);
bool Bracket_IsInCurrentRound(int game);
// Selecting a game outside the current round in round-only mode is refused.
bool Bracket_Select(int index);
bool Bracket_SelectAndScroll(int index, float blend);
int Bracket_GetSelectedGame();
int Bracket_GetSelectedSide();
void Bracket_SetSelectedSide(int side);
TEAMDATA* Bracket_GetSelectedTeam();

struct BRACKET_VIEW {
    float VisibleLeft, VisibleTop, VisibleRight, VisibleBottom;
    float MinX, MaxX, MinY, MaxY;  // limits of the scrolled centre
    float ScrollX, ScrollY;
    float StartX, StartY;
    float TargetX, TargetY;
    float BlendTime;
};
const BRACKET_VIEW* Bracket_GetView();
// Moves the scroll position toward its target over the blend time.
void Bracket_AdvanceScroll(float seconds);
