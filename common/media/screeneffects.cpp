#include "common/media/screeneffects.h"

#include "common/module/standin.h"

void FullScreenEffects_Update(float) { StandIn_NoteCall("FullScreenEffects_Update"); }

int32_t ScreenTransition_DrawPass = 0;
int32_t ScreenTransition_Hold = 0;
