#include "common/kzui/uipagenatives.h"

#include "common/menus/standarddialog.h"

namespace {

// The layout's cursor and joints move by the list widget and the layout's
// own animations: these entry points are kept for the layouts that call them.
void StandardDialogNothing() {}

const SCRIPT_NATIVE_BINDING kUIPageNatives[] = {
    {"void StandardDialog_InputPrimary()", asFUNCTION(StandardDialog_InputPrimary)},
    {"void StandardDialog_InputBack()", asFUNCTION(StandardDialog_InputBack)},
    {"void StandardDialog_InputUp()", asFUNCTION(StandardDialogNothing)},
    {"void StandardDialog_InputDown()", asFUNCTION(StandardDialogNothing)},
    {"void StandardDialog_UpdateCursor()", asFUNCTION(StandardDialogNothing)},
    {"void StandardDialog_UpdateTopJoint()", asFUNCTION(StandardDialogNothing)},
    {"void StandardDialog_UpdateBottomJoint()", asFUNCTION(StandardDialogNothing)},
};

}  // namespace

const SCRIPT_NATIVE_BINDING* UIPages_GetScriptNatives(int32_t* count) {
    *count = static_cast<int32_t>(sizeof kUIPageNatives / sizeof kUIPageNatives[0]);
    return kUIPageNatives;
}
