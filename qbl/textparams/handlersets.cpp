#include "qbl/textparams/handlersets.h"

namespace {

bool g_Hooked[TEXTPARAM_HANDLER_SET_COUNT] = {};

bool IsValid(TEXTPARAM_HANDLER_SET set) { return set >= 0 && set < TEXTPARAM_HANDLER_SET_COUNT; }

}  // namespace

void TextParams_HookHandlerSet(TEXTPARAM_HANDLER_SET set) {
    if (IsValid(set)) g_Hooked[set] = true;
}
void TextParams_UnhookHandlerSet(TEXTPARAM_HANDLER_SET set) {
    if (IsValid(set)) g_Hooked[set] = false;
}
bool TextParams_IsHandlerSetHooked(TEXTPARAM_HANDLER_SET set) { return IsValid(set) && g_Hooked[set]; }
