// The screen's render queue: the work the render thread runs for the screen.
#pragma once

class KZRENDERQUEUE;

// The screen's render queue, or null while no graphics device exists.
KZRENDERQUEUE* KZScreen_GetRenderQueue();
