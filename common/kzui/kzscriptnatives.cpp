#include "common/kzui/kzscriptnatives.h"

#include <angelscript.h>

#include <cstring>

#include "common/input/controllerassign.h"
#include "common/kzui/kzscripthost.h"
#include "common/kzui/kzui.h"
#include "common/kzui/uipagenatives.h"
#include "common/menus/layoutmenu.h"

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

void PushByName(uint32_t name) { Menu_PushMenuByName(name); }
void PushOverlay(uint32_t name) { Menu_PushOverlayByName(name); }
void SwitchByName(uint32_t name) { Menu_SwitchToMenuByName(name); }
void PopToByName(uint32_t name) { Menu_PopToMenuByName(name); }
void PopMain() { Menu_PopMain(); }
void DeferredPop() { Menu_QueueDeferredCall([](string_crc) { Menu_PopMain(); }, 0); }
void DeferredPush(uint32_t name) { Menu_QueueDeferredCall([](string_crc n) { Menu_PushMenuByName(n); }, name); }
void DeferredOverlay(uint32_t name) { Menu_QueueDeferredCall([](string_crc n) { Menu_PushOverlayByName(n); }, name); }
void DeferredSwitch(uint32_t name) { Menu_QueueDeferredCall([](string_crc n) { Menu_SwitchToMenuByName(n); }, name); }
void DeferredClear(uint32_t name) {
    Menu_QueueDeferredCall([](string_crc n) { Menu_ClearStackSwitchToByName(n); }, name);
}
void DeferredSendEvent(uint32_t event) {
    Menu_QueueDeferredCall([](string_crc e) { KZUI_Get()->SendEventToElement(0, e); }, event);
}
void SendEvent(uint32_t event) { KZUI_Get()->SendEvent(KZUI_Get()->current_element, event); }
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
    {"void DeferredPop()", asFUNCTION(DeferredPop)},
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
    {"void ControllerAssign_Init()", asFUNCTION(ControllerAssign_Init)},
    {"void ControllerAssign_Deinit()", asFUNCTION(ControllerAssign_Deinit)},
    {"void ControllerAssign_Update()", asFUNCTION(ControllerAssign_Update)},
    {"void ControllerAssign_Left()", asFUNCTION(ControllerAssign_Left)},
    {"void ControllerAssign_Right()", asFUNCTION(ControllerAssign_Right)},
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
