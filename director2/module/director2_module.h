#pragma once

// Runs once from the init list.
void Director2_InitModule();
// Whether the init list has run the layer's start-up.
bool Director2_IsStarted();
