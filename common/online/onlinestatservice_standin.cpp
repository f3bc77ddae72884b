#include "common/online/onlinestatservice.h"

#include "common/module/standin.h"

// No online stat service on this platform: each switch is noted, and no
// request is ever pending (stand-in until the online services exist).
void OnlineStatService_Activate() { StandIn_NoteCall("OnlineStatService_Activate"); }
void OnlineStatService_Deactivate() { StandIn_NoteCall("OnlineStatService_Deactivate"); }
void OnlineStatService_Suspend(bool) { StandIn_NoteCall("OnlineStatService_Suspend"); }
void OnlineStatService_Resume(bool) { StandIn_NoteCall("OnlineStatService_Resume"); }
void OnlineStatService_ClearRequests() { StandIn_NoteCall("OnlineStatService_ClearRequests"); }
void OnlineStatService_RequestUpdate() { StandIn_NoteCall("OnlineStatService_RequestUpdate"); }
bool OnlineService_IsBusy() { return false; }
bool OnlineStatService_IsBusy() { return OnlineService_IsBusy(); }
void OnlineStatService_RequestLiveScores() { StandIn_NoteCall("OnlineStatService_RequestLiveScores"); }
// No live scores arrive without the service.
LIVE_SCORE_RECORD* LiveScores_FindForGame(const SEASON_GAME*) { return nullptr; }
