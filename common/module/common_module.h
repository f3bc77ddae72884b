#pragma once

// Runs once from the init list.
void Common_InitModule();
// Whether the init list has run the layer's start-up.
bool Common_IsStarted();
