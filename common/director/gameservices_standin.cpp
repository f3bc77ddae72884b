#include "common/director/gameservices.h"

#include "common/module/standin.h"

void Director_PrepareGame() { StandIn_NoteCall("Director_PrepareGame"); }
void Director_BeginGame() { StandIn_NoteCall("Director_BeginGame"); }
void Director_ResetEvents() { StandIn_NoteCall("Director_ResetEvents"); }
void Director_EndGame() { StandIn_NoteCall("Director_EndGame"); }
void Director_Update(float) { StandIn_NoteCall("Director_Update"); }
