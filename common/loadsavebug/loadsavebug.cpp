#include "common/loadsavebug/loadsavebug.h"

// The indicator has no pictures yet: nothing to start, advance or draw.
void LoadSaveBug_InitModule() {}
void LoadSaveBug_UpdateModule(float) {}
void LoadSaveBug_Draw() {}
