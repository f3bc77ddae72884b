#include "common/menus/standarddialog.h"

#include "common/kzui/kzui.h"
#include "common/kzui/kzuielementresource.h"
#include "common/kzui/kzuilist.h"
#include "common/kzui/kzuiprintcontext.h"
#include "common/lockstep/lockstep.h"
#include "common/main/main_frame.h"
#include "common/menus/dialog.h"
#include "common/menus/dialogtaskpass.h"
#include "common/menus/menuinput.h"
#include "common/menus/menustack.h"
#include "common/textparameters/gametextformatters.h"
#include "kzlibrary/text/kzgametext.h"
#include "kzlibrary/text/kzlocalize.h"

const DIALOG_BUTTON STANDARDDIALOG_ONE_BUTTON[1] = {{0x326a68fdu, 0}};
const DIALOG_BUTTON STANDARDDIALOG_TWO_BUTTONS[2] = {{0xaec15a47u, 3}, {0x4a28e1f2u, STANDARDDIALOG_YES}};

namespace {

constexpr string_crc kStandardDialogMessageToken = KZStringCrcConst("MESSAGE");
constexpr string_crc kStandardDialogOptionsToken = KZStringCrcConst("OPTIONS");

// "{DIALOGDATA:...}" tokens: formatted from the dialog data of the standard
// dialog that opened or drew last.
class DIALOG_DATA_PARAMETER_HANDLER final : public KZLOCALIZE_PARAMETER_HANDLER {
    KZ_CLASS("DIALOG_DATA_PARAMETER_HANDLER", KZLOCALIZE_PARAMETER_HANDLER)
    DIALOG_DATA_PARAMETER_HANDLER() : KZLOCALIZE_PARAMETER_HANDLER(KZStringCrcConst("DIALOGDATA")) {}
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer, const kzwchar** cursor) override {
        if (data) DialogParams_FormatToken(buffer, data, cursor);
    }
    const DIALOG_TEXT_PARAMETERS* data = nullptr;
    int32_t linked = 0;
    int32_t open_count = 0;
};
DIALOG_DATA_PARAMETER_HANDLER g_dialog_data_handler;

KZUIELEMENT* FindDepthFirst(KZUIELEMENT* element, string_crc name) {
    for (KZUIELEMENT* child = element ? element->first_child : nullptr; child; child = child->next) {
        if (child->name == name || child->base_name == name) return child;
        if (KZUIELEMENT* below = FindDepthFirst(child, name)) return below;
    }
    return nullptr;
}

void SetFloatKey(KZUIELEMENT* element, string_crc key, float value) {
    if (element && element->values) element->values->SetValue(key, KZUIVALUE::Float(value));
}

// The lockstep session has one machine until online play is connected.
int32_t ThisMachineIndex() { return Lockstep_GetMachineIndex(); }

}  // namespace

// --- task dialog -------------------------------------------------------------

void TASKDIALOG::ResetDialog() {
    task_count = 0;
    tasks = nullptr;
    Reset();
}

void TASKDIALOG::StartTasks(DIALOG_TASK** task_list, int32_t count) {
    DIALOG_CONTEXT context;
    context.owner = Main_GetMainMenuStack();
    for (int32_t i = 0; i < count; ++i)
        if (task_list[i]) task_list[i]->Start(&context);
}

void TASKDIALOG::RunTasks(TASKDIALOG* dialog, string_crc layout_name, DIALOG_TASK** task_list, int32_t count) {
    if (!dialog || count < 1) return;
    dialog->tasks = task_list;
    dialog->task_count = count;
    StartTasks(task_list, count);
    Open(dialog, MENUKIT_DIALOG_MODAL, layout_name ? layout_name : TASKDIALOG_DEFAULT_LAYOUT);
}

void TASKDIALOG::RunUntilDoneSimple(TASKDIALOG* dialog, string_crc layout_name, DIALOG_DONE_FUNCTION done) {
    IS_DONE_DIALOG_TASK task(done);
    DIALOG_TASK* list[1] = {&task};
    RunTasks(dialog, layout_name, list, 1);
}

