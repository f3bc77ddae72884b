#include "common/kzui/kzscriptnatives.h"

#include <angelscript.h>

#include <cstring>

#include "common/frontendscreens/gamemodesaves.h"
#include "common/frontendscreens/teamselectscreen.h"
#include "common/input/controllerassign.h"
#include "common/kzui/kzscripthost.h"
#include "common/kzui/kzui.h"
#include "common/kzui/uipagenatives.h"
#include "common/menus/layoutmenu.h"
#include "common/menus/menuhud/menuhud.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menutransition.h"

namespace {

// --- natives with bodies -------------------------------------------------

int64_t CallInt64() { return 12; }
void CallInt64Ref(int64_t* out) { *out = 14; }
uint32_t StringCrcReturn() { return 0x6E1BCE62u; }
// Calls a declaration without a return type, which never matches: kept as
// the binding test that shows a failing call is harmless.
void TestPrimary() {
    uint64_t result = 0;
    KZAngelScript_CallFunction(KZAngelScript_GetHost(), "ANGELSCRIPT_TEST", "TestKZUI", &result, nullptr);
}

MENUKITMENU_INTERFACE* MenuInterface() { return Menu_GetInterface(); }
void PushByName(uint32_t name) { Menu_PushMenuByName(MenuInterface(), name); }
void PushOverlay(uint32_t name) { Menu_PushOverlayByName(MenuInterface(), name); }
void SwitchByName(uint32_t name) { Menu_SwitchToMenuByName(MenuInterface(), name); }
void PopToByName(uint32_t name) { Menu_PopToMenu(MenuInterface(), name); }
void PopMain() { Menu_PopMain(); }
void DeferredPopNative() { DeferredPop(MENU_NATIVES_SOURCE, __LINE__); }
void DeferredPush(uint32_t name) { Menu_QueuePushMenuByName(name, MENU_NATIVES_SOURCE, __LINE__); }
void DeferredOverlay(uint32_t name) { Menu_QueuePushOverlayByName(name, MENU_NATIVES_SOURCE, __LINE__); }
void DeferredSwitch(uint32_t name) { Menu_QueueSwitchToMenuByName(name, MENU_NATIVES_SOURCE, __LINE__); }
void DeferredClear(uint32_t name) { Menu_QueueClearStackSwitchToByName(name, MENU_NATIVES_SOURCE, __LINE__); }
void DeferredSendEvent(uint32_t event) { Menu_QueueSendEvent(event, MENU_NATIVES_SOURCE, __LINE__); }
// Every element under each root, until one handles it.
void SendEvent(uint32_t event) { KZUI_Get()->SendEventToElement(0, event); }
void PushBackground(uint32_t name) { Menu_PushBackground(Menu_GetInterface(), name); }
void PopBackground() { Menu_PopBackground(Menu_GetInterface()); }
void SwitchBackground(uint32_t name) { Menu_SwitchBackground(name); }
uint32_t GetBackground() { return Menu_GetBackground(); }
void SendEventToElement(uint32_t element, uint32_t event) { KZUI_Get()->SendEventToElement(element, event); }
void SendEventToChildren(uint32_t event) {
    KZUI* ui = KZUI_Get();
    KZUIELEMENT* from = ui->current_element ? ui->current_element : ui->current_root;
    ui->SendEventToChildren(from, event);
}
void PostEvent(uint32_t event) { KZUI_Get()->PostEventSimple(event); }
void PostEventToElement(uint32_t element, uint32_t event) { KZUI_Get()->PostEvent(element, event); }
void SendGameEventCrc(uint32_t argument, uint32_t first, uint32_t second) {
    KZUI_Get()->SendGameEvent(KZUIVALUE::StringCrc(argument), KZUIVALUE::StringCrc(first),
                              KZUIVALUE::StringCrc(second), KZUI_Get()->current_element);
}
void SendGameEventInt(uint32_t argument, int32_t first, int32_t second) {
    KZUI_Get()->SendGameEvent(KZUIVALUE::StringCrc(argument), KZUIVALUE::Int(first), KZUIVALUE::Int(second),
                              KZUI_Get()->current_element);
}

struct BOUND {
    const char* declaration;
    asSFuncPtr function;
};

const BOUND kBound[] = {
    {"int CallNative(int, int)", asFUNCTION(Script_CallNative)},
    {"int64 CallInt64Nativ()", asFUNCTION(CallInt64)},
    {"void CallInt64Ref(int64 &out)", asFUNCTION(CallInt64Ref)},
    {"string_crc TestStringCrcReturnCallback(void)", asFUNCTION(StringCrcReturn)},
    {"void Test_Primary(void)", asFUNCTION(TestPrimary)},
    {"void PopToMenuKitMenu(string_crc)", asFUNCTION(PopToByName)},
    {"void Pop()", asFUNCTION(PopMain)},
    {"void DeferredPop()", asFUNCTION(DeferredPopNative)},
    {"void PushMenuKitMenu(string_crc)", asFUNCTION(PushByName)},
    {"void DeferredPushMenuKitMenu(string_crc)", asFUNCTION(DeferredPush)},
    {"void PushMenuKitMenuAsOverlay(string_crc)", asFUNCTION(PushOverlay)},
    {"void DeferredPushMenuKitMenuAsOverlay(string_crc)", asFUNCTION(DeferredOverlay)},
    {"void SwitchToMenuKitMenu(string_crc)", asFUNCTION(SwitchByName)},
    {"void DeferredSwitchTo(string_crc)", asFUNCTION(DeferredSwitch)},
    {"void DeferredClearStackSwitchTo(string_crc)", asFUNCTION(DeferredClear)},
    {"void DeferredSendEvent(string_crc Event)", asFUNCTION(DeferredSendEvent)},
    {"void SendEvent(string_crc Event)", asFUNCTION(SendEvent)},
    {"void SendEventToElement(string_crc ElementName, string_crc EventName)", asFUNCTION(SendEventToElement)},
    {"void SendEventToChildren(string_crc Event)", asFUNCTION(SendEventToChildren)},
    {"void PostEvent(string_crc Event)", asFUNCTION(PostEvent)},
    {"void PostEventToElement(string_crc ElementName, string_crc EventName)", asFUNCTION(PostEventToElement)},
    {"void SendGameEvent(string_crc Argument, string_crc Value1, string_crc Value2)", asFUNCTION(SendGameEventCrc)},
    {"void SendGameEvent(string_crc Argument, int Value1, int Value2)", asFUNCTION(SendGameEventInt)},
    {"void PushMenuKitBackground(string_crc)", asFUNCTION(PushBackground)},
    {"void PopMenuKitBackground()", asFUNCTION(PopBackground)},
    {"void SwitchMenuKitBackground(string_crc)", asFUNCTION(SwitchBackground)},
    {"string_crc GetMenuKitBackground()", asFUNCTION(GetBackground)},
    {"void MenuHUD_Start(string_crc)", asFUNCTION(MenuHUD_Start)},
    {"void MenuHUD_Dismiss()", asFUNCTION(MenuHUD_Dismiss)},
    {"bool MenuHUD_MenuList_NextMenu()", asFUNCTION(MenuHUD_MenuList_NextMenu)},
    {"bool MenuHUD_MenuList_PrevMenu()", asFUNCTION(MenuHUD_MenuList_PrevMenu)},
    {"bool MenuHUD_IsSelectedItemExit()", asFUNCTION(MenuHUD_IsSelectedItemExit)},
    {"bool MenuHUD_IsSelectedItemGreyed()", asFUNCTION(MenuHUD_IsSelectedItemGreyed)},
    {"bool MenuHUD_IsFromMenuHUD()", asFUNCTION(MenuHUD_IsFromMenuHUD)},
    {"bool MenuHUD_IsScrollLeftAllowed()", asFUNCTION(MenuHUD_IsScrollLeftAllowed)},
    {"bool MenuHUD_IsScrollRightAllowed()", asFUNCTION(MenuHUD_IsScrollRightAllowed)},
    {"bool MenuHUD_HandlePreSelect()", asFUNCTION(MenuHUD_HandlePreSelect)},
    {"bool MenuHUD_HandleBack()", asFUNCTION(MenuHUD_HandleBack)},
    {"void MenuHUD_SetIsInTransition(bool)", asFUNCTION(MenuHUD_SetIsInTransition)},
    {"bool MenuHUD_GetIsInTransition()", asFUNCTION(MenuHUD_GetIsInTransition)},
    {"bool MenuTransition_IsActive()", asFUNCTION(MenuTransition_IsActive)},
    {"bool MenuTransition_SwitchTo2(string_crc,string_crc)", asFUNCTION(MenuTransition_SwitchTo2)},
    {"bool MenuTransition_SwitchTo3(string_crc,string_crc,string_crc)", asFUNCTION(MenuTransition_SwitchTo3)},
    {"bool MenuTransition_IsSwipingLeft()", asFUNCTION(MenuTransition_IsSwipingLeft)},
    {"bool MenuTransition_IsSwipingRight()", asFUNCTION(MenuTransition_IsSwipingRight)},
    {"void ControllerAssign_Init()", asFUNCTION(ControllerAssign_Init)},
    {"void ControllerAssign_Deinit()", asFUNCTION(ControllerAssign_Deinit)},
    {"void ControllerAssign_Update()", asFUNCTION(ControllerAssign_Update)},
    {"void ControllerAssign_Left()", asFUNCTION(ControllerAssign_Left)},
    {"void ControllerAssign_Right()", asFUNCTION(ControllerAssign_Right)},
    {"void GameModeSaveMgr_TriggerAutoSave()", asFUNCTION(GameModeSaveMgr_TriggerAutoSaveNative)},
    {"void GameModeSaveMgr_TriggerAutoSaveBackground()", asFUNCTION(GameModeSaveMgr_TriggerAutoSaveBackground)},
    {"void TeamSelect_InitQuickGame()", asFUNCTION(TeamSelect_InitQuickGame)},
    {"void TeamSelect_InitPractice_FreeStyle()", asFUNCTION(TeamSelect_InitPractice_FreeStyle)},
    {"void TeamSelect_InitPractice_FreeThrow()", asFUNCTION(TeamSelect_InitPractice_FreeThrow)},
    {"void TeamSelect_InitPractice_Plays()", asFUNCTION(TeamSelect_InitPractice_Plays)},
    {"void TeamSelect_InitPractice_PostMoves()", asFUNCTION(TeamSelect_InitPractice_PostMoves)},
    {"void TeamSelect_InitPractice_Scrimmage()", asFUNCTION(TeamSelect_InitPractice_Scrimmage)},
    {"void TeamSelect_Deinit()", asFUNCTION(TeamSelect_Deinit)},
    {"void TeamSelect_Activate()", asFUNCTION(TeamSelect_Activate)},
    {"void TeamSelect_Update()", asFUNCTION(TeamSelect_Update)},
    {"void TeamSelect_PrevTeam()", asFUNCTION(TeamSelect_PrevTeam)},
    {"void TeamSelect_NextTeam()", asFUNCTION(TeamSelect_NextTeam)},
    {"void TeamSelect_Back()", asFUNCTION(TeamSelect_Back)},
    {"void TeamSelect_Left()", asFUNCTION(TeamSelect_Left)},
    {"void TeamSelect_Right()", asFUNCTION(TeamSelect_Right)},
    {"void TeamSelect_ControllerReady()", asFUNCTION(TeamSelect_ControllerReady)},
    {"void TeamSelect_UniformPicker()", asFUNCTION(TeamSelect_UniformPicker)},
    {"void TeamSelect_PrevUniform()", asFUNCTION(TeamSelect_PrevUniform)},
    {"void TeamSelect_NextUniform()", asFUNCTION(TeamSelect_NextUniform)},
    {"void TeamSelect_RandomizeTeam()", asFUNCTION(TeamSelect_RandomizeTeam)},
};

// The natives that answer true or 1 without doing anything else.
const char* const kAnswerTrue[] = {
    "bool CardSquad_BoosterContents_Menu_Primary(uint)",
    "bool FrontOffice_Rotations_IsEditable()",
};

bool AnswersTrue(const char* declaration) {
    for (const char* text : kAnswerTrue)
        if (std::strcmp(text, declaration) == 0) return true;
    return false;
}

// The neutral body: the return type's zero (a value type zero-filled is a
// valid empty string or name hash; a handle is null).
__attribute__((no_sanitize("vptr"))) void Neutral(asIScriptGeneric* generic) {
    const asIScriptFunction* function = generic->GetFunction();
    asDWORD flags = 0;
    const int type = function->GetReturnTypeId(&flags);
    const bool one = generic->GetAuxiliary() != nullptr;
    if (type == asTYPEID_VOID) return;
    if ((type & asTYPEID_OBJHANDLE) || (flags & asTM_INOUTREF)) {
        generic->SetReturnAddress(nullptr);
        return;
    }
    if (type & asTYPEID_MASK_OBJECT) {
        alignas(16) unsigned char zero[64] = {};
        generic->SetReturnObject(zero);
        return;
    }
    switch (type) {
        case asTYPEID_BOOL:
        case asTYPEID_INT8:
        case asTYPEID_UINT8: generic->SetReturnByte(one ? 1 : 0); break;
        case asTYPEID_INT16:
        case asTYPEID_UINT16: generic->SetReturnWord(one ? 1 : 0); break;
        case asTYPEID_INT64:
        case asTYPEID_UINT64: generic->SetReturnQWord(one ? 1 : 0); break;
        case asTYPEID_FLOAT: generic->SetReturnFloat(0.0f); break;
        case asTYPEID_DOUBLE: generic->SetReturnDouble(0.0); break;
        default: generic->SetReturnDWord(one ? 1 : 0); break;
    }
}

}  // namespace

int32_t Script_CallNative(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

__attribute__((no_sanitize("vptr"))) bool Script_RegisterGlobalFunctions(asIScriptEngine* engine) {
    static int true_marker = 1;
    for (const char* declaration : SCRIPT_NATIVE_DECLARATIONS) {
        const asSFuncPtr* bound = nullptr;
        for (const BOUND& candidate : kBound)
            if (std::strcmp(candidate.declaration, declaration) == 0) bound = &candidate.function;
        int32_t page_count = 0;
        const SCRIPT_NATIVE_BINDING* page_natives = UIPages_GetScriptNatives(&page_count);
        for (int32_t i = 0; i < page_count; ++i)
            if (std::strcmp(page_natives[i].declaration, declaration) == 0) bound = &page_natives[i].function;
        const int result =
            bound ? engine->RegisterGlobalFunction(declaration, *bound, asCALL_CDECL)
                  : engine->RegisterGlobalFunction(declaration, asFUNCTION(Neutral), asCALL_GENERIC,
                                                   AnswersTrue(declaration) ? &true_marker : nullptr);
        if (result < 0) return false;
    }
    return true;
}
