#include "common/gameloader/gameloader.h"

#include "common/module/standin.h"

void GameLoader_Update() { StandIn_NoteCall("GameLoader_Update"); }
