// The engine's empty function: a callback slot that must hold something but
// should do nothing. The render thread also reads it as its stop request.
#pragma once

void DoNothing(void* argument);
