// The root UI database: subsystems register their own databases in it by
// name ("GAME", "GAMEMODE", "OVERLAYS", "TEAM"...) and scripts and layouts
// resolve names through it.
#pragma once

#include "common/kzui/kzuivalue.h"

class UIDB_GLOBAL final : public KZUIDYNAMICDATABASE {
    KZ_CLASS("UIDB_GLOBAL", KZUIDYNAMICDATABASE)
};

// The one root database of the process.
UIDB_GLOBAL* UIDB_GetGlobal();
// Makes it the UI's global database unless another was installed.
void UIDB_InstallGlobal();
