#include "common/menus/menudialog.h"

#include "common/kzui/kzangelscriptresourcehandler.h"
#include "common/kzui/kzscripthost.h"
#include "common/kzui/kzui.h"
#include "common/kzui/kzuielementresource.h"
#include "common/kzui/kzuiprintcontext.h"
#include "common/kzui/uipages.h"
#include "common/lockstep/lockstep.h"
#include "common/main/main_frame.h"
#include "common/menus/menuinput.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/text/kzlocalize.h"

namespace {

MENUKIT_DIALOG* g_dialog_head = nullptr;
int32_t g_dialog_looping = 0;
int32_t g_dialog_any_modal = 0;
int32_t g_dialogs_shown = 0;
int32_t g_dialog_hold_word = 0;
MENUKIT_DIALOG_PASS g_dialog_pass = nullptr;

// Material callbacks of a dialog's scenes go to the dialog that owns the tree.
class DIALOG_MATERIAL_HANDLER final : public KZUIMATERIALCALLBACKHANDLER {
    KZ_CLASS("DIALOG_MATERIAL_HANDLER", KZUIMATERIALCALLBACKHANDLER)
    int HandleCallback(KZSCENE_MATERIAL* material, string_crc name, KZUIELEMENT* scene,
                       KZUIELEMENT* child) override {
        MENUKIT_DIALOG* dialog = Dialog_FromElement(scene);
        return dialog ? dialog->HandleMaterialCallback(material, name, scene, child) : 0;
    }
};
DIALOG_MATERIAL_HANDLER g_dialog_material_handler;

// "{DIALOG:...}" tokens of texts a dialog's elements print go to that dialog.
class DIALOG_LOCALIZE_PARAMETER_HANDLER final : public KZLOCALIZE_PARAMETER_HANDLER {
    KZ_CLASS("DIALOG_LOCALIZE_PARAMETER_HANDLER", KZLOCALIZE_PARAMETER_HANDLER)
    DIALOG_LOCALIZE_PARAMETER_HANDLER() : KZLOCALIZE_PARAMETER_HANDLER(KZStringCrcConst("DIALOG")) {}
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer,
                          const kzwchar** cursor) override {
        const KZUI_PRINT_CONTEXT* printing = KZUI_PrintContext();
        if (printing->type != KZUI_PRINT_CONTEXT_ELEMENT) return;
        if (MENUKIT_DIALOG* dialog = Dialog_FromElement(static_cast<KZUIELEMENT*>(printing->object)))
            dialog->WriteTextParameter(list, buffer, cursor);
    }
};
DIALOG_LOCALIZE_PARAMETER_HANDLER g_dialog_parameter_handler;

// Hands the clone the operation made back to the dialog.
class DIALOG_CLONE_CREATE_CALLBACK final : public KZUIELEMENT_CLONE_CALLBACK {
    KZ_CLASS("DIALOG_CLONE_CREATE_CALLBACK", KZUIELEMENT_CLONE_CALLBACK)
    void OnClone(KZUIELEMENT* clone, int32_t) override { made = clone; }
    KZUIELEMENT* made = nullptr;
};

const KZANGELSCRIPT_RESOURCE* DialogModule(const KZUIELEMENT* clone) {
    return static_cast<const KZANGELSCRIPT_RESOURCE*>(
        KZUI_FindContextResource(KZRESOURCE_SECTION::DRAM, clone->base_name, KZANGELSCRIPT_RESOURCE_TYPE));
}

void UnlinkDialog(MENUKIT_DIALOG* dialog) {
    if (dialog->previous)
        dialog->previous->next = dialog->next;
    else if (g_dialog_head == dialog)
        g_dialog_head = dialog->next;
    if (dialog->next) dialog->next->previous = dialog->previous;
    dialog->next = dialog->previous = nullptr;
}

int RunModalPass() {
    MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    return g_dialog_pass ? g_dialog_pass(stack) : Main_UpdateFrame(stack);
}

}  // namespace

MENUKIT_DIALOG::~MENUKIT_DIALOG() {
    // A dialog object dying while listed would leave the list pointing at it.
    if (IsListed()) UnlinkDialog(this);
}

void MENUKIT_DIALOG::Reset() {
    current_slot = 0;
    layout_instance = nullptr;
    opened = 0;
    first_slot = 0;
    last_slot = 9;
    next = previous = nullptr;
    layout_name = 0;
    mode = 0;
    state = 0;
}

bool MENUKIT_DIALOG::IsListed() const {
    for (const MENUKIT_DIALOG* dialog = g_dialog_head; dialog; dialog = dialog->next)
        if (dialog == this) return true;
    return false;
}

