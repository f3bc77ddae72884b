#pragma once

// Runs once from the init list.
void Basketball_InitModule();
// Whether the init list has run the layer's start-up.
bool Basketball_IsStarted();
