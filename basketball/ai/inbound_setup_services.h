// What the inbound set-up asks of the team AI and the game flow.
#pragma once

// Whether the team AI's phase word is 3 (the inbound being set).
bool TeamAi_IsPhase3();
void TeamAi_SetPhase3ForTests(bool on);
// The game flow's ready flag: the restart may go ahead.
bool GameFlow_GetReadyFlag();
void GameFlow_SetReadyFlagForTests(bool on);
