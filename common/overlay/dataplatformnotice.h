// Whether the data-platform module asks the boot to show its notice (the
// middle boot screen then shows the notice's background and texts as well).
#pragma once

bool DataPlatform_IsNoticeRequested();
void DataPlatform_SetNoticeRequested(bool requested);
