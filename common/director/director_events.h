// What the game flow asks of the director: events queued for the next
// director pass or fired at once, and the director's numbered variables.
#pragma once

#include <cstdint>

void Director_QueueEvent(int32_t event);
void Director_TriggerEvent(int32_t event);
// Variables 0..511; any other number reads 0 and is not written.
void Director_SetVariable(int32_t variable, int32_t value);
int32_t Director_GetVariable(int32_t variable);
// Clears every variable (tests and world starts).
void Director_ResetVariables();