void TASKDIALOG::RunUntilDone(TASKDIALOG* dialog, string_crc layout_name, DIALOG_DONE_WITH_DATA_FUNCTION done,
                              void* user_data) {
    IS_DONE_DIALOG_TASK task(done, user_data);
    DIALOG_TASK* list[1] = {&task};
    RunTasks(dialog, layout_name, list, 1);
}

bool TASKDIALOG::UpdateTasks() {
    if (!tasks || task_count <= 0) return false;
    DIALOG_CONTEXT context;
    MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    context.owner = stack;
    const float frame_time = stack ? stack->frame_time : 0.0f;
    const int busy = DialogTasks_RunPass(tasks, task_count, &context, frame_time, DIALOG_TASK_PASS_KIND::MARK_DONE);
    cancelled = context.finish;
    return !busy || context.finish;
}

void TASK_BLOCKER::RunTask(TASK_BLOCKER* blocker, string_crc layout_name, DIALOG_TASK_FUNCTION task, void* user_data) {
    DUMMY_DIALOG_TASK* dummy = DUMMY_DIALOG_TASK_Create(task, user_data);
    DIALOG_TASK* list[1] = {dummy};
    RunTasks(blocker, layout_name, list, 1);
    delete dummy;
}

void TASK_BLOCKER::OnUpdate() {
    if (UpdateTasks()) state = MENUKIT_DIALOG_STATE_CLOSING;
}

// --- standard dialog ---------------------------------------------------------

void STANDARDDIALOG::ResetDialog() {
    button_count = 0;
    default_row = 0;
    list = nullptr;
    list_element = nullptr;
    TASKDIALOG::ResetDialog();
}

void STANDARDDIALOG::StoreArguments(uint32_t message, const DIALOG_BUTTON* button_list, int32_t count,
                                    const DIALOG_TEXT_PARAMETERS* dialog_data, int32_t back, int32_t row,
                                    DIALOG_TASK** task_list, int32_t tasks_given, int32_t controller, uint32_t mask) {
    message_text = message;
    buttons = button_list;
    button_count = button_list ? count : 0;
    data = dialog_data;
    back_allowed = back;
    default_row = row;
    tasks = task_list;
    task_count = task_list ? tasks_given : 0;
    machine_mask = mask;
    cancelled = 0;
    if (controller != -1) first_slot = last_slot = controller;
}

int32_t STANDARDDIALOG::Show(STANDARDDIALOG* dialog, uint32_t message, const DIALOG_BUTTON* button_list, int32_t count,
                             const DIALOG_TEXT_PARAMETERS* dialog_data, int32_t back, int32_t row,
                             DIALOG_TASK** task_list, int32_t tasks_given, int32_t controller, uint32_t mask) {
    if (!dialog) return -1;
    dialog->StoreArguments(message, button_list, count, dialog_data, back, row, task_list, tasks_given, controller,
                           mask);
    StartTasks(dialog->tasks, dialog->task_count);
    // Without its layout nothing could ever answer a dialog that has no tasks
    // to end it: it is backed out of at once instead of waiting forever.
    if (!KZUI_FindLayout(STANDARDDIALOG_LAYOUT) && dialog->task_count == 0) {
        dialog->chosen_id = -1;
        dialog->cancelled = 1;
        return -1;
    }
    Open(dialog, MENUKIT_DIALOG_MODAL, STANDARDDIALOG_LAYOUT);
    return dialog->chosen_id;
}

int32_t STANDARDDIALOG::ShowWithTask(STANDARDDIALOG* dialog, uint32_t message, const DIALOG_BUTTON* button_list,
                                     int32_t count, DIALOG_TASK_FUNCTION task, const DIALOG_TEXT_PARAMETERS* dialog_data,
                                     int32_t back, int32_t row, int32_t controller, uint32_t mask) {
    if (!task) return Show(dialog, message, button_list, count, dialog_data, back, row, nullptr, 0, controller, mask);
    DUMMY_DIALOG_TASK dummy(task, nullptr);
    DIALOG_TASK* list[1] = {&dummy};
    return Show(dialog, message, button_list, count, dialog_data, back, row, list, 1, controller, mask);
}

