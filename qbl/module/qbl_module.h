#pragma once

// Runs once from the init list.
void Qbl_InitModule();
// Whether the init list has run the layer's start-up.
bool Qbl_IsStarted();
