#include "common/conversation/menuplayers.h"

#include "common/module/standin.h"

void MenuPlayers_UpdatePendingTextures() { StandIn_NoteCall("MenuPlayers_UpdatePendingTextures"); }
