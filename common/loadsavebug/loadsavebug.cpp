#include "common/loadsavebug/loadsavebug.h"


#include "common/module/standin.h"

// The indicator has no pictures yet: nothing to start, advance or draw
// (stand-ins until its pictures exist).
void LoadSaveBug_InitModule() { StandIn_NoteCall("LoadSaveBug_InitModule"); }
void LoadSaveBug_UpdateModule(float) { StandIn_NoteCall("LoadSaveBug_UpdateModule"); }
void LoadSaveBug_Draw() {}
