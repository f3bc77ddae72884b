// Whether the online park mode is running.
#pragma once

bool OnlineBlacktop_IsActive();
void OnlineBlacktop_SetActiveForTesting(bool active);
