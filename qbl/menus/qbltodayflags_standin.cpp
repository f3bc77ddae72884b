#include "qbl/menus/qbltodayflags.h"

// The daily hub is not built: its landing is never active and the return
// flag is only kept.
namespace {
int g_qbltoday_returning_from_game = 0;
}

bool QBLToday_IsLandingActive() { return false; }
void QBLToday_SetReturningFromGame(int value) { g_qbltoday_returning_from_game = value; }
int QBLToday_GetReturningFromGame() { return g_qbltoday_returning_from_game; }
