#include "basketball/presentation/presentationdates.h"

// The presentation keeps no calendar table, subject picks or side records
// yet: they are settable facts, empty at start (see docs/stand-ins.md). The
// calendar's date rule itself is real.
namespace {

struct PRESENTATION_DATES_FACTS {
    int Month[PRESENTATION_CALENDAR_ROWS];
    int Day[PRESENTATION_CALENDAR_ROWS];
    PLAYERDATA* OutSince;
    PLAYERDATA* BackOn;
    GAMEDATE SecondDate;
    const TEAMDATA* SideTeam;
    GAMEDATE SideDate;
};

PRESENTATION_DATES_FACTS& PresentationDatesFacts() {
    static PRESENTATION_DATES_FACTS facts{};
    return facts;
}

}  // namespace

GAMEDATE PresentationCalendar_GetDate(int row, GAMEDATE date) {
    const PRESENTATION_DATES_FACTS& facts = PresentationDatesFacts();
    if (row < 0 || row >= PRESENTATION_CALENDAR_ROWS || facts.Day[row] == 0 || !Date_IsValid(date)) return 0;
    const int year = Date_GetYear(date);
    const GAMEDATE this_year = Date_Make(year, facts.Month[row], facts.Day[row], 0, 0);
    if (Date_IsValid(this_year) && this_year <= date) return this_year;
    const GAMEDATE last_year = Date_Make(year - 1, facts.Month[row], facts.Day[row], 0, 0);
    return Date_IsValid(last_year) ? last_year : 0;
}

void PresentationCalendar_SetRow(int row, int month, int day) {
    if (row < 0 || row >= PRESENTATION_CALENDAR_ROWS) return;
    PresentationDatesFacts().Month[row] = month;
    PresentationDatesFacts().Day[row] = day;
}

PLAYERDATA* PresentationSubjects_PickPlayerOutSince(const TEAMDATA*) { return PresentationDatesFacts().OutSince; }
PLAYERDATA* PresentationSubjects_PickPlayerBackOn(const TEAMDATA*) { return PresentationDatesFacts().BackOn; }

GAMEDATE PresentationSubjects_GetPickedPlayerSecondDate(const PLAYERDATA* player) {
    return player && player == PresentationDatesFacts().BackOn ? PresentationDatesFacts().SecondDate : 0;
}

GAMEDATE GamePresentation_GetSideRecordDate(const TEAMDATA* team) {
    return team && team == PresentationDatesFacts().SideTeam ? PresentationDatesFacts().SideDate : 0;
}

void PresentationDates_SetPickedPlayers(PLAYERDATA* out_since, PLAYERDATA* back_on, GAMEDATE second_date) {
    PresentationDatesFacts().OutSince = out_since;
    PresentationDatesFacts().BackOn = back_on;
    PresentationDatesFacts().SecondDate = second_date;
}

void PresentationDates_SetSideRecordDate(const TEAMDATA* team, GAMEDATE date) {
    PresentationDatesFacts().SideTeam = team;
    PresentationDatesFacts().SideDate = date;
}

void PresentationDates_Reset() { PresentationDatesFacts() = PRESENTATION_DATES_FACTS{}; }
