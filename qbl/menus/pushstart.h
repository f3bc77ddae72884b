// The press-start stop: shown whenever the front end needs a primary user
// and none is signed in; as soon as one is, the stack goes to the home menu.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzstringcrc_const.h"

struct MENUKIT_MENU;

constexpr string_crc PUSHSTART_MENU_NAME = KZStringCrcConst("PushStart");
constexpr string_crc PUSHSTART_PROMPT_LAYOUT = 0xfddb3cffu;

MENUKIT_MENU* PushStart_GetMenu();
// 1 while the prompt's element exists.
int32_t PushStart_IsPromptShown();

void PushStart_OnActivate();
void PushStart_OnDeactivate();
void PushStart_Update();
void PushStart_OnPress();
