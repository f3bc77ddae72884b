#include "common/gameloader/gameloader.h"

#include "common/module/standin.h"

// Nothing loads between games yet (no on-demand item loads): the pass is
// only noted.
void GameLoader_Update() { StandIn_NoteCall("GameLoader_Update"); }
