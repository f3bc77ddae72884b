// The presentation flow's hold flag: while set, background work that runs in
// frame slices ends its slice at once.
#pragma once

bool Presentation_GetHoldFlag();
void Presentation_SetHoldFlag(bool hold);
