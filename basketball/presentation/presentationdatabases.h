// What the game presentation tells the UI: its databases (presentation
// subjects, game information, score, teams), which side has the ball, and
// which rows of the standings slab show a team of the current game.
#pragma once

#include "common/kzui/kzuivalue.h"

class UIDB_PTSUBJECTS final : public KZUIDATABASE {
    KZ_CLASS("UIDB_PTSUBJECTS", KZUIDATABASE)
};
class UIDB_GAMEINFO final : public KZUIDATABASE {
    KZ_CLASS("UIDB_GAMEINFO", KZUIDATABASE)
};
class UIDB_SCORE final : public KZUIDATABASE {
    KZ_CLASS("UIDB_SCORE", KZUIDATABASE)
};
class UIDB_TEAM final : public KZUIDATABASE {
    KZ_CLASS("UIDB_TEAM", KZUIDATABASE)
};

UIDB_PTSUBJECTS* UIDB_GetPtSubjects();
UIDB_GAMEINFO* UIDB_GetGameInfo();
UIDB_SCORE* UIDB_GetScore();
UIDB_TEAM* UIDB_GetTeam();

// Side 0 home, 1 away.
bool Presentation_TeamHasPossession(int side);
// Row n (from 1) of the slab's three row groups shows a team of the current
// game; false for rows out of range.
bool Slab_IsGameTeamInMainRow(int row);
bool Slab_IsGameTeamInSecondRow(int row);
bool Slab_IsGameTeamInThirdRow(int row);

// Until the presentation flow feeds them: what tests set.
void Presentation_SetPossessionForTesting(int side);  // -1: nobody
// group 0 main (rows 1-10), 1 second (1-5), 2 third (1-5)
void Slab_SetGameTeamRowForTesting(int group, int row, bool highlighted);
void Slab_ClearGameTeamRowsForTesting();
