// Whether a game is in progress: set at the end of a game's start, cleared
// by its end. The game state owns the answer.
#pragma once

#include "common/conversation/gamestate.h"
