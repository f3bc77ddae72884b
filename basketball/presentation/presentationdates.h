// Dates the game presentation keeps for the stat context's reference dates:
// the calendar of yearly presentation days, the two players its subject
// helpers pick by their status dates, and the date in each side's game record.
#pragma once

#include <cstdint>

#include "qbl/roster/gamedate.h"

struct PLAYERDATA;
struct TEAMDATA;

constexpr int PRESENTATION_CALENDAR_ROWS = 16;

// The latest date not after `date` with the month and day of a calendar row
// (this year's, else last year's); 0 for a row without a day.
GAMEDATE PresentationCalendar_GetDate(int row, GAMEDATE date);
// Month (0-11) and day (1-31) of a row; day 0 clears it.
void PresentationCalendar_SetRow(int row, int month, int day);

// The team's player picked for a status date before today (first) and for
// one from today on (second); null when none.
PLAYERDATA* PresentationSubjects_PickPlayerOutSince(const TEAMDATA* team);
PLAYERDATA* PresentationSubjects_PickPlayerBackOn(const TEAMDATA* team);
// The second date kept in the record of the second picked player.
GAMEDATE PresentationSubjects_GetPickedPlayerSecondDate(const PLAYERDATA* player);
// The date at the head of the record of the team's side in the current game.
GAMEDATE GamePresentation_GetSideRecordDate(const TEAMDATA* team);

// Settable facts of the stand-ins above.
void PresentationDates_SetPickedPlayers(PLAYERDATA* out_since, PLAYERDATA* back_on, GAMEDATE second_date);
void PresentationDates_SetSideRecordDate(const TEAMDATA* team, GAMEDATE date);
void PresentationDates_Reset();
