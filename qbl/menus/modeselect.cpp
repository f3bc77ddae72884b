#include "qbl/menus/modeselect.h"

namespace {
MODESELECT_STATE g_modeselect;
}  // namespace

MODESELECT_STATE* ModeSelect_GetState() { return &g_modeselect; }
void ModeSelect_Lock() { g_modeselect.modeSelectLocked = 1; }
void ModeSelect_Unlock() { g_modeselect.modeSelectLocked = 0; }
