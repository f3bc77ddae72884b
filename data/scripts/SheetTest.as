// The spreadsheet test screen: its button asks the screen's question (a
// game event the screen's owner answers with a dialog) and then leaves.
void SheetTest_Accept()
{
    SendGameEvent(string_crc("SheetTestConfirm"), 0, 0);
    DeferredPop();
}

int SheetTest_SelectedRow()
{
    return Spreadsheet_GetSelectedRow();
}
