// The dialogs every screen uses: a standard dialog (a message with a list of
// buttons) blocks its caller until the user picks a button or backs out; a
// task blocker (no buttons) blocks input while dialog tasks run. Both run
// their tasks once per update through the task dialog they share.
#pragma once

#include <cstdint>

#include "common/menus/dialogtask.h"
#include "common/menus/menudialog.h"

struct DIALOG_TEXT_PARAMETERS;
struct DIALOG_RESULT;
class KZUIWIDGET_LIST;

// Layouts and the elements and keys the standard dialog reads from them.
constexpr string_crc STANDARDDIALOG_LAYOUT = 0xc30680c0u;
constexpr string_crc TASKDIALOG_DEFAULT_LAYOUT = 0x78ee4f44u;
constexpr string_crc STANDARDDIALOG_BUTTON_LIST = 0x9325c6cbu;
constexpr string_crc STANDARDDIALOG_MESSAGE_BOX = 0x6c45fd73u;
constexpr string_crc STANDARDDIALOG_MESSAGE_TEXT = 0x20ac188cu;
constexpr string_crc STANDARDDIALOG_TEXT_STYLE_KEY = 0x45e79640u;
constexpr string_crc STANDARDDIALOG_OFFSET_KEY = 0x60f807a6u;
constexpr string_crc STANDARDDIALOG_TOP_JOINT = 0x1c37c863u;
constexpr string_crc STANDARDDIALOG_BOTTOM_JOINT = 0x910c6ac8u;
constexpr string_crc STANDARDDIALOG_JOINT_KEY = 0xe2f6a42eu;
constexpr string_crc STANDARDDIALOG_BUTTON_COUNT_KEY = 0xc836a88au;
constexpr string_crc STANDARDDIALOG_DEFAULT_ROW_KEY = 0xbf91c719u;

// The built-in button lists of the yes/no questions and acknowledgements.
extern const DIALOG_BUTTON STANDARDDIALOG_ONE_BUTTON[1];
extern const DIALOG_BUTTON STANDARDDIALOG_TWO_BUTTONS[2];
// The id of the "yes" row of the two-button list.
constexpr int32_t STANDARDDIALOG_YES = 2;

class TASKDIALOG : public MENUKIT_DIALOG {
    KZ_CLASS("TASKDIALOG", MENUKIT_DIALOG)

    TASKDIALOG() { ResetDialog(); }

    // Starts each task and opens the dialog modally (the default task layout
    // for a layout name of 0); nothing for a count below 1.
    static void RunTasks(TASKDIALOG* dialog, string_crc layout_name, DIALOG_TASK** tasks, int32_t task_count);
    static void RunUntilDoneSimple(TASKDIALOG* dialog, string_crc layout_name, DIALOG_DONE_FUNCTION done);
    static void RunUntilDone(TASKDIALOG* dialog, string_crc layout_name, DIALOG_DONE_WITH_DATA_FUNCTION done,
                             void* user_data);
    // Status word 0, running, Begin with a fresh context, time limit copied.
    static void StartTasks(DIALOG_TASK** tasks, int32_t task_count);

    // One update of the tasks; true when they are all done (or one finished
    // the dialog through its context). No tasks: false, input decides.
    bool UpdateTasks();

    void OnBeforeShow(int32_t, string_crc, void*) override {}
    void OnUpdate() override {}
    void OnTornDown() override { ResetDialog(); }
    void WriteTextParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER*, const kzwchar**) override {}
    int HandleMaterialCallback(KZSCENE_MATERIAL*, string_crc, KZUIELEMENT*, KZUIELEMENT*) override { return 0; }
    virtual void InputPrimary() {}
    virtual void InputBack() {}
    virtual void ResetDialog();

    int32_t task_count = 0;
    int32_t cancelled = 0;
    DIALOG_TASK** tasks = nullptr;
};

class STANDARDDIALOG final : public TASKDIALOG {
    KZ_CLASS("STANDARDDIALOG", TASKDIALOG)

    STANDARDDIALOG() { ResetDialog(); }

