// Whether a mid-game save of an online session is being written (other
// saves wait for it).
#pragma once

bool Online_IsSuspendSaving();
void Online_SetSuspendSaving(bool saving);
