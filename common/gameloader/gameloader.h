// The game loader: the loading flow between the front end and a game. No
// game can be loaded yet; its update is a stand-in that is only noted.
#pragma once

void GameLoader_Update();
