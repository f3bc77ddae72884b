// The overlay's part in the teammate grade: it shows a grade notice to the
// user whose slot it is, with the slot's running value.
#pragma once

#include <cstdint>

struct GRADE_NOTICE_RECORD;

void Overlay_ShowGradeNotice(int32_t slot, const GRADE_NOTICE_RECORD& record, float running_value);
