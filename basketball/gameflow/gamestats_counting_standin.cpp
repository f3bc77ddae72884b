// Stand-in until the box-score recorder exists: statistics are counted unless
// a caller says otherwise; the assist notice records its call.
#include "basketball/gameflow/gamestats_counting.h"

#include "common/ai/ai_calltrace.h"

namespace {
bool g_stats_counting = true;
}  // namespace

bool GameStats_IsCounting() { return g_stats_counting; }
void GameStats_SetCounting(bool counting) { g_stats_counting = counting; }
void GameStats_NotifyAssist(AI_QBL_ACTOR*) { AiTrace_Record("GameStats_NotifyAssist"); }
