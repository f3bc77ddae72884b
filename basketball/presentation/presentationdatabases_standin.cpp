// The game presentation's subject, game-information, score and team data are
// not served yet: its databases answer no key, nobody has the ball, and no
// slab row is highlighted unless a test says so.
#include "basketball/presentation/presentationdatabases.h"

namespace {

int g_presentation_possession_side = -1;
constexpr int kSlabRowGroups = 3;
constexpr int kSlabRowsPerGroup = 10;
bool g_slab_highlighted_rows[kSlabRowGroups][kSlabRowsPerGroup] = {};

bool SlabRowHighlighted(int group, int row) {
    const int limit = group == 0 ? 10 : 5;
    return row >= 1 && row <= limit && g_slab_highlighted_rows[group][row - 1];
}

}  // namespace

UIDB_PTSUBJECTS* UIDB_GetPtSubjects() {
    static UIDB_PTSUBJECTS database;
    return &database;
}
UIDB_GAMEINFO* UIDB_GetGameInfo() {
    static UIDB_GAMEINFO database;
    return &database;
}
UIDB_SCORE* UIDB_GetScore() {
    static UIDB_SCORE database;
    return &database;
}
UIDB_TEAM* UIDB_GetTeam() {
    static UIDB_TEAM database;
    return &database;
}

bool Presentation_TeamHasPossession(int side) { return side >= 0 && side == g_presentation_possession_side; }
void Presentation_SetPossessionForTesting(int side) { g_presentation_possession_side = side; }

bool Slab_IsGameTeamInMainRow(int row) { return SlabRowHighlighted(0, row); }
bool Slab_IsGameTeamInSecondRow(int row) { return SlabRowHighlighted(1, row); }
bool Slab_IsGameTeamInThirdRow(int row) { return SlabRowHighlighted(2, row); }

void Slab_SetGameTeamRowForTesting(int group, int row, bool highlighted) {
    if (group < 0 || group >= kSlabRowGroups || row < 1 || row > kSlabRowsPerGroup) return;
    g_slab_highlighted_rows[group][row - 1] = highlighted;
}

void Slab_ClearGameTeamRowsForTesting() {
    for (auto& group : g_slab_highlighted_rows)
        for (bool& row : group) row = false;
}
