#include "common/frontend/gameservices.h"

#include "common/module/standin.h"

void FrontEnd_ClearPendingLaunch() { StandIn_NoteCall("FrontEnd_ClearPendingLaunch"); }
void FrontEnd_ResetLaunchState() { StandIn_NoteCall("FrontEnd_ResetLaunchState"); }
void FrontEnd_ReleaseLaunchUI() { StandIn_NoteCall("FrontEnd_ReleaseLaunchUI"); }
void FrontEnd_ReleaseContexts() { StandIn_NoteCall("FrontEnd_ReleaseContexts"); }
void FrontEnd_ReloadContexts() { StandIn_NoteCall("FrontEnd_ReloadContexts"); }
void FrontEnd_RegisterGameHandlers() { StandIn_NoteCall("FrontEnd_RegisterGameHandlers"); }
void FrontEnd_UnregisterGameHandlers() { StandIn_NoteCall("FrontEnd_UnregisterGameHandlers"); }
