// The quick-game landing: its accept opens team select for a quick game,
// its back returns to the menu below it.
void QuickGameLanding_Play()
{
    DeferredPushMenuKitMenu(string_crc("TeamSelect"));
}

void QuickGameLanding_Leave()
{
    DeferredPop();
}
