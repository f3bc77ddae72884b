// Stand-in until the stat readers listen for changes: records the call.
#include "common/stat/statannounce.h"

#include "common/ai/ai_calltrace.h"

void Stat_AnnouncePlayerChange(const PLAYERDATA*) { AiTrace_Record("Stat_AnnouncePlayerChange"); }
