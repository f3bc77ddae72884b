#pragma once

// Runs once from the init list.
void KZLibrary_InitModule();
// Whether the init list has run the engine library's start-up.
bool KZLibrary_IsStarted();