int MENUKIT_DIALOG::Open(MENUKIT_DIALOG* dialog, int32_t mode, string_crc layout_name) {
    if (!dialog || dialog->layout_instance || dialog->layout_name || dialog->next || dialog->previous ||
        dialog->mode || dialog->state || dialog->opened || dialog->IsListed())
        return 0;
    dialog->mode = mode;
    dialog->layout_name = layout_name;
    dialog->opened = 1;
    dialog->next = g_dialog_head;
    if (g_dialog_head) g_dialog_head->previous = dialog;
    g_dialog_head = dialog;
    dialog->state = MENUKIT_DIALOG_STATE_OPEN;
    dialog->Show(mode, layout_name, nullptr);
    if (mode == MENUKIT_DIALOG_MODAL) {
        while (dialog->mode == MENUKIT_DIALOG_MODAL && dialog->state != MENUKIT_DIALOG_STATE_CLOSED) {
            const int32_t outer_looping = g_dialog_looping;
            g_dialog_looping = 1;
            const int running = RunModalPass();
            g_dialog_looping = outer_looping;
            // A quitting program would otherwise wait on the dialog forever.
            if (!running) break;
        }
    }
    g_dialog_any_modal = 0;
    Spreadsheet_ArmInputBlockOut();
    return 1;
}

void MENUKIT_DIALOG::Show(int32_t show_mode, string_crc name, void* argument) {
    OnBeforeShow(show_mode, name, argument);
    g_dialog_parameter_handler.Register();
    KZUI* ui = KZUI_Get();
    if (g_dialogs_shown == 0) ui->AddMaterialHandler(KZUI_MATERIAL_LIST_BIND, &g_dialog_material_handler);
    ++g_dialogs_shown;
    DIALOG_CLONE_CREATE_CALLBACK made;
    KZUIELEMENT* clone = nullptr;
    KZUIELEMENT_CloneElement(KZUI_FindLayout(name), 1, &made, &clone);
    layout_instance = clone;
    if (!clone) return;
    if (const KZANGELSCRIPT_RESOURCE* module = DialogModule(clone))
        KZAngelScript_LoadModule(KZAngelScript_GetHost(), module);
    ui->PushRoot(clone, MENUKIT_DIALOG_ROOT_PRIORITY, MENUKIT_DIALOG_ROOT_FLAGS);
    if (!clone->values) {
        auto* values = new KZUIELEMENTVALUEDATABASE;
        values->owner = clone;
        clone->values = values;
    }
    clone->values->SetValue(MENUKIT_DIALOG_POINTER_KEY, KZUIVALUE::UserData(this));
    ui->SendEventToChildren(clone, MENUKIT_DIALOG_EVENT_ACTIVATE);
    OnShown();
}

void MENUKIT_DIALOG::SendToLayout(string_crc event) {
    if (layout_instance) KZUI_Get()->SendEventToChildren(layout_instance, event);
}

void MENUKIT_DIALOG::PollSlot(int32_t slot) {
    current_slot = slot;
    const uint32_t pressed = Lockstep_GetSlotPressedButtons(slot, 0);
    // The slots carry no separate repeat mask: a repeat arrives as a press.
    const uint32_t repeated = pressed;
    const uint32_t extra = pressed;
    struct BUTTON_EVENT {
        uint32_t mask;
        bool from_repeats;
        string_crc event;
    };
    static constexpr BUTTON_EVENT kButtonEvents[] = {
        {MENU_BUTTON_PRIMARY, false, MENUKIT_DIALOG_EVENT_ACCEPT}, {MENU_BUTTON_BACK, false, MENUKIT_DIALOG_EVENT_BACK},
        {MENU_BUTTON_UP, true, MENUKIT_DIALOG_EVENT_UP},           {MENU_BUTTON_DOWN, true, MENUKIT_DIALOG_EVENT_DOWN},
        {MENU_BUTTON_LEFT, true, MENUKIT_DIALOG_EVENT_LEFT},       {MENU_BUTTON_RIGHT, true, MENUKIT_DIALOG_EVENT_RIGHT},
    };
    for (const BUTTON_EVENT& button : kButtonEvents) {
        const uint32_t word = button.from_repeats ? repeated : pressed;
        if ((word & button.mask) && state != MENUKIT_DIALOG_STATE_CLOSING) SendToLayout(button.event);
    }
    KZUI* ui = KZUI_Get();
    if ((extra & MENUKIT_DIALOG_POINTER_ACCEPT) && state != MENUKIT_DIALOG_STATE_CLOSING && layout_instance &&
        ui->current_element && ui->current_element->IsInside(layout_instance))
        SendToLayout(MENUKIT_DIALOG_EVENT_ACCEPT);
}

