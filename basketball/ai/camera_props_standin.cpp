// Stand-in until the animations carry prop tracks: no cameraman's animation
// holds a camera, so none is placed or recorded from one.
#include "basketball/ai/camera_props.h"

bool AI_GetCameramanCameraTransform(const AI_QBL_ACTOR*, int32_t*, KZVECTOR4*, KZQUAT*) { return false; }
