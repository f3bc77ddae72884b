// The button of the "UITest" layout moves on to the "Second" layout.
void UITest_Accept()
{
    PushMenuKitMenu(string_crc("Second"));
}

// Opens the spreadsheet test screen after this frame's menu update.
void UITest_OpenSheet()
{
    DeferredPushMenuKitMenu(string_crc("SheetTest"));
}
