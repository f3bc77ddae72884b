// The court preview is not built yet: it keeps what it was told and draws nothing.
#include "qbl/menus/courtpreview.h"

COURT_PREVIEW_RECORD* CourtPreview_GetRecord() {
    static COURT_PREVIEW_RECORD record;
    return &record;
}

void CourtPreview_Setup(int, TEAMDATA* home, TEAMDATA* away, int, int) {
    COURT_PREVIEW_RECORD* record = CourtPreview_GetRecord();
    ++record->setups;
    record->home = home;
    record->away = away;
}

void CourtPreview_SetTeams(TEAMDATA* home, TEAMDATA* away, UNIFORMDATA* home_uniform, UNIFORMDATA* away_uniform) {
    COURT_PREVIEW_RECORD* record = CourtPreview_GetRecord();
    record->home = home;
    record->away = away;
    record->home_uniform = home_uniform;
    record->away_uniform = away_uniform;
}

void CourtPreview_SetHomeUniform(UNIFORMDATA* uniform) { CourtPreview_GetRecord()->home_uniform = uniform; }
void CourtPreview_SetAwayUniform(UNIFORMDATA* uniform) { CourtPreview_GetRecord()->away_uniform = uniform; }
void CourtPreview_Close() { ++CourtPreview_GetRecord()->closes; }
void CourtPreview_Update(float) { ++CourtPreview_GetRecord()->updates; }
void CourtPreview_UpdateModel(int, float, float) {}
