#include "kzlibrary/graphics/kzscreen.h"

// No device is created yet on this platform, so there is no queue to give.
KZRENDERQUEUE* KZScreen_GetRenderQueue() { return nullptr; }
