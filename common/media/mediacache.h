// The media subsystem's table of cached entries (portraits and snapshots
// made for roster records); a new roster makes every entry stale.
#pragma once

void Media_ClearCachedEntries();
int Media_GetCachedEntryCount();
