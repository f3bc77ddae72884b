// Team select for a quick game: the screen's life and the pad's input all
// go to the screen's natives, which act for the menu's active controller.
void TeamSelect_Enter()
{
    TeamSelect_InitQuickGame();
    TeamSelect_Activate();
}

void TeamSelect_Tick()
{
    TeamSelect_Update();
}

void TeamSelect_Ready()
{
    TeamSelect_ControllerReady();
}

void TeamSelect_Leave()
{
    TeamSelect_Back();
}

void TeamSelect_MoveLeft()
{
    TeamSelect_Left();
}

void TeamSelect_MoveRight()
{
    TeamSelect_Right();
}

void TeamSelect_ShowNextTeam()
{
    TeamSelect_NextTeam();
}

void TeamSelect_ShowPreviousTeam()
{
    TeamSelect_PrevTeam();
}

void TeamSelect_Leave_Screen()
{
    TeamSelect_Deinit();
}
