// Stand-in until the recorder takes assist notices.
#include "basketball/gameflow/gamestats_counting.h"

#include "common/ai/ai_calltrace.h"

void GameStats_NotifyAssist(AI_QBL_ACTOR*) { AiTrace_Record("GameStats_NotifyAssist"); }
