#include "common/lockstep/gameservices.h"

#include "common/module/standin.h"

void Lockstep_BeginGameClock() { StandIn_NoteCall("Lockstep_BeginGameClock"); }
void Lockstep_StartTimer() { StandIn_NoteCall("Lockstep_StartTimer"); }
void Lockstep_StopTimer() { StandIn_NoteCall("Lockstep_StopTimer"); }
void Lockstep_EndGameClock() { StandIn_NoteCall("Lockstep_EndGameClock"); }