    // Shows the message with its buttons and blocks until a choice, a back
    // out (-1) or the tasks' end (1). Controller -1 lets every slot answer;
    // the dialog is drawn on the machines whose bit the mask has.
    static int32_t Show(STANDARDDIALOG* dialog, uint32_t message, const DIALOG_BUTTON* buttons, int32_t button_count,
                        const DIALOG_TEXT_PARAMETERS* data, int32_t back_allowed, int32_t default_row,
                        DIALOG_TASK** tasks, int32_t task_count, int32_t controller, uint32_t machine_mask);
    // The same with one dummy task around a task function (none for null).
    static int32_t ShowWithTask(STANDARDDIALOG* dialog, uint32_t message, const DIALOG_BUTTON* buttons,
                                int32_t button_count, DIALOG_TASK_FUNCTION task, const DIALOG_TEXT_PARAMETERS* data,
                                int32_t back_allowed, int32_t default_row, int32_t controller, uint32_t machine_mask);
    static int32_t ShowOneButton(STANDARDDIALOG* dialog, uint32_t message, const DIALOG_TEXT_PARAMETERS* data,
                                 DIALOG_TASK_FUNCTION task, int32_t controller, uint32_t machine_mask);
    static int32_t ShowTwoButtons(STANDARDDIALOG* dialog, uint32_t message, const DIALOG_TEXT_PARAMETERS* data,
                                  DIALOG_TASK_FUNCTION task, int32_t controller, uint32_t machine_mask,
                                  int32_t default_row);
    static DIALOG_RESULT* ShowWithResult(STANDARDDIALOG* dialog, uint32_t message, const DIALOG_BUTTON* buttons,
                                         int32_t button_count, DIALOG_TASK_FUNCTION task,
                                         const DIALOG_TEXT_PARAMETERS* data, int32_t back_allowed, DIALOG_TASK** tasks,
                                         int32_t task_count, int32_t default_row, int32_t controller);
    // Opens without buttons and returns at once; the dialog stays up until
    // Dismiss (the caller keeps the object alive until then).
    static int ShowNonModal(STANDARDDIALOG* dialog, uint32_t message, const DIALOG_TEXT_PARAMETERS* data);
    static void Dismiss(STANDARDDIALOG* dialog);

    void OnBeforeShow(int32_t mode, string_crc layout_name, void* argument) override;
    void OnShown() override;
    void OnUpdate() override;
    void OnTornDown() override;
    void WriteTextParameter(KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer,
                            const kzwchar** cursor) override;
    void InputPrimary() override;
    void InputBack() override;
    void ResetDialog() override;

    int32_t chosen_id = -1;
    uint32_t message_text = 0;
    int32_t default_row = 0;
    int32_t back_allowed = 0;
    const DIALOG_BUTTON* buttons = nullptr;
    const DIALOG_TEXT_PARAMETERS* data = nullptr;
    KZUIWIDGET_LIST* list = nullptr;
    KZUIELEMENT* list_element = nullptr;
    uint32_t machine_mask = 0xffffffffu;
    int32_t chooser_slot = -1;
    int32_t button_count = 0;

private:
    void StoreArguments(uint32_t message, const DIALOG_BUTTON* button_list, int32_t count,
                        const DIALOG_TEXT_PARAMETERS* dialog_data, int32_t back, int32_t row, DIALOG_TASK** task_list,
                        int32_t tasks_given, int32_t controller, uint32_t mask);
    void SizeToMessage();
};

class TASK_BLOCKER final : public TASKDIALOG {
    KZ_CLASS("TASK_BLOCKER", TASKDIALOG)
    // Runs a dummy task around the function until it reports done.
    static void RunTask(TASK_BLOCKER* blocker, string_crc layout_name, DIALOG_TASK_FUNCTION task,
                        void* user_data = nullptr);
    void OnUpdate() override;
};

// The dialog data of the standard dialog drawn last, for the "DIALOGDATA"
// tokens of its texts; linked into the text handlers while any standard
// dialog is open (nested ones share the one link).
bool StandardDialog_IsDataHandlerLinked();
const DIALOG_TEXT_PARAMETERS* StandardDialog_GetHandlerData();
int32_t StandardDialog_GetOpenCount();

// The layout's input natives: the dialog of the element whose handler runs.
void StandardDialog_InputPrimary();
void StandardDialog_InputBack();
