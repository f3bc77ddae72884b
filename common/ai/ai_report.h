// Reports of the AI world: broken assumptions and refused input go to the
// "AI" report channel and are counted, so that callers and tests can tell a
// reported failure from a silent one.
#pragma once

#include <cstdint>

void AI_Report(const char16_t* message);
// Number of reports since the start (or the last reset).
int32_t AI_GetReportCount();
void AI_ResetReportCount();
