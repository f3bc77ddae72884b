// Stand-in until the minimal worlds' actors exist: each call is recorded.
#include "basketball/ai/ai_minimal.h"

#include "common/ai/ai_calltrace.h"

void AI_MINIMAL::Update(float step, int32_t flag) { AiTrace_Record("AI_MINIMAL::Update", step, float(flag)); }
void AI_MINIMAL::Reset() { AiTrace_Record("AI_MINIMAL::Reset"); }
void AI_MINIMAL::End() { AiTrace_Record("AI_MINIMAL::End"); }