void MENUKIT_DIALOG::Update() {
    // A close asked for during an update (by a choice or a task) is carried
    // out at the next one: the state this update started in decides.
    const int32_t entry_state = state;
    if (entry_state == MENUKIT_DIALOG_STATE_OPEN)
        for (int32_t slot = first_slot; slot <= last_slot; ++slot) PollSlot(slot);
    if ((entry_state == MENUKIT_DIALOG_STATE_OPEN && state == MENUKIT_DIALOG_STATE_OPEN) ||
        entry_state == MENUKIT_DIALOG_STATE_OPEN_NO_INPUT) {
        SendToLayout(MENUKIT_DIALOG_EVENT_UPDATE);
        OnUpdate();
    }
    if (entry_state == MENUKIT_DIALOG_STATE_CLOSING) Close();
}

void MENUKIT_DIALOG::Teardown() {
    KZUI* ui = KZUI_Get();
    if (KZUIELEMENT* clone = layout_instance) {
        if (ui->IsRoot(clone)) ui->PopRoot(clone);
        if (const KZANGELSCRIPT_RESOURCE* module = DialogModule(clone))
            KZAngelScript_UnloadModule(KZAngelScript_GetHost(), module);
        KZUIELEMENT_DestroyClones(&clone, 1, nullptr);
        layout_instance = nullptr;
    }
    if (g_dialogs_shown > 0 && --g_dialogs_shown == 0)
        ui->RemoveMaterialHandler(KZUI_MATERIAL_LIST_BIND, &g_dialog_material_handler);
    g_dialog_parameter_handler.Unregister();
    OnTornDown();
}

int Dialog_UpdateAll() {
    int any_modal = 0;
    MENUKIT_DIALOG* dialog = g_dialog_head;
    while (dialog) {
        if (dialog->mode == MENUKIT_DIALOG_MODAL && dialog->state != MENUKIT_DIALOG_STATE_CLOSED) any_modal = 1;
        dialog->Update();
        MENUKIT_DIALOG* following = dialog->next;
        if (dialog->state == MENUKIT_DIALOG_STATE_CLOSED) {
            UnlinkDialog(dialog);
            dialog->Teardown();
        }
        dialog = following;
    }
    g_dialog_any_modal = any_modal;
    return any_modal;
}

bool Dialog_IsAnyOpen() { return g_dialog_head != nullptr; }
bool Dialog_IsAnyOpenOrLooping() { return g_dialog_head != nullptr || g_dialog_looping != 0; }
bool Dialog_IsLooping() { return g_dialog_looping != 0; }

bool Dialog_IsModalOpen() {
    for (const MENUKIT_DIALOG* dialog = g_dialog_head; dialog; dialog = dialog->next)
        if (dialog->mode == MENUKIT_DIALOG_MODAL && dialog->state != MENUKIT_DIALOG_STATE_CLOSED) return true;
    return g_dialog_any_modal != 0 || g_dialog_hold_word != 0;
}

void Dialog_SetModalOpen(bool open) { g_dialog_hold_word = open ? 1 : 0; }
int32_t Dialog_GetHoldWord() { return g_dialog_hold_word; }

bool Dialog_ContainsElementNamed(string_crc name) {
    for (MENUKIT_DIALOG* dialog = g_dialog_head; dialog; dialog = dialog->next)
        if (dialog->layout_instance && dialog->layout_instance->FindChildByAnyName(name)) return true;
    return false;
}

MENUKIT_DIALOG* Dialog_FromElement(KZUIELEMENT* element) {
    if (!element) return nullptr;
    KZUIELEMENT* root = element;
    while (root->parent) root = root->parent;
    KZUIVALUE value;
    if (!root->values || !root->values->GetValue(MENUKIT_DIALOG_POINTER_KEY, &value)) return nullptr;
    return static_cast<MENUKIT_DIALOG*>(value.GetUserData());
}

int32_t Dialog_GetShownDialogCount() { return g_dialogs_shown; }

void Dialog_SetModalPass(MENUKIT_DIALOG_PASS pass) { g_dialog_pass = pass; }

void Dialog_ResetList() {
    while (g_dialog_head) UnlinkDialog(g_dialog_head);
    g_dialog_looping = 0;
    g_dialog_any_modal = 0;
    g_dialog_hold_word = 0;
}
