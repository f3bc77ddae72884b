// The text-parameter handler sets that follow the game mode: the game-mode,
// career and franchise sets answer their parameters only while hooked. The
// mode record hooks and unhooks them when the kind changes.
#pragma once

enum TEXTPARAM_HANDLER_SET {
    TEXTPARAM_HANDLERS_GAMEMODE = 0,
    TEXTPARAM_HANDLERS_CAREER = 1,
    TEXTPARAM_HANDLERS_FRANCHISE = 2,
    TEXTPARAM_HANDLER_SET_COUNT = 3,
};

// Hooking a hooked set or unhooking an unhooked one changes nothing.
void TextParams_HookHandlerSet(TEXTPARAM_HANDLER_SET set);
void TextParams_UnhookHandlerSet(TEXTPARAM_HANDLER_SET set);
bool TextParams_IsHandlerSetHooked(TEXTPARAM_HANDLER_SET set);
