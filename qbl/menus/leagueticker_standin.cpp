// The league ticker is not built yet: its steps and restarts are noted.
#include "qbl/menus/leagueticker.h"

#include "common/module/standin.h"

void LeagueTicker_Update() { StandIn_NoteCall("LeagueTicker_Update"); }
void LeagueTicker_Restart() { StandIn_NoteCall("LeagueTicker_Restart"); }
