#include "common/input/controllerassignui.h"

#include "common/input/controllerassign.h"
#include "common/kzui/kzuielement.h"
#include "common/kzui/kzuiprintcontext.h"
#include "common/textparameters/gametextformatters.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzstringbuffer.h"

namespace {

constexpr string_crc kControllerAssignDatabaseName = KZStringCrcConst("CONTROLLER_ASSIGN");

bool AssignSlotIsValid(int32_t slot) { return slot >= 0 && slot < CONTROLLERASSIGN_SLOTS; }

// The controller whose text is printing: its element's "Index"; -1 when a
// text of no element prints.
int32_t ControllerAssignPrintingController() {
    const KZUI_PRINT_CONTEXT* context = KZUI_PrintContext();
    if (context->type != KZUI_PRINT_CONTEXT_ELEMENT || !context->object) return -1;
    auto* element = static_cast<KZUIELEMENT*>(context->object);
    int32_t index = -1;
    if (!element->values || !element->values->GetInt(KZStringCrcConst("Index"), &index)) return -1;
    return index;
}

void ControllerAssignAppendNumber(KZSTRINGBUFFER* buffer, int32_t slot) {
    const int32_t number = UserData_GetControllerNumber(slot);
    const KZFORMAT_ARGUMENT entry = KZArg(number);
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &entry};
    KZLocalize_AppendText(buffer, CONTROLLERASSIGN_TEXT::ControllerNumber, &pack);
}

void ControllerAssignWriteUserName(KZSTRINGBUFFER* buffer, const void* slot, const kzwchar*) {
    const kzwchar* name_word = u"NAME}";
    GameText_FormatControllerUserName(buffer, slot, &name_word);
}

}  // namespace

int UIDB_CONTROLLERASSIGN::GetValue(string_crc key, KZUIVALUE* out) {
    if (!state || !out) return 0;
    CONTROLLERASSIGN_VALUE value{};
    if (!ControllerAssign_GetValue(key, &value)) return 0;
    if (value.type == KZUIVALUE_INT) *out = KZUIVALUE::Int(value.int_value);
    if (value.type == KZUIVALUE_FLOAT) *out = KZUIVALUE::Float(value.float_value);
    return 1;
}

int CONTROLLERASSIGN_GAMEEVENT_HANDLER::HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& first,
                                                        const KZUIVALUE& second, KZUIELEMENT* source) {
    const uint32_t element = source ? source->name : 0;
    return ControllerAssign_HandleGameEvent(event.GetStringCrc(), first.GetInt(), second.GetInt(), element);
}

void CONTROLLERASSIGNDATA_PARAMETER_HANDLER::ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer,
                                                              const kzwchar** cursor) {
    if (!state || !buffer || !cursor || !*cursor || !**cursor) return;
    const int32_t slot = ControllerAssignPrintingController();
    if (slot == -1) return;
    const CONTROLLER_ASSIGN_RECORD* record = AssignSlotIsValid(slot) ? &state->records[slot] : nullptr;
    const bool shown = record && record->shown;
    const int32_t side = record ? record->side : 0;
    const bool assigned = shown && (side == 1 || side == 2);
    switch (KZText_ReadTokenCrc(cursor)) {
    case 0x2C2712A4u:
        if (!assigned) KZLocalize_AppendText(buffer, CONTROLLERASSIGN_TEXT::Unassigned, nullptr);
        break;
    case 0x58A9DD73u:
        if (assigned)
            ControllerAssignAppendNumber(buffer, slot);
        else
            KZLocalize_AppendText(buffer, CONTROLLERASSIGN_TEXT::Unassigned, nullptr);
        break;
    case KZStringCrcConst("PLAYER"):
        if (assigned) ControllerAssignAppendNumber(buffer, slot);
        break;
    case KZStringCrcConst("GAMERTAG"):
        if (assigned) ControllerAssign_AppendUserName(slot, buffer);
        break;
    case 0x6B148D32u:
        if (shown && side == 1) ControllerAssign_AppendUserName(slot, buffer);
        break;
    case 0x911BB051u:
        if (shown && side == 2) ControllerAssign_AppendUserName(slot, buffer);
        break;
    default: break;
    }
}

UIDB_CONTROLLERASSIGN* ControllerAssign_GetDatabase() {
    static UIDB_CONTROLLERASSIGN database;
    return &database;
}

CONTROLLERASSIGN_GAMEEVENT_HANDLER* ControllerAssign_GetGameEventHandler() {
    static CONTROLLERASSIGN_GAMEEVENT_HANDLER handler;
    return &handler;
}

CONTROLLERASSIGNDATA_PARAMETER_HANDLER* ControllerAssign_GetParameterHandler() {
    static CONTROLLERASSIGNDATA_PARAMETER_HANDLER handler;
    return &handler;
}

void ControllerAssignUi_Attach(CONTROLLER_ASSIGN_STATE* state) {
    ControllerAssign_GetDatabase()->state = state;
    CONTROLLERASSIGNDATA_PARAMETER_HANDLER* handler = ControllerAssign_GetParameterHandler();
    if (!handler->linked) {
        handler->Register();
        handler->state = state;
        handler->linked = 1;
    }
    if (KZUIDATABASE* global = KZUI_GetGlobalDatabase())
        global->StoreValue(kControllerAssignDatabaseName, KZUIVALUE::Database(ControllerAssign_GetDatabase()));
    KZUI* ui = KZUI_Get();  // made before the handler, so it outlives it
    ui->AddGameEventHandler(ControllerAssign_GetGameEventHandler());
}

void ControllerAssignUi_Detach() {
    CONTROLLERASSIGNDATA_PARAMETER_HANDLER* handler = ControllerAssign_GetParameterHandler();
    if (handler->linked) {
        while (handler->IsLinked()) handler->Unregister();
        handler->linked = 0;
    }
    if (KZUIDATABASE* global = KZUI_GetGlobalDatabase()) global->RemoveValue(kControllerAssignDatabaseName);
    KZUI::RemoveHandler(ControllerAssign_GetGameEventHandler());
}

void ControllerAssign_AppendUserName(int32_t slot, KZSTRINGBUFFER* buffer) {
    if (!buffer) return;
    const KZFORMAT_ARGUMENT entry{&slot, ControllerAssignWriteUserName, 4, KZFORMAT_VALUE_SIGNED};
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &entry};
    KZLocalize_AppendText(buffer, CONTROLLERASSIGN_TEXT::UserName, &pack);
}
