// The online stat service: it owns the live season of the online modes and
// keeps it up to date with season packages and live scores. The season
// switches it on and off around games.
#pragma once

void OnlineStatService_Activate();
void OnlineStatService_Deactivate();
void OnlineStatService_Suspend(bool deactivate);
void OnlineStatService_Resume(bool activate);
void OnlineStatService_ClearRequests();
void OnlineStatService_RequestUpdate();
// True while requests are queued that were not sent yet.
bool OnlineService_IsBusy();
