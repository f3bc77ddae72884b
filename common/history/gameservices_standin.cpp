#include "common/history/gameservices.h"

#include "common/module/standin.h"

void History_InitModule() { StandIn_NoteCall("History_InitModule"); }
void History_EndGame(int32_t) { StandIn_NoteCall("History_EndGame"); }
