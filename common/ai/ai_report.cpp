#include "common/ai/ai_report.h"

#include "kzlibrary/report/kzdebugmessage.h"

namespace {
int32_t g_report_count = 0;
}  // namespace

void AI_Report(const char16_t* message) {
    ++g_report_count;
    KZReport_Printf(KZStringCrcConst("AI"), message);
}

int32_t AI_GetReportCount() { return g_report_count; }
void AI_ResetReportCount() { g_report_count = 0; }
