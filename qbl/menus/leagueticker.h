// The league's scrolling ticker on the daily hub's wall.
#pragma once

// One scroll step (once a frame while the wall shows).
void LeagueTicker_Update();
// Starts the ticker over from its first entry.
void LeagueTicker_Restart();
