// The 3-D court preview behind the game set-up screen: both teams in their
// uniforms on a small court.
#pragma once

struct TEAMDATA;
struct UNIFORMDATA;

void CourtPreview_Setup(int kind, TEAMDATA* home, TEAMDATA* away, int a, int b);
void CourtPreview_SetTeams(TEAMDATA* home, TEAMDATA* away, UNIFORMDATA* home_uniform, UNIFORMDATA* away_uniform);
void CourtPreview_SetHomeUniform(UNIFORMDATA* uniform);
void CourtPreview_SetAwayUniform(UNIFORMDATA* uniform);
void CourtPreview_Close();
void CourtPreview_Update(float seconds);
void CourtPreview_UpdateModel(int side, float x, float y);

// What the preview was last told (it draws nothing yet).
struct COURT_PREVIEW_RECORD {
    int setups = 0;
    int closes = 0;
    int updates = 0;
    TEAMDATA* home = nullptr;
    TEAMDATA* away = nullptr;
    UNIFORMDATA* home_uniform = nullptr;
    UNIFORMDATA* away_uniform = nullptr;
};
COURT_PREVIEW_RECORD* CourtPreview_GetRecord();
