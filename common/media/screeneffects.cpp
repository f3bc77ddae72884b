#include "common/media/screeneffects.h"

#include "common/module/standin.h"

void FullScreenEffects_Update(float) { StandIn_NoteCall("FullScreenEffects_Update"); }
