// The controller-assignment screen's side facing the UI: the database the
// layout reads the records through ("CONTROLLER_ASSIGN"), the game-event
// handler through which the layout reports its elements, and the parameter
// handler that writes a controller's number or user name into its texts.
#pragma once

#include <cstdint>

#include "common/kzui/kzui.h"
#include "common/kzui/kzuivalue.h"
#include "kzlibrary/text/kzlocalize.h"

struct CONTROLLER_ASSIGN_STATE;
class KZSTRINGBUFFER;

namespace CONTROLLERASSIGN_TEXT {
constexpr uint32_t Unassigned = 0x3F82DCA4u, ControllerNumber = 0xEEE44820u, UserName = 0x1C213E01u;
}  // namespace CONTROLLERASSIGN_TEXT

class UIDB_CONTROLLERASSIGN : public KZUIDATABASE {
    KZ_CLASS("UIDB_CONTROLLERASSIGN", KZUIDATABASE)

    // Every answer is an INT or a FLOAT; 0 for an unknown key or before the
    // screen first opens.
    int GetValue(string_crc key, KZUIVALUE* out) override;
    CONTROLLER_ASSIGN_STATE* state = nullptr;
};

class CONTROLLERASSIGN_GAMEEVENT_HANDLER : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("CONTROLLERASSIGN_GAMEEVENT_HANDLER", KZUIGAMEEVENTHANDLER)

    // The event's controller and index are its two values; the element that
    // raised it is the element being registered.
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& first, const KZUIVALUE& second,
                        KZUIELEMENT* source) override;
};

class CONTROLLERASSIGNDATA_PARAMETER_HANDLER : public KZLOCALIZE_PARAMETER_HANDLER {
    KZ_CLASS("CONTROLLERASSIGNDATA_PARAMETER_HANDLER", KZLOCALIZE_PARAMETER_HANDLER)

    CONTROLLERASSIGNDATA_PARAMETER_HANDLER() : KZLOCALIZE_PARAMETER_HANDLER(KZStringCrcConst("CONTROLLER_ASSIGN")) {}
    // Acts only for a text printed by a UI element whose "Index" names the
    // controller.
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer, const kzwchar** cursor) override;
    CONTROLLER_ASSIGN_STATE* state = nullptr;
    int32_t linked = 0;
};

UIDB_CONTROLLERASSIGN* ControllerAssign_GetDatabase();
CONTROLLERASSIGN_GAMEEVENT_HANDLER* ControllerAssign_GetGameEventHandler();
CONTROLLERASSIGNDATA_PARAMETER_HANDLER* ControllerAssign_GetParameterHandler();

// Opening the screen hooks the three into the UI and the text; closing
// unhooks them.
void ControllerAssignUi_Attach(CONTROLLER_ASSIGN_STATE* state);
void ControllerAssignUi_Detach();

// The text 0x1c213e01 with the user name of the controller slot.
void ControllerAssign_AppendUserName(int32_t slot, KZSTRINGBUFFER* buffer);
