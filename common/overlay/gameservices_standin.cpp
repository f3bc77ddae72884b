#include "common/overlay/gameservices.h"

#include "common/module/standin.h"

void Overlay_BeginGame() { StandIn_NoteCall("Overlay_BeginGame"); }
void Overlay_EndGame() { StandIn_NoteCall("Overlay_EndGame"); }
void Overlay_Update(float) { StandIn_NoteCall("Overlay_Update"); }
