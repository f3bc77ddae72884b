// Drawing through an effect binding into the frame's current display list:
// every active pass the list's masks select records its effect command, then
// draws itself (passes with a primitive kind) or is drawn by the caller.
#pragma once

#include <cstdint>

class KZDISPLAYLIST_COMMON;
class KZTEXTURE;
struct KZEFFECT_BINDING;
struct KZEFFECT_HANDLE;

using KZEFFECT_DRAW_CALLBACK = void (*)(KZDISPLAYLIST_COMMON* list, const KZEFFECT_HANDLE* pass, void* user);

// How many of the binding's passes the list's masks let draw (0 for a null
// binding or list).
int32_t KZEffectBinding_CountPasses(const KZEFFECT_BINDING* binding, const KZDISPLAYLIST_COMMON* list);
// Records the effect command of the index-th of those passes; false when
// there is no such pass.
bool KZEffectBinding_ApplyPass(KZEFFECT_BINDING* binding, KZDISPLAYLIST_COMMON* list, int32_t index);

// The number of passes recorded.
int32_t KZEffectBinding_DrawPasses(KZEFFECT_BINDING* binding, KZEFFECT_DRAW_CALLBACK callback, void* user);
int32_t KZEffectBinding_RunPasses(KZEFFECT_BINDING* binding, KZEFFECT_DRAW_CALLBACK callback, void* user);
// A dispatch of the groups for every pass (passes that need feature level
// 11.0 are skipped below it).
int32_t KZEffectBinding_Dispatch(KZEFFECT_BINDING* binding, uint32_t x, uint32_t y, uint32_t z);
// One triangle covering the targets.
int32_t KZEffectBinding_DrawFullScreen(KZEFFECT_BINDING* binding);
int32_t KZEffectBinding_DrawFullTarget(KZEFFECT_BINDING* binding);
// Draws into one level of one slice of the texture, over the rectangle in the
// level's units (block-compressed formats count blocks); 0x7fffffff as width
// and height covers the whole level. The list's targets are restored after.
int32_t KZEffectBinding_DrawIntoTexture(KZEFFECT_BINDING* binding, KZTEXTURE* texture, uint32_t slice, uint32_t mip,
                                        uint32_t width, uint32_t height, uint32_t x, uint32_t y);
