// The player choice rules the switching asks for: the team's free teammate
// for a player, the defender best placed to stop a drive and the settled
// teammate to take on offence.
#pragma once

#include "basketball/ai/player_choice.h"
