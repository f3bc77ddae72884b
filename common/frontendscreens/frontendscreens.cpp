#include "common/frontendscreens/frontendscreens.h"

#include "common/module/standin.h"

void NewContentOverlay_Update(float) { StandIn_NoteCall("NewContentOverlay_Update"); }
void FrontEndScreens_UpdateFamilies(float) { StandIn_NoteCall("FrontEndScreens_UpdateFamilies"); }
