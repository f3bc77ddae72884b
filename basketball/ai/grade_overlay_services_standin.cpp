// Stand-in: no overlay draws grade notices yet; each one is recorded with
// its slot and event.
#include "basketball/ai/grade_overlay_services.h"

#include "basketball/ai/teammate_grade.h"
#include "common/ai/ai_calltrace.h"

void Overlay_ShowGradeNotice(int32_t slot, const GRADE_NOTICE_RECORD& record, float) {
    AiTrace_Record("Overlay_ShowGradeNotice", static_cast<float>(slot), static_cast<float>(record.event));
}