int32_t STANDARDDIALOG::ShowOneButton(STANDARDDIALOG* dialog, uint32_t message, const DIALOG_TEXT_PARAMETERS* dialog_data,
                                      DIALOG_TASK_FUNCTION task, int32_t controller, uint32_t mask) {
    return ShowWithTask(dialog, message, STANDARDDIALOG_ONE_BUTTON, 1, task, dialog_data, 1, 0, controller, mask);
}

int32_t STANDARDDIALOG::ShowTwoButtons(STANDARDDIALOG* dialog, uint32_t message,
                                       const DIALOG_TEXT_PARAMETERS* dialog_data, DIALOG_TASK_FUNCTION task,
                                       int32_t controller, uint32_t mask, int32_t row) {
    return ShowWithTask(dialog, message, STANDARDDIALOG_TWO_BUTTONS, 2, task, dialog_data, 0, row, controller, mask);
}

DIALOG_RESULT* STANDARDDIALOG::ShowWithResult(STANDARDDIALOG* dialog, uint32_t message, const DIALOG_BUTTON* button_list,
                                              int32_t count, DIALOG_TASK_FUNCTION task,
                                              const DIALOG_TEXT_PARAMETERS* dialog_data, int32_t back,
                                              DIALOG_TASK** task_list, int32_t tasks_given, int32_t row,
                                              int32_t controller) {
    const int32_t chosen =
        task ? ShowWithTask(dialog, message, button_list, count, task, dialog_data, back, row, controller, 0xffffffffu)
             : Show(dialog, message, button_list, count, dialog_data, back, row, task_list, tasks_given, controller,
                    0xffffffffu);
    DIALOG_RESULT* result = Dialog_AllocResult();
    result->chosen_id = chosen;
    result->chosen_index = dialog ? dialog->chooser_slot : -1;
    result->closed_by_tasks = dialog ? dialog->cancelled : 0;
    result->had_buttons = count > 0 ? 1 : 0;
    return result;
}

int STANDARDDIALOG::ShowNonModal(STANDARDDIALOG* dialog, uint32_t message, const DIALOG_TEXT_PARAMETERS* dialog_data) {
    if (!dialog) return 0;
    dialog->StoreArguments(message, nullptr, 0, dialog_data, dialog->back_allowed, 0, nullptr, 0, -1, 0xffffffffu);
    return Open(dialog, MENUKIT_DIALOG_NON_MODAL, STANDARDDIALOG_LAYOUT);
}

void STANDARDDIALOG::Dismiss(STANDARDDIALOG* dialog) {
    if (!dialog) return;
    dialog->state = MENUKIT_DIALOG_STATE_CLOSING;
    dialog->cancelled = 1;
}

void STANDARDDIALOG::OnBeforeShow(int32_t, string_crc, void*) {
    chosen_id = -1;
    if (!g_dialog_data_handler.linked) {
        g_dialog_data_handler.Register();
        g_dialog_data_handler.linked = 1;
    }
    g_dialog_data_handler.data = nullptr;
    ++g_dialog_data_handler.open_count;
}

void STANDARDDIALOG::OnShown() {
    list_element = FindDepthFirst(layout_instance, STANDARDDIALOG_BUTTON_LIST);
    list = UIElement_GetList(list_element);
    if (list_element && list_element->values) {
        KZUI_SetListCount(list_element, button_count);
        if (default_row > 0 && default_row < button_count)
            list_element->values->SetValue(STANDARDDIALOG_DEFAULT_ROW_KEY, KZUIVALUE::Int(default_row));
    }
    if (data) g_dialog_data_handler.data = data;
    SizeToMessage();
    if (layout_instance && !(machine_mask & (1u << (ThisMachineIndex() % 32))))
        layout_instance->values->SetValue(KZUI_KEY_VISIBLE, KZUIVALUE::Int(0));
}

