// The roster's post-load processing: after a whole roster was loaded and
// bound, the derived state (id indexes, free lists, team rosters, history
// indexes, the set-up's default teams) is rebuilt before anything reads it.
#pragma once

#include <cstdint>

// full 0: only the steps that run after every load.
void Roster_OnLoaded(int32_t full);
