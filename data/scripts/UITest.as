// The button of the "UITest" layout moves on to the "Second" layout.
void UITest_Accept()
{
    PushMenuKitMenu(string_crc("Second"));
}