// Moves the message box and the button list apart by the message's height.
void STANDARDDIALOG::SizeToMessage() {
    if (!layout_instance) return;
    float message_offset = 0.0f;
    if (KZUIELEMENT* box = FindDepthFirst(layout_instance, STANDARDDIALOG_MESSAGE_BOX)) {
        KZUIELEMENT* text = FindDepthFirst(box, STANDARDDIALOG_MESSAGE_TEXT);
        float height = 0.0f;
        if (text && text->values) {
            string_crc style = 0;
            text->values->GetStringCrc(STANDARDDIALOG_TEXT_STYLE_KEY, &style);
            const float width = text->values->GetFloatOr(KZStringCrcConst("Width"), 0.0f);
            if (style) height = GameText_SetupSimple(width, style, message_text);
        }
        message_offset = height * 0.5f + 15.0f;
        SetFloatKey(box, STANDARDDIALOG_OFFSET_KEY, message_offset);
    }
    const float row_height = list ? list->item_height : 0.0f;
    const float list_height = static_cast<float>(button_count) * row_height;
    SetFloatKey(FindDepthFirst(layout_instance, STANDARDDIALOG_TOP_JOINT), STANDARDDIALOG_JOINT_KEY, message_offset);
    SetFloatKey(FindDepthFirst(layout_instance, STANDARDDIALOG_BOTTOM_JOINT), STANDARDDIALOG_JOINT_KEY, -list_height);
    const float centre = (list_height + message_offset) * 0.5f - message_offset;
    if (centre > 0.0f) SetFloatKey(layout_instance, STANDARDDIALOG_OFFSET_KEY, centre);
}

void STANDARDDIALOG::OnUpdate() {
    if (state == MENUKIT_DIALOG_STATE_OPEN && UpdateTasks()) {
        chosen_id = 1;
        state = MENUKIT_DIALOG_STATE_CLOSING;
    }
}

void STANDARDDIALOG::OnTornDown() {
    --g_dialog_data_handler.open_count;
    if (g_dialog_data_handler.open_count <= 0 && g_dialog_data_handler.linked) {
        g_dialog_data_handler.Unregister();
        g_dialog_data_handler.linked = 0;
        g_dialog_data_handler.data = nullptr;
        g_dialog_data_handler.open_count = 0;
    }
    // A standard dialog serves one showing: it stays closed, and its choice
    // and arguments stay readable.
}

void STANDARDDIALOG::WriteTextParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer, const kzwchar** cursor) {
    const string_crc token = KZText_ReadTokenCrc(cursor);
    if (data) g_dialog_data_handler.data = data;
    if (token == kStandardDialogMessageToken) {
        KZLocalize_AppendText(buffer, message_text, nullptr);
    } else if (token == kStandardDialogOptionsToken) {
        const KZUI_PRINT_CONTEXT* printing = KZUI_PrintContext();
        const int32_t row = KZUI_GetRowIndex(static_cast<KZUIELEMENT*>(printing->object));
        if (row >= 0 && row < button_count) KZLocalize_AppendText(buffer, buttons[row].text_id, nullptr);
    }
}

void STANDARDDIALOG::InputPrimary() {
    const int32_t row = UIList_GetSelectedIndex(list);
    if (button_count <= 0 || row < 0 || row >= button_count) return;
    chosen_id = buttons[row].id;
    chooser_slot = current_slot;
    Lockstep_ConsumeSlotButtons(current_slot, 0, MENU_BUTTON_PRIMARY);
    state = MENUKIT_DIALOG_STATE_CLOSING;
}

void STANDARDDIALOG::InputBack() {
    if (!back_allowed) return;
    state = MENUKIT_DIALOG_STATE_CLOSING;
    cancelled = 1;
    chooser_slot = current_slot;
    Lockstep_ConsumeSlotButtons(current_slot, 0, MENU_BUTTON_BACK);
}

bool StandardDialog_IsDataHandlerLinked() { return g_dialog_data_handler.linked != 0; }
const DIALOG_TEXT_PARAMETERS* StandardDialog_GetHandlerData() { return g_dialog_data_handler.data; }
int32_t StandardDialog_GetOpenCount() { return g_dialog_data_handler.open_count; }

namespace {
STANDARDDIALOG* DialogOfRunningHandler() {
    return KZ_Cast<STANDARDDIALOG>(Dialog_FromElement(KZUI_Get()->current_element));
}
}  // namespace

void StandardDialog_InputPrimary() {
    if (STANDARDDIALOG* dialog = DialogOfRunningHandler()) dialog->InputPrimary();
}

void StandardDialog_InputBack() {
    if (STANDARDDIALOG* dialog = DialogOfRunningHandler()) dialog->InputBack();
}
