#include "common/kzui/uipagenatives.h"

#include "common/kzui/kzuielement.h"
#include "common/kzui/spreadsheetregistry.h"
#include "common/menus/standarddialog.h"

namespace {

// The layout's cursor and joints move by the list widget and the layout's
// own animations: these entry points are kept for the layouts that call them.
void StandardDialogNothing() {}

void SheetSetActive(uint32_t name, bool on) { Spreadsheet_SetActive(name, on); }
bool SheetGetActive(uint32_t name) { return Spreadsheet_GetActive(name); }
bool SheetGetActiveByName(uint32_t name) { return Spreadsheet_GetActiveByName(name); }
int32_t SheetGetSelectedRow() { return Spreadsheet_GetSelectedRow(); }
void SheetSetSelectedRow(int32_t row) { Spreadsheet_SetSelectedRow(row); }
uint32_t SheetGetNumPages(uint32_t name) { return Spreadsheet_GetNumPages(name); }
bool SheetAnyRowsVisible() { return Spreadsheet_AreAnyRowsVisible(); }
void MultiInit(uint32_t index) { MultiSpreadsheetHandler_Init(index); }
void MultiSetCurrent(int32_t index) { MultiSpreadsheetHandler_SetCurrentSpreadsheet(index); }
void MultiSetWrap(bool wrap) { MultiSpreadsheetHandler_SetWrapEnabled(wrap); }
void MultiAppend(KZUIELEMENT* element) { MultiSpreadsheetHandler_AppendSpreadsheet(element); }

const SCRIPT_NATIVE_BINDING kUIPageNatives[] = {
    {"void StandardDialog_InputPrimary()", asFUNCTION(StandardDialog_InputPrimary)},
    {"void StandardDialog_InputBack()", asFUNCTION(StandardDialog_InputBack)},
    {"void StandardDialog_InputUp()", asFUNCTION(StandardDialogNothing)},
    {"void StandardDialog_InputDown()", asFUNCTION(StandardDialogNothing)},
    {"void StandardDialog_UpdateCursor()", asFUNCTION(StandardDialogNothing)},
    {"void StandardDialog_UpdateTopJoint()", asFUNCTION(StandardDialogNothing)},
    {"void StandardDialog_UpdateBottomJoint()", asFUNCTION(StandardDialogNothing)},
    {"void Spreadsheet_SetActive(string_crc name, bool isActive)", asFUNCTION(SheetSetActive)},
    {"bool Spreadsheet_GetActiveByName(string_crc name)", asFUNCTION(SheetGetActiveByName)},
    {"bool Spreadsheet_GetActive(string_crc name)", asFUNCTION(SheetGetActive)},
    {"int  Spreadsheet_GetSelectedRow()", asFUNCTION(SheetGetSelectedRow)},
    {"void Spreadsheet_SetSelectedRow(int row)", asFUNCTION(SheetSetSelectedRow)},
    {"uint Spreadsheet_GetNumPages( string_crc name )", asFUNCTION(SheetGetNumPages)},
    {"bool Spreadsheet_AreAnyRowsVisible()", asFUNCTION(SheetAnyRowsVisible)},
    {"void MultiSpreadsheetHandler_Init(uint ActiveSheetIndex = 0)", asFUNCTION(MultiInit)},
    {"void MultiSpreadsheetHandler_Deinit(void)", asFUNCTION(MultiSpreadsheetHandler_Deinit)},
    {"void MultiSpreadsheetHandler_SetCurrentSpreadsheet(int SheetIndex)", asFUNCTION(MultiSetCurrent)},
    {"void MultiSpreadsheetHandler_SetWrapEnabled(bool WrapEnabled)", asFUNCTION(MultiSetWrap)},
    {"void MultiSpreadsheetHandler_AppendSpreadsheet(KZUIELEMENT@)", asFUNCTION(MultiAppend)},
    {"void MultiSpreadsheetHandler_NextSpreadsheet(void)", asFUNCTION(MultiSpreadsheetHandler_NextSpreadsheet)},
    {"void MultiSpreadsheetHandler_PrevSpreadsheet(void)", asFUNCTION(MultiSpreadsheetHandler_PrevSpreadsheet)},
};

}  // namespace

const SCRIPT_NATIVE_BINDING* UIPages_GetScriptNatives(int32_t* count) {
    *count = static_cast<int32_t>(sizeof kUIPageNatives / sizeof kUIPageNatives[0]);
    return kUIPageNatives;
}
