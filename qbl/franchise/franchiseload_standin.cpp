#include "qbl/franchise/franchiseload.h"

#include "qbl/gamemodes/modeload.h"

// The franchise's load steps are not built: each notes its call with the
// other mode-load stand-ins, and the session type is the one a test sets.
uint32_t Franchise_GetSessionType() { return ModeLoad_GetFacts()->franchise_session_type; }
void Franchise_PrepareFrontOffice() { ModeLoad_Note("Franchise_PrepareFrontOffice"); }
void Franchise_StartFrontOffice() { ModeLoad_Note("Franchise_StartFrontOffice"); }
void Franchise_PrepareForPlay() { ModeLoad_Note("Franchise_PrepareForPlay"); }
void Franchise_CloseMenus(int32_t, int32_t) { ModeLoad_Note("Franchise_CloseMenus"); }
void Franchise_ReleaseData() { ModeLoad_Note("Franchise_ReleaseData"); }
